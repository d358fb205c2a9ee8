// A view's output recorded into a metafile in a cache pass writes, when played, the same
// page content as the view drawing straight into the page, on every use of the metafile.
#include "export/PdfExportMetafile.h"
#include "export/PdfExportParamsHolder.h"

#include "PdfCheckTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace SX_PDF_2D_EXPORT;

namespace
{
struct Page
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  SX_PDF::PDFContentText content;
  PDF2dExportGeometry geometry;

  Page()
  {
    geometry.setParams(&holder);
    geometry.setContent(&content);
    geometry.StartOptimizator();
  }
  std::string finish()
  {
    geometry.StopOptimizator();
    return content.text();
  }
};

// A block's worth of decisions: a red outline, then a blue square filled even-odd.
void drawBlock(PdfExportDecisions& view)
{
  const std::vector<HxGePoint2d> outline = {{10, 10}, {80, 15}, {60, 70}};
  const std::vector<HxGePoint2d> square = {{100, 100}, {150, 100}, {150, 150}, {100, 150}};
  view.setTrueColor(0x0000ff);
  view.setLineWeight(3.0);
  view.polyline(unsigned(outline.size()), outline.data());
  view.setTrueColor(0xff0000);
  view.setFillRule(PDF2dExportGeometry::kFillEvenOdd);
  view.polygon(unsigned(square.size()), square.data());
  view.fillContour();
}

// A one-page PDF around the content, written for qpdf to check.
std::string pagePdf(const std::string& content)
{
  std::vector<std::string> objects = {
    "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
    "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i)
  {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets)
  {
    char line[24];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}
} // namespace

TEST(PdfExportMetafile, RecordedBlockPlaysBackIntoTheSameContentOnEveryUse)
{
  Page direct;
  PdfExportDecisions displayPass;
  displayPass.attachGeometry(&direct.geometry);
  drawBlock(displayPass);
  const std::string expected = direct.finish();
  ASSERT_FALSE(expected.empty());

  PdfExportMetafile metafile;
  PdfExportDecisions cachePass;
  cachePass.beginRecording(&metafile);
  ASSERT_TRUE(cachePass.isRecording());
  drawBlock(cachePass);
  cachePass.endRecording();
  EXPECT_EQ(metafile.recordCount(), 7u);
  EXPECT_GT(metafile.memorySize(), 8 * sizeof(HxGePoint2d));

  for (int use = 0; use < 2; ++use)
  {
    Page played;
    metafile.play(played.geometry);
    const std::string content = played.finish();
    EXPECT_EQ(content, expected) << "use " << use;
    const std::string path = PdfTest::writeFile("metafile-use" + std::to_string(use) + ".pdf", pagePdf(content));
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  }
}

// Without a geometry or a metafile the view's decisions go nowhere; with a geometry
// attached nothing is recorded, even while a metafile is open.
TEST(PdfExportMetafile, DecisionsActOnlyWhereAPassTakesThem)
{
  PdfExportMetafile metafile;
  PdfExportDecisions idle;
  drawBlock(idle);

  Page page;
  PdfExportDecisions display;
  display.beginRecording(&metafile);
  display.attachGeometry(&page.geometry);
  EXPECT_FALSE(display.isRecording());
  drawBlock(display);
  EXPECT_TRUE(metafile.isEmpty());
  EXPECT_FALSE(page.finish().empty());

  Page empty;
  metafile.play(empty.geometry);
  EXPECT_TRUE(empty.finish().empty());
}

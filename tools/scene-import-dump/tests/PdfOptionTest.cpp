// scene-import-dump --pdf: a drawing with a clipped paper viewport and a text, exported in each
// mode as File > Export to PDF exports it, ends 0 with a sound file of a page per active
// device; an export that cannot write ends 1 with the export's message, and a mode the
// option does not know is a usage error.
#include "PdfCheckTools.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A square and a text in the model; a sheet with a viewport clipped to a triangle on it.
const char* const kDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nSOLID\n8\n0\n62\n5\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"
    "0\nTEXT\n8\n0\n10\n0\n20\n-1\n40\n0.3\n1\nLabel\n"
    "0\nVIEWPORT\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n30\n41\n30\n68\n1\n69\n1\n"
    "0\nVIEWPORT\n67\n1\n8\n0\n68\n2\n69\n2\n10\n5\n20\n5\n40\n6\n41\n6\n12\n0.5\n22\n0.5\n45\n3\n90\n65536\n340\nC2\n"
    "0\nLWPOLYLINE\n5\nC2\n67\n1\n8\n0\n90\n3\n70\n1\n10\n3\n20\n3\n10\n7\n20\n3\n10\n3\n20\n7\n"
    "0\nENDSEC\n0\nEOF\n";

class PdfOption : public ::testing::Test
{
protected:
  void SetUp() override
  {
    base = (std::filesystem::temp_directory_path() / ("scene_pdf_option_" + std::to_string(::getpid()))).string();
    drawing = base + ".dxf";
    std::ofstream(drawing, std::ios::binary) << kDrawing;
  }
  void TearDown() override
  {
    std::remove(drawing.c_str());
    std::remove((base + ".pdf").c_str());
  }
  static PdfTest::CommandResult dump(const std::string& arguments)
  {
    return PdfTest::run(std::string(HFN_SCENE_IMPORT_DUMP) + " " + arguments + " 2>&1");
  }

  std::string base, drawing;
};

TEST_F(PdfOption, EachModeWritesASoundFileOfAPagePerActiveDevice)
{
  const std::string pdf = base + ".pdf";
  for (const char* mode : {"", " --mode wireframe", " --mode hidden", " --mode shaded"}) {
    std::remove(pdf.c_str());
    const PdfTest::CommandResult result = dump(drawing + " --pdf " + pdf + mode);
    EXPECT_EQ(result.status, 0) << mode << ": " << result.output;
    EXPECT_NE(result.output.find("\"pdfExport\": {\"written\": true"), std::string::npos) << result.output;
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(pdf, &report)) << mode << ": " << report;
    // The model and the sheet, each on A4 upright (the model frames a higher than wide box).
    EXPECT_EQ(PdfTest::pdfinfoField(pdf, "Pages"), "2") << mode;
    EXPECT_EQ(PdfTest::pdfinfoField(pdf, "Page size"), "595 x 842 pts (A4)") << mode;
  }
}

TEST_F(PdfOption, AFailedExportEndsOneWithItsMessageAndABadOptionIsAUsageError)
{
  const PdfTest::CommandResult unwritable = dump(drawing + " --pdf /nonexistent-folder/out.pdf");
  EXPECT_EQ(unwritable.status, 1) << unwritable.output;
  EXPECT_NE(unwritable.output.find("\"pdfExport\": {\"written\": false, \"message\": \"The file cannot be written\"}"),
            std::string::npos)
      << unwritable.output;
  for (const std::string& bad : {drawing + " --pdf", drawing + " --pdf " + base + ".pdf --mode sketchy",
                                 drawing + " --pdf " + base + ".pdf --mode", drawing + " --pdf a.pdf extra"}) {
    const PdfTest::CommandResult result = dump(bad);
    EXPECT_EQ(result.status, 2) << bad << ": " << result.output;
    EXPECT_NE(result.output.find("usage:"), std::string::npos) << bad;
  }
}

// A sheet of a thousand viewports in five sizes in turn, in its model's plane.
std::string viewportsOfFiveSizes()
{
  std::string sheet;
  for (int k = 0; k < 1000; ++k) {
    char viewport[256];
    const double side = 0.5 + 0.05 * (k % 5);
    std::snprintf(viewport, sizeof viewport,
                  "0\nVIEWPORT\n67\n1\n8\n0\n68\n2\n69\n%d\n10\n%.2f\n20\n%.2f\n40\n%.2f\n41\n%.2f\n12\n0.5\n22\n0.5\n"
                  "45\n1\n",
                  k + 2, 0.5 + (k % 40) * 0.75, 0.5 + (k / 40) * 0.75, side, side);
    sheet += viewport;
  }
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nSOLID\n8\n0\n62\n5\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"
         "0\nVIEWPORT\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n30\n41\n30\n68\n1\n69\n1\n" +
         sheet + "0\nENDSEC\n0\nEOF\n";
}

// The software GL starts a thread per processor, each taking some 150 MB of address space:
// under a limit they took it all, and the driver ended the program while it made the second
// context of a sheet in five sizes (or left no room to draw in). One context draws every
// picture, its threads fitted to the room the limit leaves: the sheet is written under 2 and
// 4 GB. (The sanitizers reserve address space of their own that no limit leaves room for.)
TEST_F(PdfOption, AShadedSheetOfViewportsInFiveSizesIsWrittenUnderALimitOfAddressSpace)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' own reservations pass any limit";
#endif
  std::ofstream(drawing, std::ios::binary) << viewportsOfFiveSizes();
  const std::string pdf = base + ".pdf";
  for (const int gigabytes : {2, 4}) {
    std::remove(pdf.c_str());
    const auto start = std::chrono::steady_clock::now();
    const PdfTest::CommandResult result =
        PdfTest::run("ulimit -v " + std::to_string(gigabytes << 20) + "; " + std::string(HFN_SCENE_IMPORT_DUMP) + " " +
                     drawing + " --pdf " + pdf + " --mode shaded 2>&1");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(result.status, 0) << gigabytes << " GB: " << result.output;
    EXPECT_LT(seconds, 10.0) << gigabytes << " GB";
    EXPECT_EQ(PdfTest::pdfinfoField(pdf, "Pages"), "2") << gigabytes << " GB";
  }
}

// Where no offscreen context can be had (no GL driver here), the shaded export ends with one
// message that says so, not with the code a picture failed with ("Not applicable").
TEST_F(PdfOption, AShadedExportWithoutAnOffscreenContextSaysSo)
{
  const PdfTest::CommandResult result =
      PdfTest::run("LIBGL_DRIVERS_PATH=/nonexistent " + std::string(HFN_SCENE_IMPORT_DUMP) + " " + drawing + " --pdf " +
                   base + ".pdf --mode shaded 2>/dev/null");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("\"pdfExport\": {\"written\": false, \"message\": \"The shaded views cannot be drawn: no "
                               "offscreen OpenGL context could be made ("),
            std::string::npos)
      << result.output;
}

} // namespace

// Layers as optional content: the brackets around each layer's content, the groups made
// once per layer, and annotations tied to their layer's group.
#include "document/PDFAUX.h"
#include "export/PDF2dExportGeometry.h"
#include "export/PdfExportParamsHolder.h"

#include "pdftoolkit/PDFOCManager.h"
#include "pdftoolkit/PdfException.h"

#include <gtest/gtest.h>
#include <qpdf/QPDFWriter.hh>

#include <memory>

using namespace SX_PDF_2D_EXPORT;

namespace {
// Matches are counted by start position: each search resumes one character after the last hit, so
// overlapping ones would count too.
size_t occurrences(const std::string& text, const std::string& what)
{
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// Member order matters. The holder is built on the document, and the geometry is given pointers to
// the holder and the content, so it is declared last and destroyed first.
struct LayerFixture
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  SX_PDF::PDFContentText content;
  PDF2dExportGeometry geometry;

  // The flags are only OR-ed in, so passing 0 adds none to what the parameters already hold.
  explicit LayerFixture(uint32_t flags = kLayers)
  {
    HxArray<HxGsPageParams> pages;
    pages.append(HxGsPageParams(200, 100));
    // The base document has to exist before the page lookup below, which takes the first entry of
    // its page tree.
    PDFAUX::createBasePDF4DWG(document, pages, holder.params());
    holder.params().m_flags |= flags;
    holder.m_currentPage = document.Root().getKey("/Pages").getKey("/Kids").getArrayItem(0);
    geometry.setParams(&holder);
    geometry.setContent(&content);
    // A run is already open when the constructor returns. Tests that start another view's output
    // must stop this one first.
    geometry.StartOptimizator();
  }
  // Draws a horizontal line from x = 0 to 100. Giving each call its own y lets a test find that
  // line in the content, as "0 60 m" for y = 60.
  void line(const wchar_t* layer, double y)
  {
    geometry.set_Layer(HxString(layer));
    const HxGePoint2d points[] = {{0, y}, {100, y}};
    geometry.dc_polyline(2, points);
  }
  // Fetched from the root on each call. The handle shares the document's object, so removing a key
  // through it changes the document itself.
  SX_PDF::PDFObject properties() { return document.Root().getKey("/OCProperties"); }
};
} // namespace

TEST(PdfExportLayers, EachLayerRunIsOneBracketAndALayerMetAgainKeepsItsGroup)
{
  LayerFixture f;
  f.line(L"Walls", 10);
  f.line(L"Walls", 20);
  f.line(L"Doors", 30);
  f.geometry.StopOptimizator();
  // A second view's output meets both layers again.
  f.geometry.StartOptimizator();
  // Doors was also the last layer before the stop. A new bracket is expected all the same, because
  // a run does not carry over into the next output.
  f.line(L"Doors", 40);
  f.line(L"Walls", 50);
  f.line(L"", 60);
  f.geometry.StopOptimizator();
  const std::string text = f.content.text();
  // Four runs: Walls (10 and 20) and Doors (30) in the first output, Doors (40) and Walls (50) in
  // the second. The line at 60 adds none.
  EXPECT_EQ(occurrences(text, " BDC"), 4u) << text;
  EXPECT_EQ(occurrences(text, "EMC"), 4u) << text;
  // The unnamed layer's line is outside every bracket: after the last EMC.
  EXPECT_GT(text.find("0 60 m"), text.rfind("EMC")) << text;
  EXPECT_EQ(f.document.ocManager().groupCount(), 2u);
  SX_PDF::PDFObject properties = f.properties();
  EXPECT_EQ(properties.getKey("/OCGs").getArrayNItems(), 2);
  // One entry per layer, not per bracket: four brackets must still leave two entries here and in
  // the list of groups switched on.
  EXPECT_EQ(properties.getKey("/D").getKey("/Order").getArrayNItems(), 2);
  EXPECT_EQ(properties.getKey("/D").getKey("/ON").getArrayNItems(), 2);
}

TEST(PdfExportLayers, AFrozenBracketClosesTheOpenLayerFirst)
{
  LayerFixture f;
  f.line(L"Walls", 10);
  f.geometry.open_Frozen_Layer(HxString(L"Blocks||frozen"));
  f.line(L"Walls", 20);
  f.geometry.close_Frozen_Layer();
  f.geometry.StopOptimizator();
  const std::string text = f.content.text();
  // Finds the second bracket by searching from one past the first. With no bracket at all, npos +
  // 1 wraps to 0 and the search yields npos again, which the assertion below catches.
  const size_t frozenOpen = text.find(" BDC", text.find(" BDC") + 1);
  ASSERT_NE(frozenOpen, std::string::npos) << text;
  EXPECT_LT(text.find("EMC"), frozenOpen) << text;
  // Compares the two counts instead of fixing a number, so the test demands balance without saying
  // how the second Walls line is bracketed.
  EXPECT_EQ(occurrences(text, " BDC"), occurrences(text, "EMC")) << text;
  EXPECT_FALSE(f.document.ocManager().getOCGbyName("Blocks||frozen").isNull());
}

TEST(PdfExportLayers, GroupsNeedTheDefaultConfigurationAndALockedOneIsListedAsLocked)
{
  LayerFixture f;
  SX_PDF::PDFObject locked = f.geometry.CreateOC4Layer(HxString(L"Title block"), true);
  SX_PDF::PDFObject d = f.properties().getKey("/D");
  ASSERT_TRUE(d.getKey("/Locked").isArray());
  // Tests identity, not equal content: the list must refer to the very group that was returned.
  EXPECT_TRUE(d.getKey("/Locked").getArrayItem(0).isSameObjectAs(locked));
  EXPECT_FALSE(f.geometry.CreateOC4Layer(HxString(L"Walls"), false).isNull());
  // Walls was created unlocked, so the list still holds only the title block's group.
  EXPECT_EQ(d.getKey("/Locked").getArrayNItems(), 1);

  f.properties().removeKey("/D");
  // Caught by hand because the exception's code is checked as well as its type.
  try {
    f.geometry.CreateOC4Layer(HxString(L"Doors"), false);
    ADD_FAILURE() << "a group was made without a configuration";
  } catch (const SX_PDF::PdfException& e) {
    EXPECT_EQ(e.code(), SX_PDF::PdfException::kKeyNotFound);
  }
}

TEST(PdfExportLayers, AnnotationsCarryTheirLayersGroupOnlyWhenLayersAreExported)
{
  // The casts give both values one type, which the braced list needs for deduction.
  for (const uint32_t flags : {uint32_t(kLayers), uint32_t(0)}) {
    LayerFixture f(flags);
    f.geometry.dc_hyperlink(HxGeExtents2d(HxGePoint2d(10, 10), HxGePoint2d(50, 30)), HxString(L"https://example.org"),
                            HxString(L"Links"), false, -1);
    f.geometry.dc_textAnnot(HxGeExtents2d(HxGePoint2d(60, 10), HxGePoint2d(90, 30)), HxString(L"Title"),
                            HxString(L"Text"), HxString(L"Notes"));
    SX_PDF::PDFObject annots = f.holder.m_currentPage.getKey("/Annots");
    // With layers, the view's first annotation brings one blank companion, beneath it.
    ASSERT_EQ(annots.getArrayNItems(), flags ? 3 : 2) << flags;
    const std::pair<int, const char*> tied[] = {{1, "Links"}, {2, "Notes"}};
    for (const auto& [index, layer] : tied) {
      // The companion takes index 0 when layers are on, so the annotations sit at 1 and 2; without
      // it they move down to 0 and 1.
      SX_PDF::PDFObject annotation = annots.getArrayItem(flags ? index : index - 1);
      if (flags)
        EXPECT_TRUE(annotation.getKey("/OC").isSameObjectAs(f.document.ocManager().getOCGbyName(layer))) << layer;
      else
        EXPECT_FALSE(annotation.hasKey("/OC")) << layer;
    }
  }
}

// The companion of a view's first annotation: a borderless square over its rectangle on a
// locked group named by a GUID, printable with an empty appearance in PDF/A only; the next
// view's output brings its own.
TEST(PdfExportLayers, TheFirstAnnotationOfAViewOutputBringsABlankCompanionOnAGroupOfItsOwn)
{
  for (const int pdfA : {0, 2}) {
    SCOPED_TRACE(pdfA);
    LayerFixture f;
    f.document.setPdfA(pdfA != 0);
    const HxGeExtents2d box(HxGePoint2d(10, 10), HxGePoint2d(50, 30));
    f.geometry.dc_hyperlink(box, HxString(L"https://example.org"), HxString(L"Links"), false, -1);
    // A second link in the same output brings no companion of its own: one square and two links
    // make three.
    f.geometry.dc_hyperlink(box, HxString(L"https://example.com"), HxString(L"Links"), false, -1);
    SX_PDF::PDFObject annots = f.holder.m_currentPage.getKey("/Annots");
    ASSERT_EQ(annots.getArrayNItems(), 3);
    // Beneath the annotation it comes with, which a click on the rectangle then meets.
    SX_PDF::PDFObject companion = annots.getArrayItem(0);
    EXPECT_EQ(companion.getKey("/Subtype").getName(), "/Square");
    EXPECT_EQ(annots.getArrayItem(1).getKey("/Subtype").getName(), "/Link");
    EXPECT_EQ(companion.getKey("/Rect").unparse(), annots.getArrayItem(1).getKey("/Rect").unparse());
    EXPECT_EQ(companion.getKey("/Border").unparse(), "[ 0 0 0 ]");
    EXPECT_EQ(companion.hasKey("/F"), pdfA != 0);
    EXPECT_EQ(companion.hasKey("/AP"), pdfA != 0);
    const std::string group = companion.getKey("/OC").getKey("/Name").getUTF8Value();
    // A braced GUID has 32 hexadecimal digits, 4 hyphens and 2 braces, 38 characters in all.
    EXPECT_EQ(group.size(), 38u) << group;
    EXPECT_EQ(group.front(), '{');
    EXPECT_FALSE(companion.getKey("/OC").isSameObjectAs(f.document.ocManager().getOCGbyName("Links")));
    EXPECT_EQ(f.document.ocManager().groupCount(), 2u) << "the layer's and the companion's";

    // Stopping and starting again stands for the next view's output on the same page.
    f.geometry.StopOptimizator();
    f.geometry.StartOptimizator();
    f.geometry.dc_hyperlink(box, HxString(L"https://example.net"), HxString(L"Links"), false, -1);
    annots = f.holder.m_currentPage.getKey("/Annots");
    // The three from before, then a new companion at index 3 and its link at index 4.
    ASSERT_EQ(annots.getArrayNItems(), 5);
    EXPECT_EQ(annots.getArrayItem(3).getKey("/Subtype").getName(), "/Square");
    EXPECT_EQ(annots.getArrayItem(4).getKey("/A").getKey("/URI").getStringValue(), "https://example.net");
  }
}

TEST(PdfExportLayers, SwitchingTheLayerClosesThePreviousBracketOnlyWhenAsked)
{
  LayerFixture f;
  f.geometry.dc_layer(HxString(L"Walls"), true);
  // Closes Walls before opening Doors. The call before it also asked for a close but had no
  // bracket to end, and the one after it leaves Doors open, hence three openings and one EMC.
  f.geometry.dc_layer(HxString(L"Doors"), true);
  f.geometry.dc_layer(HxString(L"Stairs"), false);
  const std::string text = f.content.text();
  EXPECT_EQ(occurrences(text, " BDC"), 3u) << text;
  EXPECT_EQ(occurrences(text, "EMC"), 1u) << "between the first two brackets only: " << text;
  EXPECT_LT(text.find("EMC"), text.find(" BDC", text.find(" BDC") + 1)) << text;
}

// A layer's name reaches the viewer's layer panel as the drawing spells it, whatever its
// letters: as UTF-16 with its byte order mark, read back the same from the written file.
TEST(PdfExportLayers, ANonAsciiLayerNameIsWrittenAsUtf16)
{
  LayerFixture f;
  f.geometry.CreateOC4Layer(HxString(L"W\u00e4nde \u6a13\u5c64"), false);
  f.geometry.CreateOC4Layer(HxString(L"Doors"), false);

  QPDFWriter writer(f.document.qpdf());
  writer.setOutputMemory();
  writer.write();
  // The reader parses straight from this buffer without owning it, so the buffer must outlive it;
  // being declared first, it does.
  std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
  QPDF read;
  // The name is only a label for messages; no such file is opened.
  read.processMemoryFile("layers.pdf", reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
  QPDFObjectHandle groups = read.getRoot().getKey("/OCProperties").getKey("/OCGs");
  ASSERT_EQ(groups.getArrayNItems(), 2);
  QPDFObjectHandle name = groups.getArrayItem(0).getKey("/Name");
  EXPECT_EQ(name.getUTF8Value(), "W\xc3\xa4nde \xe6\xa8\x93\xe5\xb1\xa4");
  // The raw string shows the byte order mark, which the decoded value above leaves out.
  EXPECT_EQ(name.getStringValue().substr(0, 2), "\xFE\xFF");
  EXPECT_EQ(groups.getArrayItem(1).getKey("/Name").getStringValue(), "Doors") << "ASCII stays as it is";
}

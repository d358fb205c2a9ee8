// One page that uses every kind of object the toolkit makes, checked by qpdf and poppler.
#include "PdfCheckTools.h"
#include "TextPattern.h"

#include "pdftoolkit/PDFAnnotations.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFFontOptimizer.h"
#include "pdftoolkit/PDFHelperFuncs.h"
#include "pdftoolkit/PDFImage.h"
#include "pdftoolkit/PDFOCManager.h"
#include "pdftoolkit/PDFShadingT4.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <sstream>

using namespace SX_PDF;
using PdfTest::TextPattern;
namespace Helpers = SX_PDF::SX_PDF_HELPER_FUNCS;

namespace {
const char* const kTrueTypeFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldTrueTypeFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Builds the smallest document that counts as valid, a catalog, a page tree and one page, and
// leaves the content and resources open for the caller to fill. The document is declared first, so
// the handles and the content stream that came from it are destroyed before it.
struct TestPage
{
  PDFDocument document;
  PDFObject page;
  PDFObject resources;
  std::shared_ptr<PDFContentStream> content;

  TestPage()
  {
    // The tree is made before the page because page and tree point at each other: /Parent goes in
    // here, /Kids and /Count further down. /Count has to equal the number of pages in /Kids, so a
    // second page would need both changed.
    PDFObject pages = document.newDictionary(true, "Pages");
    page = document.newDictionary(true, "Page");
    page.replaceKey("/Parent", pages);
    page.replaceKey("/MediaBox", PDFObjects::rectangle(0, 0, 595, 842));
    content = document.newContentStream();
    page.replaceKey("/Contents", content->stream());
    resources = document.newDictionary(false);
    page.replaceKey("/Resources", resources);
    PDFObject kids = QPDFObjectHandle::newArray();
    kids.appendItem(page);
    pages.replaceKey("/Kids", kids);
    pages.replaceKey("/Count", PDFObjects::integer(1));
    PDFObject catalog = document.newDictionary(true, "Catalog");
    catalog.replaceKey("/Pages", pages);
    document.setRoot(catalog);
  }

  // Draws one line at 14 points in a BT/ET pair of its own. Tm sets the position outright, so x
  // and y count from the page's lower left corner whatever was drawn before. The bytes must
  // already be codes of that font, which is why callers with Unicode text pass it through the
  // font's encode first.
  void text(const std::string& font, double x, double y, const std::string& bytes)
  {
    content->BT();
    content->Tf(font, 14);
    content->Tm(1, 0, 0, 1, x, y);
    content->Tj(bytes);
    content->ET();
  }
};

// Writes the page with every kind of object; subset: embedded programs cut to the glyphs used.
std::string writeTestPage(const std::string& name, bool subset)
{
  TestPage t;
  bool made = false;
  auto cid = Helpers::addType0Font(t.document, {kTrueTypeFile}, true, false, t.resources, made);
  EXPECT_FALSE(cid.resourceName.empty());
  // Latin and Greek in one string do not fit a single one-byte WinAnsi encoding, so this line
  // needs the two-byte CID font. The tests search pdftotext's output for the same characters.
  t.text(cid.resourceName, 50, 780, cid.font->encode(U"Größe Ωμέγα"));

  auto type3 = Helpers::addType3Font(t.document, "Shx1", t.resources, 1000, 0);
  // The glyph is a drawing, two stroked lines up to a peak and down again, with an advance of 600.
  // Nothing in its shape says which letter it is, so the character passed last is what lets text
  // extraction return "AA".
  type3.font->addGlyph('A', 600, "0 0 m 300 700 l 600 0 l S\n", U'A');
  t.text(type3.resourceName, 50, 740, "AA");

  auto trueType = Helpers::addTrueTypeFont(t.document, {kBoldTrueTypeFile}, true, false, t.resources, made);
  EXPECT_FALSE(trueType.resourceName.empty());
  // Every character here, é included, has a WinAnsi code, so a simple one-byte font is enough.
  t.text(trueType.resourceName, 300, 740, trueType.font->encode(U"Bold café"));

  auto helvetica = Helpers::addType1Font(t.document, "Helvetica", t.resources);
  EXPECT_FALSE(helvetica.resourceName.empty());
  t.text(helvetica.resourceName, 50, 700, "Hello (base 14)");

  PDFImageData image;
  image.width = image.height = 4;
  // 4 x 4 pixels take 16 steps, three colour bytes and one alpha byte each. Both ramps stay within
  // a byte: the last step gives 15 * 16 = 240 for red and 15 * 17 = 255 for alpha, so the mask
  // runs from clear to opaque.
  for (int i = 0; i < 16; ++i) {
    image.pixels += std::string{char(i * 16), char(255 - i * 16), char(128)};
    image.alpha += char(i * 17);
  }
  const std::string imageName = addNewImage(t.document, t.resources, image);
  EXPECT_FALSE(imageName.empty());
  t.content->q();
  // An image fills the unit square, so the matrix makes it 100 x 100 with its corner at (50, 550).
  // The q and Q around it keep that scale away from the shading and the rectangle drawn later.
  t.content->cm(100, 0, 0, 100, 50, 550);
  t.content->Do(imageName);
  t.content->Q();

  PDFImageData photo;
  photo.width = photo.height = 16;
  for (int i = 0; i < 256; ++i)
    photo.pixels += std::string{char(i), char(255 - i), char(i / 2)};
  // Setting a quality is what sets this image apart from the one above: pdfimages has to list it
  // as jpeg and the other as plain image data.
  photo.jpegQuality = 80;
  const std::string photoName = addNewImage(t.document, t.resources, photo);
  t.content->q();
  t.content->cm(100, 0, 0, 100, 450, 550);
  t.content->Do(photoName);
  t.content->Q();

  PDFShadingT4 shading(t.document);
  // The triangle goes between preFill and postFill. The bounds given at the end are x from 200 to
  // 400, then y from 550 to 680, exactly the triangle's extent. The corners are in page units
  // because sh paints here without a matrix of its own.
  shading.preFill();
  shading.addTriangle({200, 550, 400, 550, 300, 680}, {255, 0, 0, 0, 255, 0, 0, 0, 255});
  shading.postFill(200, 400, 550, 680);
  t.content->sh(PDFObjects::addResource(t.resources, "/Shading", "Sh", shading.stream()));

  PDFObject layer = t.document.ocManager().createOCG("Layer 1");
  const std::string layerName = PDFObjects::addResource(t.resources, "/Properties", "oc", layer);
  // BDC refers to the layer by its name in /Properties, not by the object, so the resource has to
  // be entered first. EMC ends the layer's content; what follows it would otherwise belong to the
  // layer too.
  t.content->BDC("OC", layerName);
  t.content->re(50, 450, 200, 50);
  t.content->f();
  t.content->EMC();
  // Annotations take two corners where re takes a width and height: {50, 450, 250, 500} is the
  // same area as the layer's 200 x 50 rectangle.
  addLinkAnnotation(t.document, t.page, {50, 450, 250, 500}, "https://example.org/");
  addSquareAnnotation(t.document, t.page, {300, 450, 400, 500}, {1, 0, 0}, L"Note");
  PDF3DContent model;
  // The NULs are appended by count, since a literal converted to a string would stop at the first
  // one. The data comes to 3 + 29 = 32 bytes.
  model.data = std::string("PRC") + std::string(29, '\0');
  model.renderMode = "Solid";
  add3DAnnotation(t.document, t.page, {50, 100, 300, 400}, model);

  PDFFontOptimizer optimizer;
  // The optimizer runs after all text is encoded and before the write, as the glyphs used are
  // known only then. Two programs are cut, the CID font's and the bold TrueType font's; the Type 3
  // font and Helvetica embed none.
  optimizer.clear(false, subset);
  EXPECT_EQ(optimizer.Optimize(t.document), subset ? 2 : 0);
  return PdfTest::writeFile(name, t.document.write(SX_PDF::PDFVersion::v17));
}
} // namespace

TEST(PdfTestPage, EveryObjectKindPassesQpdfAndListsThreeFontKinds)
{
  const std::string path = writeTestPage("test-page.pdf", false);
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;

  const std::string fonts = PdfTest::run("pdffonts '" + path + "'").output;
  EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Type 3"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Type 1"), std::string::npos) << fonts;
  // The CID font is embedded and the base-14 font is not: the "emb" column of each row.
  std::istringstream rows(fonts);
  // The loop checks only rows it finds. That each font is listed at all is settled by the searches
  // above.
  for (std::string row; std::getline(rows, row);) {
    if (row.find("CID TrueType") != std::string::npos) {
      EXPECT_TRUE(TextPattern("Identity-H +yes").foundIn(row)) << row;
    }
    if (row.find("Helvetica") != std::string::npos) {
      EXPECT_TRUE(TextPattern("WinAnsi +no").foundIn(row)) << row;
    }
  }
  // One Flate image with its soft mask, one JPEG.
  const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
  // A space followed by + stands for a run of padding, so the pattern survives a change in column
  // widths. The columns are type, width, height, colour, components, bits and encoding.
  EXPECT_TRUE(TextPattern(" image +4 +4 +rgb +3 +8 +image").foundIn(images)) << images;
  EXPECT_TRUE(TextPattern(" smask +4 +4 +gray +1 +8 +image").foundIn(images)) << images;
  EXPECT_TRUE(TextPattern(" image +16 +16 +rgb +3 +8 +jpeg").foundIn(images)) << images;
  // The text comes back out of the CID font and the Type 3 font through their ToUnicode maps.
  const std::string text = PdfTest::run("pdftotext '" + path + "' -").output;
  EXPECT_NE(text.find("Größe Ωμέγα"), std::string::npos) << text;
  EXPECT_NE(text.find("AA"), std::string::npos) << text;
  EXPECT_NE(text.find("Hello (base 14)"), std::string::npos) << text;
}

TEST(PdfTestPage, SubsetFontsKeepTheirText)
{
  // Written only as the yardstick for the file size at the end.
  const std::string whole = writeTestPage("test-page-whole.pdf", false);
  const std::string path = writeTestPage("test-page-subset.pdf", true);
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string fonts = PdfTest::run("pdffonts '" + path + "'").output;
  // A subset font's name carries six capitals and a plus sign; the plus is in brackets because it
  // is an operator in the expression. The two "yes" are the embedded and subset columns.
  EXPECT_TRUE(TextPattern("[A-Z]{6}[+]DejaVuSans +CID TrueType +Identity-H +yes yes").foundIn(fonts)) << fonts;
  EXPECT_TRUE(TextPattern("[A-Z]{6}[+]DejaVuSans-Bold +TrueType +WinAnsi +yes yes").foundIn(fonts)) << fonts;
  const std::string text = PdfTest::run("pdftotext '" + path + "' -").output;
  EXPECT_NE(text.find("Größe Ωμέγα"), std::string::npos) << text;
  EXPECT_NE(text.find("Bold café"), std::string::npos) << text;
  // Rendering draws the glyphs from the subset program without complaint.
  const PdfTest::CommandResult render = PdfTest::run("pdftoppm -r 20 -png '" + path + "' > /dev/null");
  EXPECT_EQ(render.status, 0);
  EXPECT_EQ(render.output, "");
  EXPECT_LT(std::filesystem::file_size(path) * 5, std::filesystem::file_size(whole));
}

TEST(PdfTestPage, UnreadableFontFileGivesNoFont)
{
  TestPage t;
  // Starts as true so that the false expected below can only have been set by the call.
  bool made = true;
  EXPECT_TRUE(Helpers::addType0Font(t.document, {"/nonexistent/font.ttf"}, true, false, t.resources, made)
                  .resourceName.empty());
  EXPECT_FALSE(made);
  // A file that can be opened but holds no font has to be refused just like a missing one.
  EXPECT_TRUE(
      Helpers::addTrueTypeFont(t.document, {"/etc/hostname"}, true, false, t.resources, made).resourceName.empty());
  EXPECT_TRUE(Helpers::addType1Font(t.document, "Arial", t.resources).resourceName.empty());
}

TEST(PdfTestPage, AStyleHasOneFontPerDocumentAndASymbolFontTakesASimpleOne)
{
  TestPage t;
  bool made = false;
  // One style, one font and one resource name, however often it is asked for.
  auto first = Helpers::addType0Font(t.document, {kTrueTypeFile, true, false}, true, false, t.resources, made);
  EXPECT_TRUE(made);
  auto again = Helpers::addType0Font(t.document, {kTrueTypeFile, true, false}, true, false, t.resources, made);
  EXPECT_FALSE(made);
  EXPECT_EQ(again.font, first.font);
  EXPECT_EQ(again.resourceName, first.resourceName);
  // Bold asked of a regular face is simulated; of a bold face it is the face's own.
  EXPECT_TRUE(first.font->simulatesBold());
  EXPECT_FALSE(first.font->simulatesItalic());
  auto bold = Helpers::addType0Font(t.document, {kBoldTrueTypeFile, true, false}, true, false, t.resources, made);
  EXPECT_NE(bold.font, first.font);
  EXPECT_FALSE(bold.font->simulatesBold());
  // A program without Unicode characters makes no Type 0 font, but a simple symbolic one.
  const std::string symbols = PdfTest::symbolFontCopy(kTrueTypeFile, "symbols.ttf");
  EXPECT_TRUE(Helpers::addType0Font(t.document, {symbols}, true, false, t.resources, made).resourceName.empty());
  auto simple = Helpers::addTrueTypeFont(t.document, {symbols}, true, false, t.resources, made);
  ASSERT_FALSE(simple.resourceName.empty());
  EXPECT_FALSE(simple.font->program().hasUnicodeMap());
  // Without a Unicode map the program still finds a glyph for the code of 'A', and encode passes
  // "Ab" through as it stands.
  EXPECT_NE(simple.font->program().glyphIndex('A'), 0u);
  EXPECT_EQ(simple.font->encode(U"Ab"), "Ab");
  PDFObject dictionary = simple.font->dictionary();
  EXPECT_FALSE(dictionary.hasKey("/Encoding")) << "a symbol font keeps its own codes";
  // 4 is the Symbolic flag of a font descriptor; a font with the standard Latin set would carry
  // 32, Nonsymbolic, instead.
  EXPECT_EQ(dictionary.getKey("/FontDescriptor").getKey("/Flags").getIntValue(), 4);
}

// Operand formatting, metrics, arcs and the document's write-out.
#include "PdfCheckTools.h"

#include "pdftoolkit/PDFColorProfile.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFFontProgram.h"
#include "pdftoolkit/PDFFontSubsetter.h"
#include "pdftoolkit/PDFImage.h"
#include "pdftoolkit/PDFJpegEncoder.h"
#include "pdftoolkit/PDFMetadataStream.h"
#include "pdftoolkit/PDFType1Font.h"
#include "pdftoolkit/PdfException.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <gtest/gtest.h>

using namespace SX_PDF;

namespace {
// Collects the operators as text, so that they can be compared without a document or a stream. The
// base class formats and hands each piece to write, the one method replaced here.
class Recorder : public PDFIContentCommands
{
public:
  std::string text;

protected:
  void write(const std::string& t) override { text += t; }
};
} // namespace

TEST(PdfContent, NumbersAndOperators)
{
  // Rounding hides binary noise and tiny residues: 2.5000004 becomes 2.5, and -0.0000004 becomes 0
  // without a stray minus sign. Whole numbers carry no decimal point.
  const std::pair<double, const char*> cases[] = {
      {0.12, "0.12"}, {72.0 / 600.0, "0.12"}, {1.0, "1"},       {-3.0, "-3"},
      {1e-9, "0"},    {2.5000004, "2.5"},     {-0.0000004, "0"}};
  for (const auto& [value, text] : cases)
    EXPECT_EQ(PDFIContentCommands::number(value), text) << value;

  Recorder r;
  r.q();
  r.cm(0.12, 0, 0, 0.12, 0, 0);
  r.rg(1, 0.5, 0);
  r.Tf("F1", 12);
  r.Tj("a(b)\\\n");
  r.Q();
  // Inside a string the parentheses and the backslash get a backslash each, and the newline is
  // written as the octal code \012, so the operator stays on one line.
  EXPECT_EQ(r.text, "q\n0.12 0 0 0.12 0 0 cm\n1 0.5 0 rg\n/F1 12 Tf\n(a\\(b\\)\\\\\\012) Tj\nQ\n");
}

TEST(PdfContent, NumbersAPdfCannotHoldAreRefused)
{
  // The limit is that of a single-precision float, about 3.4028e38: -3.5e38 lies just beyond it
  // and the -3.4e38 tried below just within. A failure is added rather than fatal, so the
  // remaining values are still tried.
  for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e40, -3.5e38}) {
    try {
      PDFIContentCommands::number(value);
      ADD_FAILURE() << value << " was written";
    } catch (const PdfException& e) {
      EXPECT_EQ(e.code(), PdfException::kNumberOutOfRange) << value;
    }
  }
  // The largest numbers a PDF holds are written whole.
  EXPECT_DOUBLE_EQ(std::stod(PDFIContentCommands::number(-3.4e38)), -3.4e38);
}

TEST(PdfContent, EllipseStaysWithinDeviation)
{
  for (double deviation : {1.0, 0.01}) {
    Recorder r;
    r.drawEllipse(0, 0, 100, 100, 0, 2 * M_PI, deviation);
    // Every curve's midpoint lies on the circle within the deviation.
    std::istringstream ops(r.text);
    // The arc starts at angle 0, which on a circle of radius 100 is the point (100, 0). A curve
    // operator names no start of its own, so the end of each curve is carried over as the start of
    // the next.
    double x0 = 100, y0 = 0;
    for (std::string line; std::getline(ops, line);) {
      double a, b, c, d, e, f;
      // Only curve lines hold six numbers; a move with two gives a smaller count and is skipped.
      // The count says nothing about the letter c, as sscanf counts conversions only.
      if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf c", &a, &b, &c, &d, &e, &f) != 6)
        continue;
      // A cubic Bézier curve at its half-way parameter weighs its four points 1/8, 3/8, 3/8 and
      // 1/8. The small allowance added to the deviation covers the rounding of the written
      // numbers.
      const double mx = 0.125 * x0 + 0.375 * a + 0.375 * c + 0.125 * e;
      const double my = 0.125 * y0 + 0.375 * b + 0.375 * d + 0.125 * f;
      EXPECT_NEAR(std::hypot(mx, my), 100.0, deviation + 1e-6);
      x0 = e, y0 = f;
    }
    // A full turn has to end where it began, or the outline would show a gap.
    EXPECT_NEAR(x0, 100.0, 1e-6);
    EXPECT_NEAR(y0, 0.0, 1e-6);
  }
}

TEST(PdfFonts, StandardFontMetrics)
{
  PDFDocument document;
  // Widths are for a font size of 1. "Hello" in Helvetica is 722 + 556 + 222 + 222 + 556 = 2278
  // thousandths, hence 2.278, and three Courier letters are 3 * 0.6 = 1.8. The byte E9 is é in
  // WinAnsi, which checks a code beyond ASCII.
  const struct
  {
    const char* font;
    const char* text;
    double width;
  } cases[] = {{"Helvetica", "Hello", 2.278},
               {"Courier", "abc", 1.8},
               {"Times-Roman", "A", 0.722},
               {"Helvetica-Bold", "\xE9", 0.556}};
  for (const auto& c : cases) {
    auto font = PDFType1Font::create(document, c.font);
    ASSERT_TRUE(font) << c.font;
    EXPECT_NEAR(PDFType1Font::getTextBaseWidth(*font, c.text), c.width, 1e-9) << c.font;
  }
  auto helvetica = PDFType1Font::create(document, "Helvetica");
  // The box is in thousandths of the font size, unlike the widths above; entries 1 and 3 are its
  // bottom and top.
  const auto box = PDFType1Font::getTextBBox(*helvetica);
  EXPECT_LT(box[1], -150);
  EXPECT_GT(box[3], 700);
  EXPECT_FALSE(PDFType1Font::create(document, "Arial"));
  // Each known name adds one, so a single name not recognised brings the sum below 14.
  EXPECT_EQ(14, [] {
    int n = 0;
    for (const char* name : {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic", "Helvetica",
                             "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Courier", "Courier-Bold",
                             "Courier-Oblique", "Courier-BoldOblique", "Symbol", "ZapfDingbats"})
      n += PDFType1Font::isStandardFont(name);
    return n;
  }());
}

TEST(PdfDocument, WriteWithoutCatalogThrowsKeyNotFound)
{
  // No root is set, so the write has no catalog to start from. Both the code and the wording of
  // the exception are pinned here.
  PDFDocument document;
  try {
    document.write(SX_PDF::PDFVersion::v17);
    FAIL() << "no exception";
  } catch (const PdfException& e) {
    EXPECT_EQ(e.code(), 6u);
    EXPECT_STREQ(e.what(), "There is no requested key in the dictionary.");
  }
}

TEST(PdfDocument, VersionHeaderAndObjectStreams)
{
  for (auto version : {SX_PDF::PDFVersion::v14, SX_PDF::PDFVersion::v17}) {
    PDFDocument document;
    // The same options are set for both versions. Object streams came with PDF 1.5, so for 1.4 the
    // writer has to leave them out although the options are unchanged.
    document.setStreamOptions(true, true, true);
    PDFObject pages = document.newDictionary(true, "Pages");
    pages.replaceKey("/Kids", QPDFObjectHandle::newArray());
    pages.replaceKey("/Count", PDFObjects::integer(0));
    PDFObject catalog = document.newDictionary(true, "Catalog");
    catalog.replaceKey("/Pages", pages);
    document.setRoot(catalog);
    const std::string bytes = document.write(version);
    EXPECT_EQ(bytes.substr(0, 8), version == SX_PDF::PDFVersion::v14 ? "%PDF-1.4" : "%PDF-1.7");
    // Object streams only where the version has them.
    EXPECT_EQ(bytes.find("/ObjStm") != std::string::npos, version == SX_PDF::PDFVersion::v17);
  }
}

TEST(PdfColor, IccProfileIsSelfConsistent)
{
  const std::string profile = srgbIccProfile();
  // ICC numbers are big-endian. Each byte goes through uint8_t first, because a plain char of 0x80
  // or more may be negative and would spread its sign over the higher bytes.
  auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(profile[at])) << 24 | uint32_t(uint8_t(profile[at + 1])) << 16 |
           uint32_t(uint8_t(profile[at + 2])) << 8 | uint8_t(profile[at + 3]);
  };
  EXPECT_EQ(be32(0), profile.size());
  EXPECT_EQ(profile.substr(36, 4), "acsp");
  EXPECT_EQ(profile.substr(12, 12), "mntrRGB XYZ ");
  // The header takes 128 bytes, then comes the tag count, then 12 bytes per tag: signature,
  // offset, size. For the first tag the offset is read at 136 and the size at 140. Offsets have to
  // be multiples of 4 and the data has to end within the profile.
  const uint32_t tags = be32(128);
  EXPECT_EQ(tags, 9u);
  for (uint32_t i = 0; i < tags; ++i) {
    const uint32_t offset = be32(132 + 12 * i + 4), size = be32(132 + 12 * i + 8);
    EXPECT_EQ(offset % 4, 0u);
    EXPECT_LE(offset + size, profile.size());
  }
}

TEST(PdfMetadata, PacketCarriesFieldsEscapedAndPdfAIdentification)
{
  PDFMetadataStream metadata;
  metadata.title = "A & B <plan>";
  metadata.producer = "HFN";
  // Zero is a real date, the start of 1970, and has to appear in the packet rather than count as
  // unset.
  metadata.creationDate = 0;
  metadata.pdfAPart = 1;
  const std::string packet = metadata.packet();
  EXPECT_NE(packet.find("A &amp; B &lt;plan&gt;"), std::string::npos);
  EXPECT_NE(packet.find("<pdfaid:part>1</pdfaid:part>"), std::string::npos);
  EXPECT_NE(packet.find("<pdfaid:conformance>B</pdfaid:conformance>"), std::string::npos);
  EXPECT_NE(packet.find("1970-01-01T00:00:00Z"), std::string::npos);
  // No author was given, so the element is left out altogether instead of being written empty.
  EXPECT_EQ(packet.find("dc:creator"), std::string::npos);
}

TEST(PdfFonts, SubsetterRefusesDamagedPrograms)
{
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  const std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops the test if the font could not be read, as an empty program would make the refusals
  // below pass for the wrong reason.
  ASSERT_GT(program.size(), 100000u);
  const std::set<unsigned> glyphs = {36, 37, 38};
  const std::string subset = subsetTrueType(program, glyphs);
  ASSERT_FALSE(subset.empty());
  EXPECT_LT(subset.size(), program.size() / 2);
  // The same glyph numbers are asked of the subset as of the whole font, which works only because
  // subsetting does not renumber them.
  EXPECT_EQ(subsetTrueType(subset, glyphs).size(), subset.size()) << "a subset subsets to itself";
  // The cuts fall at different depths: nothing at all, one byte short of the 12-byte header, a few
  // entries into the table directory, the middle of the data, and one byte before the end.
  for (size_t cut : {size_t(0), size_t(11), size_t(100), program.size() / 2, program.size() - 1})
    EXPECT_TRUE(subsetTrueType(program.substr(0, cut), glyphs).empty()) << cut;
  EXPECT_TRUE(subsetTrueType(std::string(4096, '\xFF'), glyphs).empty());
}

TEST(PdfFonts, SubsetsKeepOnlyWhatTheirGlyphsNeed)
{
  const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  auto font = PDFFontProgram::open(path);
  ASSERT_TRUE(font);
  std::ifstream in(path, std::ios::binary);
  const std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 25 letters and digits of a drawing's text.
  std::set<unsigned> glyphs;
  // Filled in the same step as the glyph set: the set says which outlines stay, the map which
  // characters lead to them. Z is left out on purpose for the last check.
  std::map<uint32_t, unsigned> characters;
  for (char32_t c : std::u32string(U"ABCDEFGHIJKLMNOPQRSTUVWXY"))
    glyphs.insert(characters[c] = font->glyphIndex(c));
  const std::string subset = subsetTrueType(program, glyphs, characters);
  ASSERT_FALSE(subset.empty());
  EXPECT_LT(subset.size(), 40000u) << "of " << program.size();
  // FreeType reads the subset, finds the characters through its map and draws their glyphs.
  const std::string written = PdfTest::writeFile("dejavu-subset.ttf", subset);
  auto reread = PDFFontProgram::open(written);
  ASSERT_TRUE(reread);
  for (const auto& [c, glyph] : characters) {
    // Glyph numbers and advances must match the whole font, so that codes and widths taken from it
    // still hold for the subset.
    EXPECT_EQ(reread->glyphIndex(c), glyph) << char(c);
    EXPECT_FALSE(reread->glyphContours(glyph).empty()) << char(c);
    EXPECT_EQ(reread->advanceWidth(glyph), font->advanceWidth(glyph)) << char(c);
  }
  EXPECT_EQ(reread->glyphIndex(U'Z'), 0u) << "a character left out maps to no glyph";
}

TEST(PdfImages, JpegEncoding)
{
  const std::string grey(64 * 8, '\x80');
  const std::string jpeg = encodeJpeg(grey, 64, 8, 1, 75);
  ASSERT_GT(jpeg.size(), 4u);
  // A JPEG file opens with the marker FF D8 and closes with FF D9, so a truncated result would
  // show at the end.
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
  // 64 x 9 pixels need 576 bytes and the buffer has 512; the encoder must refuse instead of
  // reading past it.
  EXPECT_TRUE(encodeJpeg(grey, 64, 9, 1, 75).empty()) << "pixels short of the size";
  EXPECT_TRUE(encodeJpeg(grey, 64, 8, 2, 75).empty()) << "two components";
  EXPECT_TRUE(encodeJpeg(std::string(), 0, 0, 3, 75).empty());
}

TEST(PdfImages, PixelsGoIntoTheImageMadeForThemOnlyWhenTheyFitTheSize)
{
  PDFDocument document;
  PDFObject resources = QPDFObjectHandle::newDictionary();
  PDFImageData grey;
  grey.width = 4, grey.height = 2, grey.components = 1;
  grey.pixels = std::string(8, '\x40');
  grey.alpha = std::string(8, '\xFF');
  const struct
  {
    const char* what;
    std::function<void(PDFImageData&)> change;
    bool fits;
  } cases[] = {
      {"grey with alpha", [](PDFImageData&) {}, true},
      {"a row short", [](PDFImageData& d) { d.pixels.resize(4); }, false},
      {"alpha short", [](PDFImageData& d) { d.alpha.resize(7); }, false},
      {"two components", [](PDFImageData& d) { d.components = 2; }, false},
      {"no size", [](PDFImageData& d) { d.width = 0; }, false},
  };
  for (const auto& c : cases) {
    // Each case spoils a fresh copy of an image that fits, 4 x 2 pixels with 8 grey and 8 alpha
    // bytes, so just one thing is wrong at a time.
    PDFImageData image = grey;
    c.change(image);
    std::string name;
    // This form enters an empty image and hands back its name; the pixels follow in a separate
    // call.
    PDFObject xobject = addNewImage(document, resources, name);
    EXPECT_EQ(resources.getKey("/XObject").getKey("/" + name).getObjGen(), xobject.getObjGen()) << c.what;
    EXPECT_EQ(dcImageToPdfImage(image, xobject, document), c.fits) << c.what;
    // A refused image must be left untouched. With alpha one byte short the pixels themselves are
    // fine, so the absent /Width shows that everything is checked before anything is written.
    EXPECT_EQ(xobject.getDict().hasKey("/Width"), c.fits) << c.what;
    EXPECT_EQ(xobject.getDict().hasKey("/SMask"), c.fits) << c.what;
  }
  // The two at once enter nothing for pixels that do not fit.
  const size_t entered = resources.getKey("/XObject").getKeys().size();
  PDFImageData shortRow = grey;
  shortRow.pixels.resize(5);
  EXPECT_TRUE(addNewImage(document, resources, shortRow).empty());
  EXPECT_EQ(resources.getKey("/XObject").getKeys().size(), entered);
  EXPECT_FALSE(addNewImage(document, resources, grey).empty());
}

TEST(PdfDocument, TheTemporaryStreamTakesTheWholeFileOrTheWriteFails)
{
  PDFDocument document;
  document.setRoot(document.newDictionary(true, "Catalog"));
  document.Root().replaceKey("/Pages", document.newDictionary(true, "Pages"));
  document.setStreamOptions(true, false, true);
  EXPECT_FALSE(document.writeToTmpStream(SX_PDF::PDFVersion::v14)) << "no stream set";
  std::string taken;
  // The refusing stream comes first, so that the bytes left in taken for the comparison below are
  // those of the accepted write.
  for (const bool accepts : {false, true}) {
    taken.clear();
    document.setTmpStream([&](const std::string& bytes) {
      taken = bytes;
      return accepts;
    });
    EXPECT_EQ(document.writeToTmpStream(SX_PDF::PDFVersion::v14), accepts);
  }
  // Writing the same document again has to give the same bytes, so nothing in the output may vary
  // between two writes.
  EXPECT_EQ(taken, document.write(SX_PDF::PDFVersion::v14));
  EXPECT_EQ(taken.substr(0, 8), "%PDF-1.4");
  document.clearDictionaries();
  // The stream is still set and would accept, so the failure comes from the cleared document.
  EXPECT_FALSE(document.writeToTmpStream(SX_PDF::PDFVersion::v14));
}

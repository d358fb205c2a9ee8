// Stroke-font characters in Type 3 fonts: what Optimize writes of each font, and texts
// whose characters scale the pen, which go out as geometry.
#include "ShapeFontBytes.h"
#include "PdfCheckTools.h"
#include "export/PDF2dExportGeometry.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PdfType3Optimizer.h"
#include "gi/HxGiShapeFont.h"
#include "kit/HxError.h"

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;

namespace {
// Reads the stream's bytes raw, so the comparisons with plain operators and CMap lines below hold
// only while the optimizer's streams are stored unfiltered.
std::string streamText(SX_PDF::PDFObject stream)
{
  std::shared_ptr<Buffer> data = stream.getRawStreamData();
  // The size is passed explicitly, so a zero byte in the data does not end the string early.
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// A stroke up of 8 units; 'S' halves the pen first and leaves it halved, 'R' halves it and
// doubles it back.
const std::map<uint32_t, std::string> kPrograms = {
    {'N', std::string(1, char(0x84))},
    {'S', std::string{char(0x03), char(0x02), char(0x84)}},
    {'R', std::string{char(0x03), char(0x02), char(0x84), char(0x04), char(0x02)}},
};
} // namespace

TEST(PdfType3Optimizer, OptimizeWritesEachFontsGlyphsCodesWidthsAndUnicodes)
{
  // Ten characters share four programs: 'A' is 65, 65 % 4 is 1, so it gets 0x81, and so do 'E' and
  // 'I'. The ten glyphs expected below therefore show that glyphs are kept by character, not by
  // equal outline.
  std::map<uint32_t, std::string> programs;
  for (uint32_t c = 'A'; c < 'A' + 10; ++c)
    programs[c] = std::string(1, char(0x80 + (c % 4)));
  const std::shared_ptr<HxGiShapeFont> font = HxGiShapeFont::fromBytes(shapeFontBytes(programs, 8));
  ASSERT_TRUE(font);
  HxGiTextStyle style;
  style.fontFile = L"f.shx";
  style.shapeFont = true;
  style.font = font;
  SX_PDF::PDFDocument document;
  PdfType3Optimizer optimizer(document);
  SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font> type3;
  std::string name, code;
  int glyphsBefore = 0;
  // The second text is the first reversed, so it brings only known characters and ends on 'A',
  // whose code is what the loop leaves behind.
  for (const char* text : {"ABCDEFGHIJ", "JIHGFEDCBA"})
    for (const char* c = text; *c; ++c) {
      // Fills type3 with the font that holds the character; addUnicodeChar and Find then work on
      // that handle. The 0.5 comes back as the stroke width in the glyph's stream.
      ASSERT_EQ(optimizer.getFontForCharacter(document, style, uint16_t(*c), type3, name, 0.5, {1, 0}, {0, 1},
                                              document.newDictionary(false)),
                0u);
      optimizer.addUnicodeChar(style, type3, uint16_t(*c), code, false);
      // True once, at 'J' of the first text, when all ten characters have been met.
      if (c == text + 9 && text[0] == 'A')
        glyphsBefore = int(optimizer.Find(type3)->glyphs.size());
    }
  ASSERT_EQ(optimizer.fontCount(), 1u);
  PdfType3Optimizer::PDFType3OptElem* element = optimizer.Find(type3);
  ASSERT_NE(element, nullptr);
  // Each character once, in the order first met: the second text drew no new glyph.
  EXPECT_EQ(element->count(), 10u);
  EXPECT_EQ(int(element->glyphs.size()), glyphsBefore);
  // Codes count from 0, in the order the characters were first met; 'A' came first.
  EXPECT_EQ(code, "\\000");
  EXPECT_EQ(element->pdfCodeOf('J'), 9);
  EXPECT_EQ(element->pdfCodeOf('Z'), -1);
  // A font made outside the optimizer is unknown to it, even in the same document.
  EXPECT_EQ(optimizer.Find(SX_PDF::PDFType3Font::create(document, "other", 8, 0.5)), nullptr);
  // A text's codes in one string.
  std::string codes;
  optimizer.addUnicodeText(style, type3, {'B', 'A'}, codes, {false, false});
  EXPECT_EQ(codes, "\\001\\000");
  // The flags go one to a character: two characters with a single flag are refused by an
  // exception.
  EXPECT_THROW(optimizer.addUnicodeText(style, type3, {'B', 'A'}, codes, {false}), HxError);

  optimizer.Optimize();
  SX_PDF::PDFObject dict = type3->dictionary();
  EXPECT_EQ(dict.getKey("/FirstChar").getIntValue(), 0);
  EXPECT_EQ(dict.getKey("/LastChar").getIntValue(), 9);
  EXPECT_EQ(dict.getKey("/Widths").getArrayNItems(), 10);
  // Ten glyphs give twenty items, a code before each name.
  EXPECT_EQ(dict.getKey("/Encoding").getKey("/Differences").getArrayNItems(), 20);
  EXPECT_EQ(dict.getKey("/FontBBox").unparse(), "[ 0 0 0 0 ]");
  SX_PDF::PDFObject procs = dict.getKey("/CharProcs");
  ASSERT_EQ(procs.getKeys().size(), 10u);
  // A glyph starts with its width, which is also its entry of /Widths; then the stroke width.
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d advance;
  // The expected numbers are taken from the font itself, so the check does not depend on how its
  // units are scaled.
  ASSERT_TRUE(font->drawCharacter('A', strokes, advance));
  EXPECT_EQ(streamText(procs.getKey("/g0")), SX_PDF::PDFIContentCommands::number(advance.x) +
                                                 " 0 d0\n0.5 w\n1 j\n1 J\n" + "0 0 m\n" +
                                                 SX_PDF::PDFIContentCommands::number(strokes[0][1].x) + " " +
                                                 SX_PDF::PDFIContentCommands::number(strokes[0][1].y) + " l\nS\n");
  EXPECT_EQ(dict.getKey("/Widths").getArrayItem(0).getNumericValue(), advance.x);
  const std::string cmap = streamText(dict.getKey("/ToUnicode"));
  // Code 0 leads back to 'A' (U+0041) and code 9 to 'J' (U+004A), the ends of the range.
  EXPECT_NE(cmap.find("<00> <0041>"), std::string::npos) << cmap;
  EXPECT_NE(cmap.find("<09> <004A>"), std::string::npos) << cmap;

  // The document's write-out keeps the font as the optimizer wrote it.
  document.setRoot(document.newDictionary(true, "Catalog"));
  document.Root().replaceKey("/Pages", SX_PDF::PDFPageNodeDictionary::createObject(document, true)->object());
  // No page uses the font, so the catalog refers to it directly to bring it into the written file.
  document.Root().replaceKey("/Fonts", dict);
  const std::string path = PdfTest::writeFile("type3-optimized.pdf", document.write(SX_PDF::PDFVersion::v17));
  EXPECT_NE(PdfTest::objectsText(path).find("/LastChar 9"), std::string::npos);
  EXPECT_EQ(dict.getKey("/Widths").getArrayNItems(), 10);
}

// Each text is judged twice: checkTextScale is asked directly, then the text goes through
// PDF2dExportGeometry, which must choose the matching route. In "NSN" the pen is still halved
// after 'S', so the last 'N' would be 4 units high instead of 8, which its one stored glyph cannot
// show; in "NRN" the pen is back at full size.
TEST(PdfType3Optimizer, ATextWhoseCharacterLeavesThePenScaledGoesOutAsGeometry)
{
  // The same programs go to a file as well, because the export half finds its font by file name
  // through the holder.
  const std::string file = PdfTest::writeFile("scaled.shx", shapeFontBytes(kPrograms, 8));
  auto font = HxGiShapeFont::fromBytes(shapeFontBytes(kPrograms, 8));
  ASSERT_TRUE(font);
  const struct
  {
    const wchar_t* text;
    bool sameScale;
  } cases[] = {// A character alone is its own glyph, scale and all: no other follows its pen.
               {L"NN", true}, {L"NRN", true}, {L"NSN", false}, {L"S", true}, {L"SN", false}, {L"", true}};
  for (const auto& c : cases) {
    const std::wstring text = c.text;
    HxGiTextStyle shapes;
    shapes.font = font;
    EXPECT_EQ(PdfType3Optimizer::checkTextScale(shapes, std::vector<uint16_t>(text.begin(), text.end()),
                                                std::vector<bool>(text.size(), false)),
              c.sameScale)
        << std::string(text.begin(), text.end());
    // The empty text is put to the check alone; there is nothing to export.
    if (text.empty())
      continue;
    // Document, holder and content are new for each text, so the search for the text operator sees
    // this case only.
    SX_PDF::PDFDocument document;
    PdfExportParamsHolder holder{document};
    SX_PDF::PDFContentText content;
    PDF2dExportGeometry geometry;
    document.setRoot(document.newDictionary(true, "Catalog"));
    document.Root().replaceKey("/Pages", document.newDictionary(true, "Pages"));
    holder.params().m_flags = 0;
    geometry.setParams(&holder);
    geometry.setContent(&content);
    int asGeometry = 0;
    // Stands in for drawing the text as geometry: it counts the call and writes nothing to the
    // content.
    geometry.setTextAsGeometry([&](const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString&,
                                   const HxGiTextStyle&) { ++asGeometry; });
    geometry.StartOptimizator();
    HxGiTextStyle style;
    style.fontFile = HxString(file.c_str());
    style.shapeFont = true;
    style.height = 16.0;
    // Asked for once the file name and the shape flag are set, since the style is what the holder
    // gets to find the font by.
    style.font = holder.textFont(style);
    ASSERT_TRUE(style.font);
    geometry.textProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, HxString(c.text), style);
    geometry.StopOptimizator();
    EXPECT_EQ(asGeometry, c.sameScale ? 0 : 1) << std::string(text.begin(), text.end());
    // The two routes exclude each other: either the content shows text with Tj and the callback
    // stays unused, or the callback runs once for the whole text and no Tj is written.
    EXPECT_EQ(content.text().find(" Tj") != std::string::npos, c.sameScale) << content.text();
  }
}

// Type 0 (CID TrueType) and simple TrueType fonts.
#include "pdftoolkit/PDFTrueTypeFonts.h"

#include "pdftoolkit/PDFToUnicode.h"

namespace SX_PDF {

// Builds PDF fonts over a shared font program, either with two-byte Unicode codes or with
// single-byte codes. Both creators write the font dictionaries and register the font with the
// document. Encoding text records its codes in m_used, and both complete and subsetProgram read
// that set, so text has to be encoded before them. Completing writes the widths, and subsetting
// asks the program to embed just the glyphs of the recorded codes.
void PDFTrueTypeFontBase::takeProgram(std::shared_ptr<PDFFontProgram> program, const PDFFontStyle& style)
{
  // A style is simulated when it is asked for and the program does not have it already. The
  // program is read here, so it is moved into the member afterwards.
  m_simulateBold = style.bold && !program->isBold();
  m_simulateItalic = style.italic && !program->isItalic();
  m_program = std::move(program);
}

std::shared_ptr<PDFType0Font> PDFType0Font::create(PDFDocument& document, std::shared_ptr<PDFFontProgram> program,
                                                   bool embed, const PDFFontStyle& style)
{
  // Its codes are Unicode characters: a font without them cannot be shown this way.
  if (!program || !program->hasUnicodeMap())
    return nullptr;
  auto font = std::make_shared<PDFType0Font>();
  font->takeProgram(std::move(program), style);
  // The argument was moved away by takeProgram, so the program is reached through the member from
  // here on.
  const std::string name = font->m_program->postScriptName();
  font->m_descendant = document.newDictionary(true, "Font");
  font->m_descendant.replaceKey("/Subtype", PDFObjects::name("CIDFontType2"));
  font->m_descendant.replaceKey("/BaseFont", PDFObjects::name(name));
  PDFObject systemInfo = QPDFObjectHandle::newDictionary();
  systemInfo.replaceKey("/Registry", PDFObjects::byteString("Adobe"));
  systemInfo.replaceKey("/Ordering", PDFObjects::byteString("Identity"));
  systemInfo.replaceKey("/Supplement", PDFObjects::integer(0));
  font->m_descendant.replaceKey("/CIDSystemInfo", systemInfo);
  font->m_descriptor = font->m_program->makeDescriptor(document, name, embed, true);
  font->m_descendant.replaceKey("/FontDescriptor", font->m_descriptor);
  font->m_dictionary = document.newDictionary(true, "Font");
  font->m_dictionary.replaceKey("/Subtype", PDFObjects::name("Type0"));
  font->m_dictionary.replaceKey("/BaseFont", PDFObjects::name(name));
  // With Identity-H the two-byte code is itself the CID, here the Unicode character, and
  // /CIDToGIDMap leads from it to the glyph.
  font->m_dictionary.replaceKey("/Encoding", PDFObjects::name("Identity-H"));
  PDFObject descendants = QPDFObjectHandle::newArray();
  descendants.appendItem(font->m_descendant);
  font->m_dictionary.replaceKey("/DescendantFonts", descendants);
  // Every character's glyph from the start, so that a text can find the code of a glyph.
  std::string map;
  for (const auto& [code, glyph] : font->m_program->unicodeGlyphs()) {
    // Two bytes per code, grown on demand with zeros, so gaps lead to glyph 0. Code 0x41 with
    // glyph 0x0124 puts 01 24 at offsets 130 and 131.
    if (map.size() < 2 * (code + 1))
      map.resize(2 * (code + 1), '\0');
    map[2 * code] = static_cast<char>(glyph >> 8);
    map[2 * code + 1] = static_cast<char>(glyph & 0xFF);
  }
  font->m_cidToGid = document.newStream(map);
  font->m_descendant.replaceKey("/CIDToGIDMap", font->m_cidToGid);
  document.registerFont(font);
  return font;
}

std::string PDFType0Font::encode(const std::u32string& text)
{
  std::string bytes;
  for (char32_t ch : text) {
    // Two bytes cannot hold characters above U+FFFF, so those become code 0 and their identity is
    // lost.
    const uint32_t code = ch < 0x10000 ? static_cast<uint32_t>(ch) : 0;
    m_used.insert(code);
    bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
  }
  return bytes;
}

void PDFType0Font::complete(PDFDocument& document)
{
  PDFObject widths = QPDFObjectHandle::newArray();
  std::map<uint32_t, uint32_t> toUnicode;
  uint32_t maxCode = 0;
  // Each used code gets its own entry in /W, the code followed by a one-element array, such as 65
  // [600].
  for (uint32_t code : m_used) {
    PDFObject one = QPDFObjectHandle::newArray();
    one.appendItem(PDFObjects::integer(m_program->advanceWidth(m_program->glyphIndex(code))));
    widths.appendItem(PDFObjects::integer(code));
    widths.appendItem(one);
    // Code 0 stands in for characters that did not fit, so it gets no Unicode value.
    if (code)
      toUnicode[code] = code;
    maxCode = std::max(maxCode, code);
  }
  m_descendant.replaceKey("/W", widths);
  // Sized by the highest used code: 0x42 needs 134 bytes. With no text it still holds the two
  // bytes of code 0.
  std::string map(2 * (maxCode + 1), '\0');
  for (uint32_t code : m_used) {
    const unsigned glyph = m_program->glyphIndex(code);
    map[2 * code] = static_cast<char>(glyph >> 8);
    map[2 * code + 1] = static_cast<char>(glyph & 0xFF);
  }
  // Once the text is known the map holds only what it shows.
  m_cidToGid.replaceStreamData(map, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  m_dictionary.replaceKey("/ToUnicode", document.newStream(toUnicodeCMap(toUnicode, 2)));
}

bool PDFType0Font::subsetProgram()
{
  std::set<unsigned> glyphs;
  for (uint32_t code : m_used)
    glyphs.insert(m_program->glyphIndex(code));
  // A refusal by the program ends the method before /CIDSet is written.
  if (!m_program->embedSubset(m_descriptor, glyphs, {m_dictionary, m_descendant}))
    return false;
  // A subset names the CIDs it holds (PDF/A asks for it): one bit each, the first the
  // highest bit of the first byte; CID 0 is always there.
  const uint32_t last = m_used.empty() ? 0 : *m_used.rbegin();
  std::string bits(last / 8 + 1, '\0');
  bits[0] = char(0x80);
  // For CID 10 this sets bit 0x20 of byte 1, since 10 / 8 is 1 and 0x80 is shifted by 2. The
  // string was sized from the highest code, so the index stays inside it.
  for (uint32_t code : m_used)
    bits[code / 8] = char(uint8_t(bits[code / 8]) | (0x80 >> (code % 8)));
  // A new stream needs an owning document. If the descriptor has none, the entry is left out and
  // the result is still true.
  if (QPDF* pOwner = m_descriptor.getOwningQPDF())
    m_descriptor.replaceKey("/CIDSet", QPDFObjectHandle::newStream(pOwner, bits));
  return true;
}

std::shared_ptr<PDFTrueTypeFont> PDFTrueTypeFont::create(PDFDocument& document, std::shared_ptr<PDFFontProgram> program,
                                                         bool embed, const PDFFontStyle& style)
{
  if (!program)
    return nullptr;
  auto font = std::make_shared<PDFTrueTypeFont>();
  font->takeProgram(std::move(program), style);
  const std::string name = font->m_program->postScriptName();
  // A program without a Unicode map counts as symbolic, which affects both the encoding entry and
  // the descriptor.
  const bool symbolic = !font->m_program->hasUnicodeMap();
  font->m_dictionary = document.newDictionary(true, "Font");
  font->m_dictionary.replaceKey("/Subtype", PDFObjects::name("TrueType"));
  font->m_dictionary.replaceKey("/BaseFont", PDFObjects::name(name));
  // A symbol font keeps its own codes: it names no encoding.
  if (!symbolic)
    font->m_dictionary.replaceKey("/Encoding", PDFObjects::name("WinAnsiEncoding"));
  font->m_descriptor = font->m_program->makeDescriptor(document, name, embed, symbolic);
  font->m_dictionary.replaceKey("/FontDescriptor", font->m_descriptor);
  document.registerFont(font);
  return font;
}

uint8_t PDFTrueTypeFont::codeOf(uint32_t character) const
{
  // Symbol fonts take characters below 0x100 as codes and fold U+F000 to U+F0FF onto the same
  // range, so U+F041 gives 0x41. Other characters give 0.
  if (!m_program->hasUnicodeMap())
    return character < 0x100 ? uint8_t(character) : character >= 0xF000 && character < 0xF100 ? uint8_t(character) : 0;
  return winAnsiCode(character);
}

// Gives the character for looking up a glyph. For a symbol font that is the bare code, even if the
// text used the U+F000 range.
uint32_t PDFTrueTypeFont::characterOf(uint8_t code) const
{
  return m_program->hasUnicodeMap() ? winAnsiUnicode(code) : code;
}

std::string PDFTrueTypeFont::encode(const std::u32string& text)
{
  std::string bytes;
  for (char32_t ch : text) {
    uint8_t code = codeOf(static_cast<uint32_t>(ch));
    // Catches characters without a code, which arrive as 0, along with control characters. The
    // question mark is what gets recorded, so its width and glyph are included.
    if (code < 32)
      code = '?';
    m_used.insert(code);
    bytes += static_cast<char>(code);
  }
  return bytes;
}

// Records codes without encoding any text. Codes of 0x100 and above are skipped, and those below
// 32 are kept as they are, unlike in encode.
void PDFTrueTypeFont::useCodes(const std::vector<uint16_t>& codes)
{
  for (uint16_t code : codes)
    if (code < 0x100)
      m_used.insert(uint8_t(code));
}

void PDFTrueTypeFont::complete(PDFDocument&)
{
  // With nothing used the range is just code 32, giving a single width of 0.
  const int first = m_used.empty() ? 32 : *m_used.begin();
  const int last = m_used.empty() ? 32 : *m_used.rbegin();
  PDFObject widths = QPDFObjectHandle::newArray();
  // /Widths must cover the range without gaps, so unused codes get 0: codes 65 and 67 give three
  // widths with 0 in the middle. The counter is an int because a uint8_t would wrap at 255 and
  // never end the loop.
  for (int code = first; code <= last; ++code) {
    const bool used = m_used.count(static_cast<uint8_t>(code)) != 0;
    const unsigned glyph = used ? m_program->glyphIndex(characterOf(static_cast<uint8_t>(code))) : 0;
    widths.appendItem(PDFObjects::integer(used ? m_program->advanceWidth(glyph) : 0));
  }
  m_dictionary.replaceKey("/FirstChar", PDFObjects::integer(first));
  m_dictionary.replaceKey("/LastChar", PDFObjects::integer(last));
  m_dictionary.replaceKey("/Widths", widths);
}

bool PDFTrueTypeFont::subsetProgram()
{
  // A simple font finds its glyphs through the program's character map.
  std::set<unsigned> glyphs;
  std::map<uint32_t, unsigned> characters;
  for (uint8_t code : m_used) {
    const uint32_t character = characterOf(code);
    // Fills the character map and the glyph set together, so each glyph a character leads to is
    // also in the subset.
    glyphs.insert(characters[character] = m_program->glyphIndex(character));
  }
  return m_program->embedSubset(m_descriptor, glyphs, {m_dictionary}, characters);
}

} // namespace SX_PDF

#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pdftoolkit/PDFFontBase.h"
#include "pdftoolkit/PDFFontProgram.h"

namespace SX_PDF {

// What a text style asks of a TrueType font: its file, and whether it is to look bold or
// leaning (simulated where the face is not so of itself).
struct PDFFontStyle
{
  std::string fontFile;
  bool bold = false;
  bool italic = false;
};

// A PDF font over a TrueType program, made for one style.
class PDFTrueTypeFontBase : public PDFFontBase
{
public:
  const PDFFontProgram& program() const { return *m_program; }

protected:
  // Takes the program and what the style asks: bold and italic that the face lacks are
  // simulated.
  void takeProgram(std::shared_ptr<PDFFontProgram> program, const PDFFontStyle& style);

  std::shared_ptr<PDFFontProgram> m_program;
};

// A Type 0 font over a CIDFontType2 descendant: two-byte codes equal to the Unicode
// character (BMP), turned into glyphs by the /CIDToGIDMap, which maps every character of the
// program from the start (a text may name any of them by its glyph) and only the characters
// used once the document is complete.
class PDFType0Font : public PDFTrueTypeFontBase
{
public:
  static constexpr const char* kKind = "Type0";
  // Null without a program, or for a program that maps no Unicode characters.
  static std::shared_ptr<PDFType0Font> create(PDFDocument& document, std::shared_ptr<PDFFontProgram> program,
                                              bool embed, const PDFFontStyle& style = {});
  // The bytes that show the text; records the characters for the widths and maps.
  std::string encode(const std::u32string& text);
  // Records codes shown without encode (two bytes each, high byte first).
  void useCodes(const std::vector<uint16_t>& codes) override { m_used.insert(codes.begin(), codes.end()); }
  const std::set<uint32_t>& usedCodes() const { return m_used; }
  void complete(PDFDocument& document) override;
  bool subsetProgram() override;

private:
  PDFObject m_descendant;
  PDFObject m_descriptor;
  PDFObject m_cidToGid;
  std::set<uint32_t> m_used;
};

// A simple TrueType font: in WinAnsiEncoding, or for a symbol font in the font's own codes.
class PDFTrueTypeFont : public PDFTrueTypeFontBase
{
public:
  static constexpr const char* kKind = "TrueType";
  static std::shared_ptr<PDFTrueTypeFont> create(PDFDocument& document, std::shared_ptr<PDFFontProgram> program,
                                                 bool embed, const PDFFontStyle& style = {});
  // One byte per character; a character the encoding lacks becomes '?'.
  std::string encode(const std::u32string& text);
  // Records one-byte codes shown without encode.
  void useCodes(const std::vector<uint16_t>& codes) override;
  void complete(PDFDocument& document) override;
  bool subsetProgram() override;

private:
  // The code of a character in this font's encoding, 0 for none.
  uint8_t codeOf(uint32_t character) const;
  // The character a code stands for (a symbol font's code itself).
  uint32_t characterOf(uint8_t code) const;

  PDFObject m_descriptor;
  std::set<uint8_t> m_used;
};

} // namespace SX_PDF

#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pdftoolkit/PDFFontBase.h"
#include "pdftoolkit/PDFFontProgram.h"

namespace SX_PDF
{

// A Type 0 font over a CIDFontType2 descendant: two-byte codes equal to the Unicode
// character (BMP), turned into glyphs by the /CIDToGIDMap.
class PDFType0Font : public PDFFontBase
{
public:
  static std::shared_ptr<PDFType0Font> create(PDFDocument& document, std::shared_ptr<PDFFontProgram> program,
                                              bool embed);
  // The bytes that show the text; records the characters for the widths and maps.
  std::string encode(const std::u32string& text);
  // Records codes shown without encode (two bytes each, high byte first).
  void useCodes(const std::vector<uint16_t>& codes) { m_used.insert(codes.begin(), codes.end()); }
  const std::set<uint32_t>& usedCodes() const { return m_used; }
  void complete(PDFDocument& document) override;
  bool subsetProgram() override;

private:
  std::shared_ptr<PDFFontProgram> m_program;
  PDFObject m_descendant;
  PDFObject m_descriptor;
  std::set<uint32_t> m_used;
};

// A simple TrueType font in WinAnsiEncoding.
class PDFTrueTypeFont : public PDFFontBase
{
public:
  static std::shared_ptr<PDFTrueTypeFont> create(PDFDocument& document, std::shared_ptr<PDFFontProgram> program,
                                                 bool embed);
  // One byte per character; a character WinAnsi lacks becomes '?'.
  std::string encode(const std::u32string& text);
  void complete(PDFDocument& document) override;
  bool subsetProgram() override;

private:
  std::shared_ptr<PDFFontProgram> m_program;
  PDFObject m_descriptor;
  std::set<uint8_t> m_used;
};

} // namespace SX_PDF

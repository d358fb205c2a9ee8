#pragma once

#include <cstdint>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF {

// A TrueType font file opened with FreeType: glyph lookup, advance widths in PDF glyph
// space (thousandths of an em) and the font descriptor with the embedded program.
class PDFFontProgram
{
public:
  // The font of the file, or null when it is refused as a named file (HxNamedFile), FreeType
  // cannot open it, it has no TrueType outlines or no character map (Unicode, else a symbol
  // map); `problem`, when given, then says why, as a clause that follows the file's name.
  static std::shared_ptr<PDFFontProgram> open(const std::string& path, std::string* problem = nullptr);
  ~PDFFontProgram();

  const std::string& path() const { return m_path; }
  const std::string& postScriptName() const { return m_postScriptName; }
  // Whether the font reaches its glyphs from Unicode characters; a symbol font maps codes
  // of its own (0 to 255, also found at 0xF000 up).
  bool hasUnicodeMap() const { return m_unicodeMap; }
  // Whether the face is drawn bold, or leaning, of itself.
  bool isBold() const;
  bool isItalic() const;
  // The glyph of a character (of a symbol font: of its code); 0 when the font lacks it.
  unsigned glyphIndex(uint32_t unicode) const;
  // The Unicode characters the font maps below 0x10000, each with its glyph, in order.
  std::vector<std::pair<uint32_t, unsigned>> unicodeGlyphs() const;
  int advanceWidth(unsigned glyph) const;
  // The height of the capital letters above the base line, in thousandths of an em.
  int capHeight() const;
  // The glyph's outline as closed contours in thousandths of an em, curves flattened into
  // the given number of pieces each; empty for a blank glyph.
  std::vector<std::vector<std::pair<double, double>>> glyphContours(unsigned glyph, int piecesPerCurve = 8) const;
  // /FontDescriptor with /FontFile2 holding the whole font program when embed is set.
  PDFObject makeDescriptor(PDFDocument& document, const std::string& fontName, bool embed, bool symbolic) const;
  // Replaces the descriptor's embedded program by the subset of the glyphs and renames
  // the font "<tag>+<name>" in the descriptor and the given font dictionaries. False when
  // nothing is embedded or the program cannot be subset.
  bool embedSubset(PDFObject descriptor, const std::set<unsigned>& glyphs, const std::vector<PDFObject>& fonts,
                   const std::map<uint32_t, unsigned>& characters = {}) const;

private:
  PDFFontProgram() = default;

  std::string m_path;
  std::string m_bytes;
  std::string m_postScriptName;
  bool m_unicodeMap = true;
  void* m_library = nullptr;
  void* m_face = nullptr;
};

} // namespace SX_PDF

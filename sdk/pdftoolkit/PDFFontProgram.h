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
  // The font of the file, or null when FreeType cannot open it or it has no TrueType outlines.
  static std::shared_ptr<PDFFontProgram> open(const std::string& path);
  ~PDFFontProgram();

  const std::string& postScriptName() const { return m_postScriptName; }
  unsigned glyphIndex(uint32_t unicode) const;
  int advanceWidth(unsigned glyph) const;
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

  std::string m_bytes;
  std::string m_postScriptName;
  void* m_library = nullptr;
  void* m_face = nullptr;
};

} // namespace SX_PDF

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF {

// A font dictionary of a document together with what it still has to write once every
// text that uses it is known (widths of used glyphs, maps, embedded program).
class PDFFontBase
{
public:
  virtual ~PDFFontBase() = default;

  const PDFObject& dictionary() const { return m_dictionary; }
  // Fills in the parts that depend on the text shown; the document calls it before writing.
  virtual void complete(PDFDocument& document) {}
  // Reduces an embedded program to the glyphs the text uses; false when there is none.
  virtual bool subsetProgram() { return false; }
  // Records the codes a text shows in the font (its widths and maps name them); nothing for
  // a font that records nothing.
  virtual void useCodes(const std::vector<uint16_t>& codes) {}
  // Whether text in the font is to be drawn thicker, or leaning, than its program draws it:
  // bold or italic asked of a face that is not so of itself.
  bool simulatesBold() const { return m_simulateBold; }
  bool simulatesItalic() const { return m_simulateItalic; }

protected:
  PDFObject m_dictionary;
  bool m_simulateBold = false;
  bool m_simulateItalic = false;
};

} // namespace SX_PDF

#pragma once

#include <string>

#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF
{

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

protected:
  PDFObject m_dictionary;
};

} // namespace SX_PDF

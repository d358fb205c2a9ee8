// Subsetting the document's embedded fonts.
#include "pdftoolkit/PDFFontOptimizer.h"

#include "pdftoolkit/PDFDocument.h"
#include "pdftoolkit/PDFFontBase.h"
#include "pdftoolkit/PDFTrueTypeFonts.h"

namespace SX_PDF {

// Passes the codes a text shows to its font and later has each registered font subset its program,
// so texts must be recorded before Optimize runs.
int PDFFontOptimizer::Optimize(PDFDocument& document) const
{
  // Both switches start false, so nothing is subset until clear() asks for it.
  if (m_keepWholePrograms || !m_subsetEmbedded)
    return 0;
  int subset = 0;
  // Each true result adds one.
  for (const auto& font : document.fonts())
    subset += font->subsetProgram();
  return subset;
}

void PDFFontOptimizer::addUnicodeText(PDFFontBase& font, const std::vector<uint16_t>& codes) const
{
  font.useCodes(codes);
}

} // namespace SX_PDF

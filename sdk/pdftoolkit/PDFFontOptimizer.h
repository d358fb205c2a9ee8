#pragma once

#include <cstdint>
#include <vector>

namespace SX_PDF {

class PDFDocument;
class PDFFontBase;

// Shrinks the embedded TrueType programs of a document to the glyphs its text uses.
class PDFFontOptimizer
{
public:
  // keepWholePrograms: leave every program as embedded; subsetEmbedded: subset them.
  void clear(bool keepWholePrograms, bool subsetEmbedded)
  {
    m_keepWholePrograms = keepWholePrograms;
    m_subsetEmbedded = subsetEmbedded;
  }
  // Subsets every embedded program of the document's fonts; answers how many it subset.
  int Optimize(PDFDocument& document) const;
  // The characters a text shows in the font: they get widths and a Unicode map, and stay in
  // the subset.
  void addUnicodeText(PDFFontBase& font, const std::vector<uint16_t>& codes) const;

private:
  bool m_keepWholePrograms = false;
  bool m_subsetEmbedded = false;
};

} // namespace SX_PDF

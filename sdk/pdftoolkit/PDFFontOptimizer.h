#pragma once

namespace SX_PDF
{

class PDFDocument;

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

private:
  bool m_keepWholePrograms = false;
  bool m_subsetEmbedded = false;
};

} // namespace SX_PDF

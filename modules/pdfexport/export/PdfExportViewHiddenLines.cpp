// A hidden-line view: its lines go out without the parts its faces cover.
#include "export/PdfExportDevice.h"
#include "export/PdfExportView.h"

namespace SX_PDF_2D_EXPORT
{
namespace
{
constexpr int kHiddenLineMode = 2;
} // namespace

bool PdfExportView::removesHiddenLines() const
{
  const auto* pDevice = dynamic_cast<const PdfExportDevice*>(device());
  return m_pGeometry && !m_searchableTextOnly && mode() == kHiddenLineMode && pDevice && pDevice->isUseHLR();
}

void PdfExportView::collectHiddenLines(int count, const HxGePoint3d* points)
{
  const PdfExportTraits traits = currentTraits();
  if (m_hiddenLineTraits.empty() || m_hiddenLineTraits.back() != traits)
    m_hiddenLineTraits.push_back(traits);
  m_hiddenLines.addPolyline(count, points, m_hiddenLineTraits.size() - 1);
  // The drawable's link and note cover its lines, hidden or not.
  for (int i = 0; i < count; ++i)
    noteExtent(points[i].x, points[i].y);
}

void PdfExportView::writeVisibleLines()
{
  if (!m_hidingLines)
    return;
  m_hidingLines = false;
  writeHiddenLineItems();
  for (const HiddenLineRemover::Piece& piece : m_hiddenLines.visiblePieces())
  {
    restoreTraits(m_hiddenLineTraits.at(piece.tag));
    writePolyline(int(piece.points.size()), piece.points.data());
  }
  m_hiddenLines.clear();
  m_hiddenLineTraits.clear();
}

} // namespace SX_PDF_2D_EXPORT

// A hidden-line view: its lines go out without the parts its faces cover.
#include "export/PDF2dExportDevice.h"
#include "export/PDF2dExportView.h"

namespace SX_PDF_2D_EXPORT {
namespace {
constexpr int kHiddenLineMode = 2;
} // namespace

bool PDF2dExportView::removesHiddenLines() const
{
  return m_pGeometry && !m_searchableTextOnly && mode() == kHiddenLineMode && deviceUsesHLR();
}

void PDF2dExportView::loadViewport()
{
  Hx2dExportView::loadViewport();
  setViewportDepthLimits();
  // What the clipper breaks down of the curves it cuts keeps within the viewport's deviations.
  HxArray<double> deviations;
  for (double deviation : scaledDeviations())
    deviations.append(deviation);
  mainClipper().setDeviation(deviations);
  m_hidingLines = removesHiddenLines();
  hlrRemover().enable(m_hidingLines);
  m_hiddenLineTraits.clear();
  // Nothing a pass cut short left behind is written with this one.
  m_hiddenLineItems.clear();
}

void PDF2dExportView::passPolyline(int count, const HxGePoint3d* points)
{
  int64_t tag = -1;
  if (m_hidingLines) {
    const PdfExportTraits traits = currentTraits();
    if (m_hiddenLineTraits.empty() || m_hiddenLineTraits.back() != traits)
      m_hiddenLineTraits.push_back(traits);
    tag = int64_t(m_hiddenLineTraits.size() - 1);
    noteCutExtents(count, points);
  }
  conveyorInput().polylineProc(count, points, nullptr, nullptr, tag);
}

void PDF2dExportView::noteCutExtents(int count, const HxGePoint3d* points)
{
  // The drawable's link and note cover its lines, hidden or not, as far as the viewport
  // keeps them.
  if (!m_viewportClipper.isActive() || m_viewportClipper.contains(count, points)) {
    for (int i = 0; i < count; ++i)
      noteExtent(points[i].x, points[i].y);
    return;
  }
  for (const std::vector<HxGePoint3d>& run : m_viewportClipper.clipPolyline(count, points))
    for (const HxGePoint3d& p : run)
      noteExtent(p.x, p.y);
}

void PDF2dExportView::LineSink::polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d*,
                                             const HxGeVector3d*, int64_t baseSubEntMarker)
{
  // Hidden-line output comes at the end of the pass, each run with the traits it was drawn with.
  if (baseSubEntMarker >= 0 && size_t(baseSubEntMarker) < m_view.m_hiddenLineTraits.size())
    m_view.restoreTraits(m_view.m_hiddenLineTraits[size_t(baseSubEntMarker)]);
  m_view.writePolyline(numPoints, vertexList);
}

void PDF2dExportView::writeVisibleLines()
{
  if (!m_hidingLines)
    return;
  m_hidingLines = false;
  // Text and images are tested against the faces before the flush forgets them.
  writeHiddenLineItems();
  hlrRemover().flush();
  hlrRemover().enable(false);
  m_hiddenLineTraits.clear();
}

} // namespace SX_PDF_2D_EXPORT

#include "renderer/PaperViewportPlacement.h"

#include "lumiste/HxSkGsView.h"

#include <algorithm>
#include <cmath>

namespace lumistedevice {
namespace {

// The viewport's frame, thin and grey as a sheet's viewport borders are shown.
constexpr std::uint32_t kBorderColor = 0xFF808080;

} // namespace

PaperViewportPlacement placeInPaper(const HxSkGsView& paper, const HxSkViewportClipArea& area, const HxSkGsView& view,
                                    int outputWidth, int outputHeight)
{
  const HxSkViewportDesc& viewport = area.viewport();
  PaperViewportPlacement placed;
  const HxGeMatrix3d toDevice = paper.worldToDeviceMatrix();
  const auto device = [&toDevice](const HxGePoint2d& p) { return toDevice.transformPoint(HxGePoint3d(p.x, p.y, 0.0)); };
  // The rectangle's corners as the paper view puts them: which way device rows run is the
  // paper's screen's to say.
  const HxGePoint3d lowerLeft = device(viewport.lowerLeft), upperRight = device(viewport.upperRight);
  const double wide = std::fabs(upperRight.x - lowerLeft.x), high = std::fabs(upperRight.y - lowerLeft.y);
  if (!(wide >= 1.0) || !(high >= 1.0) || !std::isfinite(wide) || !std::isfinite(high))
    return placed;
  // Views are drawn over the whole output, as the paper view is: the projection takes the
  // view's field onto the rectangle, its lower left corner onto the viewport's.
  HxGeMatrix3d toRectangle;
  toRectangle(0, 0) = (upperRight.x - lowerLeft.x) / 2.0;
  toRectangle(0, 3) = (upperRight.x + lowerLeft.x) / 2.0;
  toRectangle(1, 1) = (upperRight.y - lowerLeft.y) / 2.0;
  toRectangle(1, 3) = (upperRight.y + lowerLeft.y) / 2.0;
  placed.screen = paper.screenMatrix();

  double fieldWidth = std::max(view.fieldWidth(), 1e-12), fieldHeight = std::max(view.fieldHeight(), 1e-12);
  if (fieldWidth / fieldHeight > wide / high)
    fieldHeight = fieldWidth * high / wide;
  else
    fieldWidth = fieldHeight * wide / high;
  HxGeMatrix3d projection = view.projectionMatrix();
  projection(0, 0) = 2.0 / fieldWidth;
  projection(1, 1) = 2.0 / fieldHeight;
  const HxGeMatrix3d fromScreen = placed.screen.inverse();
  placed.projection = fromScreen * toRectangle * projection;

  // The clip takes window pixels from the lower left corner of the output, which the paper
  // view fills.
  const auto window = [&](const HxGePoint2d& corner, HxSrVisViewportRegionDef& region) {
    const HxGePoint3d normalized = fromScreen.transformPoint(device(corner));
    region.points.push_back(float((normalized.x + 1.0) / 2.0 * outputWidth));
    region.points.push_back(float((normalized.y + 1.0) / 2.0 * outputHeight));
  };
  // The rendition reads the clip as strips of triangles: each triangle of the area is one.
  for (const HxSkViewportClipArea::Triangle& triangle : area.triangles()) {
    placed.clip.clipRegion.counts.push_back(3);
    for (std::uint32_t corner : triangle)
      window(area.points()[corner], placed.clip.clipRegion);
  }
  placed.clip.clip = true;
  placed.onOutput = !area.empty();
  // The border runs along the outline as given, each contour back to its first point.
  placed.clip.border = true;
  placed.clip.borderColor = kBorderColor;
  placed.clip.borderWeight = 1;
  const auto contour = [&](const std::vector<HxGePoint2d>& corners) {
    if (corners.empty())
      return;
    placed.clip.borderRegion.counts.push_back(std::uint32_t(corners.size() + 1));
    for (const HxGePoint2d& corner : corners)
      window(corner, placed.clip.borderRegion);
    window(corners.front(), placed.clip.borderRegion);
  };
  if (viewport.contourCounts.empty()) {
    contour({viewport.lowerLeft, HxGePoint2d(viewport.upperRight.x, viewport.lowerLeft.y), viewport.upperRight,
             HxGePoint2d(viewport.lowerLeft.x, viewport.upperRight.y)});
  } else {
    std::size_t next = 0;
    for (std::int32_t count : viewport.contourCounts) {
      const std::size_t end = std::min(viewport.contourPoints.size(), next + std::size_t(std::max(count, 0)));
      contour(std::vector<HxGePoint2d>(viewport.contourPoints.begin() + std::ptrdiff_t(next),
                                       viewport.contourPoints.begin() + std::ptrdiff_t(end)));
      next = end;
    }
  }
  return placed;
}

const HxSkViewportClipArea& PaperClipAreas::areaOf(std::uint64_t view, const HxSkViewportDesc& viewport)
{
  auto found = m_areas.find(view);
  if (found == m_areas.end() || found->second.area.viewport() != viewport)
    found = m_areas.insert_or_assign(view, Entry{HxSkViewportClipArea(viewport), true}).first;
  found->second.placed = true;
  return found->second.area;
}

void PaperClipAreas::forgetUnplaced()
{
  for (auto it = m_areas.begin(); it != m_areas.end();) {
    if (it->second.placed) {
      it->second.placed = false;
      ++it;
    } else
      it = m_areas.erase(it);
  }
}

} // namespace lumistedevice

#include "lumistepdf/PaperViewports.h"

#include "lumiste/HxSkGsView.h"

#include <algorithm>

namespace lumistepdf {

namespace {

// A view the application keeps beside a view for its tools (a gizmo, snap markers): named
// with a leading "$", or showing nothing that is exported.
bool isToolView(const HxSkGsView& view)
{
  const HxString name = view.getName();
  if (!name.isEmpty() && name.c_str()[0] == L'$')
    return true;
  const std::vector<HxSkModelId> models = view.getModels();
  return std::none_of(models.begin(), models.end(), isExportedModel);
}

} // namespace

std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> placedViews(const HxSkGsView& paper)
{
  std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> placed = paper.getViewportViews();
  for (const HxSkGsViewId& siblingId : paper.getSiblingViews()) {
    auto sibling = siblingId.openObject();
    if (!sibling || isToolView(*sibling))
      continue;
    const HxSkDCRect rect = sibling->getDeviceRect();
    const HxGePoint3d a = paper.deviceToWorld(double(rect.m_xMin), double(rect.m_yMin));
    const HxGePoint3d b = paper.deviceToWorld(double(rect.m_xMax), double(rect.m_yMax));
    HxSkViewportDesc place;
    place.lowerLeft = HxGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y));
    place.upperRight = HxGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y));
    placed.emplace_back(siblingId, std::move(place));
  }
  return placed;
}

} // namespace lumistepdf

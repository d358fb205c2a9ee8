// HxSkUIMeasurementDragger: the snap-point search under the cursor.
#include "view/draggers/HxSkUIMeasurementDragger.h"

#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUISnapPoint.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"

#include <cmath>
#include <limits>
#include <map>

namespace {

using SnapMode = HxSkGeometryData::SnapMode;
using Candidates = std::map<HxGePoint3d, SnapMode, HxSkPointComparator>;

HxSkUISnapPoint::Type markerFor(SnapMode mode)
{
  switch (mode)
  {
  case HxSkGeometryData::kSnapNearest: return HxSkUISnapPoint::kCircle;
  case HxSkGeometryData::kSnapCenter: return HxSkUISnapPoint::kCross;
  case HxSkGeometryData::kSnapEdge: return HxSkUISnapPoint::kTriangle;
  default: return HxSkUISnapPoint::kSquare;
  }
}

// Whole device pixels between two world points on the screen.
double screenDistance(const HxGeMatrix3d& toDevice, const HxGePoint3d& a, const HxGePoint3d& b)
{
  const HxGePoint3d p = toDevice.transformPoint(a), q = toDevice.transformPoint(b);
  return std::floor(std::hypot(p.x - q.x, p.y - q.y));
}

} // namespace

// Characteristic points (every mode but the nearest point) win when they lie within the pick
// box of the cursor, or within the snap distance of the nearest point under it; the nearest
// point is taken otherwise. Centres found are remembered, so the cursor can come back to
// them without hovering their geometry.
bool HxSkUIMeasurementDragger::findSnap(int x, int y, HxGePoint3d& point)
{
  if (m_snapViewId.isNull())
    return false;
  auto view = m_snapViewId.openObject();
  const HxGeMatrix3d toDevice = view->worldToDeviceMatrix();
  const HxGePoint3d cursor = view->deviceToWorld(x, y);
  const HxGePoint3d cursorDevice(x, y, 0);

  Candidates candidates;
  std::vector<HxSkEntityId> entities;
  if (m_pView && !m_pView->collidedPair().empty())
    entities = m_pView->collidedPair();
  else
    pickHovered(view, x, y, entities);
  const double anywhere = std::numeric_limits<double>::max();
  for (const HxSkEntityId& entity : entities)
    for (const HxSkGeometryDataId& id : entity.openObject()->getGeometryDataList())
    {
      auto geometry = id.openObject();
      for (SnapMode mode : geometry->getSnapModes())
        if (!isSnapModeIgnored(mode))
          for (const HxGePoint3d& p : geometry->getSnapPoints(mode, cursor, anywhere))
            candidates.emplace(p, mode);
    }

  const double pickBox = m_options.m_pickBoxSize;
  bool found = false;
  double best = std::numeric_limits<double>::max();
  SnapMode bestMode = HxSkGeometryData::kSnapNearest;
  const HxGePoint3d* nearest = nullptr;
  for (const auto& [p, mode] : candidates)
    if (mode == HxSkGeometryData::kSnapNearest)
      nearest = &p;
  for (const auto& [p, mode] : candidates)
  {
    if (mode == HxSkGeometryData::kSnapNearest)
      continue;
    if (mode == HxSkGeometryData::kSnapCenter)
      m_hiddenPoints.insert(p);
    const double d = screenDistance(toDevice, p, cursor);
    const bool near = d <= pickBox || (nearest && screenDistance(toDevice, p, *nearest) <= m_options.m_snapDistance);
    if (near && d < best)
      best = d, point = p, bestMode = mode, found = true;
  }
  if (!found && nearest)
    point = *nearest, bestMode = HxSkGeometryData::kSnapNearest, found = true;
  if (!found && !isSnapModeIgnored(HxSkGeometryData::kSnapCenter))
    for (const HxGePoint3d& p : m_hiddenPoints)
    {
      const HxGePoint3d q = toDevice.transformPoint(p);
      const double d = std::floor(std::hypot(q.x - cursorDevice.x, q.y - cursorDevice.y));
      if (d <= m_options.m_snapDistance && d < best)
        best = d, point = p, bestMode = HxSkGeometryData::kSnapCenter, found = true;
    }
  if (found && placedMarker())
    placedMarker()->setType(markerFor(bestMode));
  return found;
}

// The pick under the cursor; with hover highlighting on, the last pick loses its highlight
// and the new one gets it.
void HxSkUIMeasurementDragger::pickHovered(const HxSkSmartPtr<HxSkGsView>& view, int x, int y,
                                           std::vector<HxSkEntityId>& entities)
{
  const bool hover = m_pView && m_pView->isHoverHighlightEnabled();
  if (hover && !m_pHoveredSelection.isNull())
  {
    highlightHovered(view, false);
    m_pHoveredSelection.release();
  }
  HxSkSelectionOptions options;
  options.setLevel(HxSkSelectionOptions::kGeometry);
  options.setPickBoxSize(std::int16_t(m_options.m_pickBoxSize));
  const HxGePoint2d at(x, y);
  m_pHoveredSelection = view->select(&at, 1, options);
  if (m_pHoveredSelection.isNull())
    return;
  for (const HxSkSelectionItem& item : *m_pHoveredSelection)
    entities.push_back(item.entity);
  if (hover)
    highlightHovered(view, true);
}

// The walk stops at the first item that is no entity or is a light.
void HxSkUIMeasurementDragger::highlightHovered(const HxSkSmartPtr<HxSkGsView>& view, bool on)
{
  const int style = std::max(m_highlightStyleIndex, 0);
  for (const HxSkSelectionItem& item : *m_pHoveredSelection)
  {
    if (item.entity.isNull() || item.entity.getType() == kHxSkLight)
      break;
    view->highlight(item.entity, item.path, on, style);
  }
}

// HxSkUIMeasurementDragger: the snap-point search under the cursor.
#include "view/draggers/HxSkUIMeasurementDragger.h"

#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUISnapPoint.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkSubEntityData.h"

#include <QApplication>

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {

using SnapMode = HxSkGeometryData::SnapMode;
using Candidates = HxSkUIMeasurementDragger::Candidates;

// The marker's shape tells the user which mode was caught. Modes without a case of their own, such
// as kSnapVertex, get the square.
HxSkUISnapPoint::Type markerFor(SnapMode mode)
{
  switch (mode) {
  case HxSkGeometryData::kSnapNearest: return HxSkUISnapPoint::kCircle;
  case HxSkGeometryData::kSnapCenter: return HxSkUISnapPoint::kCross;
  case HxSkGeometryData::kSnapEdge: return HxSkUISnapPoint::kTriangle;
  default: return HxSkUISnapPoint::kSquare;
  }
}

// Whole device pixels between two world points on the screen.
double screenDistance(const HxGeMatrix3d& toDevice, const HxGePoint3d& a, const HxGePoint3d& b)
{
  // Depth plays no part, as x and y alone are compared. Flooring creates ties and widens limits by
  // a fraction: 10.9 pixels become 10 and pass a limit of 10, while 3.2 and 3.9 count as equally
  // far.
  const HxGePoint3d p = toDevice.transformPoint(a), q = toDevice.transformPoint(b);
  return std::floor(std::hypot(p.x - q.x, p.y - q.y));
}

} // namespace

// The snap point is the closest of what the geometry under the cursor offers: a
// characteristic point (every mode but the nearest point) when it lies within the pick box,
// else the point hit on the geometry. Centres found are remembered, so the cursor can come
// back to them without hovering their geometry.
bool HxSkUIMeasurementDragger::findSnap(const HxSkDCPoint& at, HxGePoint3d& point)
{
  if (m_snapViewId.isNull())
    return false;
  auto view = m_snapViewId.openObject();
  // Checked before the pick, because the pick asks for geometries. When it fails, the search stops
  // with the point left as it was.
  if (!checkSelectability())
    return false;
  const HxGeMatrix3d toDevice = view->worldToDeviceMatrix();
  const HxGePoint3d cursor = view->deviceToWorld(double(at.x), double(at.y));

  Candidates candidates;
  if (!m_pView || m_pView->collidedPair().empty()) {
    const GeometryPaths picked = getGeometriesWithPath(at);
    // With nothing under the cursor, the remembered centres are what is left. findHiddenPoint sets
    // the cross marker itself, since this return skips the marker update at the end.
    if (picked.empty())
      return findHiddenPoint(cursor, point);
    for (const auto& [geometry, path] : picked) {
      HxGePoint3d found;
      SnapMode mode = HxSkGeometryData::kSnapVertex;
      if (getSnapPointFromGeometry(geometry, path, cursor, found, mode))
        candidates.emplace(found, mode);
    }
    // Runs after the loop because getSnapPointFromGeometry adds the centres it finds to
    // m_hiddenPoints, so a centre found in this very call can already compete. emplace keeps an
    // existing entry, so a remembered centre equal to a found point does not change that point's
    // mode.
    HxGePoint3d hidden;
    if (findHiddenPoint(cursor, hidden))
      candidates.emplace(hidden, HxSkGeometryData::kSnapCenter);
    point = getClosestPoint(cursor, candidates, toDevice, true);
  } else {
    // The collided pair in focus: the shell nearest to the viewer snaps.
    double bestDepth = -2147483648.0;
    // The greater depth wins, as eye z grows towards the viewer: after -50, an entity at -20 takes
    // over the point; after -20, one at -50 is not even added.
    for (const HxSkEntityId& entity : m_pView->collidedPair()) {
      HxGePoint3d found;
      SnapMode mode = HxSkGeometryData::kSnapVertex;
      double depth = 0.0;
      if (getSnapPointFromEntity(entity, cursor, found, mode, depth) && depth > bestDepth) {
        candidates.emplace(found, mode);
        point = found;
        bestDepth = depth;
      }
    }
  }
  // The lookup compares coordinates exactly, so the point has to be an unaltered copy of a
  // candidate's key. The point may already be overwritten when this fails, so callers may use it
  // only on true.
  const auto chosen = candidates.find(point);
  if (chosen == candidates.end())
    return false;
  if (getCurrentSnapPoint())
    getCurrentSnapPoint()->setType(markerFor(chosen->second));
  return true;
}

// Returns copies of the paths, so the result outlives the next pick, which replaces
// m_pHoveredSelection. It has at most one entry unless kSnapNearest is ignored.
HxSkUIMeasurementDragger::GeometryPaths HxSkUIMeasurementDragger::getGeometriesWithPath(const HxSkDCPoint& at)
{
  GeometryPaths geometries;
  HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr();
  if (!active || m_snapViewId.isNull())
    return geometries;
  std::vector<HxSkEntityId> entities;
  pickHovered(active, int(at.x), int(at.y), entities);
  if (m_pHoveredSelection.isNull() || m_pHoveredSelection->isEmpty())
    return geometries;
  // The first item only: the geometry under the cursor with its path.
  const HxSkSelectionItem& item = m_pHoveredSelection->items().front();
  const HxSkSubItemPath& path = item.path;
  if (path.geometries.empty())
    return geometries;
  const HxSkGeometryDataId picked = path.geometries.front();
  // Goes in first on purpose: emplace never replaces, so when fillGeomIds meets the picked
  // geometry again below, the full path from the pick stays.
  geometries.emplace(picked, path);
  // Without the point on the geometry, the characteristic points of the entity's other
  // geometries are searched too.
  const HxSkEntityId owner = path.entities.empty() ? item.entity : path.entities.front();
  if (isSnapModeIgnored(HxSkGeometryData::kSnapNearest) && owner.getType() == kHxSkEntity) {
    const std::vector<HxSkGeometryDataId> all = owner.openObject()->getGeometryDataList();
    if (all.size() != 1)
      for (const HxSkGeometryDataId& geometry : all) {
        // Carries the entities along so that getSubItemPathMatrix can still find the inserts;
        // fillGeomIds supplies the geometry chain.
        HxSkSubItemPath entityPath{path.entities, {}, {}};
        fillGeomIds(geometry, entityPath, {}, geometries);
      }
  }
  return geometries;
}

// The chain is passed by value, so siblings start from the same parents, while the path is one
// shared object whose geometries are overwritten at each leaf and then copied into the map. A
// shell S in sub-entity B in sub-entity A is stored with the chain S, B, A; A and B get no entries
// of their own.
void HxSkUIMeasurementDragger::fillGeomIds(const HxSkGeometryDataId& geometry, HxSkSubItemPath& path,
                                           std::vector<HxSkGeometryDataId> chain, GeometryPaths& geometries)
{
  // Paths list their geometries innermost first: the geometry, then the sub-entities around it.
  chain.insert(chain.begin(), geometry);
  if (geometry.getType() != HxSkGeometryData::kSubEntity) {
    path.geometries = chain;
    geometries.emplace(geometry, path);
    return;
  }
  for (const HxSkGeometryDataId& child : geometry.openAsSubEntity()->getGeometryDataList())
    fillGeomIds(child, path, chain, geometries);
}

HxGeMatrix3d HxSkUIMeasurementDragger::getSubItemPathMatrix(const HxSkSubItemPath& path)
{
  // The inserts that place the geometry, outermost first.
  HxGeMatrix3d matrix;
  // Entities are listed innermost first, hence the reverse walk. For an entity in insert A, itself
  // in insert B, the product is B * A, which applies A to a point first.
  for (auto entity = path.entities.rbegin(); entity != path.entities.rend(); ++entity)
    if (entity->getType() == kHxSkInsert)
      matrix = matrix * entity->openObjectAsInsert()->getBlockTransform();
  return matrix;
}

// Snap points are asked for in the geometry's own coordinates: the cursor goes in through the
// inverse of the path's matrix and the points come back through the matrix itself. Returns false
// when the modes that are not ignored yield no point.
bool HxSkUIMeasurementDragger::getSnapPointFromGeometry(const HxSkGeometryDataId& geometry, const HxSkSubItemPath& path,
                                                        const HxGePoint3d& cursor, HxGePoint3d& point, SnapMode& mode)
{
  if (m_snapViewId.isNull() || geometry.isNull())
    return false;
  const HxGeMatrix3d toDevice = m_snapViewId.openObject()->worldToDeviceMatrix();
  const HxGeMatrix3d toWorld = getSubItemPathMatrix(path);
  const HxGePoint3d local = toWorld.inverse().transformPoint(cursor);
  const auto g = geometry.openObject();
  std::vector<HxGePoint3d> points;
  Candidates byMode;
  for (SnapMode each : g->getSnapModes()) {
    if (isSnapModeIgnored(each))
      continue;
    // The largest double is passed as the last argument, so nearness is judged afterwards, in
    // device pixels.
    for (const HxGePoint3d& found : g->getSnapPoints(each, local, std::numeric_limits<double>::max())) {
      const HxGePoint3d p = toWorld.transformPoint(found);
      points.push_back(p);
      // A characteristic point where the geometry is hit takes the place of the hit point;
      // the edge point there is the hit point itself and leaves it be.
      const auto [entry, added] = byMode.emplace(p, each);
      // If kSnapNearest gave P and kSnapVertex gives the same P, the entry becomes a vertex. In
      // the opposite order the vertex entry simply stays.
      if (!added && entry->second == HxSkGeometryData::kSnapNearest && each != HxSkGeometryData::kSnapEdge)
        entry->second = each;
      // Remembered even if another point wins this search; the set keeps a centre found again just
      // once.
      if (each == HxSkGeometryData::kSnapCenter)
        m_hiddenPoints.insert(p);
    }
  }
  if (points.empty())
    return false;
  point = getClosestPoint(cursor, points, toDevice);
  const auto known = byMode.find(point);
  mode = known == byMode.end() ? HxSkGeometryData::kSnapVertex : known->second;
  // The hit point itself must be within the snap distance, so that the cursor really is on the
  // geometry, before a characteristic point may replace it. The result needs no check, because
  // findPointForSnap leaves point and mode alone when it returns false.
  if (mode == HxSkGeometryData::kSnapNearest && isSnapPointNear(point, cursor, toDevice) &&
      isAllowSnapToPoint(geometry))
    findPointForSnap(byMode, cursor, toDevice, point, mode);
  return true;
}

// The depth is that of the hit on the chosen shell, while the point comes from the full search on
// that shell and may be, say, a vertex at another depth.
bool HxSkUIMeasurementDragger::getSnapPointFromEntity(const HxSkEntityId& entity, const HxGePoint3d& cursor,
                                                      HxGePoint3d& point, SnapMode& mode, double& depth)
{
  if (entity.isNull() || m_snapViewId.isNull())
    return false;
  const HxGeMatrix3d toEye = m_snapViewId.openObject()->worldToEyeMatrix();
  GeometryPaths geometries;
  HxSkSubItemPath entityPath{{entity}, {}, {}};
  for (const HxSkGeometryDataId& geometry : entity.openObject()->getGeometryDataList())
    fillGeomIds(geometry, entityPath, {}, geometries);
  depth = -2147483648.0;
  const std::pair<const HxSkGeometryDataId, HxSkSubItemPath>* best = nullptr;
  for (const auto& entry : geometries) {
    if (entry.first.getType() != HxSkGeometryData::kShell)
      continue;
    const HxGeMatrix3d toWorld = getSubItemPathMatrix(entry.second);
    const std::vector<HxGePoint3d> hit = entry.first.openObject()->getSnapPoints(
        HxSkGeometryData::kSnapNearest, toWorld.inverse().transformPoint(cursor), std::numeric_limits<double>::max());
    if (hit.empty())
      continue;
    const double z = toEye.transformPoint(toWorld.transformPoint(hit.back())).z;
    if (z > depth) {
      depth = z;
      // Points at the map's own element, so geometries must not lose it before the return below.
      // It stays null when no shell is hit, and the result is then false.
      best = &entry;
    }
  }
  return best && getSnapPointFromGeometry(best->first, best->second, cursor, point, mode);
}

// The strict comparison keeps the first of equally distant points, so their order settles ties. An
// empty list gives a default point, so test for that before calling.
HxGePoint3d HxSkUIMeasurementDragger::getClosestPoint(const HxGePoint3d& cursor, const std::vector<HxGePoint3d>& points,
                                                      const HxGeMatrix3d& toDevice) const
{
  double best = 2147483647.0;
  HxGePoint3d closest;
  for (const HxGePoint3d& p : points)
    if (const double d = screenDistance(toDevice, p, cursor); d < best) {
      best = d;
      closest = p;
    }
  return closest;
}

// Without the preference, distance alone decides. With it, characteristic points compete among
// themselves and the kSnapNearest point is held aside for the final check.
HxGePoint3d HxSkUIMeasurementDragger::getClosestPoint(const HxGePoint3d& cursor, const Candidates& candidates,
                                                      const HxGeMatrix3d& toDevice, bool preferCharacteristic) const
{
  HxGePoint3d result, nearest;
  if (!preferCharacteristic) {
    std::vector<HxGePoint3d> points;
    for (const auto& entry : candidates)
      points.push_back(entry.first);
    return getClosestPoint(cursor, points, toDevice);
  }
  const bool nearestAllowed = !isSnapModeIgnored(HxSkGeometryData::kSnapNearest);
  double bestCharacteristic = std::numeric_limits<double>::max();
  double bestNearest = std::numeric_limits<double>::max();
  HxGePoint3d characteristicOnScreen;
  for (const auto& [p, mode] : candidates) {
    const double d = screenDistance(toDevice, p, cursor);
    if (d >= bestCharacteristic)
      continue;
    if (mode == HxSkGeometryData::kSnapNearest) {
      if (d < bestNearest && nearestAllowed) {
        bestNearest = d;
        nearest = p;
      }
      continue;
    }
    result = p;
    bestCharacteristic = d;
    characteristicOnScreen = toDevice.transformPoint(p);
  }
  // A characteristic point far from the cursor gives way to the point on the geometry.
  const HxGePoint3d cursorOnScreen = toDevice.transformPoint(cursor);
  // Not floored, unlike the distances above, and the limit scales with the display: 10 device
  // pixels at a ratio of 1, 20 at a ratio of 2. With kSnapNearest ignored, the characteristic
  // point stays however far away it is.
  const double apart =
      std::hypot(cursorOnScreen.x - characteristicOnScreen.x, cursorOnScreen.y - characteristicOnScreen.y);
  if (nearestAllowed && apart > 10.0 * qApp->devicePixelRatio())
    result = nearest;
  return result;
}

bool HxSkUIMeasurementDragger::findPointForSnap(const Candidates& candidates, const HxGePoint3d& cursor,
                                                const HxGeMatrix3d& toDevice, HxGePoint3d& point, SnapMode& mode)
{
  std::vector<HxGePoint3d> characteristic;
  for (const auto& [p, each] : candidates)
    if (each != HxSkGeometryData::kSnapNearest)
      characteristic.push_back(p);
  // Without a characteristic candidate the remembered centres are not tried either, and the caller
  // keeps its hit point.
  if (characteristic.empty())
    return false;
  const HxGePoint3d closest = getClosestPoint(cursor, characteristic, toDevice);
  if (checkDistance(closest, cursor, toDevice, m_options.m_pickBoxSize)) {
    point = closest;
    // at() throws on a missing key; closest is a copy of one of the map's keys, so it is found.
    mode = candidates.at(closest);
    return true;
  }
  for (const HxGePoint3d& hidden : m_hiddenPoints)
    if (isSnapPointNear(hidden, cursor, toDevice)) {
      point = hidden;
      mode = HxSkGeometryData::kSnapCenter;
      return true;
    }
  return false;
}

// The first centre in x, y, z order within the snap distance wins, which need not be the nearest
// one.
bool HxSkUIMeasurementDragger::findHiddenPoint(const HxGePoint3d& cursor, HxGePoint3d& point)
{
  if (m_snapViewId.isNull())
    return false;
  const HxGeMatrix3d toDevice = m_snapViewId.openObject()->worldToDeviceMatrix();
  for (const HxGePoint3d& hidden : m_hiddenPoints)
    if (isSnapPointNear(hidden, cursor, toDevice)) {
      point = hidden;
      if (getCurrentSnapPoint())
        getCurrentSnapPoint()->setType(HxSkUISnapPoint::kCross);
      return true;
    }
  return false;
}

bool HxSkUIMeasurementDragger::isSnapPointNear(const HxGePoint3d& a, const HxGePoint3d& b,
                                               const HxGeMatrix3d& toDevice) const
{
  return checkDistance(a, b, toDevice, m_options.m_snapDistance);
}

bool HxSkUIMeasurementDragger::checkDistance(const HxGePoint3d& a, const HxGePoint3d& b, const HxGeMatrix3d& toDevice,
                                             double limit) const
{
  return screenDistance(toDevice, a, b) <= limit;
}

bool HxSkUIMeasurementDragger::isAllowSnapToPoint(const HxSkGeometryDataId& geometry)
{
  // Curves and surfaces whose hit point gives way to a characteristic point close by.
  static const std::set<int> kGivingWay = {1, 3, 4, 6, 7, 9, 10, 11, 14, 16, 17, 20, 21};
  return kGivingWay.count(int(geometry.getType())) != 0;
}

// The pick under the cursor; with hover highlighting on, the last pick loses its highlight
// and the new one gets it.
void HxSkUIMeasurementDragger::pickHovered(const HxSkSmartPtr<HxSkGsView>& view, int x, int y,
                                           std::vector<HxSkEntityId>& entities)
{
  const bool hover = m_pView && m_pView->isHoverHighlightEnabled();
  if (hover && !m_pHoveredSelection.isNull()) {
    // Must come before the release, because highlightHovered walks m_pHoveredSelection to find
    // what to switch off.
    highlightHovered(view, false);
    m_pHoveredSelection.release();
  }
  HxSkSelectionOptions options;
  options.setMode(HxSkSelectionOptions::kPoint);
  options.setLevel(HxSkSelectionOptions::kGeometry);
  options.setPickBoxSize(std::int16_t(m_options.m_pickBoxSize));
  const HxGePoint2d at(x, y);
  // Kept in the member because getGeometriesWithPath reads it next and the following pick needs it
  // to remove the highlight. A null selection adds nothing to entities.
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
  // The index is negative when the "Default" style was not found; style 0 is used then.
  const int style = std::max(m_highlightStyleIndex, 0);
  for (const HxSkSelectionItem& item : *m_pHoveredSelection) {
    if (item.entity.isNull() || item.entity.getType() == kHxSkLight)
      break;
    view->highlight(item.entity, item.path, on, style);
  }
}

// HxSkGsView: picking and highlight.
#include "lumiste/HxSkGsView.h"

#include "lumiste/HxSkGsDevice.h"

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ViewPick.h"
#include "lumiste/detail/ViewScene.h"

#include <algorithm>
#include <map>

using namespace lumiste;

namespace {

struct EntityHits
{
  bool crosses = false;
  bool inside = true;
  std::vector<std::pair<Handle, GeometryPick>> geometries;
};

bool wanted(const GeometryPick& pick, HxSkSelectionOptions::Mode mode)
{
  return mode == HxSkSelectionOptions::kWindow ? pick.inside : pick.crosses;
}

// Whether a point pick may ask the device's GPU: at entity level, over all the view's models.
bool picksOnGpu(const HxSkSelectionOptions& options, const HxSkModelId& model)
{
  return options.getMode() == HxSkSelectionOptions::kPoint && options.getLevel() == HxSkSelectionOptions::kEntity &&
         model.isNull() && hxSkGsDeviceDriver();
}

} // namespace

// The GPU answers for what the device drew; an entity it gives must be one the view's own
// pick could give, else the view picks by itself.
bool HxSkGsView::pickOnGpu(const HxGePoint2d& point, std::uint64_t& entity) const
{
  const Handle deviceHandle = record().device;
  if (deviceHandle == kNullHandle)
    return false;
  const HxSkGsDeviceId device = makeId<HxSkGsDeviceId>(deviceHandle);
  bool on = false;
  device.openObject()->getOption(HxSkGsDevice::UseGPUSelection, on);
  std::uint64_t picked = 0;
  if (!on || !hxSkGsDeviceDriver()->pickEntity(device, getId(), point.x, point.y, picked))
    return false;
  bool shown = false;
  forEachShownGeometry(data().store, record(), kNullHandle, [&](Handle e, Handle, const GeometryRecord&, const CutTest*) {
    shown = shown || e == picked;
  });
  entity = picked;
  return shown;
}

HxSkSelectionSetPtr HxSkGsView::select(const HxGePoint2d* points, int count, const HxSkSelectionOptions& options,
                                       const HxSkModelId& model, HxSkResult* pResult) const
{
  const bool pointPick = options.getMode() == HxSkSelectionOptions::kPoint;
  if (!points || count != (pointPick ? 1 : 2))
  {
    if (pResult)
      *pResult = eHxSkInvalidInput;
    return HxSkSelectionSetPtr();
  }
  Handle gpuEntity = kNullHandle;
  if (picksOnGpu(options, model) && pickOnGpu(points[0], gpuEntity))
  {
    HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>(options));
    HxSkSubItemPath path;
    path.entities.push_back(makeId<HxSkEntityId>(gpuEntity));
    set->append(makeId<HxSkEntityId>(gpuEntity), path);
    if (pResult)
      *pResult = eHxSkOk;
    return set;
  }
  PickRect rect;
  const double box = pointPick ? std::max<double>(options.getPickBoxSize(), 0.5) : 0.0;
  const HxGePoint2d& a = points[0];
  const HxGePoint2d& b = points[count - 1];
  rect = {std::min(a.x, b.x) - box, std::min(a.y, b.y) - box, std::max(a.x, b.x) + box, std::max(a.y, b.y) + box};

  const HxGeMatrix3d toEye = worldToEyeMatrix();
  const HxGeMatrix3d eyeToDevice = screenMatrix() * projectionMatrix();
  std::map<Handle, EntityHits> hits;
  std::vector<Handle> order;
  const Handle modelHandle = model.isNull() ? kNullHandle : handleIn(model, data());
  forEachShownGeometry(data().store, record(), modelHandle, [&](Handle e, Handle g, const GeometryRecord& geometry, const CutTest* cut) {
    GeometryPick pick = pickGeometry(geometry, toEye, eyeToDevice, rect, cut);
    if (!hits.count(e))
      order.push_back(e);
    EntityHits& entity = hits[e];
    entity.crosses = entity.crosses || pick.crosses;
    entity.inside = entity.inside && pick.inside;
    entity.geometries.emplace_back(g, std::move(pick));
  });

  HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>(options));
  const auto level = options.getLevel();
  auto pathOf = [&](Handle e, Handle g) {
    HxSkSubItemPath path;
    path.entities.push_back(makeId<HxSkEntityId>(e));
    if (level >= HxSkSelectionOptions::kGeometry && g != kNullHandle)
      path.geometries.push_back(makeId<HxSkGeometryDataId>(g));
    return path;
  };

  if (pointPick)
  {
    // The nearest geometry under the point wins.
    Handle bestEntity = kNullHandle, bestGeometry = kNullHandle;
    const GeometryPick* best = nullptr;
    for (Handle e : order)
      for (const auto& [g, pick] : hits[e].geometries)
        if (pick.crosses && (!best || pick.nearestDepth > best->nearestDepth))
          best = &pick, bestEntity = e, bestGeometry = g;
    if (best)
    {
      HxSkSubItemPath path = pathOf(bestEntity, bestGeometry);
      if (level == HxSkSelectionOptions::kSubGeometry && best->nearestFace >= 0)
        path.subGeometry = {HxSkSubGeometry::kFaces, {best->nearestFace}};
      set->append(makeId<HxSkEntityId>(bestEntity), path);
    }
  }
  else
  {
    const auto mode = options.getMode();
    for (Handle e : order)
    {
      const EntityHits& entity = hits[e];
      if (level < HxSkSelectionOptions::kGeometry)
      {
        if (mode == HxSkSelectionOptions::kWindow ? entity.inside : entity.crosses)
          set->append(makeId<HxSkEntityId>(e), pathOf(e, kNullHandle));
        continue;
      }
      for (const auto& [g, pick] : entity.geometries)
      {
        HxSkSubItemPath path = pathOf(e, g);
        const std::vector<std::int32_t>& faces =
            mode == HxSkSelectionOptions::kWindow ? pick.insideFaces : pick.crossingFaces;
        if (level == HxSkSelectionOptions::kSubGeometry && !faces.empty())
          path.subGeometry = {HxSkSubGeometry::kFaces, faces};
        else if (!wanted(pick, mode))
          continue;
        set->append(makeId<HxSkEntityId>(e), path);
      }
    }
  }
  if (pResult)
    *pResult = eHxSkOk;
  return set;
}

namespace {

HighlightPath toRecord(const HxSkEntityId& entity, const HxSkSubItemPath& path)
{
  HighlightPath r;
  r.entities.push_back(entity.getHandle());
  for (std::size_t i = 1; i < path.entities.size(); ++i)
    r.entities.push_back(path.entities[i].getHandle());
  for (const HxSkGeometryDataId& g : path.geometries)
    r.geometries.push_back(g.getHandle());
  r.subType = path.subGeometry.type;
  r.indexes = path.subGeometry.indexes;
  return r;
}

} // namespace

void HxSkGsView::highlight(const HxSkEntityId& entity, const HxSkSubItemPath& path, bool on, int styleIndex)
{
  handleIn(entity, data());
  if (styleIndex < 0)
    fail(eHxSkInvalidInput);
  std::vector<HighlightPath>& list = record().highlighted;
  HighlightPath r = toRecord(entity, path);
  r.styleIndex = styleIndex;
  const auto found = std::find(list.begin(), list.end(), r);
  if (on && found == list.end())
    list.push_back(r);
  else if (on)
    found->styleIndex = styleIndex;
  else if (found != list.end())
    list.erase(found);
}

int HxSkGsView::getHighlightStyleIndex(const HxSkEntityId& entity) const
{
  for (const HighlightPath& p : record().highlighted)
    if (p.entities.front() == entity.getHandle())
      return p.styleIndex;
  return -1;
}

std::map<std::uint64_t, int> HxSkGsView::getHighlightStyleIndexes() const
{
  std::map<std::uint64_t, int> styles;
  for (const HighlightPath& p : record().highlighted)
    styles.emplace(p.entities.front(), p.styleIndex);
  return styles;
}

bool HxSkGsView::isHighlighted(const HxSkEntityId& entity) const
{
  const std::vector<HighlightPath>& list = record().highlighted;
  return std::any_of(list.begin(), list.end(),
                     [&](const HighlightPath& p) { return p.entities.front() == entity.getHandle(); });
}

std::vector<HxSkSubItemPath> HxSkGsView::getHighlighted() const
{
  std::vector<HxSkSubItemPath> out;
  for (const HighlightPath& r : record().highlighted)
  {
    HxSkSubItemPath path;
    for (Handle e : r.entities)
      path.entities.push_back(makeId<HxSkEntityId>(e));
    for (Handle g : r.geometries)
      path.geometries.push_back(makeId<HxSkGeometryDataId>(g));
    path.subGeometry = {HxSkSubGeometry::Type(r.subType), r.indexes};
    out.push_back(path);
  }
  return out;
}

// HxSkGsView: collision detection between shown entities.
#include "lumiste/HxSkGsView.h"

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ViewScene.h"
#include "lumiste/geom/Collision.h"

#include <map>
#include <set>

using namespace lumiste;

namespace {

// Which entities (and, at geometry level, which of their geometries) one side takes.
struct SideFilter
{
  bool all = true;                            // every shown entity of the model
  std::map<Handle, std::set<Handle>> members; // entity -> its named geometries (empty: all)
};

SideFilter filterOf(const HxSkSelectionSet& set, const DatabaseData& db)
{
  SideFilter filter;
  filter.all = false;
  for (const HxSkSelectionItem& item : set) {
    const HxSkSubItemPath& path = item.path;
    std::set<Handle>& geometries = filter.members[handleIn(item.entity, db)];
    if (!path.geometries.empty())
      geometries.insert(handleIn(path.geometries.front(), db));
  }
  return filter;
}

bool takes(const SideFilter& filter, Handle entity, Handle geometry)
{
  if (filter.all)
    return true;
  const auto it = filter.members.find(entity);
  return it != filter.members.end() && (it->second.empty() || it->second.count(geometry));
}

// The bodies of one side, whole entities or single geometries, in view order.
std::vector<CollisionBody> bodiesOf(const SceneStore& store, const ViewRecord& view, Handle model,
                                    const SideFilter& filter, bool byGeometry)
{
  std::vector<std::pair<Handle, Handle>> order;
  std::map<std::pair<Handle, Handle>, std::vector<Triangle>> triangles;
  // A set may name an entity that an insert places: the body then belongs to the innermost
  // entity of the geometry's path that the set names.
  const auto visit = [&](const ShownPath& path, const GeometryRecord& geometry, const CutTest*) {
    const Handle g = path.geometries.empty() ? kNullHandle : path.geometries.back();
    Handle e = kNullHandle;
    for (auto it = path.entities.rbegin(); it != path.entities.rend() && e == kNullHandle; ++it)
      if (takes(filter, *it, g))
        e = filter.all ? path.entities.front() : *it;
    if (e == kNullHandle)
      return;
    std::vector<Triangle> mine = trianglesOf(geometry);
    if (mine.empty())
      return;
    const auto key = std::make_pair(e, byGeometry ? g : kNullHandle);
    auto& list = triangles[key];
    if (list.empty())
      order.push_back(key);
    list.insert(list.end(), mine.begin(), mine.end());
  };
  // A set names its entities: they are looked for in every model of the view, the temporary
  // ones too (a tool's copies live there); a whole side is one model.
  if (filter.all || model != kNullHandle)
    forEachShownGeometryPath(store, view, model, visit);
  else
    for (Handle m : view.models)
      forEachShownGeometryPath(store, view, m, visit);
  std::vector<CollisionBody> bodies;
  for (const auto& key : order)
    bodies.push_back({key.first, key.second, std::make_shared<TriangleBvh>(std::move(triangles[key]))});
  return bodies;
}

CollisionRule ruleOf(const HxSkCollisionOptions& options)
{
  return {options.getTolerance(), options.getType() == HxSkCollisionOptions::kClearance,
          options.getCalculateDistance()};
}

// `pathOf` names a body by the view's ids.
template <class PathOf>
void appendPairs(const std::vector<CollisionBody>& a, const std::vector<CollisionBody>& b, bool same,
                 const HxSkCollisionOptions& options, std::vector<HxSkCollidedPair>& pairs, PathOf&& pathOf)
{
  for (const CollisionHit& hit : collideBodies(a, b, ruleOf(options), same))
    pairs.emplace_back(pathOf(a[hit.first]), pathOf(b[hit.second]), hit.distance);
}

bool byGeometry(const HxSkCollisionOptions& options)
{
  return options.getLevel() >= HxSkSelectionOptions::kGeometry;
}

// Runs a collision, answering an id fault as its result code instead of raising it.
template <class F>
HxSkResult guarded(F&& run)
{
  try {
    run();
    return eHxSkOk;
  } catch (const HxSkError& e) {
    return e.getCode();
  }
}

} // namespace

std::function<HxSkSubItemPath(const CollisionBody&)> HxSkGsView::pathMaker() const
{
  return [this](const CollisionBody& body) {
    HxSkSubItemPath path;
    path.entities.push_back(makeId<HxSkEntityId>(body.entity));
    if (body.geometry != kNullHandle)
      path.geometries.push_back(makeId<HxSkGeometryDataId>(body.geometry));
    return path;
  };
}

HxSkResult HxSkGsView::collide(const HxSkModelId& model, std::vector<HxSkCollidedPair>& pairs,
                               const HxSkCollisionOptions& options) const
{
  return guarded([&] {
    const auto bodies = bodiesOf(data().store, record(), handleIn(model, data()), SideFilter(), byGeometry(options));
    appendPairs(bodies, bodies, true, options, pairs, pathMaker());
  });
}

HxSkResult HxSkGsView::collide(const HxSkSelectionSet& set, const HxSkModelId& model,
                               std::vector<HxSkCollidedPair>& pairs, const HxSkCollisionOptions& options) const
{
  return guarded([&] {
    const bool geometry = byGeometry(options);
    const Handle m = handleIn(model, data());
    const auto a = bodiesOf(data().store, record(), kNullHandle, filterOf(set, data()), geometry);
    const auto b = bodiesOf(data().store, record(), m, SideFilter(), geometry);
    appendPairs(a, b, false, options, pairs, pathMaker());
  });
}

HxSkResult HxSkGsView::collide(const HxSkSelectionSet& first, const HxSkSelectionSet& second,
                               std::vector<HxSkCollidedPair>& pairs, const HxSkCollisionOptions& options) const
{
  return guarded([&] {
    const bool geometry = byGeometry(options);
    const auto a = bodiesOf(data().store, record(), kNullHandle, filterOf(first, data()), geometry);
    const auto b = bodiesOf(data().store, record(), kNullHandle, filterOf(second, data()), geometry);
    appendPairs(a, b, false, options, pairs, pathMaker());
  });
}

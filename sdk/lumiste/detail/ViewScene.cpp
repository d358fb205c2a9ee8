/*
 * Walks what a view shows, from its models through their entities and nested blocks down to single
 * geometries, and tests points against the view's cutting planes. shownModels chooses the models
 * and the cut for each, shownEntityRecord filters their entities, and visitEntity does the
 * recursive part, carrying the placement and the path with it. The forEach functions are layers
 * over that one walk, so a change to visitEntity reaches all of them. The cut is passed by pointer
 * throughout and has to outlive the walk.
 */
#include "lumiste/detail/ViewScene.h"

#include "lumiste/detail/GeometryConversion.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace lumiste {

bool isTemporaryContainer(const ContainerRecord& model)
{
  // The empty test comes first because front() needs at least one character.
  return !model.name.empty() && model.name.front() == L'$';
}

bool isEntityShown(const ContainerRecord& model, Handle entity, const EntityRecord& record)
{
  return record.visible &&
         std::find(model.sessionHidden.begin(), model.sessionHidden.end(), entity) == model.sessionHidden.end();
}

bool isOnShownLayer(const SceneStore& store, Handle layer)
{
  if (layer == kNullHandle)
    return true;
  const LayerRecord* record = store.layers.find(layer);
  // A layer handle that the store does not know hides nothing, just like no layer.
  return !record || (record->visible && !record->totallyInvisible);
}

CutTest::CutTest(const ViewRecord& view)
{
  for (const std::array<Vec3, 3>& p : view.cuttingPlanes) {
    const Vec3& u = p[1];
    const Vec3& v = p[2];
    // The normal is the cross product of the plane's two directions, so their order decides which
    // side is kept: (1,0,0) and (0,1,0) give (0,0,1), which keeps what lies above the origin in Z.
    // Directions that are parallel or zero give no normal, and such a plane is left out and cuts
    // nothing.
    Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0.0)
      m_planes.push_back({p[0], Vec3{n.x / length, n.y / length, n.z / length}});
  }
}

bool CutTest::keeps(const Vec3& p) const
{
  for (const Plane& plane : m_planes)
    if ((p.x - plane.origin.x) * plane.normal.x + (p.y - plane.origin.y) * plane.normal.y +
            (p.z - plane.origin.z) * plane.normal.z <
        0.0)
      return false;
  return true;
}

// All the points must lie below the same plane. Points that are each below a different plane give
// false, even though keeps would refuse every one of them. An empty list gives true as soon as
// there is one plane.
bool CutTest::cutsAll(const std::vector<Vec3>& points) const
{
  for (const Plane& plane : m_planes)
    if (std::all_of(points.begin(), points.end(), [&](const Vec3& p) {
          return (p.x - plane.origin.x) * plane.normal.x + (p.y - plane.origin.y) * plane.normal.y +
                     (p.z - plane.origin.z) * plane.normal.z <
                 0.0;
        }))
      return true;
  return false;
}

namespace {

// The geometry an entity shows: its own list with what its sub-entities hold, and for an
// insert the visible entities of its block moved into place. The path grows and shrinks with
// the walk.
void visitEntity(const SceneStore& store, Handle handle, const EntityRecord& entity, const HxGeMatrix3d* transform,
                 int depth, const CutTest* cut, ShownPath& path, const ShownPathVisitor& visit)
{
  path.entities.push_back(handle);
  const auto visitBlock = [&](Handle blockHandle, const HxGeMatrix3d& placement) {
    const ContainerRecord* block = store.blocks.find(blockHandle);
    // The depth grows by one for each block entered, which also ends the walk of a block that
    // contains itself.
    if (!block || depth >= kMaxShownBlockDepth)
      return;
    // The inner placement is applied first, then the outer one. Without an outer transform the
    // block's own placement is the whole transform.
    const HxGeMatrix3d combined = transform ? *transform * placement : placement;
    for (Handle e : block->entities)
      if (const EntityRecord* inner = store.entities.find(e);
          inner && inner->visible && isOnShownLayer(store, inner->layer))
        visitEntity(store, e, *inner, &combined, depth + 1, cut, path, visit);
  };
  if (entity.kind == 1) {
    // The entities of an insert's block start their geometry paths afresh.
    std::vector<Handle> outer;
    outer.swap(path.geometries);
    visitBlock(entity.insert->block, blockTransformOf(entity.insert.get()));
    path.geometries.swap(outer);
    path.entities.pop_back();
    return;
  }
  // A std::function because the lambda calls itself for sub-geometries. A hidden geometry is
  // skipped together with everything below it.
  const std::function<void(const std::vector<Handle>&)> visitList = [&](const std::vector<Handle>& list) {
    for (Handle g : list) {
      const GeometryRecord* geometry = store.geometries.find(g);
      if (!geometry || geometry->hidden() || !isOnShownLayer(store, geometry->appearance->layer))
        continue;
      path.geometries.push_back(g);
      // What a geometry holds is visited before the geometry itself, while its handle is already
      // on the path, so the last handle is the geometry being visited.
      if (geometry->type == GeometryType::SubInsert)
        visitBlock(geometry->shape->block, HxGeMatrix3d());
      visitList(geometry->shape->subGeometries);
      if (transform)
        visit(path, transformedGeometry(*geometry, *transform), cut);
      else
        visit(path, *geometry, cut);
      path.geometries.pop_back();
    }
  };
  visitList(entity.geometries);
  path.entities.pop_back();
}

} // namespace

std::vector<std::pair<const ContainerRecord*, const CutTest*>>
shownModels(const SceneStore& store, const ViewRecord& view, Handle model, const CutTest& cut)
{
  std::vector<std::pair<const ContainerRecord*, const CutTest*>> models;
  for (Handle m : view.models) {
    const ContainerRecord* container = store.models.find(m);
    // Naming a model takes it even when it is temporary, but only if the view lists it.
    if (!container || (model != kNullHandle ? m != model : isTemporaryContainer(*container)))
      continue;
    models.emplace_back(container, container->sectionable && cut.cuts() ? &cut : nullptr);
  }
  return models;
}

const EntityRecord* shownEntityRecord(const SceneStore& store, const ContainerRecord& model, Handle entity)
{
  const EntityRecord* record = store.entities.find(entity);
  if (!record || record->autoRegen || !isEntityShown(model, entity, *record) || !isOnShownLayer(store, record->layer))
    return nullptr;
  return record;
}

std::vector<ShownEntity> shownEntities(const SceneStore& store, const ViewRecord& view, Handle model,
                                       const CutTest& cut)
{
  std::vector<ShownEntity> shown;
  for (const auto& [container, applies] : shownModels(store, view, model, cut))
    for (Handle e : container->entities)
      if (const EntityRecord* entity = shownEntityRecord(store, *container, e))
        shown.push_back({e, entity, applies});
  return shown;
}

void forEachGeometryOfShownEntity(const SceneStore& store, const ShownEntity& entity, ShownPath& path,
                                  const ShownPathVisitor& visit)
{
  // The walk starts without a transform at depth 0 and expects an empty path. It takes off
  // whatever it puts on, so the same path can serve the next entity.
  visitEntity(store, entity.handle, *entity.record, nullptr, 0, entity.cut, path, visit);
}

void forEachShownGeometryPath(const SceneStore& store, const ViewRecord& view, Handle model,
                              const ShownPathVisitor& visit)
{
  const CutTest cut(view);
  ShownPath path;
  for (const ShownEntity& entity : shownEntities(store, view, model, cut))
    forEachGeometryOfShownEntity(store, entity, path, visit);
}

void forEachShownGeometry(const SceneStore& store, const ViewRecord& view, Handle model,
                          const ShownGeometryVisitor& visit)
{
  forEachShownGeometryPath(store, view, model,
                           [&](const ShownPath& path, const GeometryRecord& geometry, const CutTest* cut) {
                             // Both lists hold at least one handle whenever the visitor is called.
                             // For geometry inside a block the front is the outermost insert, not
                             // the block's entity.
                             visit(path.entities.front(), path.geometries.back(), geometry, cut);
                           });
}

} // namespace lumiste

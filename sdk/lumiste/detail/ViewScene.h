#pragma once

#include "lumiste/store/SceneStore.h"

#include <functional>
#include <utility>
#include <vector>

// What a view shows: the visible entities of its models and their geometry.
namespace lumiste {

// Whether a model takes part in picks and extents: temporary models ("$" names) do not.
bool isTemporaryContainer(const ContainerRecord& model);
// Whether the entity of a model is shown: its own visibility, and not hidden for the session.
bool isEntityShown(const ContainerRecord& model, Handle entity, const EntityRecord& record);
// Whether what lies on the layer is shown: a layer that is off or totally invisible hides it,
// as on screen; no layer hides nothing.
bool isOnShownLayer(const SceneStore& store, Handle layer);

// Inserts nested deeper than this are not shown.
constexpr int kMaxShownBlockDepth = 64;

// The view's cutting planes as a point test: a point is kept when it lies on or above every
// plane.
class CutTest
{
public:
  explicit CutTest(const ViewRecord& view);
  bool cuts() const { return !m_planes.empty(); }
  bool keeps(const Vec3& p) const;
  // Whether one plane has every point below it, so that it cuts away all they surround.
  bool cutsAll(const std::vector<Vec3>& points) const;

private:
  struct Plane
  {
    Vec3 origin;
    Vec3 normal;
  };
  std::vector<Plane> m_planes;
};

// The cut applies to the geometry of sectionable models only; the visitor gets the view's
// cut test or null.
using ShownGeometryVisitor =
    std::function<void(Handle entity, Handle geometry, const GeometryRecord&, const CutTest* cut)>;

// Visits every geometry of the shown entities of the view's models, in model and entity
// order, with what sub-entities hold; the geometry of an insert's block comes moved into
// place, as a copy, under the insert. With a model given only that model is visited; without one the temporary models
// are left out. Entities regenerated with the view (grids) are left out.
void forEachShownGeometry(const SceneStore& store, const ViewRecord& view, Handle model,
                          const ShownGeometryVisitor& visit);

// Where a shown geometry lies, outermost first: the entities from the model's entity down
// through inserts to the entity that holds the geometry, and the geometries from the
// outermost sub-entity or sub-insert down to the geometry itself.
struct ShownPath
{
  std::vector<Handle> entities;
  std::vector<Handle> geometries;
};
using ShownPathVisitor = std::function<void(const ShownPath&, const GeometryRecord&, const CutTest* cut)>;

// The same walk as forEachShownGeometry, with each geometry's whole path.
void forEachShownGeometryPath(const SceneStore& store, const ViewRecord& view, Handle model,
                              const ShownPathVisitor& visit);

// The same walk in two halves, so that the entities can be shared out among threads: the
// shown entities of the view's models in order, each with the cut that applies to it, then
// the geometry of one of them. The cut test belongs to the caller and outlives the entities.
struct ShownEntity
{
  Handle handle = kNullHandle;
  const EntityRecord* record = nullptr;
  const CutTest* cut = nullptr;
};
std::vector<ShownEntity> shownEntities(const SceneStore& store, const ViewRecord& view, Handle model,
                                       const CutTest& cut);
// The models whose entities shownEntities lists, each with the cut that applies to it, and
// the record of one of their entities when it is listed (null when not).
std::vector<std::pair<const ContainerRecord*, const CutTest*>>
shownModels(const SceneStore& store, const ViewRecord& view, Handle model, const CutTest& cut);
const EntityRecord* shownEntityRecord(const SceneStore& store, const ContainerRecord& model, Handle entity);
void forEachGeometryOfShownEntity(const SceneStore& store, const ShownEntity& entity, ShownPath& path,
                                  const ShownPathVisitor& visit);

} // namespace lumiste

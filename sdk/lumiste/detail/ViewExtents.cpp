#include "lumiste/detail/ViewExtents.h"

#include "lumiste/detail/DrawnShape.h"
#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/PlacedExtents.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ViewScene.h"

#include "kit/HxWorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

namespace lumiste {
namespace {

// Entities a thread takes at a time, and below how many entities a second thread would cost
// more than it saves.
constexpr std::size_t kEntitiesPerTake = 64;
constexpr std::size_t kEntitiesPerThread = 1024;

std::vector<Vec3> cornersOf(const HxGeExtents3d& box)
{
  std::vector<Vec3> corners;
  corners.reserve(8);
  const HxGePoint3d& lo = box.minPoint();
  const HxGePoint3d& hi = box.maxPoint();
  for (int corner = 0; corner < 8; ++corner)
    corners.push_back(Vec3{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z});
  return corners;
}

// A sink of the parts of what geometries draw: each part taken to world coordinates by
// `transform` (where the cut applies) and from there by each of `maps` to its box in `boxes`.
// A cut is tried on points: a curve it may cut is taken as the points the device draws.
class MappedBoxes
{
public:
  MappedBoxes(const HxGeMatrix3d& transform, const std::vector<HxGeMatrix3d>& maps, const CutTest* cut,
              std::vector<HxGeExtents3d>& boxes)
      : m_transform(transform), m_maps(maps), m_cut(cut && cut->cuts() ? cut : nullptr), m_boxes(boxes)
  {}

  void point(const HxGePoint3d& p)
  {
    const HxGePoint3d world = m_transform.transformPoint(p);
    if (!m_cut || m_cut->keeps(toVec3(world)))
      for (std::size_t i = 0; i < m_maps.size(); ++i)
        m_boxes[i].addPoint(m_maps[i].transformPoint(world));
  }
  void arc(const ConicArc& a)
  {
    if (m_cut) {
      for (const HxGePoint3d& p : arcPoints(a))
        point(p);
      return;
    }
    for (std::size_t i = 0; i < m_maps.size(); ++i)
      m_boxes[i].addExt(placedArcExtents(a, placing(i)));
  }
  void ball(const Ball& b)
  {
    if (m_cut && !m_cut->keeps(toVec3(m_transform.transformPoint(b.centre))))
      return;
    for (std::size_t i = 0; i < m_maps.size(); ++i)
      m_boxes[i].addExt(placedBallExtents(b, placing(i)));
  }

private:
  // The transform from the parts' coordinates to a map's, made when a curve first needs it:
  // most entities have points alone.
  const HxGeMatrix3d& placing(std::size_t map)
  {
    if (m_placings.empty())
      for (const HxGeMatrix3d& m : m_maps)
        m_placings.push_back(m * m_transform);
    return m_placings[map];
  }

  const HxGeMatrix3d& m_transform;
  const std::vector<HxGeMatrix3d>& m_maps;
  const CutTest* m_cut;
  std::vector<HxGeExtents3d>& m_boxes;
  std::vector<HxGeMatrix3d> m_placings;
};

// The boxes of what the entities of a walk draw, the blocks they place boxed by a reach that
// counts what a view shows.
class ExtentsWalk
{
public:
  explicit ExtentsWalk(const SceneStore& store) : m_store(store) {}

  // Adds the entity's shown parts, `transform` taking them to world coordinates (where the
  // cut applies) and each of `maps` from there to its box in `boxes`.
  void addEntity(const EntityRecord& entity, const HxGeMatrix3d& transform, const std::vector<HxGeMatrix3d>& maps,
                 int depth, const CutTest* cut, std::vector<HxGeExtents3d>& boxes, BlockReach& reach) const
  {
    addParts(entity, transform, maps, cut, boxes);
    forEachPlaced(entity, transform, [&](Handle block, const HxGeMatrix3d& placement) {
      addBlock(block, placement, maps, depth, cut, boxes, reach);
    });
  }

  // The same in two halves, the first of which places no block: a model entity's own parts,
  // answering whether it places blocks, and then the blocks it places.
  bool addOwnParts(const EntityRecord& entity, const std::vector<HxGeMatrix3d>& maps, const CutTest* cut,
                   std::vector<HxGeExtents3d>& boxes) const
  {
    return addParts(entity, HxGeMatrix3d(), maps, cut, boxes);
  }
  void addPlaced(const EntityRecord& entity, const std::vector<HxGeMatrix3d>& maps, const CutTest* cut,
                 std::vector<HxGeExtents3d>& boxes, BlockReach& reach) const
  {
    forEachPlaced(entity, HxGeMatrix3d(), [&](Handle block, const HxGeMatrix3d& placement) {
      addBlock(block, placement, maps, 0, cut, boxes, reach);
    });
  }

private:
  bool shows(const EntityRecord& entity) const { return entity.visible && isOnShownLayer(m_store, entity.layer); }
  bool shows(const GeometryRecord& geometry) const
  {
    return !geometry.hidden() && isOnShownLayer(m_store, geometry.appearance->layer);
  }

  // Every shown geometry of the entity with what its sub-entities hold.
  template <class Visit>
  void forEachGeometry(const std::vector<Handle>& list, const Visit& visit) const
  {
    for (Handle g : list)
      if (const GeometryRecord* geometry = m_store.geometries.find(g); geometry && shows(*geometry)) {
        visit(*geometry);
        forEachGeometry(geometry->shape->subGeometries, visit);
      }
  }

  // The entity's own parts (a pooled shell's distinct points each once), an insert's its
  // attributes; answers whether it places blocks too.
  bool addParts(const EntityRecord& entity, const HxGeMatrix3d& transform, const std::vector<HxGeMatrix3d>& maps,
                const CutTest* cut, std::vector<HxGeExtents3d>& boxes) const
  {
    bool places = entity.kind == 1;
    MappedBoxes sink(transform, maps, cut, boxes);
    forEachGeometry(entity.geometries, [&](const GeometryRecord& geometry) {
      places = places || geometry.type == GeometryType::SubInsert;
      forEachDrawnPart(geometry, m_store, sink);
    });
    return places;
  }

  // The blocks the entity places, each with its placement: an insert's block, or the blocks
  // of its sub-inserts.
  template <class Visit>
  void forEachPlaced(const EntityRecord& entity, const HxGeMatrix3d& transform, const Visit& visit) const
  {
    if (entity.kind == 1)
      visit(entity.insert->block, transform * blockTransformOf(entity.insert.get()));
    forEachGeometry(entity.geometries, [&](const GeometryRecord& geometry) {
      if (geometry.type == GeometryType::SubInsert)
        visit(geometry.shape->block, transform);
    });
  }

  void addBlock(Handle block, const HxGeMatrix3d& placement, const std::vector<HxGeMatrix3d>& maps, int depth,
                const CutTest* cut, std::vector<HxGeExtents3d>& boxes, BlockReach& reach) const
  {
    if (cut && cut->cuts()) {
      const HxGeExtents3d world = reach.block(block, placement, m_store, depth);
      if (!world.isValidExtents())
        return;
      const std::vector<Vec3> corners = cornersOf(world);
      if (cut->cutsAll(corners))
        return;
      if (!std::all_of(corners.begin(), corners.end(), [&](const Vec3& p) { return cut->keeps(p); })) {
        // The cut crosses the placed block: its entities are looked at under the placement.
        if (depth >= kMaxShownBlockDepth)
          return;
        for (Handle e : m_store.blocks.find(block)->entities)
          if (const EntityRecord* inner = m_store.entities.find(e); inner && shows(*inner))
            addEntity(*inner, placement, maps, depth + 1, cut, boxes, reach);
        return;
      }
    }
    for (std::size_t i = 0; i < maps.size(); ++i)
      boxes[i].addExt(reach.block(block, maps[i] * placement, m_store, depth));
  }

  const SceneStore& m_store;
};

// Calls work(thread, i) for each i below count, on `threads` threads (this one among them),
// each taking a run of entities at a time; a thread the system cannot start is one fewer.
template <class Work>
void onThreads(std::size_t count, unsigned threads, const Work& work)
{
  std::atomic<std::size_t> next{0};
  const auto take = [&](unsigned thread) {
    for (std::size_t first = next.fetch_add(kEntitiesPerTake); first < count; first = next.fetch_add(kEntitiesPerTake))
      for (std::size_t i = first; i < std::min(first + kEntitiesPerTake, count); ++i)
        work(thread, i);
  };
  HxWorkerThreads::runParts(threads, [&](std::size_t thread) { take(unsigned(thread)); });
}

// The box of the threads' boxes for one map, merged side by side: a box that saw no finite
// point in some direction adds nothing there.
HxGeExtents3d mergedBoxes(const std::vector<std::vector<HxGeExtents3d>>& boxes, std::size_t map)
{
  HxGePoint3d low = boxes[0][map].minPoint(), high = boxes[0][map].maxPoint();
  for (const std::vector<HxGeExtents3d>& thread : boxes) {
    const HxGeExtents3d& box = thread[map];
    low = {std::min(low.x, box.minPoint().x), std::min(low.y, box.minPoint().y), std::min(low.z, box.minPoint().z)};
    high = {std::max(high.x, box.maxPoint().x), std::max(high.y, box.maxPoint().y), std::max(high.z, box.maxPoint().z)};
  }
  HxGeExtents3d result;
  result.set(low, high);
  return result;
}

} // namespace

std::vector<HxGeExtents3d> shownExtents(const SceneStore& store, const ViewRecord& view,
                                        const std::vector<HxGeMatrix3d>& maps)
{
  const CutTest cut(view);
  // The models' entities are sorted out and boxed on as many threads as there are cores: a
  // box of boxes is the box of their points whatever the order. The blocks that some of them
  // place are boxed once they are known, then placed on the threads again.
  std::vector<ShownEntity> entities;
  std::vector<const ContainerRecord*> modelOf;
  for (const auto& [model, applies] : shownModels(store, view, kNullHandle, cut))
    for (Handle e : model->entities) {
      entities.push_back({e, nullptr, applies});
      modelOf.push_back(model);
    }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto threadsFor = [cores](std::size_t count) {
    return unsigned(std::clamp<std::size_t>(count / kEntitiesPerThread, 1, cores));
  };
  std::vector<std::vector<HxGeExtents3d>> boxes(threadsFor(entities.size()), std::vector<HxGeExtents3d>(maps.size()));
  const ExtentsWalk walk(store);
  std::vector<std::vector<ShownEntity>> placing(boxes.size());
  onThreads(entities.size(), unsigned(boxes.size()), [&](unsigned thread, std::size_t i) {
    ShownEntity& entity = entities[i];
    entity.record = shownEntityRecord(store, *modelOf[i], entity.handle);
    if (entity.record && walk.addOwnParts(*entity.record, maps, entity.cut, boxes[thread]))
      placing[thread].push_back(entity);
  });
  std::vector<ShownEntity> placers;
  for (const std::vector<ShownEntity>& list : placing)
    placers.insert(placers.end(), list.begin(), list.end());
  // Each thread boxes the blocks it places by a reach of its own.
  const unsigned placingThreads = std::min(threadsFor(placers.size()), unsigned(boxes.size()));
  std::vector<BlockReach> reaches(placingThreads, BlockReach(true));
  onThreads(placers.size(), placingThreads, [&](unsigned thread, std::size_t i) {
    walk.addPlaced(*placers[i].record, maps, placers[i].cut, boxes[thread], reaches[thread]);
  });
  std::vector<HxGeExtents3d> result(maps.size());
  for (std::size_t m = 0; m < maps.size(); ++m)
    result[m] = mergedBoxes(boxes, m);
  return result;
}

HxGeExtents3d shownExtents(const SceneStore& store, const ViewRecord& view, const HxGeMatrix3d& map)
{
  return shownExtents(store, view, std::vector<HxGeMatrix3d>{map}).front();
}

} // namespace lumiste

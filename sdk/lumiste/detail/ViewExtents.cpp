#include "lumiste/detail/ViewExtents.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/TextExtents.h"
#include "lumiste/detail/ViewScene.h"

#include "kit/HxWorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <utility>

namespace lumiste {
namespace {

// Entities a thread takes at a time, and below how many entities a second thread would cost
// more than it saves.
constexpr std::size_t kEntitiesPerTake = 64;
constexpr std::size_t kEntitiesPerThread = 1024;

std::vector<Vec3> cornersOf(const HxGeExtents3d& box, const HxGeMatrix3d& transform)
{
  std::vector<Vec3> corners;
  corners.reserve(8);
  const HxGePoint3d& lo = box.minPoint();
  const HxGePoint3d& hi = box.maxPoint();
  for (int corner = 0; corner < 8; ++corner)
    corners.push_back(toVec3(transform.transformPoint(
        HxGePoint3d((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z))));
  return corners;
}

// The boxes of the blocks, in their own coordinates, as the entities of a walk place them.
class ExtentsWalk
{
public:
  explicit ExtentsWalk(const SceneStore& store) : m_store(store) {}

  // Works out the boxes of the blocks the entity places, at any depth; only this adds boxes,
  // so the walks that follow may share the walk among threads.
  void prepare(const EntityRecord& entity)
  {
    forEachPlaced(entity, HxGeMatrix3d(), [&](Handle block, const HxGeMatrix3d&) { boxOf(block, 0); });
  }

  // Adds the entity's shown points, `transform` taking them to world coordinates (where the
  // cut applies) and each of `maps` from there to its box in `boxes`.
  void addEntity(const EntityRecord& entity, const HxGeMatrix3d& transform, const std::vector<HxGeMatrix3d>& maps,
                 int depth, const CutTest* cut, std::vector<HxGeExtents3d>& boxes) const
  {
    addPoints(entity, transform, maps, cut, boxes);
    forEachPlaced(entity, transform, [&](Handle block, const HxGeMatrix3d& placement) {
      addBlock(block, placement, maps, depth, cut, boxes);
    });
  }

  // The same in two halves, the first of which reads no block's box: a model entity's own
  // points, answering whether it places blocks, and then the blocks it places.
  bool addOwnPoints(const EntityRecord& entity, const std::vector<HxGeMatrix3d>& maps, const CutTest* cut,
                    std::vector<HxGeExtents3d>& boxes) const
  {
    return addPoints(entity, HxGeMatrix3d(), maps, cut, boxes);
  }
  void addPlaced(const EntityRecord& entity, const std::vector<HxGeMatrix3d>& maps, const CutTest* cut,
                 std::vector<HxGeExtents3d>& boxes) const
  {
    forEachPlaced(entity, HxGeMatrix3d(), [&](Handle block, const HxGeMatrix3d& placement) {
      addBlock(block, placement, maps, 0, cut, boxes);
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

  // The entity's own points, each once (a pooled shell's distinct points bound what all its
  // vertices bound); answers whether it places blocks too.
  bool addPoints(const EntityRecord& entity, const HxGeMatrix3d& transform, const std::vector<HxGeMatrix3d>& maps,
                 const CutTest* cut, std::vector<HxGeExtents3d>& boxes) const
  {
    if (entity.kind == 1)
      return true;
    bool places = false;
    forEachGeometry(entity.geometries, [&](const GeometryRecord& geometry) {
      places = places || geometry.type == GeometryType::SubInsert;
      const auto add = [&](const HxGePoint3d& point) {
        const HxGePoint3d world = transform.transformPoint(point);
        if (!cut || cut->keeps(toVec3(world)))
          for (std::size_t i = 0; i < maps.size(); ++i)
            boxes[i].addPoint(maps[i].transformPoint(world));
      };
      // A NURBS curve shows the points drawn along it, not its control points.
      if (const std::vector<HxGePoint3d> drawn = nurbsCurvePoints(geometry); !drawn.empty()) {
        for (const HxGePoint3d& p : drawn)
          add(p);
        return;
      }
      // A text's points are where it stands; its letters reach beyond them.
      if (geometry.type == GeometryType::Text && geometry.points.size() == 2 && !geometry.normals.empty()) {
        for (const HxGePoint3d& corner : textBoxCorners(geometry))
          add(corner);
        return;
      }
      for (std::size_t i = 0; i < geometry.points.distinctCount(); ++i)
        add(toGe(geometry.points.distinct(i)));
    });
    return places;
  }

  // The blocks the entity places, each with its placement: an insert's block, or the blocks
  // of its sub-inserts.
  template <class Visit>
  void forEachPlaced(const EntityRecord& entity, const HxGeMatrix3d& transform, const Visit& visit) const
  {
    if (entity.kind == 1) {
      visit(entity.insert->block, transform * blockTransformOf(entity.insert.get()));
      return;
    }
    forEachGeometry(entity.geometries, [&](const GeometryRecord& geometry) {
      if (geometry.type == GeometryType::SubInsert)
        visit(geometry.shape->block, transform);
    });
  }

  void addBlock(Handle block, const HxGeMatrix3d& placement, const std::vector<HxGeMatrix3d>& maps, int depth,
                const CutTest* cut, std::vector<HxGeExtents3d>& boxes) const
  {
    const auto found = m_boxes.find({block, depth});
    if (found == m_boxes.end() || !found->second.isValidExtents())
      return;
    if (cut) {
      const std::vector<Vec3> corners = cornersOf(found->second, placement);
      if (cut->cutsAll(corners))
        return;
      if (!std::all_of(corners.begin(), corners.end(), [&](const Vec3& p) { return cut->keeps(p); })) {
        // The cut crosses the placed block: its entities are looked at under the placement.
        for (Handle e : m_store.blocks.find(block)->entities)
          if (const EntityRecord* inner = m_store.entities.find(e); inner && shows(*inner))
            addEntity(*inner, placement, maps, depth + 1, cut, boxes);
        return;
      }
    }
    for (std::size_t i = 0; i < maps.size(); ++i)
      for (const Vec3& corner : cornersOf(found->second, maps[i] * placement))
        boxes[i].addPoint(toGe(corner));
  }

  // The box of what the block shows placed at the depth, in its own coordinates; none past
  // the depth at which inserts are no longer shown. Nesting is at most that deep.
  const HxGeExtents3d& boxOf(Handle block, int depth)
  {
    const auto key = std::make_pair(block, depth);
    if (const auto found = m_boxes.find(key); found != m_boxes.end())
      return found->second;
    static const std::vector<HxGeMatrix3d> kOwnCoordinates{HxGeMatrix3d()};
    std::vector<HxGeExtents3d> box(1);
    const ContainerRecord* record = m_store.blocks.find(block);
    if (record && depth < kMaxShownBlockDepth)
      for (Handle e : record->entities)
        if (const EntityRecord* inner = m_store.entities.find(e); inner && shows(*inner)) {
          forEachPlaced(*inner, HxGeMatrix3d(), [&](Handle placed, const HxGeMatrix3d&) { boxOf(placed, depth + 1); });
          addEntity(*inner, HxGeMatrix3d(), kOwnCoordinates, depth + 1, nullptr, box);
        }
    return m_boxes[key] = box.front();
  }

  const SceneStore& m_store;
  std::map<std::pair<Handle, int>, HxGeExtents3d> m_boxes;
};

// Calls work(thread, i) for each i below count, on at most `threads` threads (this one among
// them), each taking a run of entities at a time.
template <class Work>
void onThreads(std::size_t count, unsigned threads, const Work& work)
{
  std::atomic<std::size_t> next{0};
  const auto take = [&](unsigned thread) {
    for (std::size_t first = next.fetch_add(kEntitiesPerTake); first < count; first = next.fetch_add(kEntitiesPerTake))
      for (std::size_t i = first; i < std::min(first + kEntitiesPerTake, count); ++i)
        work(thread, i);
  };
  // A helper the system cannot start leaves its share to the others: the runs are taken as
  // they come.
  HxWorkerThreads helpers;
  for (unsigned t = 1; t < threads; ++t)
    if (!helpers.start([&take, t] { take(t); }))
      break;
  take(0);
  helpers.join();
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
  ExtentsWalk walk(store);
  std::vector<std::vector<ShownEntity>> placing(boxes.size());
  onThreads(entities.size(), unsigned(boxes.size()), [&](unsigned thread, std::size_t i) {
    ShownEntity& entity = entities[i];
    entity.record = shownEntityRecord(store, *modelOf[i], entity.handle);
    if (entity.record && walk.addOwnPoints(*entity.record, maps, entity.cut, boxes[thread]))
      placing[thread].push_back(entity);
  });
  std::vector<ShownEntity> placers;
  for (const std::vector<ShownEntity>& list : placing)
    placers.insert(placers.end(), list.begin(), list.end());
  for (const ShownEntity& entity : placers)
    walk.prepare(*entity.record);
  onThreads(
      placers.size(), std::min(threadsFor(placers.size()), unsigned(boxes.size())),
      [&](unsigned thread, std::size_t i) { walk.addPlaced(*placers[i].record, maps, placers[i].cut, boxes[thread]); });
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

/*
 * Computes the world box of what geometries, entities and nested blocks draw. An entity's box
 * joins its geometries and the block it inserts, and a block's box joins its entities in turn, so
 * the calls recurse with a depth that ends the nesting. Block boxes are computed for the linear
 * part of a placement only and shifted afterwards, which lets copies that differ by position share
 * one result. One BlockReach carries the kept boxes and the running part counts, so its answers
 * hold only while the scene stays unchanged.
 */
#include "lumiste/detail/PlacedExtents.h"

#include "lumiste/detail/DrawnShape.h"
#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/ViewScene.h"
#include "lumiste/store/SceneStore.h"

#include <cstring>
#include <vector>

namespace lumiste {
namespace {

// As deep as the view follows nested inserts.
constexpr int kDeepestBlock = kMaxShownBlockDepth;
// The parts one reach places exactly before the blocks it has not placed yet under a linear
// map take the placed corners of their own box instead (a bound, if a looser one): a scene
// of a great many blocks under as many rotations is boxed in a time that stays bounded.
constexpr std::size_t kExactParts = std::size_t(1) << 24;
// A block placed with fewer parts than this is placed again when asked, not kept.
constexpr std::size_t kKeptFromParts = 64;

HxGeMatrix3d linearPartOf(const HxGeMatrix3d& m)
{
  HxGeMatrix3d linear = m;
  linear(0, 3) = linear(1, 3) = linear(2, 3) = 0.0;
  return linear;
}

HxGeExtents3d shifted(const HxGeExtents3d& box, const HxGeMatrix3d& m)
{
  // An empty box has no corners to move and goes back as it is.
  if (!box.isValidExtents())
    return box;
  const HxGeVector3d move(m(0, 3), m(1, 3), m(2, 3));
  HxGeExtents3d moved;
  moved.set(box.minPoint() + move, box.maxPoint() + move);
  return moved;
}

// The box of a box's corners placed: what a placed box's contents reach at most.
HxGeExtents3d placedCorners(const HxGeExtents3d& box, const HxGeMatrix3d& placing)
{
  HxGeExtents3d placed;
  if (!box.isValidExtents())
    return placed;
  const HxGePoint3d& low = box.minPoint();
  const HxGePoint3d& high = box.maxPoint();
  // The three bits of the corner number choose low or high for x, y and z: corner 5, binary 101,
  // is high x, low y, high z.
  for (int corner = 0; corner < 8; ++corner)
    placed.addPoint(placing.transformPoint(
        HxGePoint3d(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z)));
  return placed;
}

// Calls visit(geometry) for the entity's geometries, each followed by what its sub-entities
// group.
template <class Visit>
void forEachGeometry(const EntityRecord& entity, const SceneStore& store, const Visit& visit)
{
  // The stack is filled in reverse so that popping from the back visits geometries in their listed
  // order. A visit that returns false also skips everything below that geometry, and a handle
  // without a record is passed over.
  std::vector<Handle> pending(entity.geometries.rbegin(), entity.geometries.rend());
  while (!pending.empty()) {
    const GeometryRecord* geometry = store.geometries.find(pending.back());
    pending.pop_back();
    if (!geometry || !visit(*geometry))
      continue;
    const std::vector<Handle>& sub = geometry->shape->subGeometries;
    pending.insert(pending.end(), sub.rbegin(), sub.rend());
  }
}

} // namespace

std::size_t BlockReach::KeyHash::operator()(const Key& key) const
{
  std::uint64_t hash = key.block * 0x9E3779B97F4A7C15ull ^ std::uint64_t(key.depth);
  for (double value : key.linear) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    hash = (hash ^ bits) * 0x100000001B3ull;
  }
  // The shift binds before the exclusive or, so this folds the upper bits of the hash into the
  // lower ones.
  return std::size_t(hash ^ hash >> 29);
}

bool BlockReach::counts(const EntityRecord& entity, const SceneStore& store) const
{
  return !m_shownOnly || (entity.visible && isOnShownLayer(store, entity.layer));
}

bool BlockReach::counts(const GeometryRecord& geometry, const SceneStore& store) const
{
  return !m_shownOnly || (!geometry.hidden() && isOnShownLayer(store, geometry.appearance->layer));
}

HxGeExtents3d BlockReach::geometry(const GeometryRecord& geometry, const HxGeMatrix3d& placing, const SceneStore& store,
                                   int depth)
{
  // A geometry without points still counts as one part, so the work spent on it shows in the cost
  // of its block.
  m_parts += std::max<std::size_t>(1, geometry.points.distinctCount());
  PlacedBox box(placing);
  forEachDrawnPart(geometry, store, box);
  // A sub-insert's block is placed by the same transform as the geometry, with no placement of its
  // own, unlike the block of an insert entity.
  if (geometry.type == GeometryType::SubInsert)
    box.add(block(geometry.shape->block, placing, store, depth));
  return box.extents();
}

// Whether the entity itself counts is not asked here; linearBox asks it before calling, and other
// callers decide for themselves. Geometries that do not count are left out together with their
// sub-geometries.
HxGeExtents3d BlockReach::entity(const EntityRecord& entity, const HxGeMatrix3d& placing, const SceneStore& store,
                                 int depth)
{
  HxGeExtents3d box;
  forEachGeometry(entity, store, [&](const GeometryRecord& g) {
    if (!counts(g, store))
      return false;
    box.addExt(geometry(g, placing, store, depth));
    return true;
  });
  if (entity.kind == 1)
    box.addExt(block(entity.insert->block, placing * blockTransformOf(entity.insert.get()), store, depth));
  return box;
}

HxGeExtents3d BlockReach::block(Handle block, const HxGeMatrix3d& placing, const SceneStore& store, int depth)
{
  if (depth >= kDeepestBlock)
    return HxGeExtents3d();
  // The linear part maps the block's origin to itself, so adding the translation to the finished
  // box gives the same box as placing each point with the full matrix.
  return shifted(linearBox(block, linearPartOf(placing), store, depth), placing);
}

HxGeExtents3d BlockReach::linearBox(Handle block, const HxGeMatrix3d& linear, const SceneStore& store, int depth)
{
  // The depth belongs to the key because nesting stops at a fixed depth: the same block met deeper
  // down may draw less.
  Key key{block, depth, {}};
  for (int i = 0; i < 9; ++i)
    key.linear[std::size_t(i)] = linear(i / 3, i % 3);
  if (const auto found = m_boxes.find(key); found != m_boxes.end())
    return found->second;
  // The kept boxes are looked up first, so exact results already found still serve once the budget
  // is spent. From here on a box may be too large: a unit square box turned by 45 degrees comes
  // out about 1.41 wide, whatever it holds.
  if (m_placedParts > kExactParts)
    return placedCorners(looseBox(block, store, depth), linear);
  const ContainerRecord* record = store.blocks.find(block);
  if (!record)
    return HxGeExtents3d();
  const std::size_t before = m_parts;
  HxGeExtents3d box;
  {
    // Counted once, by the outermost of nested blocks.
    struct Placing
    {
      int& count;
      explicit Placing(int& c) : count(++c) {}
      ~Placing() { --count; }
    } placing(m_placing);
    for (Handle e : record->entities)
      if (const EntityRecord* inner = store.entities.find(e); inner && counts(*inner, store))
        box.addExt(entity(*inner, linear, store, depth + 1));
  }
  const std::size_t cost = m_parts - before;
  // The outermost block's cost already includes its nested blocks, so adding theirs too would
  // count them twice. The total therefore changes only between outermost blocks, and one walk does
  // not switch to loose boxes halfway.
  if (m_placing == 0)
    m_placedParts += cost;
  if (cost >= kKeptFromParts)
    m_boxes.emplace(key, box);
  return box;
}

// Boxes the block in its own coordinates, independent of any linear map, so one entry per block
// serves all its placements. Nested inserts contribute the placed corners of their own loose
// boxes, which keeps the walk short but lets the looseness add up with nesting.
HxGeExtents3d BlockReach::looseBox(Handle block, const SceneStore& store, int depth)
{
  if (const auto found = m_looseBoxes.find(block); found != m_looseBoxes.end())
    return found->second;
  HxGeExtents3d box;
  const ContainerRecord* record = store.blocks.find(block);
  if (!record || depth >= kDeepestBlock)
    return box;
  const HxGeMatrix3d own;
  for (Handle e : record->entities) {
    const EntityRecord* inner = store.entities.find(e);
    if (!inner || !counts(*inner, store))
      continue;
    forEachGeometry(*inner, store, [&](const GeometryRecord& g) {
      if (!counts(g, store))
        return false;
      PlacedBox placed(own);
      forEachDrawnPart(g, store, placed);
      box.addExt(placed.extents());
      // The sub-insert's block shares these coordinates, so its box joins without going through
      // placedCorners.
      if (g.type == GeometryType::SubInsert)
        box.addExt(looseBox(g.shape->block, store, depth + 1));
      return true;
    });
    if (inner->kind == 1)
      box.addExt(
          placedCorners(looseBox(inner->insert->block, store, depth + 1), blockTransformOf(inner->insert.get())));
  }
  return m_looseBoxes[block] = box;
}

HxGeExtents3d extentsOf(const GeometryRecord& geometry, const SceneStore& store)
{
  // A default reach counts hidden geometry too. Sub-geometries are not walked here: only the
  // geometry's own parts and a sub-insert's block are boxed.
  BlockReach blocks;
  return blocks.geometry(geometry, HxGeMatrix3d(), store, 0);
}

HxGeExtents3d insertExtentsOf(const EntityRecord& insert, const SceneStore& store, BlockReach& blocks,
                              const HxGeMatrix3d& placing)
{
  if (insert.kind != 1)
    return HxGeExtents3d();
  // The insert's own transform applies first and `placing` after it. Only the block is boxed;
  // geometries attached to the insert itself are covered by entityExtentsOf.
  return blocks.block(insert.insert->block, placing * blockTransformOf(insert.insert.get()), store, 0);
}

HxGeExtents3d entityExtentsOf(const EntityRecord& entity, const SceneStore& store, BlockReach& blocks,
                              const HxGeMatrix3d& placing)
{
  return blocks.entity(entity, placing, store, 0);
}

} // namespace lumiste

// The bounding-volume hierarchy: entities are kept in a flat list and the hierarchy is
// rebuilt by median splits the first time it is queried after a change, so that a
// steady scene is queried without any rebuild.

#include "spatialindex/HxSiSpatialIndex.h"

#include <algorithm>
#include <cmath>

namespace {
// Inserting and removing touch only the flat list and its slot map, then set a dirty flag. The
// next query or depth call reads the extents again and builds the nodes recursively, partitioning
// m_order in place so that each leaf owns a contiguous range of it. A query descends from node 0,
// skips subtrees whose box the shape rejects and hands accepted entities to the visitor. Entities
// are raw pointers that the index never deletes, so they must stay alive while held. Boxes are
// copied at the rebuild: an entity that moves later is found by its old box until an insertion or
// removal changes the list.
constexpr double kLargest = 1e20;

// Twice the centre, as only the order of the values matters: a side from 2 to 6 gives 8.
double axisCentre(const HxGeExtents3d& box, int axis) {
  const HxGePoint3d& a = box.minPoint();
  const HxGePoint3d& b = box.maxPoint();
  return axis == 0 ? a.x + b.x : axis == 1 ? a.y + b.y : a.z + b.z;
}

int longestAxis(const HxGeExtents3d& box) {
  const HxGeVector3d d = box.maxPoint() - box.minPoint();
  if (d.x >= d.y && d.x >= d.z) return 0;
  return d.y >= d.z ? 1 : 2;
}
}  // namespace

bool HxSiShape::contains(const HxGeExtents3d&, bool, double) const { return false; }

bool HxSi::properExtents(const HxGeExtents3d& e) {
  if (!e.isValidExtents()) return false;
  const HxGePoint3d* corners[2] = {&e.minPoint(), &e.maxPoint()};
  for (const HxGePoint3d* p : corners)
    for (double v : {p->x, p->y, p->z})
      if (!std::isfinite(v) || std::fabs(v) >= kLargest) return false;
  return true;
}

HxSiSpatialIndexPtr HxSiSpatialIndex::createObject(uint32_t, uint32_t, uint32_t maxDepth,
                                                   uint32_t nodeCapacity, double tolerance) {
  return HxSiSpatialIndexPtr(new HxSiSpatialIndex(maxDepth, nodeCapacity, tolerance));
}

HxSiSpatialIndex::HxSiSpatialIndex(uint32_t maxDepth, uint32_t nodeCapacity, double tolerance)
    : m_maxDepth(std::max<uint32_t>(maxDepth, 1)),
      m_nodeCapacity(std::max<uint32_t>(nodeCapacity, 1)),
      m_tolerance(tolerance) {}

void HxSiSpatialIndex::insert(HxSiEntity* entity) {
  if (!entity || m_slots.count(entity)) return;
  m_slots.emplace(entity, m_entities.size());
  m_entities.push_back(entity);
  m_dirty = true;
}

bool HxSiSpatialIndex::remove(HxSiEntity* entity) {
  auto it = m_slots.find(entity);
  if (it == m_slots.end()) return false;
  const std::size_t slot = it->second;
  m_slots.erase(it);
  // The last entity fills the gap: removing slot 1 of 4 moves slot 3 to 1. When the removed entity
  // is itself last this must be skipped, or writing its slot would put it back in the map.
  if (slot + 1 != m_entities.size()) {
    m_entities[slot] = m_entities.back();
    m_slots[m_entities[slot]] = slot;
  }
  m_entities.pop_back();
  m_dirty = true;
  return true;
}

uint32_t HxSiSpatialIndex::depth() {
  rebuildIfNeeded();
  return m_levels;
}

void HxSiSpatialIndex::rebuildIfNeeded() {
  if (!m_dirty) return;
  m_dirty = false;
  m_order.clear();
  m_nodes.clear();
  m_levels = 0;
  for (HxSiEntity* entity : m_entities) {
    HxGeExtents3d box;
    if (entity->extents(box) && box.isValidExtents()) m_order.push_back({entity, box});
  }
  if (!m_order.empty()) build(0, uint32_t(m_order.size()), 1);
}

int32_t HxSiSpatialIndex::build(uint32_t first, uint32_t count, uint32_t level) {
  // Nodes are addressed by index because the recursive calls grow m_nodes, which can move its
  // elements and would leave a reference dangling.
  const int32_t index = int32_t(m_nodes.size());
  m_nodes.emplace_back();
  m_levels = std::max(m_levels, level);
  HxGeExtents3d box;
  for (uint32_t i = first; i < first + count; ++i) box.addExt(m_order[i].box);
  m_nodes[index].box = box;
  if (count <= m_nodeCapacity || level >= m_maxDepth) {
    m_nodes[index].first = first;
    m_nodes[index].count = count;
    return index;
  }
  const int axis = longestAxis(box);
  // Here count is at least 2, so both halves are non-empty: 9 entities split into 4 and 5.
  // Splitting by count also ends when all centres coincide.
  const uint32_t half = count / 2;
  std::nth_element(m_order.begin() + first, m_order.begin() + first + half,
                   m_order.begin() + first + count, [axis](const Item& a, const Item& b) {
                     return axisCentre(a.box, axis) < axisCentre(b.box, axis);
                   });
  const int32_t left = build(first, half, level + 1);
  const int32_t right = build(first + half, count - half, level + 1);
  m_nodes[index].left = left;
  m_nodes[index].right = right;
  return index;
}

void HxSiSpatialIndex::query(const HxSiShape& shape, HxSiVisitor& visitor) {
  rebuildIfNeeded();
  if (!m_nodes.empty()) visitNode(0, shape, visitor, false);
}

void HxSiSpatialIndex::visitNode(int32_t index, const HxSiShape& shape, HxSiVisitor& visitor,
                                 bool inside) {
  const Node& node = m_nodes[index];
  if (!inside) {
    if (!shape.intersects(node.box, false, m_tolerance)) return;
    // Once a box is wholly inside, everything below it is accepted without further tests.
    inside = shape.contains(node.box, false, m_tolerance);
  }
  if (node.left < 0) {
    for (uint32_t i = node.first; i < node.first + node.count; ++i) {
      const Item& item = m_order[i];
      if (inside || shape.intersects(item.box, false, m_tolerance)) visitor.visit(item.entity, inside);
    }
    return;
  }
  visitNode(node.left, shape, visitor, inside);
  visitNode(node.right, shape, visitor, inside);
}

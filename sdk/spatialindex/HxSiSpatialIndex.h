#pragma once
// The spatial index: entities that know their extents, shapes that answer whether they
// meet a box, visitors that receive what a query finds, and the index that holds the
// entities in a bounding-volume hierarchy.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ge/HxGeExtents3d.h"

// Anything the index can hold. The index reads the extents when it (re)builds its
// hierarchy; an entity without valid extents is kept but never found.
class HxSiEntity {
 public:
  virtual ~HxSiEntity() = default;
  virtual bool extents(HxGeExtents3d& out) const = 0;
};

// The question a query puts to every box of the hierarchy.
class HxSiShape {
 public:
  virtual ~HxSiShape() = default;
  virtual bool contains(const HxGeExtents3d& box, bool planar, double tol) const;
  // True when the shape meets or contains the box.
  virtual bool intersects(const HxGeExtents3d& box, bool planar, double tol) const = 0;
};

class HxSiVisitor {
 public:
  virtual ~HxSiVisitor() = default;
  // One entity whose box the shape accepted; completelyInside when the shape said so
  // for a box that encloses the entity.
  virtual void visit(HxSiEntity* entity, bool completelyInside) = 0;
};

namespace HxSi {
// Whether extents can be placed in an index: valid, finite and not absurdly large.
bool properExtents(const HxGeExtents3d& extents);
}  // namespace HxSi

class HxSiSpatialIndex;
using HxSiSpatialIndexPtr = std::shared_ptr<HxSiSpatialIndex>;

class HxSiSpatialIndex {
 public:
  // A new empty index. The first two arguments are reserved (kind and options); the
  // hierarchy stops splitting at maxDepth levels or at nodeCapacity entities per leaf.
  static HxSiSpatialIndexPtr createObject(uint32_t kind, uint32_t options, uint32_t maxDepth,
                                          uint32_t nodeCapacity, double tolerance);

  void insert(HxSiEntity* entity);
  // Removes an entity that was inserted; false when it was not there.
  bool remove(HxSiEntity* entity);
  // Visits every held entity with valid extents whose box the shape accepts.
  void query(const HxSiShape& shape, HxSiVisitor& visitor);
  // The number of levels of the hierarchy (0 when empty).
  uint32_t depth();
  std::size_t size() const { return m_entities.size(); }

 private:
  struct Node {
    HxGeExtents3d box;
    int32_t left = -1;  // children, or -1 for a leaf
    int32_t right = -1;
    uint32_t first = 0;  // a leaf's range in m_order
    uint32_t count = 0;
  };
  struct Item {
    HxSiEntity* entity;
    HxGeExtents3d box;
  };

  HxSiSpatialIndex(uint32_t maxDepth, uint32_t nodeCapacity, double tolerance);
  void rebuildIfNeeded();
  int32_t build(uint32_t first, uint32_t count, uint32_t level);
  void visitNode(int32_t node, const HxSiShape& shape, HxSiVisitor& visitor, bool inside);

  uint32_t m_maxDepth;
  uint32_t m_nodeCapacity;
  double m_tolerance;
  std::vector<HxSiEntity*> m_entities;
  std::unordered_map<HxSiEntity*, std::size_t> m_slots;
  std::vector<Item> m_order;
  std::vector<Node> m_nodes;
  uint32_t m_levels = 0;
  bool m_dirty = false;
};

#pragma once

#include "lumiste/store/SceneRecords.h"

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"

#include <array>
#include <cstddef>
#include <unordered_map>

// The boxes of what geometries, entities and the blocks they place draw, placed by a transform:
// the box of the placed contents, not the placed box of the contents' box, which a rotation
// or an uneven scale makes larger than what is drawn.
namespace lumiste {

class SceneStore;

// The boxes of blocks placed by the linear maps that place them, found once each for as long
// as the scene does not change: many placements of one block under one rotation and scale
// cost one walk of the block, each placement's move only shifting the box.
class BlockReach
{
public:
  // `shownOnly`: only what a view shows counts (entities and geometries that are visible, on
  // layers that are on).
  explicit BlockReach(bool shownOnly = false) : m_shownOnly(shownOnly) {}

  // The box of what the block draws placed by `placing`, the blocks it nests from `depth` + 1
  // on; none past the depth at which inserts are no longer drawn.
  HxGeExtents3d block(Handle block, const HxGeMatrix3d& placing, const SceneStore& store, int depth);
  // The box of what the entity draws placed by `placing`: its geometries with their
  // sub-geometries, and what it or its sub-inserts place (nested from `depth` on).
  HxGeExtents3d entity(const EntityRecord& entity, const HxGeMatrix3d& placing, const SceneStore& store, int depth);
  // The box of one geometry placed, what a sub-insert places included.
  HxGeExtents3d geometry(const GeometryRecord& geometry, const HxGeMatrix3d& placing, const SceneStore& store,
                         int depth);
  // Whether the view's rules draw the entity or geometry.
  bool counts(const EntityRecord& entity, const SceneStore& store) const;
  bool counts(const GeometryRecord& geometry, const SceneStore& store) const;

private:
  struct Key
  {
    Handle block;
    int depth;
    std::array<double, 9> linear;
    bool operator==(const Key& other) const
    {
      return block == other.block && depth == other.depth && linear == other.linear;
    }
  };
  struct KeyHash
  {
    std::size_t operator()(const Key& key) const;
  };
  HxGeExtents3d linearBox(Handle block, const HxGeMatrix3d& linear, const SceneStore& store, int depth);
  HxGeExtents3d looseBox(Handle block, const SceneStore& store, int depth);

  bool m_shownOnly;
  std::unordered_map<Key, HxGeExtents3d, KeyHash> m_boxes;
  std::unordered_map<Handle, HxGeExtents3d> m_looseBoxes;
  std::size_t m_parts = 0;       // parts boxed
  std::size_t m_placedParts = 0; // of them, parts of blocks placed under a linear map
  int m_placing = 0;             // blocks being placed, one inside the other
};

// The box around what the geometry draws in its own coordinates (a grid gives none).
HxGeExtents3d extentsOf(const GeometryRecord& geometry, const SceneStore& store);
// The box around what an insert draws, its block placed by `placing` and the insert's own
// placement.
HxGeExtents3d insertExtentsOf(const EntityRecord& insert, const SceneStore& store, BlockReach& blocks,
                              const HxGeMatrix3d& placing = HxGeMatrix3d());
// The box around an entity: its geometries with their sub-geometries, and what it places.
// Boxing many entities through one reach boxes each block under each linear map once.
HxGeExtents3d entityExtentsOf(const EntityRecord& entity, const SceneStore& store, BlockReach& blocks,
                              const HxGeMatrix3d& placing = HxGeMatrix3d());

} // namespace lumiste

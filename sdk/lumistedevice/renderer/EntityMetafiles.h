#pragma once

#include "vectorizer/DisplayList.h"

#include "ge/HxGeExtents3d.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumistedevice {

// The metafile a viewport draws an entity with.
struct EntityMetafile
{
  // 0 for an entity drawn in one of the viewport's shared batches.
  std::uint64_t id = 0;
  // The metafile of its caps in the view's cutting planes, 0 for none.
  std::uint64_t capsId = 0;
  std::shared_ptr<const DisplayEntity> display;
  HxGeExtents3d extents;
  // The view's cutting planes cut it.
  bool sectionable = false;
  // Its cuts are closed with caps.
  bool solidBody = true;
  // Its placements draw their blocks' shared metafiles.
  bool sharesBlocks = false;
};

// A viewport's entity metafiles by entity, in one array in entity order: a large model has a
// metafile per product, and a tree node each would take half as much again. Made by set()
// in any order and sealed; an entity taken out is then as if it had none.
class EntityMetafiles
{
public:
  // Room for this many set() calls without growing.
  void reserve(std::size_t entities) { m_slots.reserve(entities); }
  // The entity's metafile; a later set() of the same entity replaces it at seal().
  void set(std::uint64_t entity, EntityMetafile metafile);
  // Puts the entities in order, each with the last metafile set for it, and gives back the
  // room left over.
  void seal();

  // Null for an entity that has none, or whose metafile was taken (sealed only).
  EntityMetafile* find(std::uint64_t entity);
  const EntityMetafile* find(std::uint64_t entity) const;
  bool contains(std::uint64_t entity) const { return find(entity) != nullptr; }
  // The entity's metafile, moved out; the entity must have one.
  EntityMetafile take(EntityMetafile& found);

  // Every entity's metafile not taken, in entity order (sealed only).
  template <class Visit>
  void forEach(Visit visit) const
  {
    for (const Slot& slot : m_slots)
      if (slot.metafile.display)
        visit(slot.entity, slot.metafile);
  }

private:
  struct Slot
  {
    std::uint64_t entity;
    EntityMetafile metafile;
  };
  std::vector<Slot> m_slots;
};

} // namespace lumistedevice

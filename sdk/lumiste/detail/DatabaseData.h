#pragma once

#include "ge/HxGeExtents3d.h"
#include "lumiste/detail/ChangeSerials.h"
#include "lumiste/detail/PlacedExtents.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/store/SceneStore.h"

#include "pxm/HxRxModelTreeBaseNode.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lumiste {

// What one database id leads to: the scene store and where it came from.
struct DatabaseData
{
  SceneStore store = SceneStore::withDefaults();
  std::wstring filePath;
  HxSkDatabase::FileKind fileKind = HxSkDatabase::kNewDatabase;
  std::uint64_t initialSize = 0;
  // What an import that answered eHxSkImportedWithWarnings left out, one sentence per
  // line; empty otherwise.
  std::wstring importWarnings;
  // Whether the warnings tell of something left out, not only of how the file was read.
  bool importLeftOut = true;
  std::wstring lengthUnit; // the symbol of the source's length unit, as an importer gave it
  // How a scene stream was opened.
  bool multithreadedOpen = false;
  bool partiallyOpened = false;
  // The device shown first (HxSkDatabase::getActiveGsDevice); 0 for the first one.
  std::uint64_t activeDevice = 0;
  // Model trees of the source's own hierarchy; a storage's handle is its place plus one.
  struct PxmStorage
  {
    std::wstring name;
    HxRxModelTreePtr tree;
  };
  std::vector<PxmStorage> pxmStorages;
  // Change serials: the serial of an object's last change through an opened object. Looked
  // up by handle only, never walked in order; an import notes one for each object it makes.
  std::uint64_t lastChange = 0;
  ChangeSerials changes;
  // Of the changes to anything but a view (whose changes, its camera above all, leave what
  // the views show as it was): the last one to each model or to what it holds, and the last
  // one to anything else (blocks, layers, styles, devices...).
  std::uint64_t lastOutsideChange = 0;
  std::unordered_map<std::uint64_t, std::uint64_t> modelChanges;
  void noteChange(std::uint64_t handle, bool scene = true)
  {
    changes.set(handle, ++lastChange);
    if (!scene)
      return;
    if (const std::uint64_t model = modelHolding(handle))
      modelChanges[model] = lastChange;
    else
      lastOutsideChange = lastChange;
  }
  // The model that is the object or holds it (an entity, or a geometry of one); 0 for others.
  std::uint64_t modelHolding(std::uint64_t handle) const
  {
    if (store.models.find(handle))
      return handle;
    if (const GeometryRecord* geometry = store.geometries.find(handle))
      handle = geometry->entity;
    const EntityRecord* entity = store.entities.find(handle);
    return entity && store.models.find(entity->owner) ? entity->owner : 0;
  }

  // Calls `use` with the boxes of placed blocks that extents asked since the last change
  // found, so that the extents of many entities placing the same blocks box each block once
  // under each linear map. Every change (of a block's entities too) notes a serial first,
  // which drops the boxes.
  template <class Use>
  auto withBlockBoxes(Use use) const
  {
    BlockBoxCache& cache = *m_blockBoxes.cache;
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.at != lastChange) {
      cache.boxes = BlockReach();
      cache.at = lastChange;
    }
    return use(cache.boxes);
  }

private:
  struct BlockBoxCache
  {
    std::mutex mutex;
    std::uint64_t at = ~std::uint64_t(0);
    BlockReach boxes;
  };
  // A copy of the data starts with no boxes of its own.
  struct BlockBoxSlot
  {
    BlockBoxSlot() = default;
    BlockBoxSlot(const BlockBoxSlot&) {}
    BlockBoxSlot& operator=(const BlockBoxSlot&) { return *this; }
    std::unique_ptr<BlockBoxCache> cache = std::make_unique<BlockBoxCache>();
  };
  BlockBoxSlot m_blockBoxes;
};

} // namespace lumiste

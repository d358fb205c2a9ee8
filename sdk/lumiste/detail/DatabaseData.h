#pragma once

#include "lumiste/HxSkDatabase.h"
#include "lumiste/store/SceneStore.h"

#include "pxm/HxRxModelTreeBaseNode.h"

#include <map>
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
  // up by handle only, never walked in order: hashed, an entry takes less than in a tree, and
  // an import notes one for each object it makes.
  std::uint64_t lastChange = 0;
  std::unordered_map<std::uint64_t, std::uint64_t> changes;
  void noteChange(std::uint64_t handle) { changes[handle] = ++lastChange; }
};

} // namespace lumiste

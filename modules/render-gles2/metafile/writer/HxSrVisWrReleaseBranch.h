#pragma once
// The pack entries a flush wrote or dropped. They are emptied only when the flush ends,
// normally or by an exception: an entry written later in the same flush may still draw
// with their arrays.

#include <vector>

#include "writer/HxSrVisWrPackageEntry.h"

class HxSrVisWrPackageEntryManager;

class HxSrVisWrReleaseBranch
{
public:
  HxSrVisWrReleaseBranch(HxSrVisWrPackageEntryManager& entries, const HxSrVisWrMemorySettings& memory)
      : m_entries(entries), m_memory(memory)
  {}
  // Counts each listed entry's arrays out of the manager's data set and empties them.
  ~HxSrVisWrReleaseBranch();
  HxSrVisWrReleaseBranch(const HxSrVisWrReleaseBranch&) = delete;
  HxSrVisWrReleaseBranch& operator=(const HxSrVisWrReleaseBranch&) = delete;

  void add(HxSrVisWrPackageEntry& entry) { m_released.push_back(&entry); }

private:
  HxSrVisWrPackageEntryManager& m_entries;
  const HxSrVisWrMemorySettings& m_memory;
  std::vector<HxSrVisWrPackageEntry*> m_released;
};

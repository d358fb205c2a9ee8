#pragma once
// Splits a pack entry with more vertices than the writer's limit into a run of new
// entries, each within the limit, that draw the same primitives under the same traits
// and markers. Indexed entries are remapped primitive by primitive; non-indexed ones
// are cut into vertex ranges that overlap where strips and fans need it.

#include <cstdint>
#include <vector>

#include "writer/HxSrVisWrPackageEntry.h"
#include "writer/HxSrVisWrPackageEntryManager.h"
#include "writer/HxSrVisWrReleaseBranch.h"
#include "writer/SubdivMapping.h"

class HxSrVisMetafileWriter;

class HxSrVisWrSubdivision {
 public:
  using Entry = HxSrVisWrPackageEntry;

  HxSrVisWrSubdivision(HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntryManager& entries,
                       const HxSrVisWrMemorySettings& memory, uint32_t limit);

  // Returns the entry the flush continues with: the entry itself (non-indexed, now cut
  // to the limit) or the first new entry (indexed; the entry is emptied and listed in
  // `emptied`).
  Entry* run(Entry& entry, HxSrVisWrReleaseBranch& emptied);

private:
  Entry* runPlain(Entry& entry);
  Entry* runIndexed(Entry& entry, HxSrVisWrReleaseBranch& emptied);
  bool scanIndexed(Entry& member, Entry& clone, SubdivMapping::EntryMapping& mapping);
  void dropIfEmpty(Entry& clone, bool empty, Entry*& insertion);

  HxSrVisMetafileWriter& m_writer;
  HxSrVisWrPackageEntryManager& m_entries;
  const HxSrVisWrMemorySettings& m_memory;
  uint32_t m_limit;
  std::vector<SubdivMapping::VertexMapping> m_vertexMapping;
};

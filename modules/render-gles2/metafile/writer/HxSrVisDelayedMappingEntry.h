#pragma once
// What a caller collects through the writer's delayed mapping: one element per triangle
// added to pack entries (positions, the normal of its second vertex, vertex indexes),
// and the positions of the arrays the flush then wrote for them, so that texture
// coordinates and bump-mapping normals can be computed once the mapping is known.

#include <cstdint>
#include "insertion/HxSrVisWrValueTypes.h"
#include "kit/HxVector.h"

class HxBaseMetafileContainer;
class HxSrVisWrPackageEntry;

class HxSrVisDelayedMappingEntry {
 public:
  struct ArrayElement {
    HxGePoint3d positions[3];
    HxGeVector3d normal;
    uint32_t indexes[3];
    int32_t batch;
  };

  HxBaseMetafileContainer* container = nullptr;
  HxSrVisWrPackageEntry* packEntry = nullptr;
  HxVector<uint32_t> arrayIds;
  HxVector<ArrayElement> elements;
  uint32_t rebasedCount = 0;
  // Bits 9-13: arrays the current batch needs; bits 14-18: those written for it.
  uint32_t flags = 0;
};

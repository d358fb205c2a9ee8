#pragma once
// The writer's memory of what the stream already holds: the traits a reader is left
// with and the open package (pack flags, enabled arrays, their container positions).

#include <cstdint>

#include "writer/HxSrVisWrPackageEntry.h"
#include "writer/HxSrVisWrTraitsState.h"

struct HxSrVisWrPackager {
  HxSrVisWrTraitsState streamState;
  uint32_t lastPackFlags = 0;  // primitive family 0: no package open
  uint32_t enabledArrays = 0;  // data-set bits of the open package's arrays
  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
  uint32_t arrayIds[kWrNumKinds];

  HxSrVisWrPackager() { reset(); }
  void reset() {
    streamState.reset();
    lastPackFlags = enabledArrays = vertexCount = indexCount = 0;
    for (uint32_t& id : arrayIds) id = 0xFFFFFFFFu;
  }
};

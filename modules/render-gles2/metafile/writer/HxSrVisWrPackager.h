#pragma once
// The writer's memory of what the stream already holds: the traits a reader is left
// with and the open package (pack flags, enabled arrays, their container positions).

#include <cstdint>
#include <vector>

#include "writer/HxSrVisWrPackageEntry.h"
#include "writer/HxSrVisWrTraitsState.h"

struct HxSrVisWrPackager {
  HxSrVisWrTraitsState streamState;
  uint32_t lastPackFlags = 0;  // primitive family 0: no package open
  uint32_t enabledArrays = 0;  // data-set bits of the open package's arrays
  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
  uint32_t arrayIds[kWrNumKinds];

  // Stream-state snapshots: the stored branch holds the states recorded by the flush
  // that began while nothing had been written (what the stream expects on input), the
  // current branch those of the latest flush (its last: what the stream leaves).
  struct Snapshot {
    HxSrVisWrTraitsState state;
    uint32_t lastPackFlags;
  };
  std::vector<Snapshot> storedBranch;
  std::vector<Snapshot> currentBranch;

  HxSrVisWrPackager() { reset(); }
  void storeState(bool keepAll) {
    if (!keepAll) currentBranch.clear();
    currentBranch.push_back(Snapshot{streamState, lastPackFlags});
  }
  void reset() {
    storedBranch.clear();
    currentBranch.clear();
    streamState.reset();
    lastPackFlags = enabledArrays = vertexCount = indexCount = 0;
    for (uint32_t& id : arrayIds) id = 0xFFFFFFFFu;
  }
};

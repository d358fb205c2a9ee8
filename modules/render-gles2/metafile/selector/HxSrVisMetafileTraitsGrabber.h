#pragma once
// Learns which traits a metafile expects when it starts and which it leaves when it
// ends: replays it into a pooled writer that writes nothing and keeps every stream-state
// snapshot, counting the primitives on the way.

#include <cstdint>

#include "selector/HxSrVisMetafileSelector.h"

class HxSrVisMetafileTraitsGrabber : public HxSrVisMetafileSelector {
 public:
  using HxSrVisMetafileSelector::HxSrVisMetafileSelector;

  // The writer, still the caller's to give back to the pool, or null for no container.
  // Its packager's stored branch starts with the input state; the current branch ends
  // with the output state.
  HxSrVisMetafileWriter* grab(const HxBaseMetafileContainer* container);

  // Seven batch counters, then seven largest counts, by HxSrVisGeomPrim; they add up
  // over grabs.
  uint32_t statistics[14] = {};
};

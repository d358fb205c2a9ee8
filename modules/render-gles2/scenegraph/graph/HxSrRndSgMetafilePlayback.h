#pragma once
// The playback through which the scene graph reads the records of its streams, and the
// widening of degenerate extents.

#include "ge/HxGeExtents3d.h"
#include "playback/HxSrVisMetafilePlayback.h"

class HxSrRndSgMetafilePlayback : public HxSrVisMetafilePlayback {
 public:
  // A stream that shows another stream's data under a transform (a member of an
  // exploded block reference) is played with that transform pushed to the callback.
  bool play(const HxBaseMetafileContainer* container, bool selection, bool highlight);
};

// Widens every axis thinner than the point tolerance by 0.01 on each side.
void correctExtents(HxGeExtents3d& extents, const HxGeTol& tol);

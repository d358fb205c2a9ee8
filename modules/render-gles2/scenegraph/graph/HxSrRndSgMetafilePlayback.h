#pragma once
// The playback through which the scene graph reads the records of its streams, and the
// widening of degenerate extents.

#include "ge/HxGeExtents3d.h"
#include "playback/HxSrVisMetafilePlayback.h"

class HxSrRndSgMetafilePlayback : public HxSrVisMetafilePlayback {
 public:
  // Streams here always draw their own data, so no transform is pushed around them.
  bool play(const HxBaseMetafileContainer* container, bool selection, bool highlight) {
    return HxSrVisMetafilePlayback::play(container, selection, highlight);
  }
};

// Widens every axis thinner than the point tolerance by 0.01 on each side.
void correctExtents(HxGeExtents3d& extents, const HxGeTol& tol);

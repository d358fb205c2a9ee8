// Playing scene-graph streams, and widening degenerate extents.
#include "graph/HxSrRndSgMetafilePlayback.h"

#include <cmath>

#include "streams/HxSrRndSgTransferStream.h"

// Wraps the base playback in a push and pop of the stream's own transform, and separately thickens
// flat boxes.
bool HxSrRndSgMetafilePlayback::play(const HxBaseMetafileContainer* container, bool selection, bool highlight) {
  const auto* transfer = dynamic_cast<const HxSrRndSgTransferStream*>(container);
  HxSrVisMetafilePlaybackCallback* cb = callback();
  if (!transfer || !transfer->transform() || !cb) return HxSrVisMetafilePlayback::play(container, selection, highlight);
  cb->metafilePushTransform(*transfer->transform());
  bool ended = false;
  try {
    // The base class is named because a plain call would enter this method again and push without
    // end.
    ended = HxSrVisMetafilePlayback::play(container, selection, highlight);
  } catch (...) {
    // Keeps the callback's transforms balanced when playback throws.
    cb->metafilePopTransform();
    throw;
  }
  cb->metafilePopTransform();
  return ended;
}

void correctExtents(HxGeExtents3d& extents, const HxGeTol& tol) {
  HxGePoint3d mn = extents.minPoint(), mx = extents.maxPoint();
  double* lo[3] = {&mn.x, &mn.y, &mn.z};
  double* hi[3] = {&mx.x, &mx.y, &mx.z};
  // Axes are tested separately: with z from 5 to 5 and a positive tolerance, z becomes 4.99 to
  // 5.01 while a wide x stays as it is.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(*hi[i] - *lo[i]) < tol.equalPoint()) {
      *lo[i] -= 0.01;
      *hi[i] += 0.01;
    }
  extents.set(mn, mx);
}

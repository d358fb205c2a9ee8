// Widening degenerate extents.
#include "graph/HxSrRndSgMetafilePlayback.h"

#include <cmath>

void correctExtents(HxGeExtents3d& extents, const HxGeTol& tol) {
  HxGePoint3d mn = extents.minPoint(), mx = extents.maxPoint();
  double* lo[3] = {&mn.x, &mn.y, &mn.z};
  double* hi[3] = {&mx.x, &mx.y, &mx.z};
  for (int i = 0; i < 3; ++i)
    if (std::fabs(*hi[i] - *lo[i]) < tol.equalPoint()) {
      *lo[i] -= 0.01;
      *hi[i] += 0.01;
    }
  extents.set(mn, mx);
}

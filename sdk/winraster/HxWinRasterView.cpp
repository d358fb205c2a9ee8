/*
 * Compares directions by cross product, whose length is zero when two vectors are parallel.
 */
#include "HxWinRasterView.h"

bool HxWinRasterView::looksDownZ() const
{
  const HxGeVector3d direction = position() - target();
  // The sign of z tells a view from above from one from below, as both are parallel to the axis.
  return projection() == kParallel && direction.z > 0.0 &&
         direction.crossProduct(HxGeVector3d::kZAxis).isZeroLength() &&
         !upVector().crossProduct(HxGeVector3d::kZAxis).isZeroLength();
}

#pragma once
// Where two 2D segments cross one another, in floating point: for sweeps that cut the plane at
// the heights of crossings.

// Whether the segment from (px0, py0) to (px1, py1) and the one from (qx0, qy0) to (qx1, qy1)
// cross inside both, neither at an end nor along one another; t is then how far along the
// first they cross (0 at its start, 1 at its end).
inline bool hxGeSegmentsCross(double px0, double py0, double px1, double py1, double qx0, double qy0, double qx1,
                              double qy1, double& t)
{
  const double rx = px1 - px0, ry = py1 - py0, sx = qx1 - qx0, sy = qy1 - qy0;
  const double denominator = rx * sy - ry * sx;
  if (denominator == 0.0)
    return false;
  t = ((qx0 - px0) * sy - (qy0 - py0) * sx) / denominator;
  const double u = ((qx0 - px0) * ry - (qy0 - py0) * rx) / denominator;
  return t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0;
}

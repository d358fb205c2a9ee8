/*
 * Three independent factors that default to 1, which leaves sizes unchanged, and are compared
 * exactly, without a tolerance.
 */
#pragma once

// Scale factors along the three axes.
class HxGeScale3d
{
public:
  HxGeScale3d() = default;
  HxGeScale3d(double sx, double sy, double sz) : x(sx), y(sy), z(sz) {}

  bool operator==(const HxGeScale3d& s) const { return x == s.x && y == s.y && z == s.z; }
  bool operator!=(const HxGeScale3d& s) const { return !(*this == s); }

  double x = 1.0;
  double y = 1.0;
  double z = 1.0;
};

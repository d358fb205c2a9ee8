/*
 * Holds three doubles that start at zero and compare exactly, member by member.
 */
#pragma once

#include <tuple>

namespace lumiste {

struct Vec3
{
  double x = 0.0, y = 0.0, z = 0.0;

  auto members() const { return std::tie(x, y, z); }
};

inline bool operator==(const Vec3& a, const Vec3& b)
{
  return a.members() == b.members();
}

} // namespace lumiste

/*
 * Accumulates a bounding rectangle: the default corners sit at opposite extremes, so the first
 * finite point added brings both corners onto itself and later points can only widen the
 * rectangle.
 */
#pragma once

#include "ge/HxGePoint2d.h"

#include <algorithm>
#include <limits>

// An axis-aligned rectangle; starts invalid (minimum above maximum).
class HxGeExtents2d
{
public:
  HxGeExtents2d() : m_min(kBig, kBig), m_max(-kBig, -kBig) {}
  // Takes the corners as given, without sorting: (5, 0) and (1, 2) make an invalid rectangle.
  HxGeExtents2d(const HxGePoint2d& mn, const HxGePoint2d& mx) : m_min(mn), m_max(mx) {}

  bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y; }
  const HxGePoint2d& minPoint() const { return m_min; }
  const HxGePoint2d& maxPoint() const { return m_max; }
  void set(const HxGePoint2d& mn, const HxGePoint2d& mx)
  {
    m_min = mn;
    m_max = mx;
  }
  HxGeExtents2d& addPoint(const HxGePoint2d& p)
  {
    m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y)};
    m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y)};
    return *this;
  }

private:
  static constexpr double kBig = std::numeric_limits<double>::max();
  HxGePoint2d m_min;
  HxGePoint2d m_max;
};

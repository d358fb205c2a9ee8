/*
 * Accumulates an axis-aligned box from points and other boxes, starting from inverted corners that
 * the first finite point replaces. A single point already makes a valid box, of no size.
 */
#pragma once

#include "ge/HxGePoint3d.h"

#include <algorithm>
#include <limits>

class HxGeExtents3d
{
public:
  HxGeExtents3d()
    : m_min(kBig, kBig, kBig), m_max(-kBig, -kBig, -kBig) {}
  /* Starts from the empty box, so a and b may be opposite corners in any order: (5, 0, 0) and (1,
     2, 3) give (1, 0, 0) to (5, 2, 3). */
  HxGeExtents3d(const HxGePoint3d& a, const HxGePoint3d& b) : HxGeExtents3d()
  {
    addPoint(a);
    addPoint(b);
  }

  bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z; }
  const HxGePoint3d& minPoint() const { return m_min; }
  const HxGePoint3d& maxPoint() const { return m_max; }
  void set(const HxGePoint3d& mn, const HxGePoint3d& mx)
  {
    m_min = mn;
    m_max = mx;
  }
  HxGeExtents3d& addPoint(const HxGePoint3d& p)
  {
    m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
    m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
    return *this;
  }
  HxGeExtents3d& addExt(const HxGeExtents3d& e)
  {
    /* An empty box still holds its huge inverted corners; adding them would stretch this one over
       the whole range of double. */
    if (e.isValidExtents())
    {
      addPoint(e.m_min);
      addPoint(e.m_max);
    }
    return *this;
  }
  bool contains(const HxGePoint3d& p) const
  {
    return p.x >= m_min.x && p.y >= m_min.y && p.z >= m_min.z &&
           p.x <= m_max.x && p.y <= m_max.y && p.z <= m_max.z;
  }

private:
  static constexpr double kBig = std::numeric_limits<double>::max();
  HxGePoint3d m_min;
  HxGePoint3d m_max;
};

#pragma once

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"

// A bounding block: either an axis-aligned box or a parallelepiped given by a base point
// and three edge vectors. Transforming a box keeps its corners exact (it becomes a
// parallelepiped); setToBox turns it back into the axis-aligned box around its corners.
class HxGeBoundBlock3d
{
public:
  HxGeBoundBlock3d() = default;
  HxGeBoundBlock3d(const HxGePoint3d& minPoint, const HxGePoint3d& maxPoint) { set(minPoint, maxPoint); }

  void set(const HxGePoint3d& minPoint, const HxGePoint3d& maxPoint)
  {
    m_base = minPoint;
    m_dir[0] = {maxPoint.x - minPoint.x, 0.0, 0.0};
    m_dir[1] = {0.0, maxPoint.y - minPoint.y, 0.0};
    m_dir[2] = {0.0, 0.0, maxPoint.z - minPoint.z};
    m_isBox = true;
  }

  bool isBox() const { return m_isBox; }

  HxGeBoundBlock3d& transformBy(const HxGeMatrix3d& m)
  {
    const HxGePoint3d base = m.transformPoint(m_base);
    for (HxGeVector3d& d : m_dir)
      d = m.transformPoint(m_base + d) - base;
    m_base = base;
    m_isBox = false;
    return *this;
  }

  // With toBox set, the block becomes the axis-aligned box around its eight corners.
  HxGeBoundBlock3d& setToBox(bool toBox)
  {
    if (toBox && !m_isBox)
    {
      const HxGeExtents3d e = extents();
      set(e.minPoint(), e.maxPoint());
    }
    return *this;
  }

  HxGePoint3d center() const { return m_base + (m_dir[0] + m_dir[1] + m_dir[2]) * 0.5; }

  HxGeExtents3d extents() const
  {
    HxGeExtents3d e;
    for (int i = 0; i < 8; ++i)
      e.addPoint(m_base + (i & 1 ? m_dir[0] : HxGeVector3d()) + (i & 2 ? m_dir[1] : HxGeVector3d())
                 + (i & 4 ? m_dir[2] : HxGeVector3d()));
    return e;
  }

  void getMinMaxPoints(HxGePoint3d& minPoint, HxGePoint3d& maxPoint) const
  {
    const HxGeExtents3d e = extents();
    minPoint = e.minPoint();
    maxPoint = e.maxPoint();
  }

private:
  HxGePoint3d m_base;
  HxGeVector3d m_dir[3];
  bool m_isBox = true;
};

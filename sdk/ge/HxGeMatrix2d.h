#pragma once

#include "ge/HxGePoint2d.h"
#include "ge/HxGeVector2d.h"

// An affine transform of the plane: a point maps to origin + x * xAxis + y * yAxis.
class HxGeMatrix2d
{
public:
  HxGeMatrix2d() = default;
  // The coordinate system with that origin and those axes.
  static HxGeMatrix2d coordSystem(const HxGePoint2d& origin, const HxGeVector2d& xAxis, const HxGeVector2d& yAxis)
  {
    HxGeMatrix2d m;
    m.m_xAxis = xAxis, m.m_yAxis = yAxis, m.m_origin = origin;
    return m;
  }
  const HxGePoint2d& origin() const { return m_origin; }
  const HxGeVector2d& xAxis() const { return m_xAxis; }
  const HxGeVector2d& yAxis() const { return m_yAxis; }

  HxGePoint2d transformPoint(const HxGePoint2d& p) const
  {
    return {m_origin.x + p.x * m_xAxis.x + p.y * m_yAxis.x, m_origin.y + p.x * m_xAxis.y + p.y * m_yAxis.y};
  }
  HxGeVector2d transformVector(const HxGeVector2d& v) const
  {
    return {v.x * m_xAxis.x + v.y * m_yAxis.x, v.x * m_xAxis.y + v.y * m_yAxis.y};
  }
  // This transform after the other one.
  HxGeMatrix2d operator*(const HxGeMatrix2d& other) const
  {
    return coordSystem(transformPoint(other.m_origin), transformVector(other.m_xAxis), transformVector(other.m_yAxis));
  }

private:
  HxGeVector2d m_xAxis{1.0, 0.0};
  HxGeVector2d m_yAxis{0.0, 1.0};
  HxGePoint2d m_origin{0.0, 0.0};
};

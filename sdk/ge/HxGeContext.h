#pragma once

// Tolerances shared by every geometric comparison.
class HxGeTol
{
public:
  HxGeTol(double point = 1e-10, double vector = 1e-10) : m_point(point), m_vector(vector) {}
  double equalPoint() const { return m_point; }
  double equalVector() const { return m_vector; }
  void setEqualPoint(double t) { m_point = t; }
  void setEqualVector(double t) { m_vector = t; }

private:
  double m_point;
  double m_vector;
};

struct HxGeContext
{
  static HxGeTol gTol;
};

namespace HxGe
{
  // Geometry entity ids as the boundary-representation interfaces report them.
  enum EntityId
  {
    kEntity3d = 0,
    kNurbCurve2d = 30,
    kNurbCurve3d = 40,
    kNurbSurface = 49,
    kSurfaceCurve2dTo3d = 56,
  };
}

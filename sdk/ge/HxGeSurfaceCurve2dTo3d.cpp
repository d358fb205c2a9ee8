/*
 * Evaluates by composition: the planar curve turns the parameter into (u, v), and the surface
 * turns that into a point in space.
 */
#include "ge/HxGeSurfaceCurve2dTo3d.h"

HxGeSurfaceCurve2dTo3d::HxGeSurfaceCurve2dTo3d(const HxGeCurve2d& curve, const HxGeSurface& surface)
  : m_curve(curve.copy()), m_surface(surface.copy())
{
}

HxGeSurfaceCurve2dTo3d::HxGeSurfaceCurve2dTo3d(const HxGeSurfaceCurve2dTo3d& other)
  : HxGeCurve3d(other), m_curve(other.m_curve->copy()), m_surface(other.m_surface->copy())
{
}

HxGePoint3d HxGeSurfaceCurve2dTo3d::evalPoint(double param) const
{
  return m_surface->evalPoint(m_curve->evalPoint(param));
}

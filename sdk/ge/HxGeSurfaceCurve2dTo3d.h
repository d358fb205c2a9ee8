/*
 * Presents a planar curve and a surface as one spatial curve. It owns clones of both, made on
 * construction, so the caller's originals may change or go away afterwards.
 */
#pragma once

#include "ge/HxGeCurve2d.h"
#include "ge/HxGeCurve3d.h"
#include "ge/HxGeSurface.h"

#include <memory>

// The spatial curve that a curve of a surface's parameter plane traces on that surface.
class HxGeSurfaceCurve2dTo3d : public HxGeCurve3d
{
public:
  HxGeSurfaceCurve2dTo3d(const HxGeCurve2d& curve, const HxGeSurface& surface);
  HxGeSurfaceCurve2dTo3d(const HxGeSurfaceCurve2dTo3d& other);
  // Copies are made through the constructor or copy() only.
  HxGeSurfaceCurve2dTo3d& operator=(const HxGeSurfaceCurve2dTo3d&) = delete;

  HxGe::EntityId type() const override { return HxGe::kSurfaceCurve2dTo3d; }
  HxGeCurve3d* copy() const override { return new HxGeSurfaceCurve2dTo3d(*this); }
  HxGePoint3d evalPoint(double param) const override;
  // The parameter is the planar curve's own, so its range is too.
  double startParam() const override { return m_curve->startParam(); }
  double endParam() const override { return m_curve->endParam(); }

  // The reference is good only as long as this object lives.
  const HxGeCurve2d& curve() const { return *m_curve; }
  const HxGeSurface& surface() const { return *m_surface; }

private:
  std::unique_ptr<HxGeCurve2d> m_curve;
  std::unique_ptr<HxGeSurface> m_surface;
};

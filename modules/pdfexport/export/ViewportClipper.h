#pragma once

#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"

#include <vector>

namespace SX_PDF_2D_EXPORT
{

// Cuts a view's lines and filled faces to its viewport before they reach the page, so
// that the content holds nothing the page's clip path would hide anyway. The boundary is
// a device rectangle; the stage passes everything while it has none or is switched off.
class ViewportClipper
{
public:
  void setBoundary(double minX, double minY, double maxX, double maxY);
  void clearBoundary() { m_hasBoundary = false; }
  void enable(bool on) { m_enabled = on; }
  bool isActive() const { return m_enabled && m_hasBoundary; }
  // Whether the points all lie inside the boundary (nothing to cut).
  bool contains(int count, const HxGePoint3d* points) const;

  // The runs of a polyline inside the boundary, in order.
  std::vector<std::vector<HxGePoint3d>> clipPolyline(int count, const HxGePoint3d* points) const;
  // A closed loop cut to the boundary; empty when none of it is inside. Loops cut one by
  // one still fill even-odd as the whole face would.
  std::vector<HxGePoint2d> clipLoop(const std::vector<HxGePoint2d>& loop) const;

private:
  // The part [t0, t1] of the segment inside the boundary; false when none.
  bool clipSegment(const HxGePoint3d& from, const HxGePoint3d& to, double& t0, double& t1) const;

  double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0;
  bool m_hasBoundary = false;
  bool m_enabled = true;
};

} // namespace SX_PDF_2D_EXPORT

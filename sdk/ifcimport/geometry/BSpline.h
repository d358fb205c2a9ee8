#pragma once

#include "geometry/MeshTypes.h"

#include <cstdint>
#include <vector>

namespace ifcimport {

struct IfcRecord;
class Placements;

// The highest degree of a B-spline read.
constexpr int kMaxBSplineDegree = 15;

// The knot vector of one direction of a B-spline: degree and knots with their
// multiplicities expanded.
struct KnotVector
{
  int degree = 1;
  std::vector<double> knots;

  double first() const { return knots[static_cast<std::size_t>(degree)]; }
  double last() const { return knots[knots.size() - 1 - static_cast<std::size_t>(degree)]; }
  // The knot spans of the curve's range, distinct knots apart.
  std::size_t spans() const;
  // The values of the degree + 1 basis functions that are not zero at t, and the index
  // of the first of them.
  std::size_t basis(double t, double* values) const;
};

// A (rational) B-spline curve with knots; points in homogeneous form (weight in w).
struct BSplineCurve
{
  KnotVector knots;
  std::vector<Vec3> points;
  std::vector<double> weights; // one per point, or empty

  Vec3 at(double t) const;
  // Points from the first to the last knot, each span cut in `perSpan` pieces.
  Polyline3 sample(unsigned perSpan) const;
  // The same, with at least `perSpan` pieces a span and as many more as keep each chord within
  // the deviation of the curve, up to `mostPoints` points in all.
  Polyline3 sampleWithin(double deviation, unsigned perSpan, std::size_t mostPoints) const;
};

// A (rational) B-spline surface with knots, control points row by row along u.
struct BSplineSurface
{
  KnotVector u, v;
  std::vector<std::vector<Vec3>> points;
  std::vector<std::vector<double>> weights; // same shape, or empty
  bool uClosed = false, vClosed = false;    // as the record says

  // The point at the parameters. The bases of the last two parameters met along each
  // direction are kept and taken again for the same parameter, to the bit: the points of a
  // grid share their rows' and columns' parameters. A surface is evaluated on one thread.
  Vec3 at(double s, double t) const;

private:
  struct Bases
  {
    std::uint64_t parameter = 0; // its bits
    std::size_t first = 0;
    double values[kMaxBSplineDegree + 1] = {};
    bool known = false;
  };
  // The bases of the knot vector at the parameter, from the two kept or found and kept.
  static const Bases& basesAt(const KnotVector& knots, double parameter, Bases (&kept)[2], int& older);

  mutable Bases m_uBases[2], m_vBases[2];
  mutable int m_olderU = 0, m_olderV = 0; // the kept bases to be replaced next
};

// The curve or surface of an IFC B-spline record with knots (rational or not); GeometryError
// when its lists do not fit its degree.
BSplineCurve bsplineCurve(const IfcRecord& curve, const Placements& placements);
BSplineSurface bsplineSurface(const IfcRecord& surface, const Placements& placements);

} // namespace ifcimport

/*
 * Turns the B-spline curve and surface records of IFC into knot vectors, control points and
 * weights, and evaluates them. The two readers at the end check the lists against each other and
 * throw GeometryError on a misfit, so that evaluation can index knots, points and weights without
 * checks of its own. Evaluation goes through the basis functions of a knot vector, which give the
 * few control points that count at a parameter and their shares. Curves are also sampled into
 * polylines, evenly or until a deviation is met.
 */
#include "geometry/BSpline.h"

#include "geometry/GeometryError.h"
#include "geometry/Placements.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ifcimport {
namespace {

constexpr int kMaxDegree = kMaxBSplineDegree;

KnotVector knotVector(const IfcRecord& record, double degree, const IfcValue& multiplicities, const IfcValue& knots,
                      std::size_t pointCount)
{
  KnotVector k;
  const std::vector<double> counts = realsOf(multiplicities), values = realsOf(knots);
  // Written as a negated range so that a NaN degree is refused too; the upper limit keeps the
  // basis values within the fixed arrays.
  if (!(degree >= 1 && degree <= kMaxDegree) || counts.size() != values.size())
    throw GeometryError(record.label, "the B-spline's degree or knots are not usable");
  k.degree = static_cast<int>(degree);
  // Each span of the curve needs degree + 1 control points.
  if (pointCount < static_cast<std::size_t>(k.degree) + 1)
    throw GeometryError(record.label, "the B-spline has fewer control points than its degree needs");
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!(counts[i] >= 1 && counts[i] <= k.degree + 1) || !std::isfinite(values[i]) ||
        (i > 0 && values[i] <= values[i - 1]))
      throw GeometryError(record.label, "the B-spline's knots are not increasing");
    k.knots.insert(k.knots.end(), static_cast<std::size_t>(counts[i]), values[i]);
  }
  // For example, degree 3 with 4 points needs 8 knots, as multiplicities 4 and 4 give. The span
  // search and the point indices rest on this count.
  if (k.knots.size() != pointCount + static_cast<std::size_t>(k.degree) + 1)
    throw GeometryError(record.label, "the B-spline's knots do not fit its control points");
  return k;
}

std::vector<double> weightsOf(const IfcValue& list, std::size_t count, std::uint64_t label)
{
  std::vector<double> w = realsOf(list);
  if (w.size() != count || std::any_of(w.begin(), w.end(), [](double x) { return !(x > 0.0) || !std::isfinite(x); }))
    throw GeometryError(label, "the B-spline's weights do not fit its control points");
  return w;
}

} // namespace

// Degree 2 with knots 0 0 0 1 2 2 2 has two spans, 0 to 1 and 1 to 2. The result is at least 1, so
// that sampling does not divide by zero.
std::size_t KnotVector::spans() const
{
  std::size_t n = 0;
  for (std::size_t i = static_cast<std::size_t>(degree); i + 1 + static_cast<std::size_t>(degree) < knots.size(); ++i)
    n += knots[i + 1] > knots[i];
  return std::max<std::size_t>(n, 1);
}

// The caller's array must have room for degree + 1 values.
std::size_t KnotVector::basis(double t, double* values) const
{
  const std::size_t p = static_cast<std::size_t>(degree);
  const std::size_t n = knots.size() - p - 1; // control points
  t = std::clamp(t, first(), last());
  // The last span that starts at or before t: knots never decrease, so a binary search.
  const auto after = std::upper_bound(knots.begin() + static_cast<std::ptrdiff_t>(p + 1),
                                      knots.begin() + static_cast<std::ptrdiff_t>(n), t);
  // The search stops short of knot n, so the end of the range falls in the span before it. With
  // degree 2 and knots 0 0 0 1 2 2 2, n is 4: t = 0.5 gives span 2, and t = 2 gives span 3 rather
  // than one past the last control point.
  const std::size_t span = static_cast<std::size_t>(after - knots.begin()) - 1;
  // Cox-de Boor, the triangular scheme.
  double left[kMaxDegree + 1], right[kMaxDegree + 1];
  values[0] = 1.0;
  // Each pass raises the degree by one in place, `saved` carrying the share that goes to the next
  // function. With the knots above and t = 0.5, the values go from 1 to 0.5, 0.5 and then to 0.25,
  // 0.625, 0.125, which add up to 1.
  for (std::size_t j = 1; j <= p; ++j) {
    left[j] = t - knots[span + 1 - j];
    right[j] = knots[span + j] - t;
    double saved = 0.0;
    for (std::size_t r = 0; r < j; ++r) {
      const double denominator = right[r + 1] + left[j - r];
      // A span of no length makes the denominator zero; its term then counts as nothing.
      const double temp = denominator != 0.0 ? values[r] / denominator : 0.0;
      values[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    values[j] = saved;
  }
  return span - p;
}

Vec3 BSplineCurve::at(double t) const
{
  double n[kMaxDegree + 1];
  const std::size_t first = knots.basis(t, n);
  Vec3 sum;
  double weight = 0.0;
  for (int i = 0; i <= knots.degree; ++i) {
    const double w = weights.empty() ? 1.0 : weights[first + static_cast<std::size_t>(i)];
    sum = sum + points[first + static_cast<std::size_t>(i)] * (n[i] * w);
    weight += n[i] * w;
  }
  // Dividing by the summed weights makes the curve rational; without weights the sum is 1 but for
  // rounding.
  return weight > 0.0 ? sum * (1.0 / weight) : sum;
}

Polyline3 BSplineCurve::sample(unsigned perSpan) const
{
  // The parameters are spaced evenly over the whole range, which is what lets sampleWithin find
  // the halfway points by index.
  const std::size_t count = knots.spans() * std::max(1u, perSpan);
  Polyline3 out;
  for (std::size_t i = 0; i <= count; ++i)
    out.push_back(at(knots.first() + (knots.last() - knots.first()) * static_cast<double>(i) / count));
  return out;
}

Polyline3 BSplineCurve::sampleWithin(double deviation, unsigned perSpan, std::size_t mostPoints) const
{
  perSpan = std::max(1u, perSpan);
  // This first sampling is kept even when it exceeds `mostPoints`; the limit only stops further
  // halving, which takes 9 points to 17.
  Polyline3 points = sample(perSpan);
  // Halving every piece until the curve's point halfway along each lies within the deviation
  // of its chord.
  while (2 * points.size() - 1 <= mostPoints) {
    const std::size_t count = points.size() - 1;
    double sag = 0.0;
    Polyline3 finer{points.front()};
    for (std::size_t i = 0; i < count; ++i) {
      const Vec3 mid = at(knots.first() + (knots.last() - knots.first()) * (i + 0.5) / count);
      const Vec3 a = points[i], d = points[i + 1] - a;
      // Measured to the nearest place on the chord, not to its middle, so uneven speed along the
      // curve does not count as sag. Where both ends coincide, the distance is to that point.
      const double l2 = dot(d, d), t = l2 > 0.0 ? std::clamp(dot(mid - a, d) / l2, 0.0, 1.0) : 0.0;
      sag = std::max(sag, length(mid - (a + d * t)));
      finer.push_back(mid);
      finer.push_back(points[i + 1]);
    }
    if (!(sag > deviation))
      break;
    points = std::move(finer);
  }
  return points;
}

// The slot filled longer ago is replaced, even if it was used last: after A, B, A, C the slots
// hold C and B. The reference returned holds only until its slot is refilled, and the knots must
// not change once bases are kept.
const BSplineSurface::Bases& BSplineSurface::basesAt(const KnotVector& knots, double parameter, Bases (&kept)[2],
                                                     int& older)
{
  std::uint64_t bits = 0;
  std::memcpy(&bits, &parameter, sizeof bits);
  for (const Bases& b : kept)
    if (b.known && b.parameter == bits)
      return b;
  Bases& b = kept[older];
  older = 1 - older;
  b.parameter = bits;
  b.first = knots.basis(parameter, b.values);
  b.known = true;
  return b;
}

Vec3 BSplineSurface::at(double s, double t) const
{
  // Each direction has its own slots, so the second lookup cannot overwrite the first.
  const Bases& bu = basesAt(u, s, m_uBases, m_olderU);
  const Bases& bv = basesAt(v, t, m_vBases, m_olderV);
  const double *nu = bu.values, *nv = bv.values;
  const std::size_t iu = bu.first, iv = bv.first;
  Vec3 sum;
  double weight = 0.0;
  for (int a = 0; a <= u.degree; ++a)
    for (int b = 0; b <= v.degree; ++b) {
      const std::size_t i = iu + static_cast<std::size_t>(a), j = iv + static_cast<std::size_t>(b);
      const double w = nu[a] * nv[b] * (weights.empty() ? 1.0 : weights[i][j]);
      sum = sum + points[i][j] * w;
      weight += w;
    }
  return weight > 0.0 ? sum * (1.0 / weight) : sum;
}

BSplineCurve bsplineCurve(const IfcRecord& curve, const Placements& placements)
{
  BSplineCurve c;
  for (const IfcRecord* p : placements.namedList(curve, 1))
    c.points.push_back(placements.point(p));
  c.knots = knotVector(curve, realOf(curve.arg(0), 0.0), curve.arg(5), curve.arg(6), c.points.size());
  if (curve.is("IFCRATIONALBSPLINECURVEWITHKNOTS"))
    c.weights = weightsOf(curve.arg(8), c.points.size(), curve.label);
  return c;
}

BSplineSurface bsplineSurface(const IfcRecord& surface, const Placements& placements)
{
  BSplineSurface s;
  for (const IfcValue& row : surface.arg(2).items()) {
    s.points.emplace_back();
    for (const IfcRecord* p : placements.namedList(surface, 2, row))
      s.points.back().push_back(placements.point(p));
    // Evaluation indexes every row by the first row's length.
    if (s.points.back().size() != s.points.front().size())
      throw GeometryError(surface.label, "the B-spline surface's rows differ in length");
  }
  if (s.points.empty())
    throw GeometryError(surface.label, "the B-spline surface has no control points");
  // Rows run along u, so u's knots are checked against the number of rows and v's against the
  // points in one row.
  s.u = knotVector(surface, realOf(surface.arg(0), 0.0), surface.arg(7), surface.arg(9), s.points.size());
  s.v = knotVector(surface, realOf(surface.arg(1), 0.0), surface.arg(8), surface.arg(10), s.points.front().size());
  s.uClosed = textOf(surface.arg(4)) == "T";
  s.vClosed = textOf(surface.arg(5)) == "T";
  if (surface.is("IFCRATIONALBSPLINESURFACEWITHKNOTS")) {
    const IfcValue& rows = surface.arg(12);
    if (rows.items().size() != s.points.size())
      throw GeometryError(surface.label, "the B-spline's weights do not fit its control points");
    for (const IfcValue& row : rows.items())
      s.weights.push_back(weightsOf(row, s.points.front().size(), surface.label));
  }
  return s;
}

} // namespace ifcimport

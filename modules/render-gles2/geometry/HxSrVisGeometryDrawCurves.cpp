// World-coordinate drawing of arcs, circles and sampled curves.
#include <cmath>
#include <functional>

#include "ge/HxGeCurve2d.h"
#include "ge/HxGeCurve3d.h"
#include "geometry/HxSrVisGeometryDrawWCS.h"
#include "geometry/HxSrVisMatrixMath.h"

namespace {

// Bounds the recursion: at most 2^16 = 65536 chords per curve, even where the deviation cannot be
// met.
constexpr int kMaxSampleDepth = 16;
constexpr double kTwoPi = 6.283185307179586;

// The length of the cross product divided by the chord length is the distance to the line through
// a and b.
double distanceToChord(const HxGePoint3d& p, const HxGePoint3d& a, const HxGePoint3d& b)
{
  const HxGeVector3d chord = b - a;
  const double length = chord.length();
  // A closed curve starts with both ends in one place. There is no line to measure from then, and
  // the division would be by zero.
  if (length == 0)
    return p.distanceTo(a);
  return (p - a).crossProduct(chord).length() / length;
}

// Subdivides [t0, t1] until the curve's midpoint lies within the deviation of the chord;
// appends the samples after t0 up to t1.
void subdivide(const std::function<HxGePoint3d(double)>& eval, double t0, const HxGePoint3d& p0, double t1,
               const HxGePoint3d& p1, double deviation, int depth, std::vector<HxGePoint3d>& samples)
{
  const double tm = 0.5 * (t0 + t1);
  const HxGePoint3d pm = eval(tm);
  // The first two levels always split, giving at least four chords. Without that, a full sine wave
  // would pass as straight, because its midpoint lies on the chord between its ends.
  if (depth < kMaxSampleDepth && (depth < 2 || distanceToChord(pm, p0, p1) > deviation)) {
    // The first half goes before the second so that samples stay in parameter order. Only end
    // points are appended, so the shared midpoint appears once.
    subdivide(eval, t0, p0, tm, pm, deviation, depth + 1, samples);
    subdivide(eval, tm, pm, t1, p1, deviation, depth + 1, samples);
  } else {
    samples.push_back(p1);
  }
}

void sample(const std::function<HxGePoint3d(double)>& eval, double t0, double t1, double deviation,
            std::vector<HxGePoint3d>& samples)
{
  const HxGePoint3d p0 = eval(t0);
  // The start has to be added here, as subdivide appends only what comes after it.
  samples.push_back(p0);
  // A deviation of zero or less becomes 1e-6; taken as it is, it would drive nearly every curved
  // span to the depth limit.
  subdivide(eval, t0, p0, t1, eval(t1), deviation > 0 ? deviation : 1e-6, 0, samples);
}

} // namespace

void HxSrVisGeometryDrawWCS::sampleCurve(const HxGeCurve3d& curve, double deviation, std::vector<HxGePoint3d>& samples)
{
  sample([&](double t) { return curve.evalPoint(t); }, curve.startParam(), curve.endParam(), deviation, samples);
}

void HxSrVisGeometryDrawWCS::sampleCurve(const HxGeCurve2d& curve, double deviation, double elevation,
                                         std::vector<HxGePoint3d>& samples)
{
  sample(
      [&](double t) {
        const HxGePoint2d p = curve.evalPoint(t);
        return HxGePoint3d(p.x, p.y, elevation);
      },
      curve.startParam(), curve.endParam(), deviation, samples);
}

std::vector<HxGePoint3d> HxSrVisGeometryDrawWCS::arcPoints(const HxGePoint3d& c, double r, const HxGeVector3d& n,
                                                           std::uint32_t segments, const HxGeVector3d& s, double a0,
                                                           double a1)
{
  // The caller must rule out zero segments, because the step below divides by the count.
  std::vector<HxGePoint3d> points(segments + 1);
  // Positive angles run from s towards s x n. With s along x and n along z that is towards -y.
  const HxGeVector3d side = s.crossProduct(n);
  const double step = (a1 - a0) / segments;
  const double cosStep = std::cos(step), sinStep = std::sin(step);
  double cs = std::cos(a0), sn = std::sin(a0);
  for (std::uint32_t k = 0; k <= segments; ++k) {
    points[k] = c + s * (r * cs) + side * (r * sn);
    // The angle-sum formulas step the cosine and sine along without a trigonometric call per
    // point. next holds the new cosine because the sine still needs the old one.
    const double next = cs * cosStep - sn * sinStep;
    sn = sn * cosStep + cs * sinStep;
    cs = next;
  }
  return points;
}

// Finds the rotation about c that carries the z axis onto n, so a circle can be laid out flat and
// then turned.
HxGeMatrix3d HxSrVisGeometryDrawWCS::circleTurn(const HxGePoint3d& c, const HxGeVector3d& n)
{
  const HxGeVector3d axis = HxSrVisMatrixMath::unitOr(n, HxGeVector3d::kZAxis, HxGeContext::gTol.equalVector());
  const HxGeVector3d turnAxis = HxGeVector3d::kZAxis.crossProduct(axis);
  // Rounding can leave z slightly beyond 1, for which acos gives NaN, hence the clamp.
  const double angle = std::acos(std::max(-1.0, std::min(1.0, axis.z)));
  // The cross product vanishes when the normal lies along z either way: +z needs no turn, and -z
  // takes a half turn about x.
  if (turnAxis.length() > 1e-12)
    return HxSrVisMatrixMath::rotation(angle, turnAxis, c);
  return axis.z < 0 ? HxSrVisMatrixMath::rotation(angle, HxGeVector3d::kXAxis, c) : HxGeMatrix3d::kIdentity;
}

std::vector<HxGePoint3d> HxSrVisGeometryDrawWCS::circlePoints(const HxGePoint3d& c, double r, const HxGeVector3d& n,
                                                              std::uint32_t segments)
{
  std::vector<HxGePoint3d> points(segments + 1);
  const double step = kTwoPi / segments;
  const double cosStep = std::cos(step), sinStep = std::sin(step);
  const HxGeMatrix3d turn = circleTurn(c, n);
  double cs = 1.0, sn = 0.0;
  // The loop runs through k == segments, so the last point falls back on the first, up to
  // rounding, and a plain line strip closes the circle.
  for (std::uint32_t k = 0; k <= segments; ++k) {
    points[k] = turn.transformPoint(HxGePoint3d(c.x + r * cs, c.y + r * sn, c.z));
    const double next = cs * cosStep - sn * sinStep;
    sn = sn * cosStep + cs * sinStep;
    cs = next;
  }
  return points;
}

void HxSrVisGeometryDrawWCS::arc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                 std::uint32_t segments, const HxGeVector3d& startVector, double startAngle,
                                 double endAngle)
{
  if (segments == 0)
    return;
  const auto points = arcPoints(center, radius, normal, segments, startVector, startAngle, endAngle);
  // The qualified name bypasses virtual dispatch, so a derived class's polyline does not process
  // these points.
  HxSrVisGeometryDrawWCS::polyline(segments + 1, points.data(), kLineStrip);
}

void HxSrVisGeometryDrawWCS::circle(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                    std::uint32_t segments)
{
  if (segments == 0)
    return;
  const auto points = circlePoints(center, radius, normal, segments);
  HxSrVisGeometryDrawWCS::polyline(segments + 1, points.data(), kLineStrip);
}

void HxSrVisGeometryDrawWCS::curve2d(const HxGeCurve2d& curve)
{
  std::vector<HxGePoint3d> samples;
  sampleCurve(curve, m_deviation, m_elevation, samples);
  HxSrVisGeometryDrawWCS::polyline(std::uint32_t(samples.size()), samples.empty() ? nullptr : samples.data(),
                                   kLineStrip);
}

void HxSrVisGeometryDrawWCS::curve3d(const HxGeCurve3d& curve)
{
  std::vector<HxGePoint3d> samples;
  sampleCurve(curve, m_deviation, samples);
  HxSrVisGeometryDrawWCS::polyline(std::uint32_t(samples.size()), samples.empty() ? nullptr : samples.data(),
                                   kLineStrip);
}

/*
 * Turns arcs and ellipses into point lists whose density follows the angle swept, and sweeps line
 * batches that are already built along a vector. Both arc functions take their step count from one
 * helper, then step evenly through the angle and return one point more than there are segments.
 * The extrusion works in place: it reads line batches as vertex pairs, appends to those same
 * batches, and adds any triangle batches at the end of the list.
 */
#include "vectorizer/CurveOutline.h"

#include "ge/HxGeVector3d.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lumistedevice {
namespace {

constexpr double kTurn = 2.0 * 3.14159265358979323846;

int segmentsFor(double sweep)
{
  // A quarter turn gives 0.25 * 64 = 16 segments. The minimum of one also keeps the callers'
  // division by the count valid for a zero sweep.
  return std::max(1, int(std::ceil(std::abs(sweep) / kTurn * kCurveSegmentsPerTurn)));
}

} // namespace

std::vector<HxGePoint3d> threePointArc(const HxGePoint3d& start, const HxGePoint3d& middle, const HxGePoint3d& end,
                                       HxGePoint3d& center)
{
  // The centre from the circumcentre of the triangle of the three points.
  const HxGeVector3d a = start - end, b = middle - end;
  const HxGeVector3d normal = a.crossProduct(b);
  const double denominator = 2.0 * normal.dotProduct(normal);
  // Collinear or coinciding points give a zero cross product, which must not reach the division
  // below; the centre is then the chord's midpoint.
  if (denominator < 1e-300) {
    center = start + (end - start) * 0.5;
    return {start, end};
  }
  const HxGeVector3d toCenter = (b * a.dotProduct(a) - a * b.dotProduct(b)).crossProduct(normal) * (1.0 / denominator);
  // For (1,0), (0,1), (-1,0): a = (2,0), b = (1,1), the normal is (0,0,2) and toCenter (1,0), so
  // the centre is the origin.
  center = end + toCenter;
  // Angles about the normal, from the start, counter-clockwise: the middle lies within the sweep.
  const HxGeVector3d n = normal.normal();
  const HxGeVector3d x = (start - center).normal();
  const HxGeVector3d y = n.crossProduct(x);
  const double radius = start.distanceTo(center);
  auto angleOf = [&](const HxGePoint3d& p) {
    const HxGeVector3d d = p - center;
    const double angle = std::atan2(d.dotProduct(y), d.dotProduct(x));
    // atan2 answers within -pi to pi; shifting negatives makes an end at -pi/2 a sweep of 3/2 pi
    // instead of a backward one.
    return angle < 0.0 ? angle + kTurn : angle;
  };
  // The normal of start, middle, end turns from start through middle to end counter-clockwise.
  const double sweep = angleOf(end);
  const int segments = segmentsFor(sweep);
  std::vector<HxGePoint3d> points;
  points.reserve(std::size_t(segments) + 1);
  for (int k = 0; k <= segments; ++k) {
    const double angle = sweep * k / segments;
    points.push_back(center + (x * std::cos(angle) + y * std::sin(angle)) * radius);
  }
  // Rounding in the sine and cosine must not leave the arc short of the exact end.
  points.back() = end;
  return points;
}

std::vector<HxGePoint3d> ellipticArc(const HxGePoint3d& center, const HxGePoint3d& majorPoint,
                                     const HxGePoint3d& minorPoint, double start, double end)
{
  const HxGeVector3d major = majorPoint - center, minor = minorPoint - center;
  // An end at or before the start runs on past a whole turn; no arc goes round more than once.
  double sweep = end - start;
  if (!std::isfinite(sweep))
    return {};
  if (sweep <= 0.0)
    sweep = std::fmod(sweep, kTurn) + kTurn;
  sweep = std::min(sweep, kTurn);
  const int segments = segmentsFor(sweep);
  std::vector<HxGePoint3d> points;
  points.reserve(std::size_t(segments) + 1);
  for (int k = 0; k <= segments; ++k) {
    const double t = start + sweep * k / segments;
    points.push_back(center + major * std::cos(t) + minor * std::sin(t));
  }
  if (sweep == kTurn)
    points.back() = points.front();
  return points;
}

void extrudeCurve(const HxGeVector3d& extrusion, bool alongAtEveryVertex, bool faces,
                  std::vector<DisplayBatch>& batches, std::size_t first)
{
  if (extrusion.isZeroLength())
    return;
  std::vector<DisplayBatch> bands;
  // Bands wait in their own list because growing the batches here would invalidate the reference
  // to the lines.
  const std::size_t end = batches.size();
  for (std::size_t b = first; b < end; ++b) {
    DisplayBatch& lines = batches[b];
    if (lines.kind != DisplayBatch::kLines || lines.vertexCount() < 2)
      continue;
    const std::size_t count = lines.vertexCount() - lines.vertexCount() % 2;
    // The points are copied first, since the loop below appends to the very positions they come
    // from.
    std::vector<HxGePoint3d> points;
    for (std::size_t v = 0; v < count; ++v)
      points.emplace_back(lines.positions[3 * v], lines.positions[3 * v + 1], lines.positions[3 * v + 2]);
    DisplayBatch band;
    band.kind = DisplayBatch::kTriangles;
    band.color = lines.color;
    band.transparency = lines.transparency;
    for (std::size_t v = 0; v + 1 < count; v += 2) {
      const HxGePoint3d &a = points[v], &c = points[v + 1];
      lines.addPosition(a + extrusion);
      lines.addPosition(c + extrusion);
      const bool curveStart = v == 0 || !(a == points[v - 1]);
      const bool curveEnd = v + 2 >= count || !(c == points[v + 2]);
      if (alongAtEveryVertex || curveStart) {
        lines.addPosition(a);
        lines.addPosition(a + extrusion);
      }
      // On a closed run A-B, B-C, C-A the last segment ends at the first point, where the line
      // along the extrusion is already drawn.
      if (curveEnd && !(c == points.front())) {
        lines.addPosition(c);
        lines.addPosition(c + extrusion);
      }
      if (!faces)
        continue;
      const HxGeVector3d normal = (c - a).crossProduct(extrusion);
      // A segment parallel to the extrusion sweeps no area and has no normal to light it by.
      if (normal.isZeroLength())
        continue;
      const HxGeVector3d n = normal.normal();
      for (const HxGePoint3d& p : {a, c, c + extrusion, a, c + extrusion, a + extrusion}) {
        band.addPosition(p);
        band.normals.insert(band.normals.end(), {float(n.x), float(n.y), float(n.z)});
      }
    }
    if (band.vertexCount() > 0)
      bands.push_back(std::move(band));
  }
  std::move(bands.begin(), bands.end(), std::back_inserter(batches));
}

} // namespace lumistedevice

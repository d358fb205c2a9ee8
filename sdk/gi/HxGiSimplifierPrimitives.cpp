// The simplifier's breakdown of circles, arcs, polygons, construction lines and filled
// shell faces into the polylines, polygons and triangles a sink draws.
#include "gi/HxGiGeometrySimplifier.h"

#include "ge/HxGeLoopNormal.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGeTessellator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
// The bound below which lengths count as zero; it also serves as the slack in angle and relative
// comparisons.
constexpr double kZeroLength = 1e-10;
constexpr double kTwoPi = 2.0 * M_PI;

// Points of an arc from the start angle on, spaced so that each chord keeps within the
// deviation of the arc (at least 8 points a quarter turn; a deviation of 0 keeps just those).
std::vector<HxGePoint3d> sampleArc(const HxGePoint3d& center, const HxGeVector3d& majorAxis,
                                   const HxGeVector3d& minorAxis, double start, double sweep, double deviation)
{
  // For an ellipse the longer axis decides, as it asks for the finer step.
  const double radius = std::max(majorAxis.length(), minorAxis.length());
  // Eight steps a quarter turn is the coarsest spacing; the deviation can only refine it.
  double step = M_PI / 16;
  // A chord spanning angle s strays r * (1 - cos(s / 2)) from its arc, which solved for s gives
  // this step. Radius 100 and deviation 0.01 give about 0.0283, so 223 pieces for a full turn. A
  // radius within the deviation would give no useful cosine and keeps the coarse step.
  if (radius > deviation && deviation > 0.0)
    step = std::min(step, 2.0 * std::acos(1.0 - deviation / radius));
  // The floor on the step and the cap of 4096 pieces bound the work for tiny deviations, where the
  // chords may then stray further than asked.
  const int pieces = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / std::max(step, 1e-3))), 1, 4096);
  std::vector<HxGePoint3d> points;
  points.reserve(pieces + 1);
  // Both ends are included, so a full turn yields its first point again as its last. A negative
  // sweep runs the other way.
  for (int i = 0; i <= pieces; ++i) {
    const double a = start + sweep * i / pieces;
    points.push_back(center + majorAxis * std::cos(a) + minorAxis * std::sin(a));
  }
  return points;
}

std::vector<HxGePoint3d> sampleArc(const HxGePoint3d& center, const HxGeVector3d& majorAxis,
                                   const HxGeVector3d& minorAxis, double sweep, double deviation)
{
  return sampleArc(center, majorAxis, minorAxis, 0.0, sweep, deviation);
}

// Compares lengths only, on a relative scale for axes longer than 1; whether the axes are
// perpendicular is not looked at.
bool isCircular(const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis)
{
  return std::fabs(majorAxis.length() - minorAxis.length()) <= kZeroLength * std::max(1.0, majorAxis.length());
}

// The centre of the circle through three points; false when they lie on one line.
bool circleThrough(const HxGePoint3d& p1, const HxGePoint3d& p2, const HxGePoint3d& p3, HxGePoint3d& center,
                   HxGeVector3d& normal)
{
  const HxGeVector3d a = p2 - p1;
  const HxGeVector3d b = p3 - p1;
  const HxGeVector3d n = a.crossProduct(b);
  const double n2 = n.dotProduct(n);
  // n2 is the squared sine of the angle at p1 times both squared side lengths, so for larger sides
  // this tests the angle and not the size. Coinciding points give zero and fail too. Then center
  // and normal stay unset.
  if (n2 <= kZeroLength * kZeroLength * std::max(1.0, a.dotProduct(a) * b.dotProduct(b)))
    return false;
  // For (0,0,0), (2,0,0), (0,2,0), n is (0,0,4) and n2 is 16; (-8,8,0) x n = (32,32,0), divided by
  // 32, gives the centre (1,1,0).
  const HxGeVector3d toCenter = (b * a.dotProduct(a) - a * b.dotProduct(b)).crossProduct(n) / (2.0 * n2);
  center = p1 + toCenter;
  // Seen against this normal, the way from p1 over p2 to p3 is counter-clockwise; the three-point
  // arc relies on it.
  normal = n / std::sqrt(n2);
  return true;
}

// The loops of one face slice: the outer loop first, then its holes.
std::vector<std::vector<int>> faceLoops(int faceListSize, const int* faceList, int numVertices)
{
  std::vector<std::vector<int>> loops;
  for (int pos = 0; pos < faceListSize;) {
    const int remaining = faceListSize - pos - 1;
    const int entry = faceList[pos];
    // A loop that claims more indices than are left ends the walk, and the loops found so far
    // stand. Comparing before negating also keeps the smallest int from overflowing below.
    if (entry < -remaining || entry > remaining)
      break;
    const int count = entry < 0 ? -entry : entry;
    std::vector<int> loop;
    // Indices outside the shell are dropped singly, and the loop closes over the gap. A loop left
    // with none is dropped whole.
    for (int i = 1; i <= count; ++i)
      if (faceList[pos + i] >= 0 && faceList[pos + i] < numVertices)
        loop.push_back(faceList[pos + i]);
    if (!loop.empty())
      loops.push_back(std::move(loop));
    pos += count + 1;
  }
  return loops;
}

// Cuts the loops of a face (an outline less its holes, which take away just what they cover of
// it) into triangles that turn as the first loop does, in the plane that drops the largest
// coordinate of its normal. Triangles index the shell's vertices, then the points `made` where
// edges cross, from `numVertices` on. `tooCostly` says whether the loops' edges cross too often
// to be cut in good time, and gave none.
std::vector<std::array<int, 3>> faceTriangles(const std::vector<std::vector<int>>& loops, const HxGePoint3d* v,
                                              int numVertices, std::vector<HxGePoint3d>& made, bool& tooCostly)
{
  // There must be at least one loop; shellFaceOut sees to that. The first is the outline and the
  // others holes, whatever the signs in the face list were.
  const std::vector<int>& outline = loops.front();
  const HxGeVector3d n = hxGeLoopNormal(outline.size(), [&](std::size_t i) { return v[outline[i]]; });
  const int drop = std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z) ? 0
                   : std::fabs(n.y) >= std::fabs(n.z)                                   ? 1
                                                                                        : 2;
  // Seen from behind the normal the plane is mirrored, so that the loop still turns
  // counter-clockwise in it.
  const double sign = (drop == 0 ? n.x : drop == 1 ? n.y : n.z) < 0.0 ? -1.0 : 1.0;
  // The shell index of each point handed to the tessellator, in the same order over all loops, so
  // that its point numbers can be turned back into shell vertices.
  std::vector<int> corners;
  HxGeTessellator tessellator(HxGeTessellator::kOuterLessHoles);
  std::vector<HxGePoint2d> planar;
  for (const std::vector<int>& loop : loops) {
    planar.clear();
    for (int index : loop) {
      const HxGePoint3d& p = v[index];
      // The two kept coordinates are taken in cyclic order (y,z), (z,x), (x,y), which keeps the
      // turning sense for a positive dropped component; the sign mirrors the others.
      planar.push_back(drop == 0   ? HxGePoint2d(p.y, sign * p.z)
                       : drop == 1 ? HxGePoint2d(p.z, sign * p.x)
                                   : HxGePoint2d(p.x, sign * p.y));
      corners.push_back(index);
    }
    &loop == &outline ? tessellator.addLoop(planar) : tessellator.addHole(planar);
  }
  std::vector<std::array<int, 3>> triangles;
  // The cut comes first, as the crossings flag and the made points are read as its results.
  const auto cut = tessellator.triangles();
  tooCostly = tessellator.tooManyCrossings();
  made.clear();
  for (const HxGeTessellator::MadePoint& m : tessellator.madePoints()) {
    const HxGePoint3d& from = v[corners[m.from]];
    // The point is placed in space along the original edge, not in the flattened plane: `along`
    // 0.25 lies a quarter of the way from `from` to `to`.
    made.push_back(from + (v[corners[m.to]] - from) * m.along);
  }
  const auto corner = [&](std::uint32_t i) {
    // With 8 shell vertices and 7 corners, point 3 becomes corners[3], while point 7, the first
    // made one, becomes 8 and so stands for made[0].
    return i < corners.size() ? corners[i] : numVertices + int(i - corners.size());
  };
  for (const auto& t : cut)
    triangles.push_back({corner(t[0]), corner(t[1]), corner(t[2])});
  return triangles;
}
} // namespace

// Draws the outline only: n points go out as a polyline of n + 1, the first repeated to close it.
// The normal is not used.
void HxGiGeometrySimplifier::polygonOut(int count, const HxGePoint3d* points, const HxGeVector3d*)
{
  if (count <= 0 || !points)
    return;
  std::vector<HxGePoint3d> outline(points, points + count);
  outline.push_back(points[0]);
  polylineOut(static_cast<int>(outline.size()), outline.data());
}

void HxGiGeometrySimplifier::triangleOut(const int* indices, const HxGeVector3d* pNormal)
{
  if (!indices || !m_pShellVertices)
    return;
  HxGePoint3d corners[3];
  for (int i = 0; i < 3; ++i) {
    // One index outside the shell drops the whole triangle; nothing is sent until all three
    // corners are known.
    if (indices[i] < 0 || indices[i] >= m_numShellVertices)
      return;
    corners[i] = m_pShellVertices[indices[i]];
  }
  polygonOut(3, corners, pNormal);
}

// Splits the face into loops, cuts them into triangles and sends each one on. Without shell
// vertices set, or with fewer than three usable corners in the outline, nothing goes out.
void HxGiGeometrySimplifier::shellFaceOut(int faceListSize, const int* faceList, const HxGeVector3d* pNormal)
{
  if (!faceList || !m_pShellVertices)
    return;
  const std::vector<std::vector<int>> loops = faceLoops(faceListSize, faceList, m_numShellVertices);
  if (loops.empty() || loops[0].size() < 3)
    return;
  std::vector<HxGePoint3d> made;
  bool tooCostly = false;
  const auto triangles = faceTriangles(loops, m_pShellVertices, m_numShellVertices, made, tooCostly);
  if (tooCostly) {
    // Its outlines show where it lies.
    ++m_facesOutlined;
    std::vector<HxGePoint3d> outline;
    for (const std::vector<int>& loop : loops) {
      outline.clear();
      for (const int index : loop)
        outline.push_back(m_pShellVertices[index]);
      // The loops do not repeat their first corner, so it is added to close the polyline. Empty
      // loops were dropped earlier, so front() is there.
      outline.push_back(outline.front());
      polylineOut(static_cast<int>(outline.size()), outline.data());
    }
    return;
  }
  for (const std::array<int, 3>& triangle : triangles) {
    // Indices from m_numShellVertices on mean made points, which triangleOut would refuse.
    if (std::all_of(triangle.begin(), triangle.end(), [&](int i) { return i < m_numShellVertices; })) {
      triangleOut(triangle.data(), pNormal);
      continue;
    }
    // A corner where edges cross is no vertex of the shell: the triangle goes out by its points.
    HxGePoint3d points[3];
    for (int k = 0; k < 3; ++k)
      points[k] = triangle[k] < m_numShellVertices ? m_pShellVertices[triangle[k]]
                                                   : made[std::size_t(triangle[k] - m_numShellVertices)];
    polygonOut(3, points, pNormal);
  }
}

// An extruded line of n points goes out as n + 2 polylines: itself, its far copy and one joining
// edge per point.
void HxGiGeometrySimplifier::polylineProc(int count, const HxGePoint3d* points, const HxGeVector3d*,
                                          const HxGeVector3d* pExtrusion)
{
  if (count <= 0 || !points)
    return;
  polylineOut(count, points);
  if (!pExtrusion || pExtrusion->length() <= kZeroLength)
    return;
  // Extruded: the far copy and the edges that join the two.
  std::vector<HxGePoint3d> far;
  for (int i = 0; i < count; ++i)
    far.push_back(points[i] + *pExtrusion);
  polylineOut(count, far.data());
  for (int i = 0; i < count; ++i) {
    const HxGePoint3d edge[2] = {points[i], far[i]};
    polylineOut(2, edge);
  }
}

void HxGiGeometrySimplifier::polygonProc(int count, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                                         const HxGeVector3d* pExtrusion)
{
  if (count <= 0 || !points)
    return;
  // Only an unextruded polygon of three or more points is filled. Any other is closed by hand and
  // drawn as a line, so an extruded square passes 5 points and yields 7 polylines.
  if (count >= 3 && m_fillMode && !pExtrusion) {
    polygonOut(count, points, pNormal);
    return;
  }
  std::vector<HxGePoint3d> outline(points, points + count);
  outline.push_back(points[0]);
  polylineProc(static_cast<int>(outline.size()), outline.data(), pNormal, pExtrusion);
}

// Open arcs, and all arcs while filling is off, go out as a curve; the rest become a polygon. The
// qualified call reaches this class's own ellipArcProc even where a derived class overrides it.
void HxGiGeometrySimplifier::sweepOut(const HxGePoint3d& center, const HxGeVector3d& majorAxis,
                                      const HxGeVector3d& minorAxis, double sweep, ArcType arcType)
{
  if (!m_circleArcFillMode || arcType == kOpenArc) {
    HxGiGeometrySimplifier::ellipArcProc(center, majorAxis, minorAxis, 0.0, sweep);
    return;
  }
  std::vector<HxGePoint3d> points =
      sampleArc(center, majorAxis, minorAxis, sweep, deviation(kHxGiMaxDevForCircle, center));
  // Short of a full turn, a sector gets the centre as an extra corner, while a chord arc needs
  // none, since closing the polygon draws its chord.
  if (std::fabs(sweep) < kTwoPi - kZeroLength) {
    if (arcType == kSectorArc)
      points.push_back(center);
  } else
    points.pop_back(); // a full turn closes by itself
  const HxGeVector3d normal = majorAxis.crossProduct(minorAxis).normal();
  polygonOut(static_cast<int>(points.size()), points.data(), &normal);
}

void HxGiGeometrySimplifier::circleProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                        const HxGeVector3d* pExtrusion)
{
  // Any start direction will do for a full circle, so one perpendicular to the normal is made up.
  // As a chord arc, it is filled when the fill mode is on.
  arcOut(center, radius, normal, normal.perpVector(), kTwoPi, kChordArc, pExtrusion);
}

void HxGiGeometrySimplifier::circleProc2(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                         const HxGeVector3d& startVector, const HxGeVector3d* pExtrusion)
{
  arcOut(center, radius, normal, startVector, kTwoPi, kChordArc, pExtrusion);
}

void HxGiGeometrySimplifier::circleProc(const HxGePoint3d& first, const HxGePoint3d& second, const HxGePoint3d& third,
                                        const HxGeVector3d* pExtrusion)
{
  HxGePoint3d center;
  HxGeVector3d normal;
  // Points on one line have no circle; they are drawn as the polyline through them.
  if (!circleThrough(first, second, third, center, normal)) {
    const HxGePoint3d points[3] = {first, second, third};
    polylineProc(3, points, nullptr, pExtrusion);
    return;
  }
  // The start vector is as long as the radius here; arcOut normalizes it.
  arcOut(center, (first - center).length(), normal, first - center, kTwoPi, kChordArc, pExtrusion);
}

void HxGiGeometrySimplifier::circularArcProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                             const HxGeVector3d& startVector, double sweep, ArcType arcType,
                                             const HxGeVector3d* pExtrusion)
{
  arcOut(center, radius, normal, startVector, sweep, arcType, pExtrusion);
}

// All circles and circular arcs come through here. It turns centre, normal and start direction
// into two axes as long as the radius, then picks between the extruded line and sweepOut. A
// negative radius counts by its size.
void HxGiGeometrySimplifier::arcOut(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                    const HxGeVector3d& startVector, double sweep, ArcType arcType,
                                    const HxGeVector3d* pExtrusion)
{
  const HxGeVector3d axis = normal.normal();
  const HxGeVector3d start = startVector.normal();
  // An arc without size or direction still leaves a mark: a line from the centre to itself, which
  // an extrusion stretches into a visible edge.
  if (std::fabs(radius) <= kZeroLength || axis.isZeroLength() || start.isZeroLength()) {
    const HxGePoint3d points[2] = {center, center};
    polylineProc(2, points, &normal, pExtrusion);
    return;
  }
  const HxGeVector3d majorAxis = start * std::fabs(radius);
  // Normal cross start makes a positive sweep turn counter-clockwise about the normal. It is
  // normalized again because a start vector not perpendicular to the normal gives a shorter
  // product.
  const HxGeVector3d minorAxis = axis.crossProduct(start).normal() * std::fabs(radius);
  // Extruded arcs are never filled and the arc type has no effect. A quarter turn in 8 pieces has
  // 9 points, so 11 polylines go out.
  if (pExtrusion && pExtrusion->length() > kZeroLength) {
    const std::vector<HxGePoint3d> points =
        sampleArc(center, majorAxis, minorAxis, sweep, deviation(kHxGiMaxDevForCircle, center));
    polylineProc(static_cast<int>(points.size()), points.data(), &normal, pExtrusion);
    return;
  }
  sweepOut(center, majorAxis, minorAxis, sweep, arcType);
}

void HxGiGeometrySimplifier::circularArcProc(const HxGePoint3d& start, const HxGePoint3d& point, const HxGePoint3d& end,
                                             ArcType arcType, const HxGeVector3d* pExtrusion)
{
  HxGePoint3d center;
  HxGeVector3d normal;
  // Without a circle through them, the three points are joined in order, so the middle one is
  // still passed.
  if (!circleThrough(start, point, end, center, normal)) {
    const HxGePoint3d points[3] = {start, point, end};
    polylineProc(3, points, nullptr, pExtrusion);
    return;
  }
  // The normal of the three points turns the arc from start through point to end.
  const double sweep = (start - center).angleTo(end - center, normal);
  arcOut(center, (start - center).length(), normal, start - center, sweep, arcType, pExtrusion);
}

void HxGiGeometrySimplifier::xlineProc(const HxGePoint3d& first, const HxGePoint3d& second)
{
  // Exactly the segment between the two given points goes out, and the same holds for rayProc.
  const HxGePoint3d points[2] = {first, second};
  polylineProc(2, points, nullptr, nullptr);
}

void HxGiGeometrySimplifier::rayProc(const HxGePoint3d& base, const HxGePoint3d& through)
{
  const HxGePoint3d points[2] = {base, through};
  polylineProc(2, points, nullptr, nullptr);
}

void HxGiGeometrySimplifier::setDeviation(const std::vector<double>& deviations)
{
  // The list is indexed by deviation kind. The general m_deviation follows its curve entry; a list
  // too short to have one leaves the earlier value standing.
  m_deviations = deviations;
  if (deviations.size() > size_t(kHxGiMaxDevForCurve))
    m_deviation = deviations[size_t(kHxGiMaxDevForCurve)];
}

// A kind beyond the end of the list gets the general value. The point plays no part, so the answer
// is the same everywhere.
double HxGiGeometrySimplifier::deviation(HxGiDeviationType type, const HxGePoint3d&) const
{
  if (type >= 0 && size_t(type) < m_deviations.size())
    return m_deviations[size_t(type)];
  return m_deviation;
}

// The angles are parameters of the two axes, so on an ellipse they are not the angles seen from
// the centre. An end below the start gives a negative sweep and is drawn backwards, not wrapped by
// a full turn.
void HxGiGeometrySimplifier::ellipArcProc(const HxGePoint3d& center, const HxGeVector3d& majorAxis,
                                          const HxGeVector3d& minorAxis, double startAngle, double endAngle)
{
  // Without deviations of its own kinds the sink keeps the fixed steps it always took.
  const double tolerance =
      m_deviations.empty()
          ? 0.0
          : deviation(isCircular(majorAxis, minorAxis) ? kHxGiMaxDevForCircle : kHxGiMaxDevForCurve, center);
  // With tolerance 0 the step stays at a sixteenth of a half turn, so a full ellipse goes out as
  // 33 points.
  const std::vector<HxGePoint3d> points =
      sampleArc(center, majorAxis, minorAxis, startAngle, endAngle - startAngle, tolerance);
  polylineOut(static_cast<int>(points.size()), points.data());
}

/*
 * Turns the groups of a HATCH record into point loops and pattern lines. One cursor goes forward
 * through the groups and is shared by the readers, so each must leave it just past what it
 * consumed for the next to start right. Paths are read first, each as a polyline or as a chain of
 * edges cut into points, then the source handles are stepped over, then the pattern lines follow.
 * Counts are upper limits: a loop also stops when the expected code is not under the cursor.
 */
#include "scene/HatchBoundary.h"

#include "ge/HxGePoint3d.h"

#include <cmath>

namespace dxfimport {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// Walks the groups in order: the hatch's values only mean something where they stand.
class GroupCursor
{
public:
  explicit GroupCursor(const std::vector<DxfGroup>& groups) : m_groups(groups) {}

  bool atEnd() const { return m_at >= m_groups.size(); }
  // The -1 at the end matches none of the codes asked for, so real() and integer() fall back there
  // instead of indexing past the groups.
  int code() const { return atEnd() ? -1 : m_groups[m_at].code; }
  void skip() { ++m_at; }
  // The value of the group with the code here, stepping over it; the fallback when the
  // group here has another code.
  double real(int code, double fallback = 0.0)
  {
    double value = fallback;
    // On another code the cursor stays put, which is how an optional group can be absent without
    // shifting the reads after it.
    if (this->code() == code) {
      parseReal(m_groups[m_at].value, value);
      ++m_at;
    }
    return value;
  }
  long long integer(int code, long long fallback = 0)
  {
    long long value = fallback;
    if (this->code() == code) {
      parseInteger(m_groups[m_at].value, value);
      ++m_at;
    }
    return value;
  }
  // Moves on to the next group of the code; false at the end.
  bool seek(int code)
  {
    while (!atEnd() && this->code() != code)
      ++m_at;
    return !atEnd();
  }

private:
  // Held by reference, so the record must outlive the cursor.
  const std::vector<DxfGroup>& m_groups;
  std::size_t m_at = 0;
};

// Counts read from the file bound how much is read; the groups run out long before.
constexpr long long kMaxCount = 1 << 22;

// Drops a point equal to the one before it, compared exactly: lines (0,0)-(1,0) and (1,0)-(1,1)
// give three points, not four.
void appendPoints(Loop& loop, const std::vector<Point2>& points)
{
  for (const Point2& p : points)
    if (loop.empty() || loop.back().x != p.x || loop.back().y != p.y)
      loop.push_back(p);
}

Loop polylinePath(GroupCursor& c, double facetResolution)
{
  // In a polyline path 72 is the bulge flag; in an edge path the same code is the edge's type.
  const bool bulged = c.integer(72) != 0;
  c.integer(73); // closed or not, a boundary path closes
  const long long count = std::min(c.integer(93), kMaxCount);
  std::vector<BulgeVertex> vertices;
  for (long long i = 0; i < count && c.code() == 10; ++i) {
    BulgeVertex v;
    v.point.x = c.real(10);
    v.point.y = c.real(20);
    if (bulged)
      v.bulge = c.real(42);
    vertices.push_back(v);
  }
  Loop loop;
  appendPoints(loop, bulgePolyline(vertices, true, facetResolution));
  return loop;
}

void splineEdge(GroupCursor& c, Loop& loop)
{
  const long long degree = c.integer(94, 3);
  c.integer(73);
  c.integer(74);
  const long long knotCount = std::min(c.integer(95), kMaxCount);
  const long long controlCount = std::min(c.integer(96), kMaxCount);
  std::vector<double> knots;
  for (long long i = 0; i < knotCount && c.code() == 40; ++i)
    knots.push_back(c.real(40));
  std::vector<HxGePoint3d> control;
  std::vector<double> weights;
  for (long long i = 0; i < controlCount && c.code() == 10; ++i) {
    const double x = c.real(10), y = c.real(20);
    control.emplace_back(x, y, 0.0);
    if (c.code() == 42)
      weights.push_back(c.real(42));
  }
  // Weights pair with control points by position, so an incomplete list is dropped whole.
  if (weights.size() != control.size())
    weights.clear();
  std::vector<Point2> points;
  for (const HxGePoint3d& p : nurbsPoints(int(degree), control, weights, knots, 64))
    points.push_back({p.x, p.y});
  // When the curve yields no points, its control polygon stands in, so the loop keeps an edge
  // here.
  if (points.empty())
    for (const HxGePoint3d& p : control)
      points.push_back({p.x, p.y});
  // Fit points and tangents that may follow are what the control points already show.
  const long long fitCount = std::min(c.integer(97), kMaxCount);
  for (long long i = 0; i < fitCount && c.code() == 11; ++i) {
    c.real(11);
    c.real(21);
  }
  appendPoints(loop, points);
}

Loop edgePath(GroupCursor& c, double facetResolution)
{
  const long long edges = std::min(c.integer(93), kMaxCount);
  Loop loop;
  for (long long i = 0; i < edges && c.code() == 72; ++i) {
    const long long type = c.integer(72);
    if (type == 1) {
      // Braces evaluate left to right, so x is read before y; the cursor depends on that order.
      const Point2 a{c.real(10), c.real(20)};
      const Point2 b{c.real(11), c.real(21)};
      appendPoints(loop, {a, b});
    } else if (type == 2 || type == 3) {
      const Point2 center{c.real(10), c.real(20)};
      const Point2 major = type == 3 ? Point2{c.real(11), c.real(21)} : Point2{};
      // The same group holds an arc's radius or an ellipse's ratio of axes.
      const double radiusOrRatio = c.real(40);
      double start = normalizedAngle(c.real(50) * kDegree), end = normalizedAngle(c.real(51) * kDegree);
      const bool counterClockwise = c.integer(73, 1) != 0;
      // Clockwise edges give their angles mirrored.
      if (counterClockwise) {
        // Keeps end past start across zero: 350 to 10 degrees becomes 350 to 370.
        end = start + counterClockwiseSweep(start, end);
      } else {
        start = -start;
        // The end lies below the start, so the edge runs clockwise: 30 to 90 degrees becomes -30
        // to -90.
        end = start - counterClockwiseSweep(-end, start);
      }
      if (type == 2)
        appendPoints(loop, arcPoints(center, radiusOrRatio, start, end, facetResolution));
      else
        appendPoints(loop, ellipsePoints(center, major, radiusOrRatio, start, end, facetResolution));
    } else if (type == 4) {
      splineEdge(c, loop);
    } else {
      // The length of an unknown edge can't be told, so the path ends with the edges read so far.
      break;
    }
  }
  // The loop closes implicitly, so a last point repeating the first is removed.
  if (loop.size() > 1 && loop.front().x == loop.back().x && loop.front().y == loop.back().y)
    loop.pop_back();
  return loop;
}

void readPattern(GroupCursor& c, HatchBoundary& hatch)
{
  const long long lines = std::min(c.integer(78), kMaxCount);
  for (long long i = 0; i < lines && c.code() == 53; ++i) {
    PatternLine line;
    line.angle = c.real(53) * kDegree;
    line.base.x = c.real(43);
    line.base.y = c.real(44);
    line.offset.x = c.real(45);
    line.offset.y = c.real(46);
    const long long dashes = std::min(c.integer(79), kMaxCount);
    for (long long k = 0; k < dashes && c.code() == 49; ++k)
      line.dashes.push_back(c.real(49));
    hatch.pattern.push_back(line);
  }
}

} // namespace

HatchBoundary readHatch(const DxfRecord& record, double facetResolution)
{
  HatchBoundary hatch;
  hatch.elevation = record.real(30);
  hatch.solid = record.integer(70) == 1;
  hatch.patternName = record.text(2);
  GroupCursor c(record.groups);
  if (!c.seek(91))
    return hatch;
  const long long loops = std::min(c.integer(91), kMaxCount);
  for (long long i = 0; i < loops && c.code() == 92; ++i) {
    const long long type = c.integer(92);
    Loop loop = (type & 2) ? polylinePath(c, facetResolution) : edgePath(c, facetResolution);
    // The boundary objects the path came from.
    const long long sources = std::min(c.integer(97), kMaxCount);
    for (long long k = 0; k < sources && c.code() == 330; ++k)
      c.skip();
    // Fewer than three points enclose no area; the path's groups are consumed all the same,
    // leaving the cursor ready for the next 92.
    if (loop.size() >= 3)
      hatch.loops.push_back(std::move(loop));
  }
  // Seeking steps over the groups between the paths and the pattern's line count.
  if (!hatch.solid && c.seek(78))
    readPattern(c, hatch);
  return hatch;
}

} // namespace dxfimport

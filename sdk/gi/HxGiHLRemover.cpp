// Hidden-line removal of a view's lines against its faces.
#include "gi/HxGiHLRemover.h"

#include "gi/HxCmEntityColor.h"
#include "gi/HxCmTransparency.h"

#include <algorithm>
#include <cmath>
#include <tuple>

// Faces and lines are gathered first and compared only when the visible parts are asked for.
// Polygons become triangles that carry a depth plane and a bounding box, and polylines become
// single segments. visiblePieces sorts the triangles into a grid, subtracts the covered stretches
// from each segment and joins what remains into runs, which flush hands to the destination before
// emptying the collection. Because hiding is decided this late, a face may arrive after the lines
// it covers, but it must arrive before the flush.
HX_CONS_DEFINE_MEMBERS(HxGiHLRemover, HxRxObject)

namespace {
// How far outside a face outline (device units) a point still counts as covered, so that
// lines along the outline of a face in front are hidden with it.
constexpr double kOutlineTolerance = 1e-6;
// Parameter steps below this join; visible parts shorter than kShortestPart device units
// (slivers left between the triangles of one face) are dropped.
constexpr double kParamTolerance = 1e-9;
constexpr double kShortestPart = 1e-4;
// Bounds the grid that sorts the faces by where they lie.
constexpr int kMostCellsASide = 256;

// Positive when the second vector lies anticlockwise of the first, zero when they are parallel.
double cross2d(double ax, double ay, double bx, double by)
{
  return ax * by - ay * bx;
}

// Narrows [lo, hi] to where v0 + t (v1 - v0) > bound; false when nothing is left.
bool keepAbove(double v0, double v1, double bound, double& lo, double& hi)
{
  // The value runs linearly along the segment, so one crossing splits it. With v0 = -1, v1 = 3 and
  // bound 0 the crossing is at t = 0.25, and [0, 1] shrinks to [0.25, 1].
  const double slope = v1 - v0;
  // A level value has no crossing to divide by: it is above the bound everywhere or nowhere.
  if (std::abs(slope) < 1e-300)
    return v0 > bound && lo < hi;
  const double t = (bound - v0) / slope;
  if (slope > 0.0)
    lo = std::max(lo, t);
  else
    hi = std::min(hi, t);
  return hi - lo > kParamTolerance;
}
} // namespace

void HxGiHLRemover::clear()
{
  m_triangles.clear();
  m_segments.clear();
  // Must go with the segments, or a line drawn again after a flush would be taken for a duplicate
  // and dropped.
  m_known.clear();
  m_polylines = 0;
  m_minDepth = m_maxDepth = 0.0;
}

void HxGiHLRemover::addFaces(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList)
{
  if (!vertices || !faceList || numVertices <= 0)
    return;
  // Each entry is a vertex count followed by that many indices. A count of 4 over a, b, c, d gives
  // the triangles abc and acd; a negative count adds none, but its indices are still stepped over.
  for (int pos = 0; pos < faceListSize;) {
    const int entry = faceList[pos];
    const int remaining = faceListSize - pos - 1;
    // Comparing before taking the absolute value also stops the one int that cannot be negated. A
    // zero count ends the list too.
    if (entry < -remaining || entry > remaining || entry == 0)
      break;
    const int count = std::abs(entry);
    for (int i = 2; entry > 0 && i < count; ++i) {
      const int a = faceList[pos + 1], b = faceList[pos + i], c = faceList[pos + i + 1];
      if (a >= 0 && b >= 0 && c >= 0 && a < numVertices && b < numVertices && c < numVertices)
        addTriangle(vertices[a], vertices[b], vertices[c]);
    }
    pos += count + 1;
  }
}

void HxGiHLRemover::addTriangle(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c)
{
  // The z part of the normal is twice the triangle's signed area on the page; the test below is
  // relative to the normal's length, so it does not depend on the triangle's size.
  const HxGeVector3d normal = (b - a).crossProduct(c - a);
  // A face seen edge-on covers nothing.
  if (std::abs(normal.z) <= 1e-12 * normal.length())
    return;
  Triangle t{a, b, c};
  // Solves the plane equation for z, so the depth at any x, y costs two multiplications. This
  // divides by normal.z, which is why edge-on triangles have to be gone by now.
  t.dzdx = -normal.x / normal.z;
  t.dzdy = -normal.y / normal.z;
  t.z0 = a.z - t.dzdx * a.x - t.dzdy * a.y;
  t.minX = std::min({a.x, b.x, c.x}), t.maxX = std::max({a.x, b.x, c.x});
  t.minY = std::min({a.y, b.y, c.y}), t.maxY = std::max({a.y, b.y, c.y});
  m_triangles.push_back(t);
  for (const HxGePoint3d* p : {&a, &b, &c}) {
    m_minDepth = std::min(m_minDepth, p->z);
    m_maxDepth = std::max(m_maxDepth, p->z);
  }
}

void HxGiHLRemover::addPolyline(int count, const HxGePoint3d* points, std::size_t tag)
{
  if (!points || count < 2)
    return;
  for (int i = 0; i + 1 < count; ++i) {
    const HxGePoint3d& a = points[i];
    const HxGePoint3d& b = points[i + 1];
    // Ordering the ends gives a segment and its reverse the same key. The ends must match exactly,
    // and the same segment under another tag is kept.
    const bool ordered = std::make_tuple(a.x, a.y, a.z) < std::make_tuple(b.x, b.y, b.z);
    const HxGePoint3d& lo = ordered ? a : b;
    const HxGePoint3d& hi = ordered ? b : a;
    if (!m_known.insert({double(tag), lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}).second) {
      // What follows no longer joins what came before.
      ++m_polylines;
      continue;
    }
    // The number marks an unbroken run. If B-C of A-B-C-D is a duplicate, A-B and C-D get
    // different numbers and are never joined across the gap.
    m_segments.push_back({a, b, tag, m_polylines});
    m_minDepth = std::min({m_minDepth, points[i].z, points[i + 1].z});
    m_maxDepth = std::max({m_maxDepth, points[i].z, points[i + 1].z});
  }
  ++m_polylines;
}

// Starts from the whole segment and cuts it down four times: by the three edges on the page, then
// by depth. A triangle is convex, so what it covers of a straight segment is a single interval.
bool HxGiHLRemover::hiddenBy(const Segment& s, const Triangle& t, Interval& hidden) const
{
  if (std::max(s.from.x, s.to.x) < t.minX - kOutlineTolerance ||
      std::min(s.from.x, s.to.x) > t.maxX + kOutlineTolerance ||
      std::max(s.from.y, s.to.y) < t.minY - kOutlineTolerance ||
      std::min(s.from.y, s.to.y) > t.maxY + kOutlineTolerance)
    return false;
  // Triangles may wind either way; the sign makes the inside of each edge positive for both.
  const double orientation = cross2d(t.b.x - t.a.x, t.b.y - t.a.y, t.c.x - t.a.x, t.c.y - t.a.y) > 0.0 ? 1.0 : -1.0;
  double lo = 0.0, hi = 1.0;
  const HxGePoint3d* corners[] = {&t.a, &t.b, &t.c};
  for (int i = 0; i < 3; ++i) {
    const HxGePoint3d& p = *corners[i];
    const HxGePoint3d& q = *corners[(i + 1) % 3];
    const double ex = q.x - p.x, ey = q.y - p.y;
    // Dividing by the edge length turns the cross product into a distance, so that the outline
    // tolerance is in device units.
    const double length = std::hypot(ex, ey);
    if (length <= 0.0)
      return false;
    // Signed distances of the segment's ends from the edge, positive inside.
    const double d0 = orientation * cross2d(ex, ey, s.from.x - p.x, s.from.y - p.y) / length;
    const double d1 = orientation * cross2d(ex, ey, s.to.x - p.x, s.to.y - p.y) / length;
    if (!keepAbove(d0, d1, -kOutlineTolerance, lo, hi))
      return false;
  }
  // In front where the face's depth exceeds the segment's by more than rounding.
  const double tolerance = 1e-7 * std::max(1.0, m_maxDepth - m_minDepth);
  // The difference in depth between plane and segment is linear along the segment, so its values
  // at the two ends are enough. The tolerance keeps a face from hiding lines that lie on it, such
  // as its own edges; it grows with the depth range, 5e-4 for a range of 5000.
  const double gap0 = t.dzdx * s.from.x + t.dzdy * s.from.y + t.z0 - s.from.z;
  const double gap1 = t.dzdx * s.to.x + t.dzdy * s.to.y + t.z0 - s.to.z;
  if (!keepAbove(gap0, gap1, tolerance, lo, hi))
    return false;
  hidden = {lo, hi};
  return true;
}

// Has to run before cellRange or candidatesFor, which read the grid members it sets.
void HxGiHLRemover::buildGrid(std::vector<std::vector<std::size_t>>& cells) const
{
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const Triangle& t : m_triangles) {
    minX = std::min(minX, t.minX), minY = std::min(minY, t.minY);
    maxX = std::max(maxX, t.maxX), maxY = std::max(maxY, t.maxY);
  }
  // About one cell per triangle: 100 triangles give 10 by 10 cells, while 100,000 would give 316 a
  // side and are held to 256. Without triangles there is one empty cell.
  m_gridSide = std::clamp(int(std::sqrt(double(m_triangles.size()))), 1, kMostCellsASide);
  m_gridX = minX, m_gridY = minY;
  // Cells are square, sized by the longer side of the faces' extent; the floor keeps the size
  // above zero for the divisions in cellRange.
  m_cellSize = std::max({maxX - minX, maxY - minY, 1e-9}) / m_gridSide;
  cells.assign(std::size_t(m_gridSide) * std::size_t(m_gridSide), {});
  for (std::size_t i = 0; i < m_triangles.size(); ++i) {
    const Triangle& t = m_triangles[i];
    const CellRange range = cellRange(t.minX, t.minY, t.maxX, t.maxY);
    for (int y = range.y0; y <= range.y1; ++y)
      for (int x = range.x0; x <= range.x1; ++x)
        cells[std::size_t(y) * std::size_t(m_gridSide) + std::size_t(x)].push_back(i);
  }
}

HxGiHLRemover::CellRange HxGiHLRemover::cellRange(double minX, double minY, double maxX, double maxY) const
{
  // Clamped while still a double, because a far-off or infinite quotient would not fit an int.
  // Positions outside the grid fall into its border cells.
  const auto cell = [this](double v, double origin) {
    const double c = std::floor((v - origin) / m_cellSize);
    return int(std::clamp(c, 0.0, double(m_gridSide - 1)));
  };
  // Widened by the same tolerance as hiddenBy, so that a line just outside a face still finds it.
  return {cell(minX - kOutlineTolerance, m_gridX), cell(minY - kOutlineTolerance, m_gridY),
          cell(maxX + kOutlineTolerance, m_gridX), cell(maxY + kOutlineTolerance, m_gridY)};
}

void HxGiHLRemover::candidatesFor(const Segment& s, const std::vector<std::vector<std::size_t>>& cells,
                                  std::vector<std::size_t>& seen, std::size_t stamp,
                                  std::vector<std::size_t>& out) const
{
  // A triangle may sit in several cells. Marking it with the segment's stamp lists it once without
  // resetting `seen` for every segment, provided each call brings a new stamp.
  out.clear();
  const CellRange range = cellRange(std::min(s.from.x, s.to.x), std::min(s.from.y, s.to.y), std::max(s.from.x, s.to.x),
                                    std::max(s.from.y, s.to.y));
  for (int y = range.y0; y <= range.y1; ++y)
    for (int x = range.x0; x <= range.x1; ++x)
      for (std::size_t i : cells[std::size_t(y) * std::size_t(m_gridSide) + std::size_t(x)])
        if (seen[i] != stamp) {
          seen[i] = stamp;
          out.push_back(i);
        }
}

std::vector<HxGiHLRemover::Interval> HxGiHLRemover::visibleParts(const Segment& s,
                                                                 const std::vector<std::size_t>& candidates) const
{
  std::vector<Interval> hidden;
  Interval part{};
  for (std::size_t i : candidates)
    if (hiddenBy(s, m_triangles[i], part))
      hidden.push_back(part);
  if (hidden.empty())
    return {{0.0, 1.0}};
  // With the intervals sorted by start, one pass finds the gaps. Hidden [0.2, 0.5] and [0.4, 0.7]
  // leave [0, 0.2] and [0.7, 1].
  std::sort(hidden.begin(), hidden.end(), [](const Interval& a, const Interval& b) { return a.from < b.from; });
  const double length = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
  std::vector<Interval> visible;
  double start = 0.0;
  const auto keep = [&](double from, double to) {
    if ((to - from) * length > kShortestPart)
      visible.push_back({from, to});
  };
  for (const Interval& h : hidden) {
    if (h.from > start)
      keep(start, h.from);
    // The maximum matters when an interval lies inside an earlier one: its end must not move the
    // start back.
    start = std::max(start, h.to);
  }
  if (start < 1.0)
    keep(start, 1.0);
  return visible;
}

std::vector<HxGiHLRemover::Piece> HxGiHLRemover::visiblePieces() const
{
  std::vector<Piece> pieces;
  std::vector<std::vector<std::size_t>> cells;
  buildGrid(cells);
  // Stamps are counted up before use, so the first is 1 and the initial 0 means not seen.
  std::vector<std::size_t> seen(m_triangles.size(), 0), candidates;
  std::size_t stamp = 0;
  // Whether the last piece reaches the end of the segment before: the next one joins it.
  bool open = false;
  std::size_t lastPolyline = 0;
  for (const Segment& s : m_segments) {
    if (s.polyline != lastPolyline)
      open = false;
    lastPolyline = s.polyline;
    const auto at = [&s](double t) { return s.from + (s.to - s.from) * t; };
    candidatesFor(s, cells, seen, ++stamp, candidates);
    const std::vector<Interval> parts = visibleParts(s, candidates);
    for (const Interval& part : parts) {
      // A part that carries on the open piece adds only its end point, since its start is already
      // there. Any other part begins a new piece.
      if (!(open && part.from <= kParamTolerance))
        pieces.push_back({s.tag, {at(part.from)}});
      pieces.back().points.push_back(at(part.to));
      open = false;
    }
    // A segment hidden entirely or at its end closes the run, so the next one starts a new piece.
    open = !parts.empty() && parts.back().to >= 1.0 - kParamTolerance;
  }
  return pieces;
}

std::vector<std::array<HxGePoint3d, 3>> HxGiHLRemover::coverOf(double minX, double minY, double maxX, double maxY,
                                                               const HxGePoint3d& anchor) const
{
  std::vector<std::array<HxGePoint3d, 3>> cover;
  const double tolerance = 1e-7 * std::max(1.0, m_maxDepth - m_minDepth);
  for (const Triangle& t : m_triangles) {
    // Compares bounding boxes only; boxes that just touch count as meeting.
    if (t.maxX < minX || t.minX > maxX || t.maxY < minY || t.minY > maxY)
      continue;
    // An item on the face itself (a label on a wall) stays in view.
    const double x = (std::max(minX, t.minX) + std::min(maxX, t.maxX)) / 2.0;
    // The depth is taken at the centre of the shared area: a box from 0 to 10 and a triangle from
    // 4 to 20 share 4 to 10, so x is 7.
    const double y = (std::max(minY, t.minY) + std::min(maxY, t.maxY)) / 2.0;
    if (t.dzdx * x + t.dzdy * y + t.z0 > anchor.z + tolerance)
      cover.push_back({t.a, t.b, t.c});
  }
  return cover;
}

void HxGiHLRemover::polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                 const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker)
{
  if (!m_enabled)
    return destination().polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
  // The marker serves as the tag and comes back out in flush; tags are unsigned, so a negative
  // marker is stored as 0.
  addPolyline(numPoints, vertexList, std::size_t(baseSubEntMarker < 0 ? 0 : baseSubEntMarker));
}

void HxGiHLRemover::polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                const HxGeVector3d* pExtrusion)
{
  if (!m_enabled)
    return destination().polygonProc(numPoints, vertexList, pNormal, pExtrusion);
  // A face hides what lies behind it and is not drawn itself.
  std::vector<int> faceList(size_t(numPoints) + 1);
  // Builds a face list of one loop: four points give 4, 0, 1, 2, 3.
  faceList[0] = numPoints;
  for (int i = 0; i < numPoints; ++i)
    faceList[size_t(i) + 1] = i;
  addFaces(numPoints, vertexList, int(faceList.size()), faceList.data());
}

void HxGiHLRemover::polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                                  const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                                  const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize)
{
  // Points are passed on at once even when the stage is enabled, so they reach the destination
  // ahead of the lines held for flush.
  destination().polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers,
                              pointSize);
}

void HxGiHLRemover::flush()
{
  for (const Piece& piece : visiblePieces())
    destination().polylineProc(int(piece.points.size()), piece.points.data(), nullptr, nullptr, int64_t(piece.tag));
  clear();
}

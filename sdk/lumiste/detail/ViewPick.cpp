/*
 * Takes the points of one geometry to device pixels, finds which of its parts meet a pick
 * rectangle and keeps the nearest of them. pickGeometry makes one Picker per call: project has to
 * run first, since the part tests look corners up by index in the points it stores, and take moves
 * the result out last. The free functions in between walk the face list or the mesh grid and
 * number the parts, while the Picker does the testing. Every hit goes through note, which compares
 * it with the nearest part so far.
 */
#include "lumiste/detail/ViewPick.h"

#include "ge/HxGeSegmentClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumiste {
namespace {

struct DevicePoint
{
  double x, y, depth;
  bool kept; // not cut away
};

// The borders count as inside, so a rectangle of zero width or height still takes a point lying
// exactly on it.
bool inRect(const DevicePoint& p, const PickRect& r)
{
  return p.x >= r.xMin && p.x <= r.xMax && p.y >= r.yMin && p.y <= r.yMax;
}

// Whether the segment meets the rectangle.
bool segmentMeetsRect(const DevicePoint& a, const DevicePoint& b, const PickRect& r)
{
  double t0, t1;
  return hxGeClipSegmentToRect(a.x, a.y, b.x, b.y, r.xMin, r.yMin, r.xMax, r.yMax, t0, t1);
}

// Barycentric coordinates of (x, y) in the triangle; false when outside or degenerate.
bool barycentric(const DevicePoint& a, const DevicePoint& b, const DevicePoint& c, double x, double y, double w[3])
{
  // d is twice the signed area, and dividing by it gives the same weights for either winding. For
  // a (0,0), b (4,0), c (0,4) and the point (1,1), d is 16 and the weights are 0.5, 0.25 and 0.25.
  const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
  if (d == 0.0)
    return false;
  w[0] = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
  w[1] = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
  w[2] = 1.0 - w[0] - w[1];
  return w[0] >= 0.0 && w[1] >= 0.0 && w[2] >= 0.0;
}

// How far (x, y) lies from the segment on the device.
double distanceToSegment(const DevicePoint& a, const DevicePoint& b, double x, double y)
{
  // `length` holds the squared length, which is what the projection divides by. From (0,0) to
  // (10,0) with the point (13,4), t is 1.3, clamped to 1, and the distance to that end is 5. A
  // segment of no length is measured from its start, without a division by zero.
  const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
  const double t = length > 0.0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
  return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

class Picker
{
public:
  Picker(const PickRect& rect) : m_rect(rect), m_cx((rect.xMin + rect.xMax) / 2), m_cy((rect.yMin + rect.yMax) / 2) {}

  void project(const GeometryRecord& g, const HxGeMatrix3d& toEye, const HxGeMatrix3d& eyeToDevice, const CutTest* cut)
  {
    m_points.reserve(g.points.size());
    bool anyKept = false;
    m_result.inside = true;
    for (const Vec3& v : g.points) {
      const HxGePoint3d eye = toEye.transformPoint(HxGePoint3d(v.x, v.y, v.z));
      const HxGePoint3d d = eyeToDevice.transformPoint(eye);
      // The cut is tested on the point as the geometry gives it, before any transform, and the
      // depth is the eye Z from before the step to the device.
      m_points.push_back({d.x, d.y, eye.z, !cut || cut->keeps(v)});
      if (m_points.back().kept) {
        anyKept = true;
        m_result.inside = m_result.inside && inRect(m_points.back(), m_rect);
      }
    }
    // Without this a geometry with no points, or with all of them cut away, would count as inside.
    m_result.inside = m_result.inside && anyKept;
  }

  // For each face the caller starts `crosses` at false and `inside` at true, passes both through
  // all the face's triangles and then hands them to closeFace.
  void triangle(std::int32_t face, std::size_t i0, std::size_t i1, std::size_t i2, bool& crosses, bool& inside)
  {
    const DevicePoint& a = m_points[i0];
    const DevicePoint& b = m_points[i1];
    const DevicePoint& c = m_points[i2];
    if (!a.kept && !b.kept && !c.kept)
      return;
    inside = inside && inRect(a, m_rect) && inRect(b, m_rect) && inRect(c, m_rect);
    double w[3];
    // A rectangle lying wholly within the triangle meets none of its sides, so only this test
    // finds it.
    const bool coversCentre = barycentric(a, b, c, m_cx, m_cy, w);
    const bool hit = coversCentre || segmentMeetsRect(a, b, m_rect) || segmentMeetsRect(b, c, m_rect) ||
                     segmentMeetsRect(c, a, m_rect);
    if (!hit)
      return;
    crosses = true;
    // Weights 0.5, 0.25 and 0.25 with depths -10, -6 and -6 give -8. Where the centre is not
    // covered, the corner nearest the eye gives the depth, even if that corner lies outside the
    // rectangle.
    const double depth =
        coversCentre ? w[0] * a.depth + w[1] * b.depth + w[2] * c.depth : std::max({a.depth, b.depth, c.depth});
    note(face, depth);
  }

  // By distance the segment nearest the centre wins, else the nearest to the eye.
  void segment(std::int32_t index, std::size_t i0, std::size_t i1, bool byDistance = false)
  {
    const DevicePoint& a = m_points[i0];
    const DevicePoint& b = m_points[i1];
    if (!a.kept && !b.kept)
      return;
    const bool inside = inRect(a, m_rect) && inRect(b, m_rect);
    if (segmentMeetsRect(a, b, m_rect)) {
      m_result.crossingFaces.push_back(index);
      // Without byDistance every hit has distance 0, so note decides by depth alone.
      note(index, std::max(a.depth, b.depth), byDistance ? distanceToSegment(a, b, m_cx, m_cy) : 0.0);
    }
    if (inside)
      m_result.insideFaces.push_back(index);
  }

  void closeFace(std::int32_t face, bool crosses, bool inside)
  {
    if (crosses)
      m_result.crossingFaces.push_back(face);
    if (inside)
      m_result.insideFaces.push_back(face);
  }

  // A point in the rectangle is both crossing and inside it.
  void points(bool byDistance)
  {
    m_result.parts = PickParts::Vertices;
    for (std::size_t i = 0; i < m_points.size(); ++i)
      if (m_points[i].kept && inRect(m_points[i], m_rect)) {
        const DevicePoint& p = m_points[i];
        note(std::int32_t(i), p.depth, byDistance ? std::hypot(p.x - m_cx, p.y - m_cy) : 0.0);
        m_result.crossingFaces.push_back(std::int32_t(i));
        m_result.insideFaces.push_back(std::int32_t(i));
      }
  }

  std::size_t count() const { return m_points.size(); }
  void setParts(PickParts parts) { m_result.parts = parts; }
  GeometryPick take() { return std::move(m_result); }

private:
  // The part nearest the centre is the nearest; between equals the one nearest the eye.
  void note(std::int32_t face, double depth, double distance = 0.0)
  {
    m_result.crosses = true;
    // Hits with distances 2, 1, 1 and depths -3, -9, -5 leave the third as the nearest. A hit
    // equal in both leaves the earlier one in place.
    if (distance < m_nearestDistance || (distance == m_nearestDistance && depth > m_result.nearestDepth)) {
      m_nearestDistance = distance;
      m_result.nearestDepth = depth;
      m_result.nearestFace = face;
    }
  }

  PickRect m_rect;
  double m_cx, m_cy;
  std::vector<DevicePoint> m_points;
  double m_nearestDistance = std::numeric_limits<double>::infinity();
  GeometryPick m_result;
};

void pickShell(const GeometryRecord& g, Picker& picker)
{
  std::int32_t face = 0;
  // The face number grows with every record, skipped ones too, so that it stays the record's
  // position in the list.
  for (std::size_t i = 0; i < g.faces.size(); ++face) {
    const std::size_t n = std::size_t(std::abs(g.faces[i]));
    const std::size_t first = i + 1;
    i = first + n;
    // A record with fewer than three corners has no area to hit. One that runs past the end of the
    // list is not read, and as i is then beyond the end the loop stops.
    if (n < 3 || i > g.faces.size())
      continue;
    bool crosses = false, inside = true;
    // The face is split into a fan from its first corner: four corners give the triangles 0 1 2
    // and 0 2 3.
    for (std::size_t k = 1; k + 1 < n; ++k)
      picker.triangle(face, std::size_t(g.faces[first]), std::size_t(g.faces[first + k]),
                      std::size_t(g.faces[first + k + 1]), crosses, inside);
    picker.closeFace(face, crosses, inside);
  }
}

// Each face record gives one edge per side, short and open records too, so that the
// indexes count as the scene counts the edges it keeps looks for.
void pickShellEdges(const GeometryRecord& g, Picker& picker)
{
  std::int32_t edge = 0;
  for (std::size_t i = 0; i < g.faces.size();) {
    const std::size_t n = std::size_t(std::abs(g.faces[i]));
    const std::size_t first = i + 1;
    i = first + n;
    if (i > g.faces.size())
      break;
    // After a triangle with edges 0 to 2, a face of four corners has edges 3 to 6, the last one
    // closing back to its first corner. A single-corner record uses up a number but has no segment
    // to test.
    for (std::size_t k = 0; k < n; ++k, ++edge)
      if (n > 1)
        picker.segment(edge, std::size_t(g.faces[first + k]), std::size_t(g.faces[first + (k + 1) % n]), true);
  }
}

void pickMeshEdges(const GeometryRecord& g, Picker& picker)
{
  if (g.shape->rows < 2 || g.shape->columns < 2)
    return;
  for (std::uint32_t r = 0; r + 1 < g.shape->rows; ++r)
    for (std::uint32_t c = 0; c + 1 < g.shape->columns; ++c) {
      // With 3 columns, the quad at row 1, column 0 is quad 2, so its edges are 8 to 11 and its
      // corners are the points 3, 4, 7 and 6.
      const std::int32_t edge = 4 * std::int32_t(r * (g.shape->columns - 1) + c);
      const std::size_t i00 = r * g.shape->columns + c, i01 = i00 + 1, i10 = i00 + g.shape->columns, i11 = i10 + 1;
      picker.segment(edge, i00, i01, true);
      picker.segment(edge + 1, i01, i11, true);
      picker.segment(edge + 2, i11, i10, true);
      picker.segment(edge + 3, i10, i00, true);
    }
}

void pickMesh(const GeometryRecord& g, Picker& picker)
{
  if (g.shape->rows < 2 || g.shape->columns < 2)
    return;
  for (std::uint32_t r = 0; r + 1 < g.shape->rows; ++r)
    for (std::uint32_t c = 0; c + 1 < g.shape->columns; ++c) {
      const std::int32_t face = std::int32_t(r * (g.shape->columns - 1) + c);
      const std::size_t i00 = r * g.shape->columns + c, i01 = i00 + 1, i10 = i00 + g.shape->columns, i11 = i10 + 1;
      bool crosses = false, inside = true;
      // The two triangles share the diagonal from i00 to i11 and one pair of flags, so closeFace
      // lists the quad at most once in each list.
      picker.triangle(face, i00, i01, i11, crosses, inside);
      picker.triangle(face, i00, i11, i10, crosses, inside);
      picker.closeFace(face, crosses, inside);
    }
}

} // namespace

GeometryPick pickGeometry(const GeometryRecord& geometry, const HxGeMatrix3d& toEye, const HxGeMatrix3d& eyeToDevice,
                          const PickRect& rect, const CutTest* cut, PickParts parts)
{
  Picker picker(rect);
  picker.project(geometry, toEye, eyeToDevice, cut);
  const bool faceted = geometry.type == GeometryType::Shell || geometry.type == GeometryType::ProgressiveMesh ||
                       geometry.type == GeometryType::Mesh;
  if (faceted && parts == PickParts::Vertices) {
    picker.points(true);
    return picker.take();
  }
  if (faceted && parts == PickParts::Edges) {
    picker.setParts(PickParts::Edges);
    if (geometry.type == GeometryType::Mesh)
      pickMeshEdges(geometry, picker);
    else
      pickShellEdges(geometry, picker);
    return picker.take();
  }
  switch (geometry.type) {
  case GeometryType::Shell:
  case GeometryType::ProgressiveMesh: pickShell(geometry, picker); break;
  case GeometryType::Mesh: pickMesh(geometry, picker); break;
  case GeometryType::Polyline:
    // Written as i + 1 < count because count() - 1 would wrap round for a polyline without points.
    for (std::size_t i = 0; i + 1 < picker.count(); ++i)
      picker.segment(std::int32_t(i), i, i + 1);
    break;
  case GeometryType::PointCloud: picker.points(false); break;
  // A fresh result also drops the `inside` flag that project may have set.
  default: return GeometryPick();
  }
  return picker.take();
}

} // namespace lumiste

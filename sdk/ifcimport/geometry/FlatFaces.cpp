#include "geometry/FlatFaces.h"

#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

namespace ifcimport {
namespace {

using Triangle = std::array<std::uint32_t, 3>;

constexpr std::uint32_t kNone = ~std::uint32_t{0};

// A flat face: its triangles, the unit normal of the largest, and its outline as loops of
// corners in turn, counter-clockwise about the normal outside and clockwise around holes.
struct Face
{
  std::vector<std::uint32_t> triangles;
  Vec3 normal;
  std::vector<std::vector<std::uint32_t>> loops;
  bool merged = false; // triangulated again from its outline
};

// Where a corner stands in a face's outline: the face and the corners before and after it.
struct OutlineCorner
{
  std::uint32_t face = kNone, before = kNone, after = kNone;
};

// The first two places of a corner in the merged faces' outlines, and how many there are.
struct OutlineCorners
{
  std::array<OutlineCorner, 2> corners;
  std::uint8_t count = 0;

  void add(const OutlineCorner& corner)
  {
    if (count < 2)
      corners[count] = corner;
    count = static_cast<std::uint8_t>(std::min(count + 1, 3));
  }
};

// The faces whose triangles use a corner: the first two, and whether there are more.
struct FacesAtCorner
{
  std::uint32_t first = kNone, second = kNone;
  bool more = false;

  void add(std::uint32_t face)
  {
    if (first == kNone || first == face)
      first = face;
    else if (second == kNone || second == face)
      second = face;
    else
      more = true;
  }
  int count() const { return (first != kNone) + (second != kNone) + more; }
};

class FlatFaceMerger
{
public:
  FlatFaceMerger(Mesh& mesh, double tolerance) : m_mesh(mesh), m_tolerance(tolerance) {}

  void run()
  {
    findNeighbours();
    gatherFaces();
    findFacesAtCorners();
    m_next.assign(m_mesh.points.size(), kNone);
    m_mark.assign(m_mesh.points.size(), 0);
    for (std::uint32_t f = 0; f < m_faces.size(); ++f)
      m_faces[f].merged = m_faces[f].triangles.size() > 1 && traceOutline(f) && ownsItsInside(f);
    findDroppedCorners();
    triangulateMergedFaces();
    std::vector<Triangle> triangles;
    for (std::size_t f = 0; f < m_faces.size(); ++f) {
      if (m_faces[f].merged)
        triangles.insert(triangles.end(), m_outlines[f].begin(), m_outlines[f].end());
      else
        for (const std::uint32_t t : m_faces[f].triangles)
          triangles.push_back(m_mesh.triangles[t]);
    }
    m_mesh.triangles = std::move(triangles);
    m_mesh.dropUnusedPoints();
  }

private:
  Vec3 corner(std::uint32_t t, int k) const { return m_mesh.points[m_mesh.triangles[t][k]]; }

  Vec3 normalOf(std::uint32_t t) const { return cross(corner(t, 1) - corner(t, 0), corner(t, 2) - corner(t, 0)); }

  // The triangle across each side, or kNone where no single triangle runs back along it. The
  // sides are listed by the corner they leave, a handful per corner.
  void findNeighbours()
  {
    const auto count = static_cast<std::uint32_t>(m_mesh.triangles.size());
    std::vector<std::uint32_t> first(m_mesh.points.size() + 1, 0); // each corner's sides start there
    for (const Triangle& t : m_mesh.triangles)
      for (const std::uint32_t c : t)
        ++first[c + 1];
    std::partial_sum(first.begin(), first.end(), first.begin());
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    std::vector<std::uint32_t> sides(3 * std::size_t{count}); // the triangle of each, by its start
    for (std::uint32_t t = 0; t < count; ++t)
      for (const std::uint32_t c : m_mesh.triangles[t])
        sides[fill[c]++] = t;
    // The triangle whose side runs from `from` to `to`, or kNone for none or several.
    const auto sideFrom = [&](std::uint32_t from, std::uint32_t to) {
      std::uint32_t found = kNone;
      int seen = 0;
      for (std::uint32_t i = first[from]; i < first[from + 1]; ++i) {
        const Triangle& t = m_mesh.triangles[sides[i]];
        const int k = t[0] == from ? 0 : t[1] == from ? 1 : 2;
        if (t[(k + 1) % 3] == to) {
          found = sides[i];
          ++seen;
        }
      }
      return seen == 1 ? found : kNone;
    };
    m_across.assign(count, {kNone, kNone, kNone});
    for (std::uint32_t t = 0; t < count; ++t)
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t a = m_mesh.triangles[t][k], b = m_mesh.triangles[t][(k + 1) % 3];
        if (sideFrom(a, b) == t)
          m_across[t][k] = sideFrom(b, a);
      }
  }

  // Faces grown from the largest triangle not yet taken, across sides, over the triangles that
  // face its way with every corner within the tolerance of its plane. Measuring each against
  // the first plane keeps a face from drifting round a finely cut curve, or over a sliver
  // along a crease into the next face.
  void gatherFaces()
  {
    const auto count = static_cast<std::uint32_t>(m_mesh.triangles.size());
    std::vector<std::uint32_t> bySize(count);
    std::vector<double> size(count);
    for (std::uint32_t t = 0; t < count; ++t) {
      const double twiceArea = length(normalOf(t));
      size[t] = std::isnan(twiceArea) ? 0.0 : twiceArea; // overflowed to no number: grows no face
    }
    std::iota(bySize.begin(), bySize.end(), 0u);
    std::stable_sort(bySize.begin(), bySize.end(), [&](std::uint32_t l, std::uint32_t r) { return size[l] > size[r]; });
    m_faceOf.assign(count, kNone);
    for (const std::uint32_t seed : bySize) {
      if (m_faceOf[seed] != kNone)
        continue;
      const auto f = static_cast<std::uint32_t>(m_faces.size());
      m_faces.emplace_back();
      Face& face = m_faces.back();
      face.normal = normalized(normalOf(seed));
      const Vec3 origin = corner(seed, 0);
      m_faceOf[seed] = f;
      face.triangles.push_back(seed);
      for (std::size_t i = 0; i < face.triangles.size() && size[seed] > 0.0; ++i)
        for (const std::uint32_t u : m_across[face.triangles[i]])
          if (u != kNone && m_faceOf[u] == kNone && liesIn(u, face.normal, origin)) {
            m_faceOf[u] = f;
            face.triangles.push_back(u);
          }
      std::sort(face.triangles.begin(), face.triangles.end());
    }
    // Faces in the order of their first triangles, as the mesh had them.
    std::vector<std::uint32_t> order(m_faces.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t l, std::uint32_t r) { return m_faces[l].triangles[0] < m_faces[r].triangles[0]; });
    std::vector<Face> faces;
    faces.reserve(m_faces.size());
    std::vector<std::uint32_t> renamed(m_faces.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
      renamed[order[i]] = i;
      faces.push_back(std::move(m_faces[order[i]]));
    }
    m_faces = std::move(faces);
    for (std::uint32_t& f : m_faceOf)
      f = renamed[f];
  }

  bool liesIn(std::uint32_t t, Vec3 normal, Vec3 origin) const
  {
    if (dot(normalOf(t), normal) <= 0.0)
      return false;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(dot(normal, corner(t, k) - origin)) > m_tolerance)
        return false;
    return true;
  }

  // The sides of the face with no triangle of the face across them, chained into loops. A
  // corner where the outline meets itself, or an outline that does not close, leaves the face
  // as it is.
  bool traceOutline(std::uint32_t f)
  {
    Face& face = m_faces[f];
    std::vector<std::uint32_t>& starts = m_starts;
    starts.clear();
    bool simple = true;
    for (const std::uint32_t t : face.triangles)
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t across = m_across[t][k];
        if (across != kNone && m_faceOf[across] == f)
          continue;
        const std::uint32_t a = m_mesh.triangles[t][k];
        simple = simple && m_next[a] == kNone;
        m_next[a] = m_mesh.triangles[t][(k + 1) % 3];
        starts.push_back(a);
      }
    for (std::size_t i = 0; simple && i < starts.size(); ++i) {
      if (m_mark[starts[i]])
        continue;
      std::vector<std::uint32_t> loop;
      for (std::uint32_t c = starts[i]; simple && (loop.empty() || c != starts[i]); c = m_next[c]) {
        simple = !m_mark[c] && m_next[c] != kNone;
        m_mark[c] = 1;
        loop.push_back(c);
      }
      simple = simple && loop.size() >= 3;
      face.loops.push_back(std::move(loop));
    }
    for (const std::uint32_t c : starts)
      m_next[c] = kNone, m_mark[c] = 0;
    if (!simple)
      face.loops.clear();
    return !face.loops.empty();
  }

  // Whether the corner lies on the straight line between its neighbours, inside it.
  bool isOnLineBetween(std::uint32_t before, std::uint32_t c, std::uint32_t after) const
  {
    const Vec3 a = m_mesh.points[before], p = m_mesh.points[c], b = m_mesh.points[after];
    const Vec3 d = b - a;
    const double l = length(d);
    return l > 0.0 && dot(p - a, b - p) > 0.0 && length(cross(d, p - a)) <= m_tolerance * l;
  }

  void findFacesAtCorners()
  {
    m_facesAt.assign(m_mesh.points.size(), {});
    for (std::uint32_t t = 0; t < m_mesh.triangles.size(); ++t)
      for (const std::uint32_t c : m_mesh.triangles[t])
        m_facesAt[c].add(m_faceOf[t]);
  }

  // Whether no other face uses a corner inside the face's outline (a sliver left in it), which
  // its new triangles would leave out.
  bool ownsItsInside(std::uint32_t f)
  {
    for (const auto& loop : m_faces[f].loops)
      for (const std::uint32_t c : loop)
        m_mark[c] = 1;
    bool owns = true;
    for (const std::uint32_t t : m_faces[f].triangles)
      for (const std::uint32_t c : m_mesh.triangles[t])
        owns = owns && (m_mark[c] || m_facesAt[c].count() == 1);
    for (const auto& loop : m_faces[f].loops)
      for (const std::uint32_t c : loop)
        m_mark[c] = 0;
    return owns;
  }

  // The outline corners that two merged faces alone share, each in a straight line of both
  // outlines between the same two neighbours: leaving them out of both keeps the faces' sides
  // running along each other.
  void findDroppedCorners()
  {
    m_outlineAt.assign(m_mesh.points.size(), {});
    for (std::uint32_t f = 0; f < m_faces.size(); ++f)
      if (m_faces[f].merged)
        for (const auto& loop : m_faces[f].loops)
          for (std::size_t i = 0; i < loop.size(); ++i)
            m_outlineAt[loop[i]].add({f, loop[(i + loop.size() - 1) % loop.size()], loop[(i + 1) % loop.size()]});
    m_dropped.assign(m_mesh.points.size(), 0);
    for (std::uint32_t c = 0; c < m_mesh.points.size(); ++c) {
      const OutlineCorners& at = m_outlineAt[c];
      if (m_facesAt[c].count() != 2 || at.count != 2 || at.corners[0].face == at.corners[1].face)
        continue;
      const OutlineCorner &one = at.corners[0], &other = at.corners[1];
      m_dropped[c] =
          one.before == other.after && one.after == other.before && isOnLineBetween(one.before, c, one.after);
    }
  }

  // Triangulates every merged face from its outline. A face that fails keeps its triangles and
  // its corners, and the faces that shared a dropped corner with it are triangulated again.
  void triangulateMergedFaces()
  {
    m_outlines.assign(m_faces.size(), {});
    std::vector<std::uint32_t> pending;
    for (std::uint32_t f = 0; f < m_faces.size(); ++f)
      if (m_faces[f].merged)
        pending.push_back(f);
    while (!pending.empty()) {
      std::vector<std::uint32_t> failed;
      for (const std::uint32_t f : pending)
        if (!triangulateOutline(m_faces[f], m_outlines[f])) {
          m_faces[f].merged = false;
          failed.push_back(f);
        }
      std::unordered_set<std::uint32_t> again;
      for (const std::uint32_t f : failed)
        for (const auto& loop : m_faces[f].loops)
          for (const std::uint32_t c : loop)
            if (m_dropped[c]) {
              m_dropped[c] = 0;
              for (const OutlineCorner& at : m_outlineAt[c].corners)
                if (m_faces[at.face].merged)
                  again.insert(at.face);
            }
      pending.assign(again.begin(), again.end());
      std::sort(pending.begin(), pending.end());
    }
  }

  // The face's outline (less its dropped corners) triangulated, when that covers the face's
  // own area with triangles that all face its way.
  bool triangulateOutline(const Face& face, std::vector<Triangle>& out) const
  {
    std::size_t outline = 0, dropped = 0;
    for (const auto& loop : face.loops)
      for (const std::uint32_t c : loop) {
        ++outline;
        dropped += m_dropped[c];
      }
    // Triangles over the outline's corners alone already: nothing to gain.
    if (dropped == 0 && face.triangles.size() + 2 == outline + 2 * (face.loops.size() - 1)) {
      out.clear();
      out.reserve(face.triangles.size());
      for (const std::uint32_t t : face.triangles)
        out.push_back(m_mesh.triangles[t]);
      return true;
    }
    const Vec3 n = face.normal;
    const Vec3 u = normalized(std::fabs(n.x) < 0.9 ? cross(Vec3{1, 0, 0}, n) : cross(Vec3{0, 1, 0}, n));
    const Vec3 v = cross(n, u);
    const auto flat = [&](std::uint32_t c) { return Vec2{dot(m_mesh.points[c], u), dot(m_mesh.points[c], v)}; };
    Region region;
    std::vector<std::uint32_t> corners; // the region's points, the outer loop's first
    std::vector<std::vector<std::uint32_t>> holes;
    double outlineArea = 0.0, perimeter = 0.0;
    for (const auto& loop : face.loops) {
      std::vector<std::uint32_t> kept;
      kept.reserve(loop.size());
      for (const std::uint32_t c : loop)
        if (!m_dropped[c])
          kept.push_back(c);
      if (kept.size() < 3)
        return false;
      std::vector<Vec2> points;
      points.reserve(kept.size());
      for (const std::uint32_t c : kept)
        points.push_back(flat(c));
      for (std::size_t i = 0; i < kept.size(); ++i)
        perimeter += length(m_mesh.points[kept[i]] - m_mesh.points[kept[(i + 1) % kept.size()]]);
      const double area = signedArea(points);
      outlineArea += area;
      if (area > 0.0) {
        if (!region.outer.empty())
          return false; // two outer loops: not one face
        region.outer = std::move(points);
        corners.insert(corners.begin(), kept.begin(), kept.end());
      } else {
        region.holes.push_back(std::move(points));
        holes.push_back(std::move(kept));
      }
    }
    if (region.outer.empty())
      return false;
    for (const auto& hole : holes)
      corners.insert(corners.end(), hole.begin(), hole.end());
    double faceArea = 0.0;
    for (const std::uint32_t t : face.triangles)
      faceArea += dot(normalOf(t), n) / 2.0;
    const double slack = 1e-9 * faceArea + m_tolerance * perimeter;
    if (std::fabs(outlineArea - faceArea) > slack)
      return false;
    std::vector<MadeCorner> made;
    const auto triangles = triangulate(region, made);
    if (!made.empty() || triangles.size() + 2 != corners.size() + 2 * holes.size())
      return false;
    double covered = 0.0;
    out.clear();
    out.reserve(triangles.size());
    for (const auto& t : triangles) {
      const Triangle corner3{corners[t[0]], corners[t[1]], corners[t[2]]};
      const double area = cross(flat(corner3[1]) - flat(corner3[0]), flat(corner3[2]) - flat(corner3[0])) / 2.0;
      if (area < -slack)
        return false;
      covered += std::fabs(area);
      out.push_back(corner3);
    }
    return std::fabs(covered - faceArea) <= slack;
  }

  Mesh& m_mesh;
  double m_tolerance;
  std::vector<std::array<std::uint32_t, 3>> m_across; // per triangle, the one across each side
  std::vector<std::uint32_t> m_faceOf;                // per triangle
  std::vector<FacesAtCorner> m_facesAt;               // per point
  std::vector<OutlineCorners> m_outlineAt;            // per point, its places in merged faces' outlines
  std::vector<std::uint32_t> m_next;                  // per point, the next along the outline being traced
  std::vector<std::uint32_t> m_starts;                // scratch: where one face's outline sides start
  std::vector<char> m_mark;                           // per point, scratch for one face at a time
  std::vector<Face> m_faces;
  std::vector<char> m_dropped;                   // per point: left out of the outlines it lies on
  std::vector<std::vector<Triangle>> m_outlines; // per merged face, its new triangles
};

} // namespace

void mergeFlatFaces(Mesh& mesh, double tolerance)
{
  // A coordinate that is not a finite number has no plane to be judged by (nor an order to
  // sort triangles by their size): such a mesh is left as it is.
  const auto finite = [](Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
  if (mesh.triangles.size() < 2 || !std::isfinite(tolerance) ||
      !std::all_of(mesh.points.begin(), mesh.points.end(), finite))
    return;
  FlatFaceMerger(mesh, tolerance).run();
}

} // namespace ifcimport

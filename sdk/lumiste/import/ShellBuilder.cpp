/*
 * Converts loose triangles into an indexed shell. Corners pass through a pool that hands out
 * vertex indices, the winding is then matched to the stored normal if asked, and the faces are
 * written as a count of 3 and three indices. Vertex normals come last, because they are computed
 * from the finished points and the final winding.
 */
#include "lumiste/import/ShellBuilder.h"

#include <cmath>
#include <map>
#include <tuple>

namespace lumiste {
namespace {

Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(const Vec3& a, const Vec3& b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Follows the right-hand rule over a, b, c, so exchanging two corners flips its sign; the winding
// check in buildShell relies on this.
Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c) { return cross(sub(b, a), sub(c, a)); }

// Vertices merge only when their coordinates compare equal, with no tolerance. NaN would break the
// ordering std::map needs; readStl drops triangles with non-finite vertices.
struct VecLess
{
  bool operator()(const Vec3& a, const Vec3& b) const
  {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  }
};

class VertexPool
{
public:
  VertexPool(std::vector<Vec3>& points, bool unify) : m_points(points), m_unify(unify) {}

  std::int32_t index(const Vec3& p)
  {
    if (m_unify)
    {
      // The size before the push is the index the new point will get, so the entry is right only
      // if push_back follows directly when the key was new.
      auto [it, added] = m_index.emplace(p, static_cast<std::int32_t>(m_points.size()));
      if (!added)
        return it->second;
    }
    m_points.push_back(p);
    return static_cast<std::int32_t>(m_points.size() - 1);
  }

private:
  // Held by reference: buildShell may move the vector away only after the last call of index().
  std::vector<Vec3>& m_points;
  bool m_unify;
  std::map<Vec3, std::int32_t, VecLess> m_index;
};

void computeVertexNormals(GeometryRecord& shell)
{
  shell.normals.assign(shell.points.size(), Vec3{});
  // Steps over the count and three indices of each face. Without shared vertices each one belongs
  // to a single face, and the result is flat rather than smoothed.
  for (std::size_t i = 0; i < shell.faces.size(); i += 4) // faces are triangles here
  {
    const std::int32_t f[3] = {shell.faces[i + 1], shell.faces[i + 2], shell.faces[i + 3]};
    // Area-weighted: the cross product's length is twice the face's area.
    const Vec3 n = faceNormal(shell.points[f[0]], shell.points[f[1]], shell.points[f[2]]);
    for (int k = 0; k < 3; ++k)
    {
      Vec3& acc = shell.normals[f[k]];
      acc = {acc.x + n.x, acc.y + n.y, acc.z + n.z};
    }
  }
  for (Vec3& n : shell.normals)
  {
    const double len = std::sqrt(dot(n, n));
    // A sum of zero, from faces without area or ones that cancel out, can't be normalized and
    // becomes the z axis.
    n = len > 0.0 ? Vec3{n.x / len, n.y / len, n.z / len} : Vec3{0.0, 0.0, 1.0};
  }
}

} // namespace

GeometryRecord buildShell(const std::vector<StlTriangle>& triangles, const ShellOptions& options)
{
  GeometryRecord shell;
  shell.type = GeometryType::Shell;
  std::vector<std::int32_t> faces;
  faces.reserve(triangles.size() * 4);
  std::vector<Vec3> points;
  VertexPool pool(points, options.unifyVertices);
  for (const StlTriangle& t : triangles)
  {
    std::int32_t a = pool.index(t.vertices[0]);
    std::int32_t b = pool.index(t.vertices[1]);
    std::int32_t c = pool.index(t.vertices[2]);
    // Corners (0,0,0), (1,0,0), (0,1,0) with the stored normal (0,0,-1) give a product of -1, so b
    // and c are exchanged. A product of 0, as from a zero normal, leaves the winding alone.
    if (options.fixNormals && dot(faceNormal(t.vertices[0], t.vertices[1], t.vertices[2]), t.normal) < 0.0)
      std::swap(b, c);
    faces.insert(faces.end(), {3, a, b, c});
  }
  shell.points = std::move(points);
  shell.faces = std::move(faces);
  if (options.normalsAtVertices)
    computeVertexNormals(shell);
  return shell;
}

} // namespace lumiste

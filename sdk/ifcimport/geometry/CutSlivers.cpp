#include "geometry/CutSlivers.h"

#include "geometry/BoxGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ifcimport {
namespace {

double distanceToSegment(Vec3 p, Vec3 a, Vec3 b)
{
  const Vec3 d = b - a;
  const double l2 = dot(d, d);
  const double t = l2 > 0.0 ? std::clamp(dot(p - a, d) / l2, 0.0, 1.0) : 0.0;
  return length(p - (a + d * t));
}

double distanceToTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c)
{
  const Vec3 n = cross(b - a, c - a);
  const double n2 = dot(n, n);
  if (n2 > 0.0) {
    // The foot of the point on the plane, when it lies within every side.
    const double height = dot(p - a, n) / std::sqrt(n2);
    const Vec3 q = p - n * (dot(p - a, n) / n2);
    if (dot(cross(b - a, q - a), n) >= 0.0 && dot(cross(c - b, q - b), n) >= 0.0 && dot(cross(a - c, q - c), n) >= 0.0)
      return std::fabs(height);
  }
  return std::min({distanceToSegment(p, a, b), distanceToSegment(p, b, c), distanceToSegment(p, c, a)});
}

// The cutters' triangles with a grid over their boxes.
class CutterSurface
{
public:
  explicit CutterSurface(const std::vector<Mesh>& cutters) : m_grid(boxesOf(cutters)) {}

  bool within(Vec3 p, double reach) const
  {
    bool near = false;
    m_grid.visitOverlapping(Box3{p, p}, reach, [&](std::uint32_t i) {
      const auto& [a, b, c] = m_triangles[i];
      near = near || distanceToTriangle(p, a, b, c) <= reach;
    });
    return near;
  }

private:
  std::vector<Box3> boxesOf(const std::vector<Mesh>& cutters)
  {
    std::vector<Box3> boxes;
    for (const Mesh& cutter : cutters)
      for (const auto& t : cutter.triangles) {
        m_triangles.push_back({cutter.points[t[0]], cutter.points[t[1]], cutter.points[t[2]]});
        Box3 box;
        for (const std::uint32_t i : t)
          box.add(cutter.points[i]);
        boxes.push_back(box);
      }
    return boxes;
  }

  std::vector<std::array<Vec3, 3>> m_triangles;
  BoxGrid m_grid;
};

// The piece of each triangle: triangles that share a corner are in one piece.
std::vector<std::uint32_t> piecesOf(const Mesh& mesh, std::uint32_t& count)
{
  std::vector<std::uint32_t> parent(mesh.points.size());
  std::iota(parent.begin(), parent.end(), 0u);
  const auto root = [&](std::uint32_t i) {
    while (parent[i] != i)
      i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const auto& t : mesh.triangles)
    for (int k = 1; k < 3; ++k)
      parent[root(t[k])] = root(t[0]);
  std::vector<std::uint32_t> pieceOfPoint(mesh.points.size(), ~0u), piece(mesh.triangles.size());
  count = 0;
  for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
    std::uint32_t& p = pieceOfPoint[root(mesh.triangles[i][0])];
    if (p == ~0u)
      p = count++;
    piece[i] = p;
  }
  return piece;
}

} // namespace

void dropCutSlivers(Mesh& cut, const std::vector<Mesh>& cutters, double reach)
{
  if (cutters.empty() || !(reach > 0.0) || cut.triangles.empty())
    return;
  std::uint32_t count = 0;
  const std::vector<std::uint32_t> piece = piecesOf(cut, count);
  if (count < 2)
    return;
  // A piece is a sliver until a corner or the middle of one of its triangles lies beyond the
  // reach (a wall between two doors has its corners on the doors' sides), or it is thicker
  // than the reach: twice its volume over its area is the thickness of a flat piece.
  const CutterSurface surface(cutters);
  std::vector<char> sliver(count, 1);
  std::vector<double> volume(count, 0.0), area(count, 0.0);
  for (std::size_t i = 0; i < cut.triangles.size(); ++i) {
    const auto& t = cut.triangles[i];
    const Vec3 a = cut.points[t[0]], b = cut.points[t[1]], c = cut.points[t[2]];
    volume[piece[i]] += dot(a - cut.points[cut.triangles.front()[0]], cross(b - a, c - a)) / 6.0;
    area[piece[i]] += length(cross(b - a, c - a)) / 2.0;
    if (!sliver[piece[i]])
      continue;
    for (const Vec3 p : {a, b, c, (a + b + c) * (1.0 / 3.0)})
      if (!surface.within(p, reach)) {
        sliver[piece[i]] = 0;
        break;
      }
  }
  for (std::uint32_t k = 0; k < count; ++k)
    sliver[k] = sliver[k] && 2.0 * std::fabs(volume[k]) <= reach * area[k];
  if (std::all_of(sliver.begin(), sliver.end(), [](char s) { return s != 0; }) ||
      std::none_of(sliver.begin(), sliver.end(), [](char s) { return s != 0; }))
    return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cut.triangles.size(); ++i)
    if (!sliver[piece[i]])
      cut.triangles[kept++] = cut.triangles[i];
  cut.triangles.resize(kept);
  cut.dropUnusedPoints();
}

} // namespace ifcimport

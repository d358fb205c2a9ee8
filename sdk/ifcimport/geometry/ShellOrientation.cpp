#include "geometry/ShellOrientation.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace ifcimport {
namespace {

// One side of a triangle, by the corners it joins (the lower first) and whether the triangle
// runs along it from the lower to the higher.
struct Side
{
  std::uint32_t low, high, triangle;
  bool forward;

  bool sameSide(const Side& o) const { return low == o.low && high == o.high; }
};

// The corners of each triangle as indices of distinct positions.
std::vector<std::array<std::uint32_t, 3>> cornersByPosition(const Mesh& mesh)
{
  std::map<std::tuple<double, double, double>, std::uint32_t> ids;
  std::vector<std::uint32_t> idOf(mesh.points.size());
  for (std::size_t i = 0; i < mesh.points.size(); ++i) {
    const Vec3& p = mesh.points[i];
    idOf[i] = ids.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<std::uint32_t>(ids.size())).first->second;
  }
  std::vector<std::array<std::uint32_t, 3>> corners(mesh.triangles.size());
  for (std::size_t t = 0; t < corners.size(); ++t)
    for (int k = 0; k < 3; ++k)
      corners[t][k] = idOf[mesh.triangles[t][k]];
  return corners;
}

// The sides of the triangles with corners apart, sorted so that a side's uses lie together.
std::vector<Side> sidesOf(const std::vector<std::array<std::uint32_t, 3>>& corners)
{
  std::vector<Side> sides;
  sides.reserve(corners.size() * 3);
  for (std::uint32_t t = 0; t < corners.size(); ++t) {
    const auto& c = corners[t];
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
      continue; // no area: it bounds nothing
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = c[k], b = c[(k + 1) % 3];
      sides.push_back({std::min(a, b), std::max(a, b), t, a < b});
    }
  }
  std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) {
    return std::tie(a.low, a.high, a.triangle) < std::tie(b.low, b.high, b.triangle);
  });
  return sides;
}

// Each triangle's neighbours across its sides, with whether the two run the same way along
// it; false when a side is not shared by exactly two triangles.
bool neighbours(const std::vector<Side>& sides, std::vector<std::vector<std::pair<std::uint32_t, bool>>>& out)
{
  for (std::size_t i = 0; i < sides.size();) {
    std::size_t j = i;
    while (j < sides.size() && sides[j].sameSide(sides[i]))
      ++j;
    if (j - i != 2)
      return false;
    const Side &a = sides[i], &b = sides[i + 1];
    const bool same = a.forward == b.forward;
    out[a.triangle].emplace_back(b.triangle, same);
    out[b.triangle].emplace_back(a.triangle, same);
    i = j;
  }
  return true;
}

double signedVolume(const Mesh& mesh, const std::vector<std::uint32_t>& piece, const std::vector<char>& turned)
{
  const Vec3 o = mesh.points[mesh.triangles[piece.front()][0]];
  double volume = 0.0;
  for (const std::uint32_t t : piece) {
    Vec3 a = mesh.points[mesh.triangles[t][0]] - o, b = mesh.points[mesh.triangles[t][1]] - o,
         c = mesh.points[mesh.triangles[t][2]] - o;
    if (turned[t])
      std::swap(b, c);
    volume += dot(a, cross(b, c)) / 6.0;
  }
  return volume;
}

} // namespace

bool orientClosedShell(Mesh& mesh)
{
  if (mesh.triangles.size() < 4)
    return false;
  const std::vector<Side> sides = sidesOf(cornersByPosition(mesh));
  std::vector<std::vector<std::pair<std::uint32_t, bool>>> next(mesh.triangles.size());
  if (sides.empty() || !neighbours(sides, next))
    return false;
  // Each closed piece is walked from one of its triangles, each neighbour turned to run back
  // along the side it shares; a neighbour met again the wrong way makes the shell one-sided.
  std::vector<char> seen(mesh.triangles.size(), 0), turned(mesh.triangles.size(), 0);
  std::vector<std::vector<std::uint32_t>> pieces;
  for (std::uint32_t start = 0; start < mesh.triangles.size(); ++start) {
    if (seen[start] || next[start].empty())
      continue;
    std::vector<std::uint32_t> piece{start};
    seen[start] = 1;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const std::uint32_t t = piece[i];
      for (const auto& [n, same] : next[t]) {
        const char want = static_cast<char>(turned[t] ^ same);
        if (!seen[n]) {
          seen[n] = 1;
          turned[n] = want;
          piece.push_back(n);
        } else if (turned[n] != want)
          return false;
      }
    }
    pieces.push_back(std::move(piece));
  }
  for (const auto& piece : pieces)
    if (signedVolume(mesh, piece, turned) < 0.0)
      for (const std::uint32_t t : piece)
        turned[t] ^= 1;
  bool changed = false;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    if (turned[t]) {
      std::swap(mesh.triangles[t][1], mesh.triangles[t][2]);
      changed = true;
    }
  return changed;
}

} // namespace ifcimport

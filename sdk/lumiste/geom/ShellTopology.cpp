#include "lumiste/geom/ShellTopology.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <queue>
#include <utility>

namespace lumiste {

namespace {

using Face = std::vector<std::int32_t>;

// One id per place: vertices with equal coordinates share the smallest index among them.
std::vector<std::int32_t> weldedIds(const std::vector<HxGePoint3d>& vertices)
{
  std::map<std::array<double, 3>, std::int32_t> first;
  std::vector<std::int32_t> ids(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i)
    ids[i] = first.emplace(std::array<double, 3>{vertices[i].x, vertices[i].y, vertices[i].z}, std::int32_t(i))
                 .first->second;
  return ids;
}

bool parseFaces(const std::vector<std::int32_t>& list, std::size_t vertexCount, std::vector<Face>& faces)
{
  for (std::size_t i = 0; i < list.size();) {
    const std::int32_t count = list[i];
    if (count < 0 || list.size() - i - 1 < std::size_t(count))
      return false;
    Face face(list.begin() + std::ptrdiff_t(i) + 1, list.begin() + std::ptrdiff_t(i) + 1 + count);
    for (std::int32_t index : face)
      if (index < 0 || std::size_t(index) >= vertexCount)
        return false;
    faces.push_back(std::move(face));
    i += std::size_t(count) + 1;
  }
  return true;
}

// Drops corners at the place of the corner before them; a face left with fewer than three
// places is degenerate (empty).
Face withoutRepeatedCorners(const Face& face, const std::vector<std::int32_t>& ids)
{
  Face kept;
  for (std::int32_t index : face)
    if (kept.empty() || ids[std::size_t(index)] != ids[std::size_t(kept.back())])
      kept.push_back(index);
  while (kept.size() > 1 && ids[std::size_t(kept.front())] == ids[std::size_t(kept.back())])
    kept.pop_back();
  if (kept.size() < 3)
    kept.clear();
  return kept;
}

// The face's places from its smallest, in its own direction: equal for a face repeated in
// either direction once both are put the same way round.
std::vector<std::int32_t> faceKey(const Face& face, const std::vector<std::int32_t>& ids)
{
  std::vector<std::int32_t> places;
  for (std::int32_t index : face)
    places.push_back(ids[std::size_t(index)]);
  std::rotate(places.begin(), std::min_element(places.begin(), places.end()), places.end());
  std::vector<std::int32_t> reversed(places.rbegin(), places.rend());
  std::rotate(reversed.begin(), std::min_element(reversed.begin(), reversed.end()), reversed.end());
  return std::min(places, reversed);
}

struct EdgeUse
{
  std::size_t face;
  bool forward; // walked from the smaller place to the greater
};

using EdgeMap = std::map<std::pair<std::int32_t, std::int32_t>, std::vector<EdgeUse>>;

EdgeMap edgesOf(const std::vector<Face>& faces, const std::vector<std::int32_t>& ids)
{
  EdgeMap edges;
  for (std::size_t f = 0; f < faces.size(); ++f)
    for (std::size_t i = 0; i < faces[f].size(); ++i) {
      const std::int32_t a = ids[std::size_t(faces[f][i])], b = ids[std::size_t(faces[f][(i + 1) % faces[f].size()])];
      edges[{std::min(a, b), std::max(a, b)}].push_back({f, a < b});
    }
  return edges;
}

double signedVolume(const std::vector<Face>& faces, const std::vector<std::size_t>& part,
                    const std::vector<HxGePoint3d>& vertices)
{
  double volume = 0.0;
  for (std::size_t f : part)
    for (std::size_t i = 1; i + 1 < faces[f].size(); ++i) {
      const HxGePoint3d& a = vertices[std::size_t(faces[f][0])];
      const HxGeVector3d b = vertices[std::size_t(faces[f][i])].asVector();
      const HxGeVector3d c = vertices[std::size_t(faces[f][i + 1])].asVector();
      volume += a.asVector().dotProduct(b.crossProduct(c));
    }
  return volume / 6.0;
}

// Turns the faces of each connected part to agree with its first face; false when the
// faces cannot agree (a one-sided surface).
bool orient(std::vector<Face>& faces, const EdgeMap& edges, const std::vector<std::int32_t>& ids,
            std::vector<std::vector<std::size_t>>& parts, bool& turned)
{
  std::vector<std::vector<std::size_t>> neighbours(faces.size());
  for (const auto& [edge, uses] : edges)
    if (uses.size() == 2) {
      neighbours[uses[0].face].push_back(uses[1].face);
      neighbours[uses[1].face].push_back(uses[0].face);
    }
  const auto direction = [&](std::size_t f, std::int32_t a, std::int32_t b) {
    for (std::size_t i = 0; i < faces[f].size(); ++i) {
      const std::int32_t p = ids[std::size_t(faces[f][i])], q = ids[std::size_t(faces[f][(i + 1) % faces[f].size()])];
      if (p == a && q == b)
        return 1;
      if (p == b && q == a)
        return -1;
    }
    return 0;
  };
  std::vector<bool> seen(faces.size(), false);
  for (std::size_t start = 0; start < faces.size(); ++start) {
    if (seen[start])
      continue;
    parts.emplace_back();
    std::queue<std::size_t> open;
    open.push(start);
    seen[start] = true;
    while (!open.empty()) {
      const std::size_t f = open.front();
      open.pop();
      parts.back().push_back(f);
      for (std::size_t i = 0; i < faces[f].size(); ++i) {
        const std::int32_t a = ids[std::size_t(faces[f][i])], b = ids[std::size_t(faces[f][(i + 1) % faces[f].size()])];
        const auto found = edges.find({std::min(a, b), std::max(a, b)});
        if (found->second.size() != 2)
          continue;
        const std::size_t g = found->second[0].face == f ? found->second[1].face : found->second[0].face;
        const bool agrees = direction(g, a, b) == -1;
        if (seen[g]) {
          if (!agrees)
            return false;
          continue;
        }
        if (!agrees) {
          std::reverse(faces[g].begin(), faces[g].end());
          turned = true;
        }
        seen[g] = true;
        open.push(g);
      }
    }
  }
  return true;
}

// Newell's normal of a face, unit length; zero for a face without area.
HxGeVector3d faceNormal(const Face& face, const std::vector<HxGePoint3d>& vertices)
{
  HxGeVector3d n(0.0, 0.0, 0.0);
  for (std::size_t i = 0; i < face.size(); ++i) {
    const HxGePoint3d& a = vertices[std::size_t(face[i])];
    const HxGePoint3d& b = vertices[std::size_t(face[(i + 1) % face.size()])];
    n += HxGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  const double length = n.length();
  return length > 0.0 ? n / length : n;
}

} // namespace

ShellTopologyCheck checkAndFixShellTopology(const std::vector<HxGePoint3d>& vertices, std::vector<std::int32_t>& list)
{
  ShellTopologyCheck check;
  std::vector<Face> parsed;
  if (!parseFaces(list, vertices.size(), parsed))
    return check;
  const std::vector<std::int32_t> ids = weldedIds(vertices);
  std::vector<Face> faces;
  std::map<std::vector<std::int32_t>, bool> keys;
  for (const Face& face : parsed) {
    Face kept = withoutRepeatedCorners(face, ids);
    if (!kept.empty() && keys.emplace(faceKey(kept, ids), true).second)
      faces.push_back(std::move(kept));
  }
  bool changed = faces != parsed;
  const EdgeMap edges = edgesOf(faces, ids);
  bool manifold = !faces.empty();
  for (const auto& [edge, uses] : edges)
    manifold = manifold && uses.size() == 2;
  std::vector<std::vector<std::size_t>> parts;
  const bool oriented = orient(faces, edges, ids, parts, changed);
  check.closed = manifold && oriented;
  if (check.closed)
    for (const std::vector<std::size_t>& part : parts)
      if (signedVolume(faces, part, vertices) < 0.0) {
        for (std::size_t f : part)
          std::reverse(faces[f].begin(), faces[f].end());
        changed = true;
      }
  if (changed) {
    list.clear();
    for (const Face& face : faces) {
      list.push_back(std::int32_t(face.size()));
      list.insert(list.end(), face.begin(), face.end());
    }
  }
  check.repaired = changed;
  return check;
}

std::vector<std::pair<std::int32_t, std::int32_t>>
shellFeatureEdges(const std::vector<HxGePoint3d>& vertices, const std::vector<std::vector<std::int32_t>>& faces,
                  double creaseDegrees)
{
  const std::vector<std::int32_t> ids = weldedIds(vertices);
  std::vector<HxGeVector3d> normals;
  normals.reserve(faces.size());
  for (const Face& face : faces)
    normals.push_back(faceNormal(face, vertices));
  const double creaseCosine = std::cos(creaseDegrees * 3.14159265358979323846 / 180.0);
  // Every face's edges as one sorted array, each edge's uses side by side: a shell of
  // millions of faces is drawn with edges, and a map node and a vector per edge would take
  // several times the shell itself.
  struct HalfEdge
  {
    std::int32_t low, high;
    std::uint32_t face : 31;
    std::uint32_t forward : 1; // walked from the smaller place to the greater
  };
  static_assert(sizeof(HalfEdge) == 12, "three words a half-edge");
  std::vector<HalfEdge> halves;
  std::size_t corners = 0;
  for (const Face& face : faces)
    corners += face.size();
  halves.reserve(corners);
  for (std::size_t f = 0; f < faces.size(); ++f)
    for (std::size_t i = 0; i < faces[f].size(); ++i) {
      const std::int32_t a = ids[std::size_t(faces[f][i])], b = ids[std::size_t(faces[f][(i + 1) % faces[f].size()])];
      halves.push_back({std::min(a, b), std::max(a, b), std::uint32_t(f), a < b ? 1u : 0u});
    }
  std::sort(halves.begin(), halves.end(), [](const HalfEdge& x, const HalfEdge& y) {
    return x.low != y.low ? x.low < y.low : x.high != y.high ? x.high < y.high : x.face < y.face;
  });
  std::vector<std::pair<std::int32_t, std::int32_t>> result;
  for (std::size_t first = 0, end = 0; first < halves.size(); first = end) {
    const HalfEdge& edge = halves[first];
    for (end = first + 1; end < halves.size() && halves[end].low == edge.low && halves[end].high == edge.high;)
      ++end;
    if (edge.low == edge.high)
      continue;
    if (end - first == 2) {
      const HalfEdge& other = halves[first + 1];
      const HxGeVector3d& a = normals[edge.face];
      const HxGeVector3d& b = normals[other.face];
      if (a.isZeroLength() || b.isZeroLength())
        continue;
      // Neighbours that walk their shared edge the same way face opposite ways.
      const double sign = edge.forward != other.forward ? 1.0 : -1.0;
      if (sign * a.dotProduct(b) >= creaseCosine)
        continue;
    }
    result.emplace_back(edge.low, edge.high);
  }
  return result;
}

} // namespace lumiste

#include "lumiste/geom/ShellTopology.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>
#include <queue>
#include <utility>

namespace lumiste {

namespace {

using Face = std::vector<std::int32_t>;

// Orders coordinates as numbers, -0 with 0, with every NaN after them and equal to each other:
// a strict weak order even for points that are not finite.
int compareCoordinate(double a, double b)
{
  const bool aNan = std::isnan(a), bNan = std::isnan(b);
  if (aNan || bNan)
    return int(aNan) - int(bNan);
  return a < b ? -1 : b < a ? 1 : 0;
}

std::vector<std::int32_t> weldedPointIds(const CoordinateView& vertices);

// One id per place: vertices with equal coordinates share the smallest index among them.
// Pooled vertices that are the same point are at the same place: the pool's points are
// welded (fewer by as many times as a mesher repeats its corners), and each vertex takes the
// first vertex at its point's place.
std::vector<std::int32_t> weldedIds(const CoordinateView& vertices)
{
  if (!vertices.isPooled())
    return weldedPointIds(vertices);
  std::size_t poolSize = 0;
  for (std::size_t v = 0; v < vertices.size(); ++v)
    poolSize = std::max(poolSize, vertices.poolPlace(v) + 1);
  const std::vector<std::int32_t> places = weldedPointIds(vertices.pool(poolSize));
  std::vector<std::int32_t> firstAt(poolSize, -1);
  std::vector<std::int32_t> ids(vertices.size());
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    std::int32_t& first = firstAt[std::size_t(places[vertices.poolPlace(v)])];
    if (first < 0)
      first = std::int32_t(v);
    ids[v] = first;
  }
  return ids;
}

// Sorting the indexes by place takes a word a vertex where a tree of places would take a
// node of several.
std::vector<std::int32_t> weldedPointIds(const CoordinateView& vertices)
{
  std::vector<std::int32_t> order(vertices.size());
  std::iota(order.begin(), order.end(), 0);
  const auto compare = [&](std::int32_t i, std::int32_t j) {
    const HxGePoint3d a = vertices.point(std::size_t(i)), b = vertices.point(std::size_t(j));
    if (const int c = compareCoordinate(a.x, b.x))
      return c;
    if (const int c = compareCoordinate(a.y, b.y))
      return c;
    return compareCoordinate(a.z, b.z);
  };
  std::sort(order.begin(), order.end(), [&](std::int32_t i, std::int32_t j) {
    const int c = compare(i, j);
    return c != 0 ? c < 0 : i < j;
  });
  std::vector<std::int32_t> ids(vertices.size());
  for (std::size_t k = 0, first = 0; k < order.size(); ++k) {
    if (compare(order[first], order[k]) != 0)
      first = k;
    ids[std::size_t(order[k])] = order[first];
  }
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
HxGeVector3d faceNormal(const std::int32_t* corners, std::size_t count, const CoordinateView& vertices)
{
  HxGeVector3d n(0.0, 0.0, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    const HxGePoint3d a = vertices.point(std::size_t(corners[i]));
    const HxGePoint3d b = vertices.point(std::size_t(corners[(i + 1) % count]));
    n += HxGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  const double length = n.length();
  return length > 0.0 ? n / length : n;
}

// One face's walk along an edge, kept with the edge's smaller place: the greater place, the
// face, and whether the face walks from the smaller place to the greater.
struct EdgeWalk
{
  std::int32_t high;
  std::uint32_t at : 31;
  std::uint32_t forward : 1;
};
static_assert(sizeof(EdgeWalk) == 8, "two words a walk");
constexpr std::size_t kMaxFacePosition = (std::size_t(1) << 31) - 1;

} // namespace

ShellTopologyCheck checkAndFixShellTopology(const std::vector<HxGePoint3d>& vertices, std::vector<std::int32_t>& list)
{
  ShellTopologyCheck check;
  std::vector<Face> parsed;
  if (!parseFaces(list, vertices.size(), parsed))
    return check;
  const std::vector<std::int32_t> ids = weldedIds(CoordinateView(vertices));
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

std::vector<std::pair<std::int32_t, std::int32_t>> shellFeatureEdges(const CoordinateView& vertices,
                                                                     const FaceListView& faces, double creaseDegrees)
{
  // A face is named by the place of its count in the list: its normal is found again from
  // there when an edge needs it, rather than kept for every face.
  if (faces.size() > kMaxFacePosition)
    throw std::length_error("face list too long for its edges to be found");
  const std::vector<std::int32_t> ids = weldedIds(vertices);
  const auto forEachEdge = [&](auto&& visit) {
    std::uint32_t next = 0;
    faces.forEachFace([&](const std::int32_t* corners, std::size_t count) {
      const std::uint32_t at = next;
      next += std::uint32_t(count + 1);
      for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t a = ids[std::size_t(corners[i])], b = ids[std::size_t(corners[(i + 1) % count])];
        if (a != b)
          visit(std::min(a, b), EdgeWalk{std::max(a, b), at, a < b ? 1u : 0u});
      }
    });
  };
  // The uses of every edge grouped by the edge's smaller place, one array with offsets: a
  // shell of millions of faces is drawn with edges, and a node per edge would take several
  // times the shell itself.
  std::vector<std::uint32_t> start(vertices.size() + 1, 0);
  forEachEdge([&](std::int32_t low, const EdgeWalk&) { ++start[std::size_t(low) + 1]; });
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<EdgeWalk> uses(start.back());
  {
    std::vector<std::uint32_t> filled(start.begin(), start.end() - 1);
    forEachEdge([&](std::int32_t low, const EdgeWalk& use) { uses[filled[std::size_t(low)]++] = use; });
  }
  std::vector<std::int32_t> corners;
  const auto normalAt = [&](std::uint32_t at) {
    corners.resize(std::size_t(std::abs(faces.at(at))));
    for (std::size_t k = 0; k < corners.size(); ++k)
      corners[k] = faces.at(at + 1 + k);
    return faceNormal(corners.data(), corners.size(), vertices);
  };
  const double creaseCosine = std::cos(creaseDegrees * 3.14159265358979323846 / 180.0);
  std::vector<std::pair<std::int32_t, std::int32_t>> result;
  for (std::size_t low = 0; low < vertices.size(); ++low) {
    const auto begin = uses.begin() + std::ptrdiff_t(start[low]), end = uses.begin() + std::ptrdiff_t(start[low + 1]);
    std::sort(begin, end,
              [](const EdgeWalk& x, const EdgeWalk& y) { return x.high != y.high ? x.high < y.high : x.at < y.at; });
    for (auto first = begin, next = begin; first != end; first = next) {
      for (next = first + 1; next != end && next->high == first->high;)
        ++next;
      if (next - first == 2) {
        const HxGeVector3d a = normalAt(first->at), b = normalAt((first + 1)->at);
        if (a.isZeroLength() || b.isZeroLength())
          continue;
        // Neighbours that walk their shared edge the same way face opposite ways.
        const double sign = first->forward != (first + 1)->forward ? 1.0 : -1.0;
        if (sign * a.dotProduct(b) >= creaseCosine)
          continue;
      }
      result.emplace_back(std::int32_t(low), first->high);
    }
  }
  return result;
}

} // namespace lumiste

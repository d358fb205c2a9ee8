/*
 * Picks the edges of a shell worth drawing as lines: borders, creases and changes between
 * up-facing and down-facing faces. Vertices at equal positions are first welded to one index, so
 * that faces with separate copies of a vertex still share edges. One walk over the face list then
 * records a normal per face and the uses of each edge. The edges are judged only after that walk,
 * when all their uses are known.
 */
#include "export/ShellFeatureEdges.h"

#include "ge/HxGeVector3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace SX_PDF_2D_EXPORT {
namespace {
// One side of an edge: the face that has it and whether it runs from the lower vertex.
struct EdgeUse
{
  int face;
  bool forward;
};

// The same index for every vertex at the same place.
std::vector<int> weldedIndices(int numVertices, const HxGePoint3d* vertices)
{
  // Positions must match exactly, with no tolerance; the lowest index wins, so vertices 0 and 4 at
  // one point both become 0.
  std::map<std::tuple<double, double, double>, int> first;
  std::vector<int> welded(static_cast<size_t>(numVertices), 0);
  for (int i = 0; i < numVertices; ++i)
    welded[size_t(i)] = first.emplace(std::make_tuple(vertices[i].x, vertices[i].y, vertices[i].z), i).first->second;
  return welded;
}

// Newell's normal of a loop, unit length (zero for a degenerate loop).
HxGeVector3d loopNormal(const std::vector<int>& loop, const HxGePoint3d* vertices)
{
  HxGeVector3d n(0.0, 0.0, 0.0);
  for (size_t i = 0; i < loop.size(); ++i) {
    const HxGePoint3d& a = vertices[loop[i]];
    const HxGePoint3d& b = vertices[loop[(i + 1) % loop.size()]];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  const double length = n.length();
  return length > 0.0 ? n / length : n;
}

bool isFeature(const std::vector<EdgeUse>& uses, const std::vector<HxGeVector3d>& normals, double creaseCosine)
{
  // One use marks a border; three or more mark a junction without a single pair of faces to
  // compare.
  if (uses.size() != 2)
    return true;
  const HxGeVector3d& a = normals[size_t(uses[0].face)];
  const HxGeVector3d& b = normals[size_t(uses[1].face)];
  if (a.isZeroLength() || b.isZeroLength())
    return false;
  // Faces of opposite windings may face either way: the planes' angle decides alone.
  const double cosine = a.dotProduct(b);
  // With a 30 degree crease the limit is about 0.866: planes 45 degrees apart (0.707) give a
  // feature, 10 degrees apart (0.985) do not.
  if (std::fabs(cosine) < creaseCosine)
    return true;
  // Neighbours wound alike run their shared edge in opposite directions; only then can the signs
  // of their normals' z be compared.
  const bool sameWinding = uses[0].forward != uses[1].forward;
  return sameWinding && (a.z > 0.0) != (b.z > 0.0);
}
} // namespace

std::vector<std::pair<HxGePoint3d, HxGePoint3d>> shellFeatureEdges(int numVertices, const HxGePoint3d* vertices,
                                                                   int faceListSize, const int* faceList,
                                                                   double creaseDegrees)
{
  std::vector<std::pair<HxGePoint3d, HxGePoint3d>> edges;
  if (!vertices || !faceList || numVertices <= 0)
    return edges;
  const std::vector<int> welded = weldedIndices(numVertices, vertices);
  std::map<std::pair<int, int>, std::vector<EdgeUse>> uses;
  // Keeps the edges in the order the faces first name them, which the sorted map would lose.
  std::vector<std::pair<int, int>> order;
  std::vector<HxGeVector3d> normals;
  for (int pos = 0; pos < faceListSize;) {
    const int count = std::abs(faceList[pos]);
    // A zero or overrunning count ends the walk, but edges gathered so far are still judged.
    if (count == 0 || count > faceListSize - pos - 1)
      break;
    std::vector<int> loop;
    for (int i = 1; i <= count; ++i)
      if (const int index = faceList[pos + i]; index >= 0 && index < numVertices)
        loop.push_back(welded[size_t(index)]);
    // A hole belongs to the face before it.
    if (faceList[pos] > 0 || normals.empty())
      normals.push_back(loopNormal(loop, vertices));
    const int face = int(normals.size()) - 1;
    for (size_t i = 0; i < loop.size(); ++i) {
      const int a = loop[i], b = loop[(i + 1) % loop.size()];
      if (a == b)
        continue;
      // Lower index first, so 7 to 3 and 3 to 7 meet under (3, 7), with forward false and true.
      const std::pair<int, int> key(std::min(a, b), std::max(a, b));
      std::vector<EdgeUse>& edgeUses = uses[key];
      if (edgeUses.empty())
        order.push_back(key);
      edgeUses.push_back({face, a < b});
    }
    pos += count + 1;
  }
  const double creaseCosine = std::cos(creaseDegrees * M_PI / 180.0);
  for (const std::pair<int, int>& key : order)
    if (isFeature(uses[key], normals, creaseCosine))
      edges.emplace_back(vertices[key.first], vertices[key.second]);
  return edges;
}

} // namespace SX_PDF_2D_EXPORT

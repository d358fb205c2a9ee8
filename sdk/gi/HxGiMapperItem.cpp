/*
 * Turns vertices into texture coordinates by moving each through the mapper's transform and then
 * projecting it. Planar, cylinder and sphere projections need the moved point alone. A box also
 * needs a direction for each vertex, so when the caller gives neither a single normal nor vertex
 * normals, the face list is walked once beforehand to collect them.
 */
#include "gi/HxGiMapperItem.h"

#include <cmath>
#include <vector>

namespace {
const double kTwoPi = 6.283185307179586;
const double kPi = 3.141592653589793;

// The normal of a face by Newell's sum over its corners; zero for a face without area.
HxGeVector3d faceNormal(const HxGePoint3d* vertices, int numVertices, const int* corners, int count)
{
  HxGeVector3d sum;
  for (int k = 0; k < count; ++k) {
    const int a = corners[k], b = corners[(k + 1) % count];
    // An edge with an index outside the vertex array adds nothing to the sum.
    if (a < 0 || b < 0 || a >= numVertices || b >= numVertices)
      continue;
    const HxGePoint3d& p = vertices[a];
    const HxGePoint3d& q = vertices[b];
    // The length comes to twice the area: the unit square (0,0), (1,0), (1,1), (0,1) at z = 0
    // gives (0, 0, 2), pointing to where its corners run counter-clockwise.
    sum += HxGeVector3d((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
  }
  return sum;
}

// Each vertex's normal from the faces that use it, the last one winning.
std::vector<HxGeVector3d> normalsFromFaces(int numVertices, const HxGePoint3d* vertices, int faceListSize,
                                           const int* faceList, const HxGeVector3d* pFaceNormals)
{
  std::vector<HxGeVector3d> normals(static_cast<std::size_t>(numVertices));
  int face = 0;
  for (int pos = 0; faceList && pos < faceListSize; ++face) {
    // A negative count is read by its size alone. Such an entry still advances the face index, so
    // pFaceNormals needs a normal for it too.
    const int count = faceList[pos] < 0 ? -faceList[pos] : faceList[pos];
    // A count that runs past the end of the list stops the walk; faces read before it keep their
    // effect.
    if (count > faceListSize - pos - 1)
      break;
    const int* corners = faceList + pos + 1;
    const HxGeVector3d n = pFaceNormals ? pFaceNormals[face] : faceNormal(vertices, numVertices, corners, count);
    for (int k = 0; k < count; ++k)
      if (corners[k] >= 0 && corners[k] < numVertices)
        normals[static_cast<std::size_t>(corners[k])] = n;
    pos += count + 1;
  }
  return normals;
}

HxGePoint2d boxCoords(const HxGePoint3d& p, const HxGeVector3d& n)
{
  // On a tie x wins over y and y over z, so (1, 1, 0) maps by y and z. A zero normal, as of a
  // vertex no face uses, fails both tests and falls through to x and y.
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ax >= ay && ax >= az && ax > 0.0)
    return HxGePoint2d(p.y, p.z);
  if (ay >= az && ay > 0.0)
    return HxGePoint2d(p.x, p.z);
  return HxGePoint2d(p.x, p.y);
}

double turn(const HxGePoint3d& p)
{
  // The +x axis gives 0.5, +y 0.75 and -y 0.25; the seam between 1 and 0 lies along -x.
  return std::atan2(p.y, p.x) / kTwoPi + 0.5;
}
} // namespace

void HxGiMapperItemEntry::mapCoords(int numVertices, const HxGePoint3d* vertices, HxGePoint2d* coords, int faceListSize,
                                    const int* faceList, unsigned, const HxGeVector3d* pSingleNormal,
                                    const HxGeVector3d* pFaceNormals, const HxGeVector3d* pVertexNormals, int) const
{
  if (numVertices <= 0 || !vertices || !coords)
    return;
  const HxGeMatrix3d& transform = m_mapper.transform();
  std::vector<HxGeVector3d> faceNormals;
  if (m_mapper.projection() == HxGiMapper::kBox && !pSingleNormal && !pVertexNormals)
    faceNormals = normalsFromFaces(numVertices, vertices, faceListSize, faceList, pFaceNormals);
  for (int i = 0; i < numVertices; ++i) {
    const HxGePoint3d p = transform.transformPoint(vertices[i]);
    switch (m_mapper.projection()) {
    case HxGiMapper::kBox: {
      // A copy is taken because transformBy turns the vector in place, and the caller's normals
      // must stay as they are.
      HxGeVector3d n = pSingleNormal ? *pSingleNormal : pVertexNormals ? pVertexNormals[i] : faceNormals[i];
      coords[i] = boxCoords(p, n.transformBy(transform));
      break;
    }
    case HxGiMapper::kCylinder: coords[i] = HxGePoint2d(turn(p), p.z); break;
    case HxGiMapper::kSphere:
      coords[i] = HxGePoint2d(turn(p), std::atan2(p.z, std::hypot(p.x, p.y)) / kPi + 0.5);
      break;
    default: coords[i] = HxGePoint2d(p.x, p.y); break;
    }
  }
}

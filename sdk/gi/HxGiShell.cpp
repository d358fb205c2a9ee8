/*
 * Takes deep copies of a shell's arrays, so that the caller's may go away afterwards. The face
 * list is walked first, because only it tells how many edge and face attributes to copy. Vertex
 * attributes live in vectors of the shell's own, and m_vertexData merely points into them, so
 * those pointers are set anew after every copy.
 */
#include "gi/HxGiShell.h"

#include <cstdlib>

namespace {
template <class T>
std::vector<T> copied(const T* values, int count)
{
  return values && count > 0 ? std::vector<T>(values, values + count) : std::vector<T>();
}
} // namespace

HxGiShell::HxGiShell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                     const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData, const HxGiVertexData* pVertexData)
    : m_vertices(copied(vertices, numVertices)), m_faceList(copied(faceList, faceListSize))
{
  // Each loop has as many edges as vertices; each outer loop is a face.
  int edges = 0, faces = 0;
  // An entry's size, whatever its sign, is the number of indices after it. {4,0,1,2,3,-3,4,5,6}
  // gives 7 edges and 1 face, the negative loop being a hole.
  for (size_t i = 0; i < m_faceList.size(); i += size_t(std::abs(m_faceList[i])) + 1) {
    edges += std::abs(m_faceList[i]);
    faces += m_faceList[i] > 0;
  }
  if ((m_hasEdgeData = pEdgeData != nullptr))
    for (int e = 0; e < edges; ++e)
      m_edgeData.append(*pEdgeData, e);
  if ((m_hasFaceData = pFaceData != nullptr))
    for (int f = 0; f < faces; ++f)
      m_faceData.append(*pFaceData, f);
  if ((m_hasVertexData = pVertexData != nullptr)) {
    // Each array the vertex data has must hold numVertices elements; one it lacks stays empty.
    m_vertexNormals = copied(pVertexData->normals(), numVertices);
    m_mappingCoords = copied(pVertexData->mappingCoords(), numVertices);
    m_vertexColors = copied(pVertexData->trueColors(), numVertices);
    m_vertexData.setOrientationFlag(pVertexData->orientationFlag());
    presentVertexData();
  }
}

HxGiShell& HxGiShell::operator=(const HxGiShell& other)
{
  m_vertices = other.m_vertices;
  m_faceList = other.m_faceList;
  m_edgeData = other.m_edgeData;
  m_faceData = other.m_faceData;
  m_hasEdgeData = other.m_hasEdgeData;
  m_hasFaceData = other.m_hasFaceData;
  m_hasVertexData = other.m_hasVertexData;
  m_vertexNormals = other.m_vertexNormals;
  m_mappingCoords = other.m_mappingCoords;
  m_vertexColors = other.m_vertexColors;
  // Only the flag is taken from the other's vertex data: its pointers lead into the other shell's
  // vectors.
  m_vertexData.setOrientationFlag(other.m_vertexData.orientationFlag());
  presentVertexData();
  return *this;
}

void HxGiShell::presentVertexData()
{
  m_vertexData.setNormals(m_vertexNormals.empty() ? nullptr : m_vertexNormals.data());
  m_vertexData.setMappingCoords(m_mappingCoords.empty() ? nullptr : m_mappingCoords.data());
  m_vertexData.setTrueColors(m_vertexColors.empty() ? nullptr : m_vertexColors.data());
}

#pragma once

#include "ge/HxGePoint3d.h"
#include "gi/HxCmEntityColor.h"
#include "gi/HxGiShellDataStorage.h"

#include <vector>

// A copy of a shell as it was handed to a geometry: vertices, face list and the edge, face
// and vertex attributes it came with, for those who draw it again later.
class HxGiShell
{
public:
  HxGiShell() = default;
  HxGiShell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
            const HxGiEdgeData* pEdgeData = nullptr, const HxGiFaceData* pFaceData = nullptr,
            const HxGiVertexData* pVertexData = nullptr);
  HxGiShell(const HxGiShell& other) { *this = other; }
  HxGiShell& operator=(const HxGiShell& other);

  int numVertices() const { return int(m_vertices.size()); }
  const HxGePoint3d* vertices() const { return m_vertices.data(); }
  int faceListSize() const { return int(m_faceList.size()); }
  const int* faceList() const { return m_faceList.data(); }
  // The attributes; null when the shell came without them.
  const HxGiEdgeData* edgeData() const { return m_hasEdgeData ? &m_edgeData : nullptr; }
  const HxGiFaceData* faceData() const { return m_hasFaceData ? &m_faceData : nullptr; }
  const HxGiVertexData* vertexData() const { return m_hasVertexData ? &m_vertexData : nullptr; }

private:
  void presentVertexData();

  std::vector<HxGePoint3d> m_vertices;
  std::vector<int> m_faceList;
  HxGiEdgeDataStorage m_edgeData;
  HxGiFaceDataStorage m_faceData;
  bool m_hasEdgeData = false, m_hasFaceData = false, m_hasVertexData = false;
  HxGiVertexData m_vertexData;
  std::vector<HxGeVector3d> m_vertexNormals;
  std::vector<HxGePoint3d> m_mappingCoords;
  std::vector<HxCmEntityColor> m_vertexColors;
};

#pragma once

#include "lumiste/HxSkFacetDisplayData.h"
#include "lumiste/geom/ShellView.h"

// A shell: vertices and a face list of, per face, its vertex count and then its indexes.
class HxSkShellData : public HxSkFacetDisplayData
{
public:
  using HxSkFacetDisplayData::HxSkFacetDisplayData;

  std::vector<HxGePoint3d> getVertices() const { return points(); }
  std::vector<std::int32_t> getFaces() const;
  std::uint32_t getFacesCount() const;
  // The vertices, the face list and the vertex normals where the shell keeps them, for readers
  // of shells so large that a copy would count: valid while the shell stays open and unchanged.
  lumiste::CoordinateView verticesView() const;
  lumiste::FaceListView facesView() const;
  lumiste::CoordinateView vertexNormalsView() const;
  // The triangles the faces make, n - 2 for a face of n vertices; a face of fewer than
  // three vertices makes none and is counted in uncountedFaces.
  std::uint64_t getTrianglesCount(std::uint64_t& uncountedFaces) const;
  void setShell(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces);
  // Repairs the faces so that the shell can bound solids: corners at one place merged, faces
  // without area or repeated removed, faces turned to agree and to face outwards. The vertices
  // stay as they are. True when the shell is closed now; repaired tells whether the faces changed.
  bool checkAndFixTopology(bool* repaired = nullptr);
};

#pragma once

#include "lumiste/HxSkFacetDisplayData.h"

// A shell: vertices and a face list of, per face, its vertex count and then its indexes.
class HxSkShellData : public HxSkFacetDisplayData
{
public:
  using HxSkFacetDisplayData::HxSkFacetDisplayData;

  std::vector<HxGePoint3d> getVertices() const { return points(); }
  std::vector<std::int32_t> getFaces() const;
  std::uint32_t getFacesCount() const;
  // The triangles the faces make, n - 2 for a face of n vertices; a face of fewer than
  // three vertices makes none and is counted in uncountedFaces.
  std::uint64_t getTrianglesCount(std::uint64_t& uncountedFaces) const;
  void setShell(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces);
  // Repairs the faces so that the shell can bound solids: corners at one place merged, faces
  // without area or repeated removed, faces turned to agree and to face outwards. The vertices
  // stay as they are. True when the shell is closed now; repaired tells whether the faces changed.
  bool checkAndFixTopology(bool* repaired = nullptr);
};

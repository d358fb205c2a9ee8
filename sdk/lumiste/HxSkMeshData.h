#pragma once

#include "lumiste/HxSkFacetDisplayData.h"

// A mesh: a grid of rows by columns of vertices, row after row.
class HxSkMeshData : public HxSkFacetDisplayData
{
public:
  using HxSkFacetDisplayData::HxSkFacetDisplayData;

  std::uint32_t getRows() const;
  std::uint32_t getColumns() const;
  std::vector<HxGePoint3d> getVertices() const { return points(); }
  void setMesh(std::uint32_t rows, std::uint32_t columns, const std::vector<HxGePoint3d>& vertices);
};

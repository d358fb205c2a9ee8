/*
 * Reads a mesh's grid size from its stored shape and swaps in a whole new geometry when the mesh
 * is set.
 */
#include "lumiste/HxSkMeshData.h"

#include "lumiste/detail/GeometryConversion.h"

using namespace lumiste;

std::uint32_t HxSkMeshData::getRows() const { return record().shape->rows; }
std::uint32_t HxSkMeshData::getColumns() const { return record().shape->columns; }

void HxSkMeshData::setMesh(std::uint32_t rows, std::uint32_t columns, const std::vector<HxGePoint3d>& vertices)
{
  replace(makeMesh(rows, columns, vertices));
}

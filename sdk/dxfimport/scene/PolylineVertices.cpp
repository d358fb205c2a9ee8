#include "scene/PolylineVertices.h"

namespace dxfimport {
namespace {

// Vertex flags (group 70 of a VERTEX).
constexpr long long kFittedVertex = 8; // made by spline fitting
constexpr long long kFrameVertex = 16; // a spline frame control point

// Polyline flags (group 70 of a POLYLINE).
constexpr long long kClosedInM = 1;
constexpr long long kClosedInN = 32;

std::vector<const DxfRecord*> verticesOf(const DxfRecord& polyline)
{
  std::vector<const DxfRecord*> vertices;
  for (const DxfRecord& child : polyline.children)
    if (child.type == "VERTEX")
      vertices.push_back(&child);
  return vertices;
}

// The grid of `rows` by `columns` of the vertices, closed as the polyline says; none where
// the counts are not those of the vertices.
std::optional<MeshGrid> gridOf(const std::vector<const DxfRecord*>& vertices, long long rows, long long columns,
                               long long flags)
{
  // Counts past the vertices given are refused before they are multiplied: the product of
  // two counts a file gives may pass what a number holds.
  const auto given = static_cast<long long>(vertices.size());
  if (rows < 2 || columns < 2 || rows > given || columns > given || given != rows * columns)
    return std::nullopt;
  const bool wrapRows = (flags & kClosedInM) != 0, wrapColumns = (flags & kClosedInN) != 0;
  MeshGrid grid;
  grid.rows = unsigned(rows) + (wrapRows ? 1 : 0);
  grid.columns = unsigned(columns) + (wrapColumns ? 1 : 0);
  grid.vertices.reserve(std::size_t(grid.rows) * grid.columns);
  for (unsigned r = 0; r < grid.rows; ++r) {
    const std::size_t row = std::size_t(r % rows) * std::size_t(columns);
    for (unsigned c = 0; c < grid.columns; ++c)
      grid.vertices.push_back(vertices[row + c % columns]);
  }
  return grid;
}

} // namespace

std::vector<const DxfRecord*> polylineVertices(const DxfRecord& polyline)
{
  std::vector<const DxfRecord*> drawn, frame;
  for (const DxfRecord* vertex : verticesOf(polyline))
    (vertex->integer(70) & kFrameVertex ? frame : drawn).push_back(vertex);
  return drawn.empty() ? frame : drawn;
}

std::optional<MeshGrid> polygonMeshGrid(const DxfRecord& polyline)
{
  std::vector<const DxfRecord*> fitted, frame;
  for (const DxfRecord* vertex : verticesOf(polyline))
    (vertex->integer(70) & kFittedVertex ? fitted : frame).push_back(vertex);
  const long long flags = polyline.integer(70);
  if (!fitted.empty())
    if (auto surface = gridOf(fitted, polyline.integer(73), polyline.integer(74), flags))
      return surface;
  return gridOf(frame, polyline.integer(71), polyline.integer(72), flags);
}

} // namespace dxfimport

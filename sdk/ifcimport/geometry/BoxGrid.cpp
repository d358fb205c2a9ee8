#include "geometry/BoxGrid.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {
namespace {

// Enough cells to keep the lists short, few enough that empty space costs little.
constexpr int kMaxCellsPerAxis = 256;

} // namespace

BoxGrid::BoxGrid(std::vector<Box3> boxes) : m_boxes(std::move(boxes)), m_seen(m_boxes.size(), 0)
{
  auto isNaN = [](Vec3 p) { return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z); };
  for (const Box3& b : m_boxes) {
    m_extent.add(b);
    m_unboundedBoxes = m_unboundedBoxes || isNaN(b.min) || isNaN(b.max);
  }
  if (m_boxes.empty())
    m_extent = Box3{{0, 0, 0}, {0, 0, 0}};
  const Vec3 size = m_extent.size();
  const double extent[3] = {size.x, size.y, size.z};
  const double largest = std::max({extent[0], extent[1], extent[2]});
  // Cells of one size along every axis, about as many as boxes in all.
  const double side = largest > 0.0 ? largest / std::max(1.0, std::cbrt(static_cast<double>(m_boxes.size()))) : 1.0;
  for (int k = 0; k < 3; ++k) {
    // Clamped before the cast: an extent beyond double range gives no number of cells.
    const double cells = std::ceil(extent[k] / side);
    m_cells[k] = cells >= 1.0 ? static_cast<int>(std::min(cells, double(kMaxCellsPerAxis))) : 1;
  }
  m_cellSize = {std::max(size.x / m_cells[0], 1e-300), std::max(size.y / m_cells[1], 1e-300),
                std::max(size.z / m_cells[2], 1e-300)};

  // Counting sort of the boxes into their cells.
  const std::size_t cellCount = static_cast<std::size_t>(m_cells[0]) * m_cells[1] * m_cells[2];
  m_starts.assign(cellCount + 1, 0);
  auto eachCell = [&](const Box3& b, auto&& use) {
    const std::array<int, 3> low = cellOf(b.min), high = cellOf(b.max);
    for (int z = low[2]; z <= high[2]; ++z)
      for (int y = low[1]; y <= high[1]; ++y)
        for (int x = low[0]; x <= high[0]; ++x)
          use(indexOf(x, y, z));
  };
  for (const Box3& b : m_boxes)
    eachCell(b, [&](std::size_t cell) { ++m_starts[cell + 1]; });
  for (std::size_t c = 0; c < cellCount; ++c)
    m_starts[c + 1] += m_starts[c];
  m_entries.resize(m_starts[cellCount]);
  std::vector<std::uint32_t> next(m_starts.begin(), m_starts.end() - 1);
  for (std::uint32_t i = 0; i < m_boxes.size(); ++i)
    eachCell(m_boxes[i], [&](std::size_t cell) { m_entries[next[cell]++] = i; });
}

std::array<int, 3> BoxGrid::cellOf(Vec3 p) const
{
  const double at[3] = {(p.x - m_extent.min.x) / m_cellSize.x, (p.y - m_extent.min.y) / m_cellSize.y,
                        (p.z - m_extent.min.z) / m_cellSize.z};
  std::array<int, 3> cell{};
  for (int k = 0; k < 3; ++k)
    // Points outside the grid fall into its border cells; NaN into the first.
    cell[k] = at[k] >= 0.0 ? static_cast<int>(std::min(at[k], static_cast<double>(m_cells[k] - 1))) : 0;
  return cell;
}

} // namespace ifcimport

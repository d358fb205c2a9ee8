#pragma once

#include "geometry/MeshTypes.h"

#include <cstdint>
#include <vector>

namespace ifcimport {

// A uniform grid over a set of boxes, so that a query visits only the boxes near it instead
// of all of them. Each box is listed in every cell it overlaps; a query hands each box that
// may meet it once.
class BoxGrid
{
public:
  // About one cell per box, a few boxes to a cell on a surface.
  explicit BoxGrid(std::vector<Box3> boxes);

  const Box3& box(std::size_t i) const { return m_boxes[i]; }

  // The boxes that overlap `query` within the tolerance.
  template <class Visit>
  void visitOverlapping(const Box3& query, double tolerance, Visit&& visit) const
  {
    // No box overlaps a query that the boxes' extent does not.
    if (!m_extent.overlaps(query, tolerance))
      return;
    Box3 grown = query;
    grown.min = grown.min - Vec3{tolerance, tolerance, tolerance};
    grown.max = grown.max + Vec3{tolerance, tolerance, tolerance};
    visitCells(cellOf(grown.min), cellOf(grown.max), [&](std::uint32_t i) {
      if (m_boxes[i].overlaps(query, tolerance))
        visit(i);
    });
  }

  // The boxes a ray from `from` along the positive `axis` (0, 1, 2 for x, y, z) may cross.
  template <class Visit>
  void visitAlongAxis(Vec3 from, int axis, Visit&& visit) const
  {
    if (missesEveryBox(from, axis))
      return;
    std::array<int, 3> low = cellOf(from), high = low;
    high[axis] = m_cells[axis] - 1;
    visitCells(low, high, [&](std::uint32_t i) {
      const Box3& b = m_boxes[i];
      const double o[3] = {from.x, from.y, from.z}, lo[3] = {b.min.x, b.min.y, b.min.z},
                   hi[3] = {b.max.x, b.max.y, b.max.z};
      for (int k = 0; k < 3; ++k)
        if (k == axis ? hi[k] < o[k] : (o[k] < lo[k] || o[k] > hi[k]))
          return;
      visit(i);
    });
  }

private:
  std::array<int, 3> cellOf(Vec3 p) const;
  // Whether the ray passes beside the boxes' extent, where it can meet none of them. A box
  // with a NaN bound is met by every ray, and the extent leaves it out: such boxes keep the
  // rays going.
  bool missesEveryBox(Vec3 from, int axis) const
  {
    if (m_unboundedBoxes)
      return false;
    const double o[3] = {from.x, from.y, from.z}, lo[3] = {m_extent.min.x, m_extent.min.y, m_extent.min.z},
                 hi[3] = {m_extent.max.x, m_extent.max.y, m_extent.max.z};
    for (int k = 0; k < 3; ++k)
      if (k == axis ? hi[k] < o[k] : (o[k] < lo[k] || o[k] > hi[k]))
        return true;
    return false;
  }
  std::size_t indexOf(int x, int y, int z) const
  {
    return (static_cast<std::size_t>(z) * static_cast<std::size_t>(m_cells[1]) + static_cast<std::size_t>(y)) *
               static_cast<std::size_t>(m_cells[0]) +
           static_cast<std::size_t>(x);
  }

  template <class Visit>
  void visitCells(std::array<int, 3> low, std::array<int, 3> high, Visit&& visit) const
  {
    ++m_stamp;
    for (int z = low[2]; z <= high[2]; ++z)
      for (int y = low[1]; y <= high[1]; ++y)
        for (int x = low[0]; x <= high[0]; ++x) {
          const std::size_t cell = indexOf(x, y, z);
          for (std::uint32_t k = m_starts[cell]; k < m_starts[cell + 1]; ++k) {
            const std::uint32_t i = m_entries[k];
            if (m_seen[i] == m_stamp)
              continue;
            m_seen[i] = m_stamp;
            visit(i);
          }
        }
  }

  std::vector<Box3> m_boxes;
  Box3 m_extent;
  std::array<int, 3> m_cells{1, 1, 1};
  Vec3 m_cellSize{1, 1, 1};
  std::vector<std::uint32_t> m_starts;       // of each cell's entries, and one past the last
  std::vector<std::uint32_t> m_entries;      // box numbers, cell after cell
  mutable std::vector<std::uint32_t> m_seen; // the query that last visited each box
  mutable std::uint32_t m_stamp = 0;
  bool m_unboundedBoxes = false; // some box has a NaN bound
};

} // namespace ifcimport

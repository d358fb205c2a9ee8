#pragma once

#include "geometry/MeshTypes.h"

#include <cstdint>
#include <vector>

// Loops in a face's parameters clipped to the columns and rows of the grid it is laid on the
// surface by.
namespace ifcimport {

// The loop clipped to where the coordinate (0 u, 1 v) is at or above (or at or below) the limit.
std::vector<Vec2> clipped(const std::vector<Vec2>& loop, int axis, double limit, bool above);
// The loop's part between two values of the coordinate: a column of the grid, or a cell of a
// column.
std::vector<Vec2> clippedBetween(const std::vector<Vec2>& loop, int axis, double low, double high);
// The same into `part`, by way of `scratch`: neither takes new room once grown.
void clippedBetween(const std::vector<Vec2>& loop, int axis, double low, double high, std::vector<Vec2>& scratch,
                    std::vector<Vec2>& part);

// A loop's parts in the rows of a column, each as clippedBetween gives it in v, found from the
// points that can bear on the row alone: the ends of its sides that reach into the row. A run of points wholly below or
// wholly above a row adds nothing to its part but by the run's two ends, so its inner points are passed over, and a
// column of hundreds of rows costs no pass over all its points for each.
class RowParts
{
public:
  // The loop is held, not copied.
  explicit RowParts(const std::vector<Vec2>& loop);

  // The part between low and high, into `part`; the rows are asked for from the lowest up.
  void between(double low, double high, std::vector<Vec2>& part);

private:
  static constexpr std::size_t kFewPoints = 16; // clipped whole in each row

  double lowest(std::uint32_t side) const;
  double highest(std::uint32_t side) const;

  const std::vector<Vec2>* m_loop;
  bool m_plain = true;
  std::vector<std::uint32_t> m_sides; // from each point to the next, by their lowest end
  std::size_t m_next = 0;             // the first side not yet reaching a row asked for
  std::vector<std::uint32_t> m_reaching, m_kept;
  std::vector<Vec2> m_keptPoints, m_scratch;
};

} // namespace ifcimport

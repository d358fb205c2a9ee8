// The nine derivative kernels.
#include "textures/HxSrVisBmKernels.h"

#include <cmath>
#include <cstdlib>

namespace {

using Entries = std::vector<HxSrVisBmKernelEntry>;

int sign(int v) { return (v > 0) - (v < 0); }

// A square kernel from a grid given with rows dy = +r .. -r and columns dx = -r .. +r;
// NaN marks no entry.
Entries fromGrid(const std::vector<std::vector<double>>& rows)
{
  // The middle of the grid is the pixel itself: in a grid of 3 rows r is 1, so row 0, column 0
  // becomes dx = -1, dy = +1.
  const int r = static_cast<int>(rows.size()) / 2;
  Entries entries;
  for (int row = 0; row < int(rows.size()); ++row)
    for (int col = 0; col < int(rows[row].size()); ++col)
      if (!std::isnan(rows[row][col]))
        entries.push_back({col - r, r - row, rows[row][col]});
  return entries;
}

// Entries with dx in the outer loop (the x kernels of filters 2 and 4 list by column).
Entries byColumns(const Entries& entries)
{
  // Entries of one column keep their relative order. The range -4 to 4 must cover each dx in the
  // input, as an entry outside it would be dropped.
  Entries sorted;
  for (int dx = -4; dx <= 4; ++dx)
    for (const auto& e : entries)
      if (e.dx == dx)
        sorted.push_back(e);
  return sorted;
}

void normalize(Entries& entries)
{
  // Absolute weights are summed because the signed ones of a derivative kernel cancel to zero. At
  // least one weight must be non-zero, or the division has no meaning.
  double sum = 0;
  for (const auto& e : entries)
    sum += std::fabs(e.w);
  for (auto& e : entries)
    e.w /= sum;
}

// Every (dx, dy) within the radius, weight sign * (n - |dx| - |dy|), normalised.
Entries pyramid(int radius, int n, bool alongX)
{
  // Entries on the axis where the sign is 0 stay in the list with weight 0. With radius 3 and n =
  // 7 a corner weighs 7 - 3 - 3 = 1 before normalising, so no weight changes sign towards the
  // edge.
  Entries entries;
  for (int dy = radius; dy >= -radius; --dy)
    for (int dx = -radius; dx <= radius; ++dx)
      entries.push_back({dx, dy, double(sign(alongX ? dx : dy) * (n - std::abs(dx) - std::abs(dy)))});
  normalize(entries);
  return entries;
}

Entries scaled(Entries entries, double factor)
{
  for (auto& e : entries)
    e.w *= factor;
  return entries;
}

// Keeps the grids below readable: fromGrid skips these cells, so they cost no sample, unlike a 0.
const double _ = std::nan("");

} // namespace

std::int32_t HxSrVisBmKernels::reach() const
{
  // Takes the largest offset on either axis over both lists: 1 for filter 0, 4 for filter 8, and 0
  // when the lists are empty.
  std::int32_t r = 0;
  for (const auto* list : {&x, &y})
    for (const auto& e : *list)
      r = std::max(r, std::max(std::abs(e.dx), std::abs(e.dy)));
  return r;
}

HxSrVisBmKernels hxSrVisBmMakeKernels(std::int32_t filter)
{
  const double f = 5.0 / 14.0;
  switch (filter) {
  case 0:
    // A central difference: half of the right neighbour minus half of the left, and the same along
    // dy.
    return {{{-1, 0, -0.5}, {1, 0, 0.5}}, {{0, 1, 0.5}, {0, -1, -0.5}}};
  case 1:
    return {fromGrid({{-1, _, 1}, {-2, _, 2}, {-1, _, 1}}), fromGrid({{1, 2, 1}, {_, _, _}, {-1, -2, -1}})};
  case 2:
    return {byColumns(fromGrid({{-1, -2, _, 2, 1}, {-4, -8, _, 8, 4}, {-6, -12, _, 12, 6}, {-4, -8, _, 8, 4},
                                {-1, -2, _, 2, 1}})),
            fromGrid({{1, 4, 6, 4, 1}, {2, 8, 12, 8, 2}, {_, _, _, _, _}, {-2, -8, -12, -8, -2}, {-1, -4, -6, -4, -1}})};
  case 3:
    return {fromGrid({{-1, _, 1}, {-1, _, 1}, {-1, _, 1}}), fromGrid({{1, 1, 1}, {_, _, _}, {-1, -1, -1}})};
  case 4:
    return {byColumns(fromGrid({{-1, -2, _, 2, 1}, {-1, -2, _, 2, 1}, {-1, -2, _, 2, 1}, {-1, -2, _, 2, 1},
                                {-1, -2, _, 2, 1}})),
            fromGrid({{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {_, _, _, _, _}, {-2, -2, -2, -2, -2}, {-1, -1, -1, -1, -1}})};
  case 5:
    // The grids of filter 3 with their absolute weights brought to a sum of 1, so the slopes are a
    // sixth as steep.
    return {scaled(fromGrid({{-1, _, 1}, {-1, _, 1}, {-1, _, 1}}), 1.0 / 6.0),
            scaled(fromGrid({{1, 1, 1}, {_, _, _}, {-1, -1, -1}}), 1.0 / 6.0)};
  case 6: {
    Entries x = fromGrid({{-0.0625, -0.1, _, 0.1, 0.0625},
                          {-0.1, -f, _, f, 0.1},
                          {-0.125, -0.5, _, 0.5, 0.125},
                          {-0.1, -f, _, f, 0.1},
                          {-0.0625, -0.1, _, 0.1, 0.0625}});
    Entries y = fromGrid({{0.0625, 0.1, 0.25, 0.1, 0.0625},
                          {0.1, f, 0.5, f, 0.0625},
                          {_, _, _, _, _},
                          {-0.0625, -f, -0.5, -f, -0.1},
                          {-0.0625, -0.1, -0.25, -0.1, -0.0625}});
    // Each list is divided by its own sum, so the two kernels are scaled independently of each
    // other.
    normalize(x);
    normalize(y);
    return {x, y};
  }
  case 7:
    return {pyramid(3, 7, true), pyramid(3, 7, false)};
  case 8:
    return {pyramid(4, 9, true), pyramid(4, 9, false)};
  default:
    // With empty lists each derivative is 0, so a height image gives a flat map.
    return {};
  }
}

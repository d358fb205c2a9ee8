#pragma once
// Whether the edges of polygons cross few enough times to be clipped in good time: a sweep
// along x that counts the crossings of edges whose x ranges overlap, and stops once the
// crossings or the pairs it has looked at pass their budgets.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hxge_gpc {

struct BudgetEdge
{
  double x0, y0, x1, y1;
};

// The crossings a clip may meet: a clip's sweep takes time with its edges times the crossings
// it meets, and its result grows with them.
constexpr std::size_t kCrossingBudget = 200'000;
// Edge pairs looked at: many long edges side by side cost as much to count as they would to
// clip.
constexpr std::size_t kPairBudget = 50'000'000;

// Pairs of edges whose spans along x (along y with `alongY`) overlap or touch: the pairs a
// sweep along that axis meets. A sweep of Clipper's along y inserts each edge that begins at
// a local minimum past the edges beside it, and keeps every edge that spans a scan line in
// that line's list: its time grows with these pairs, as the count of crossings does along x
// (a comb of 20,000 teeth that cross nothing took 14 s).
std::uint64_t overlappingSpans(const std::vector<BudgetEdge>& edges, bool alongY);

// False once the edges cross more often than `crossingBudget` or ask to look at more than
// `pairBudget` pairs; otherwise true, with the crossings counted in `crossings` when given.
bool crossingsWithinBudget(std::vector<BudgetEdge> edges, std::size_t crossingBudget = kCrossingBudget,
                           std::size_t pairBudget = kPairBudget, std::size_t* crossings = nullptr);

} // namespace hxge_gpc

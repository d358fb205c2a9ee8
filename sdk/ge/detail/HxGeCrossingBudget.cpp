/*
 * Estimates the work of clipping from the edges alone, by sorting: one function counts overlapping
 * spans without visiting pairs, the other tests the pairs whose x ranges meet and gives up once
 * over budget.
 */
#include "ge/detail/HxGeCrossingBudget.h"

#include "ge/HxGeSegmentCrossing.h"

#include <algorithm>

namespace hxge_gpc {

std::uint64_t overlappingSpans(const std::vector<BudgetEdge>& edges, bool alongY)
{
  std::vector<double> starts, ends;
  starts.reserve(edges.size());
  ends.reserve(edges.size());
  for (const BudgetEdge& e : edges) {
    const double a = alongY ? e.y0 : e.x0, b = alongY ? e.y1 : e.x1;
    starts.push_back(std::min(a, b));
    ends.push_back(std::max(a, b));
  }
  std::sort(starts.begin(), starts.end());
  std::sort(ends.begin(), ends.end());
  // Every pair but those where one span ends before the other starts.
  const std::uint64_t n = edges.size();
  std::uint64_t apart = 0;
  // Counts the ends strictly below each start, so spans that touch still overlap. For [0,1] and
  // [2,3], start 2 finds one end below it: 1 pair - 1 apart = 0.
  for (const double start : starts)
    apart += std::uint64_t(std::lower_bound(ends.begin(), ends.end(), start) - ends.begin());
  return n * (n - 1) / 2 - apart;
}

bool crossingsWithinBudget(std::vector<BudgetEdge> edges, std::size_t crossingBudget, std::size_t pairBudget,
                           std::size_t* crossingsCounted)
{
  for (BudgetEdge& e : edges)
    if (e.x1 < e.x0) {
      std::swap(e.x0, e.x1);
      std::swap(e.y0, e.y1);
    }
  std::sort(edges.begin(), edges.end(), [](const BudgetEdge& a, const BudgetEdge& b) { return a.x0 < b.x0; });
  std::size_t crossings = 0, pairs = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const BudgetEdge& p = edges[i];
    // Needs the edges turned left to right and sorted by x0: the first that starts past p.x1 rules
    // out the rest.
    for (std::size_t j = i + 1; j < edges.size() && edges[j].x0 <= p.x1; ++j) {
      if (++pairs > pairBudget)
        return false;
      const BudgetEdge& q = edges[j];
      double t = 0.0;
      if (hxGeSegmentsCross(p.x0, p.y0, p.x1, p.y1, q.x0, q.y0, q.x1, q.y1, t) && ++crossings > crossingBudget)
        return false;
    }
  }
  // Written only on success; a caller that gets false finds its count unchanged.
  if (crossingsCounted)
    *crossingsCounted = crossings;
  return true;
}

} // namespace hxge_gpc

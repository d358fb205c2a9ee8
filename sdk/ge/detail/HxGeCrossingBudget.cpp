#include "ge/detail/HxGeCrossingBudget.h"

#include "ge/HxGeSegmentCrossing.h"

#include <algorithm>

namespace hxge_gpc {

bool crossingsWithinBudget(std::vector<BudgetEdge> edges, std::size_t crossingBudget, std::size_t pairBudget)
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
    for (std::size_t j = i + 1; j < edges.size() && edges[j].x0 <= p.x1; ++j) {
      if (++pairs > pairBudget)
        return false;
      const BudgetEdge& q = edges[j];
      double t = 0.0;
      if (hxGeSegmentsCross(p.x0, p.y0, p.x1, p.y1, q.x0, q.y0, q.x1, q.y1, t) && ++crossings > crossingBudget)
        return false;
    }
  }
  return true;
}

} // namespace hxge_gpc

#pragma once

// The area that closed loops fill by a tessellator's rule, found without triangles, for the
// tessellator's tests and fuzz target to hold its triangles against. The plane is cut into
// slabs at the height of every corner and every crossing of two edges: inside a slab no two
// edges cross, so that what the loops fill there is a row of trapezoids between the edges
// that run through it, each filled or not by how often the loops wind round it, counted
// from the left. The work grows with the square of the edges: for small sets of loops.

#include "ge/HxGeSegmentCrossing.h"
#include "ge/HxGeTessellator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hxge_test {

// `holes` says which loops are holes (none where it is empty): under the rule of faces each is
// taken as turning clockwise whichever way it does, as the tessellator takes them.
template <class Point>
double filledArea(const std::vector<std::vector<Point>>& loops, HxGeTessellator::FillRule rule,
                  const std::vector<bool>& holes = {})
{
  struct Edge
  {
    double x0, y0, x1, y1; // running upwards
    int down;              // 1 where the loop runs down it, -1 where up
    bool hole;
    double xAt(double y) const { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); }
  };
  const auto fills = [rule](int loops, int holes) {
    const int winding = loops + holes;
    switch (rule) {
    case HxGeTessellator::kNonZero: return winding != 0;
    case HxGeTessellator::kPositive: return winding > 0;
    case HxGeTessellator::kOuterLessHoles: return loops % 2 != 0 && holes == 0;
    case HxGeTessellator::kEvenOdd: break;
    }
    return winding % 2 != 0;
  };
  std::vector<Edge> edges;
  std::vector<double> levels;
  for (std::size_t l = 0; l < loops.size(); ++l) {
    const auto& loop = loops[l];
    // The rule of faces alone takes holes apart; the others take them as any loop.
    const bool hole = l < holes.size() && holes[l] && rule == HxGeTessellator::kOuterLessHoles;
    if (loop.size() < 3)
      continue;
    // A hole counts as though it turned clockwise, whichever way it does.
    double twiceArea = 0.0;
    for (std::size_t i = 0; hole && i < loop.size(); ++i)
      twiceArea += loop[i].x * loop[(i + 1) % loop.size()].y - loop[(i + 1) % loop.size()].x * loop[i].y;
    const int way = twiceArea > 0 ? -1 : 1;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const Point &a = loop[i], &b = loop[(i + 1) % loop.size()];
      levels.push_back(a.y);
      if (a.y < b.y)
        edges.push_back({a.x, a.y, b.x, b.y, -way, hole});
      else if (b.y < a.y)
        edges.push_back({b.x, b.y, a.x, a.y, way, hole});
    }
  }
  for (std::size_t i = 0; i < edges.size(); ++i)
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const Edge &p = edges[i], &q = edges[j];
      double t = 0.0;
      if (hxGeSegmentsCross(p.x0, p.y0, p.x1, p.y1, q.x0, q.y0, q.x1, q.y1, t))
        levels.push_back(p.y0 + t * (p.y1 - p.y0));
    }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  double area = 0.0;
  std::vector<std::pair<double, const Edge*>> across;
  for (std::size_t k = 0; k + 1 < levels.size(); ++k) {
    const double bottom = levels[k], top = levels[k + 1], middle = (bottom + top) / 2;
    across.clear();
    for (const Edge& e : edges)
      if (e.y0 < middle && middle < e.y1)
        across.push_back({e.xAt(middle), &e});
    std::sort(across.begin(), across.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Going right across an edge the loop runs down takes one more winding round.
    int winding = 0, holeWinding = 0;
    for (std::size_t i = 0; i + 1 < across.size(); ++i) {
      (across[i].second->hole ? holeWinding : winding) += across[i].second->down;
      if (!fills(winding, holeWinding))
        continue;
      const Edge &left = *across[i].second, &right = *across[i + 1].second;
      area += (top - bottom) * ((right.xAt(bottom) + right.xAt(top)) - (left.xAt(bottom) + left.xAt(top))) / 2;
    }
  }
  return area;
}

} // namespace hxge_test

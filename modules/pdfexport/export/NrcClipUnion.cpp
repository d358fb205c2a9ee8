// The union is swept in horizontal slabs cut at every vertex and every crossing of two
// edges: inside a slab no edges cross, so the covered spans are trapezoids whose sides lie
// on the edges.
#include "export/NrcClipUnion.h"

#include "kit/HxError.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF_2D_EXPORT
{
namespace
{
struct Edge
{
  double x0, y0, x1, y1;
  int clip;
  double xAt(double y) const { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); }
};

// The non-horizontal edges of one clip's contours, each running upwards.
void collectEdges(const std::vector<int>& counts, const std::vector<HxGsDCPoint>& points, int clip,
                  std::vector<Edge>& edges, std::vector<double>& levels)
{
  size_t next = 0;
  for (int n : counts)
  {
    if (n < 0 || next + size_t(n) > points.size())
      throw HxError_InvalidIndex();
    for (int i = 0; i < n; ++i)
    {
      const HxGsDCPoint& a = points[next + size_t(i)];
      const HxGsDCPoint& b = points[next + size_t((i + 1) % n)];
      levels.push_back(double(a.y));
      if (a.y == b.y)
        continue;
      if (a.y < b.y)
        edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y), clip});
      else
        edges.push_back({double(b.x), double(b.y), double(a.x), double(a.y), clip});
    }
    next += size_t(n);
  }
}

// Heights where two edges cross inside both.
void addCrossings(const std::vector<Edge>& edges, std::vector<double>& levels)
{
  for (size_t i = 0; i < edges.size(); ++i)
    for (size_t j = i + 1; j < edges.size(); ++j)
    {
      const Edge& p = edges[i];
      const Edge& q = edges[j];
      const double rx = p.x1 - p.x0, ry = p.y1 - p.y0, sx = q.x1 - q.x0, sy = q.y1 - q.y0;
      const double denominator = rx * sy - ry * sx;
      if (denominator == 0.0)
        continue;
      const double t = ((q.x0 - p.x0) * sy - (q.y0 - p.y0) * sx) / denominator;
      const double u = ((q.x0 - p.x0) * ry - (q.y0 - p.y0) * rx) / denominator;
      if (t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0)
        levels.push_back(p.y0 + t * ry);
    }
}

int64_t rounded(double value)
{
  return int64_t(std::round(value));
}
} // namespace

void unionNrcClips(const std::vector<int>& counts1, const std::vector<HxGsDCPoint>& points1,
                   const std::vector<int>& counts2, const std::vector<HxGsDCPoint>& points2,
                   std::vector<int>& outCounts, std::vector<HxGsDCPoint>& outPoints)
{
  std::vector<Edge> edges;
  std::vector<double> levels;
  collectEdges(counts1, points1, 0, edges, levels);
  collectEdges(counts2, points2, 1, edges, levels);
  addCrossings(edges, levels);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

  std::vector<int> counts;
  std::vector<HxGsDCPoint> points;
  std::vector<std::pair<double, const Edge*>> crossing;
  for (size_t k = 0; k + 1 < levels.size(); ++k)
  {
    const double bottom = levels[k], top = levels[k + 1], middle = (bottom + top) / 2.0;
    crossing.clear();
    for (const Edge& e : edges)
      if (e.y0 < middle && middle < e.y1)
        crossing.push_back({e.xAt(middle), &e});
    std::sort(crossing.begin(), crossing.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    bool inside[2] = {false, false};
    const Edge* pLeft = nullptr;
    for (const auto& [x, pEdge] : crossing)
    {
      const bool was = inside[0] || inside[1];
      inside[pEdge->clip] = !inside[pEdge->clip];
      const bool is = inside[0] || inside[1];
      if (!was && is)
        pLeft = pEdge;
      else if (was && !is && pLeft)
      {
        const HxGsDCPoint corners[4] = {{rounded(pLeft->xAt(bottom)), rounded(bottom)},
                                        {rounded(pEdge->xAt(bottom)), rounded(bottom)},
                                        {rounded(pEdge->xAt(top)), rounded(top)},
                                        {rounded(pLeft->xAt(top)), rounded(top)}};
        if (corners[0].y == corners[2].y ||
            (corners[0].x == corners[1].x && corners[2].x == corners[3].x))
          continue;
        counts.push_back(4);
        points.insert(points.end(), corners, corners + 4);
      }
    }
  }
  outCounts = std::move(counts);
  outPoints = std::move(points);
}

} // namespace SX_PDF_2D_EXPORT

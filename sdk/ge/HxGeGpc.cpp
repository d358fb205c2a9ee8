// The polygons are swept in horizontal slabs cut at every vertex and every crossing of two
// edges: inside a slab no edges cross, so the covered spans are trapezoids whose sides lie
// on the edges.
#include "ge/HxGeGpc.h"

#include "ge/HxGeSegmentCrossing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
struct Edge
{
  double x0, y0, x1, y1;
  int operand;
  double xAt(double y) const { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); }
};

// The non-horizontal edges of one operand's contours, each running upwards.
void collectEdges(const gpc_polygon* polygon, int operand, std::vector<Edge>& edges, std::vector<double>& levels)
{
  if (!polygon)
    return;
  for (int c = 0; c < polygon->num_contours; ++c) {
    const gpc_vertex_list& contour = polygon->contour[c];
    const int n = contour.num_vertices;
    for (int i = 0; i < n; ++i) {
      const gpc_vertex& a = contour.vertex[i];
      const gpc_vertex& b = contour.vertex[(i + 1) % n];
      levels.push_back(a.y);
      if (a.y == b.y)
        continue;
      if (a.y < b.y)
        edges.push_back({a.x, a.y, b.x, b.y, operand});
      else
        edges.push_back({b.x, b.y, a.x, a.y, operand});
    }
  }
}

// Heights where two edges cross inside both.
void addCrossings(const std::vector<Edge>& edges, std::vector<double>& levels)
{
  for (size_t i = 0; i < edges.size(); ++i)
    for (size_t j = i + 1; j < edges.size(); ++j) {
      const Edge& p = edges[i];
      const Edge& q = edges[j];
      double t = 0.0;
      if (hxGeSegmentsCross(p.x0, p.y0, p.x1, p.y1, q.x0, q.y0, q.x1, q.y1, t))
        levels.push_back(p.y0 + t * (p.y1 - p.y0));
    }
}

bool covered(gpc_op op, bool inSubject, bool inClip)
{
  switch (op) {
  case GPC_DIFF: return inSubject && !inClip;
  case GPC_INT: return inSubject && inClip;
  case GPC_XOR: return inSubject != inClip;
  default: return inSubject || inClip;
  }
}
} // namespace

void gpc_add_contour(gpc_polygon* polygon, const gpc_vertex_list* contour, int hole)
{
  const int n = polygon->num_contours;
  polygon->contour = static_cast<gpc_vertex_list*>(std::realloc(polygon->contour, sizeof(gpc_vertex_list) * (n + 1)));
  polygon->hole = static_cast<int*>(std::realloc(polygon->hole, sizeof(int) * (n + 1)));
  gpc_vertex_list& added = polygon->contour[n];
  added.num_vertices = contour->num_vertices;
  added.vertex = static_cast<gpc_vertex*>(std::malloc(sizeof(gpc_vertex) * std::max(1, contour->num_vertices)));
  if (contour->num_vertices > 0)
    std::memcpy(added.vertex, contour->vertex, sizeof(gpc_vertex) * contour->num_vertices);
  polygon->hole[n] = hole;
  polygon->num_contours = n + 1;
}

void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result)
{
  std::vector<Edge> edges;
  std::vector<double> levels;
  collectEdges(subject, 0, edges, levels);
  collectEdges(clip, 1, edges, levels);
  addCrossings(edges, levels);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

  gpc_polygon out{0, nullptr, nullptr};
  std::vector<std::pair<double, const Edge*>> crossing;
  for (size_t k = 0; k + 1 < levels.size(); ++k) {
    const double bottom = levels[k], top = levels[k + 1], middle = (bottom + top) / 2.0;
    crossing.clear();
    for (const Edge& e : edges)
      if (e.y0 < middle && middle < e.y1)
        crossing.push_back({e.xAt(middle), &e});
    std::sort(crossing.begin(), crossing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool inside[2] = {false, false};
    const Edge* pLeft = nullptr;
    for (const auto& [x, pEdge] : crossing) {
      const bool was = covered(op, inside[0], inside[1]);
      inside[pEdge->operand] = !inside[pEdge->operand];
      const bool is = covered(op, inside[0], inside[1]);
      if (!was && is)
        pLeft = pEdge;
      else if (was && !is && pLeft) {
        gpc_vertex corners[4] = {
            {pLeft->xAt(bottom), bottom}, {pEdge->xAt(bottom), bottom}, {pEdge->xAt(top), top}, {pLeft->xAt(top), top}};
        const gpc_vertex_list trapezoid{4, corners};
        gpc_add_contour(&out, &trapezoid, 0);
      }
    }
  }
  gpc_free_polygon(result);
  *result = out;
}

void gpc_free_polygon(gpc_polygon* polygon)
{
  if (!polygon)
    return;
  for (int c = 0; c < polygon->num_contours; ++c)
    std::free(polygon->contour[c].vertex);
  std::free(polygon->contour);
  std::free(polygon->hole);
  polygon->num_contours = 0;
  polygon->contour = nullptr;
  polygon->hole = nullptr;
}

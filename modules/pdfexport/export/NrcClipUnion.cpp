// Each clip becomes a polygon of the polygon clipper, its contours together filled by the
// even-odd rule; the two are united and the result's contours rounded to device units.
#include "export/NrcClipUnion.h"

#include "kit/HxError.h"
#include "kit/HxRoundToLong.h"

#include <cmath>

namespace SX_PDF_2D_EXPORT {
namespace {
// The clip as one polygon of all its contours: the clipper fills them together by the
// even-odd rule, which is where each contour combined with the others by exclusive or leaves
// them, without a clip for each.
gpc_polygon clipPolygon(const std::vector<int>& counts, const std::vector<HxGsDCPoint>& points)
{
  gpc_polygon polygon{0, nullptr, nullptr};
  std::vector<gpc_vertex> vertices;
  size_t next = 0;
  try {
    for (int n : counts) {
      if (n < 0 || next + size_t(n) > points.size())
        throw HxError_InvalidIndex();
      vertices.clear();
      for (int i = 0; i < n; ++i)
        vertices.push_back({double(points[next + size_t(i)].x), double(points[next + size_t(i)].y)});
      next += size_t(n);
      const gpc_vertex_list contour{n, vertices.data()};
      gpc_add_contour(&polygon, &contour, 0);
    }
  } catch (...) {
    gpc_free_polygon(&polygon);
    throw;
  }
  return polygon;
}
double twiceArea(const std::vector<HxGsDCPoint>& corners)
{
  double sum = 0.0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const HxGsDCPoint& a = corners[i];
    const HxGsDCPoint& b = corners[(i + 1) % corners.size()];
    sum += double(a.x) * double(b.y) - double(b.x) * double(a.y);
  }
  return sum;
}
} // namespace

bool unionNrcClips(const std::vector<int>& counts1, const std::vector<HxGsDCPoint>& points1,
                   const std::vector<int>& counts2, const std::vector<HxGsDCPoint>& points2,
                   std::vector<int>& outCounts, std::vector<HxGsDCPoint>& outPoints, gpc_budget* shared)
{
  bool whole = true;
  gpc_polygon first = clipPolygon(counts1, points1);
  gpc_polygon second{0, nullptr, nullptr};
  gpc_polygon united{0, nullptr, nullptr};
  try {
    second = clipPolygon(counts2, points2);
    whole = shared ? gpc_polygon_clip_within_budget(GPC_UNION, &first, &second, &united, shared)
                   : gpc_polygon_clip_within_budget(GPC_UNION, &first, &second, &united);
  } catch (...) {
    gpc_free_polygon(&first);
    gpc_free_polygon(&second);
    throw;
  }
  gpc_free_polygon(&first);
  gpc_free_polygon(&second);
  std::vector<int> counts;
  std::vector<HxGsDCPoint> points;
  try {
    for (int c = 0; c < united.num_contours; ++c) {
      const gpc_vertex_list& contour = united.contour[c];
      std::vector<HxGsDCPoint> corners;
      for (int i = 0; i < contour.num_vertices; ++i)
        corners.push_back({HxRoundToLong(contour.vertex[i].x), HxRoundToLong(contour.vertex[i].y)});
      // A contour that rounding flattens covers no device unit.
      if (twiceArea(corners) == 0.0)
        continue;
      counts.push_back(int(corners.size()));
      points.insert(points.end(), corners.begin(), corners.end());
    }
  } catch (...) {
    gpc_free_polygon(&united);
    throw;
  }
  gpc_free_polygon(&united);
  outCounts = std::move(counts);
  outPoints = std::move(points);
  return whole;
}

} // namespace SX_PDF_2D_EXPORT

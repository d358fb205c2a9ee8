// Each clip becomes a polygon of the polygon clipper, its contours combined by exclusive
// or; the two are united and the result's contours rounded to device units.
#include "export/NrcClipUnion.h"

#include "ge/HxGeGpc.h"
#include "kit/HxError.h"
#include "kit/HxRoundToLong.h"

#include <cmath>

namespace SX_PDF_2D_EXPORT {
namespace {
// The clip as one polygon: its first contour, each further one combined by exclusive or.
gpc_polygon clipPolygon(const std::vector<int>& counts, const std::vector<HxGsDCPoint>& points)
{
  gpc_polygon polygon{0, nullptr, nullptr};
  std::vector<gpc_vertex> vertices;
  size_t next = 0;
  for (int n : counts) {
    if (n < 0 || next + size_t(n) > points.size()) {
      gpc_free_polygon(&polygon);
      throw HxError_InvalidIndex();
    }
    vertices.clear();
    for (int i = 0; i < n; ++i)
      vertices.push_back({double(points[next + size_t(i)].x), double(points[next + size_t(i)].y)});
    next += size_t(n);
    const gpc_vertex_list contour{n, vertices.data()};
    if (polygon.num_contours == 0) {
      gpc_add_contour(&polygon, &contour, 0);
      continue;
    }
    gpc_polygon single{0, nullptr, nullptr};
    gpc_add_contour(&single, &contour, 0);
    gpc_polygon_clip(GPC_XOR, &polygon, &single, &polygon);
    gpc_free_polygon(&single);
  }
  return polygon;
}
} // namespace

void unionNrcClips(const std::vector<int>& counts1, const std::vector<HxGsDCPoint>& points1,
                   const std::vector<int>& counts2, const std::vector<HxGsDCPoint>& points2,
                   std::vector<int>& outCounts, std::vector<HxGsDCPoint>& outPoints)
{
  gpc_polygon first = clipPolygon(counts1, points1);
  gpc_polygon second{0, nullptr, nullptr};
  try {
    second = clipPolygon(counts2, points2);
  } catch (...) {
    gpc_free_polygon(&first);
    throw;
  }
  gpc_polygon united{0, nullptr, nullptr};
  gpc_polygon_clip(GPC_UNION, &first, &second, &united);
  gpc_free_polygon(&first);
  gpc_free_polygon(&second);
  std::vector<int> counts;
  std::vector<HxGsDCPoint> points;
  for (int c = 0; c < united.num_contours; ++c) {
    const gpc_vertex_list& contour = united.contour[c];
    std::vector<HxGsDCPoint> corners;
    for (int i = 0; i < contour.num_vertices; ++i)
      corners.push_back({HxRoundToLong(contour.vertex[i].x), HxRoundToLong(contour.vertex[i].y)});
    // A trapezoid that rounding flattens covers no device unit.
    if (corners.size() == 4 &&
        (corners[0].y == corners[2].y || (corners[0].x == corners[1].x && corners[2].x == corners[3].x)))
      continue;
    counts.push_back(int(corners.size()));
    points.insert(points.end(), corners.begin(), corners.end());
  }
  gpc_free_polygon(&united);
  outCounts = std::move(counts);
  outPoints = std::move(points);
}

} // namespace SX_PDF_2D_EXPORT

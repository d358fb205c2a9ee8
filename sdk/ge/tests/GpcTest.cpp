// The polygon clipper's four operations, read back as areas.
#include "ge/HxGeGpc.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

gpc_polygon polygonOf(const std::vector<std::vector<gpc_vertex>>& contours)
{
  gpc_polygon polygon{0, nullptr, nullptr};
  for (const std::vector<gpc_vertex>& contour : contours) {
    std::vector<gpc_vertex> copy = contour;
    const gpc_vertex_list list{int(copy.size()), copy.data()};
    gpc_add_contour(&polygon, &list, 0);
  }
  return polygon;
}

std::vector<gpc_vertex> square(double x0, double y0, double x1, double y1)
{
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

double area(const gpc_polygon& polygon)
{
  double sum = 0.0;
  for (int c = 0; c < polygon.num_contours; ++c) {
    const gpc_vertex_list& contour = polygon.contour[c];
    double twice = 0.0;
    for (int i = 0; i < contour.num_vertices; ++i) {
      const gpc_vertex& p = contour.vertex[i];
      const gpc_vertex& q = contour.vertex[(i + 1) % contour.num_vertices];
      twice += p.x * q.y - q.x * p.y;
    }
    EXPECT_GE(twice, 0.0) << "counter-clockwise";
    sum += twice / 2.0;
  }
  return sum;
}

TEST(Gpc, EachOperationCoversWhatItsRuleKeepsOfTwoOverlappingPolygons)
{
  const struct
  {
    gpc_op op;
    double area;
  } cases[] = {{GPC_DIFF, 3.0}, {GPC_INT, 1.0}, {GPC_XOR, 6.0}, {GPC_UNION, 7.0}};
  for (const auto& c : cases) {
    gpc_polygon a = polygonOf({square(0, 0, 2, 2)});
    gpc_polygon b = polygonOf({square(1, 1, 3, 3)});
    gpc_polygon result{0, nullptr, nullptr};
    gpc_polygon_clip(c.op, &a, &b, &result);
    EXPECT_NEAR(area(result), c.area, 1e-9) << int(c.op);
    gpc_free_polygon(&a);
    gpc_free_polygon(&b);
    gpc_free_polygon(&result);
    EXPECT_EQ(result.num_contours, 0);
    EXPECT_EQ(result.contour, nullptr);
  }
}

TEST(Gpc, ContoursOfOnePolygonFillByTheEvenOddRuleAndTheResultMayBeAnOperand)
{
  // A square with a square hole, united with a bar through the hole.
  gpc_polygon framed = polygonOf({square(0, 0, 4, 4), square(1, 1, 3, 3)});
  gpc_polygon bar = polygonOf({square(-1, 1.5, 5, 2.5)});
  gpc_polygon_clip(GPC_UNION, &framed, &bar, &framed);
  EXPECT_NEAR(area(framed), 12.0 + 2.0 * 1.0 + 2.0, 1e-9);
  gpc_polygon nothing{0, nullptr, nullptr};
  gpc_polygon_clip(GPC_INT, &framed, &nothing, &framed);
  EXPECT_EQ(framed.num_contours, 0);
  gpc_free_polygon(&framed);
  gpc_free_polygon(&bar);
}

} // namespace

#include "gi/HxGiImageClip.h"

#include <vector>

#include <gtest/gtest.h>

namespace
{
struct Probe
{
  double x, y;
  bool kept;
};

void expectKeeps(const HxGiImageClip& clip, const std::vector<Probe>& probes)
{
  for (const Probe& p : probes)
    EXPECT_EQ(clip.keeps(p.x, p.y), p.kept) << p.x << "," << p.y;
}
} // namespace

// Two points stand for the rectangle between them, in either order of corners; an inverted
// boundary keeps the rest of the image.
TEST(ImageClip, TwoPointsClipToTheirRectangleAndInvertingKeepsTheRest)
{
  const HxGiImageClip rectangle({{3, 2}, {1, 0}}, false);
  ASSERT_TRUE(rectangle.isClipped());
  EXPECT_EQ(rectangle.polygon().size(), 4u);
  expectKeeps(rectangle, {{2, 1, true}, {0.5, 1, false}, {2, 2.5, false}, {3.5, 1, false}});
  expectKeeps(HxGiImageClip({{1, 0}, {3, 2}}, true), {{2, 1, false}, {0.5, 1, true}, {2, 2.5, true}});
}

// A concave boundary keeps its notch out; one of fewer than two points clips nothing, even
// inverted.
TEST(ImageClip, PolygonsKeepTheirInsideAndShortBoundariesKeepEverything)
{
  // A U shape: the notch between x 1 and 2 above y 1 lies outside.
  const HxGiImageClip u({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, false);
  expectKeeps(u, {{0.5, 2, true}, {2.5, 2, true}, {1.5, 0.5, true}, {1.5, 2, false}, {4, 1, false}});
  for (const bool inverted : {false, true})
  {
    const HxGiImageClip none({{1, 1}}, inverted);
    EXPECT_FALSE(none.isClipped());
    expectKeeps(none, {{1, 1, true}, {-5, 7, true}});
  }
}

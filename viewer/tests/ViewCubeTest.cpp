// The view cube's points and the standard views they stand for, read from the overlay's
// geometry alone (no GL).
#include "view/ViewOverlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace {

const QSize kView(800, 600);

// The world-to-eye rotation of a camera that looks from that side, with that up.
HxGeMatrix3d lookingFrom(const HxGeVector3d& toCamera, const HxGeVector3d& up)
{
  const HxGeVector3d z = toCamera.normal();
  const HxGeVector3d x = up.crossProduct(z).normal();
  const HxGeVector3d y = z.crossProduct(x);
  HxGeMatrix3d m;
  const HxGeVector3d rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    m(r, 0) = rows[r].x;
    m(r, 1) = rows[r].y;
    m(r, 2) = rows[r].z;
  }
  return m;
}

using Direction = std::tuple<int, int, int>;

// Every view the cube's corner of the view offers, seen with that camera.
std::set<Direction> offered(const HxGeMatrix3d& worldToEye)
{
  ViewOverlays overlays;
  std::set<Direction> found;
  for (int y = 0; y < 140; ++y)
    for (int x = kView.width() - 140; x < kView.width(); ++x) {
      HxGeVector3d d;
      if (overlays.cubeViewAt(QPoint(x, y), kView, worldToEye, d)) {
        EXPECT_TRUE(std::abs(d.x) <= 1 && std::abs(d.y) <= 1 && std::abs(d.z) <= 1 && !d.isZeroLength());
        found.insert({int(d.x), int(d.y), int(d.z)});
      }
    }
  return found;
}

int axesOf(const Direction& d)
{
  return (std::get<0>(d) != 0) + (std::get<1>(d) != 0) + (std::get<2>(d) != 0);
}

} // namespace

// Seen from two opposite corners, the cube's faces, borders and corners give all 26 standard
// views: 6 faces, 12 edges and 8 corners, each a sum of signed world axes.
TEST(ViewCubeTest, FacesEdgesAndCornersGiveTheTwentySixStandardViews)
{
  std::set<Direction> all = offered(lookingFrom({1, -1, 1}, HxGeVector3d::kZAxis));
  EXPECT_EQ(all.size(), 3u + 9u + 7u) << "three faces, the edges and corners they show";
  const std::set<Direction> opposite = offered(lookingFrom({-1, 1, -1}, HxGeVector3d::kZAxis));
  all.insert(opposite.begin(), opposite.end());
  ASSERT_EQ(all.size(), 26u);
  int byAxes[4] = {};
  for (const Direction& d : all)
    ++byAxes[axesOf(d)];
  EXPECT_EQ(byAxes[1], 6);
  EXPECT_EQ(byAxes[2], 12);
  EXPECT_EQ(byAxes[3], 8);
}

// Face-on only one face shows, and it still leads on: its borders to the four edge views,
// its corners to the four corner views and the arrows beside it to the four neighbouring faces.
TEST(ViewCubeTest, AFaceOnCubeStillOffersItsNeighbours)
{
  const struct
  {
    HxGeVector3d toCamera, up;
  } faceOn[] = {{{0, 0, 1}, HxGeVector3d::kYAxis},
                {{0, -1, 0}, HxGeVector3d::kZAxis},
                {{1, 0, 0}, HxGeVector3d::kZAxis},
                {{0, 0, -1}, HxGeVector3d::kYAxis}};
  for (const auto& side : faceOn) {
    const Direction face{int(side.toCamera.x), int(side.toCamera.y), int(side.toCamera.z)};
    const std::set<Direction> found = offered(lookingFrom(side.toCamera, side.up));
    EXPECT_EQ(found.size(), 13u) << std::get<0>(face) << std::get<1>(face) << std::get<2>(face);
    int neighbours = 0, edges = 0, corners = 0;
    const HxGeVector3d n = side.toCamera;
    for (const Direction& d : found) {
      const HxGeVector3d v(std::get<0>(d), std::get<1>(d), std::get<2>(d));
      const double along = v.dotProduct(n);
      neighbours += axesOf(d) == 1 && along == 0.0;
      edges += axesOf(d) == 2 && along == 1.0;
      corners += axesOf(d) == 3 && along == 1.0;
    }
    EXPECT_TRUE(found.count(face));
    EXPECT_EQ(neighbours, 4);
    EXPECT_EQ(edges, 4);
    EXPECT_EQ(corners, 4);
  }
  // Seen at a slant, no arrows: the neighbours show themselves.
  ViewOverlays overlays;
  HxGeVector3d d;
  int arrows = 0;
  const HxGeMatrix3d slanted = lookingFrom({0.3, -0.2, 1}, HxGeVector3d::kYAxis);
  for (int y = 0; y < 140; ++y)
    for (int x = kView.width() - 140; x < kView.width(); ++x) {
      HxGeVector3d face;
      arrows += overlays.cubeViewAt(QPoint(x, y), kView, slanted, d) &&
                !overlays.cubeFaceAt(QPoint(x, y), kView, slanted, face);
    }
  EXPECT_EQ(arrows, 0);
}

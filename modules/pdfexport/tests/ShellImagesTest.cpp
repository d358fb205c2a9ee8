/*
 * Checks, on plain numbers and without a drawing device, the steps that turn a shell into
 * pictures. One test covers the pixel size of a picture and whether it fits, one the splitting of
 * a face list into groups by overlap, and one the painting of faces into a coverage mask. A group
 * carries its own face list and box, the same kinds of input the mask is made from.
 */
#include "export/ShellImages.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;

namespace
{
TEST(ShellImages, PictureSizeFollowsTheShorterSideAndItsLimits)
{
  struct Case
  {
    double width, height, geomDPI, bitmapDPI;
    int64_t pixelsX, pixelsY;
    bool fits;
  };
  // Side and total are limited apart: 100 x 65501 fails on its long side, while 8000 x 8001 fails
  // with sides far below 65500, just past 64,000,000 pixels. The size is still reported when it
  // does not fit.
  const Case cases[] = {
    // 2 x 1 inches at 600 device units per inch and 72 dots per inch.
    {1200, 600, 600, 72, 144, 72, true},
    {600, 1200, 600, 72, 72, 144, true},
    {100, 65500, 72, 72, 100, 65500, true},
    {100, 65501, 72, 72, 100, 65501, false},
    {8000, 8000, 72, 72, 8000, 8000, true},
    {8000, 8001, 72, 72, 8000, 8001, false},
    // No extent at all: one pixel.
    {0, 0, 600, 72, 1, 1, true},
  };
  for (const Case& c : cases)
  {
    int64_t w = 0, h = 0;
    EXPECT_EQ(shellImageSize(c.width, c.height, c.geomDPI, c.bitmapDPI, w, h), c.fits) << c.width << "x" << c.height;
    EXPECT_EQ(w, c.pixelsX) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.pixelsY) << c.width << "x" << c.height;
  }
}

TEST(ShellImages, OverlappingFacesShareAGroupAndABridgeMergesGroups)
{
  // Three unit squares apart at x = 0, 10, 20, then a long face over the first two.
  std::vector<HxGePoint2d> points;
  for (double x : {0.0, 10.0, 20.0})
    for (const HxGePoint2d& p : {HxGePoint2d(x, 0), HxGePoint2d(x + 1, 0), HxGePoint2d(x + 1, 1), HxGePoint2d(x, 1)})
      points.push_back(p);
  // Each face is a vertex count followed by that many point indices, so the second face is 4, 4,
  // 5, 6, 7.
  const std::vector<int> apart = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7, 4, 8, 9, 10, 11};
  const auto three = groupShellFaces(points, int(apart.size()), apart.data());
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[1].faceList, (std::vector<int>{4, 4, 5, 6, 7}));

  points.insert(points.end(), {{0.5, 0.2}, {10.5, 0.2}, {10.5, 0.8}, {0.5, 0.8}});
  std::vector<int> bridged = apart;
  bridged.insert(bridged.end(), {4, 12, 13, 14, 15});
  const auto two = groupShellFaces(points, int(bridged.size()), bridged.data());
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].faceList.size(), 15u);
  // The right edge comes from the second square, as the bridge itself ends at 10.5.
  EXPECT_DOUBLE_EQ(two[0].box.maxX, 11.0);
  EXPECT_EQ(two[1].faceList, (std::vector<int>{4, 8, 9, 10, 11}));
}

TEST(ShellImages, FacesCoverTheirPixelsAndHolesStayClear)
{
  // A 4 x 4 square with a 2 x 2 hole in its middle, on a 4 x 4 grid.
  const std::vector<HxGePoint2d> points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}};
  // The negative count marks a loop of four points as a hole in the face before it.
  const std::vector<int> faces = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  DeviceBox box;
  for (const HxGePoint2d& p : points)
    box.add(p);
  const std::string alpha = coverShellFaces(points, faces, box, 4, 4);
  ASSERT_EQ(alpha.size(), 16u);
  EXPECT_EQ(std::count(alpha.begin(), alpha.end(), char(0xFF)), 12);
  // Byte 5 is column 1 of row 1, one of the four pixels in the hole.
  EXPECT_EQ(alpha[5], '\0');
  EXPECT_EQ(alpha[0], char(0xFF));
}
} // namespace

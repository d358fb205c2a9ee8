/*
 * Checks that copying a shell copies its data deeply. It fills arrays with geometry and
 * attributes, builds a shell on them, copies that shell, then destroys the source and overwrites
 * two of the arrays before reading the copy. A copy that still pointed into those arrays would
 * show the new values.
 */
#include "gi/HxGiShell.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {
// A square with a triangular hole and a second face: the copy keeps one edge attribute per
// loop vertex, one face attribute per outer loop, and the vertex attributes, also once the
// source is gone.
TEST(ShellCopy, KeepsEveryAttributeOfEveryEdgeFaceAndVertex)
{
  std::vector<HxGePoint3d> points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0},
                                     {2, 1, 0}, {1, 2, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
  // A positive count opens a face and a negative one a hole in it. The loops have 4 + 3 + 3 = 10
  // vertices, hence ten visibility values; two outer loops take two colors; with the three counts
  // the list has 13 entries.
  std::vector<int> faces = {4, 0, 1, 2, 3, -3, 4, 5, 6, 3, 7, 8, 9};
  std::vector<uint8_t> visible = {1, 1, 1, 1, 0, 0, 0, 1, 1, 1};
  std::vector<uint16_t> colors = {3, 5};
  std::vector<HxCmEntityColor> vertexColors(points.size(), HxCmEntityColor(1, 2, 3));
  HxGiEdgeData edges;
  edges.setVisibility(visible.data());
  HxGiFaceData faceData;
  faceData.setColors(colors.data());
  HxGiVertexData vertexData;
  vertexData.setTrueColors(vertexColors.data());
  vertexData.setOrientationFlag(HxGiVertexData::kCounterClockwise);

  auto pCopy = std::make_unique<HxGiShell>(int(points.size()), points.data(), int(faces.size()), faces.data(), &edges,
                                           &faceData, &vertexData);
  const HxGiShell shell = *pCopy;
  pCopy.reset();
  // The 9s and 7s differ from all the values expected below.
  points.assign(points.size(), HxGePoint3d(9, 9, 9));
  visible.assign(visible.size(), 7);

  ASSERT_EQ(shell.numVertices(), 10);
  EXPECT_DOUBLE_EQ(shell.vertices()[1].x, 4.0);
  EXPECT_EQ(shell.faceListSize(), 13);
  ASSERT_NE(shell.edgeData(), nullptr);
  EXPECT_EQ(std::vector<uint8_t>(shell.edgeData()->visibility(), shell.edgeData()->visibility() + 10),
            (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 0, 1, 1, 1}));
  ASSERT_NE(shell.faceData(), nullptr);
  EXPECT_EQ(shell.faceData()->colors()[1], 5);
  // Normals were never set, so the copy must keep them null.
  EXPECT_EQ(shell.faceData()->normals(), nullptr);
  ASSERT_NE(shell.vertexData(), nullptr);
  EXPECT_EQ(shell.vertexData()->trueColors()[9].blue(), 3);
  EXPECT_EQ(shell.vertexData()->orientationFlag(), HxGiVertexData::kCounterClockwise);
  EXPECT_EQ(HxGiShell(3, points.data(), 4, faces.data() + 9).edgeData(), nullptr) << "no attributes, none copied";
}
} // namespace

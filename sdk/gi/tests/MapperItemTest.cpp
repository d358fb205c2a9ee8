// Texture coordinates from a material's mapper, projection by projection.
#include "gi/HxGiMapperItem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

HxGePoint2d mapped(HxGiMapper::Projection projection, const HxGePoint3d& point, const HxGeVector3d* pNormal = nullptr,
                   const HxGeMatrix3d& transform = HxGeMatrix3d::kIdentity)
{
  HxGiMapper mapper;
  mapper.setProjection(projection);
  mapper.setTransform(transform);
  HxGePoint2d coords;
  HxGiMapperItemEntry(mapper).mapCoords(1, &point, &coords, 0, nullptr, 2, pNormal, nullptr, nullptr, 0);
  return coords;
}

TEST(MapperItem, ProjectsEachVertexByTheMappersProjection)
{
  const HxGeVector3d alongX(-2, 0.5, 0.1), alongY(0, 1, 0.2), alongZ(0.1, 0.2, -1);
  struct Case
  {
    const char* name;
    HxGePoint2d got, expected;
  };
  const Case cases[] = {
      {"planar", mapped(HxGiMapper::kPlanar, {2, 3, 4}), {2, 3}},
      {"planar, moved", mapped(HxGiMapper::kPlanar, {2, 3, 4}, nullptr, HxGeMatrix3d::scaling(0.5)), {1, 1.5}},
      {"box, across x", mapped(HxGiMapper::kBox, {2, 3, 4}, &alongX), {3, 4}},
      {"box, across y", mapped(HxGiMapper::kBox, {2, 3, 4}, &alongY), {2, 4}},
      {"box, across z", mapped(HxGiMapper::kBox, {2, 3, 4}, &alongZ), {2, 3}},
      {"cylinder at +x", mapped(HxGiMapper::kCylinder, {2, 0, 4}), {0.5, 4}},
      {"cylinder at -y", mapped(HxGiMapper::kCylinder, {0, -2, 1}), {0.25, 1}},
      {"sphere on the equator at +y", mapped(HxGiMapper::kSphere, {0, 3, 0}), {0.75, 0.5}},
      {"sphere at the top", mapped(HxGiMapper::kSphere, {0, 0, 3}), {0.5, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.got.x, c.expected.x, 1e-12) << c.name;
    EXPECT_NEAR(c.got.y, c.expected.y, 1e-12) << c.name;
  }
}

// Without a normal given, a box projection takes each vertex's side from the last face of the
// list that uses it.
TEST(MapperItem, BoxSidesComeFromTheFacesWithoutNormals)
{
  const HxGePoint3d vertices[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
  const int faces[8] = {3, 0, 1, 2, 3, 1, 3, 4}; // a face across z, then one across x
  HxGiMapper mapper;
  mapper.setProjection(HxGiMapper::kBox);
  HxGePoint2d coords[5];
  HxGiMapperItemEntry(mapper).mapCoords(5, vertices, coords, 8, faces, 2, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(coords[2], HxGePoint2d(1, 1)); // (x, y) of its face across z
  EXPECT_EQ(coords[4], HxGePoint2d(1, 1)); // (y, z) of its face across x
  EXPECT_EQ(coords[3], HxGePoint2d(0, 1));
  const HxGeVector3d faceNormals[2] = {{0, 1, 0}, {0, 1, 0}};
  HxGiMapperItemEntry(mapper).mapCoords(5, vertices, coords, 8, faces, 2, nullptr, faceNormals, nullptr, 0);
  EXPECT_EQ(coords[4], HxGePoint2d(1, 1)); // (x, z) across y
  EXPECT_EQ(coords[3], HxGePoint2d(1, 1));
}

} // namespace

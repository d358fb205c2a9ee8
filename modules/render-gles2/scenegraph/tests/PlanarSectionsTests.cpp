// Faces of polyhedra built from planes, and the caps they give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graph/HxSrRndSgExtentsCalculator.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "queries/HxSrRndSgPlanarSectionsBuilder.h"

namespace {

using Builder = HxSrRndSgPlanarSectionsBuilder;

// The normal points to the side that is kept: the half-space x + y <= 1.5 is written with the
// normal (-1, -1, 0). It is scaled to unit length before the plane is set, so callers may pass a
// direction of any length.
HxSrRndSgPlane plane(const HxGePoint3d& origin, const HxGeVector3d& normal) {
  HxSrRndSgPlane p;
  HxGeVector3d n = normal;
  n.normalizeGetLength();
  p.set(origin, n);
  return p;
}

const HxGeExtents3d kUnitBox({0, 0, 0}, {1, 1, 1});

TEST(PlanarSections, UnitBoxGivesSixSquareCapsFacingOut) {
  Builder builder;
  builder.buildFromExtents(kUnitBox);
  ASSERT_EQ(builder.planes().size(), 6u);
  for (const Builder::PlaneEntry* e : builder.planes()) EXPECT_EQ(e->edges.size(), 4u);
  const auto fans = builder.getPlanarFans();
  ASSERT_EQ(fans.size(), 6u);
  for (const Builder::PlanarFan* fan : fans) {
    EXPECT_EQ(fan->vertices.size(), 4u);
    EXPECT_NEAR(fan->area, 1.0, 1e-12);
    // Out of the box: from the centre towards the face.
    HxGePoint3d c(0, 0, 0);
    // The weight 0.25 averages exactly four vertices, which the vertex count check above
    // establishes for the square faces. The face centre lies 0.5 from the box centre, so an
    // outward unit normal gives 0.5 in the check below and an inward one -0.5. Fan normals thus
    // point out, while the plane normals point in.
    for (const HxGePoint3d& p : fan->vertices) c = c + p.asVector() * 0.25;
    EXPECT_GT(fan->normal.dotProduct(c - HxGePoint3d(0.5, 0.5, 0.5)), 0.4);
  }
  // The lists hold pointers, so equality means the second call returned the very same fan objects,
  // not just equal shapes.
  EXPECT_EQ(builder.getPlanarFans(), fans);  // cached
}

// Each cut takes a corner triangle with legs of 0.5, so area 0.125, off the faces it crosses: a
// square of area 1 becomes a pentagon of 0.875. The vertical cut also halves the two side faces
// that met at the lost edge.
TEST(PlanarSections, BoxCutByAPlaneGivesTheCutFaces) {
  // x + y <= 1.5 cuts a vertical edge off; x + y + z <= 2.5 (as a clip plane) cuts a corner.
  const struct {
    bool structural;
    HxSrRndSgPlane cut;
    std::vector<std::pair<size_t, double>> fans;  // vertices and area, in plane order
  } cases[] = {
      {true, plane({0.75, 0.75, 0}, {-1, -1, 0}),
       {{5, 0.875}, {4, 1}, {4, 0.5}, {5, 0.875}, {4, 0.5}, {4, 1}, {4, std::sqrt(0.5)}}},
      {false, plane({2.5 / 3, 2.5 / 3, 2.5 / 3}, {-1, -1, -1}),
       {{4, 1}, {4, 1}, {5, 0.875}, {5, 0.875}, {5, 0.875}, {4, 1}}},
  };
  for (const auto& c : cases) {
    Builder builder;
    builder.buildFromExtents(kUnitBox);
    // A structural plane becomes a face with its own cap, here the seventh fan, sqrt(0.5) wide and
    // 1 high. A clip plane trims the existing faces but adds no cap, so six fans remain.
    c.structural ? builder.appendStructuralPlane(c.cut) : builder.applyClipPlane(c.cut);
    const auto fans = builder.getPlanarFans();
    ASSERT_EQ(fans.size(), c.fans.size());
    for (size_t i = 0; i < fans.size(); ++i) {
      EXPECT_EQ(fans[i]->vertices.size(), c.fans[i].first) << i;
      EXPECT_NEAR(fans[i]->area, c.fans[i].second, 1e-12) << i;
    }
  }
}

TEST(PlanarSections, ParallelPlanesKeepOrDropEachOther) {
  Builder slab;
  slab.appendStructuralPlane(plane({0, 0, 0}, {0, 0, 1}));
  slab.appendStructuralPlane(plane({0, 0, 1}, {0, 0, -1}));
  ASSERT_EQ(slab.planes().size(), 2u);
  EXPECT_TRUE(slab.getPlanarFans().empty());
  slab.appendStructuralPlane(plane({0, 0, 0}, {1, 0, 0}));
  ASSERT_EQ(slab.planes().size(), 3u);
  // The two z planes never meet, so each has an edge only with x >= 0, while that plane has one
  // with both. Nothing bounds y, so no face closes.
  EXPECT_EQ(slab.planes()[0]->edges.size(), 1u);
  EXPECT_EQ(slab.planes()[2]->edges.size(), 2u);
  EXPECT_TRUE(slab.getPlanarFans().empty());  // all faces open

  Builder inner;  // z >= 0 then z >= 1: the first one goes
  inner.appendStructuralPlane(plane({0, 0, 0}, {0, 0, 1}));
  inner.appendStructuralPlane(plane({0, 0, 1}, {0, 0, 1}));
  ASSERT_EQ(inner.planes().size(), 1u);
  // The offset d is minus the dot product of normal and origin, so -1 identifies z >= 1 as the
  // survivor.
  EXPECT_DOUBLE_EQ(inner.planes()[0]->plane.d, -1.0);
  Builder outer;  // z >= 1 then z >= 0: the second one is dropped
  outer.appendStructuralPlane(plane({0, 0, 1}, {0, 0, 1}));
  outer.appendStructuralPlane(plane({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(outer.planes().size(), 1u);
  EXPECT_DOUBLE_EQ(outer.planes()[0]->plane.d, -1.0);

  Builder apart;  // z >= 1 then z <= 0: nothing lies between them
  apart.appendStructuralPlane(plane({0, 0, 1}, {0, 0, 1}));
  apart.appendStructuralPlane(plane({0, 0, 0}, {0, 0, -1}));
  EXPECT_TRUE(apart.planes().empty());

  // Default extents add neither planes nor clip planes, and asking for a plane by index in an
  // empty builder throws.
  Builder empty;
  empty.buildFromExtents(HxGeExtents3d());
  empty.clipByExtents(HxGeExtents3d());
  EXPECT_TRUE(empty.planes().empty());
  EXPECT_TRUE(empty.clipPlanes().empty());
  EXPECT_THROW(empty.utilizePlane(0), std::exception);
}

// The comparison gives 0 when the copy is unchanged, 1 when it was cut but something is left, and
// -1 when nothing is left.
TEST(PlanarSections, CopiesCompareWithTheirFurtherClippedSelves) {
  Builder builder;
  builder.buildFromExtents(kUnitBox);
  const struct {
    bool clip;
    HxSrRndSgPlane cut;
    int expected;
  } cases[] = {
      {false, {}, 0},
      {true, plane({2.5 / 3, 2.5 / 3, 2.5 / 3}, {-1, -1, -1}), 1},  // a corner off
      {true, plane({2, 2, 2}, {1, 1, 1}), -1},                       // everything off
      {true, plane({5, 0, 0}, {1, 0, 0}), -1},  // facing away from the face x <= 1 beyond it: nothing left
      {true, plane({-1, 0, 0}, {1, 0, 0}), 0},  // behind the parallel face x >= 0: implied, dropped
  };
  for (const auto& c : cases) {
    Builder copy;
    builder.fastCopy(copy);
    ASSERT_EQ(copy.planes().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
      for (const auto& e : copy.planes()[i]->edges) {
        // Edges refer to their neighbouring planes by pointer, so a copy must redirect them to its
        // own entries. Otherwise its edges would still lead into the source builder.
        const auto& planes = copy.planes();
        EXPECT_NE(std::find(planes.begin(), planes.end(), e.partner), planes.end()) << "partners are the copies";
      }
    if (c.clip) copy.applyClipPlane(c.cut);
    EXPECT_EQ(builder.fastCompare(copy), c.expected);
  }

  const HxGeMatrix3d shift = HxGeMatrix3d::translation(HxGeVector3d(2, 0, 0));
  // These fan pointers are taken before the move and read after it: the transform has to shift the
  // cached fans in place, taking x from 0..1 to 2..3.
  const auto before = builder.getPlanarFans();
  builder.transformBy(shift);
  EXPECT_EQ(builder.clipLinearPrimitive(Builder::kSegment, {2.5, 0.5, 0.5}, {0.1, 0, 0}), 0);
  EXPECT_EQ(builder.clipLinearPrimitive(Builder::kSegment, {0.5, 0.5, 0.5}, {0.1, 0, 0}), -1);
  for (const auto* fan : before)
    for (const HxGePoint3d& p : fan->vertices) EXPECT_GE(p.x, 2.0);
}

// The last argument is a vector from the start point, not an end point: (0.5, 0.5, 0.5) with (1,
// 0, 0) ends at x = 1.5 and crosses a face. The result is 0 for wholly inside, 1 for partly inside
// and -1 for outside.
TEST(PlanarSections, LinearPrimitivesAgainstTheBox) {
  Builder builder;
  builder.buildFromExtents(kUnitBox);
  EXPECT_EQ(builder.clipLinearPrimitive(Builder::kSegment, {0.2, 0.2, 0.2}, {0.5, 0.5, 0.5}), 0);
  EXPECT_EQ(builder.clipLinearPrimitive(Builder::kSegment, {0.5, 0.5, 0.5}, {1, 0, 0}), 1);
  EXPECT_EQ(builder.clipLinearPrimitive(Builder::kSegment, {2, 2, 2}, {1, 0, 0}), -1);
  EXPECT_EQ(builder.clipLinearPrimitive(Builder::kLine, {0.5, 0.5, 0.5}, {0, 0, 1}), 1);
}

TEST(PlanarSections, CapMetafileHoldsEveryFanAsAStrip) {
  const struct {
    bool cut;
    // A fan of n vertices gives n - 2 triangles, so six squares make 12, and the cut box, with two
    // pentagons and five squares, makes 16.
    uint64_t triangles;
  } cases[] = {{false, 12}, {true, 3 + 2 + 2 + 3 + 2 + 2 + 2}};
  for (const auto& c : cases) {
    Builder builder;
    builder.buildFromExtents(kUnitBox);
    if (c.cut) builder.appendStructuralPlane(plane({0.75, 0.75, 0}, {-1, -1, 0}));
    HxSrVisMetafileDef record;
    builder.buildPlanarFansMetafile(record, nullptr);
    ASSERT_TRUE(record.metafile);
    EXPECT_TRUE(record.metafile->displayFlags() & 0x20);
    HxSrRndSgExtentsCalculator calc(nullptr, false);
    HxGeExtents3d box;
    uint64_t triangles = 0;
    ASSERT_TRUE(calc.getExtents(record.metafile.get(), box, triangles));
    EXPECT_EQ(triangles, c.triangles);
    // Cutting off one vertical edge leaves the extents alone, since the remaining faces still
    // reach 1 on each axis.
    EXPECT_TRUE(box.minPoint().isEqualTo({0, 0, 0}) && box.maxPoint().isEqualTo({1, 1, 1}));
  }
  Builder open;  // no closed face: nothing is written
  open.appendStructuralPlane(plane({0, 0, 0}, {0, 0, 1}));
  HxSrVisMetafileDef record;
  open.buildPlanarFansMetafile(record, nullptr);
  EXPECT_FALSE(record.metafile);
}

// The order zigzags across the convex polygon so that each further vertex adds one triangle. For
// five vertices, 1 2 0 3 4 gives the triangles 1-2-0, 2-0-3 and 0-3-4.
TEST(PlanarSections, StripOrdersAndFloats) {
  const struct {
    size_t n;
    std::vector<int> order;
  } cases[] = {{3, {0, 1, 2}}, {4, {1, 2, 0, 3}}, {5, {1, 2, 0, 3, 4}}, {6, {1, 2, 0, 3, 5, 4}},
               {8, {1, 2, 0, 3, 7, 4, 6, 5}}};
  for (const auto& c : cases) EXPECT_EQ(Builder::stripOrder(c.n), c.order) << c.n;

  Builder::PlanarFan fan;
  fan.vertices = {{1, 2, 3}, {4, 5, 6}};
  fan.normal = HxGeVector3d(0, 0, -1);
  std::vector<float> points, normals;
  // Mode 0 appends the coordinates of each vertex, and mode 1 repeats the fan's normal once per
  // vertex so both arrays stay the same length. A null fan appends nothing, which leaves six
  // normal floats.
  Builder::planarFanToFloats(points, &fan, 0);
  Builder::planarFanToFloats(normals, &fan, 1);
  Builder::planarFanToFloats(normals, nullptr, 1);
  EXPECT_EQ(points, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(normals, (std::vector<float>{0, 0, -1, 0, 0, -1}));
}

}  // namespace

// Shape classification at the tolerances that matter, volume transforms, and the view
// volumes the camera builders make.

#include <gtest/gtest.h>

#include <cmath>

#include "core/HxSrRndSgError.h"
#include "kit/HxError.h"
#include "queries/HxSrRndSgCameraQueryBuilder.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {
using QR = HxSrRndSgShape::QueryResult;

// Takes over a reference that the caller already holds, without adding one. It suits the results
// of transform and transformedClone, which the caller has to release.
template <class T>
HxSrRndSgRef<T> own(T* p)
{
  return HxSrRndSgRef<T>::adopt(p);
}

// A set with one plane z >= 0 (inner side up).
HxSrRndSgPlanesSetShape halfSpace()
{
  HxSrRndSgPlanesSetShape set;
  HxSrRndSgPlane p;
  // The first argument is a point on the plane and the second its normal; the side the normal
  // points to is the inner one.
  p.set({0, 0, 0}, HxGeVector3d::kZAxis);
  set.appendPlane(p);
  return set;
}

// Turns counterclockwise about z; the other elements stay those of the default identity matrix. At
// 90 degrees the cosine comes out near 6e-17 instead of 0, so code given this matrix has to
// compare with a tolerance.
HxGeMatrix3d rotationZ(double degrees)
{
  const double a = degrees * M_PI / 180;
  HxGeMatrix3d m;
  m(0, 0) = std::cos(a), m(0, 1) = -std::sin(a);
  m(1, 0) = std::sin(a), m(1, 1) = std::cos(a);
  return m;
}

TEST(PlaneTests, ContactTolerancesOfBoxesAndPoints)
{
  const HxSrRndSgPlanesSetShape set = halfSpace();
  struct Case
  {
    double top; // the box spans z from top - 1 to top; the point sits at top
    // The most exact answer that is asked for. With kIntersects a box wholly on the inner side is
    // still answered kIntersects, as the two rows with top 2 show.
    QR q;
    QR box, point;
  };
  // A box whose top is 1e-11 under the plane still touches it, and at 2e-10 it no longer does, so
  // the tolerance lies between the two. A point gets that tolerance just when kInside is asked: at
  // -1e-11 it is outside for the first row and intersects for the second.
  const Case cases[] = {
      {-1e-11, HxSrRndSgShape::kIntersects, HxSrRndSgShape::kIntersects, HxSrRndSgShape::kOutside},
      {-1e-11, HxSrRndSgShape::kInside, HxSrRndSgShape::kIntersects, HxSrRndSgShape::kIntersects},
      {-2e-10, HxSrRndSgShape::kIntersects, HxSrRndSgShape::kOutside, HxSrRndSgShape::kOutside},
      {2.0, HxSrRndSgShape::kIntersects, HxSrRndSgShape::kIntersects, HxSrRndSgShape::kIntersects},
      {2.0, HxSrRndSgShape::kInside, HxSrRndSgShape::kInside, HxSrRndSgShape::kInside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    EXPECT_EQ(set.intersectWith(HxGeExtents3d({0, 0, c.top - 1}, {1, 1, c.top}), c.q), c.box);
    EXPECT_EQ(set.intersectWith(HxGePoint3d(0, 0, c.top), c.q), c.point);
  }
}

TEST(PlaneTests, TrianglesGiveTheirPlaneUnlessTheirPointsCoincideOrLineUp)
{
  // Guards against a test on the absolute length of the cross product: the edges are short but at
  // right angles, so the triangle still has a clear plane and must be accepted.
  const double tiny = 1e-7; // a cross product of 1e-14, far below the vector tolerance
  const struct
  {
    const char* name;
    HxGePoint3d a, b, c;
    bool made;
  } cases[] = {
      {"unit", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true},
      {"tiny", {5, 5, 5}, {5 + tiny, 5, 5}, {5, 5 + tiny, 5}, true},
      {"two equal points", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}, false},
      {"collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HxSrRndSgPlane plane;
    // Starts from a normal along x, which no accepted case here produces, so a refused triangle
    // can be told from one that gave a plane.
    plane.set({0, 0, 9}, HxGeVector3d::kXAxis);
    EXPECT_EQ(plane.setFromTriangle(c.a, c.b, c.c), c.made);
    const HxGeVector3d expected = c.made ? HxGeVector3d::kZAxis : HxGeVector3d::kXAxis; // unchanged when refused
    EXPECT_NEAR(plane.normal.x, expected.x, 1e-12);
    EXPECT_NEAR(plane.normal.z, expected.z, 1e-12);
  }
}

TEST(PlaneTests, ADefaultPlaneKeepsTheUpperHalfAndAMirrorKeepsTheInnerSide)
{
  HxSrRndSgPlane plane;
  EXPECT_GT(plane.distance({0, 0, 1}), 0.0);
  EXPECT_LT(plane.distance({0, 0, -1}), 0.0);
  // Mirrored in z and moved up by 2: the kept half is now z <= 2.
  HxGeMatrix3d mirror = HxGeMatrix3d::translation({0, 0, 2});
  // With the offset of 2 a point's z becomes 2 - z. The boundary z = 0 moves to 2, and the kept
  // point z = 1 stays at 1, so the normal has to end up pointing down.
  mirror(2, 2) = -1;
  plane.transformBy(mirror);
  EXPECT_GT(plane.distance({0, 0, 1}), 0.0);
  EXPECT_LT(plane.distance({0, 0, 3}), 0.0);
}

TEST(PlaneTests, LinesSpheresAndOrientedBoxes)
{
  const HxSrRndSgPlanesSetShape set = halfSpace();
  // A linear shape is made from a point and a vector, not from two end points: this segment runs
  // from z -1 to 1.
  const HxSrRndSgLineSegShape crossing({0, 0, -1}, {0, 0, 2});
  // Ends at z -2, so it stays below the plane. The ray on the next line has the same data but goes
  // on without end and crosses it.
  const HxSrRndSgLineSegShape below({0, 0, -3}, {0, 0, 1});
  const HxSrRndSgRayShape ray({0, 0, -3}, {0, 0, 1});
  // The vector points away from the plane, yet the line meets it because it extends both ways.
  const HxSrRndSgXLineShape xline({0, 0, -3}, {0, 0, -1});
  // With -1 the kind is taken from the shape itself: the same point and vector give 0 as a segment
  // and 1 as a ray. The value 7 below names no linear kind and is answered with -1.
  EXPECT_EQ(set.intersectWith(&crossing, HxSrRndSgShape::LinearClassification(-1), HxSrRndSgShape::kInside), 1);
  EXPECT_EQ(set.intersectWith(&below, HxSrRndSgShape::LinearClassification(-1), HxSrRndSgShape::kInside), 0);
  EXPECT_EQ(set.intersectWith(&ray, HxSrRndSgShape::LinearClassification(-1), HxSrRndSgShape::kInside), 1);
  EXPECT_EQ(set.intersectWith(&xline, HxSrRndSgShape::LinearClassification(-1), HxSrRndSgShape::kInside), 1);
  EXPECT_EQ(set.intersectWith(&crossing, HxSrRndSgShape::LinearClassification(7), HxSrRndSgShape::kInside), -1);
  // A linear shape never answers "inside", whatever it is asked.
  EXPECT_EQ(crossing.intersectWith(HxGeExtents3d({-1, -1, -2}, {1, 1, 2}), HxSrRndSgShape::kInside), 1);

  // The centre is 0.5 under the plane, so a radius of 0.4 stays short of it and 0.6 reaches over.
  // In the third check the sphere spans z from 0.1 to 1.3 and is wholly inside.
  EXPECT_EQ(set.intersectWith(HxSrRndSgSphere{{0, 0, -0.5}, 0.4}, HxSrRndSgShape::kInside), 0);
  EXPECT_EQ(set.intersectWith(HxSrRndSgSphere{{0, 0, -0.5}, 0.6}, HxSrRndSgShape::kInside), 1);
  EXPECT_EQ(set.intersectWith(HxSrRndSgSphere{{0, 0, 0.7}, 0.6}, HxSrRndSgShape::kInside), 2);
  HxSrRndSgOBB box;
  box.centre = {0, 0, 1};
  // Half edges, so the box spans z from 0.5 to 1.5 at centre 1, and from -1.1 to -0.1 at centre
  // -0.6.
  box.half[0] = box.half[1] = box.half[2] = 0.5;
  EXPECT_EQ(set.intersectWith(box, HxSrRndSgShape::kInside), 2);
  box.centre = {0, 0, -0.6};
  EXPECT_EQ(set.intersectWith(box, HxSrRndSgShape::kInside), 0);
  // The stub decides nothing: -1 is distinct from 0, 1 and 2, the answers for outside, intersects
  // and inside.
  EXPECT_EQ(HxSrRndSgShape::shapeStub()->intersectWith(box, HxSrRndSgShape::kInside), -1);
}

// Each linear shape answers its own kind and hands out one element of that type; a clone is of
// the same class, and a matrix moves points as points and directions as directions in place.
TEST(LinearShapeTests, KindsClonesAndTransforms)
{
  const HxGePoint3d p{1, 2, 3};
  const HxGeVector3d v{0, 0, 2};
  const HxSrRndSgRef<HxSrRndSgLinear> shapes[] = {new HxSrRndSgPointShape(p), new HxSrRndSgLineSegShape(p, v),
                                                  new HxSrRndSgRayShape(p, v), new HxSrRndSgXLineShape(p, v)};
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({10, 0, 0});
  for (const HxSrRndSgRef<HxSrRndSgLinear>& held : shapes) {
    HxSrRndSgLinear* shape = held.get();
    const HxSrRndSgShape::LinearClassification kind = shape->classify();
    SCOPED_TRACE(int(kind));
    HxSrRndSgLinear::SegmentSpec spec;
    shape->getSegment(0, spec);
    EXPECT_EQ(spec.type, int32_t(kind));
    // A point has no direction, so its segment has a null vector; code that reads the vector has
    // to look at the type first.
    EXPECT_EQ(spec.vector == nullptr, kind == HxSrRndSgShape::kPoint);
    HxSrRndSgShape* copy = shape->clone();
    EXPECT_EQ(static_cast<HxSrRndSgLinear*>(copy)->classify(), kind);
    copy->release();
    // Set to the opposite of the expected answer, so the check fails if transform leaves the flag
    // unwritten.
    bool changed = true;
    HxSrRndSgShape* moved = shape->transform(shift, &changed);
    // The kind survives the matrix, so transform works in place and hands back the same object
    // with a reference of its own, which is released below while the array still holds the shape.
    EXPECT_EQ(moved, shape);
    EXPECT_FALSE(changed);
    moved->release();
    // The shift by 10 in x turns the point (1, 2, 3) into (11, 2, 3), whereas the vector, being a
    // direction, ignores the offset.
    EXPECT_EQ(*shape->unifiedPoint(), HxGePoint3d(11, 2, 3));
    if (kind != HxSrRndSgShape::kPoint) {
      EXPECT_EQ(*shape->unifiedVector(), v);
    }
  }
}

TEST(VolumeTests, ClosedFormBoxAndSphereTests)
{
  const HxSrRndSgAABBShape box(HxGeExtents3d({0, 0, 0}, {2, 2, 2}));
  const double t = 1e-11; // within the point tolerance
  EXPECT_EQ(box.intersectWith(HxGeExtents3d({2 + t, 0, 0}, {3, 1, 1}), HxSrRndSgShape::kInside), 1);
  // Sticking out by less than the tolerance still counts as inside, just as the gap of the same
  // size above counts as touching.
  EXPECT_EQ(box.intersectWith(HxGeExtents3d({-t, -t, -t}, {2 + t, 1, 1}), HxSrRndSgShape::kInside), 2);
  EXPECT_EQ(box.intersectWith(HxGeExtents3d({2.1, 0, 0}, {3, 1, 1}), HxSrRndSgShape::kInside), 0);
  EXPECT_EQ(box.intersectWith(HxGePoint3d(2, 1, 1), HxSrRndSgShape::kInside), 1); // on a face
  EXPECT_EQ(box.intersectWith(HxGePoint3d(1, 1, 1), HxSrRndSgShape::kInside), 2);
  // The centre is exactly one radius away from the face x = 2. On the next line the nearest point
  // is the corner (2, 2, 2), about 1.73 away, which a radius of 1 does not reach.
  EXPECT_EQ(box.intersectWith(HxSrRndSgSphere{{3, 1, 1}, 1.0}, HxSrRndSgShape::kInside), 1); // touching
  EXPECT_EQ(box.intersectWith(HxSrRndSgSphere{{3, 3, 3}, 1.0}, HxSrRndSgShape::kInside), 0);

  const HxSrRndSgBSphereShape sphere(HxSrRndSgSphere{{0, 0, 0}, 1});
  EXPECT_EQ(sphere.intersectWith(HxGeExtents3d({5, 5, 5}, {6, 6, 6}), HxSrRndSgShape::kIntersects), 1);
  EXPECT_EQ(sphere.intersectWith(HxGeExtents2d({5, 5}, {6, 6}), HxSrRndSgShape::kIntersects), -1);
  EXPECT_EQ(sphere.intersectWith(HxGePoint3d(0.5, 0, 0), HxSrRndSgShape::kInside), 2);
}

TEST(VolumeTests, TransformsKeepOrChangeTheKind)
{
  struct Case
  {
    const char* name;
    HxSrRndSgShape* shape;
    HxGeMatrix3d m;
    bool changed;
    HxSrRndSgShape::VolumeClassification kind;
  };
  // A box keeps its class while its edges stay along the axes. At 30 degrees the flat box can only
  // be kept as planes, while a 3D box at 45 degrees becomes an oriented box; uniform scaling
  // changes neither the axes nor the class.
  Case cases[] = {
      {"2D box, 90 degrees", new HxSrRndSgAABB2dShape(HxGeExtents2d({0, 0}, {2, 1})), rotationZ(90), false,
       HxSrRndSgShape::kAABB2d},
      {"2D box, 30 degrees", new HxSrRndSgAABB2dShape(HxGeExtents2d({0, 0}, {2, 1})), rotationZ(30), true,
       HxSrRndSgShape::kPlanesSet},
      {"box, 45 degrees", new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, 0}, {2, 4, 6})), rotationZ(45), true,
       HxSrRndSgShape::kOBB},
      {"box, scale 2", new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, 0}, {2, 4, 6})), HxGeMatrix3d::scaling(2), false,
       HxSrRndSgShape::kAABB},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shape comes from a plain new, so the test holds a reference by hand for as long as it
    // uses the pointer and gives it back at the end of the round.
    c.shape->addRef();
    // Preset to the wrong answer, so that a flag left untouched shows up.
    bool changed = !c.changed;
    auto result = own(c.shape->transform(c.m, &changed));
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(static_cast<HxSrRndSgVolume*>(result.get())->classify(), c.kind);
    c.shape->release();
  }
  HxSrRndSgAABB2dShape flat(HxGeExtents2d({0, 0}, {2, 1}));
  // The object lives on the stack: this reference keeps its count above zero when the one returned
  // by transform is released on the next line.
  flat.addRef();
  flat.transform(rotationZ(90), nullptr)->release();
  // A quarter turn sends (x, y) to (-y, x), so the box 0..2 by 0..1 becomes -1..0 by 0..2.
  EXPECT_NEAR(flat.unifiedPlanarAABB()->minPoint().x, -1, 1e-12);
  EXPECT_NEAR(flat.unifiedPlanarAABB()->maxPoint().y, 2, 1e-12);
  HxSrRndSgAABBShape box(HxGeExtents3d({0, 0, 0}, {2, 4, 6}));
  // Unlike transform, transformedClone leaves its source as it was and builds the result apart.
  // The turn shows in the axes of the oriented box, and the half edges remain half of 2, 4 and 6.
  auto obb = own(box.transformedClone(rotationZ(45)));
  const HxSrRndSgOBB* o = static_cast<HxSrRndSgVolume*>(obb.get())->unifiedOBB();
  EXPECT_NEAR(o->half[0], 1, 1e-12);
  EXPECT_NEAR(o->half[1], 2, 1e-12);
  EXPECT_NEAR(o->half[2], 3, 1e-12);
}

TEST(VolumeTests, AxisAlignmentSurvivesOnlyQuarterTurnsOfTheTestedAxes)
{
  HxGeMatrix3d rotX90; // y to z, z to -y
  rotX90(1, 1) = 0, rotX90(1, 2) = -1;
  rotX90(2, 1) = 1, rotX90(2, 2) = 0;
  // Neither a uniform scale nor an offset turns an axis, so this matrix passes for each n, though
  // its columns have length 3.
  HxGeMatrix3d scaledAndMoved = HxGeMatrix3d::scaling(3);
  scaledAndMoved(0, 3) = 5, scaledAndMoved(2, 3) = -2;
  const struct
  {
    const char* name;
    HxGeMatrix3d m;
    // n is the number of leading axes that have to stay aligned among themselves. A quarter turn
    // about z sends x to y: that fails for x alone (n 1) but passes for x and y together (n 2) and
    // for the three axes (n 3).
    bool upTo[3]; // answers for n = 1, 2, 3
  } cases[] = {
      {"identity", HxGeMatrix3d(), {true, true, true}},
      {"scale and offset", scaledAndMoved, {true, true, true}},
      {"z by 90", rotationZ(90), {false, true, true}},
      {"z by 30", rotationZ(30), {false, false, false}},
      // y lands on world z: only a 3D box stays aligned.
      {"x by 90", rotX90, {true, false, true}},
  };
  for (const auto& c : cases)
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(HxSrRndSgVolume::isOrthonormal(c.m, n), c.upTo[n - 1]) << c.name << ", n " << n;
}

TEST(VolumeTests, APlanesSetRefusesASeventhPlane)
{
  HxSrRndSgPlanesSetShape set;
  HxSrRndSgAABBShape box(HxGeExtents3d({0, 0, 0}, {1, 1, 1}));
  // A box gives one plane per face, which fills the set to its limit of six.
  set.buildFrom(box);
  EXPECT_EQ(set.numPlanes(), 6u);
  // The refusal is an exception, not a return value, and it must come before the set changes: the
  // count is checked again afterwards.
  try {
    set.appendPlane(HxSrRndSgPlane());
    FAIL();
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kSgInvalidIndex);
  }
  EXPECT_EQ(set.numPlanes(), 6u);
  // The set of a box's planes classifies like the box.
  EXPECT_EQ(set.intersectWith(HxGeExtents3d({0.2, 0.2, 0.2}, {0.8, 0.8, 0.8}), HxSrRndSgShape::kInside), 2);
  // This box starts at x 1.2, beyond the face x = 1, so a single plane is enough to put it
  // outside.
  EXPECT_EQ(set.intersectWith(HxGeExtents3d({1.2, 0.2, 0.2}, {1.8, 0.8, 0.8}), HxSrRndSgShape::kInside), 0);
}

TEST(CameraQueryBuilder, ViewVolumesByCameraKind)
{
  const HxGePoint3d o(0, 0, 0);
  const HxGeVector3d x = HxGeVector3d::kXAxis, y = HxGeVector3d::kYAxis, z = HxGeVector3d::kZAxis;
  struct Case
  {
    const char* name;
    bool perspective, front, back;
    HxSrRndSgShape::VolumeClassification kind;
    uint32_t planes;
  };
  // Without clips a parallel view has four side planes, and a front or back clip adds one apiece.
  // The class is the simplest that holds the result: a flat box for none, an oriented box for
  // both, a set of planes for one. The perspective view starts at five planes, so one clip already
  // brings it to the limit of six.
  const Case cases[] = {
      {"parallel", false, false, false, HxSrRndSgShape::kAABB2d, 4},
      {"parallel, both clips", false, true, true, HxSrRndSgShape::kOBB, 6},
      {"parallel, front clip", false, true, false, HxSrRndSgShape::kPlanesSet, 5},
      {"perspective", true, false, false, HxSrRndSgShape::kPlanesSet, 5},
      {"perspective, back clip", true, false, true, HxSrRndSgShape::kPlanesSet, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxSrRndSgCameraQueryBuilder builder;
    if (c.perspective)
      builder.setForPerspective(o, x, y, z, M_PI / 2, M_PI / 2, 10, c.front, 5, c.back, -90);
    else
      builder.setForOrtho(o, x, y, z, 20, 10, c.front, 5, c.back, -90);
    auto* shape = static_cast<const HxSrRndSgVolume*>(builder.query()->basicShape());
    EXPECT_EQ(shape->classify(), c.kind);
    EXPECT_EQ(shape->numPlanes(), c.planes);
  }
  // The parallel 2D box spans the view; the perspective volume starts at the eye.
  HxSrRndSgCameraQueryBuilder ortho;
  ortho.setForOrtho(o, x, y, z, 20, 10, false, 0, false, 0);
  const HxGeExtents2d* box = static_cast<const HxSrRndSgVolume*>(ortho.query()->basicShape())->unifiedPlanarAABB();
  // The view is 20 wide and 10 high around the target at the origin, so it spans x from -10 to 10
  // and y from -5 to 5.
  EXPECT_EQ(box->minPoint().x, -10);
  EXPECT_EQ(box->maxPoint().y, 5);
  HxSrRndSgCameraQueryBuilder persp;
  // The eye is 10 from the target along z. A full angle of 90 degrees gives a half height of 10 *
  // tan(45) = 10 at the target, so y 8 is seen and y 11 is not; z 9 lies just in front of the eye
  // and z 11 behind it.
  persp.setForPerspective(o, x, y, z, M_PI / 2, M_PI / 2, 10, false, 0, false, 0);
  auto* frustum = static_cast<const HxSrRndSgVolume*>(persp.query()->basicShape());
  EXPECT_EQ(frustum->intersectWith(HxGePoint3d(0, 0, 9), HxSrRndSgShape::kIntersects), 1);
  EXPECT_EQ(frustum->intersectWith(HxGePoint3d(0, 0, 11), HxSrRndSgShape::kIntersects), 0);
  EXPECT_EQ(frustum->intersectWith(HxGePoint3d(0, 8, 0), HxSrRndSgShape::kIntersects), 1);
  EXPECT_EQ(frustum->intersectWith(HxGePoint3d(0, 11, 0), HxSrRndSgShape::kIntersects), 0);
}

} // namespace

// Polyhedral approximations: plane-bounded volumes against each other and against line
// sets, the cached approximation of a planes set, and what has none.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "MetafileTestUtil.h"
#include "queries/HxSrRndSgLinearApprox.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {
using QR = HxSrRndSgShape::QueryResult;

// The six inner-facing planes of an axis-aligned cube.
HxSrRndSgPlanesSetShape* cube(double lo, double hi)
{
  auto* set = new HxSrRndSgPlanesSetShape();
  // The shape leaves with this one reference, which the callers hand to an adopting HxSrRndSgRef.
  set->addRef();
  for (int axis = 0; axis < 3; ++axis) {
    // The comparisons turn into 0 or 1, so axis 1 gives the normal (0, 1, 0).
    const HxGeVector3d n(axis == 0, axis == 1, axis == 2);
    const HxGePoint3d p(lo, lo, lo), q(hi, hi, hi);
    HxSrRndSgPlane plane;
    // The low plane faces up the axis and the high one down it, so both normals point into the
    // cube. For cube(0, 1) the x pair is x = 0 facing +x and x = 1 facing -x.
    plane.set(p, n);
    set->appendPlane(plane);
    plane.set(q, -n);
    set->appendPlane(plane);
  }
  return set;
}
} // namespace

TEST(LinearApprox, PlaneBoundedVolumesClipEachOther)
{
  HxSrRndSgRef<HxSrRndSgPlanesSetShape> unit = HxSrRndSgRef<HxSrRndSgPlanesSetShape>::adopt(cube(0, 1));
  struct Case
  {
    const char* name;
    double lo, hi;
    QR q, expected;
  };
  // The asked result limits how fine the answer gets: the same inner cube is kInside when that is
  // asked for, and just kIntersects when any contact will do.
  const Case cases[] = {
      {"inside, finest answer asked", 0.25, 0.75, HxSrRndSgShape::kInside, HxSrRndSgShape::kInside},
      {"inside, any contact asked", 0.25, 0.75, HxSrRndSgShape::kIntersects, HxSrRndSgShape::kIntersects},
      {"overlapping", 0.5, 1.5, HxSrRndSgShape::kInside, HxSrRndSgShape::kIntersects},
      {"apart", 2, 3, HxSrRndSgShape::kInside, HxSrRndSgShape::kOutside},
      // Every face of an enclosing argument is cut away by the unit cube's planes.
      {"enclosing", -1, 2, HxSrRndSgShape::kInside, HxSrRndSgShape::kOutside},
  };
  for (const Case& c : cases) {
    HxSrRndSgRef<HxSrRndSgPlanesSetShape> other = HxSrRndSgRef<HxSrRndSgPlanesSetShape>::adopt(cube(c.lo, c.hi));
    // The answer places the argument relative to the receiver, so swapping the two shapes can
    // change it: a small cube is inside the unit cube, but seen from the small cube the unit cube
    // is the enclosing case.
    EXPECT_EQ(unit->intersectWith(other.get(), HxSrRndSgShape::VolumeClassification(-1), c.q), c.expected) << c.name;
  }
}

TEST(LinearApprox, LineSetsAreClippedSegmentBySegment)
{
  HxSrRndSgRef<HxSrRndSgPlanesSetShape> unit = HxSrRndSgRef<HxSrRndSgPlanesSetShape>::adopt(cube(0, 1));
  struct Case
  {
    const char* name;
    std::vector<std::pair<HxGePoint3d, HxGeVector3d>> segments;
    QR expected; // asked for the finest answer
  };
  // The second member of a pair is a vector from the start, not an end point. The crossing segment
  // runs from x = 0.5 to x = 2.5 and leaves through x = 1, while the last outside one runs from x
  // = -3 to x = -2 and never reaches the cube.
  const Case cases[] = {
      {"all inside", {{{0.2, 0.2, 0.2}, {0.5, 0, 0}}, {{0.5, 0.5, 0.5}, {0, 0.3, 0}}}, HxSrRndSgShape::kInside},
      {"one crosses", {{{0.2, 0.2, 0.2}, {0.5, 0, 0}}, {{0.5, 0.5, 0.5}, {2, 0, 0}}}, HxSrRndSgShape::kIntersects},
      {"all outside", {{{2, 2, 2}, {1, 0, 0}}, {{-3, 0.5, 0.5}, {1, 0, 0}}}, HxSrRndSgShape::kOutside},
      {"empty", {}, HxSrRndSgShape::kOutside},
  };
  for (const Case& c : cases) {
    HxSrRndSgLineSetShape set;
    for (const auto& s : c.segments)
      set.append(HxSrRndSgShape::kSegment, s.first, s.second);
    EXPECT_EQ(unit->intersectWith(&set, HxSrRndSgShape::LinearClassification(-1), HxSrRndSgShape::kInside), c.expected)
        << c.name;
    EXPECT_EQ(set.intersectWith(unit.get(), HxSrRndSgShape::VolumeClassification(-1), HxSrRndSgShape::kInside),
              c.expected == HxSrRndSgShape::kInside ? HxSrRndSgShape::kIntersects : c.expected)
        << c.name; // a linear shape asks for any contact
  }
  // A point entry has no direction, so its vector reads back as null. With one entry stored, index
  // 1 is already out of range and must throw.
  HxSrRndSgLineSetShape set;
  set.append(HxSrRndSgShape::kPoint, {0.5, 0.5, 0.5});
  HxSrRndSgLinear::SegmentSpec spec;
  set.getSegment(0, spec);
  EXPECT_EQ(spec.vector, nullptr);
  EXPECT_EQ(thrownCode([&] { set.getSegment(1, spec); }), long(kInvalidIndex));
}

// A linear shape that claims geometry it never hands out.
class HollowLinear : public HxSrRndSgLinear
{
public:
  // The test keeps this object on the stack and never releases the reference taken here.
  explicit HollowLinear(LinearClassification kind) : m_kind(kind) { addRef(); }
  LinearClassification classify() const override { return m_kind; }
  // Two segments are announced, yet no accessor for them is overridden, so whoever asks for one
  // gets the base class's answer.
  uint32_t numSegments() const override { return 2; }
  HxSrRndSgShape* clone() const override { return nullptr; }
  HxSrRndSgShape* transform(const HxGeMatrix3d&, bool*) override { return nullptr; }

private:
  LinearClassification m_kind;
};

TEST(LinearApprox, LinearShapesWithoutGeometryAreNotClassified)
{
  HxSrRndSgRef<HxSrRndSgPlanesSetShape> unit = HxSrRndSgRef<HxSrRndSgPlanesSetShape>::adopt(cube(0, 1));
  // The single kinds cannot be classified without their geometry and come back undefined. A line
  // set without usable segments is treated like the empty set above: nothing of it is inside, so
  // it is outside.
  const struct
  {
    HxSrRndSgShape::LinearClassification kind;
    QR expected;
  } cases[] = {{HxSrRndSgShape::kPoint, HxSrRndSgShape::kUndefined},
               {HxSrRndSgShape::kSegment, HxSrRndSgShape::kUndefined},
               {HxSrRndSgShape::kXLine, HxSrRndSgShape::kUndefined},
               {HxSrRndSgShape::kLineSet, HxSrRndSgShape::kOutside}};
  for (const auto& c : cases) {
    HollowLinear hollow(c.kind);
    EXPECT_EQ(unit->intersectWith(&hollow, HxSrRndSgShape::LinearClassification(-1), HxSrRndSgShape::kInside),
              c.expected)
        << c.kind;
  }
}

TEST(LinearApprox, PlanesSetKeepsItsApproximationUntilItsPlanesChange)
{
  HxSrRndSgRef<HxSrRndSgPlanesSetShape> unit = HxSrRndSgRef<HxSrRndSgPlanesSetShape>::adopt(cube(0, 1));
  const HxSrRndSgLinearApprox* a = unit->buildLinearApprox();
  // The same address twice shows that the second call took the stored approximation instead of
  // building another.
  EXPECT_EQ(unit->buildLinearApprox(), a);
  EXPECT_EQ(a->numPlanes(), 6u);
  HxSrRndSgPlane plane;
  EXPECT_EQ(thrownCode([&] { a->getPlane(6, plane); }), long(kInvalidIndex));
  // Starts as true so that the check below proves the call wrote to it.
  bool changed = true;
  // The transform moves the set itself, so from here on unit spans 5 to 6 on each axis. The
  // pointer a describes the planes before the move and is not read again.
  HxSrRndSgRef<HxSrRndSgShape> moved =
      HxSrRndSgRef<HxSrRndSgShape>::adopt(unit->transform(HxGeMatrix3d::translation(HxGeVector3d(5, 5, 5)), &changed));
  EXPECT_FALSE(changed);
  // The new approximation follows the moved planes.
  HxSrRndSgRef<HxSrRndSgPlanesSetShape> there = HxSrRndSgRef<HxSrRndSgPlanesSetShape>::adopt(cube(5.25, 5.75));
  EXPECT_EQ(there->intersectWith(unit.get(), HxSrRndSgShape::VolumeClassification(-1), HxSrRndSgShape::kInside),
            HxSrRndSgShape::kOutside); // the moved unit cube now encloses it
  // This check tells a fresh approximation from a stale one: with the planes still at 0 to 1 the
  // small cube would lie apart and the answer would be kOutside, the same as in the check before.
  EXPECT_EQ(unit->intersectWith(there.get(), HxSrRndSgShape::VolumeClassification(-1), HxSrRndSgShape::kInside),
            HxSrRndSgShape::kInside);

  // A sphere is not bounded by planes and so has no approximation to clip with; the query stays
  // undefined.
  HxSrRndSgBSphereShape sphere(HxSrRndSgSphere{{0, 0, 0}, 1});
  EXPECT_EQ(sphere.intersectWith(unit.get(), HxSrRndSgShape::VolumeClassification(-1), HxSrRndSgShape::kInside),
            HxSrRndSgShape::kUndefined);
}

// Workers share query volumes: the first to ask builds the approximation, the others
// take it, and every answer is the single-threaded one.
TEST(LinearApprox, ThreadsShareOneCachedApproximation)
{
  // Neither approximation has been built when the threads start, so the first builds happen while
  // the four workers compete for them.
  HxSrRndSgRef<HxSrRndSgPlanesSetShape> unit = HxSrRndSgRef<HxSrRndSgPlanesSetShape>::adopt(cube(0, 1));
  HxSrRndSgRef<HxSrRndSgPlanesSetShape> other = HxSrRndSgRef<HxSrRndSgPlanesSetShape>::adopt(cube(0.5, 1.5));
  // Workers count mismatches here instead of using test assertions; the total is checked once they
  // have finished.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i)
        if (unit->intersectWith(other.get(), HxSrRndSgShape::VolumeClassification(-1), HxSrRndSgShape::kInside) !=
            HxSrRndSgShape::kIntersects)
          ++wrong;
    });
  // The workers hold references to the locals, so they must end before the count is read and
  // before the shapes go out of scope.
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(other->buildLinearApprox(), other->buildLinearApprox());
}

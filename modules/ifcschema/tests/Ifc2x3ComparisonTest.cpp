// The early-bound comparison of IfcSchema2x3 instances: the levels of the
// supertype chain root first, 1 at the first attribute that differs, 2 where
// the other instance lacks a level; each attribute kind by its own rule.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Ifc2x3Entities.h"
#include "SchemaModelFixture.h"
#include "sdai/HxDAIDaiException.h"

namespace
{
using namespace HxIfc2x3;

// Fixture for comparing two instances that live in the same model. make() is public because the
// factories built by with(), outside the class, call it through a fixture reference.
class Ifc2x3Comparison : public SchemaModelTest
{
public:
  template <class T>
  HxSmartPtr<T> make() { return create<T>(); }

protected:
  // Runs one comparison and returns the ordering it wrote. The call's own bool result must be true
  // for every pair that goes through here, even pairs that cannot be ordered.
  static HxRx::Ordering compare(const HxDAI::ApplicationInstance& a, const HxDAI::ApplicationInstance* b)
  {
    // No case in this file expects kLessThan, so an ordering that the call never writes fails the
    // caller's check.
    HxRx::Ordering ordering = HxRx::kLessThan;
    EXPECT_TRUE(a.comparedToEarlyImpl(b, ordering));
    return ordering;
  }

  HxSmartPtr<IfcWall> wall(const char* guid)
  {
    HxSmartPtr<IfcWall> w = create<IfcWall>();
    w->setGlobalId(HxIfcGUID(guid));
    return w;
  }
};

TEST_F(Ifc2x3Comparison, LevelsAreComparedRootFirstAndAMissingLevelIsNotComparable)
{
  HxSmartPtr<IfcWall> a = wall("0abcdefghijklmnopqrstu");
  HxSmartPtr<IfcWall> b = wall("0abcdefghijklmnopqrstu");
  HxSmartPtr<IfcSlab> slab = create<IfcSlab>();
  // The slab shares the walls' GlobalId, so only the entity-specific levels can set it apart from
  // them. otherSlab differs already in its first character, at the root level.
  slab->setGlobalId(HxIfcGUID("0abcdefghijklmnopqrstu"));
  HxSmartPtr<IfcSlab> otherSlab = create<IfcSlab>();
  otherSlab->setGlobalId(HxIfcGUID("1abcdefghijklmnopqrstu"));
  HxSmartPtr<IfcCartesianPoint> point = create<IfcCartesianPoint>();
  HxSmartPtr<IfcCompositeCurve> curve = create<IfcCompositeCurve>();
  HxSmartPtr<Ifc2DCompositeCurve> curve2d = create<Ifc2DCompositeCurve>();
  // Both curves get the same segment reference and the same flag, which leaves the level of the 2D
  // subtype as their only difference. The cast gives the two list elements one common type.
  for (IfcCompositeCurve* c : {curve.get(), static_cast<IfcCompositeCurve*>(curve2d.get())})
  {
    c->segments().setArray(HxArray<HxDAIObjectId>{HxDAIObjectId(point->id())});
    c->setSelfIntersect(HxDAI::kLogicalFalse);
  }
  // The result depends on which side is self. The curve finds all its levels in the 2D curve, so
  // it is equal; the 2D curve has a level that the plain curve lacks, so it is not orderable. A
  // differing GlobalId is met at the root, before the missing level, and gives kGreaterThan in
  // both directions: it means "different", not "larger".
  const struct
  {
    const char* what;
    const HxDAI::ApplicationInstance* self;
    const HxDAI::ApplicationInstance* other;
    HxRx::Ordering expected;
  } cases[] = {
      {"no other", a.get(), nullptr, HxRx::kNotOrderable},
      {"itself", a.get(), a.get(), HxRx::kEqual},
      {"equal walls", a.get(), b.get(), HxRx::kEqual},
      {"curve with its 2D subtype", curve.get(), curve2d.get(), HxRx::kEqual},
      {"2D curve with its supertype", curve2d.get(), curve.get(), HxRx::kNotOrderable},
      {"wall and slab, shared levels equal", a.get(), slab.get(), HxRx::kNotOrderable},
      {"slab and wall, shared levels equal", slab.get(), a.get(), HxRx::kNotOrderable},
      {"wall and slab, GlobalId differs", a.get(), otherSlab.get(), HxRx::kGreaterThan},
      {"slab and wall, GlobalId differs", otherSlab.get(), a.get(), HxRx::kGreaterThan},
      {"wall and point", a.get(), point.get(), HxRx::kNotOrderable},
  };
  for (const auto& c : cases)
    EXPECT_EQ(compare(*c.self, c.other), c.expected) << c.what;
}

// Two instances of one class that differ in one attribute only.
struct KindCase
{
  const char* what;
  // Builds one instance of the pair: side 0 is the left one, on which the comparison is called,
  // and side 1 the right one.
  std::function<HxSmartPtr<HxDAI::ApplicationInstance>(Ifc2x3Comparison&, int side)> make;
  bool equal;
};

// Turns a setter into a factory that creates a new T on each call and lets the setter fill it for
// the given side. T has to be named by the caller; Set is deduced.
template <class T, class Set>
std::function<HxSmartPtr<HxDAI::ApplicationInstance>(Ifc2x3Comparison&, int)> with(Set set)
{
  return [set](Ifc2x3Comparison& test, int side) {
    HxSmartPtr<T> instance = test.template make<T>();
    set(*instance, side);
    return HxSmartPtr<HxDAI::ApplicationInstance>(instance.get());
  };
}

auto radius(double left, double right)
{
  // The values are captured by copy because the factory runs after radius() has returned.
  return with<IfcCircle>([=](IfcCircle& c, int side) { c.setRadius(side ? right : left); });
}

auto name(const char* left, const char* right)
{
  // Only the pointers are copied, so the texts must outlive the factory, as string literals do.
  return with<IfcWall>([=](IfcWall& w, int side) { w.setName(side ? right : left); });
}

auto coordinates(HxArray<double> left, HxArray<double> right)
{
  return with<IfcCartesianPoint>([=](IfcCartesianPoint& p, int side) { p.coordinates().setArray(side ? right : left); });
}

TEST_F(Ifc2x3Comparison, EachKindComparesByItsRule)
{
  const double unset = HxDAI::Consts::HxNan;
  HxSmartPtr<IfcCartesianPoint> p1 = create<IfcCartesianPoint>();
  HxSmartPtr<IfcCartesianPoint> p2 = create<IfcCartesianPoint>();
  // Two distinct points without any attribute set. They are equal in content, yet a reference to
  // one differs from a reference to the other, so references compare by identity.
  const HxDAIObjectId ids[] = {HxDAIObjectId(p1->id()), HxDAIObjectId(p2->id())};
  // The tolerance for REAL includes its limit: 0.0 equals 1e-10 but not 2e-10. An unset value
  // differs from 0, false and the empty string, while two unset values are equal. Lists are the
  // exception: an unset one equals an empty one.
  const std::vector<KindCase> cases = {
      {"REAL within 1e-10", radius(0.0, 1e-10), true},
      {"REAL 2e-10 apart", radius(0.0, 2e-10), false},
      {"unset REAL and a value", radius(unset, 3.5), false},
      {"a value and an unset REAL", radius(3.5, unset), false},
      {"two unset REALs", radius(unset, unset), true},
      {"unset and empty STRING", name("\xff", ""), false},
      {"STRINGs differing in case", name("Wall", "wall"), false},
      {"equal STRINGs", name("Wall", "Wall"), true},
      {"INTEGERs both unset",
       with<IfcGeometricRepresentationContext>([](IfcGeometricRepresentationContext&, int) {}), true},
      {"unset INTEGER and 0",
       with<IfcGeometricRepresentationContext>(
           [](IfcGeometricRepresentationContext& c, int side) { if (side) c.setCoordinateSpaceDimension(0); }),
       false},
      {"unset BOOLEAN and false",
       with<IfcFaceBound>([](IfcFaceBound& b, int side) { if (side) b.setOrientation(HxDAI::kBooleanFalse); }), false},
      {"references to two equal instances",
       with<IfcVertexPoint>([&](IfcVertexPoint& v, int side) { v.setVertexGeometry(ids[side]); }), false},
      {"oriented edges with other stored EdgeStart",
       with<IfcOrientedEdge>([&](IfcOrientedEdge& e, int side) { e.setEdgeStart(ids[side]); }), false},
      {"REAL items within 1e-10", coordinates({0.0}, {1e-10}), true},
      {"REAL items 2e-10 apart", coordinates({0.0}, {2e-10}), false},
      {"unset REAL item and a value", coordinates({unset}, {5.0}), false},
      {"two unset REAL items", coordinates({unset}, {unset}), true},
      {"item counts differ", coordinates({1.0, 2.0}, {1.0, 2.0, 3.0}), false},
      {"two empty lists", coordinates({}, {}), true},
      {"two unset lists", with<IfcCartesianPoint>([](IfcCartesianPoint&, int) {}), true},
      {"an unset and an empty list",
       with<IfcCartesianPoint>([](IfcCartesianPoint& p, int side) { if (side) p.coordinates().setArray({}); }), true},
  };
  for (const KindCase& c : cases)
  {
    HxSmartPtr<HxDAI::ApplicationInstance> left = c.make(*this, 0);
    HxSmartPtr<HxDAI::ApplicationInstance> right = c.make(*this, 1);
    // A difference is expected as kGreaterThan even where the left value is the smaller one, as
    // with radius 0.0 against 2e-10.
    EXPECT_EQ(compare(*left, right.get()), c.equal ? HxRx::kEqual : HxRx::kGreaterThan) << c.what;
  }
}

TEST_F(Ifc2x3Comparison, AnAggregateOfTheWrongKindIsRefusedOnEitherSide)
{
  // Breaks the left instance in the first round and the right one in the second.
  for (int broken = 0; broken < 2; ++broken)
  {
    HxSmartPtr<IfcCartesianPoint> points[] = {create<IfcCartesianPoint>(), create<IfcCartesianPoint>()};
    // Both lists start with the same single item, so a difference in values cannot end the
    // comparison before the kind of aggregate matters.
    for (auto& p : points)
      p->coordinates().setArray({1.0});
    points[broken]->coordinates().setInstance(HxDAI::SetInstance<double>::createNew());
    HxRx::Ordering ordering = HxRx::kLessThan;
    try
    {
      points[0]->comparedToEarlyImpl(points[1].get(), ordering);
      ADD_FAILURE() << "no exception, side " << broken;
    }
    catch (const HxDAI::DaiException& e)
    {
      EXPECT_EQ(e.code(), 380u);
      // The ordering began as kLessThan, so the call had already written kEqual when it threw.
      EXPECT_EQ(ordering, HxRx::kEqual);
    }
  }
}
}

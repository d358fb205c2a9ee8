/*
 * Checks geometric queries from small to large: snap points on single geometries, distances
 * between triangles and triangle hierarchies, and collisions in a whole view. Each fixture builds
 * its own database in SetUp and keeps ids, which the tests open again when they need the object.
 * The triangle tests need no session and compare against distances worked out by hand or by trying
 * every pair. The view tests collect pairs in a caller's vector that successive calls add to, so
 * the order of calls within a test matters.
 */
#include "BoxShells.h"
#include "SdkSession.h"

#include "lumiste/geom/Collision.h"
#include "lumiste/geom/TriangleDistance.h"

#include <random>

namespace {

using Mode = HxSkGeometryData::SnapMode;

class SnapPoints : public SdkSession
{
protected:
  void SetUp() override
  {
    SdkSession::SetUp();
    auto m = newDatabase().openObject(HxSk::kForWrite)->createModel(hx("M")).openObject(HxSk::kForWrite);
    auto e = m->appendEntity(hx("e")).openObject(HxSk::kForWrite);
    // The face list gives a corner count and then that many vertex indexes: 4, 0, 1, 2, 3 is one
    // quad over the four points. Its centre is (1, 1, 0).
    square = e->appendShell({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {4, 0, 1, 2, 3});
    line = e->appendPolyline({{0, 0, 0}, {4, 0, 0}});
    circle = e->appendCircle({1, 1, 0}, 1.0, {0, 0, 1});
  }
  HxSkGeometryDataId square, line, circle;
};

TEST_F(SnapPoints, EachModeGivesItsPointNearThePick)
{
  struct Case
  {
    Mode mode;
    HxGePoint3d pick;
    double radius;
    std::vector<HxGePoint3d> expected;
  };
  // Distance decides which rows are empty. From (1, 1, 0) each corner is sqrt(2), about 1.414,
  // away: outside a radius of 0.5 but inside 1.5, and then all four come back in vertex order. A
  // pick 1 above the face reaches it within radius 2, while one 3 above finds nothing.
  const Case cases[] = {
      {HxSkGeometryData::kSnapVertex, {0.1, 0.1, 0}, 0.5, {{0, 0, 0}}},
      {HxSkGeometryData::kSnapVertex, {1, 1, 0}, 0.5, {}},
      {HxSkGeometryData::kSnapVertex, {1, 1, 0}, 1.5, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
      {HxSkGeometryData::kSnapMidpoint, {1, 0.2, 0}, 0.5, {{1, 0, 0}}},
      {HxSkGeometryData::kSnapNearest, {0.5, 0.5, 1}, 2.0, {{0.5, 0.5, 0}}},
      {HxSkGeometryData::kSnapNearest, {0.5, 0.5, 3}, 2.0, {}},
      {HxSkGeometryData::kSnapCenter, {1, 1, 0.2}, 0.5, {{1, 1, 0}}},
      {HxSkGeometryData::kSnapEdge, {0.7, 0.1, 0}, 0.5, {{0.7, 0, 0}}},
  };
  auto shell = square.openObject();
  for (const Case& c : cases)
    EXPECT_EQ(shell->getSnapPoints(c.mode, c.pick, c.radius), c.expected) << "mode " << c.mode;
}

TEST_F(SnapPoints, ModesFollowTheGeometry)
{
  using G = HxSkGeometryData;
  EXPECT_EQ(square.openObject()->getSnapModes(),
            (std::vector<Mode>{G::kSnapVertex, G::kSnapMidpoint, G::kSnapNearest, G::kSnapCenter, G::kSnapEdge}));
  EXPECT_EQ(line.openObject()->getSnapModes(),
            (std::vector<Mode>{G::kSnapVertex, G::kSnapMidpoint, G::kSnapNearest, G::kSnapEdge}));
  // A circle's stored point is its centre: no vertex, and the nearest point lies on the rim.
  auto c = circle.openObject();
  EXPECT_EQ(c->getSnapModes(), (std::vector<Mode>{G::kSnapNearest, G::kSnapCenter}));
  // The pick drops to (3, 1, 0) in the circle's plane, 2 from the centre, and is pulled in to the
  // rim at (2, 1, 0). That point is sqrt(26), about 5.1, from the pick, so the radius of 10 admits
  // it.
  EXPECT_EQ(c->getSnapPoints(G::kSnapNearest, {3, 1, 5}, 10.0), (std::vector<HxGePoint3d>{{2, 1, 0}}));
  EXPECT_TRUE(c->getSnapPoints(G::kSnapVertex, {1, 1, 0}, 10.0).empty());
  EXPECT_TRUE(c->getSnapPoints(Mode(7), {1, 1, 0}, 10.0).empty());
}

TEST_F(SnapPoints, TransparencyIsCheckedAndOutlivesANewShape)
{
  auto shell = square.openAsShell(HxSk::kForWrite);
  EXPECT_EQ(errorOf([&] { shell->setTransparency(1.5); }), eHxSkInvalidInput);
  shell->setTransparency(0.3);
  // Replacing the points and faces must leave the transparency alone, so it is set before the new
  // shape and read after it.
  shell->setShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {3, 0, 1, 2});
  EXPECT_EQ(shell->getTransparency(), 0.3);
}

TEST(TriangleDistance, CrossingTouchingAndApart)
{
  using lumiste::Triangle;
  const Triangle flat{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  struct Case
  {
    const char* what;
    Triangle other;
    double expected;
  };
  // The distances follow from flat lying in z = 0. In the last row the nearest points are flat's
  // corner (2, 0, 0) and (3, 0, 1) on the other's edge at x = 3: 1 across and 1 up gives sqrt(2).
  const Case cases[] = {
      {"pierces the face", {{0.5, 0.5, -1}, {0.5, 0.5, 1}, {0.6, 0.5, 1}}, 0.0},
      {"parallel above", {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}}, 1.0},
      {"coplanar inside", {{0.1, 0.1, 0}, {0.5, 0.1, 0}, {0.1, 0.5, 0}}, 0.0},
      {"vertex over the face", {{0.5, 0.5, 0.25}, {0.5, 0.5, 3}, {0.6, 0.6, 3}}, 0.25},
      {"skew edges", {{3, -1, 1}, {3, 1, 1}, {5, 0, 1}}, std::sqrt(2.0)},
  };
  for (const Case& c : cases)
  {
    EXPECT_NEAR(lumiste::triangleDistance(flat, c.other), c.expected, 1e-12) << c.what;
    EXPECT_NEAR(lumiste::triangleDistance(c.other, flat), c.expected, 1e-12) << c.what;
  }
}

// The hierarchy finds the same smallest distance as trying every pair.
TEST(TriangleBvh, AgreesWithEveryPair)
{
  // The fixed seed repeats the draws on each run, so a mismatch can be reproduced. The one
  // generator runs on from soup to soup, which makes a and b differ even when dx is 0.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> at(0.0, 10.0), step(-0.4, 0.4);
  auto soup = [&](double dx) {
    std::vector<lumiste::Triangle> out;
    for (int k = 0; k < 300; ++k)
    {
      const lumiste::Vec3 a{at(rng) + dx, at(rng), at(rng)};
      out.push_back({a, {a.x + step(rng), a.y + step(rng), a.z}, {a.x, a.y + step(rng), a.z + step(rng)}});
    }
    return out;
  };
  // An offset of 0 mixes the soups and 9.5 leaves a thin overlap. At 30 they are at least (30 -
  // 0.4) - (10 + 0.4) = 19.2 apart, so the hierarchy has to find a distance well away from 0.
  for (double dx : {0.0, 9.5, 30.0})
  {
    const auto a = soup(0.0), b = soup(dx);
    double brute = HUGE_VAL;
    for (const auto& s : a)
      for (const auto& t : b)
        brute = std::min(brute, lumiste::triangleDistance(s, t));
    const auto found = lumiste::TriangleBvh(a).distanceWithin(lumiste::TriangleBvh(b), 25.0, true);
    if (brute > 25.0)
      EXPECT_FALSE(found) << dx;
    else
    {
      ASSERT_TRUE(found) << dx;
      EXPECT_DOUBLE_EQ(*found, brute) << dx;
    }
  }
}

// Two overlapping boxes and one 1.5 units away from the second.
class ViewCollide : public SdkSession
{
protected:
  void SetUp() override
  {
    SdkSession::SetUp();
    db = newDatabase();
    auto database = db.openObject(HxSk::kForWrite);
    model = database->createModel(hx("M"));
    auto m = model.openObject(HxSk::kForWrite);
    a = m->appendEntity(hx("a"));
    b = m->appendEntity(hx("b"));
    c = m->appendEntity(hx("c"));
    appendBox(a, {0, 0, 0}, {2, 2, 2});
    appendBox(b, {1, 1, 1}, {3, 3, 3});
    appendBox(c, {4.5, 0, 0}, {5.5, 1, 1});
    view = database->createGsDevice(hx("D")).openObject(HxSk::kForWrite)->createView().openObject(HxSk::kForWrite);
    view->addModel(model);
  }

  // Keeps the order in which pairs were reported, and which entity is first in each, so
  // comparisons check both.
  std::vector<std::pair<HxSkEntityId, HxSkEntityId>> entityPairs(const std::vector<HxSkCollidedPair>& pairs) const
  {
    std::vector<std::pair<HxSkEntityId, HxSkEntityId>> out;
    for (const HxSkCollidedPair& p : pairs)
      out.emplace_back(p.first().entities.at(0), p.second().entities.at(0));
    return out;
  }

  static HxSkCollisionOptions options(HxSkCollisionOptions::CollisionDetectionType type, double tolerance,
                                      bool distance = false)
  {
    HxSkCollisionOptions o;
    o.setType(type);
    o.setTolerance(tolerance);
    o.setCalculateDistance(distance);
    return o;
  }

  HxSkDatabaseId db;
  HxSkModelId model;
  HxSkEntityId a, b, c;
  HxSkSmartPtr<HxSkGsView> view;
};

TEST_F(ViewCollide, ModelWithItselfByTypeAndTolerance)
{
  std::vector<HxSkCollidedPair> pairs;
  ASSERT_EQ(view->collide(model, pairs, options(HxSkCollisionOptions::kIntersection, 0.0)), eHxSkOk);
  EXPECT_EQ(entityPairs(pairs), (std::vector<std::pair<HxSkEntityId, HxSkEntityId>>{{a, b}}));
  EXPECT_EQ(pairs[0].distance(), 0.0);

  // Clearance of 2 reaches c from b (1.5 apart) but not from a (2.5 apart); calls append.
  ASSERT_EQ(view->collide(model, pairs, options(HxSkCollisionOptions::kClearance, 2.0, true)), eHxSkOk);
  EXPECT_EQ(entityPairs(pairs), (std::vector<std::pair<HxSkEntityId, HxSkEntityId>>{{a, b}, {a, b}, {b, c}}));
  EXPECT_DOUBLE_EQ(pairs[2].distance(), 1.5);
}

TEST_F(ViewCollide, SetsAgainstSetsAndModels)
{
  HxSkSelectionOptions geometryLevel;
  geometryLevel.setLevel(HxSkSelectionOptions::kGeometry);
  HxSkSelectionSet sideA, sideB;
  sideA.append(c, {{c}, {}, {}});
  sideB.append(a, {{a}, {}, {}});
  sideB.append(b, {{b}, {}, {}});
  std::vector<HxSkCollidedPair> pairs;
  ASSERT_EQ(view->collide(sideA, sideB, pairs, options(HxSkCollisionOptions::kIntersection, 0.0)), eHxSkOk);
  EXPECT_TRUE(pairs.empty());
  // A tolerance of 1.6 lets the intersection test accept the 1.5 gap between c and b, while a at
  // 2.5 stays out. The model holds c too, yet c is not paired with itself.
  auto o = options(HxSkCollisionOptions::kIntersection, 1.6);
  o.setLevel(HxSkSelectionOptions::kGeometry);
  ASSERT_EQ(view->collide(sideA, model, pairs, o), eHxSkOk);
  ASSERT_EQ(entityPairs(pairs), (std::vector<std::pair<HxSkEntityId, HxSkEntityId>>{{c, b}}));
  EXPECT_EQ(pairs[0].second().geometries.size(), 1u) << "geometry level names the geometry";

  // An id of another database is refused and adds nothing.
  const HxSkModelId foreign = newDatabase().openObject(HxSk::kForWrite)->createModel(hx("F"));
  EXPECT_EQ(view->collide(foreign, pairs, o), eHxSkInvalidObjectId);
  EXPECT_EQ(pairs.size(), 1u);
}

} // namespace

/*
 * Builds small scenes in the store and checks that removals leave no stale links, that validate()
 * finds records spoiled behind the store's back, and that isGeometryConsistent() judges points and
 * faces by geometry type. The add and remove calls keep both sides of a link in step, while
 * records reached through find() can be edited freely, which is how the tests break them. The last
 * test repeats the geometry check on pooled points and compact faces.
 */
#include "lumiste/store/Failure.h"
#include "lumiste/store/GeometryCheck.h"
#include "lumiste/store/SceneStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace lumiste;

TEST(SceneStore, RemovingKeepsLinksConsistent)
{
  SceneStore s = SceneStore::withDefaults();
  const Handle model = s.addModel(L"Model");
  const Handle a = s.addEntity(model, L"A");
  const Handle b = s.addEntity(model, L"B");
  GeometryRecord line;
  line.type = GeometryType::Polyline;
  line.points = {{0, 0, 0}, {1, 1, 1}};
  const Handle g = s.addGeometry(a, line);
  const Handle device = s.addDevice(L"D");
  const Handle v1 = s.addView(device, L"V1");
  const Handle v2 = s.addView(device, L"V2");
  s.views.find(v1)->models.push_back(model);

  // The first view added became the active one without being set, and the second did not replace
  // it. When it is removed, the device must pass to the view that is left, or it would point at a
  // record that is gone.
  EXPECT_EQ(s.devices.find(device)->activeView, v1);
  s.removeView(v1);
  EXPECT_EQ(s.devices.find(device)->activeView, v2);

  // Removing an entity takes its geometry with it and drops it from the model's list, leaving B.
  // Removing the model then takes B too.
  s.removeEntity(a);
  EXPECT_EQ(s.geometries.find(g), nullptr);
  EXPECT_EQ(s.models.find(model)->entities, std::vector<Handle>{b});
  s.removeModel(model);
  EXPECT_EQ(s.entities.size(), 0u);
  EXPECT_NO_THROW(s.validate());
}

TEST(SceneStore, LinksAndNamesAreChecked)
{
  SceneStore s = SceneStore::withDefaults();
  EXPECT_THROW(s.addEntity(12345, L"orphan"), Failure);
  EXPECT_THROW(s.addLayer(L"0"), Failure); // exists by default
  const Handle e = s.addEntity(s.addModel(L"M"), L"E");
  // Written straight into the record, so no add call gets to check it and only validate() can find
  // it.
  s.entities.find(e)->layer = 999999; // a dangling link
  EXPECT_THROW(s.validate(), Failure);
}

TEST(SceneStore, ValidationFindsBrokenLinks)
{
  // The members are initialised in the order they are declared, and each uses handles made before
  // it: the store must come first, the model before its entities, the device before its view.
  struct World
  {
    SceneStore s = SceneStore::withDefaults();
    Handle model = s.addModel(L"M");
    Handle entity = s.addEntity(model, L"E");
    Handle other = s.addEntity(model, L"F");
    Handle geometry = s.addGeometry(entity, [] {
      GeometryRecord g;
      g.type = GeometryType::Polyline;
      g.points = {{0, 0, 0}, {1, 0, 0}};
      return g;
    }());
    Handle device = s.addDevice(L"D");
    Handle view = s.addView(device, L"V");
  };
  using Edit = std::function<void(World&)>;
  // Each edit breaks one rule in an otherwise sound scene. The unlisted entity is F, the last one
  // added, whose record remains. The last row sets the next handle to that of the view, which is
  // already taken.
  const std::pair<const char*, Edit> damage[] = {
      {"entity listed twice", [](World& w) { w.s.models.find(w.model)->entities.push_back(w.entity); }},
      {"entity unlisted", [](World& w) { w.s.models.find(w.model)->entities.pop_back(); }},
      {"geometry listed by two entities",
       [](World& w) { w.s.entities.find(w.other)->geometries.push_back(w.geometry); }},
      {"geometry listed twice", [](World& w) { w.s.entities.find(w.entity)->geometries.push_back(w.geometry); }},
      {"view unlisted", [](World& w) { w.s.devices.find(w.device)->views.clear(); }},
      {"active view of another device", [](World& w) { w.s.devices.find(w.device)->activeView = w.entity; }},
      {"model shown twice",
       [](World& w) {
         w.s.views.find(w.view)->models = {w.model, w.model};
       }},
      {"unregistered application",
       [](World& w) {
         w.s.entities.find(w.entity)->userData.push_back({1, {}});
       }},
      {"RGB colour past 24 bits",
       [](World& w) {
         // 0x1000000 is one more than 0xFFFFFF, the largest value 24 bits hold.
         w.s.entities.find(w.entity)->color = ColorValue{1, 0x1000000};
       }},
      {"option of another type",
       [](World& w) { w.s.devices.find(w.device)->options[0].type = OptionValue::Type::Double; }},
      {"bool option of 2", [](World& w) { w.s.devices.find(w.device)->options[0].integer = 2; }},
      {"handle past the next one", [](World& w) { w.s.setNextHandle(w.view); }},
  };
  // The untouched scene must pass, or the failures below would prove nothing about the edits.
  EXPECT_NO_THROW(World().s.validate());
  for (const auto& [name, edit] : damage) {
    // A new scene for each edit, so that one fault cannot hide behind an earlier one.
    World w;
    edit(w);
    EXPECT_THROW(w.s.validate(), Failure) << name;
  }
}

TEST(GeometryCheck, ConsistencyByType)
{
  auto make = [](GeometryType t, std::vector<Vec3> pts, std::vector<std::int32_t> faces, std::uint32_t rows = 0,
                 std::uint32_t cols = 0) {
    GeometryRecord g;
    g.type = t;
    g.points = std::move(pts);
    g.faces = std::move(faces);
    g.shape.edit().rows = rows;
    g.shape.edit().columns = cols;
    return g;
  };
  const std::vector<Vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  struct Case
  {
    const char* name;
    GeometryRecord g;
    bool ok;
  };
  // A face is its corner count followed by that many indices, here 0 to 2 for three points. {4, 0,
  // 1, 2} promises four corners and gives three. A mesh needs rows times columns points: 1 x 3
  // fits the three given, 2 x 2 would need four.
  const Case cases[] = {
      {"triangle", make(GeometryType::Shell, tri, {3, 0, 1, 2}), true},
      {"index out of range", make(GeometryType::Shell, tri, {3, 0, 1, 3}), false},
      {"negative index", make(GeometryType::Shell, tri, {3, 0, -1, 2}), false},
      {"count past end", make(GeometryType::Shell, tri, {4, 0, 1, 2}), false},
      {"two-vertex face", make(GeometryType::Shell, tri, {2, 0, 1}), false},
      {"mesh 1x3", make(GeometryType::Mesh, tri, {}, 1, 3), true},
      {"mesh 2x2 of 3", make(GeometryType::Mesh, tri, {}, 2, 2), false},
      {"polyline", make(GeometryType::Polyline, tri, {}), true},
      {"infinite point", make(GeometryType::Polyline, {{0, 0, 0}, {HUGE_VAL, 0, 0}}, {}), false},
      {"undefined", make(GeometryType::Undefined, tri, {}), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isGeometryConsistent(c.g), c.ok) << c.name;
}

// A shell's points and faces are checked as they are kept: pooled points by their distinct
// values, triangles by their corners alone. A fault in the last value kept is still found.
TEST(GeometryCheck, ConsistencyOfPooledPointsAndCompactTriangles)
{
  const double inf = HUGE_VAL;
  const double nan = std::nan("");
  // 24 corners of 8 triangles, on two values per axis: kept by axes.
  std::vector<Vec3> byAxes;
  // The three lowest bits of i become x, y and z, so i = 5 gives (1, 0, 1). The pattern repeats
  // after 8, which leaves 8 distinct points among the 24.
  for (int i = 0; i < 24; ++i)
    byAxes.push_back({double(i % 2), double(i / 2 % 2), double(i / 4 % 2)});
  // 12 distinct points, each given twice, their coordinates each once: a pool of points.
  std::vector<Vec3> twice;
  // Very small and very large on purpose, yet finite: the largest magnitude, 1.2e301, is still
  // within a double's range.
  for (int i = 1; i <= 12; ++i)
    twice.push_back({i * 0.1, i * 1e-300, -i * 1e300});
  twice.insert(twice.end(), twice.begin(), twice.end());
  const auto withLast = [](std::vector<Vec3> points, double z) {
    // With 24 points this changes indices 23 and 11, whose x and y agree in both lists. They stay
    // one repeated point, so the faulty value is pooled like the others and not set apart by being
    // unique.
    points.back().z = z;
    points[points.size() / 2 - 1].z = z; // the same point given earlier
    return points;
  };
  std::vector<std::int32_t> triangles;
  for (std::int32_t t = 0; t < 8; ++t)
    triangles.insert(triangles.end(), {3, 3 * t, 3 * t + 1, 3 * t + 2});
  std::vector<std::int32_t> pastLast = triangles;
  // The last index is 23, so 24 is the first one out of range. The final value of the list is a
  // corner, so the counts stay right and only the corner check can fail.
  pastLast.back() = 24;
  const struct
  {
    const char* name;
    std::vector<Vec3> points;
    std::vector<std::int32_t> faces;
    bool ok;
  } cases[] = {
      {"points by axes", byAxes, triangles, true},
      {"points by axes, one infinite", withLast(byAxes, inf), triangles, false},
      {"a pool of points", twice, triangles, true},
      {"a pool of points, one not a number", withLast(twice, nan), triangles, false},
      {"triangles' last corner past the points", byAxes, pastLast, false},
  };
  for (const auto& c : cases) {
    GeometryRecord g;
    g.type = GeometryType::Shell;
    g.points = c.points;
    g.faces = c.faces;
    // Both calls come after the values are assigned, and the assertions below make sure they took
    // effect. Otherwise the check could pass on plain lists without ever reading the pooled and
    // compact forms.
    g.points.pool();
    g.faces.compact();
    ASSERT_TRUE(g.points.isPooled()) << c.name;
    ASSERT_TRUE(g.faces.isCompact()) << c.name;
    EXPECT_EQ(isGeometryConsistent(g), c.ok) << c.name;
  }
}

#include "SdkSession.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPreparedGeometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

namespace {

// A shell of `triangles` triangles as a mesher gives it: each with corners of its own, the
// corners shared with the triangle before it repeated exactly.
void addStrip(std::size_t triangles, std::vector<HxGePoint3d>& points, std::vector<std::int32_t>& faces)
{
  for (std::size_t t = 0; t < triangles; ++t) {
    const double x = double(t % 300) * 0.5, y = double(t / 300) * 0.25;
    for (const HxGePoint3d& p :
         {HxGePoint3d(x, y, 1e-7 * t), HxGePoint3d(x + 0.5, y, 0.0), HxGePoint3d(x, y + 0.25, -0.0)})
      points.push_back(p);
    const auto first = std::int32_t(3 * t);
    faces.insert(faces.end(), {3, first, first + 1, first + 2});
  }
}

struct Shape
{
  const char* name;
  std::vector<HxGePoint3d> points;
  std::vector<std::int32_t> faces; // none for a polyline
};

std::vector<Shape> shapes()
{
  std::vector<Shape> out;
  Shape small{"a small shell of repeated corners", {}, {}};
  addStrip(12, small.points, small.faces);
  out.push_back(small);
  // More corners than 16 bits name, and more distinct points.
  Shape large{"a large shell", {}, {}};
  addStrip(30000, large.points, large.faces);
  out.push_back(large);
  out.push_back({"a shell of a quad and a triangle, kept as given",
                 {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}},
                 {4, 0, 1, 2, 3, 3, 1, 2, 4}});
  out.push_back({"a polyline", {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}, {-4, 5.5, 1e9}}, {}});
  return out;
}

std::vector<char> fileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PreparedGeometry : public SdkSession
{
protected:
  // The file's bytes and the bytes its geometry takes of a database whose one entity holds
  // the prepared geometries.
  std::pair<std::vector<char>, std::uint64_t> sceneHolding(std::vector<HxSkPreparedGeometry> geometries)
  {
    const HxSkDatabaseId db = newDatabase();
    const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(L"Model");
    const HxSkSmartPtr<HxSkEntity> entity =
        model.openObject(HxSk::kForWrite)->appendEntity(L"Entity").openObject(HxSk::kForWrite);
    for (HxSkPreparedGeometry& g : geometries)
      entity->appendPrepared(std::move(g));
    const std::string path = ::testing::TempDir() + "holding.lsf";
    db.openObject()->writeFile(hx(path));
    std::vector<char> bytes = fileBytes(path);
    std::remove(path.c_str());
    return {bytes, db.openObject()->getStatistic().getObjectsSize()};
  }
  // A database of one entity with the shapes, appended by the plain calls or prepared on
  // another thread; its file's bytes and the bytes its geometry takes.
  std::pair<std::vector<char>, std::uint64_t> sceneOf(bool prepared)
  {
    const std::vector<Shape> given = shapes();
    std::vector<HxSkPreparedGeometry> ready;
    if (prepared)
      std::thread([&] {
        for (const Shape& s : given)
          ready.push_back(s.faces.empty() ? HxSkPreparedGeometry::polyline(s.points)
                                          : HxSkPreparedGeometry::shell(s.points, s.faces));
      }).join();
    const HxSkDatabaseId db = newDatabase();
    const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(L"Model");
    const HxSkSmartPtr<HxSkEntity> entity =
        model.openObject(HxSk::kForWrite)->appendEntity(L"Entity").openObject(HxSk::kForWrite);
    for (std::size_t i = 0; i < given.size(); ++i) {
      if (prepared)
        entity->appendPrepared(std::move(ready[i]));
      else if (given[i].faces.empty())
        entity->appendPolyline(given[i].points);
      else
        entity->appendShell(given[i].points, given[i].faces);
    }
    const std::string path = ::testing::TempDir() + (prepared ? "prepared.lsf" : "plain.lsf");
    db.openObject()->writeFile(hx(path));
    std::vector<char> bytes = fileBytes(path);
    std::remove(path.c_str());
    return {bytes, db.openObject()->getStatistic().getObjectsSize()};
  }
};

} // namespace

// Prepared on another thread and appended, the shapes make the scene the plain calls make:
// the same file, and the same bytes held, pooled and compacted as the store keeps them.
TEST_F(PreparedGeometry, GivesTheSceneOfThePlainCalls)
{
  const auto plain = sceneOf(false);
  const auto prepared = sceneOf(true);
  ASSERT_FALSE(plain.first.empty());
  EXPECT_EQ(prepared.first, plain.first);
  EXPECT_EQ(prepared.second, plain.second);
}

// What the plain calls refuse is refused when it is prepared, and nothing that is not a whole
// prepared geometry is appended.
TEST_F(PreparedGeometry, RefusesWhatThePlainCallsRefuseAndAppendsOnlyOnce)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<HxGePoint3d> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_EQ(errorOf([&] {
              HxSkPreparedGeometry::shell(triangle, {3, 0, 1, 3});
            }),
            eHxSkInvalidInput)
      << "a corner past the points";
  EXPECT_EQ(errorOf([&] {
              HxSkPreparedGeometry::shell(triangle, {4, 0, 1, 2});
            }),
            eHxSkInvalidInput)
      << "a face longer than the list";
  EXPECT_EQ(errorOf([&] {
              HxSkPreparedGeometry::shell({{0, 0, 0}, {nan, 0, 0}, {0, 1, 0}}, {3, 0, 1, 2});
            }),
            eHxSkInvalidInput)
      << "a point not finite";
  EXPECT_EQ(errorOf([&] { HxSkPreparedGeometry::polyline({{0, 0, 0}, {0, nan, 0}}); }), eHxSkInvalidInput);

  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(L"Model");
  const HxSkEntityId entityId = model.openObject(HxSk::kForWrite)->appendEntity(L"Entity");
  HxSkPreparedGeometry shell = HxSkPreparedGeometry::shell(triangle, {3, 0, 1, 2});
  ASSERT_FALSE(shell.isEmpty());
  // Not open for writing: the geometry stays with the caller.
  EXPECT_EQ(errorOf([&] { entityId.openObject()->appendPrepared(std::move(shell)); }), eHxSkNotOpenedForWrite);
  EXPECT_FALSE(shell.isEmpty());

  const HxSkSmartPtr<HxSkEntity> entity = entityId.openObject(HxSk::kForWrite);
  EXPECT_FALSE(entity->appendPrepared(std::move(shell)).isNull());
  EXPECT_TRUE(shell.isEmpty());
  EXPECT_EQ(errorOf([&] { entity->appendPrepared(std::move(shell)); }), eHxSkInvalidInput) << "appended twice";
  HxSkPreparedGeometry none;
  EXPECT_EQ(errorOf([&] { entity->appendPrepared(std::move(none)); }), eHxSkInvalidInput);
  EXPECT_EQ(entity->getGeometryDataList().size(), 1u);
}

namespace {

// A fan of triangles over `count` points, each point's x and y repeated by others, so that its
// highest corner is the last point's.
Shape fan(std::uint32_t count)
{
  Shape out{"a fan", {}, {}};
  for (std::uint32_t i = 0; i < count; ++i)
    out.points.emplace_back(double(i % 7), double(i % 5) * 0.5, double(i) * 1e-3);
  for (std::uint32_t i = 1; i + 1 < count; ++i)
    out.faces.insert(out.faces.end(), {3, 0, std::int32_t(i), std::int32_t(i + 1)});
  return out;
}

} // namespace

// Taken as triples of coordinates and corners, a shell is the one its face list makes, at each
// width its corners are kept in and whether its points are pooled, by points or by axes, or
// kept one by one: the same file and the same bytes held.
TEST_F(PreparedGeometry, ShellOfTrianglesIsTheShellOfItsFaceList)
{
  std::vector<Shape> shells;
  // Highest corners on either side of a byte and of 16 bits, and a shell of no triangles.
  for (const std::uint32_t points : {3u, 256u, 257u, 65536u, 65537u, 2u})
    shells.push_back(fan(points));
  Shape strip{"a shell of repeated corners", {}, {}};
  addStrip(12, strip.points, strip.faces);
  shells.push_back(strip);
  for (const Shape& shell : shells) {
    SCOPED_TRACE(std::string(shell.name) + " of " + std::to_string(shell.points.size()) + " points");
    std::vector<double> coordinates;
    for (const HxGePoint3d& p : shell.points)
      coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
    std::vector<std::uint32_t> corners;
    for (std::size_t f = 0; f < shell.faces.size(); f += 4)
      corners.insert(corners.end(), shell.faces.begin() + f + 1, shell.faces.begin() + f + 4);
    std::vector<HxSkPreparedGeometry> given, listed;
    given.push_back(HxSkPreparedGeometry::shellOfTriangles(coordinates.data(), shell.points.size(), corners.data(),
                                                           corners.size() / 3));
    listed.push_back(HxSkPreparedGeometry::shell(shell.points, shell.faces));
    const auto fromTriangles = sceneHolding(std::move(given));
    const auto fromList = sceneHolding(std::move(listed));
    ASSERT_FALSE(fromList.first.empty());
    EXPECT_EQ(fromTriangles.first, fromList.first);
    EXPECT_EQ(fromTriangles.second, fromList.second);
  }
}

TEST_F(PreparedGeometry, ShellOfTrianglesRefusesWhatTheFaceListDoes)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> triangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::vector<double> notFinite = {0, 0, 0, nan, 0, 0, 0, 1, 0};
  struct Case
  {
    const char* what;
    const std::vector<double>& coordinates;
    std::vector<std::uint32_t> corners;
  };
  for (const Case& c : {Case{"a corner just past the points", triangle, {0, 1, 3}},
                        Case{"a corner past what a face list's values hold", triangle, {0xFFFFFFFFu, 1, 2}},
                        Case{"a point not finite", notFinite, {0, 1, 2}}})
    EXPECT_EQ(errorOf([&] { HxSkPreparedGeometry::shellOfTriangles(c.coordinates.data(), 3, c.corners.data(), 1); }),
              eHxSkInvalidInput)
        << c.what;
}

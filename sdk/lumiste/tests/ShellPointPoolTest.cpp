#include "SdkSession.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/geom/ShellTopology.h"
#include "lumiste/store/FaceArray.h"
#include "lumiste/store/LsfReader.h"
#include "lumiste/store/LsfWriter.h"
#include "lumiste/store/PointArray.h"
#include "lumiste/store/SceneStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace lumiste;

namespace {

bool sameBits(const Vec3& a, const Vec3& b)
{
  return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

// Every vertex of the array reads back with the bits it was given, by index and in order.
void expectSameVertices(const PointArray& points, const std::vector<Vec3>& given, const char* name)
{
  ASSERT_EQ(points.size(), given.size()) << name;
  std::size_t i = 0;
  for (const Vec3& p : points) {
    EXPECT_TRUE(sameBits(p, given[i])) << name << " vertex " << i;
    EXPECT_TRUE(sameBits(points[i], given[i])) << name << " vertex " << i;
    ++i;
  }
  const std::vector<Vec3> copy = points.toVector();
  ASSERT_EQ(copy.size(), given.size());
  if (!given.empty()) {
    EXPECT_EQ(std::memcmp(copy.data(), given.data(), given.size() * sizeof(Vec3)), 0) << name;
  }
}

// A unit box as a mesher gives it: each of its 12 triangles with corners of its own.
std::vector<Vec3> boxCorners()
{
  const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  const Vec3 corner[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  std::vector<Vec3> out;
  for (const auto& f : faces)
    for (int k : f)
      out.push_back(corner[k]);
  return out;
}

std::vector<std::int32_t> ownCornerFaces(std::size_t triangles)
{
  std::vector<std::int32_t> faces;
  for (std::int32_t t = 0; t < std::int32_t(triangles); ++t)
    faces.insert(faces.end(), {3, 3 * t, 3 * t + 1, 3 * t + 2});
  return faces;
}

// More distinct points than 16 bits can name, each given twice.
std::vector<Vec3> manyPointsTwice()
{
  std::vector<Vec3> out;
  for (int i = 0; i < 70000; ++i)
    out.push_back({i * 0.25, -i * 1e-3, 1.0 / (i + 1)});
  for (int i = 0; i < 70000; ++i)
    out.push_back(out[std::size_t(i)]);
  return out;
}

// Points on a grid of 150 by 150 values, more than 8 bits of places name.
std::vector<Vec3> gridPoints()
{
  std::vector<Vec3> out;
  for (int i = 0; i < 150 * 150; ++i)
    out.push_back({(i % 150) * 0.3, (i / 150) * -7.1, 0.5});
  return out;
}

// The same, each given twice.
std::vector<Vec3> gridPointsTwice()
{
  const std::vector<Vec3> once = gridPoints();
  std::vector<Vec3> out = once;
  out.insert(out.end(), once.begin(), once.end());
  return out;
}

// Points that repeat, but whose coordinates each come once.
std::vector<Vec3> scatteredPointsTwice()
{
  std::vector<Vec3> out;
  for (int i = 1; i <= 40; ++i)
    out.push_back({i * 0.1, i * 1e-300, -i * 1e300});
  for (int i = 0; i < 40; ++i)
    out.push_back(out[std::size_t(i)]);
  return out;
}

} // namespace

TEST(ShellPointPool, RepeatedVerticesAreKeptOnceAndReadBackBitForBit)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Vec3> signedZeros;
  for (int i = 0; i < 12; ++i)
    signedZeros.push_back(i % 2 ? Vec3{-0.0, 0.0, -0.0} : Vec3{0.0, 0.0, 0.0});
  std::vector<Vec3> distinct;
  for (int i = 0; i < 30; ++i)
    distinct.push_back({i * 0.1, i * 1e-300, -i * 1e300});
  std::vector<Vec3> fewRepeats = distinct;
  fewRepeats.push_back(distinct[0]);
  const struct
  {
    const char* name;
    std::vector<Vec3> points;
    bool pooled;
    std::size_t distinct;
    std::size_t indexBits;
    bool byAxes;
  } cases[] = {
      // Two values on each axis: 6 coordinates and 24 places of 8 bits for 8 points.
      {"a box's per-face corners", boxCorners(), true, 8, 16, true},
      // 0 and -0 compare equal but are not the same bits: both are kept.
      {"signed zeros", signedZeros, true, 2, 16, true},
      {"NaNs of one pattern", std::vector<Vec3>(6, Vec3{nan, 1.0, 2.0}), true, 1, 16, false},
      {"a grid past 8-bit places", gridPointsTwice(), true, 150 * 150, 16, true},
      // No point repeats, but the coordinates do.
      {"a grid's points each once", gridPoints(), true, 150 * 150, 16, true},
      {"points that repeat, their coordinates not", scatteredPointsTwice(), true, 40, 16, false},
      {"more distinct points than 16 bits name", manyPointsTwice(), true, 70000, 32, false},
      {"no repeats", distinct, false, 30, 0, false},
      // One repeat in 31 saves less than an index costs.
      {"too few repeats", fewRepeats, false, 31, 0, false},
      {"fewer than four points", std::vector<Vec3>(3, Vec3{1, 2, 3}), false, 3, 0, false},
      {"none", {}, false, 0, 0, false},
  };
  for (const auto& c : cases) {
    PointArray points(c.points);
    points.pool();
    EXPECT_EQ(points.isPooled(), c.pooled) << c.name;
    EXPECT_EQ(points.keepsAxes(), c.byAxes) << c.name;
    EXPECT_EQ(points.distinctCount(), c.distinct) << c.name;
    EXPECT_EQ(points.indexBits(), c.indexBits) << c.name;
    if (c.pooled) {
      EXPECT_LT(points.storedBytes(), c.points.size() * sizeof(Vec3)) << c.name;
    }
    expectSameVertices(points, c.points, c.name);
    const CoordinateView view = points.view();
    ASSERT_EQ(view.size(), c.points.size()) << c.name;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const HxGePoint3d p = view.point(i);
      EXPECT_EQ(std::memcmp(&p, &c.points[i], sizeof p), 0) << c.name << " vertex " << i;
    }
  }
}

// Points each given once, x taking each point's own value, y one of yValues and z one of
// zValues: 'count + yValues + zValues' coordinates by axes.
std::vector<Vec3> pointsWithAxisValues(int count, int yValues, int zValues)
{
  std::vector<Vec3> out;
  for (int i = 0; i < count; ++i)
    out.push_back({i * 0.5, 10.0 + i % yValues, -3.0 - i % zValues});
  return out;
}

// Kept by axes only where that takes fewer bytes than the points one by one: at the edge, one
// coordinate more makes the two even, and the points stay as given.
TEST(ShellPointPool, PointsAreKeptByAxesOnlyWhereThatTakesFewerBytes)
{
  const struct
  {
    const char* name;
    std::vector<Vec3> points;
    bool byAxes;
  } cases[] = {
      // 8 points of 24 bytes each: 18 coordinates, 24 places of 8 bits and 8 of 16 take 184.
      {"8-bit places, one coordinate to spare", pointsWithAxisValues(8, 8, 2), true},
      {"8-bit places, as many bytes", pointsWithAxisValues(8, 8, 3), false},
      // 300 points: 599 coordinates, 900 places of 16 bits and 300 of 16 take 7,192 of 7,200.
      {"16-bit places, one coordinate to spare", pointsWithAxisValues(300, 298, 1), true},
      {"16-bit places, as many bytes", pointsWithAxisValues(300, 298, 2), false},
  };
  for (const auto& c : cases) {
    PointArray points(c.points);
    points.pool();
    EXPECT_EQ(points.keepsAxes(), c.byAxes) << c.name;
    EXPECT_EQ(points.isPooled(), c.byAxes) << c.name;
    EXPECT_LE(points.storedBytes(), c.points.size() * sizeof(Vec3)) << c.name;
    expectSameVertices(points, c.points, c.name);
  }
}

// Each vertex stays a vertex of its own: changing one leaves the others that shared its
// point as they were, and moving the pool moves each vertex as moving it alone would.
TEST(ShellPointPool, EditsOfAPooledArrayChangeOnlyWhatTheyName)
{
  const std::vector<Vec3> given = boxCorners();
  PointArray points(given);
  points.pool();
  ASSERT_TRUE(points.isPooled());

  PointArray moved = points;
  const auto shift = [](const Vec3& p) { return Vec3{p.x * 0.1 + 3.7, p.y / 3.0 - 1e-9, p.z * 7.3}; };
  moved.transform(shift);
  EXPECT_TRUE(moved.isPooled());
  std::vector<Vec3> movedOneByOne;
  for (const Vec3& p : given)
    movedOneByOne.push_back(shift(p));
  expectSameVertices(moved, movedOneByOne, "moved");

  PointArray edited = points;
  std::vector<Vec3> expected = given;
  edited.setAt(0, Vec3{9, 9, 9}); // vertex 0 shares its corner with five others
  expected[0] = Vec3{9, 9, 9};
  edited.push_back(Vec3{5, 5, 5});
  expected.push_back(Vec3{5, 5, 5});
  expectSameVertices(edited, expected, "edited");
  EXPECT_FALSE(edited.isPooled());
  EXPECT_LE(edited.storedBytes(), 2 * expected.size() * sizeof(Vec3)) << "the index is given up";
  EXPECT_THROW(edited.setAt(expected.size(), Vec3{}), std::out_of_range);
  EXPECT_THROW(edited.at(expected.size()), std::out_of_range);
  expectSameVertices(points, given, "the array it was copied from");
}

// The store keeps a shell's repeated vertices once; saved, it gives the bytes of the same
// shell kept vertex by vertex, and read back it is pooled again and saves the same bytes.
TEST(ShellPointPool, APooledShellSavesTheBytesOfItsVerticesOneByOne)
{
  const std::vector<Vec3> given = boxCorners();
  auto storeWithBox = [&](bool keepPooled) {
    SceneStore s = SceneStore::withDefaults();
    GeometryRecord shell;
    shell.type = GeometryType::Shell;
    shell.points = given;
    shell.faces = ownCornerFaces(12);
    const Handle h = s.addGeometry(s.addEntity(s.addModel(L"Model"), L"Box"), shell);
    EXPECT_TRUE(s.geometries.find(h)->points.isPooled());
    EXPECT_TRUE(s.geometries.find(h)->faces.isCompact());
    if (!keepPooled) {
      s.geometries.find(h)->points = given;
      s.geometries.find(h)->faces = ownCornerFaces(12);
    }
    return s;
  };
  const SceneStore pooled = storeWithBox(true);
  const SceneStore plain = storeWithBox(false);
  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(pooled);
  EXPECT_EQ(bytes, LsfWriter::toBytes(plain));

  const SceneStore read = LsfReader::fromBytes(bytes.data(), bytes.size());
  ASSERT_EQ(read.geometries.size(), 1u);
  const PointArray& points = read.geometries.all().begin()->second.points;
  EXPECT_TRUE(points.isPooled());
  EXPECT_TRUE(read.geometries.all().begin()->second.faces.isCompact());
  expectSameVertices(points, given, "read back");
  EXPECT_EQ(LsfWriter::toBytes(read), bytes);
}

// Shells of one shape at two places keep one list of corners and one index between them,
// each reading back its own vertices; faces given anew to one leave the other's as they were.
TEST(ShellPointPool, ShellsOfOneShapeShareTheirCornersAndIndex)
{
  SceneStore s = SceneStore::withDefaults();
  const Handle entity = s.addEntity(s.addModel(L"Model"), L"Boxes");
  std::vector<Vec3> moved = boxCorners();
  for (Vec3& p : moved)
    p = Vec3{p.x + 2.5, p.y - 1e-7, p.z * 3.0};
  auto addShell = [&](const std::vector<Vec3>& points) {
    GeometryRecord shell;
    shell.type = GeometryType::Shell;
    shell.points = points;
    shell.faces = ownCornerFaces(12);
    return s.addGeometry(entity, shell);
  };
  GeometryRecord& first = *s.geometries.find(addShell(boxCorners()));
  const GeometryRecord& second = *s.geometries.find(addShell(moved));
  ASSERT_TRUE(first.faces.isCompact() && first.points.isPooled());
  EXPECT_TRUE(first.faces.sharesCornersWith(second.faces));
  EXPECT_TRUE(first.points.keepsAxes());
  EXPECT_TRUE(first.points.sharesIndexWith(second.points));
  expectSameVertices(first.points, boxCorners(), "the first box");
  expectSameVertices(second.points, moved, "the moved box");

  first.faces = std::vector<std::int32_t>{3, 0, 1, 2};
  EXPECT_EQ(first.faces.toVector(), (std::vector<std::int32_t>{3, 0, 1, 2}));
  EXPECT_EQ(second.faces.toVector(), ownCornerFaces(12));
}

// What the shell gives its readers, as a copy and as a view, is each vertex it was given.
class ShellPointPoolData : public SdkSession
{};

TEST_F(ShellPointPoolData, AShellsVerticesAndItsViewAreTheVerticesGiven)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId modelId = db.openObject(HxSk::kForWrite)->createModel(L"Model");
  const HxSkEntityId entityId = modelId.openObject(HxSk::kForWrite)->appendEntity(L"Box");
  // Pooled with 16-bit and with 32-bit indexes, and by axes with 8- and 16-bit places.
  for (const std::vector<Vec3>& points : {boxCorners(), gridPointsTwice(), scatteredPointsTwice(), manyPointsTwice()}) {
    std::vector<HxGePoint3d> given;
    for (const Vec3& p : points)
      given.emplace_back(p.x * 2.5 - 1e-7, p.y - 0.0, p.z * 1e6);
    const HxSkGeometryDataId id =
        entityId.openObject(HxSk::kForWrite)->appendShell(given, ownCornerFaces(given.size() / 3));
    const HxSkSmartPtr<HxSkShellData> shell = id.openAsShell();
    ASSERT_FALSE(shell.isNull());
    const std::vector<HxGePoint3d> vertices = shell->getVertices();
    const CoordinateView view = shell->verticesView();
    ASSERT_EQ(vertices.size(), given.size());
    ASSERT_EQ(view.size(), given.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
      EXPECT_EQ(std::memcmp(&vertices[i], &given[i], sizeof(HxGePoint3d)), 0) << i;
      const HxGePoint3d p = view.point(i);
      EXPECT_EQ(std::memcmp(&p, &given[i], sizeof(HxGePoint3d)), 0) << i;
    }
    EXPECT_EQ(shell->getFacesCount(), given.size() / 3);
  }
}

// A pooled shell's box, the entity's and the view's, is the box of every vertex given, to the
// bit: the extremes named by one vertex only, a zero's sign as the first vertex at it gives it.
TEST_F(ShellPointPoolData, APooledShellsBoxIsThatOfEveryVertexGiven)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId modelId = db.openObject(HxSk::kForWrite)->createModel(L"Model");
  const HxSkEntityId entityId = modelId.openObject(HxSk::kForWrite)->appendEntity(L"Box");
  std::vector<HxGePoint3d> given;
  for (const Vec3& p : manyPointsTwice())
    given.emplace_back(p.x, p.y, p.z);
  given[5] = HxGePoint3d(-0.0, -1e3, 0.0);   // named once, the lowest y
  given[77777] = HxGePoint3d(0.0, 0.0, 4.0); // named once, the highest z
  HxGeExtents3d expected;
  for (const HxGePoint3d& p : given)
    expected.addPoint(p);
  entityId.openObject(HxSk::kForWrite)->appendShell(given, ownCornerFaces(given.size() / 3));
  const HxSkSmartPtr<HxSkGsView> view = db.openObject(HxSk::kForWrite)
                                            ->createGsDevice(L"Device")
                                            .openObject(HxSk::kForWrite)
                                            ->createView()
                                            .openObject(HxSk::kForWrite);
  view->addModel(modelId);
  for (const HxGeExtents3d& box : {entityId.openObject()->getExtents(), view->getWorldExtents()}) {
    ASSERT_TRUE(box.isValidExtents());
    EXPECT_EQ(std::memcmp(&box.minPoint(), &expected.minPoint(), sizeof(HxGePoint3d)), 0);
    EXPECT_EQ(std::memcmp(&box.maxPoint(), &expected.maxPoint(), sizeof(HxGePoint3d)), 0);
  }
}

// A list of triangles kept as their corners alone reads as the list it was given, value by
// value and face by face; any other list is kept as it is.
TEST(ShellFaceList, TrianglesKeptAsTheirCornersReadAsTheListGiven)
{
  std::vector<std::int32_t> ring;
  for (std::int32_t t = 0; t < 40; ++t)
    ring.insert(ring.end(), {3, t, (t + 1) % 40, 40});
  const struct
  {
    const char* name;
    std::vector<std::int32_t> list;
    bool compact;
    std::size_t bytes;
  } cases[] = {
      {"a fan of triangles", ring, true, 40 * 3 * 1},
      {"the last 8-bit corner", {3, 0, 255, 1, 3, 255, 0, 1}, true, 6 * 1},
      {"an odd count of 8-bit corners", {3, 7, 8, 9}, true, 3 * 1 + 1},
      {"a corner past 8 bits", {3, 0, 1, 2, 3, 2, 1, 256}, true, 6 * 2},
      {"a corner past 16 bits", {3, 0, 1, 2, 3, 2, 1, 65536}, true, 6 * 4},
      {"the last 16-bit corner", {3, 0, 65535, 1}, true, 3 * 2},
      {"a quad among triangles", {3, 0, 1, 2, 4, 0, 1, 2, 3}, false, 9 * 4},
      {"a negative count", {3, 0, 1, 2, -3, 0, 2, 3}, false, 8 * 4},
      {"a negative corner, kept in 32 bits", {3, 0, -1, 2}, true, 3 * 4},
      {"a face cut short", {3, 0, 1}, false, 3 * 4},
      {"none", {}, false, 0},
  };
  for (const auto& c : cases) {
    FaceArray faces(c.list);
    faces.compact();
    EXPECT_EQ(faces.isCompact(), c.compact) << c.name;
    EXPECT_EQ(faces.storedBytes(), c.bytes) << c.name;
    EXPECT_EQ(faces.toVector(), c.list) << c.name;
    ASSERT_EQ(faces.size(), c.list.size()) << c.name;
    const FaceListView view = faces.view(), given(c.list);
    ASSERT_EQ(view.size(), c.list.size()) << c.name;
    for (std::size_t i = 0; i < c.list.size(); ++i) {
      EXPECT_EQ(faces[i], c.list[i]) << c.name << " at " << i;
      EXPECT_EQ(view.at(i), c.list[i]) << c.name << " at " << i;
    }
    std::vector<std::vector<std::int32_t>> visited, expected;
    view.forEachFace([&](const std::int32_t* corners, std::size_t n) { visited.emplace_back(corners, corners + n); });
    given.forEachFace([&](const std::int32_t* corners, std::size_t n) { expected.emplace_back(corners, corners + n); });
    EXPECT_EQ(visited, expected) << c.name;
  }
}

// The feature edges found over a shell's kept faces are those of the list it was given: they
// name faces by their place in that list.
TEST(ShellFaceList, FeatureEdgesOfKeptTrianglesAreThoseOfTheListGiven)
{
  const std::vector<Vec3> corners = boxCorners();
  std::vector<HxGePoint3d> vertices;
  for (const Vec3& p : corners)
    vertices.emplace_back(p.x, p.y, p.z);
  const std::vector<std::int32_t> list = ownCornerFaces(12);
  FaceArray faces(list);
  faces.compact();
  ASSERT_TRUE(faces.isCompact());
  const auto edges = shellFeatureEdges(CoordinateView(vertices), faces.view());
  EXPECT_EQ(edges, shellFeatureEdges(CoordinateView(vertices), FaceListView(list)));
  EXPECT_EQ(edges.size(), 12u) << "a box's twelve edges, its faces' diagonals left out";
}

// Pooled vertices weld as the same vertices one by one: a place is named by its first vertex
// whatever the pool's order, and points the pool keeps apart (0 and -0) share their place.
TEST(ShellFaceList, FeatureEdgesOfPooledVerticesAreThoseOfTheVerticesOneByOne)
{
  std::vector<HxGePoint3d> vertices;
  for (const Vec3& p : boxCorners())
    vertices.emplace_back(p.x, p.y, p.z);
  for (std::size_t v = 0; v < vertices.size(); v += 5)
    if (vertices[v].x == 0.0)
      vertices[v].x = -0.0;
  // The pool holds each point once, last seen first.
  std::vector<HxGePoint3d> pool;
  std::vector<std::uint16_t> small;
  std::vector<std::uint32_t> wide;
  for (std::size_t v = vertices.size(); v-- > 0;)
    if (std::none_of(pool.begin(), pool.end(),
                     [&](const HxGePoint3d& p) { return std::memcmp(&p, &vertices[v], sizeof p) == 0; }))
      pool.push_back(vertices[v]);
  for (const HxGePoint3d& p : vertices) {
    const auto at = std::find_if(pool.begin(), pool.end(),
                                 [&](const HxGePoint3d& q) { return std::memcmp(&p, &q, sizeof p) == 0; });
    small.push_back(std::uint16_t(at - pool.begin()));
    wide.push_back(std::uint32_t(at - pool.begin()));
  }
  ASSERT_GT(pool.size(), 8u) << "some corners are -0 in the pool";
  const std::vector<std::int32_t> list = ownCornerFaces(12);
  const auto expected = shellFeatureEdges(CoordinateView(vertices), FaceListView(list));
  EXPECT_EQ(expected.size(), 12u);
  EXPECT_EQ(shellFeatureEdges(CoordinateView(&pool.front().x, small.data(), small.size()), FaceListView(list)),
            expected);
  EXPECT_EQ(shellFeatureEdges(CoordinateView(&pool.front().x, wide.data(), wide.size()), FaceListView(list)), expected);
  std::vector<Vec3> given;
  for (const HxGePoint3d& p : vertices)
    given.push_back({p.x, p.y, p.z});
  PointArray byAxes(given);
  byAxes.pool();
  ASSERT_TRUE(byAxes.keepsAxes());
  EXPECT_EQ(shellFeatureEdges(byAxes.view(), FaceListView(list)), expected);
}

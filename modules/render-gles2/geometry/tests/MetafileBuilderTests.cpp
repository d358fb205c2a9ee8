// The metafile builder end to end: records written through the drawing objects load in
// the metafile parser and play back as the expected primitives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "format/HxSrVisMetafileValidator.h"
#include "geometry/HxSrVisCamera.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "writer/HxSrVisMetafileWriter.h"

namespace {

// Collects what a playback draws.
struct Drawn : HxSrVisMetafilePlaybackCallback {
  std::vector<std::vector<HxGePoint3d>> triangles, lines, points;
  // Pushes and pops are counted apart, so a test can see whether the written transforms balance.
  int pushes = 0, pops = 0;
  std::vector<std::uint64_t> nested;

  bool metafilePlayMetafile(std::uint64_t id) override
  {
    nested.push_back(id);
    return true;
  }
  void metafilePushTransform(const HxGeMatrix3d&) override { ++pushes; }
  void metafilePopTransform() override { ++pops; }
  bool metafilePointProc(const HxGePoint3d* p) override { return add(points, p, 1); }
  bool metafileLineProc(const HxGePoint3d* p) override { return add(lines, p, 2); }
  bool metafileTriangleProc(const HxGePoint3d* p) override { return add(triangles, p, 3); }

  // Areas add up whatever the winding of the triangles, so overlaps raise the sum and gaps lower
  // it.
  double triangleArea() const
  {
    double area = 0;
    for (const auto& t : triangles)
      area += 0.5 * (t[1] - t[0]).crossProduct(t[2] - t[0]).length();
    return area;
  }

private:
  static bool add(std::vector<std::vector<HxGePoint3d>>& into, const HxGePoint3d* p, int n)
  {
    into.emplace_back(p, p + n);
    return true;
  }
};

Drawn play(const HxSrVisMetafileDef& def)
{
  Drawn drawn;
  EXPECT_TRUE(def.metafile);
  // The expectation above does not stop the function, so a missing metafile has to be caught here
  // before it is dereferenced.
  if (!def.metafile)
    return drawn;
  // The records are checked by the validator before they are played, so that playback is not the
  // sole test of how they were written.
  hxSrVisValidateMetafile(*def.metafile, HxSrVisMetafileParser::kScheme0);
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&drawn);
  EXPECT_TRUE(playback.play(def.metafile.get(), false, false));
  return drawn;
}

TEST(MetafileBuilder, ScriptedDrawingPlaysBackAsTheExpectedPrimitives)
{
  auto builder = HxSrVisMetafileBuilder::createObject();
  builder->beginMetafileBuilding(nullptr, 7, 9, false);
  // Without a camera there is no eye coordinate system to convert from, so this drawing object is
  // not offered. World drawing needs no camera.
  EXPECT_EQ(builder->ecsGeometry(), nullptr);
  HxSrVisGeometryDraw* draw = builder->wcsGeometry();
  ASSERT_NE(draw, nullptr);

  // Two separate segments.
  const HxGePoint3d segments[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}};
  // In this mode the points are taken in pairs: 0-1 and 2-3 are drawn, and nothing joins 1 to 2.
  // Four points therefore give 2 lines.
  draw->polyline(4, segments, HxSrVisGeometryDraw::kLines);
  // A 4 x 4 square with a 2 x 2 hole, joined to it by a zero-width bridge.
  const HxGePoint3d keyhole[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0},
                                 {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0}};
  // The outer square runs counter-clockwise and the hole clockwise; the repeated (0, 0, 0) and (1,
  // 1, 0) form the two sides of the bridge. The ten points give 10 - 2 = 8 triangles, and the area
  // is 16 - 4 = 12.
  draw->polygon(10, keyhole);
  // A shell: the closed tetrahedron over four shared vertices.
  const HxGePoint3d corners[] = {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {10, 0, 1}};
  const std::int32_t faces[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
  draw->beginIndexedMode(4, corners, HxSrVisVertexData());
  draw->indexedTriangle(12, faces, HxSrVisGeometryDraw::kTriangles);
  draw->endIndexedMode();

  HxSrVisMetafileDef def;
  // With true the builder lets go of its writer at the end, as checked next. The following test
  // passes false and still finds a writer.
  builder->endMetafileBuilding(def, true);
  EXPECT_EQ(builder->underlyingMetafileWriter(), nullptr);
  EXPECT_EQ(def.id, ~std::uint64_t(0));
  // The extents span all three drawings: x = 11 and z = 1 come from the tetrahedron, y = 4 from
  // the square.
  EXPECT_EQ(def.extents.minPoint(), HxGePoint3d(0, 0, 0));
  EXPECT_EQ(def.extents.maxPoint(), HxGePoint3d(11, 4, 1));
  EXPECT_EQ(def.metafile->displayFlags(), 5);

  const Drawn drawn = play(def);
  EXPECT_EQ(drawn.lines.size(), 2u);
  // 12 square units of polygon and four faces of the tetrahedron: three of area 1/2,
  // one of area sqrt(3)/2.
  ASSERT_EQ(drawn.triangles.size(), 8u + 4u);
  // The face opposite corner 0 has three edges of length sqrt(2), which gives the sqrt(3) / 2. The
  // total is about 14.37.
  EXPECT_NEAR(drawn.triangleArea(), 12.0 + 1.5 + std::sqrt(3.0) / 2, 1e-9);
}

TEST(MetafileBuilder, TransformsColoursAndDepthAreClosedAtTheEnd)
{
  auto builder = HxSrVisMetafileBuilder::createObject();
  builder->popTransform(); // outside a build: nothing
  builder->beginMetafileBuilding(nullptr, 0, 0, true);
  // An unmatched pop must leave no record. Otherwise the pops counted below would exceed the
  // pushes.
  builder->popTransform(); // no matching push
  // These three pushes are never popped by the test, so ending the build has to write the three
  // missing pops. The first translation is zero and is recorded all the same.
  for (int i = 0; i < 3; ++i)
    builder->pushTransform(HxGeMatrix3d::translation(HxGeVector3d(i, 0, 0)));
  builder->addMetafile(42);
  const HxGePoint3d tri[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  builder->wcsGeometry()->triangle(3, tri, HxSrVisGeometryDraw::kTriangles);
  HxSrVisMetafileDef def;
  builder->endMetafileBuilding(def, false);
  EXPECT_NE(builder->underlyingMetafileWriter(), nullptr);
  const Drawn drawn = play(def);
  EXPECT_EQ(drawn.pushes, 3);
  EXPECT_EQ(drawn.pops, 3);
  EXPECT_EQ(drawn.nested, std::vector<std::uint64_t>{42});
  EXPECT_EQ(drawn.triangles.size(), 1u);

  // Nothing drawn: the extents stay invalid.
  builder->beginMetafileBuilding(nullptr, 0, 0, false);
  HxSrVisMetafileDef empty;
  builder->endMetafileBuilding(empty, true);
  EXPECT_FALSE(empty.extents.isValidExtents());
}

TEST(MetafileBuilder, TranslucentColourAndDepthOffAreSwitchedBackAtTheEnd)
{
  const struct {
    bool depthOff;
    std::uint8_t alpha;
    // These are lines from describeRecords: an option that the state switches on must also be
    // switched off again before the metafile ends.
    std::vector<std::string> expected;
  } cases[] = {
      {true, 255, {"EnableOpt 0", "DisableOpt 0"}},
      {false, 128, {"EnableOpt 1", "DisableOpt 1"}},
  };
  for (const auto& c : cases) {
    auto builder = HxSrVisMetafileBuilder::createObject();
    builder->beginMetafileBuilding(nullptr, 0, 0, c.depthOff);
    HxSrVisColorRGBA color;
    // Alpha is the fourth byte of the colour, so this line depends on the memory layout of
    // HxSrVisColorRGBA.
    reinterpret_cast<std::uint8_t*>(&color)[3] = c.alpha;
    builder->setColor(color);
    const HxGePoint3d tri[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    builder->wcsGeometry()->triangle(3, tri, HxSrVisGeometryDraw::kTriangles);
    HxSrVisMetafileDef def;
    builder->endMetafileBuilding(def, true);
    const auto records = describeRecords(*def.metafile);
    for (const auto& expected : c.expected)
      EXPECT_NE(std::find(records.begin(), records.end(), expected), records.end()) << expected;
    // Searching for a record shows that it is present but not how often. The count makes sure that
    // option 1 is switched on once for the translucent colour and not at all for the opaque one.
    EXPECT_EQ(std::count(records.begin(), records.end(), "EnableOpt 1"), c.alpha == 255 ? 0 : 1);
  }
}

TEST(MetafileBuilder, EyeAndScreenDrawingLandInWorldCoordinates)
{
  HxGsDCRect surface;
  surface.m_min = {0, 0};
  surface.m_max = {800, 600};
  HxSrVisCameraClipDef clip;
  HxSrVisViewportShadingDef shading;
  HxSrVisCamera camera;
  camera.attachSurface(&surface);
  camera.attachClip(&clip);
  camera.attachShading(&shading);
  camera.target() = HxGePoint3d(5, 5, 0);
  camera.position() = HxGePoint3d(5, 5, 10);
  // The test marks the camera modified but does not update it. The positions below come out right
  // only if its matrices are brought up to date in the course of the build.
  camera.setModified(true);

  auto builder = HxSrVisMetafileBuilder::createObject();
  builder->beginMetafileBuilding(&camera, 1, 0, false);
  ASSERT_NE(builder->scsGeometry(), nullptr);
  // This is the centre pixel of the 800 by 600 surface, which looks at the target (5, 5, 0).
  const HxGePoint3d centre[] = {{400, 300, 0}};
  builder->scsGeometry()->polypoint(1, centre);
  // The origin of eye coordinates lies at the camera's target, not at its position, so this point
  // also has to land on (5, 5, 0).
  const HxGePoint3d eyeOrigin[] = {{0, 0, 0}};
  builder->ecsGeometry()->polypoint(1, eyeOrigin);
  HxSrVisMetafileDef def;
  builder->endMetafileBuilding(def, true);
  const Drawn drawn = play(def);
  ASSERT_EQ(drawn.points.size(), 2u);
  for (const auto& p : drawn.points) {
    EXPECT_NEAR(p[0].x, 5.0, 1e-9);
    EXPECT_NEAR(p[0].y, 5.0, 1e-9);
    EXPECT_NEAR(p[0].z, 0.0, 1e-9);
  }
}

} // namespace

// A switch still pending when an indexed draw begins must not part its vertices from its
// indexes: every case draws the whole tetrahedron.
TEST(MetafileBuilder, IndexedDrawsSurvivePendingSwitches)
{
  const HxGePoint3d corners[] = {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {10, 0, 1}};
  const HxGeVector3d normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  const std::int32_t faces[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
  struct Case
  {
    // Turning depth off leaves a switch pending from the start of the build, switchBefore adds one
    // just before the indexed draw, and withNormals adds a second vertex array. The cases combine
    // these because a switch written between vertices and indexes could separate the two.
    bool depthOff;
    bool switchBefore;
    bool withNormals;
  };
  for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, true, false},
                       Case{false, false, true}})
  {
    SCOPED_TRACE(testing::Message() << c.depthOff << c.switchBefore << c.withNormals);
    auto builder = HxSrVisMetafileBuilder::createObject();
    builder->beginMetafileBuilding(nullptr, ~std::uint64_t(0), ~std::uint64_t(0), c.depthOff);
    HxSrVisGeometryDraw* draw = builder->wcsGeometry();
    if (c.switchBefore)
      builder->writeAttribute(2, true);
    HxSrVisVertexData data;
    if (c.withNormals)
      data.normals[HxSrVisVertexData::kPrimary] = normals;
    draw->beginIndexedMode(4, corners, data);
    if (c.withNormals)
      draw->indexedTriangle(12, faces, HxSrVisGeometryDraw::kTriangles, 2);
    else
      draw->indexedTriangle(12, faces, HxSrVisGeometryDraw::kTriangles);
    draw->endIndexedMode();
    if (c.switchBefore)
      builder->writeAttribute(2, false);
    HxSrVisMetafileDef def;
    builder->endMetafileBuilding(def, true);
    // Twelve indexes make four faces. Indexes that lost their vertices would give fewer triangles
    // or fail the checks in play.
    EXPECT_EQ(play(def).triangles.size(), 4u);
  }
}

namespace {
// A container class of the caller's, counting the live ones.
struct CallersContainer : HxSrVisMetafileContainer {
  // The count is static because the containers are made and freed out of the test's sight. The
  // destructor overrides a virtual one, so deleting through the base pointer is counted too.
  static inline int live = 0;
  CallersContainer() { ++live; }
  ~CallersContainer() override { --live; }
};
HxSrVisMetafileContainer* makeCallersContainer() { return new CallersContainer(); }
} // namespace

// A builder given a maker writes into the maker's containers; a dropped build frees them.
TEST(MetafileBuilder, BuildsIntoTheContainersItsMakerMakes)
{
  auto builder = HxSrVisMetafileBuilder::createObject(&makeCallersContainer);
  builder->beginMetafileBuilding(nullptr, 0, 0, false);
  const HxGePoint3d tri[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  builder->wcsGeometry()->triangle(3, tri, HxSrVisGeometryDraw::kTriangles);
  HxSrVisMetafileDef def;
  builder->endMetafileBuilding(def, false);
  // The cast succeeds only for an object of the caller's class, which shows that the maker was
  // used.
  ASSERT_NE(dynamic_cast<CallersContainer*>(def.metafile.get()), nullptr);
  EXPECT_EQ(def.metafile->displayFlags(), 5u);
  EXPECT_EQ(play(def).triangles.size(), 1u);

  builder->beginMetafileBuilding(nullptr, 0, 0, false);
  // One container is still held by def from the finished build, and the second belongs to the
  // build just begun.
  EXPECT_EQ(CallersContainer::live, 2);
  builder->rollback(true);
  EXPECT_EQ(CallersContainer::live, 1) << "the dropped build's container is freed";
  // This gives up the last hold on the finished metafile, so the count has to fall to zero; a
  // value above it would mean that the builder still kept a reference.
  def.metafile = nullptr;
  EXPECT_EQ(CallersContainer::live, 0);

  HxSrVisMetafileDef plain;
  // Without a maker the builder falls back on a container of its own choosing, which must not be
  // of the caller's class.
  auto defaultBuilder = HxSrVisMetafileBuilder::createObject();
  defaultBuilder->beginMetafileBuilding(nullptr, 0, 0, false);
  defaultBuilder->endMetafileBuilding(plain, true);
  EXPECT_EQ(dynamic_cast<CallersContainer*>(plain.metafile.get()), nullptr);
}

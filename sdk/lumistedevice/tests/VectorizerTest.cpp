#include "vectorizer/DeviceVectorizer.h"

#include "kit/HxRxDynamicLinker.h"
#include "TestCube.h"
#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace lumistedevice;

namespace {

// A device whose one view shows a unit cube shell (entity "cube", red), a 3 x 3 mesh, an
// open three-point polyline and a two-point cloud (default colour).
class VectorizerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    db = hxSkGetFactory().createDatabase();
    auto database = db.openObject(HxSk::kForWrite);
    model = database->createModel(L"Model");
    auto m = model.openObject(HxSk::kForWrite);
    cube = appendRedUnitCube(*m);
    mesh = m->appendEntity(L"mesh");
    std::vector<HxGePoint3d> grid;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k)
        grid.emplace_back(k, r, 5);
    mesh.openObject(HxSk::kForWrite)->appendMesh(3, 3, grid);
    line = m->appendEntity(L"line");
    line.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    cloud = m->appendEntity(L"cloud");
    cloud.openObject(HxSk::kForWrite)->appendPointCloud({{2, 2, 2}, {3, 3, 3}});
    device = database->createGsDevice(L"Model");
    auto d = device.openObject(HxSk::kForWrite);
    d->setBackgroundColor(0x000000);
    view = d->createView();
    view.openObject(HxSk::kForWrite)->addModel(model);
  }
  void TearDown() override { hxSkUninitialize(); }

  void setMode(HxSkGsView::RenderMode mode) { view.openObject(HxSk::kForWrite)->setRenderMode(mode); }

  const DisplayEntity& displayOf(const DeviceVectorizer& v, const HxSkEntityId& entity) const
  {
    for (const auto& e : v.views().at(view.getHandle()).entities)
      if (e->entity == entity.getHandle())
        return *e;
    throw std::runtime_error("entity not displayed");
  }

  static std::size_t vertices(const DisplayEntity& e, DisplayBatch::Kind kind)
  {
    std::size_t n = 0;
    for (const DisplayBatch& b : e.batches)
      n += b.kind == kind ? b.vertexCount() : 0;
    return n;
  }

  HxSkDatabaseId db;
  HxSkModelId model;
  HxSkEntityId cube, mesh, line, cloud;
  HxSkGsDeviceId device;
  HxSkGsViewId view;
};

} // namespace

TEST_F(VectorizerTest, RenderModesGiveEdgesFacesOrBoth)
{
  // The cube: 12 edges (24 line vertices), 12 triangles (36 vertices); the mesh: 4 quads,
  // 12 edges, 8 triangles.
  struct Case { HxSkGsView::RenderMode mode; std::size_t cubeLines, cubeTriangles, meshLines, meshTriangles; };
  const Case cases[] = {{HxSkGsView::kWireframe, 24, 0, 24, 0},
                        {HxSkGsView::kHiddenLine, 24, 36, 24, 24},
                        {HxSkGsView::kFlatShaded, 0, 36, 0, 24},
                        {HxSkGsView::kGouraudShaded, 0, 36, 0, 24},
                        {HxSkGsView::kGouraudShadedWithWireframe, 24, 36, 24, 24}};
  for (const Case& c : cases)
  {
    setMode(c.mode);
    DeviceVectorizer v(device);
    v.update();
    const DisplayEntity& cubeDisplay = displayOf(v, cube);
    EXPECT_EQ(vertices(cubeDisplay, DisplayBatch::kLines), c.cubeLines) << c.mode;
    EXPECT_EQ(vertices(cubeDisplay, DisplayBatch::kTriangles), c.cubeTriangles) << c.mode;
    EXPECT_EQ(vertices(displayOf(v, mesh), DisplayBatch::kLines), c.meshLines) << c.mode;
    EXPECT_EQ(vertices(displayOf(v, mesh), DisplayBatch::kTriangles), c.meshTriangles) << c.mode;
    EXPECT_EQ(vertices(displayOf(v, line), DisplayBatch::kLines), 4u);
    EXPECT_EQ(vertices(displayOf(v, cloud), DisplayBatch::kPoints), 2u);
    for (const DisplayBatch& b : cubeDisplay.batches)
      // Hidden line fills in the background; everything else shows the entity's red.
      EXPECT_EQ(b.color, c.mode == HxSkGsView::kHiddenLine && b.kind == DisplayBatch::kTriangles ? 0x000000u : 0x0000FFu);
  }
  // Default colours follow a dark background: white.
  DeviceVectorizer v(device);
  v.update();
  EXPECT_EQ(displayOf(v, cloud).batches.front().color, 0xFFFFFFu);
}

TEST_F(VectorizerTest, FlatNormalsFollowFacesAndGouraudNormalsAreAveraged)
{
  for (auto mode : {HxSkGsView::kFlatShaded, HxSkGsView::kGouraudShaded})
  {
    setMode(mode);
    DeviceVectorizer v(device);
    v.update();
    const DisplayBatch& fill = displayOf(v, cube).batches.front();
    ASSERT_EQ(fill.normals.size(), fill.positions.size());
    // The first face is the bottom (z 0), wound to face down.
    const float z = fill.normals[2];
    if (mode == HxSkGsView::kFlatShaded)
      EXPECT_FLOAT_EQ(z, -1.0f);
    else
      EXPECT_NEAR(z, -1.0f / std::sqrt(3.0f), 1e-6);
  }
}

TEST_F(VectorizerTest, SpheresAndBoxesAreDrawnAsSurfaces)
{
  setMode(HxSkGsView::kGouraudShaded);
  auto m = model.openObject(HxSk::kForWrite);
  const HxSkEntityId ball = m->appendEntity(L"ball");
  ball.openObject(HxSk::kForWrite)->appendSphere({5, 0, 0}, 2.0);
  const HxSkEntityId crate = m->appendEntity(L"crate");
  crate.openObject(HxSk::kForWrite)->appendBox({0, 5, 0}, 2.0, 4.0, 6.0);
  DeviceVectorizer v(device);
  v.update();
  // Every vertex of the ball lies on the sphere; the box spans its three sizes.
  const DisplayBatch& sphere = displayOf(v, ball).batches.front();
  ASSERT_EQ(sphere.kind, DisplayBatch::kTriangles);
  for (std::size_t i = 0; i < sphere.vertexCount(); ++i)
    EXPECT_NEAR(std::hypot(sphere.positions[3 * i] - 5.0, sphere.positions[3 * i + 1], sphere.positions[3 * i + 2]),
                2.0, 1e-5);
  const DisplayBatch& box = displayOf(v, crate).batches.front();
  ASSERT_EQ(box.vertexCount(), 36u) << "six faces of two triangles";
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (std::size_t i = 0; i < box.positions.size(); ++i)
  {
    lo[i % 3] = std::min(lo[i % 3], box.positions[i]);
    hi[i % 3] = std::max(hi[i % 3], box.positions[i]);
  }
  const std::array<float, 3> sizes{hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  std::array<float, 3> sorted = sizes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_NEAR(sorted[0], 2.0f, 1e-5f);
  EXPECT_NEAR(sorted[1], 4.0f, 1e-5f);
  EXPECT_NEAR(sorted[2], 6.0f, 1e-5f);
}

TEST_F(VectorizerTest, CirclesAndInfiniteLinesAreDrawnAsLines)
{
  auto m = model.openObject(HxSk::kForWrite);
  const HxSkEntityId ring = m->appendEntity(L"ring");
  ring.openObject(HxSk::kForWrite)->appendCircle({1, 2, 3}, 2.0, {0, 0, 1});
  const HxSkEntityId guide = m->appendEntity(L"guide");
  guide.openObject(HxSk::kForWrite)->appendInfiniteLine({0, 0, 0}, {0, 1, 0}, 0);
  DeviceVectorizer v(device);
  v.update();
  const DisplayBatch& circle = displayOf(v, ring).batches.front();
  ASSERT_EQ(circle.kind, DisplayBatch::kLines);
  for (std::size_t i = 0; i < circle.vertexCount(); ++i)
  {
    EXPECT_NEAR(std::hypot(circle.positions[3 * i] - 1.0, circle.positions[3 * i + 1] - 2.0), 2.0, 1e-5);
    EXPECT_NEAR(circle.positions[3 * i + 2], 3.0, 1e-5);
  }
  // A ray starts at its first point and goes far along its direction only.
  const DisplayBatch& ray = displayOf(v, guide).batches.front();
  ASSERT_EQ(ray.vertexCount(), 2u);
  EXPECT_FLOAT_EQ(ray.positions[1], 0.0f);
  EXPECT_GT(ray.positions[4], 1000.0f);
}

TEST_F(VectorizerTest, VisualStylesColourAndThinTheFaces)
{
  setMode(HxSkGsView::kGouraudShadedWithWireframe);
  auto database = device.openObject()->getDatabase().openObject(HxSk::kForWrite);
  const HxSkVisualStyleId see = database->createVisualStyle(L"$See", database->findVisualStyle(L"Shaded"));
  auto style = see.openObject(HxSk::kForWrite);
  style->setOption(HxSkVisualStyle::FaceColorMode, std::int32_t(HxSkVisualStyle::kMono), 1);
  style->setOption(HxSkVisualStyle::FaceMonoColor, HxSkColorDef(0, 0, 255), 1);
  style->setOption(HxSkVisualStyle::FaceModifiers, std::int32_t(HxSkVisualStyle::kFaceOpacityFlag), 1);
  style->setOption(HxSkVisualStyle::FaceOpacityAmount, 0.25, 1);
  DeviceVectorizer v(device);
  v.update();
  EXPECT_EQ(displayOf(v, cube).batches.size(), 2u) << "faces and edges without a style";

  // The view's style: blue faces, three quarters clear, no edges.
  view.openObject(HxSk::kForWrite)->setVisualStyle(see);
  v.update();
  ASSERT_EQ(displayOf(v, cube).batches.size(), 1u);
  EXPECT_EQ(displayOf(v, cube).batches.front().color, 0xFF0000u);
  EXPECT_FLOAT_EQ(displayOf(v, cube).batches.front().transparency, 0.75f);

  // An option changed on the style redraws; an entity's own style wins over the view's.
  style->setOption(HxSkVisualStyle::FaceOpacityAmount, 1.0, 1);
  v.update();
  EXPECT_FLOAT_EQ(displayOf(v, cube).batches.front().transparency, 0.0f);
  cube.openObject(HxSk::kForWrite)->setVisualStyle(database->findVisualStyle(L"Wireframe"));
  v.update();
  EXPECT_EQ(displayOf(v, cube).batches.size(), 2u);
  EXPECT_EQ(displayOf(v, cube).batches.front().color, 0x0000FFu) << "the cube's own red";
}

TEST_F(VectorizerTest, OnlyChangedEntitiesAreVectorizedAgain)
{
  setMode(HxSkGsView::kGouraudShaded);
  DeviceVectorizer v(device);
  v.update();
  EXPECT_EQ(v.vectorizations(), 4u);
  v.update();
  EXPECT_EQ(v.vectorizations(), 4u);

  cube.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(0, 255, 0));
  v.update();
  EXPECT_EQ(v.vectorizations(), 5u);
  EXPECT_EQ(displayOf(v, cube).batches.front().color, 0x00FF00u);

  // A changed geometry changes its entity; a new entity is vectorized on its own.
  line.openObject()->getGeometryDataList().front().openAsPolyline(HxSk::kForWrite)->setPoints({{0, 0, 0}, {2, 0, 0}});
  model.openObject(HxSk::kForWrite)->appendEntity(L"extra").openObject(HxSk::kForWrite)->appendPolyline(
      {{0, 0, 0}, {0, 0, 1}});
  v.update();
  EXPECT_EQ(v.vectorizations(), 7u);
  EXPECT_EQ(v.views().at(view.getHandle()).entities.size(), 5u);

  // Hiding drops an entity, a highlight only flags it; a new render mode redoes them all.
  HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>());
  set->append(mesh, {{mesh}, {}, {}});
  model.openObject(HxSk::kForWrite)->hide(set, true);
  view.openObject()->highlight(cube, {{cube}, {}, {}}, true);
  v.update();
  EXPECT_EQ(v.views().at(view.getHandle()).entities.size(), 4u);
  EXPECT_TRUE(displayOf(v, cube).highlighted);
  EXPECT_EQ(v.vectorizations(), 7u);
  setMode(HxSkGsView::kWireframe);
  v.update();
  EXPECT_EQ(v.vectorizations(), 11u);
}

TEST_F(VectorizerTest, TheModuleDrawsDevicesWhileLoaded)
{
  EXPECT_EQ(hxSkGsDeviceDriver(), nullptr);
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(HxString(L"ExLumisteDevice.sxv"), true);
  ASSERT_FALSE(module.isNull());
  ASSERT_NE(hxSkGsDeviceDriver(), nullptr);
  view.openObject(HxSk::kForWrite)->setDeviceRect(HxSkDCRect(0, 640, 0, 480));
  HxSkDCRect drawn;
  device.openObject(HxSk::kForWrite)->update(&drawn);
  EXPECT_EQ(drawn, HxSkDCRect(0, 640, 0, 480));
  module.release();
  EXPECT_TRUE(hxrxDynamicLinker()->unloadModule(HxString(L"ExLumisteDevice.sxv")));
  EXPECT_EQ(hxSkGsDeviceDriver(), nullptr);
}

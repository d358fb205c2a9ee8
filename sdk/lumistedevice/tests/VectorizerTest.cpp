#include "vectorizer/DeviceVectorizer.h"

#include "kit/HxRxDynamicLinker.h"
#include "TestCube.h"
#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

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

TEST_F(VectorizerTest, InsertsDrawTheirBlockMovedIntoPlace)
{
  // A block of a two-point line from the origin along +X, placed turned a quarter about +Z
  // and moved to (10, 0, 0), and nested once more in a second block placed at (0, 20, 0).
  auto database = db.openObject(HxSk::kForWrite);
  const HxSkBlockId stick = database->createBlock(L"Stick");
  stick.openObject(HxSk::kForWrite)->appendEntity(L"line").openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {1, 0, 0}});
  const HxSkBlockId pair = database->createBlock(L"Pair");
  pair.openObject(HxSk::kForWrite)->appendInsert(stick);
  const HxSkEntityId turned = model.openObject(HxSk::kForWrite)->appendInsert(stick);
  {
    const auto insert = turned.openObjectAsInsert(HxSk::kForWrite);
    insert->setRotation(M_PI / 2);
    insert->setPosition(HxGePoint3d(10, 0, 0));
  }
  const HxSkEntityId nested = model.openObject(HxSk::kForWrite)->appendInsert(pair);
  nested.openObjectAsInsert(HxSk::kForWrite)->setPosition(HxGePoint3d(0, 20, 0));
  setMode(HxSkGsView::kWireframe);
  DeviceVectorizer v(device);
  v.update();
  const std::vector<float>& moved = displayOf(v, turned).batches.at(0).positions;
  ASSERT_EQ(moved.size(), 6u);
  EXPECT_NEAR(moved[3], 10, 1e-6);
  EXPECT_NEAR(moved[4], 1, 1e-6) << "the far end turned onto +Y";
  const std::vector<float>& deeper = displayOf(v, nested).batches.at(0).positions;
  ASSERT_EQ(deeper.size(), 6u);
  EXPECT_NEAR(deeper[1], 20, 1e-6);
  EXPECT_NEAR(deeper[3], 1, 1e-6);

  // A change inside the block shows in its inserts at the next update.
  stick.openObject()->getEntities().front().openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {0, 0, 1}});
  v.update();
  EXPECT_EQ(vertices(displayOf(v, nested), DisplayBatch::kLines), 4u);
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

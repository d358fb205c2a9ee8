#include "vectorizer/DeviceVectorizer.h"

#include "kit/HxRxDynamicLinker.h"
#include "DeviceTestScene.h"
#include "TestCube.h"
#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lumistedevice;

namespace {

// A device whose one view shows a unit cube shell (entity "cube", red), a 3 x 3 mesh, an
// open three-point polyline and a two-point cloud (default colour).
class VectorizerTest : public DeviceTestScene
{
protected:
  void SetUp() override
  {
    DeviceTestScene::SetUp();
    model = db.openObject(HxSk::kForWrite)->createModel(L"Model");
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
    device.openObject(HxSk::kForWrite)->setBackgroundColor(0x000000);
    view.openObject(HxSk::kForWrite)->addModel(model);
  }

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

  HxSkModelId model;
  HxSkEntityId cube, mesh, line, cloud;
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

TEST_F(VectorizerTest, GouraudNormalsAreSmoothAcrossGentleBendsAndKeepSharpEdges)
{
  // Two quads folded by 20 degrees along x = 1: a gentle bend, unlike the cube's right angles.
  const double angle = 20.0 * 3.14159265358979323846 / 180.0;
  const double far = 1 + std::cos(angle), rise = std::sin(angle);
  const HxSkEntityId fold = model.openObject(HxSk::kForWrite)->appendEntity(L"fold");
  fold.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {far, 0, rise}, {far, 1, rise}},
                                                {4, 0, 1, 2, 3, 4, 1, 4, 5, 2});
  for (auto mode : {HxSkGsView::kFlatShaded, HxSkGsView::kGouraudShaded})
  {
    SCOPED_TRACE(mode);
    setMode(mode);
    DeviceVectorizer v(device);
    v.update();
    const DisplayBatch& box = displayOf(v, cube).batches.front();
    ASSERT_EQ(box.normals.size(), box.positions.size());
    // The first face is the bottom (z 0), facing down: the cube's edges are sharp, so its
    // normal is the face's at every corner in both modes.
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_FLOAT_EQ(box.normals[3 * i + 2], -1.0f);

    const DisplayBatch& folded = displayOf(v, fold).batches.front();
    ASSERT_EQ(folded.normals.size(), folded.positions.size());
    const bool smooth = mode == HxSkGsView::kGouraudShaded;
    for (std::size_t i = 0; i < folded.vertexCount(); ++i)
    {
      const float x = folded.positions[3 * i], nx = folded.normals[3 * i], nz = folded.normals[3 * i + 2];
      const bool flatPart = i < 6;
      // On the fold line a smooth normal leans half way; elsewhere it is its face's.
      const double lean = smooth && std::fabs(x - 1.0f) < 1e-6 ? angle / 2 : flatPart ? 0.0 : angle;
      EXPECT_NEAR(std::fabs(nx), std::sin(lean), 1e-5) << "vertex " << i;
      EXPECT_NEAR(std::fabs(nz), std::cos(lean), 1e-5) << "vertex " << i;
    }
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

TEST_F(VectorizerTest, LightEntitiesBecomeTheViewsLightsAndDrawNothing)
{
  const double pi = 3.14159265358979323846;
  const HxSkEntityId spot = model.openObject(HxSk::kForWrite)->appendLight(L"spot");
  {
    auto light = spot.openObjectAsLight(HxSk::kForWrite);
    light->setLightType(HxSkLightEntity::kSpotLight);
    light->setPosition({1, 2, 3});
    light->setLightDirection({0, 0, -1});
    light->setHotspotAndFalloff(pi / 3, pi / 2);
    light->setIntensity(2.0);
  }
  const HxSkEntityId lamp = model.openObject(HxSk::kForWrite)->appendLight(L"lamp");
  {
    auto light = lamp.openObjectAsLight(HxSk::kForWrite);
    light->setLightType(HxSkLightEntity::kPointLight);
    light->setColor(HxSkColorDef(255, 0, 0));
  }
  DeviceVectorizer v(device);
  v.update();
  const DisplayView& display = v.views().at(view.getHandle());
  ASSERT_EQ(display.lights.size(), 2u);
  EXPECT_EQ(display.entities.size(), 4u) << "lights are not drawn";

  const HxSrVisLightDef& s = display.lights[0].def;
  EXPECT_EQ(s.type, HxSrVisLightDef::kSpot);
  EXPECT_EQ(s.position, HxGePoint3d(1, 2, 3));
  EXPECT_FLOAT_EQ(s.values[HxSrVisLightDef::kRed], 2.0f) << "white times the intensity";
  EXPECT_FLOAT_EQ(s.values[HxSrVisLightDef::kHotspot], 30.0f) << "half the cone, in degrees";
  EXPECT_FLOAT_EQ(s.values[HxSrVisLightDef::kFallOff], 45.0f);
  EXPECT_EQ(s.flags, HxSrVisLightDef::kOn);

  const HxSrVisLightDef& p = display.lights[1].def;
  EXPECT_EQ(p.type, HxSrVisLightDef::kPoint);
  EXPECT_GT(p.values[HxSrVisLightDef::kRed], 0.0f);
  EXPECT_FLOAT_EQ(p.values[HxSrVisLightDef::kRed + 1], 0.0f) << "its own colour";

  // A hidden light shines no more.
  lamp.openObject(HxSk::kForWrite)->setVisibility(false);
  v.update();
  EXPECT_EQ(v.views().at(view.getHandle()).lights.size(), 1u);
}

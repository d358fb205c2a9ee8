// The device drawing through SrGL2 into an offscreen GL context: what shows where, the
// highlight, and the metafiles built again after an edit.
#include "renderer/DeviceSectioning.h"
#include "renderer/ParallelMetafileBuilder.h"
#include "vectorizer/EdgeContrast.h"
#include "vectorizer/LumisteDeviceDriver.h"

#include "DeviceFrameTest.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"
#include "TestCube.h"
#include "ThreadStarts.h"
#include "lumiste/HxSkLumiste.h"
#include "srvis/HxSrRndLocalRenderModule.h"
#include "srvis/HxSrVisMetafileFactory.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr unsigned kSize = 64;
constexpr std::uint32_t kBackground = 0x402010; // red 0x10, green 0x20, blue 0x40

using Pixel = std::array<int, 3>;

// A unit cube (red) seen from the front, filling the middle half of a 64 x 64 view. Every
// case runs twice: the rendition draws the device's lists as they are, and through the
// scene graph it keeps of them; both must show the same frame.
class DeviceDrawTest : public DeviceFrameTest<::testing::TestWithParam<bool>>
{
protected:
  void SetUp() override
  {
    if (!openFrame(kSize, kBackground, GetParam()))
      GTEST_SKIP() << "no offscreen GL: " << m_glError;
    auto m = model.openObject(HxSk::kForWrite);
    cube = appendRedUnitCube(*m);
    wall = appendBlueWallBehind(*m);
    auto v = view.openObject(HxSk::kForWrite);
    v->setView({0.5, -5, 0.5}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2, 2);
    v->setRenderMode(HxSkGsView::kGouraudShaded);
    m_driver = static_cast<lumistedevice::LumisteDeviceDriver*>(hxSkGsDeviceDriver());
  }

  // Pixels inside the cube's projection (the middle half of the view) of a colour.
  int countInside(bool (*test)(const Pixel&)) const
  {
    int n = 0;
    for (unsigned y = 20; y < 44; ++y)
      for (unsigned x = 20; x < 44; ++x)
        n += test(pixel(x, y)) ? 1 : 0;
    return n;
  }
  static bool isBackground(const Pixel& p) { return p == Pixel{0x10, 0x20, 0x40}; }
  static bool isRed(const Pixel& p) { return p[0] > 100 && p[1] < p[0] / 2 && p[2] < p[0] / 2; }
  static bool isBlue(const Pixel& p) { return p[2] > 100 && p[0] < p[2] / 2 && p[1] < p[2] / 2; }
  const lumistedevice::DeviceRenderer& renderer() const { return *m_driver->rendererOf(device); }
  // Cuts the cube through its middle with the plane facing away from the viewer, in the
  // section fill, crosshatched, open, and with its entities or its model not sectionable.
  void expectCutFaceCapped();
  // A highlight style that paints faces and edges opaque blue.
  HxSkHighlightStyleId opaqueBlueStyle()
  {
    HxSkHighlightStyleId blue;
    EXPECT_EQ(db.openObject(HxSk::kForWrite)->createHighlightStyle(L"Blue", HxSkHighlightStyleId(), blue), eHxSkOk);
    auto style = blue.openObject(HxSk::kForWrite);
    for (const auto entry : {HxSkHighlightStyle::k2DEntry, HxSkHighlightStyle::k3DEntry}) {
      style->setFacesColor(entry, HxSkRGBColorDef(0, 0, 255));
      style->setFacesTransparency(entry, 0);
      style->setEdgesColor(entry, HxSkRGBColorDef(0, 0, 255));
      style->setEdgesTransparency(entry, 0);
    }
    return blue;
  }

  // 2 x 2 pixels: red, green in the bottom row, blue, white above.
  HxSkRasterImageId quadrantsImage()
  {
    HxSkRasterImageDesc desc;
    desc.type = HxSkRasterImage::kBinary;
    desc.format = HxSkRasterImage::kRGB;
    desc.width = 2;
    desc.height = 2;
    desc.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    return db.openObject(HxSk::kForWrite)->createRasterImage(L"quadrants", desc);
  }
  // The quadrants image on a new entity, the cube hidden, covering the middle of the view (x
  // and z from 0 to 1) in front of the wall: image pixel (x, y) shows at view pixels
  // 16 + 16 x .. 32 + 16 x across, 48 - 16 y .. 32 - 16 y down.
  // "HI" in green alone in the view, facing the viewer from x -0.25 on its baseline at z 0.25
  // (view row 40), pixels tall.
  HxSkGeometryDataId greenHiFacingTheViewer(double pixels)
  {
    cube.openObject(HxSk::kForWrite)->setVisibility(false);
    wall.openObject(HxSk::kForWrite)->setVisibility(false);
    const HxSkEntityId label = model.openObject(HxSk::kForWrite)->appendEntity(L"label");
    HxSkGeometryDataId text;
    {
      auto l = label.openObject(HxSk::kForWrite);
      text = l->appendText(L"HI", {-0.25, -1, 0.25}, pixels / 32.0);
      l->setColor(HxSkColorDef(0, 255, 0));
    }
    text.openAsText(HxSk::kForWrite)->setNormal({0, -1, 0});
    return text;
  }
  HxSkGeometryDataId imageInFrontOfTheWall(HxSkEntityId& picture)
  {
    cube.openObject(HxSk::kForWrite)->setVisibility(false);
    picture = model.openObject(HxSk::kForWrite)->appendEntity(L"picture");
    return picture.openObject(HxSk::kForWrite)
        ->appendRasterImage(quadrantsImage(), {0, -1, 0}, {0.5, 0, 0}, {0, 0, 0.5});
  }
  static void setClip(const HxSkGeometryDataId& placed, const std::vector<HxGePoint2d>& boundary, bool inverted)
  {
    auto raster = placed.openAsRasterImage(HxSk::kForWrite);
    raster->setClipBoundary(boundary);
    raster->setClipInverted(inverted);
  }
  // The entities the view's point pick at entity level finds at a pixel.
  std::vector<HxSkEntityId> entitiesPickedAt(unsigned x, unsigned y) const
  {
    std::vector<HxSkEntityId> entities;
    for (const HxSkSelectionItem& item : itemsPickedAt(x, y, HxSkSelectionOptions::kEntity))
      entities.push_back(item.entity);
    return entities;
  }
  // Whether a window or crossing pick between two pixels takes an entity.
  bool areaPickTakes(HxSkSelectionOptions::Mode mode, HxGePoint2d from, HxGePoint2d to,
                     const HxSkEntityId& entity) const
  {
    HxSkSelectionOptions options;
    options.setMode(mode);
    options.setLevel(HxSkSelectionOptions::kEntity);
    const HxGePoint2d corners[] = {from, to};
    const auto items = view.openObject()->select(corners, 2, options)->items();
    return std::any_of(items.begin(), items.end(),
                       [&](const HxSkSelectionItem& item) { return item.entity == entity; });
  }
  // What the view's point pick at a level finds at a pixel.
  std::vector<HxSkSelectionItem> itemsPickedAt(unsigned x, unsigned y, HxSkSelectionOptions::Level level) const
  {
    HxSkSelectionOptions options;
    options.setMode(HxSkSelectionOptions::kPoint);
    options.setLevel(level);
    const HxGePoint2d point(x, y);
    return view.openObject()->select(&point, 1, options)->items();
  }

  // Red squares filling the view, rows of cells from the top.
  std::vector<HxSkEntityId> appendRedCells(unsigned cellsPerRow)
  {
    const double size = 2.0 / cellsPerRow;
    std::vector<HxSkEntityId> cells;
    auto m = model.openObject(HxSk::kForWrite);
    for (unsigned row = 0; row < cellsPerRow; ++row)
      for (unsigned col = 0; col < cellsPerRow; ++col) {
        const HxSkEntityId cell = m->appendEntity(L"cell");
        auto c = cell.openObject(HxSk::kForWrite);
        const double x = -0.5 + col * size, z = 1.5 - (row + 1) * size;
        c->appendMesh(2, 2, {{x, 0, z}, {x + size, 0, z}, {x, 0, z + size}, {x + size, 0, z + size}});
        c->setColor(HxSkColorDef(255, 0, 0));
        cells.push_back(cell);
      }
    return cells;
  }
  // The cube hidden, a grid of red cells before the wall drawn with GPU picks: the cells share
  // batches.
  std::vector<HxSkEntityId> drawSharedBatchCells(unsigned cellsPerRow)
  {
    cube.openObject(HxSk::kForWrite)->setVisibility(false);
    std::vector<HxSkEntityId> cells = appendRedCells(cellsPerRow);
    device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
    draw();
    EXPECT_LT(renderer().metafilesBuilt(), cells.size()) << "the cells share batches";
    return cells;
  }
  // The frame a second device over the model draws in one go with the same view.
  std::vector<std::uint8_t> drawnInOneGo()
  {
    const HxSkGsDeviceId other = db.openObject(HxSk::kForWrite)->createGsDevice(L"Other");
    {
      auto d = other.openObject(HxSk::kForWrite);
      d->setBackgroundColor(kBackground);
      d->setOption(HxSkGsDevice::CreateGLContext, false);
      d->setOption(HxSkGsDevice::UseSceneGraph, GetParam());
      auto v = d->createView().openObject(HxSk::kForWrite);
      auto shown = view.openObject();
      v->addModel(model);
      v->setDeviceRect(shown->getDeviceRect());
      v->setView(shown->position(), shown->target(), shown->upVector(), 2, 2);
      v->setRenderMode(shown->getRenderMode());
    }
    other.openObject(HxSk::kForWrite)->update();
    std::vector<std::uint8_t> pixels(std::size_t(kSize) * kSize * 4);
    glReadPixels(0, 0, GLsizei(kSize), GLsizei(kSize), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    db.openObject(HxSk::kForWrite)->removeGsDevice(other);
    return pixels;
  }

  lumistedevice::LumisteDeviceDriver* m_driver = nullptr;
  HxSkEntityId cube, wall;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(ListsAndSceneGraph, DeviceDrawTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SceneGraph" : "Lists";
                         });

void DeviceDrawTest::expectCutFaceCapped()
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  const HxGePlane plane(HxGePoint3d(0, 0.5, 0), HxGeVector3d(0, 0, 1), HxGeVector3d(1, 0, 0));
  {
    auto v = view.openObject(HxSk::kForWrite);
    v->addCuttingPlane(plane);
    v->setSectionFilling(true, 0x00FF00); // green; the caps are drawn opaque
  }
  draw();
  const auto isGreen = [](const Pixel& p) { return p[1] > 200 && p[0] < 50 && p[2] < 50; };
  const auto isBlack = [](const Pixel& p) { return p[0] < 30 && p[1] < 30 && p[2] < 30; };
  EXPECT_EQ(countInside(isGreen), 24 * 24);
  EXPECT_TRUE(isBackground(pixel(8, 32)));

  // A crosshatch in black over the fill: both show on the cut face.
  view.openObject(HxSk::kForWrite)->setSectionFillPattern(true, HxSkGsView::kCrosshatch, 0);
  draw();
  const int hatched = countInside(isBlack), filled = countInside(isGreen);
  EXPECT_GT(hatched, 24);
  EXPECT_GT(filled, 24 * 12);
  EXPECT_EQ(hatched + filled, 24 * 24);

  // Without the fill the cut stays open: the cube's inner faces show through it.
  {
    auto v = view.openObject(HxSk::kForWrite);
    v->setSectionFillPattern(false, HxSkGsView::kCrosshatch, 0);
    v->setSectionFilling(false, 0x00FF00);
  }
  draw();
  EXPECT_EQ(countInside(isGreen), 0);
  EXPECT_EQ(countInside(isBackground), 0);

  // An entity that is not sectionable, or one of a model that is not, is drawn whole and capless.
  view.openObject(HxSk::kForWrite)->setSectionFilling(true, 0x00FF00);
  for (const HxSkEntityId& entity : model.openObject()->getEntities())
    entity.openObject(HxSk::kForWrite)->setSectionable(false);
  draw();
  EXPECT_EQ(countInside(isRed), 24 * 24);
  for (const HxSkEntityId& entity : model.openObject()->getEntities())
    entity.openObject(HxSk::kForWrite)->setSectionable(true);
  draw();
  EXPECT_EQ(countInside(isGreen), 24 * 24);
  model.openObject(HxSk::kForWrite)->setSectionable(false);
  draw();
  EXPECT_EQ(countInside(isRed), 24 * 24);
}

TEST_P(DeviceDrawTest, TheNearerModelHidesTheFartherOneAndTheBackgroundShowsOutside)
{
  for (const bool perspective : {false, true}) {
    auto v = view.openObject(HxSk::kForWrite);
    v->setView({0.5, -5, 0.5}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2, 2,
               perspective ? HxSkGsView::kPerspective : HxSkGsView::kParallel);
    v = nullptr;
    draw();
    EXPECT_EQ(countInside(isRed), 24 * 24) << "perspective " << perspective;
    EXPECT_TRUE(isBlue(pixel(4, 4))) << "the wall around the cube";
  }
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  draw();
  for (const auto& [x, y] : std::vector<std::pair<unsigned, unsigned>>{{2, 2}, {61, 2}, {2, 61}, {61, 61}, {8, 32}})
    EXPECT_TRUE(isBackground(pixel(x, y))) << x << "," << y;
  EXPECT_EQ(countInside(isRed), 24 * 24);
}

// A sibling that follows the view's camera is drawn over it: its green square behind the cube
// shows in front of the cube, the wall around it stays. A plain sibling is not shown.
TEST_P(DeviceDrawTest, ACameraFollowingSiblingIsDrawnOverTheActiveView)
{
  HxSkGsViewId overlay;
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkModelId overlayModel = database->createModel(L"Overlay");
    auto m = overlayModel.openObject(HxSk::kForWrite);
    auto square = m->appendEntity(L"square").openObject(HxSk::kForWrite);
    square->appendMesh(2, 2, {{0, 2, 0}, {1, 2, 0}, {0, 2, 1}, {1, 2, 1}});
    square->setColor(HxSkColorDef(0, 255, 0));
    overlay = device.openObject(HxSk::kForWrite)->createView();
    auto o = overlay.openObject(HxSk::kForWrite);
    o->addModel(overlayModel);
    o->setRenderMode(HxSkGsView::kFlatShaded);
  }
  const auto isGreen = [](const Pixel& p) { return p[1] > 100 && p[0] < p[1] / 2 && p[2] < p[1] / 2; };
  view.openObject(HxSk::kForWrite)->addSiblingView(overlay);
  draw();
  EXPECT_EQ(countInside(isRed), 24 * 24);

  view.openObject(HxSk::kForWrite)->addSiblingView(overlay, true);
  draw();
  EXPECT_EQ(countInside(isGreen), 24 * 24);
  EXPECT_TRUE(isBlue(pixel(4, 4)));
  // It follows an orbit of the view: seen from the side the square is an edge, the cube shows.
  view.openObject(HxSk::kForWrite)->setView({-5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2, 2);
  draw();
  EXPECT_GT(countInside(isRed), 24 * 20);
}

TEST_P(DeviceDrawTest, AnEditedEntityAloneGetsANewMetafileAndShowsItsChange)
{
  draw();
  const std::uint64_t built = renderer().metafilesBuilt();
  // The cube and the wall share a batch where their depth steps agree.
  EXPECT_TRUE(built == 1u || built == 2u) << built;
  draw();
  EXPECT_EQ(renderer().metafilesBuilt(), built) << "nothing changed, nothing built";
  cube.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(0, 255, 0));
  draw();
  EXPECT_EQ(renderer().metafilesBuilt(), built + 1);
  EXPECT_EQ(countInside(isRed), 0);
  EXPECT_TRUE(pixel(32, 32)[1] > 100) << "the cube is green now";
}

// The caps are cut from a solid's triangles once its metafile was built: a cut model large
// enough to be built ahead on threads caps its solids as a small one does.
TEST_P(DeviceDrawTest, ACutModelBuiltAheadStillCapsItsSolids)
{
  draw();
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  {
    auto v = view.openObject(HxSk::kForWrite);
    v->addCuttingPlane(HxGePlane(HxGePoint3d(0, 0.5, 0), HxGeVector3d(0, 0, 1), HxGeVector3d(1, 0, 0)));
    v->setSectionFilling(true, lumistedevice::kObjectColoursFill);
  }
  std::uint64_t caps = renderer().capsBuilt();
  draw();
  ASSERT_EQ(renderer().capsBuilt() - caps, 1u) << "the cube alone";
  const std::vector<std::uint8_t> alone = m_pixels;
  // Squares far off to the side, out of the picture and of the cut, and the cube edited:
  // all of them new to the viewport at once.
  {
    auto m = model.openObject(HxSk::kForWrite);
    for (int i = 0; i < 200; ++i) {
      const double x = 100 + i;
      m->appendEntity(L"far")
          .openObject(HxSk::kForWrite)
          ->appendMesh(2, 2, {{x, 0, 0}, {x + 0.5, 0, 0}, {x, 0, 0.5}, {x + 0.5, 0, 0.5}});
    }
  }
  cube.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(255, 0, 0));
  const std::uint64_t built = renderer().metafilesBuilt();
  caps = renderer().capsBuilt();
  draw();
  EXPECT_EQ(renderer().metafilesBuilt() - built, 201u);
  EXPECT_EQ(renderer().capsBuilt() - caps, 1u) << "the cube among many";
  EXPECT_EQ(m_pixels, alone);
}

// Built ahead for a whole model, consumed displays let every array go as their metafile
// takes it, edges and points as well as faces: none waits for the update's loop beside the
// metafiles built meanwhile. The looks stay, and the metafiles hold all that was drawn.
TEST_P(DeviceDrawTest, DisplaysBuiltAheadLetEachArrayGoAsTheirMetafileTakesIt)
{
  draw();
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(L"SrGL2", false);
  auto* renderModule = dynamic_cast<HxSrRndLocalRenderModule*>(module.get());
  ASSERT_NE(renderModule, nullptr);
  // Enough entities for the builder's threads; each a face, an edge beyond it and a point
  // beyond that, so that a metafile's extents show each kind was taken.
  constexpr std::size_t kEntities = 256;
  std::vector<lumistedevice::DisplayEntity> displays(kEntities);
  std::vector<lumistedevice::DisplayEntity*> entities;
  for (std::size_t i = 0; i < kEntities; ++i) {
    const float x = float(i);
    lumistedevice::DisplayBatch face, edge, point;
    face.positions = {x, 0, 0, x + 1, 0, 0, x, 1, 0};
    face.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    edge.kind = lumistedevice::DisplayBatch::kLines;
    edge.positions = {x, 0, 0, x, 0, 2};
    edge.colors = {0xFF, 0xFF};
    point.kind = lumistedevice::DisplayBatch::kPoints;
    point.positions = {x, 0, 3};
    displays[i].entity = i + 1;
    displays[i].batches = {face, edge, point};
    entities.push_back(&displays[i]);
  }
  auto held = [&] {
    std::size_t bytes = 0;
    for (const lumistedevice::DisplayEntity& display : displays)
      for (const lumistedevice::DisplayBatch& batch : display.batches)
        bytes += (batch.positions.capacity() + batch.normals.capacity()) * sizeof(float) +
                 batch.colors.capacity() * sizeof(std::uint32_t);
    return bytes;
  };
  const std::size_t before = held();
  lumistedevice::ParallelMetafileBuilder builder(*renderModule);
  for (const bool consume : {false, true}) {
    SCOPED_TRACE(consume ? "consumed" : "kept");
    const std::vector<HxSmartPtr<HxSrVisBuiltMetafile>> built = builder.build(entities, consume);
    ASSERT_EQ(built.size(), kEntities) << "built on threads";
    for (std::size_t i = 0; i < kEntities; ++i) {
      const HxGeExtents3d extents = built[i]->extents();
      EXPECT_DOUBLE_EQ(extents.maxPoint().x, double(i + 1)) << i;
      EXPECT_DOUBLE_EQ(extents.maxPoint().z, 3.0) << i << ": the edge and the point";
      ASSERT_EQ(displays[i].batches.size(), 3u) << "the look stays";
      EXPECT_EQ(displays[i].batches[1].kind, lumistedevice::DisplayBatch::kLines);
    }
    EXPECT_EQ(held(), consume ? 0 : before);
    EXPECT_EQ(builder.takeReleasedBytes(), consume ? before : 0);
  }
  module = nullptr;
}

// Once in their metafiles the displays hold no vertices; a metafile built again for the same
// display (its model no longer cut) vectorizes the entity again and draws it whole.
TEST_P(DeviceDrawTest, DrawnDisplaysGiveTheirArraysToTheMetafilesAndAreRefilledWhenBuiltAgain)
{
  draw();
  ASSERT_EQ(countInside(isRed), 24 * 24);
  const lumistedevice::DeviceVectorizer& vectorizer = *m_driver->vectorizerOf(device);
  auto arrays = [&] {
    std::size_t values = 0;
    for (const auto& entity : vectorizer.views().at(view.getHandle()).entities)
      for (const lumistedevice::DisplayBatch& batch : entity->batches)
        values += batch.positions.capacity() + batch.normals.capacity() + batch.colors.capacity();
    return values;
  };
  // A list keeps the displays' look for its shared batches; a scene graph needs none of it.
  auto looksKept = [&] {
    std::size_t batches = 0;
    for (const auto& entity : vectorizer.views().at(view.getHandle()).entities)
      batches += entity->batches.size();
    return GetParam() ? batches == 0 : batches > 0;
  };
  EXPECT_EQ(arrays(), 0u);
  EXPECT_TRUE(looksKept());
  EXPECT_EQ(vectorizer.refills(), 0u);

  const HxGePlane plane(HxGePoint3d(0.5, 0, 0), HxGeVector3d(0, 1, 0), HxGeVector3d(0, 0, 1));
  view.openObject(HxSk::kForWrite)->addCuttingPlane(plane);
  model.openObject(HxSk::kForWrite)->setSectionable(false);
  draw();
  EXPECT_EQ(countInside(isRed), 24 * 24) << "the cube drawn whole from its refilled display";
  const std::uint64_t refilled = vectorizer.refills();
  EXPECT_EQ(refilled, 2u) << "the cube and the wall";
  EXPECT_EQ(arrays(), 0u);
  EXPECT_TRUE(looksKept()) << "released again once refilled";
  model.openObject(HxSk::kForWrite)->setSectionable(true);
  draw();
  EXPECT_EQ(countInside(isRed), 24 * 12) << "cut again";
  draw();
  EXPECT_EQ(vectorizer.refills(), refilled + 2) << "the metafiles are kept while nothing changes";
}

// Enough new entities for their metafiles to be built on several threads: each shows where
// it lies and is picked as itself, their displays give their arrays up, and a second frame
// builds none again.
TEST_P(DeviceDrawTest, ManyNewEntitiesEachShowAndArePickedWhereTheyLie)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  constexpr unsigned kCells = 16; // 4 x 4 pixels each
  constexpr double kCell = 2.0 / kCells;
  std::vector<HxSkEntityId> cells;
  {
    auto m = model.openObject(HxSk::kForWrite);
    for (unsigned row = 0; row < kCells; ++row)
      for (unsigned col = 0; col < kCells; ++col) {
        const HxSkEntityId cell = m->appendEntity(L"cell");
        auto c = cell.openObject(HxSk::kForWrite);
        const double x = -0.5 + col * kCell, z = 1.5 - (row + 1) * kCell;
        c->appendMesh(2, 2, {{x, 0, z}, {x + kCell, 0, z}, {x, 0, z + kCell}, {x + kCell, 0, z + kCell}});
        c->setColor(HxSkColorDef(255, 0, 0));
        cells.push_back(cell);
      }
  }
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
  draw();
  // The cells and the wall are drawn in a shared batch per depth step, also through a scene
  // graph (whose unions then join the batches), and picked by their vertex ranges.
  const std::uint64_t metafiles = renderer().metafilesBuilt();
  EXPECT_LE(metafiles, std::uint64_t(HxSrVisMetafileFactory::kDepthSteps));
  for (unsigned row = 0; row < kCells; ++row)
    for (unsigned col = 0; col < kCells; ++col) {
      const unsigned x = 4 * col + 2, y = 4 * row + 2;
      EXPECT_TRUE(isRed(pixel(x, y))) << x << "," << y;
      std::uint64_t picked = 0;
      ASSERT_TRUE(m_driver->pickEntity(device, view, x, y, picked)) << x << "," << y;
      EXPECT_EQ(picked, cells[row * kCells + col].getHandle()) << x << "," << y;
    }
  std::size_t values = 0;
  for (const auto& entity : m_driver->vectorizerOf(device)->views().at(view.getHandle()).entities)
    for (const lumistedevice::DisplayBatch& batch : entity->batches)
      values += batch.positions.capacity() + batch.normals.capacity();
  EXPECT_EQ(values, 0u);
  draw();
  EXPECT_EQ(renderer().metafilesBuilt(), metafiles);
}

// Entities drawn alike share batches, through a scene graph too, and draw the frame they draw in
// metafiles of their own. Every other cell told it casts no shadow (nothing casts one here) ends
// each run of entities drawn alike at one cell, which is then drawn alone.
TEST_P(DeviceDrawTest, CellsInSharedBatchesDrawTheFrameTheyDrawAlone)
{
  constexpr unsigned kCells = 16;
  const std::vector<HxSkEntityId> cells = drawSharedBatchCells(kCells);
  const std::vector<std::uint8_t> batched = m_pixels;
  const std::uint64_t built = renderer().metafilesBuilt();
  for (std::size_t i = 0; i < cells.size(); i += 2)
    cells[i].openObject(HxSk::kForWrite)->setShadowParameters(false, true);
  draw();
  EXPECT_GE(renderer().metafilesBuilt() - built, cells.size()) << "each cell built alone";
  for (unsigned row = 0; row < kCells; ++row)
    EXPECT_TRUE(isRed(pixel(4 * row + 2, 4 * row + 2))) << "row " << row;
  EXPECT_EQ(m_pixels, batched);
}

// A large model's first drawing in steps shows its first entities, in drawing order, and
// leaves the others to the next update; once all have come, the frame is the one a drawing in
// one go makes. The step ends where the renderer's vertices do, or where the vectorizer's do
// (the others are not even vectorized then).
TEST_P(DeviceDrawTest, ALargeModelInStepsShowsItsFirstEntitiesFirstAndThenTheFrameOfOneGo)
{
  constexpr unsigned kCells = 16; // 4 x 4 pixels each, two triangles
  for (const bool byRenderer : {true, false}) {
    SCOPED_TRACE(byRenderer ? "the renderer's step" : "the vectorizer's step");
    for (const HxSkEntityId& entity : model.openObject()->getEntities())
      if (entity != wall)
        entity.openObject(HxSk::kForWrite)->setVisibility(false);
    draw(true);
    const std::vector<HxSkEntityId> cells = appendRedCells(kCells);
    // A step of two rows of cells.
    m_driver->rendererOf(device)->setStepVertices(byRenderer ? 2 * kCells * 6 : std::size_t(1) << 30);
    if (!byRenderer)
      m_driver->vectorizerOf(device)->setStep(1, 2 * kCells);
    const std::uint64_t built = renderer().metafilesBuilt();
    const std::uint64_t vectorized = m_driver->vectorizerOf(device)->vectorizations();
    draw(true);
    EXPECT_TRUE(device.openObject()->hasMoreToDraw());
    // Each step's new cells are drawn in a shared batch per depth step.
    const std::uint64_t firstStep = renderer().metafilesBuilt() - built;
    EXPECT_LE(firstStep, std::uint64_t(HxSrVisMetafileFactory::kDepthSteps));
    EXPECT_EQ(m_driver->vectorizerOf(device)->vectorizations() - vectorized, byRenderer ? cells.size() : 2 * kCells);
    for (unsigned row = 0; row < kCells; ++row)
      EXPECT_EQ(isRed(pixel(4 * row + 2, 4 * row + 2)), row < 2) << "row " << row;
    draw(true);
    EXPECT_FALSE(device.openObject()->hasMoreToDraw());
    EXPECT_LE(renderer().metafilesBuilt(), built + firstStep + HxSrVisMetafileFactory::kDepthSteps)
        << "the first step's batches kept";
    for (unsigned row = 0; row < kCells; ++row)
      EXPECT_TRUE(isRed(pixel(4 * (kCells - 1 - row) + 2, 4 * row + 2))) << "row " << row;
    EXPECT_EQ(m_pixels, drawnInOneGo());
  }
}

// A view's first drawing in steps walks the scene only as far as its first step reaches: the
// rest is neither vectorized nor even looked at until the next update, which brings the frame
// of one go. A model not much larger than its step is drawn whole at once.
TEST_P(DeviceDrawTest, AViewsFirstDrawingInStepsWalksTheSceneOnlyAsFarAsItsStep)
{
  constexpr unsigned kCells = 16; // 256 cells, the model of one step of 32 or of 64
  const struct
  {
    std::size_t slice;
    bool whole;
  } cases[] = {{2 * kCells, false}, {4 * kCells, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slice);
    for (const HxSkEntityId& entity : model.openObject()->getEntities())
      model.openObject(HxSk::kForWrite)->removeEntity(entity);
    // Nothing shown yet: the view has no display.
    draw(true);
    ASSERT_TRUE(m_driver->vectorizerOf(device)->views().at(view.getHandle()).entities.empty());
    const std::vector<HxSkEntityId> cells = appendRedCells(kCells);
    m_driver->rendererOf(device)->setStepVertices(std::size_t(1) << 30);
    m_driver->vectorizerOf(device)->setStep(1, c.slice);
    const std::uint64_t vectorized = m_driver->vectorizerOf(device)->vectorizations();
    draw(true);
    const std::size_t shown = m_driver->vectorizerOf(device)->views().at(view.getHandle()).entities.size();
    EXPECT_EQ(m_driver->vectorizerOf(device)->vectorizations() - vectorized, c.whole ? cells.size() : c.slice);
    EXPECT_EQ(shown, c.whole ? cells.size() : c.slice) << "the entities the walk reached";
    EXPECT_EQ(device.openObject()->hasMoreToDraw(), !c.whole);
    const unsigned rowsShown = c.whole ? kCells : unsigned(c.slice / kCells);
    for (unsigned row = 0; row < kCells; ++row)
      EXPECT_EQ(isRed(pixel(4 * row + 2, 4 * row + 2)), row < rowsShown) << "row " << row;
    draw(true);
    EXPECT_FALSE(device.openObject()->hasMoreToDraw());
    EXPECT_EQ(m_driver->vectorizerOf(device)->vectorizations() - vectorized, cells.size()) << "each cell once";
    EXPECT_EQ(m_pixels, drawnInOneGo());
  }
}

// What a drawing in steps leaves after its first step is built a step at a time without a
// frame, as a view builds it between its events: each step vectorizes a later step's share of
// what is pending and draws nothing; once nothing is left, the next update draws the frame of
// one go, each cell vectorized once.
TEST_P(DeviceDrawTest, TheRestOfADrawingInStepsIsBuiltAStepAtATimeWithoutAFrame)
{
  constexpr unsigned kCells = 16; // 256 cells
  for (const HxSkEntityId& entity : model.openObject()->getEntities())
    model.openObject(HxSk::kForWrite)->removeEntity(entity);
  draw(true);
  const std::vector<HxSkEntityId> cells = appendRedCells(kCells);
  lumistedevice::DeviceVectorizer& vectorizer = *m_driver->vectorizerOf(device);
  m_driver->rendererOf(device)->setStepVertices(std::size_t(1) << 30);
  // A first step of 32 cells; a later step of its time 0 takes one slice, as many.
  vectorizer.setStep(1, 2 * kCells);
  vectorizer.setLaterStepTime(std::chrono::milliseconds(0));
  const std::uint64_t vectorized = vectorizer.vectorizations();
  draw(true);
  ASSERT_TRUE(device.openObject()->hasMoreToDraw());
  const std::vector<std::uint8_t> firstStep = m_pixels;
  std::vector<std::uint64_t> built;
  while (device.openObject()->hasMoreToDraw() && built.size() < 8) {
    m_gl->makeCurrent();
    device.openObject(HxSk::kForWrite)->buildNextStep();
    built.push_back(vectorizer.vectorizations() - vectorized);
    std::vector<std::uint8_t> shown(firstStep.size());
    glReadPixels(0, 0, GLsizei(m_size), GLsizei(m_size), GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    EXPECT_TRUE(shown == firstStep) << "a step drew a frame";
  }
  std::vector<std::uint64_t> slices;
  for (std::uint64_t done = 2 * 2 * kCells; done <= cells.size(); done += 2 * kCells)
    slices.push_back(done);
  EXPECT_EQ(built, slices);
  draw(true);
  EXPECT_FALSE(device.openObject()->hasMoreToDraw());
  EXPECT_EQ(vectorizer.vectorizations() - vectorized, cells.size()) << "each cell once";
  EXPECT_EQ(m_pixels, drawnInOneGo());
}

// The cells vectorized and their metafiles built on threads where the system refuses some of
// them: those that start do the work, and the frame is the one all threads draw. A thread left
// joinable after a refused start ended the process.
TEST_P(DeviceDrawTest, ThreadsTheSystemRefusesAreThreadsFewer)
{
  for (const HxSkEntityId& entity : model.openObject()->getEntities())
    model.openObject(HxSk::kForWrite)->removeEntity(entity);
  appendRedCells(16);
  const std::vector<std::uint8_t> expected = drawnInOneGo();
  for (const int allowed : {0, 1}) {
    SCOPED_TRACE(allowed);
    m_driver->release(device);
    {
      const RefusedThreadStarts refusal(allowed);
      draw();
      EXPECT_GE(refusal.refused(), 1);
    }
    EXPECT_EQ(m_pixels, expected);
  }
}

TEST_P(DeviceDrawTest, AHighlightedEntityShowsDifferentlyUntilItIsCleared)
{
  // The cube alone: its metafile is the only one the frame plays.
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  draw();
  const std::vector<std::uint8_t> plain = m_pixels;
  const std::uint64_t built = renderer().metafilesBuilt();
  view.openObject(HxSk::kForWrite)->highlight(cube, HxSkSubItemPath(), true);
  draw();
  EXPECT_NE(m_pixels, plain);
  // The default style: half its green over the cube's red.
  EXPECT_EQ(countInside(isRed), 0);
  EXPECT_GT(pixel(32, 32)[1], 80);
  EXPECT_GT(pixel(32, 32)[0], 40);
  EXPECT_EQ(renderer().metafilesBuilt(), built) << "the rendition highlights the metafile as it is";

  // A style of the device's own, opaque blue, replaces the cube's colour.
  device.openObject(HxSk::kForWrite)->setHighlightStyle(opaqueBlueStyle());
  draw();
  EXPECT_EQ(pixel(32, 32), (Pixel{0, 0, 255}));

  view.openObject(HxSk::kForWrite)->highlight(cube, HxSkSubItemPath(), false);
  draw();
  EXPECT_EQ(m_pixels, plain);
}

// Products a list draws in shared batches keep their own looks and picks: one highlighted,
// hidden or recoloured changes at its own pixels only, each is picked as itself meanwhile,
// and the frame comes back as it was.
TEST_P(DeviceDrawTest, AProductOfASharedBatchIsHighlightedHiddenRecolouredAndPickedAlone)
{
  constexpr unsigned kCells = 8; // 8 x 8 pixels each
  const std::vector<HxSkEntityId> cells = drawSharedBatchCells(kCells);
  const std::vector<std::uint8_t> plain = m_pixels;
  const unsigned row = 3, col = 5;
  const HxSkEntityId& product = cells[row * kCells + col];
  const unsigned x = 8 * col + 4, y = 8 * row + 4;
  // Its neighbours on all four sides, and one far off.
  const std::array<std::array<unsigned, 2>, 5> others{{{x - 8, y}, {x + 8, y}, {x, y - 8}, {x, y + 8}, {4, 60}}};
  auto picked = [&](unsigned px, unsigned py) {
    std::uint64_t entity = 0;
    return m_driver->pickEntity(device, view, px, py, entity) ? entity : 0;
  };
  auto expectOthersAsBefore = [&] {
    for (const auto& [ox, oy] : others) {
      // The frame's rows run from the bottom.
      const std::size_t at = (std::size_t(kSize - 1 - oy) * kSize + ox) * 4;
      EXPECT_TRUE(std::equal(plain.begin() + std::ptrdiff_t(at), plain.begin() + std::ptrdiff_t(at + 3),
                             m_pixels.begin() + std::ptrdiff_t(at)))
          << ox << "," << oy;
      EXPECT_EQ(picked(ox, oy), cells[(oy / 8) * kCells + ox / 8].getHandle()) << ox << "," << oy;
    }
  };
  ASSERT_TRUE(isRed(pixel(x, y)));
  EXPECT_EQ(picked(x, y), product.getHandle());

  view.openObject(HxSk::kForWrite)->highlight(product, HxSkSubItemPath(), true);
  draw();
  EXPECT_FALSE(isRed(pixel(x, y))) << "highlighted";
  EXPECT_EQ(picked(x, y), product.getHandle());
  expectOthersAsBefore();
  view.openObject(HxSk::kForWrite)->highlight(product, HxSkSubItemPath(), false);
  draw();
  EXPECT_EQ(m_pixels, plain) << "highlight cleared";

  product.openObject(HxSk::kForWrite)->setVisibility(false);
  draw();
  EXPECT_TRUE(isBlue(pixel(x, y))) << "the wall behind the hidden product";
  EXPECT_EQ(picked(x, y), wall.getHandle());
  expectOthersAsBefore();
  product.openObject(HxSk::kForWrite)->setVisibility(true);
  draw();
  EXPECT_EQ(m_pixels, plain) << "shown again";

  product.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(0, 255, 0));
  draw();
  EXPECT_GT(pixel(x, y)[1], 100) << "green now";
  EXPECT_LT(pixel(x, y)[0], 50);
  EXPECT_EQ(picked(x, y), product.getHandle());
  expectOthersAsBefore();
  product.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(255, 0, 0));
  draw();
  EXPECT_EQ(m_pixels, plain) << "red again";
}

// An orbit draws the lists it drew: a turn and back gives the frame again with nothing built.
// A product of a shared batch hidden, shown, highlighted or cleared between two steps of an
// orbit shows so at the next frame and is picked as itself.
TEST_P(DeviceDrawTest, AProductChangedBetweenTwoOrbitStepsShowsSoAtTheNextFrame)
{
  constexpr unsigned kCells = 8;
  const std::vector<HxSkEntityId> cells = drawSharedBatchCells(kCells);
  const std::vector<std::uint8_t> plain = m_pixels;
  const std::uint64_t built = renderer().metafilesBuilt();
  // A step turns the camera about the view's target, the next turns it back.
  auto turn = [&](double angle) {
    auto v = view.openObject(HxSk::kForWrite);
    HxGePoint3d position = v->position();
    position.rotateBy(angle, HxGeVector3d::kZAxis, v->target());
    v->setView(position, v->target(), v->upVector(), 2, 2);
  };
  turn(0.2);
  draw();
  EXPECT_NE(m_pixels, plain) << "the turned frame";
  turn(-0.2);
  draw();
  EXPECT_EQ(m_pixels, plain);
  EXPECT_EQ(renderer().metafilesBuilt(), built) << "an orbit builds no metafile";

  const HxSkEntityId& product = cells[3 * kCells + 5];
  const unsigned x = 8 * 5 + 4, y = 8 * 3 + 4;
  auto picked = [&](unsigned px, unsigned py) {
    std::uint64_t entity = 0;
    return m_driver->pickEntity(device, view, px, py, entity) ? entity : 0;
  };
  struct Case
  {
    const char* change;
    std::function<void()> make;
    std::function<bool(const Pixel&)> shows;
    std::uint64_t picks;
  };
  const Case cases[] = {
      {"hidden", [&] { product.openObject(HxSk::kForWrite)->setVisibility(false); }, isBlue, wall.getHandle()},
      {"shown again", [&] { product.openObject(HxSk::kForWrite)->setVisibility(true); }, isRed, product.getHandle()},
      {"highlighted", [&] { view.openObject(HxSk::kForWrite)->highlight(product, HxSkSubItemPath(), true); },
       [](const Pixel& p) { return !isRed(p) && !isBlue(p); }, product.getHandle()},
      {"cleared", [&] { view.openObject(HxSk::kForWrite)->highlight(product, HxSkSubItemPath(), false); }, isRed,
       product.getHandle()},
  };
  for (const Case& c : cases) {
    turn(0.2);
    draw();
    c.make();
    turn(-0.2);
    draw();
    EXPECT_TRUE(c.shows(pixel(x, y))) << c.change;
    EXPECT_EQ(picked(x, y), c.picks) << c.change;
    EXPECT_TRUE(isRed(pixel(x - 8, y))) << c.change << ": its neighbour";
    EXPECT_EQ(picked(x - 8, y), cells[3 * kCells + 4].getHandle()) << c.change;
  }
  EXPECT_EQ(m_pixels, plain) << "all undone";
}

// A product hidden or recoloured while it shares a batch with others (nothing split the
// batches before): every pixel is picked as what it shows, the wall behind the hidden product
// included, and the product itself once it is as it was.
TEST_P(DeviceDrawTest, APickNamesWhatShowsWhileAProductOfASharedBatchIsHiddenOrRecoloured)
{
  constexpr unsigned kCells = 8; // 8 x 8 pixels each
  const std::vector<HxSkEntityId> cells = drawSharedBatchCells(kCells);
  const std::vector<std::uint8_t> plain = m_pixels;
  static const auto isGreen = [](const Pixel& p) { return p[1] > 100 && p[0] < p[1] / 2 && p[2] < p[1] / 2; };
  // The changed cell shows the wall when hidden, green otherwise; the others red.
  auto expectPicks = [&](const HxSkEntityId& changed, bool hidden) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const unsigned x = 8 * unsigned(i % kCells) + 4, y = 8 * unsigned(i / kCells) + 4;
      const bool asBefore = cells[i] != changed;
      EXPECT_TRUE(asBefore ? isRed(pixel(x, y)) : hidden ? isBlue(pixel(x, y)) : isGreen(pixel(x, y))) << "cell " << i;
      std::uint64_t entity = 0;
      EXPECT_TRUE(m_driver->pickEntity(device, view, x, y, entity)) << "cell " << i;
      EXPECT_EQ(entity, (asBefore || !hidden ? cells[i] : wall).getHandle()) << "cell " << i;
    }
  };
  // One in the middle of a batch, then the first and the last cells drawn.
  for (const std::size_t changed : {std::size_t(29), std::size_t(0), cells.size() - 1})
    for (const bool hide : {true, false}) {
      SCOPED_TRACE(std::to_string(changed) + (hide ? " hidden" : " recoloured"));
      auto cell = [&] { return cells[changed].openObject(HxSk::kForWrite); };
      if (hide)
        cell()->setVisibility(false);
      else
        cell()->setColor(HxSkColorDef(0, 255, 0));
      draw();
      expectPicks(cells[changed], hide);
      if (hide)
        cell()->setVisibility(true);
      else
        cell()->setColor(HxSkColorDef(255, 0, 0));
      draw();
      EXPECT_EQ(m_pixels, plain) << "as it was";
      std::uint64_t entity = 0;
      EXPECT_TRUE(m_driver->pickEntity(device, view, 8 * unsigned(changed % kCells) + 4,
                                       8 * unsigned(changed / kCells) + 4, entity));
      EXPECT_EQ(entity, cells[changed].getHandle()) << "picked as itself again";
    }
}

// Switching the scene graph on or off between frames shows the same frames, and nothing of
// the other way stays behind: a highlight set before the switch goes when it is cleared.
TEST_P(DeviceDrawTest, SwitchingTheSceneGraphKeepsTheFrames)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  draw();
  const std::vector<std::uint8_t> plain = m_pixels;
  view.openObject(HxSk::kForWrite)->highlight(cube, HxSkSubItemPath(), true);
  draw();
  const std::vector<std::uint8_t> highlighted = m_pixels;
  ASSERT_NE(highlighted, plain);
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseSceneGraph, !GetParam());
  draw();
  EXPECT_EQ(m_pixels, highlighted);
  view.openObject(HxSk::kForWrite)->highlight(cube, HxSkSubItemPath(), false);
  draw();
  EXPECT_EQ(m_pixels, plain);
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseSceneGraph, GetParam());
  draw();
  EXPECT_EQ(m_pixels, plain);
}

TEST_P(DeviceDrawTest, AHighlightShowsInTheDeviceStyleItNames)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  auto styles = device.openObject()->getHighlightStyles();
  styles.push_back(opaqueBlueStyle());
  device.openObject(HxSk::kForWrite)->setHighlightStyles(styles);
  view.openObject(HxSk::kForWrite)->highlight(cube, HxSkSubItemPath(), true, 1);
  draw();
  EXPECT_EQ(pixel(32, 32), (Pixel{0, 0, 255})) << "the second style of the device";

  // Back to the first style: the default's green over red.
  view.openObject(HxSk::kForWrite)->highlight(cube, HxSkSubItemPath(), true, 0);
  draw();
  EXPECT_GT(pixel(32, 32)[1], 80);
  EXPECT_GT(pixel(32, 32)[0], 40);
  EXPECT_LT(pixel(32, 32)[2], 100);
}

// The cube's left half behind a green pane, highlighted in opaque blue: the style's top entries
// draw the highlight over what hides it while their faces are visible (here the whole cube in
// their yellow), and leave the pane in front when they are not; picks see through neither. A
// shaded view takes the 3D entries: the 2D ones, in magenta and white, never show.
TEST_P(DeviceDrawTest, AStylesTopEntryDrawsTheHiddenPartOfAHighlightOverWhatHidesIt)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  const HxSkEntityId pane = model.openObject(HxSk::kForWrite)->appendEntity(L"pane");
  {
    auto p = pane.openObject(HxSk::kForWrite);
    p->appendMesh(2, 2, {{-1, -1, -1}, {0.5, -1, -1}, {-1, -1, 2}, {0.5, -1, 2}});
    p->setColor(HxSkColorDef(0, 255, 0));
  }
  HxSkHighlightStyleId styleId;
  ASSERT_EQ(db.openObject(HxSk::kForWrite)->createHighlightStyle(L"Top", HxSkHighlightStyleId(), styleId), eHxSkOk);
  const auto paint = [&](HxSkHighlightStyle::Entry entry, const HxSkRGBColorDef& color) {
    auto style = styleId.openObject(HxSk::kForWrite);
    style->setFacesColor(entry, color);
    style->setFacesTransparency(entry, 0);
    style->setEdgesVisibility(entry, false);
  };
  paint(HxSkHighlightStyle::k2DEntry, HxSkRGBColorDef(255, 0, 255));
  paint(HxSkHighlightStyle::k2DTopEntry, HxSkRGBColorDef(255, 255, 255));
  paint(HxSkHighlightStyle::k3DEntry, HxSkRGBColorDef(0, 0, 255));
  paint(HxSkHighlightStyle::k3DTopEntry, HxSkRGBColorDef(255, 255, 0));
  {
    auto d = device.openObject(HxSk::kForWrite);
    d->setHighlightStyle(styleId);
    d->setOption(HxSkGsDevice::UseGPUSelection, true);
  }
  view.openObject(HxSk::kForWrite)->highlight(cube, HxSkSubItemPath(), true);

  const auto isGreen = [](const Pixel& p) { return p[1] > 200 && p[0] < 50 && p[2] < 50; };
  const Pixel blue{0, 0, 255}, yellow{255, 255, 0};
  for (const bool topFaces : {true, false, true}) {
    SCOPED_TRACE(topFaces ? "top faces visible" : "top faces hidden");
    styleId.openObject(HxSk::kForWrite)->setFacesVisibility(HxSkHighlightStyle::k3DTopEntry, topFaces);
    device.openObject(HxSk::kForWrite)->invalidate();
    draw();
    EXPECT_TRUE(isGreen(pixel(8, 32))) << "the pane beside the cube";
    if (topFaces)
      EXPECT_EQ(pixel(24, 32), yellow) << "the cube's hidden half";
    else
      EXPECT_TRUE(isGreen(pixel(24, 32))) << "the cube's hidden half";
    EXPECT_EQ(pixel(40, 32), topFaces ? yellow : blue) << "the cube's visible half";
    // A pick names what lies in front, highlight or not.
    for (const auto& [x, entity] : {std::pair<unsigned, const HxSkEntityId*>{24, &pane}, {40, &cube}}) {
      std::uint64_t picked = 0;
      EXPECT_TRUE(m_driver->pickEntity(device, view, x, 32, picked)) << x;
      EXPECT_EQ(picked, entity->getHandle()) << x;
    }
  }
}

// A highlighted raster image, its left half behind a green pane: the style's top entry paints
// the whole image in its own yellow over the pane, as it does a solid, and none of the image's
// pixels shows; with the top entry off the shaded pane stays in front and the first entry's
// blue covers the rest.
TEST_P(DeviceDrawTest, ATopEntryPaintsAHighlightedImageInItsOwnColourOverWhatHidesIt)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  // The quadrants image fills the view, each of its pixels a quarter.
  const HxSkEntityId picture = model.openObject(HxSk::kForWrite)->appendEntity(L"picture");
  picture.openObject(HxSk::kForWrite)->appendRasterImage(quadrantsImage(), {-0.5, 0.5, -0.5}, {1, 0, 0}, {0, 0, 1});
  const HxSkEntityId pane = model.openObject(HxSk::kForWrite)->appendEntity(L"pane");
  {
    auto p = pane.openObject(HxSk::kForWrite);
    p->appendMesh(2, 2, {{-1, -1, -1}, {0.5, -1, -1}, {-1, -1, 2}, {0.5, -1, 2}});
    p->setColor(HxSkColorDef(0, 255, 0));
  }
  const HxSkHighlightStyleId styleId = opaqueBlueStyle();
  for (const auto top : {HxSkHighlightStyle::k2DTopEntry, HxSkHighlightStyle::k3DTopEntry}) {
    auto style = styleId.openObject(HxSk::kForWrite);
    style->setFacesColor(top, HxSkRGBColorDef(255, 255, 0));
    style->setFacesTransparency(top, 0);
    style->setEdgesVisibility(top, false);
  }
  device.openObject(HxSk::kForWrite)->setHighlightStyle(styleId);
  view.openObject(HxSk::kForWrite)->highlight(picture, HxSkSubItemPath(), true);
  const auto isGreen = [](const Pixel& p) { return p[1] > 200 && p[0] < 50 && p[2] < 50; };
  const Pixel blue{0, 0, 255}, yellow{255, 255, 0};
  // The image's red and blue pixels behind the pane, its green and white ones in sight.
  const std::pair<unsigned, unsigned> hidden[] = {{16, 48}, {16, 16}}, inSight[] = {{48, 48}, {48, 16}};
  for (const auto mode : {HxSkGsView::kWireframe, HxSkGsView::kGouraudShaded})
    for (const bool topFaces : {true, false}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << (topFaces ? " top faces visible" : " top faces hidden"));
      view.openObject(HxSk::kForWrite)->setRenderMode(mode);
      for (const auto top : {HxSkHighlightStyle::k2DTopEntry, HxSkHighlightStyle::k3DTopEntry})
        styleId.openObject(HxSk::kForWrite)->setFacesVisibility(top, topFaces);
      device.openObject(HxSk::kForWrite)->invalidate();
      draw();
      for (auto [x, y] : hidden)
        if (topFaces)
          EXPECT_EQ(pixel(x, y), yellow) << x << "," << y;
        else if (mode == HxSkGsView::kWireframe)
          EXPECT_EQ(pixel(x, y), blue) << x << "," << y << ": the pane shows only its edges";
        else
          EXPECT_TRUE(isGreen(pixel(x, y))) << x << "," << y;
      for (auto [x, y] : inSight)
        EXPECT_EQ(pixel(x, y), topFaces ? yellow : blue) << x << "," << y;
    }
}

TEST_P(DeviceDrawTest, AMissingRenderModuleIsReportedOnceAndTheDisplayKeptUpToDate)
{
  lumistedevice::LumisteDeviceDriver driver(HxString(L"NoSuchRenderModule"));
  EXPECT_THROW(driver.update(device, nullptr), HxError);
  EXPECT_NO_THROW(driver.update(device, nullptr)) << "reported at the first drawing only";
  EXPECT_EQ(driver.rendererOf(device), nullptr);
  ASSERT_NE(driver.vectorizerOf(device), nullptr);
  EXPECT_EQ(driver.vectorizerOf(device)->views().at(view.getHandle()).entities.size(), 2u);
}

namespace {

// The red levels of the pixels that are not background, with how many pixels show each.
std::map<int, int> redLevels(const std::vector<std::uint8_t>& rgba)
{
  std::map<int, int> levels;
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    if (!(rgba[i] == 0x10 && rgba[i + 1] == 0x20 && rgba[i + 2] == 0x40))
      ++levels[rgba[i]];
  return levels;
}

// Levels that at least `pixels` pixels show: one per face a lit solid turns towards the eye.
std::vector<int> largeAreas(const std::map<int, int>& levels, int pixels)
{
  std::vector<int> found;
  for (const auto& [level, count] : levels)
    if (count >= pixels)
      found.push_back(level);
  return found;
}

} // namespace

TEST_P(DeviceDrawTest, ShadedFacesTurnedDifferentWaysAreLitDifferentlyAndWireframeIsNot)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  // The cube from the front right, above: three faces, each turned another way.
  view.openObject(HxSk::kForWrite)->setView({4, -3, 3}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2.5, 2.5);
  for (const auto mode : {HxSkGsView::kFlatShaded, HxSkGsView::kGouraudShaded}) {
    SCOPED_TRACE(mode);
    view.openObject(HxSk::kForWrite)->setRenderMode(mode);
    draw();
    const std::vector<int> faces = largeAreas(redLevels(m_pixels), 60);
    ASSERT_EQ(faces.size(), 3u) << "three faces, three intensities";
    EXPECT_GT(faces[1] - faces[0], 8);
    EXPECT_GT(faces[2] - faces[1], 8);
  }
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kWireframe);
  draw();
  const std::map<int, int> edges = redLevels(m_pixels);
  ASSERT_EQ(edges.size(), 1u) << "edges in the entity's own colour only";
  EXPECT_EQ(edges.begin()->first, 255);

  // A dimmer light keeps the faces below full red; the edges drawn over them are not lit.
  {
    auto v = view.openObject(HxSk::kForWrite);
    v->setLightIntensity(0.5);
    v->setRenderMode(HxSkGsView::kGouraudShaded);
  }
  draw();
  EXPECT_EQ(redLevels(m_pixels).count(255), 0u);
  // The edges over the faces take the darker red that stands out from the cube's, unlit.
  const int edgeRed = int(lumistedevice::edgeColor(0x0000FFu, kBackground, true) & 0xFFu);
  const auto atEdgeRed = [&] {
    const std::map<int, int> levels = redLevels(m_pixels);
    const auto found = levels.find(edgeRed);
    return found == levels.end() ? 0 : found->second;
  };
  const int withoutEdges = atEdgeRed();
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kGouraudShadedWithWireframe);
  draw();
  EXPECT_GT(atEdgeRed(), withoutEdges + 20) << "edges in their own red, " << edgeRed;
}

TEST_P(DeviceDrawTest, TheScenesLightsLightTheViewWhenDefaultLightingIsOff)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  {
    auto v = view.openObject(HxSk::kForWrite);
    v->setView({4, -3, 3}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2.5, 2.5);
    v->setRenderMode(HxSkGsView::kFlatShaded);
    v->enableDefaultLighting(false, 0);
    v->setAmbientLightColor(HxSkColorDef(0, 0, 0));
  }
  // No light at all: a black ambient leaves the cube black.
  draw();
  EXPECT_EQ(largeAreas(redLevels(m_pixels), 60), std::vector<int>{0});
  // A grey ambient light alone lights every face alike.
  view.openObject(HxSk::kForWrite)->setAmbientLightColor(HxSkColorDef(100, 100, 100));
  draw();
  EXPECT_EQ(largeAreas(redLevels(m_pixels), 60), std::vector<int>{100});
  view.openObject(HxSk::kForWrite)->setAmbientLightColor(HxSkColorDef(0, 0, 0));

  // A light shining straight down lights the top face alone.
  const HxSkEntityId sun = model.openObject(HxSk::kForWrite)->appendLight(L"sun");
  {
    auto light = sun.openObjectAsLight(HxSk::kForWrite);
    light->setLightType(HxSkLightEntity::kDistantLight);
    light->setLightDirection({0, 0, -1});
    light->setIntensity(1.0);
  }
  draw();
  EXPECT_EQ(largeAreas(redLevels(m_pixels), 60), (std::vector<int>{0, 255}));

  // Default lighting on again takes over from the scene's light: the sides are lit too.
  view.openObject(HxSk::kForWrite)->enableDefaultLighting(true, 0);
  draw();
  EXPECT_EQ(largeAreas(redLevels(m_pixels), 60).size(), 3u);
}

TEST_P(DeviceDrawTest, CuttingPlanesCutTheSectionableModelsOnly)
{
  draw();
  ASSERT_EQ(countInside(isRed), 24 * 24);
  // Keep what lies on the side of +x from the cube's middle: its left half goes, and the wall
  // behind it (in the same model) is cut too.
  const HxGePlane plane(HxGePoint3d(0.5, 0, 0), HxGeVector3d(0, 1, 0), HxGeVector3d(0, 0, 1));
  view.openObject(HxSk::kForWrite)->addCuttingPlane(plane);
  draw();
  EXPECT_TRUE(isBackground(pixel(24, 32))) << "nothing left where the cube's left half was";
  EXPECT_TRUE(isBlue(pixel(60, 32))) << "the wall's right part";
  EXPECT_TRUE(isRed(pixel(40, 32)));
  EXPECT_EQ(countInside(isRed), 24 * 12);
  // A pick on the GPU finds nothing where the cut took the geometry away.
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
  draw();
  std::uint64_t picked = 0;
  EXPECT_FALSE(m_driver->pickEntity(device, view, 24, 32, picked)) << picked;
  ASSERT_TRUE(m_driver->pickEntity(device, view, 40, 32, picked));
  EXPECT_EQ(picked, cube.getHandle());
  // Tool geometry in a model that is not sectionable stays whole.
  model.openObject(HxSk::kForWrite)->setSectionable(false);
  draw();
  EXPECT_EQ(countInside(isRed), 24 * 24);
  model.openObject(HxSk::kForWrite)->setSectionable(true);
  view.openObject(HxSk::kForWrite)->removeCuttingPlane(0);
  draw();
  EXPECT_EQ(countInside(isRed), 24 * 24);
}

TEST_P(DeviceDrawTest, TheDevicesAntiAliasingOptionReachesTheRenderer)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  view.openObject(HxSk::kForWrite)->setView({4, -3, 3}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2.5, 2.5);
  auto colours = [this] {
    std::set<std::uint32_t> found;
    for (std::size_t i = 0; i < m_pixels.size(); i += 4)
      found.insert(m_pixels[i] | m_pixels[i + 1] << 8 | std::uint32_t(m_pixels[i + 2]) << 16);
    return found.size();
  };
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kFlatShaded);
  draw();
  const std::size_t sharp = colours();
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::FXAAEnable, true);
  draw();
  EXPECT_GT(colours(), sharp + 8) << "screen-space anti-aliasing blends the slanted edges";
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::FXAAEnable, false);
  draw();
  EXPECT_EQ(colours(), sharp);
}

// A block of the red cube at half size, placed by two inserts into the lower left and upper
// right quarters of the cube's square; the wall shows in the other two.
TEST_P(DeviceDrawTest, InsertsDrawTheirBlockWhereTheyPlaceItOnceVectorizedWithTheBlocksCache)
{
  const std::pair<unsigned, unsigned> placed[] = {{24, 40}, {40, 24}}, empty[] = {{40, 40}, {24, 24}};
  model.openObject(HxSk::kForWrite)->removeEntity(cube);
  for (const bool cache : {false, true}) {
    SCOPED_TRACE(cache ? "blocks cache" : "no blocks cache");
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkBlockId block = database->createBlock(cache ? L"on" : L"off");
    auto m = model.openObject(HxSk::kForWrite);
    const HxSkEntityId blockCube = appendRedUnitCube(*block.openObject(HxSk::kForWrite));
    std::vector<HxSkEntityId> inserts;
    for (const HxGePoint3d& at : {HxGePoint3d(0, 0, 0), HxGePoint3d(0.5, 0, 0.5)}) {
      inserts.push_back(m->appendInsert(block));
      auto insert = inserts.back().openObjectAsInsert(HxSk::kForWrite);
      insert->setPosition(at);
      insert->setScaleFactors(HxGeScale3d(0.5, 0.5, 0.5));
    }
    m = nullptr;
    database = nullptr;
    device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::BlocksCache, cache);
    const auto* vectorizer = m_driver->vectorizerOf(device);
    const std::uint64_t vectorized = vectorizer ? vectorizer->blockVectorizations() : 0;
    draw();
    for (auto [x, y] : placed)
      EXPECT_TRUE(isRed(pixel(x, y))) << x << "," << y;
    for (auto [x, y] : empty)
      EXPECT_TRUE(isBlue(pixel(x, y))) << x << "," << y;
    EXPECT_EQ(m_driver->vectorizerOf(device)->blockVectorizations() - vectorized, cache ? 1u : 2u);

    // An edit inside the block shows at both places.
    blockCube.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(0, 255, 0));
    draw();
    for (auto [x, y] : placed)
      EXPECT_TRUE(pixel(x, y)[1] > 100 && pixel(x, y)[0] < 50) << x << "," << y;
    EXPECT_EQ(m_driver->vectorizerOf(device)->blockVectorizations() - vectorized, cache ? 2u : 4u);

    // A highlighted insert draws its block inside its own metafile, still in its place.
    view.openObject(HxSk::kForWrite)->highlight(inserts.back(), HxSkSubItemPath(), true);
    draw();
    EXPECT_TRUE(isBlue(pixel(40, 40)));
    EXPECT_NE(pixel(40, 24), (Pixel{0x10, 0x20, 0x40}));
    EXPECT_TRUE(pixel(24, 40)[1] > 100 && pixel(24, 40)[0] < 50);
    view.openObject(HxSk::kForWrite)->highlight(inserts.back(), HxSkSubItemPath(), false);
    for (const HxSkEntityId& insert : inserts)
      model.openObject(HxSk::kForWrite)->removeEntity(insert);
  }
}

// The second highlighting pass replays what the first recorded with the transform each
// metafile was drawn in: a highlighted insert whose block is drawn from the blocks cache, by
// a matrix of the viewport's list, shows the top entry's yellow where it places its block, not
// at the block's own place (the whole cube's square).
TEST_P(DeviceDrawTest, ATopEntryDrawsAHighlightedInsertsCachedBlockWhereTheInsertPlacesIt)
{
  model.openObject(HxSk::kForWrite)->removeEntity(cube);
  HxSkEntityId insert;
  {
    auto database = db.openObject(HxSk::kForWrite);
    const HxSkBlockId block = database->createBlock(L"cached");
    appendRedUnitCube(*block.openObject(HxSk::kForWrite));
    insert = model.openObject(HxSk::kForWrite)->appendInsert(block);
    auto placed = insert.openObjectAsInsert(HxSk::kForWrite);
    placed->setPosition(HxGePoint3d(0.5, 0, 0.5));
    placed->setScaleFactors(HxGeScale3d(0.5, 0.5, 0.5));
  }
  const HxSkHighlightStyleId styleId = opaqueBlueStyle();
  {
    auto style = styleId.openObject(HxSk::kForWrite);
    style->setFacesColor(HxSkHighlightStyle::k3DTopEntry, HxSkRGBColorDef(255, 255, 0));
    style->setFacesTransparency(HxSkHighlightStyle::k3DTopEntry, 0);
    style->setFacesVisibility(HxSkHighlightStyle::k3DTopEntry, true);
    style->setEdgesVisibility(HxSkHighlightStyle::k3DTopEntry, false);
  }
  {
    auto d = device.openObject(HxSk::kForWrite);
    d->setOption(HxSkGsDevice::BlocksCache, true);
    d->setHighlightStyle(styleId);
  }
  view.openObject(HxSk::kForWrite)->highlight(insert, HxSkSubItemPath(), true);
  draw();
  EXPECT_EQ(pixel(40, 24), (Pixel{255, 255, 0})) << "the block where the insert places it";
  for (const auto& [x, y] : {std::pair<unsigned, unsigned>{24, 24}, {24, 40}, {40, 40}})
    EXPECT_TRUE(isBlue(pixel(x, y))) << x << "," << y << ": the wall";
}

// The cube's edges seen slanted: without smoothing every pixel is the background or the
// edges' red; smoothed lines leave pixels in between. A view drawn in 3D smooths only with
// an anti-alias level set.
TEST_P(DeviceDrawTest, LineSmoothingLeavesPartlyCoveredPixelsAtTheEdgesOnlyWhenOn)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  view.openObject(HxSk::kForWrite)->setView({4, -3, 3}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2.5, 2.5);
  auto inBetween = [this] {
    int n = 0;
    for (unsigned y = 0; y < kSize; ++y)
      for (unsigned x = 0; x < kSize; ++x)
        n += !isBackground(pixel(x, y)) && pixel(x, y) != Pixel{255, 0, 0} ? 1 : 0;
    return n;
  };
  struct Case
  {
    HxSkGsView::RenderMode mode;
    bool smoothing;
    double level;
    bool smoothed;
  };
  const Case cases[] = {{HxSkGsView::k2DOptimized, false, 0.0, false},
                        {HxSkGsView::k2DOptimized, true, 0.0, true},
                        {HxSkGsView::kWireframe, true, 0.0, false},
                        {HxSkGsView::kWireframe, true, 1.0, true},
                        {HxSkGsView::kWireframe, false, 1.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " smoothing " << c.smoothing << " level " << c.level);
    view.openObject(HxSk::kForWrite)->setRenderMode(c.mode);
    auto d = device.openObject(HxSk::kForWrite);
    d->setLineSmoothing(c.smoothing);
    d->setOption(HxSkGsDevice::AntiAliasLevel, c.level);
    d->setOption(HxSkGsDevice::AntiAliasLevelExt, 1.0); // the fall-off that fades a widened line
    d = nullptr;
    draw();
    EXPECT_GT(countInside([](const Pixel& p) { return p == Pixel{255, 0, 0}; }) + inBetween(), 0) << "edges drawn";
    if (c.smoothed)
      EXPECT_GT(inBetween(), 40);
    else
      EXPECT_EQ(inBetween(), 0);
  }
}

// A face that a visual style makes three quarters clear lets three quarters of what lies behind
// it through, the background as the wall: the frame is the blend, not a lighter or darker one.
TEST_P(DeviceDrawTest, AFaceAStyleMakesPartlyClearBlendsWithWhatLiesBehindIt)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  HxSkEntityId pane;
  {
    auto m = model.openObject(HxSk::kForWrite);
    pane = m->appendEntity(L"pane");
    auto p = pane.openObject(HxSk::kForWrite);
    p->appendMesh(2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    p->setColor(HxSkColorDef(255, 0, 0));
  }
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kFlatShaded);
  const auto blendExpected = [](const Pixel& front, const Pixel& behind) {
    Pixel blend;
    for (int k = 0; k < 3; ++k)
      blend[k] = int(std::lround(0.25 * front[k] + 0.75 * behind[k]));
    return blend;
  };
  const auto near = [](const Pixel& a, const Pixel& b) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(a[k] - b[k]) > 2)
        return false;
    return true;
  };
  for (const bool wallShown : {true, false}) {
    SCOPED_TRACE(wallShown ? "over the wall" : "over the background");
    wall.openObject(HxSk::kForWrite)->setVisibility(wallShown);
    pane.openObject(HxSk::kForWrite)->setVisualStyle(HxSkVisualStyleId());
    draw();
    const Pixel opaque = pixel(32, 32), behind = pixel(4, 4);
    ASSERT_TRUE(isRed(opaque));
    ASSERT_EQ(isBackground(behind), !wallShown);
    {
      auto database = db.openObject(HxSk::kForWrite);
      const HxSkVisualStyleId clear =
          database->createVisualStyle(wallShown ? L"$Clear" : L"$Clearer", database->findVisualStyle(L"Shaded"));
      auto style = clear.openObject(HxSk::kForWrite);
      style->setOption(HxSkVisualStyle::FaceModifiers, std::int32_t(HxSkVisualStyle::FaceOpacityFlag), 1);
      style->setOption(HxSkVisualStyle::FaceOpacityAmount, 0.25, 1);
      pane.openObject(HxSk::kForWrite)->setVisualStyle(clear);
    }
    draw();
    for (const auto& [x, y] : std::vector<std::pair<unsigned, unsigned>>{{32, 32}, {24, 40}, {40, 24}})
      EXPECT_TRUE(near(pixel(x, y), blendExpected(opaque, behind)))
          << x << "," << y << ": " << pixel(x, y)[0] << " " << pixel(x, y)[1] << " " << pixel(x, y)[2];
    EXPECT_EQ(pixel(4, 4), behind) << "the pane covers the middle only";
  }
}

// With the device's GPU selection on, a point pick is answered from the frame drawn; the
// entities match the view's own pick, also where the camera moved since the frame (the GPU
// has no answer then and the view picks by itself).
TEST_P(DeviceDrawTest, GpuPointPicksGiveTheEntitiesTheViewsOwnPickGives)
{
  const std::pair<unsigned, unsigned> points[] = {{32, 32}, {22, 40}, {5, 5}, {60, 33}};
  draw();
  std::vector<std::vector<HxSkEntityId>> cpu;
  for (auto [x, y] : points)
    cpu.push_back(entitiesPickedAt(x, y));
  EXPECT_EQ(cpu[0], std::vector<HxSkEntityId>{cube});
  EXPECT_EQ(cpu[2], std::vector<HxSkEntityId>{wall});

  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
  draw();
  std::uint64_t picked = 0;
  ASSERT_TRUE(m_driver->pickEntity(device, view, 32, 32, picked)) << "the GPU answers for the frame drawn";
  EXPECT_EQ(picked, cube.getHandle());
  for (std::size_t i = 0; i < std::size(points); ++i)
    EXPECT_EQ(entitiesPickedAt(points[i].first, points[i].second), cpu[i])
        << points[i].first << "," << points[i].second;

  view.openObject(HxSk::kForWrite)->setView({0.5, 5, 0.5}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2, 2);
  EXPECT_FALSE(m_driver->pickEntity(device, view, 32, 32, picked)) << "the frame drawn shows another camera";
  EXPECT_EQ(entitiesPickedAt(32, 32), std::vector<HxSkEntityId>{wall}) << "the wall is in front now";
}

// Below entity level a GPU point pick gives the path the view's own pick gives: the nested
// entity and the insert placing it, the geometry, the face of the shell under the point.
TEST_P(DeviceDrawTest, GpuPointPicksBelowEntityLevelGiveTheViewsOwnPaths)
{
  const HxSkBlockId block = db.openObject(HxSk::kForWrite)->createBlock(L"nested");
  const HxSkEntityId blockCube = appendRedUnitCube(*block.openObject(HxSk::kForWrite));
  std::vector<HxSkEntityId> inserts;
  for (const HxGePoint3d& at : {HxGePoint3d(-0.45, -1, 0), HxGePoint3d(1.05, -1, 1.05)}) {
    inserts.push_back(model.openObject(HxSk::kForWrite)->appendInsert(block));
    auto insert = inserts.back().openObjectAsInsert(HxSk::kForWrite);
    insert->setPosition(at);
    insert->setScaleFactors(HxGeScale3d(0.4, 0.4, 0.4));
  }
  // The cube, each insert's copy of the block, the wall.
  const std::pair<unsigned, unsigned> points[] = {{32, 32}, {8, 41}, {56, 8}, {5, 5}};
  const HxSkSelectionOptions::Level levels[] = {HxSkSelectionOptions::kNestedEntity, HxSkSelectionOptions::kGeometry,
                                                HxSkSelectionOptions::kSubGeometry};
  const auto pathsAt = [&](unsigned x, unsigned y, HxSkSelectionOptions::Level level) {
    std::vector<HxSkSubItemPath> paths;
    for (const HxSkSelectionItem& item : itemsPickedAt(x, y, level))
      paths.push_back(item.path);
    return paths;
  };
  draw();
  std::map<std::pair<int, std::size_t>, std::vector<HxSkSubItemPath>> cpu;
  std::set<std::uint64_t> outermost;
  for (const auto level : levels)
    for (std::size_t i = 0; i < std::size(points); ++i) {
      cpu[{level, i}] = pathsAt(points[i].first, points[i].second, level);
      for (const HxSkSubItemPath& path : cpu[{level, i}])
        outermost.insert(path.entities.back().getHandle());
    }
  EXPECT_EQ(outermost.count(inserts.front().getHandle()) + outermost.count(inserts.back().getHandle()), 2u)
      << "both inserts are under some point";
  const std::vector<HxSkSubItemPath>& nested = cpu[{HxSkSelectionOptions::kNestedEntity, 1}];
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_EQ(nested.front().entities, (std::vector<HxSkEntityId>{blockCube, inserts.front()}));
  const std::vector<HxSkSubItemPath>& face = cpu[{HxSkSelectionOptions::kSubGeometry, 0}];
  ASSERT_EQ(face.size(), 1u);
  EXPECT_EQ(face.front().subGeometry.type, HxSkSubGeometryId::kFaces) << "the cube's face under the point";

  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
  draw();
  std::size_t gpuAnswers = 0;
  for (std::size_t i = 0; i < std::size(points); ++i) {
    std::uint64_t picked = 0;
    if (m_driver->pickEntity(device, view, points[i].first, points[i].second, picked))
      ++gpuAnswers;
    if (i == 1) {
      EXPECT_EQ(picked, inserts.front().getHandle()) << "the GPU names the insert placing the block";
    }
    for (const auto level : levels)
      EXPECT_EQ(pathsAt(points[i].first, points[i].second, level), (cpu[{level, i}]))
          << points[i].first << "," << points[i].second << " level " << level;
  }
  EXPECT_EQ(gpuAnswers, std::size(points)) << "the GPU answers wherever something is drawn";
}

// A plane through the cube's middle, facing away from the viewer: the front half goes and
// the cut face shows the view's section fill, or the cube's inside with the fill off.
TEST_P(DeviceDrawTest, TheCutFaceOfASolidIsCappedInTheSectionFill)
{
  expectCutFaceCapped();
}

// The same cut when the cube is a block's, placed by an insert and drawn from the blocks
// cache: the block's cached metafile is cut as it is, neither rebuilt nor vectorized again
// when planes come, move or go.
TEST_P(DeviceDrawTest, ABlockPlacedByASectionableInsertIsCutFromTheBlocksCache)
{
  const auto isGreen = [](const Pixel& p) { return p[1] > 200 && p[0] < 50 && p[2] < 50; };
  auto database = db.openObject(HxSk::kForWrite);
  const HxSkBlockId block = database->createBlock(L"Cube");
  appendRedUnitCube(*block.openObject(HxSk::kForWrite));
  auto m = model.openObject(HxSk::kForWrite);
  m->removeEntity(cube);
  const HxSkEntityId insert = m->appendInsert(block);
  m = nullptr;
  database = nullptr;
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::BlocksCache, true);
  draw();
  ASSERT_EQ(countInside(isRed), 24 * 24);
  const std::uint64_t built = renderer().metafilesBuilt();
  const std::uint64_t vectorized = m_driver->vectorizerOf(device)->blockVectorizations();
  for (const double y : {0.5, 0.25}) {
    auto v = view.openObject(HxSk::kForWrite);
    v->removeCuttingPlane(0);
    v->addCuttingPlane(HxGePlane(HxGePoint3d(0, y, 0), HxGeVector3d(0, 0, 1), HxGeVector3d(1, 0, 0)));
    v->setSectionFilling(true, 0x00FF00);
    v = nullptr;
    draw();
    EXPECT_EQ(countInside(isGreen), 24 * 24) << y;
  }
  // The insert is what a pick on the GPU finds on the cut face.
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
  draw();
  std::uint64_t picked = 0;
  ASSERT_TRUE(m_driver->pickEntity(device, view, 32, 32, picked));
  EXPECT_EQ(picked, insert.getHandle());
  // The view's own pick of the same pixel agrees.
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, false);
  HxSkSelectionOptions point;
  point.setMode(HxSkSelectionOptions::kPoint);
  const HxGePoint2d centre(32, 32);
  const HxSkSelectionSetPtr set = view.openObject()->select(&centre, 1, point);
  ASSERT_EQ(set->numItems(), 1u);
  EXPECT_EQ(set->items()[0].entity, insert);
  view.openObject(HxSk::kForWrite)->removeCuttingPlane(0);
  draw();
  EXPECT_EQ(countInside(isRed), 24 * 24);
  EXPECT_EQ(renderer().metafilesBuilt(), built);
  EXPECT_EQ(m_driver->vectorizerOf(device)->blockVectorizations(), vectorized);

  expectCutFaceCapped();
}

TEST_P(DeviceDrawTest, ARasterImageShowsItsPixelsWhereItIsPlacedAndItsClipCutsItsRest)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  // Each pixel a world unit square, so the image fills the view (x and z from -0.5 to 1.5).
  const HxSkRasterImageId image = quadrantsImage();
  const HxSkEntityId picture = model.openObject(HxSk::kForWrite)->appendEntity(L"picture");
  const HxSkGeometryDataId placed =
      picture.openObject(HxSk::kForWrite)->appendRasterImage(image, {-0.5, -1, -0.5}, {1, 0, 0}, {0, 0, 1});
  for (const auto mode : {HxSkGsView::kWireframe, HxSkGsView::kGouraudShaded}) {
    view.openObject(HxSk::kForWrite)->setRenderMode(mode);
    draw();
    EXPECT_EQ(pixel(16, 48), (Pixel{255, 0, 0})) << "lower left " << mode;
    EXPECT_EQ(pixel(48, 48), (Pixel{0, 255, 0})) << "lower right " << mode;
    EXPECT_EQ(pixel(16, 16), (Pixel{0, 0, 255})) << "upper left " << mode;
    EXPECT_EQ(pixel(48, 16), (Pixel{255, 255, 255})) << "upper right " << mode;
  }
  // Highlighted in an opaque blue style, the pixels' own colours give way to the style's.
  device.openObject(HxSk::kForWrite)->setHighlightStyle(opaqueBlueStyle());
  view.openObject(HxSk::kForWrite)->highlight(picture, HxSkSubItemPath(), true);
  draw();
  EXPECT_EQ(pixel(16, 48), (Pixel{0, 0, 255}));
  EXPECT_EQ(pixel(48, 16), (Pixel{0, 0, 255}));
  view.openObject(HxSk::kForWrite)->highlight(picture, HxSkSubItemPath(), false);
  // Clipped to its left column, the right half of the view shows the background.
  placed.openAsRasterImage(HxSk::kForWrite)->setClipBoundary({{0, 0}, {1, 2}});
  draw();
  EXPECT_EQ(pixel(16, 48), (Pixel{255, 0, 0}));
  EXPECT_EQ(pixel(16, 16), (Pixel{0, 0, 255}));
  EXPECT_TRUE(isBackground(pixel(48, 48)));
  EXPECT_TRUE(isBackground(pixel(48, 16)));
}

// An image is picked like any other entity, whether it is drawn as one textured quad or,
// clipped by an inverted boundary, as a coloured cell per pixel.
TEST_P(DeviceDrawTest, GpuPointPicksOnAnImageGiveItsEntityAsTheViewsOwnPickDoes)
{
  HxSkEntityId picture;
  const HxSkGeometryDataId placed = imageInFrontOfTheWall(picture);
  struct Case
  {
    const char* name;
    bool inverted;
  };
  // The inverted clip cuts a small hole at the image's lower left corner only.
  for (const Case c : {Case{"textured", false}, Case{"per pixel", true}}) {
    SCOPED_TRACE(c.name);
    setClip(placed,
            c.inverted ? std::vector<HxGePoint2d>{{0, 0}, {0.2, 0}, {0.2, 0.2}, {0, 0.2}} : std::vector<HxGePoint2d>{},
            c.inverted);
    device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, false);
    draw();
    ASSERT_GT(pixel(36, 28)[0], 200) << "the image's white pixel shows";
    ASSERT_GT(pixel(36, 28)[1], 200);
    const std::vector<HxSkEntityId> cpu = entitiesPickedAt(36, 28);
    ASSERT_EQ(cpu, std::vector<HxSkEntityId>{picture});
    device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
    draw();
    std::uint64_t picked = 0;
    ASSERT_TRUE(m_driver->pickEntity(device, view, 36, 28, picked));
    EXPECT_EQ(picked, picture.getHandle());
    EXPECT_EQ(entitiesPickedAt(36, 28), cpu);
    // Beside the image the wall is found.
    ASSERT_TRUE(m_driver->pickEntity(device, view, 5, 5, picked));
    EXPECT_EQ(picked, wall.getHandle());
  }
}

// A point on a pixel the clip boundary takes away reaches what lies behind the image, on the
// processor as on the GPU, for a textured clip and for one drawn a cell per pixel.
TEST_P(DeviceDrawTest, PointPicksPassThroughTheClippedAwayPixelsOfAnImage)
{
  HxSkEntityId picture;
  const HxSkGeometryDataId placed = imageInFrontOfTheWall(picture);
  struct Case
  {
    const char* name;
    std::vector<HxGePoint2d> boundary;
    bool inverted;
    unsigned x, y;
    bool onImage;
  };
  const Case cases[] = {
      {"left column, on the left", {{0, 0}, {1, 2}}, false, 20, 28, true},
      {"left column, on the right", {{0, 0}, {1, 2}}, false, 36, 28, false},
      {"triangle, below its slope", {{0, 0}, {2, 0}, {0, 2}}, false, 20, 44, true},
      {"triangle, above its slope", {{0, 0}, {2, 0}, {0, 2}}, false, 44, 20, false},
      {"hole at the lower left, in it", {{0, 0}, {1, 1}}, true, 20, 44, false},
      {"hole at the lower left, beside it", {{0, 0}, {1, 1}}, true, 36, 28, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setClip(placed, c.boundary, c.inverted);
    const HxSkEntityId expected = c.onImage ? picture : wall;
    device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, false);
    draw();
    EXPECT_EQ(entitiesPickedAt(c.x, c.y), std::vector<HxSkEntityId>{expected});
    device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
    draw();
    std::uint64_t picked = 0;
    ASSERT_TRUE(m_driver->pickEntity(device, view, c.x, c.y, picked));
    EXPECT_EQ(picked, expected.getHandle());
  }
}

// Window and crossing picks see only the part of an image its clip polygon keeps; an inverted
// clip is still picked on its whole rectangle.
TEST_P(DeviceDrawTest, WindowAndCrossingPicksMeetOnlyTheKeptPartOfAClippedImage)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  const HxSkEntityId picture = model.openObject(HxSk::kForWrite)->appendEntity(L"picture");
  // The image covers view pixels 16..48 both ways; its left pixel column shows at 16..32 across.
  const HxSkGeometryDataId placed =
      picture.openObject(HxSk::kForWrite)->appendRasterImage(quadrantsImage(), {0, -1, 0}, {0.5, 0, 0}, {0, 0, 0.5});
  const auto window = HxSkSelectionOptions::kWindow;
  const auto crossing = HxSkSelectionOptions::kCrossing;
  struct Case
  {
    const char* name;
    std::vector<HxGePoint2d> boundary;
    bool inverted;
    HxSkSelectionOptions::Mode mode;
    HxGePoint2d from, to;
    bool taken;
  };
  const std::vector<HxGePoint2d> leftHalf{{0, 0}, {1, 2}};
  const std::vector<HxGePoint2d> leftPolygon{{0, 0}, {1, 0}, {1, 2}, {0, 2}};
  const Case cases[] = {
      {"window around the kept left half", leftHalf, false, window, {14, 14}, {34, 50}, true},
      {"window around the kept polygon", leftPolygon, false, window, {14, 14}, {34, 50}, true},
      {"window cutting the kept left half", leftHalf, false, window, {20, 14}, {34, 50}, false},
      {"unclipped image is not inside the left-half window", {}, false, window, {14, 14}, {34, 50}, false},
      {"crossing over the clipped-away right half", leftHalf, false, crossing, {36, 20}, {46, 44}, false},
      {"crossing over the kept left half", leftHalf, false, crossing, {30, 20}, {46, 44}, true},
      {"crossing wholly within the kept left half", leftHalf, false, crossing, {20, 20}, {28, 28}, true},
      {"crossing over the right half of an inverted clip", leftHalf, true, crossing, {36, 20}, {46, 44}, true},
      {"boundary beyond the image keeps its rectangle", {{-1, -1}, {3, 3}}, false, window, {14, 14}, {50, 50}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setClip(placed, c.boundary, c.inverted);
    EXPECT_EQ(areaPickTakes(c.mode, c.from, c.to, picture), c.taken);
  }
}

TEST_P(DeviceDrawTest, ALargeImageZoomedInShowsEachPixelSharpInItsOwnColour)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  // 1024 x 1024 pixels, grey but for a checker of single black and white pixels from pixel
  // (512, 512) to (527, 527); a pixel is a quarter unit, so the view's two units show the 8 x 8
  // pixels from (512, 512) at 8 x 8 screen pixels each.
  constexpr std::uint32_t kSize = 1024, kFirst = 512;
  HxSkRasterImageDesc desc;
  desc.type = HxSkRasterImage::kBinary;
  desc.format = HxSkRasterImage::kRGB;
  desc.width = kSize;
  desc.height = kSize;
  desc.pixels.assign(std::size_t(kSize) * kSize * 3, 128);
  for (std::uint32_t y = kFirst; y < kFirst + 16; ++y)
    for (std::uint32_t x = kFirst; x < kFirst + 16; ++x)
      std::fill_n(desc.pixels.begin() + std::ptrdiff_t((std::size_t(y) * kSize + x) * 3), 3, (x + y) % 2 ? 255 : 0);
  const HxSkRasterImageId image = db.openObject(HxSk::kForWrite)->createRasterImage(L"checker", desc);
  const double corner = -0.5 - kFirst * 0.25;
  model.openObject(HxSk::kForWrite)
      ->appendEntity(L"photo")
      .openObject(HxSk::kForWrite)
      ->appendRasterImage(image, {corner, -1, corner}, {0.25, 0, 0}, {0, 0, 0.25});
  draw();
  // Every screen pixel of an image pixel, edges included, shows that pixel's colour exactly.
  for (std::uint32_t j = 0; j < 8; ++j)
    for (std::uint32_t i = 0; i < 8; ++i) {
      const std::uint8_t level = (i + j) % 2 ? 255 : 0;
      for (const std::uint32_t dx : {0u, 4u, 7u})
        for (const std::uint32_t dy : {0u, 4u, 7u})
          ASSERT_EQ(pixel(8 * i + dx, 63 - (8 * j + dy)), (Pixel{level, level, level}))
              << "image pixel " << i << ", " << j << " at " << dx << ", " << dy;
    }
}

TEST_P(DeviceDrawTest, CylindersAndNurbsCurvesShowWhereTheyLieInTheirColours)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  auto m = model.openObject(HxSk::kForWrite);
  // An upright green cylinder of radius 0.25 through the middle of the view: 16 pixels wide.
  const HxSkEntityId pipe = m->appendEntity(L"pipe");
  auto p = pipe.openObject(HxSk::kForWrite);
  p->appendCylinder({{0.5, 0.5, -1}, {0.5, 0.5, 2}}, {0.25, 0.25}, HxSkCylinderData::kBoth);
  p->setColor(HxSkColorDef(0, 255, 0));
  p = nullptr;
  // A red quadratic in front, across the top of the view: from (x -0.5, z 1.25) through its
  // middle point (0.5, 1.0) to (1.5, 1.25), its middle control point at (0.5, 0.75).
  const HxSkEntityId bow = m->appendEntity(L"bow");
  auto b = bow.openObject(HxSk::kForWrite);
  b->appendNurbs(2, {{-0.5, -1, 1.25}, {0.5, -1, 0.75}, {1.5, -1, 1.25}}, {}, {});
  b->setColor(HxSkColorDef(255, 0, 0));
  b = nullptr;
  m = nullptr;
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kGouraudShaded);
  draw();
  auto isGreen = [](const Pixel& px) { return px[1] > 100 && px[0] < px[1] / 2 && px[2] < px[1] / 2; };
  for (unsigned x = 28; x < 36; ++x)
    EXPECT_TRUE(isGreen(pixel(x, 40))) << "inside the cylinder at " << x;
  for (unsigned x : {10u, 54u})
    EXPECT_TRUE(isBackground(pixel(x, 40))) << "outside the cylinder at " << x;
  // The curve's middle point lies at row 16 and its ends at row 8 on the view's edges; the
  // control point's row 24 stays clear.
  auto redNear = [&](unsigned x, unsigned y) {
    for (unsigned dy = y - 1; dy <= y + 1; ++dy)
      if (isRed(pixel(x, dy)))
        return true;
    return false;
  };
  EXPECT_TRUE(redNear(32, 16));
  EXPECT_TRUE(redNear(1, 8));
  EXPECT_TRUE(redNear(62, 8));
  EXPECT_FALSE(isRed(pixel(32, 24))) << "the control polygon is not drawn";
}

// Text of 20 pixels' height facing the viewer: "HI" from x -0.25, z 0.25 spans view pixels
// 8 .. 44 across (a cell 18 pixels wide per letter) and rows 20 .. 40 down.
TEST_P(DeviceDrawTest, TextShowsInItsColourInsideItsBoxOnlyAndEachStringInItsOwnLetters)
{
  const HxSkGeometryDataId text = greenHiFacingTheViewer(20.0);
  const auto isGreen = [](const Pixel& p) { return p[1] > 100 && p[0] < p[1] / 2 && p[2] < p[1] / 2; };
  // The green pixels as a mask over the view, counting those outside the box (one pixel of
  // rasterization leeway on each side).
  const auto greenMask = [&](int& outside) {
    std::set<std::pair<unsigned, unsigned>> mask;
    outside = 0;
    for (unsigned y = 0; y < kSize; ++y)
      for (unsigned x = 0; x < kSize; ++x)
        if (isGreen(pixel(x, y))) {
          mask.insert({x, y});
          outside += (x < 7 || x > 45 || y < 19 || y > 40) ? 1 : 0;
        }
    return mask;
  };
  int outside = 0;
  for (const auto mode : {HxSkGsView::kWireframe, HxSkGsView::kGouraudShaded}) {
    view.openObject(HxSk::kForWrite)->setRenderMode(mode);
    draw();
    const auto hi = greenMask(outside);
    EXPECT_GT(hi.size(), 40u) << "letters drawn in mode " << mode;
    EXPECT_EQ(outside, 0) << mode;
    // Both letters show: green in the left cell and in the right one.
    EXPECT_TRUE(std::any_of(hi.begin(), hi.end(), [](const auto& p) { return p.first < 26; }));
    EXPECT_TRUE(std::any_of(hi.begin(), hi.end(), [](const auto& p) { return p.first >= 26; }));
    EXPECT_TRUE(isBackground(pixel(4, 30)));
    EXPECT_TRUE(isBackground(pixel(32, 50)));
  }
  const auto hi = greenMask(outside);

  text.openAsText(HxSk::kForWrite)->setString(L"LO");
  draw();
  const auto lo = greenMask(outside);
  EXPECT_GT(lo.size(), 40u);
  EXPECT_EQ(outside, 0);
  EXPECT_NE(lo, hi);

  // A style naming a typeface this system lacks draws in the default one.
  const HxSkTextStyleId style = db.openObject(HxSk::kForWrite)->createTextStyle(L"Missing");
  style.openObject(HxSk::kForWrite)->setFontName(L"No Such Typeface");
  text.openAsText(HxSk::kForWrite)->setTextStyle(style);
  draw();
  EXPECT_EQ(greenMask(outside), lo);
}

// Letters stand upright on their baseline: an "L" has its foot at the bottom and a "T" its
// bar at the top, in both kinds of drawing.
TEST_P(DeviceDrawTest, LettersStandUprightOnTheirBaseline)
{
  const HxSkGeometryDataId text = greenHiFacingTheViewer(20.0);
  const auto isGreen = [](const Pixel& p) { return p[1] > 100 && p[0] < p[1] / 2 && p[2] < p[1] / 2; };
  // The green pixels of each row, top row first, from the first row that has any.
  const auto rows = [&] {
    std::vector<unsigned> counts;
    for (unsigned y = 0; y < kSize; ++y) {
      unsigned n = 0;
      for (unsigned x = 0; x < kSize; ++x)
        n += isGreen(pixel(x, y)) ? 1 : 0;
      if (n > 0 || !counts.empty())
        counts.push_back(n);
    }
    while (!counts.empty() && counts.back() == 0)
      counts.pop_back();
    return counts;
  };
  const struct
  {
    const wchar_t* letter;
    bool wideAtTop;
  } cases[] = {{L"L", false}, {L"T", true}};
  for (const auto mode : {HxSkGsView::kWireframe, HxSkGsView::kGouraudShaded})
    for (const auto& c : cases) {
      view.openObject(HxSk::kForWrite)->setRenderMode(mode);
      text.openAsText(HxSk::kForWrite)->setString(c.letter);
      draw();
      const std::vector<unsigned> counts = rows();
      ASSERT_GE(counts.size(), 6u) << mode;
      const unsigned top = counts[0] + counts[1], bottom = counts[counts.size() - 1] + counts[counts.size() - 2];
      EXPECT_EQ(top > bottom, c.wideAtTop) << "mode " << mode << ": top " << top << ", bottom " << bottom;
    }
}

// A style's font description draws its face: "HI" 20 pixels tall in DejaVu Sans Bold covers
// more pixels than in the book face, and in its oblique face (which answers for italic) the
// left edge of the H leans right towards its top; a typeface the system lacks draws in the
// default typeface's face.
TEST_P(DeviceDrawTest, TextIsDrawnInTheFaceItsStyleNames)
{
  const HxSkGeometryDataId text = greenHiFacingTheViewer(20.0);
  const auto isGreen = [](const Pixel& p) { return p[1] > 100 && p[0] < p[1] / 2 && p[2] < p[1] / 2; };
  // The count of green pixels, and the left edges of the ink of its top and bottom rows.
  struct Ink
  {
    unsigned count = 0;
    double topLeft = 0, bottomLeft = 0;
  };
  const auto ink = [&] {
    Ink seen;
    std::vector<unsigned> lefts;
    for (unsigned y = 0; y < kSize; ++y) {
      unsigned left = kSize;
      for (unsigned x = 0; x < kSize; ++x)
        if (isGreen(pixel(x, y))) {
          ++seen.count;
          left = std::min(left, x);
        }
      if (left < kSize)
        lefts.push_back(left);
    }
    if (lefts.size() >= 8) {
      seen.topLeft = (lefts[1] + lefts[2]) / 2.0;
      seen.bottomLeft = (lefts[lefts.size() - 2] + lefts[lefts.size() - 3]) / 2.0;
    }
    return seen;
  };
  int styles = 0;
  const auto drawIn = [&](const wchar_t* typeface, bool bold, bool italic) {
    const HxSkTextStyleId style =
        db.openObject(HxSk::kForWrite)
            ->createTextStyle(HxString(L"Face ") + HxString(std::to_wstring(++styles).c_str()));
    {
      auto s = style.openObject(HxSk::kForWrite);
      s->setFontName(typeface);
      s->setFont(typeface, bold, italic, 0, 0);
    }
    text.openAsText(HxSk::kForWrite)->setTextStyle(style);
    draw();
    return ink();
  };
  const Ink book = drawIn(L"DejaVu Sans", false, false);
  ASSERT_GT(book.count, 40u);
  EXPECT_NEAR(book.topLeft, book.bottomLeft, 1.0) << "upright";
  const Ink bold = drawIn(L"DejaVu Sans", true, false);
  EXPECT_GT(bold.count, book.count * 6 / 5);
  const Ink italic = drawIn(L"DejaVu Sans", false, true);
  EXPECT_GT(italic.topLeft - italic.bottomLeft, 2.0) << "leaning";
  EXPECT_EQ(drawIn(L"No Such Typeface", true, false).count, bold.count);
}

// "HI" 12 pixels tall facing the viewer on the baseline at view row 40: left-aligned from
// x -0.25 (view pixel 8) its letters stand within view pixels 8 .. 30 at their own advances.
// A right-aligned string ends at its alignment point and a centred one has its middle there,
// the string as long as where the left-aligned one shows says; a width factor of 2 doubles
// the drawn width, and an underline shows below the baseline.
TEST_P(DeviceDrawTest, TextIsPlacedByItsAlignmentStretchedByItsWidthFactorAndDecorated)
{
  const HxSkGeometryDataId text = greenHiFacingTheViewer(12.0);
  struct Box
  {
    unsigned left = kSize, right = 0, top = kSize, bottom = 0, count = 0;
  };
  const auto greenBox = [&](unsigned fromRow = 0) {
    Box box;
    for (unsigned y = fromRow; y < kSize; ++y)
      for (unsigned x = 0; x < kSize; ++x) {
        const Pixel p = pixel(x, y);
        if (!(p[1] > 100 && p[0] < p[1] / 2 && p[2] < p[1] / 2))
          continue;
        ++box.count;
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
    return box;
  };
  const auto setAligned = [&](int mode, double alignX) {
    auto t = text.openAsText(HxSk::kForWrite);
    t->setPosition({0.75, -1, 0.25}); // far from where an aligned string goes
    t->setAlignmentPoint({alignX, -1, 0.25});
    t->setAlignmentMode(mode);
  };
  for (const auto mode : {HxSkGsView::kWireframe, HxSkGsView::kGouraudShaded}) {
    view.openObject(HxSk::kForWrite)->setRenderMode(mode);
    {
      auto t = text.openAsText(HxSk::kForWrite);
      t->setPosition({-0.25, -1, 0.25});
      t->setAlignmentMode(HxSkTextData::kLeft);
      t->setWidthFactor(1.0);
      t->setUnderlined(HxSkTextData::kOff);
    }
    draw();
    const Box left = greenBox();
    ASSERT_GT(left.count, 20u) << mode;
    EXPECT_GE(left.left, 7u);
    EXPECT_LE(left.right, 31u);
    EXPECT_EQ(greenBox(42).count, 0u) << "nothing below the baseline without an underline";

    // View pixels are 32 to the unit from x -0.25 at pixel 8. Right-aligned at x 0.425, the
    // letters move by the point's pixel less the start's and the string's length.
    const auto pixelOf = [](double x) { return 8.0 + (x + 0.25) * 32.0; };
    setAligned(HxSkTextData::kRight, 0.425);
    draw();
    const Box right = greenBox();
    const double length = pixelOf(0.425) - 8.0 - (double(right.left) - double(left.left));
    EXPECT_GT(length, 12.0) << mode;
    EXPECT_LT(length, 21.0) << "two letters shorter than two cells in mode " << mode;
    EXPECT_NEAR(right.right - right.left, left.right - left.left, 1) << mode;
    struct Case
    {
      const char* name;
      int alignment;
      double alignX, share; // of the length before the point
    };
    for (const Case c : {Case{"centre", HxSkTextData::kCenter, 0.0875, 0.5},
                         Case{"bottom right", HxSkTextData::kBottomRight, 0.425, 1.0},
                         Case{"bottom centre", HxSkTextData::kBottomCenter, 0.2, 0.5}}) {
      setAligned(c.alignment, c.alignX);
      draw();
      const Box aligned = greenBox();
      const double shift = pixelOf(c.alignX) - 8.0 - length * c.share;
      EXPECT_NEAR(double(aligned.left) - double(left.left), shift, 1.0) << c.name << " in mode " << mode;
      EXPECT_NEAR(double(aligned.right) - double(left.right), shift, 1.0) << c.name << " in mode " << mode;
      EXPECT_NEAR(aligned.bottom, left.bottom, 1) << c.name << " in mode " << mode;
    }
    // A top-aligned string hangs below its alignment point.
    setAligned(HxSkTextData::kTopRight, 0.425);
    text.openAsText(HxSk::kForWrite)->setAlignmentPoint({0.425, -1, 0.25 + 12.0 / 32.0});
    draw();
    EXPECT_NEAR(greenBox().bottom, left.bottom, 1) << "top right in mode " << mode;
    EXPECT_NEAR(greenBox().right, right.right, 1) << "top right in mode " << mode;

    {
      auto t = text.openAsText(HxSk::kForWrite);
      t->setAlignmentMode(HxSkTextData::kLeft);
      t->setPosition({-0.25, -1, 0.25});
      t->setWidthFactor(2.0);
    }
    draw();
    const Box wide = greenBox();
    // Stretched away from the string's start at view pixel 8.
    EXPECT_NEAR(double(wide.left) - 8.0, 2.0 * (double(left.left) - 8.0), 2.0) << mode;
    EXPECT_NEAR(double(wide.right) - 8.0, 2.0 * (double(left.right) - 8.0), 2.0) << mode;
    EXPECT_NEAR(wide.bottom, left.bottom, 1) << "the height stays in mode " << mode;

    // Fitted from x -0.25 to 0.75 (view pixels 8 to 40), its letters' advances fill the span.
    setAligned(HxSkTextData::kFit, 0.75);
    text.openAsText(HxSk::kForWrite)->setPosition({-0.25, -1, 0.25});
    draw();
    const Box fit = greenBox();
    EXPECT_GE(fit.left, 8u) << mode;
    EXPECT_LE(fit.left, 12u) << mode;
    EXPECT_GE(fit.right, 35u) << mode;
    EXPECT_LE(fit.right, 40u) << mode;
    EXPECT_NEAR(fit.bottom, left.bottom, 1) << "fitted keeps the height in mode " << mode;
    text.openAsText(HxSk::kForWrite)->setAlignmentMode(HxSkTextData::kLeft);

    {
      auto t = text.openAsText(HxSk::kForWrite);
      t->setWidthFactor(1.0);
      t->setTextSize(16.0 / 32.0);
      t->setUnderlined(HxSkTextData::kOn);
    }
    draw();
    const Box underline = greenBox(42);
    EXPECT_GT(underline.count, 20u) << "an underline below the baseline in mode " << mode;
    EXPECT_LE(underline.bottom, 44u) << mode;
    EXPECT_NEAR(underline.left, 8, 1) << mode;
    text.openAsText(HxSk::kForWrite)->setTextSize(12.0 / 32.0);
  }
}

// A view's visual style with intersection edges draws the line where two boxes cross each other
// in the style's colour; the edges of each box stay in the box's own colour. The scene graph
// finds the crossings: drawn as plain lists, the style's other options apply alone.
TEST_P(DeviceDrawTest, AViewsStyleWithIntersectionEdgesDrawsWhereTwoBoxesCross)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  {
    // A blue box through the cube's front face, seen from the front right, above.
    auto m = model.openObject(HxSk::kForWrite);
    auto box = m->appendEntity(L"box").openObject(HxSk::kForWrite);
    box->appendShell({{0.25, -0.5, 0.25},
                      {0.75, -0.5, 0.25},
                      {0.75, 0.5, 0.25},
                      {0.25, 0.5, 0.25},
                      {0.25, -0.5, 0.75},
                      {0.75, -0.5, 0.75},
                      {0.75, 0.5, 0.75},
                      {0.25, 0.5, 0.75}},
                     {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4, 4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7});
    box->setColor(HxSkColorDef(0, 0, 255));
  }
  {
    auto v = view.openObject(HxSk::kForWrite);
    v->setView({4, -3, 3}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2.5, 2.5);
    v->setRenderMode(HxSkGsView::kGouraudShadedWithWireframe);
  }
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseVisualStyles, true);
  HxSkVisualStyleId crossings;
  {
    auto database = db.openObject(HxSk::kForWrite);
    crossings = database->createVisualStyle(L"$Crossings", database->findVisualStyle(L"Shaded"));
    auto style = crossings.openObject(HxSk::kForWrite);
    style->setOption(HxSkVisualStyle::EdgeModel, std::int32_t(HxSkVisualStyle::FacetEdges), HxSkVisualStyle::kSet);
    style->setOption(HxSkVisualStyle::IntersectionColor, HxSkColorDef(0, 255, 0), HxSkVisualStyle::kSet);
  }
  const auto greenPixels = [this] {
    int n = 0;
    for (unsigned y = 0; y < kSize; ++y)
      for (unsigned x = 0; x < kSize; ++x)
        n += pixel(x, y)[1] > 120 && pixel(x, y)[0] < 80 && pixel(x, y)[2] < 80 ? 1 : 0;
    return n;
  };
  view.openObject(HxSk::kForWrite)->setVisualStyle(crossings);
  draw();
  EXPECT_EQ(greenPixels(), 0) << "no intersection edges in the style yet";
  EXPECT_GT(countInside(isRed), 24) << "the style draws the cube";

  crossings.openObject(HxSk::kForWrite)
      ->setOption(HxSkVisualStyle::EdgeStyles, std::int32_t(HxSkVisualStyle::IntersectionEdges), HxSkVisualStyle::kSet);
  // The scene graph works the crossings out on its worker threads beside the frames: they show
  // in one of the next, however busy the machine. Drawn as lists, a few frames show none.
  int green = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(GetParam() ? 30 : 0);
  for (int frame = 0; green == 0 && (frame < 8 || std::chrono::steady_clock::now() < until); ++frame) {
    draw();
    green = greenPixels();
    if (green == 0 && frame >= 8)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (GetParam())
    EXPECT_GT(green, 8) << "the crossing of the box and the cube's front face";
  else
    EXPECT_EQ(green, 0);

  // Without the device's visual styles, the view's style draws no crossings.
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseVisualStyles, false);
  draw();
  EXPECT_EQ(greenPixels(), 0);
}

// The same with filled polygons: where a red and a blue square overlap, the one the device
// draws last shows and is picked.
TEST_P(DeviceDrawTest, OverlappingFilledShapesOfAFlatDrawingKeepTheDevicesOrder)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::k2DOptimized);
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
  // Squares in the plane y = -1 at view pixels x 16 + 32 x, y 48 - 32 z; they overlap at (40, 24).
  struct Square
  {
    double at;
    Pixel color;
  };
  const Square red{0.0, {255, 0, 0}}, blue{0.5, {0, 0, 255}};
  for (const auto& order : {std::vector<Square>{red, blue}, std::vector<Square>{blue, red}}) {
    SCOPED_TRACE(order.front().at);
    std::vector<HxSkEntityId> squares;
    for (const Square& square : order) {
      squares.push_back(model.openObject(HxSk::kForWrite)->appendEntity(L"square"));
      auto entity = squares.back().openObject(HxSk::kForWrite);
      entity->setColor(HxSkColorDef(square.color[0], square.color[1], square.color[2]));
      const double a = square.at, b = square.at + 1;
      entity->appendPolygon({{a, -1, a}, {b, -1, a}, {b, -1, b}, {a, -1, b}})
          .openAsPolygon(HxSk::kForWrite)
          ->setFilled(true);
    }
    draw();
    EXPECT_EQ(pixel(40, 24), order.back().color);
    EXPECT_EQ(pixel(24, 40), red.color) << "the red square alone";
    EXPECT_EQ(pixel(56, 8), blue.color) << "the blue square alone";
    std::uint64_t picked = 0;
    ASSERT_TRUE(m_driver->pickEntity(device, view, 40, 24, picked));
    EXPECT_EQ(picked, squares.back().getHandle());
    for (const HxSkEntityId& square : squares)
      square.openObject(HxSk::kForWrite)->setVisibility(false);
  }
}

// The device configures the scene graph's flattening: a flat view of overlapping filled
// squares in the scene graph draws each at the depth of its place in the device's order (the
// depth cleared to 0 around them, each square deeper than the one before), and the one drawn
// last still shows where they overlap. Lists keep the cleared depth of 1 and draw in order.
TEST_P(DeviceDrawTest, AFlatSceneGraphDrawingIsFlattenedInTheDevicesOrder)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::k2DOptimized);
  const auto depthAt = [](unsigned x, unsigned y) {
    float depth = -1;
    glReadPixels(GLint(x), GLint(kSize - 1 - y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
  };
  // Three squares in the plane y = -1, each overlapping the one before, at view pixels
  // x 16 + 32 x, y 48 - 32 z; (24, 40) shows the first alone, (40, 24) the last two.
  const Pixel colors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    std::vector<HxSkEntityId> squares;
    for (int i = 0; i < 3; ++i) {
      const Pixel& color = colors[reversed ? 2 - i : i];
      squares.push_back(model.openObject(HxSk::kForWrite)->appendEntity(L"square"));
      auto entity = squares.back().openObject(HxSk::kForWrite);
      entity->setColor(HxSkColorDef(color[0], color[1], color[2]));
      const double a = 0.25 * i, b = a + 1;
      entity->appendPolygon({{a, -1, a}, {b, -1, a}, {b, -1, b}, {a, -1, b}})
          .openAsPolygon(HxSk::kForWrite)
          ->setFilled(true);
    }
    draw();
    const Pixel& last = colors[reversed ? 0 : 2];
    EXPECT_EQ(pixel(40, 24), last) << "the last drawn on top";
    EXPECT_EQ(pixel(32, 32), last);
    EXPECT_EQ(pixel(18, 46), colors[reversed ? 2 : 0]) << "the first alone";
    if (GetParam()) {
      EXPECT_EQ(depthAt(4, 60), 0.0f) << "cleared for the flattened drawing";
      const float first = depthAt(18, 46), second = depthAt(26, 38), third = depthAt(40, 24);
      EXPECT_GT(first, 0.0f);
      EXPECT_GT(second, first);
      EXPECT_GT(third, second);
    } else {
      EXPECT_EQ(depthAt(4, 60), 1.0f);
    }
    for (const HxSkEntityId& square : squares)
      model.openObject(HxSk::kForWrite)->removeEntity(square);
  }
}

// A flat drawing of overlapping images in one plane shows the one the device draws last where
// they overlap, whichever way the order is kept: the scene graph draws a flat view in the
// device's order, not in that of its spatial tree.
TEST_P(DeviceDrawTest, OverlappingImagesOfAFlatDrawingKeepTheDevicesOrder)
{
  cube.openObject(HxSk::kForWrite)->setVisibility(false);
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  const HxSkRasterImageId quadrants = quadrantsImage();
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::k2DOptimized);
  // Where an image at 0 (its white pixel) and one at 0.5 (its red pixel) overlap, at view
  // pixel (40, 24) (x 16 + 32 x, y 48 - 32 z), the one drawn last shows.
  struct Case
  {
    std::vector<double> corners;
    Pixel overlap;
  };
  const Case cases[] = {{{0.0, 0.5}, {255, 0, 0}}, {{0.5, 0.0}, {255, 255, 255}}};
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corners.front());
    std::vector<HxSkEntityId> pictures;
    for (const double at : c.corners) {
      pictures.push_back(model.openObject(HxSk::kForWrite)->appendEntity(L"picture"));
      pictures.back().openObject(HxSk::kForWrite)->appendRasterImage(quadrants, {at, -1, at}, {0.5, 0, 0}, {0, 0, 0.5});
    }
    draw();
    EXPECT_EQ(pixel(40, 24), c.overlap);
    // The pick on the GPU names the picture shown, the entity the rendition's ids give.
    std::uint64_t picked = 0;
    ASSERT_TRUE(m_driver->pickEntity(device, view, 40, 24, picked));
    EXPECT_EQ(picked, pictures.back().getHandle());
    EXPECT_EQ(pixel(20, 44), Pixel({255, 0, 0})) << "the image at 0 alone";
    EXPECT_EQ(pixel(60, 4), Pixel({255, 255, 255})) << "the image at 0.5 alone";
    for (const HxSkEntityId& picture : pictures)
      picture.openObject(HxSk::kForWrite)->setVisibility(false);
  }
}

// A scene far larger than the view: the cap is clipped by the view volume before it is
// drawn, so that its few vertices stay near what is seen and the cut face fills exactly.
TEST_P(DeviceDrawTest, ACapInASceneFarLargerThanTheViewIsClippedByTheViewVolume)
{
  for (const double far : {1e9, 1e12}) {
    SCOPED_TRACE(far);
    const HxSkEntityId marker = model.openObject(HxSk::kForWrite)->appendEntity(L"far marker");
    for (const double at : {-far, far})
      marker.openObject(HxSk::kForWrite)
          ->appendShell({{at, at, at}, {at + 1, at, at}, {at, at + 1, at}, {at, at, at + 1}},
                        {3, 0, 2, 1, 3, 0, 1, 3, 3, 1, 2, 3, 3, 0, 3, 2});
    expectCutFaceCapped();
    model.openObject(HxSk::kForWrite)->setSectionable(true);
    auto v = view.openObject(HxSk::kForWrite);
    v->removeCuttingPlane(0);
    v = nullptr;
    model.openObject(HxSk::kForWrite)->removeEntity(marker);
  }
}

// The caps are drawn with the list: a half-clear pane in front of the cut face lets the fill
// through mixed with the pane's colour, under plain blending as under the device's
// order-independent transparency; a highlighted cube keeps its cap, in the highlight style too.
TEST_P(DeviceDrawTest, ACapShowsThroughATransparentPaneAndOnAHighlightedSolid)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  const HxSkEntityId pane = model.openObject(HxSk::kForWrite)->appendEntity(L"pane");
  {
    auto p = pane.openObject(HxSk::kForWrite);
    p->appendMesh(2, 2, {{0, -1, 0}, {1, -1, 0}, {0, -1, 0.5}, {1, -1, 0.5}});
    p->setColor(HxSkColorDef(0, 0, 255));
    p->setTransparency(HxSkTransparencyDef(0.5));
    p->setSectionable(false);
  }
  {
    auto v = view.openObject(HxSk::kForWrite);
    v->addCuttingPlane(HxGePlane(HxGePoint3d(0, 0.5, 0), HxGeVector3d(0, 0, 1), HxGeVector3d(1, 0, 0)));
    v->setSectionFilling(true, 0x00FF00);
  }
  const auto isGreen = [](const Pixel& p) { return p[1] > 200 && p[0] < 50 && p[2] < 50; };
  const auto isGreenAndBlue = [](const Pixel& p) { return p[1] > 80 && p[2] > 80 && p[0] < 50; };
  for (const std::uint32_t blending : {0u, 2u}) {
    SCOPED_TRACE(blending);
    device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::BlendingMode, blending);
    draw();
    EXPECT_TRUE(isGreenAndBlue(pixel(32, 40))) << "through the pane";
    EXPECT_TRUE(isGreen(pixel(32, 24))) << "above the pane";
  }
  device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::BlendingMode, std::uint32_t(0));
  pane.openObject(HxSk::kForWrite)->setVisibility(false);
  view.openObject(HxSk::kForWrite)->highlight(cube, HxSkSubItemPath(), true);
  for (const bool ownStyle : {false, true}) {
    SCOPED_TRACE(ownStyle);
    if (ownStyle)
      device.openObject(HxSk::kForWrite)->setHighlightStyle(opaqueBlueStyle());
    draw();
    EXPECT_EQ(countInside(isRed), 0);
    EXPECT_GT(countInside([](const Pixel& p) { return p[1] > 80 && p[0] < 50; }), 24 * 24 / 2);
  }
}

// A cut cube, highlighted, its left half behind a magenta pane. The second pass draws the
// cube as the cut leaves it over everything in the top entry's yellow: over the pane, over
// its own cap (the caps are drawn with the list, for every solid at once), but never where
// the cut took the cube away. With the top entry off the pane and the cap show.
TEST_P(DeviceDrawTest, ATopEntryDrawsACutHighlightedSolidAsTheCutLeavesIt)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  const HxSkEntityId pane = model.openObject(HxSk::kForWrite)->appendEntity(L"pane");
  {
    auto p = pane.openObject(HxSk::kForWrite);
    p->appendMesh(2, 2, {{-1, -1, -1}, {0.5, -1, -1}, {-1, -1, 2}, {0.5, -1, 2}});
    p->setColor(HxSkColorDef(255, 0, 255));
    p->setSectionable(false);
  }
  const HxSkHighlightStyleId styleId = opaqueBlueStyle();
  {
    auto style = styleId.openObject(HxSk::kForWrite);
    style->setFacesColor(HxSkHighlightStyle::k3DTopEntry, HxSkRGBColorDef(255, 255, 0));
    style->setFacesTransparency(HxSkHighlightStyle::k3DTopEntry, 0);
    style->setEdgesVisibility(HxSkHighlightStyle::k3DTopEntry, false);
  }
  device.openObject(HxSk::kForWrite)->setHighlightStyle(styleId);
  view.openObject(HxSk::kForWrite)->highlight(cube, HxSkSubItemPath(), true);
  const auto isMagenta = [](const Pixel& p) { return p[0] > 200 && p[2] > 200 && p[1] < 50; };
  const auto isGreen = [](const Pixel& p) { return p[1] > 200 && p[0] < 50 && p[2] < 50; };
  const Pixel yellow{255, 255, 0};
  struct Case
  {
    const char* cut;
    HxGePlane plane;
    bool rightHalfCapped; // else cut away
  };
  const Case cases[] = {{"across the view, the cap facing the viewer",
                         HxGePlane(HxGePoint3d(0, 0.5, 0), HxGeVector3d(0, 0, 1), HxGeVector3d(1, 0, 0)), true},
                        {"along the view, the right half cut away",
                         HxGePlane(HxGePoint3d(0.5, 0, 0), HxGeVector3d(0, 0, 1), HxGeVector3d(0, 1, 0)), false}};
  // Under order-independent transparency the pass is held and played over the resolved frame.
  for (const std::uint32_t blending : {0u, 2u})
    for (const Case& c : cases) {
      device.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::BlendingMode, blending);
      {
        auto v = view.openObject(HxSk::kForWrite);
        if (v->numCuttingPlanes())
          v->setCuttingPlane(0, c.plane);
        else
          v->addCuttingPlane(c.plane);
        v->setSectionFilling(true, 0x00FF00);
      }
      for (const bool topFaces : {true, false}) {
        SCOPED_TRACE(testing::Message() << "blending " << blending << ", " << c.cut
                                        << (topFaces ? ", top faces visible" : ", top faces hidden"));
        styleId.openObject(HxSk::kForWrite)->setFacesVisibility(HxSkHighlightStyle::k3DTopEntry, topFaces);
        device.openObject(HxSk::kForWrite)->invalidate();
        draw();
        EXPECT_TRUE(isMagenta(pixel(8, 32))) << "the pane beside the cube";
        if (topFaces)
          EXPECT_EQ(pixel(24, 32), yellow) << "the half behind the pane";
        else
          EXPECT_TRUE(isMagenta(pixel(24, 32))) << "the half behind the pane";
        if (!c.rightHalfCapped)
          EXPECT_TRUE(isBackground(pixel(40, 32))) << "the half cut away";
        else if (topFaces)
          EXPECT_EQ(pixel(40, 32), yellow) << "the cap in sight";
        else
          EXPECT_TRUE(isGreen(pixel(40, 32))) << "the cap in sight";
      }
    }
}

// Once warmed, frames of a capped cut make no textures: the face counts go into the sections
// buffer kept from frame to frame. GL hands out texture names in increasing order, so the name
// after ten frames tells how many were made during them.
TEST_P(DeviceDrawTest, FramesOfACappedCutOnceWarmedMakeNoTextures)
{
  wall.openObject(HxSk::kForWrite)->setVisibility(false);
  {
    auto v = view.openObject(HxSk::kForWrite);
    v->addCuttingPlane(HxGePlane(HxGePoint3d(0, 0.5, 0), HxGeVector3d(0, 0, 1), HxGeVector3d(1, 0, 0)));
    v->setSectionFilling(true, 0x00FF00);
  }
  const auto nextTextureName = [] {
    GLuint name = 0;
    glGenTextures(1, &name);
    glDeleteTextures(1, &name);
    return name;
  };
  const auto isGreen = [](const Pixel& p) { return p[1] > 200 && p[0] < 50 && p[2] < 50; };
  for (int frame = 0; frame < 3; ++frame)
    draw();
  ASSERT_EQ(countInside(isGreen), 24 * 24);
  const GLuint before = nextTextureName();
  for (int frame = 0; frame < 10; ++frame) {
    device.openObject(HxSk::kForWrite)->invalidate();
    draw();
  }
  EXPECT_EQ(countInside(isGreen), 24 * 24);
  EXPECT_EQ(nextTextureName(), before + 1);
}

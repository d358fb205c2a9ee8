// The entities of a drawing: stored with it, checked, and drawn by the layout helper into
// the models of a layout's views, blocks as Lumiste blocks and layers by name.
#include "db/HxDbDatabase.h"
#include "db/HxGsLayoutHelper.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxRxVariantValue.h"
#include "kit/HxError.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/HxSkModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr HxDbHandle kModelSpace = 0x10, kPaperSpace = 0x11, kDoor = 0x12;
constexpr HxDbHandle kModelLayout = 0x20, kSheet = 0x21, kWalls = 0x30;

HxDbEntity entity(HxDbHandle handle, HxDbEntity::Kind kind, HxDbHandle owner, std::vector<HxDbPoint> points)
{
  HxDbEntity made;
  made.handle = handle;
  made.kind = kind;
  made.owner = owner;
  made.points = std::move(points);
  return made;
}

// The model space holds a line on "Walls", a red circle, an arc, a closed polyline, a hatch
// and two references of the block "Door"; the sheet holds a title text.
std::shared_ptr<HxDbDatabase> drawing()
{
  auto db = std::make_shared<HxDbDatabase>();
  db->setModelSpaceId(kModelSpace);
  db->setBlockTableRecord(kModelSpace, L"*Model_Space");
  db->setBlockTableRecord(kPaperSpace, L"*Paper_Space");
  db->setBlockTableRecord(kDoor, L"Door");
  db->setLayout({kModelLayout, L"Model", 0, kModelSpace});
  db->setLayout({kSheet, L"Sheet", 1, kPaperSpace});
  db->setLayerRecord({kWalls, L"Walls", 0x0000FF, true});

  HxDbEntity line = entity(0x100, HxDbEntity::kLine, kModelSpace, {{0, 0, 0}, {10, 0, 0}});
  line.layer = kWalls;
  db->setEntity(line);
  HxDbEntity circle = entity(0x101, HxDbEntity::kCircle, kModelSpace, {{5, 5, 0}});
  circle.radius = 2;
  circle.byLayer = false;
  circle.color = 0xFF0000;
  db->setEntity(circle);
  HxDbEntity arc = entity(0x102, HxDbEntity::kArc, kModelSpace, {{0, 0, 0}});
  arc.radius = 3;
  arc.startAngle = 0;
  arc.endAngle = M_PI / 2;
  db->setEntity(arc);
  HxDbEntity outline = entity(0x103, HxDbEntity::kPolyline, kModelSpace, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  outline.closed = true;
  db->setEntity(outline);
  HxDbEntity hatch = entity(0x104, HxDbEntity::kHatch, kModelSpace, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  hatch.loopCounts = {3};
  db->setEntity(hatch);
  db->setEntity(entity(0x110, HxDbEntity::kLine, kDoor, {{0, 0, 0}, {0, 2, 0}}));
  // A block that places itself is drawn without the reference that would never end.
  HxDbEntity itself = entity(0x111, HxDbEntity::kBlockReference, kDoor, {{1, 0, 0}});
  itself.block = kDoor;
  db->setEntity(itself);
  for (HxDbHandle handle : {HxDbHandle(0x105), HxDbHandle(0x106)}) {
    HxDbEntity reference = entity(handle, HxDbEntity::kBlockReference, kModelSpace, {{double(handle - 0x100), 0, 0}});
    reference.block = kDoor;
    reference.rotation = 0.5;
    db->setEntity(reference);
  }
  HxDbEntity title = entity(0x120, HxDbEntity::kText, kPaperSpace, {{10, 10, 0}});
  title.height = 5;
  title.text = L"Plan";
  db->setEntity(title);
  return db;
}

class DrawingEntities : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }

  static HxSkModelId viewModel(const HxSkGsDeviceId& device, std::size_t view)
  {
    return device.openObject()->getViews().at(view).openObject()->getModels().front();
  }
};

TEST_F(DrawingEntities, EntitiesSurviveTheStoredFormAndDamagedOnesAreErrors)
{
  const auto db = drawing();
  const HxDbDatabase again = HxDbDatabase::fromBytes(db->toBytes());
  const std::vector<HxDbEntity> entities = again.entitiesOf(kModelSpace);
  ASSERT_EQ(entities.size(), 7u);
  EXPECT_EQ(entities[1].kind, HxDbEntity::kCircle);
  EXPECT_EQ(entities[1].color, 0xFF0000u);
  EXPECT_FALSE(entities[1].byLayer);
  EXPECT_EQ(entities[0].layer, kWalls);
  EXPECT_TRUE(entities[3].closed);
  EXPECT_EQ(again.entitiesOf(kPaperSpace).front().text, HxString(L"Plan"));
  EXPECT_EQ(again.getLayerRecord(kWalls).name, HxString(L"Walls"));
  EXPECT_EQ(again.blockTableRecordName(kDoor), HxString(L"Door"));

  // Damaged data is an error that names the entity, not a wrong drawing.
  HxDbDatabase damaged = again;
  damaged.setObject(0x100, L"AcDbLine", "0,0 10,0");
  EXPECT_THROW(damaged.getEntity(0x100), HxError);
  EXPECT_THROW(damaged.entitiesOf(kModelSpace), HxError);
  EXPECT_THROW(again.getEntity(kWalls), HxError) << "a layer is no entity";
}

TEST_F(DrawingEntities, EntitiesThatDrawNothingAreRefused)
{
  auto db = drawing();
  const std::function<void(HxDbEntity&)> breaks[] = {
      [](HxDbEntity& e) { e.points.pop_back(); }, // a line of one point
      [](HxDbEntity& e) {
        e.kind = HxDbEntity::kCircle;
        e.radius = 0;
      }, // a circle without radius
      [](HxDbEntity& e) {
        e.kind = HxDbEntity::kHatch;
        e.loopCounts = {3};
      },                                                           // loops past the points
      [](HxDbEntity& e) { e.kind = HxDbEntity::kBlockReference; }, // no block
      [](HxDbEntity& e) { e.points[1].x = NAN; },                  // not finite
      [](HxDbEntity& e) { e.owner = kWalls; },                     // owned by no block table record
  };
  for (const auto& breakIt : breaks) {
    HxDbEntity line = db->getEntity(0x100);
    breakIt(line);
    EXPECT_THROW(db->setEntity(line), HxError);
  }
  EXPECT_EQ(db->getEntity(0x100).points[1].x, 10.0) << "a refused entity changes nothing";
}

TEST_F(DrawingEntities, LayoutViewsDrawTheirSpaceAndARefreshFollowsTheDrawing)
{
  const auto db = drawing();
  HxSkDatabaseId target = hxSkGetFactory().createDatabase();
  auto model = HxGsLayoutHelper::setupLayoutViews(db, kModelLayout);
  auto sheet = HxGsLayoutHelper::setupLayoutViews(db, kSheet);
  for (const auto& helper : {model, sheet})
    helper->properties().putAt(L"SkDatabaseID",
                               HxRxVariantValue(std::int64_t(reinterpret_cast<std::intptr_t>(&target))).get());
  const HxSkGsDeviceId modelDevice = model->update();
  const HxSkGsDeviceId sheetDevice = sheet->update();

  const auto drawn = viewModel(modelDevice, 0).openObject();
  ASSERT_EQ(drawn->getEntities().size(), 7u);
  const auto line = drawn->getEntities()[0].openObject();
  ASSERT_FALSE(line->getLayer().isNull());
  EXPECT_EQ(line->getLayer().openObject()->getName(), HxString(L"Walls"));
  EXPECT_EQ(line->getColor(), HxSkColorDef(0, 0, 255)) << "the colour of its layer";
  EXPECT_EQ(drawn->getEntities()[1].openObject()->getColor(), HxSkColorDef(255, 0, 0));
  const HxGeExtents3d arc = drawn->getEntities()[2].openObject()->getExtents();
  EXPECT_NEAR(arc.maxPoint().y, 3.0, 1e-9);
  EXPECT_NEAR(arc.minPoint().x, 0.0, 1e-9) << "a quarter arc from 0 to 90 degrees";

  const HxSkEntityId reference = drawn->getEntities()[5];
  ASSERT_EQ(reference.getType(), kHxSkInsert);
  const HxSkBlockId door = reference.openObjectAsInsert()->getBlock();
  EXPECT_EQ(door.openObject()->getName(), HxString(L"Door"));
  EXPECT_EQ(door.openObject()->getEntities().size(), 1u) << "the reference to itself is left out";
  EXPECT_EQ(drawn->getEntities()[6].openObjectAsInsert()->getBlock(), door) << "one block for both references";
  EXPECT_EQ(reference.openObjectAsInsert()->getRotation(), 0.5);

  // The sheet's paper view shows the sheet's own entities.
  const auto paper = viewModel(sheetDevice, 0).openObject();
  ASSERT_EQ(paper->getEntities().size(), 1u);

  // A later update draws the drawing as it is now, without doubling anything.
  db->removeObject(0x101);
  model->update();
  sheet->update();
  EXPECT_EQ(viewModel(modelDevice, 0).openObject()->getEntities().size(), 6u);
  EXPECT_EQ(target.openObject()->getBlocks().size(), 1u);
  EXPECT_EQ(door.openObject()->getEntities().size(), 1u);
  hxSkGetFactory().removeDatabase(target);
}

// Asked to, a layout device keeps with each entity and layer it makes the handle of the
// drawing's object, where the native properties look for it; otherwise it keeps none.
TEST_F(DrawingEntities, EntitiesAndLayersKeepTheirDrawingHandlesWhenAsked)
{
  const auto db = drawing();
  for (const bool asked : {false, true}) {
    HxSkDatabaseId target = hxSkGetFactory().createDatabase();
    auto model = HxGsLayoutHelper::setupLayoutViews(db, kModelLayout);
    model->properties().putAt(L"SkDatabaseID",
                              HxRxVariantValue(std::int64_t(reinterpret_cast<std::intptr_t>(&target))).get());
    model->properties().putAt(L"WriteUserData", HxRxVariantValue(asked).get());
    const HxSkGsDeviceId device = model->update();
    const HxSkRegAppId app = target.openObject(HxSk::kForWrite)->registerApp(L"ExGsLumisteDevice");
    const auto line = viewModel(device, 0).openObject()->getEntities()[0].openObject();
    const auto handleOf = [app](const auto& object) {
      HxSkByteUserData data;
      std::uint64_t handle = 0;
      if (!object.getUserData(app, data) || data.getSize() != sizeof handle)
        return std::uint64_t(0);
      std::memcpy(&handle, data.getBytes().data(), sizeof handle);
      return handle;
    };
    EXPECT_EQ(handleOf(*line), asked ? 0x100u : 0u);
    ASSERT_FALSE(line->getLayer().isNull());
    EXPECT_EQ(handleOf(*line->getLayer().openObject()), asked ? std::uint64_t(kWalls) : 0u);
    hxSkGetFactory().removeDatabase(target);
  }
}

// A layout set up on a device draws by that device's properties: the database it names, the
// user data it asks for.
TEST_F(DrawingEntities, LayoutDrawsByTheSettingsOfItsDevice)
{
  const auto db = drawing();
  HxSkDatabaseId target = hxSkGetFactory().createDatabase();
  const HxGsBaseVectorizeDevicePtr device = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  device->properties().putAt(L"SkDatabaseID",
                             HxRxVariantValue(std::int64_t(reinterpret_cast<std::intptr_t>(&target))).get());
  device->properties().putAt(L"WriteUserData", HxRxVariantValue(true).get());
  auto model = HxGsLayoutHelper::setupLayoutViews(db, kModelLayout, device);
  EXPECT_EQ(model->gsDevice().get(), device.get());
  EXPECT_EQ(&model->properties(), &device->properties());

  const HxSkGsDeviceId made = model->update();
  EXPECT_EQ(target.openObject()->getGsDevices(), std::vector<HxSkGsDeviceId>{made});
  const auto line = viewModel(made, 0).openObject()->getEntities()[0].openObject();
  const HxSkRegAppId app = target.openObject(HxSk::kForWrite)->registerApp(L"ExGsLumisteDevice");
  HxSkByteUserData data;
  EXPECT_TRUE(line->getUserData(app, data)) << "the device asked for user data";
  hxSkGetFactory().removeDatabase(target);
}

// A layout device told of no database has nowhere to draw: a clear error, and nothing made.
TEST_F(DrawingEntities, DeviceWithoutDatabaseIsAnError)
{
  const auto db = drawing();
  HxSkDatabaseId target = hxSkGetFactory().createDatabase();
  auto model = HxGsLayoutHelper::setupLayoutViews(db, kModelLayout);
  try {
    model->update();
    FAIL() << "drew without a database";
  } catch (const HxError& error) {
    EXPECT_EQ(error.code(), kNullObjectPointer);
  }
  EXPECT_TRUE(model->device().isNull());
  EXPECT_TRUE(target.openObject()->getGsDevices().empty());
  hxSkGetFactory().removeDatabase(target);
}

} // namespace

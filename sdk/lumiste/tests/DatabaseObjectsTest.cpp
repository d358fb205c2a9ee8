/*
 * Exercises database objects through their ids and the pointers those ids open: which calls need
 * write access, which values are refused and with what error code, and what removal does to
 * objects that refer to the removed one. Most tests build a small database, change it through
 * opened pointers and read the values back. The tests of saving also write the database to a
 * temporary directory and read it into a second database, where objects are found again by name or
 * position. There the first database is filled in an inner scope, so its opened pointers are gone
 * before the file is read.
 */
#include "SdkSession.h"
#include "TestFiles.h"

#include <cmath>
#include <cstring>

using Objects = SdkSession;

namespace {

// Three points in the plane z = 0. Valid face indexes are therefore 0 to 2, a mesh of 1 by 3 fits
// exactly, and the largest corner of the extents is (1, 1, 0).
const std::vector<HxGePoint3d> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

} // namespace

// Write access is settled when an id is opened: without a mode the pointer is for reading, and a
// changing call through it reports eHxSkNotOpenedForWrite. Failures are reported in two ways here:
// openObject gives a null pointer and fills the optional result, while a call on an object raises
// an error that errorOf turns into a code.
TEST_F(Objects, OpenModesAndEmptyPointers)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  const auto readOnly = model.openObject();
  EXPECT_EQ(errorOf([&] { readOnly->appendEntity(hx("E")); }), eHxSkNotOpenedForWrite);
  EXPECT_EQ(errorOf([&] { db.openObject()->createLayer(hx("L")); }), eHxSkNotOpenedForWrite);

  HxSkResult result = eHxSkOk;
  // A default-constructed id belongs to no database. Opening it must not raise an error by itself;
  // the reason is found in the result argument.
  const HxSkSmartPtr<HxSkModel> none = HxSkModelId().openObject(HxSk::kForRead, &result);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(result, eHxSkNullObjectPtr);
  // Calling through the empty pointer is a reported error and not a crash, so the pointer has to
  // check itself before it hands out the object.
  EXPECT_EQ(errorOf([&] { none->getName(); }), eHxSkNullObjectPtr);

  // An id of one kind does not open as another.
  EXPECT_TRUE(HxSkLayerId(model.database(), model.getHandle()).openObject().isNull());

  // An object erased while open reports it instead of touching freed data.
  const auto writable = model.openObject(HxSk::kForWrite);
  const HxSkEntityId entity = writable->appendEntity(hx("E"));
  // The entity is opened before the model removes it, so the pointer outlives its object. Opening
  // it after the removal would test the id and not the pointer.
  const auto opened = entity.openObject(HxSk::kForWrite);
  writable->removeEntity(entity);
  EXPECT_EQ(errorOf([&] { opened->getName(); }), eHxSkInvalidObjectId);
  // A changing call must find out about the erasure just as the reading call above does, before it
  // stores any geometry.
  EXPECT_EQ(errorOf([&] { opened->appendPolyline(kTriangle); }), eHxSkInvalidObjectId);
}

// Follows entities from their owner down to their geometry. A model and a block can both own
// entities, and the id of an entity tells which kind of owner it has: the getter for the other
// kind gives a null id.
TEST_F(Objects, EntitiesGeometryAndOwners)
{
  const HxSkDatabaseId db = newDatabase();
  const auto database = db.openObject(HxSk::kForWrite);
  const HxSkModelId model = database->createModel(hx("Model"));
  const HxSkBlockId block = database->createBlock(hx("Block"));
  const HxSkEntityId inModel = model.openObject(HxSk::kForWrite)->appendEntity(hx("Slab"));
  const HxSkEntityId inBlock = block.openObject(HxSk::kForWrite)->appendEntity(hx("Leaf"));
  EXPECT_EQ(inModel.getOwnerModel(), model);
  EXPECT_TRUE(inModel.getOwnerBlock().isNull());
  EXPECT_EQ(inBlock.getOwnerBlock(), block);
  EXPECT_EQ(model.openObject()->findEntity(hx("Slab")), inModel);
  // The entity exists in the same database, but the block owns it. Removal goes by the owner, so a
  // model can't remove it.
  EXPECT_EQ(errorOf([&] { model.openObject(HxSk::kForWrite)->removeEntity(inBlock); }), eHxSkInvalidObjectId);

  const auto entity = inModel.openObject(HxSk::kForWrite);
  // A new entity starts on layer "0", which a new database already has, and inherits its colour.
  EXPECT_EQ(entity->getLayer(), database->findLayer(hx("0")));
  EXPECT_EQ(entity->getColor().getType(), HxSkColorDef::kInherited);
  // A face list holds a corner count followed by that many point indexes, so {3, 0, 1, 2} is one
  // triangle.
  const HxSkGeometryDataId shell = entity->appendShell(kTriangle, {3, 0, 1, 2});
  // One row of three columns uses up the three points; the product of the two sizes must equal the
  // number of points, as the refused 2 by 2 mesh below shows.
  const HxSkGeometryDataId mesh = entity->appendMesh(1, 3, kTriangle);
  const HxSkGeometryDataId line = entity->appendPolyline(kTriangle);
  const HxSkGeometryDataId cloud = entity->appendPointCloud(kTriangle, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
  // The list keeps the order of the append calls. Other tests rely on this when they pick a
  // geometry by its position after a reload.
  EXPECT_EQ(entity->getGeometryDataList(), (std::vector<HxSkGeometryDataId>{shell, mesh, line, cloud}));
  EXPECT_EQ(shell.openAsShell()->getFacesCount(), 1u);
  EXPECT_EQ(mesh.openAsMesh()->getColumns(), 3u);
  EXPECT_EQ(line.openAsPolyline()->getPoints().at(1), HxGePoint3d(1, 0, 0));
  EXPECT_EQ(cloud.openAsPointCloud()->getColors().at(2), (HxSkRGBColor{0, 0, 255}));
  EXPECT_EQ(entity->getExtents().maxPoint(), HxGePoint3d(1, 1, 0));

  HxSkResult result = eHxSkOk;
  // The id is valid but names a shell, so the code is eHxSkInvalidInput and not the
  // eHxSkNullObjectPtr that an empty id gives.
  EXPECT_TRUE(shell.openAsMesh(HxSk::kForRead, &result).isNull());
  EXPECT_EQ(result, eHxSkInvalidInput);

  struct Bad
  {
    const char* name;
    // The calls are stored here and run in the loop below. They capture by reference, so the
    // entity, the ids and the NaN must still be in scope at that point.
    std::function<void()> append;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Bad bad[] = {
      {"face index past the points",
       [&] {
         // The points are numbered 0 to 2, so index 3 is the first one out of range.
         entity->appendShell(kTriangle, {3, 0, 1, 3});
       }},
      {"mesh size", [&] { entity->appendMesh(2, 2, kTriangle); }},
      {"colour count",
       [&] {
         // One colour is given for three points; the append above passes three.
         entity->appendPointCloud(kTriangle, {{1, 2, 3}});
       }},
      {"NaN vertex",
       [&] {
         // A single coordinate that is not a number is enough to refuse the whole polyline.
         entity->appendPolyline({{0, 0, 0}, {nan, 0, 0}});
       }},
      {"replace with bad faces",
       [&] {
         // The count promises three corners but only two indexes follow. Replacing the shape of an
         // existing shell is checked like appending a new one.
         shell.openAsShell(HxSk::kForWrite)->setShell(kTriangle, {3, 0, 1});
       }},
      {"point size", [&] { cloud.openAsPointCloud(HxSk::kForWrite)->setPointSize(4); }},
  };
  for (const Bad& b : bad)
    EXPECT_EQ(errorOf(b.append), eHxSkInvalidInput) << b.name;
  // The refused appends must leave nothing half made behind, so the count is still the four
  // geometries appended above.
  EXPECT_EQ(entity->getGeometryDataList().size(), 4u);

  entity->removeGeometryData(mesh);
  // The id of a removed geometry can still be asked for its type and answers 0 instead of raising
  // an error.
  EXPECT_EQ(mesh.getType(), 0);
  // The statistic counts the geometries left in the database: four less the removed mesh.
  EXPECT_EQ(database->getStatistic().getCount(HxSkDatabaseStatistic::kGeometries), 3u);
}

// Looks up the named objects that a new database already contains, then tries to take names twice,
// by creating and by renaming. The second half checks values of materials and linetypes.
TEST_F(Objects, TablesHaveUniqueNames)
{
  const auto db = newDatabase().openObject(HxSk::kForWrite);
  for (const char* name : {"0"})
    EXPECT_FALSE(db->findLayer(hx(name)).isNull());
  EXPECT_FALSE(db->findLinetype(hx("Continuous")).isNull());
  EXPECT_FALSE(db->findTextStyle(hx("Standard")).isNull());
  EXPECT_FALSE(db->findMaterial(hx("Global")).isNull());

  const HxSkLayerId walls = db->createLayer(hx("Walls"));
  EXPECT_EQ(errorOf([&] { db->createLayer(hx("Walls")); }), eHxSkDuplicateName);
  EXPECT_EQ(errorOf([&] { walls.openObject(HxSk::kForWrite)->setName(hx("0")); }), eHxSkDuplicateName);
  walls.openObject(HxSk::kForWrite)->setName(hx("Walls")); // its own name is fine
  // Layer "0" and "Walls". The refused second creation must not have added a third.
  EXPECT_EQ(db->getLayers().size(), 2u);

  const auto material = db->createMaterial(hx("Glass")).openObject(HxSk::kForWrite);
  // Opacity has an upper limit below 1.5, and the value is checked when it is set.
  EXPECT_EQ(errorOf([&] { material->setOpacity(1.5); }), eHxSkInvalidInput);
  material->setOpacity(0.25);
  EXPECT_EQ(material->getOpacity(), 0.25);
  const auto dashed = db->createLinetype(hx("Dashed")).openObject(HxSk::kForWrite);
  dashed->setPattern({0.5, -0.25, 0.0});
  // Gaps are negative and dots are zero, so the length adds absolute values: 0.5 + 0.25 + 0 =
  // 0.75. A plain sum would give 0.25. These fractions are exact in binary, which allows comparing
  // with equality.
  EXPECT_EQ(dashed->getPatternLength(), 0.75);
}

// Options are addressed by number, and the overload chosen by the argument's type must fit the
// type of the option. The calls return a result code instead of raising an error, so the test
// compares return values directly and has no need of errorOf.
TEST_F(Objects, DeviceOptionsKeepTheirTypes)
{
  const auto db = newDatabase().openObject(HxSk::kForWrite);
  const auto device = db->createGsDevice(hx("Device")).openObject(HxSk::kForWrite);
  // Each code accepts its own type only; a value set is the value read.
  const std::vector<int> boolCodes = {0, 1, 2, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17, 19, 21, 28, 30, 31, 36, 38};
  // The three lists don't overlap. Codes 3 and 11 are in none of them.
  const std::vector<int> uintCodes = {14, 15, 18, 20, 24, 26, 27, 29, 32, 35, 37};
  const std::vector<int> doubleCodes = {10, 22, 23, 25, 33, 34};
  for (int code : boolCodes) {
    bool v = false;
    ASSERT_EQ(device->getOption(code, v), eHxSkOk) << code;
    // Writes the opposite of the current value, so the check can't pass just because the default
    // was already right.
    EXPECT_EQ(device->setOption(code, !v), eHxSkOk);
    // Starts as the old value: a read that reports success but writes nothing would be caught by
    // the comparison below.
    bool back = v;
    device->getOption(code, back);
    EXPECT_EQ(back, !v) << code;
    double wrong = 0;
    EXPECT_EQ(device->getOption(code, wrong), eHxSkWrongOptionType) << code;
  }
  for (int code : uintCodes) {
    // The value needs 24 bits, so storing it in 16 would lose its upper part and fail the
    // comparison.
    EXPECT_EQ(device->setOption(code, std::uint32_t(0xABCDEF)), eHxSkOk);
    std::uint32_t v = 0;
    EXPECT_EQ(device->getOption(code, v), eHxSkOk);
    EXPECT_EQ(v, 0xABCDEFu) << code;
  }
  for (int code : doubleCodes) {
    EXPECT_EQ(device->setOption(code, 0.125), eHxSkOk);
    double v = 0;
    device->getOption(code, v);
    EXPECT_EQ(v, 0.125) << code;
  }
  // The casts choose the overload. A plain literal 8 is an int and wouldn't select the 16-bit one
  // by itself.
  EXPECT_EQ(device->setOption(HxSkGsDevice::MaxRegenThreads, std::int16_t(8)), eHxSkOk);
  // A negative value shows that the sign survives the round trip.
  EXPECT_EQ(device->setOption(HxSkGsDevice::UseLutPalette, std::int32_t(-1)), eHxSkOk);
  std::int32_t lut = 0;
  EXPECT_EQ(device->getOption(HxSkGsDevice::UseLutPalette, lut), eHxSkOk);
  EXPECT_EQ(lut, -1);

  double untouched = 7;
  // The highest code in the lists above is 38, so 39 is just past them; -1 tests the other end.
  EXPECT_EQ(device->getOption(39, untouched), eHxSkUnknownOption);
  EXPECT_EQ(device->getOption(-1, untouched), eHxSkUnknownOption);
  // A code past 16 bits is unknown, not the option its low bits name.
  EXPECT_EQ(device->getOption(0x10000 + HxSkGsDevice::SSAORadius, untouched), eHxSkUnknownOption);
  // Adding 0x10000 leaves the low 16 bits equal to a real option. A narrowing conversion before
  // the lookup would therefore change that option instead of refusing the code.
  EXPECT_EQ(device->setOption(0x10000 + HxSkGsDevice::SSAORadius, 1.0), eHxSkUnknownOption);
  // None of the three failed reads above may write to its output argument.
  EXPECT_EQ(untouched, 7);
  // The code is known this time but the type is not the option's, which gives a different error
  // from an unknown code.
  EXPECT_EQ(device->setOption(HxSkGsDevice::SSAORadius, true), eHxSkWrongOptionType);

  // Line smoothing also has accessors of its own, and is off on a new device.
  EXPECT_FALSE(device->getLineSmoothing());
  device->setLineSmoothing(true);
  EXPECT_TRUE(device->getLineSmoothing());
}

// Checks sample entries of the default palette and the one entry that depends on the background.
TEST_F(Objects, DevicePaletteOfColorIndexes)
{
  const auto device = newDatabase().openObject(HxSk::kForWrite)->createGsDevice(hx("D")).openObject(HxSk::kForWrite);
  struct Case
  {
    int index;
    HxSkRGBColor rgb;
  };
  // Named colours, hue and shade steps, greys.
  const Case cases[] = {
      {1, {255, 0, 0}},     {5, {0, 0, 255}},   {9, {192, 192, 192}}, {10, {255, 0, 0}},      {11, {255, 127, 127}},
      {13, {165, 82, 82}},  {19, {38, 19, 19}}, {20, {255, 63, 0}},   {21, {255, 159, 127}},  {30, {255, 127, 0}},
      {130, {0, 255, 255}}, {170, {0, 0, 255}}, {250, {51, 51, 51}},  {255, {255, 255, 255}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(device->getPaletteColor(std::uint8_t(c.index)), c.rgb) << c.index;
  // Index 7 contrasts with the background: black on white here, white on the dark grey set next.
  // Both backgrounds have three equal channels, so the result doesn't depend on the order of the
  // colour bytes.
  device->setBackgroundColor(0x00FFFFFF);
  EXPECT_EQ(device->getPaletteColor(7), (HxSkRGBColor{0, 0, 0}));
  device->setBackgroundColor(0x00202020);
  EXPECT_EQ(device->getPaletteColor(7), (HxSkRGBColor{255, 255, 255}));
}

// Follows the links between devices, views and models. They are held as ids that must belong to
// the same database, and removing an object also has to clear the links to it.
TEST_F(Objects, DevicesAndViews)
{
  const auto db = newDatabase().openObject(HxSk::kForWrite);
  const HxSkModelId model = db->createModel(hx("Model"));
  const auto device = db->createGsDevice(hx("Device")).openObject(HxSk::kForWrite);
  EXPECT_TRUE(device->getActiveView().isNull());
  const HxSkGsViewId first = device->createView(hx("First"));
  const HxSkGsViewId second = device->createView(hx("Second"));
  // The first view created becomes the active one by itself, and creating the second doesn't
  // change that.
  EXPECT_EQ(device->getActiveView(), first);
  device->setActiveView(second);
  EXPECT_EQ(second.getDevice(), device->getId());

  const auto view = second.openObject(HxSk::kForWrite);
  view->addModel(model);
  // Adding a model twice is accepted without an error but keeps a single entry.
  view->addModel(model);
  EXPECT_EQ(view->getModels().size(), 1u);
  view->setRenderMode(HxSkGsView::kGouraudShaded);
  EXPECT_EQ(view->getRenderMode(), HxSkGsView::kGouraudShaded);
  // The cast makes a value that no render mode has. The setter has to check it, since the type
  // alone doesn't keep it out.
  EXPECT_EQ(errorOf([&] { view->setRenderMode(HxSkGsView::RenderMode(42)); }), eHxSkInvalidInput);

  const auto other = newDatabase().openObject(HxSk::kForWrite);
  // A perfectly valid view, but of another database. Handles may coincide between databases, so
  // the check has to compare the database as well.
  const HxSkGsViewId foreign = other->createGsDevice(hx("D")).openObject(HxSk::kForWrite)->createView();
  EXPECT_EQ(errorOf([&] { device->setActiveView(foreign); }), eHxSkInvalidObjectId);
  EXPECT_EQ(errorOf([&] { view->addModel(other->createModel(hx("M"))); }), eHxSkInvalidObjectId);

  db->removeModel(model);
  // Removing the model also takes it out of the view, through a view pointer that was opened
  // before the removal.
  EXPECT_TRUE(view->getModels().empty());
  device->removeView(second);
  // The removed view was the active one; the device falls back to the view that remains.
  EXPECT_EQ(device->getActiveView(), first);
}

// User data is stored under the id of a registered application. Registering a name again gives the
// id it already has, and looking up an unknown name gives 0, which is not an id.
TEST_F(Objects, UserDataNeedsARegisteredApplication)
{
  const auto db = newDatabase().openObject(HxSk::kForWrite);
  const auto entity = db->createModel(hx("M")).openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
  const HxSkRegAppId app = db->registerApp(hx("Viewer"));
  EXPECT_EQ(db->registerApp(hx("Viewer")), app);
  EXPECT_EQ(db->findRegisteredApp(hx("Viewer")), app);
  EXPECT_EQ(db->findRegisteredApp(hx("Other")), 0u);
  // Only one application is registered, so the next number belongs to nobody.
  EXPECT_EQ(errorOf([&] { entity->setUserData(app + 1, HxSkByteUserData()); }), eHxSkInvalidInput);

  const std::uint32_t index = 5;
  entity->setUserData(app, HxSkByteUserData(&index, sizeof index));
  entity->setUserData(app, HxSkByteUserData(&index, sizeof index)); // replaces, does not add
  HxSkByteUserData back;
  ASSERT_TRUE(entity->getUserData(app, back));
  EXPECT_EQ(back.getSize(), 4u);
  // Four bytes and not eight: the second call replaced the data of the first, and the statistic
  // follows.
  EXPECT_EQ(db->getStatistic().getAttributesSize(), 4u);
  entity->removeUserData(app);
  EXPECT_FALSE(entity->getUserData(app, back));
}

// A linetype and the other table objects keep user data as an entity does, and a saved
// stream keeps it.
TEST_F(Objects, TableObjectUserDataNeedsARegisteredApplicationAndIsSaved)
{
  // The directory is used for the saved file and removed in the last line of the test. A failed
  // ASSERT returns earlier and leaves it in place.
  const auto dir = freshTempDir("lumiste_linetype_user_data_test");
  const std::wstring path = (dir / "linetype.lsf").wstring();
  const std::uint64_t handle = 0x1F2E;
  {
    const auto db = newDatabase().openObject(HxSk::kForWrite);
    const HxSkRegAppId app = db->registerApp(hx("Importer"));
    auto dashed = db->createLinetype(hx("Dashed")).openObject(HxSk::kForWrite);
    EXPECT_EQ(errorOf([&] { dashed->setUserData(app + 1, HxSkByteUserData()); }), eHxSkInvalidInput);
    // Zero is what findRegisteredApp answers for an unknown name, so an unchecked lookup result is
    // refused here.
    EXPECT_EQ(errorOf([&] { dashed->setUserData(0, HxSkByteUserData()); }), eHxSkInvalidInput);
    HxSkByteUserData back;
    EXPECT_FALSE(dashed->getUserData(app, back));
    const std::uint32_t first = 7;
    dashed->setUserData(app, HxSkByteUserData(&first, sizeof first));
    // The new data is longer than the old, four bytes becoming eight. The size checked below would
    // be 12 if data were appended, or 4 if the old size were kept.
    dashed->setUserData(app, HxSkByteUserData(&handle, sizeof handle)); // replaces, does not add
    ASSERT_TRUE(dashed->getUserData(app, back));
    EXPECT_EQ(back.getSize(), sizeof handle);
    // Ends the opening for write, so that the next statement works through a fresh pointer opened
    // for reading only.
    dashed.release();
    EXPECT_EQ(errorOf([&] { db->findLinetype(hx("Dashed")).openObject()->setUserData(app, HxSkByteUserData()); }),
              eHxSkNotOpenedForWrite);
    // Three different numbers, 0x1F2E, 0x1F2F and 0x1F30, so data that ended up on the wrong
    // object is noticed.
    const std::uint64_t layerHandle = handle + 1, modelHandle = handle + 2;
    db->createLayer(hx("Walls")).openObject(HxSk::kForWrite)->setUserData(app, HxSkByteUserData(&layerHandle, 8));
    db->createModel(hx("Model")).openObject(HxSk::kForWrite)->setUserData(app, HxSkByteUserData(&modelHandle, 8));
    db->writeFile(HxString(path.c_str()));
  }
  const auto reread = hxSkGetFactory().readFile(HxString(path.c_str())).openObject();
  // The application is looked up by name again; the id from the first database isn't assumed to
  // hold in the second.
  const HxSkRegAppId importer = reread->findRegisteredApp(hx("Importer"));
  HxSkByteUserData layerData, modelData;
  ASSERT_TRUE(reread->findLayer(hx("Walls")).openObject()->getUserData(importer, layerData));
  ASSERT_TRUE(reread->getModels().front().openObject()->getUserData(importer, modelData));
  // Compares only the first stored byte, which is the lowest one on a little-endian machine: 0x2F
  // for the layer and 0x30 for the model.
  EXPECT_EQ(layerData.getBytes().front(), std::uint8_t(handle + 1));
  EXPECT_EQ(modelData.getBytes().front(), std::uint8_t(handle + 2));
  HxSkByteUserData back;
  ASSERT_TRUE(
      reread->findLinetype(hx("Dashed")).openObject()->getUserData(reread->findRegisteredApp(hx("Importer")), back));
  std::uint64_t read = 0;
  // An ASSERT, because the copy below reads eight bytes and must not run past shorter data.
  ASSERT_EQ(back.getSize(), sizeof read);
  // Copies the bytes instead of casting the pointer, as a byte buffer gives no promise of
  // alignment for a 64-bit integer.
  std::memcpy(&read, back.getBytes().data(), sizeof read);
  EXPECT_EQ(read, handle);
  std::filesystem::remove_all(dir);
}

// Needs no database, so it doesn't use the session fixture. It checks default values, then sets
// values through the base class and calls the stored callback the way an importer would.
TEST(ImportParams, DefaultsAndChooseFeedback)
{
  const HxSkStlImportParams stl;
  // Packs three switches into one number, so a single comparison covers them. The expected 3 is 1
  // + 2: the first two are on and vertex normals are off.
  const unsigned flag = (stl.getFixNormals() ? 1 : 0) | (stl.getUnifyDuplicatedVertices() ? 2 : 0) |
                        (stl.getCalcNormalsAtVertices() ? 4 : 0);
  EXPECT_EQ(flag, 3u);
  EXPECT_TRUE(HxSkRcsImportParams().getImportAsRcsPointCloud());
  EXPECT_FALSE(HxSkPointCloudImportParams().getImportAsRcsPointCloud());

  HxSkDwgImportParams dwg;
  HxSkBaseImportParams* base = &dwg;
  base->setFilePath(hx("/tmp/a.dwg"));
  dwg.setDCRect(HxSkDCRect(0, 800, 600, 0));
  // The height comes from the last two arguments, 600 and 0; the 800 belongs to the width.
  EXPECT_EQ(dwg.getDCRect().height(), 600);
  // The parameters for importing are not also parameters for appending, so the cast through the
  // base gives null.
  EXPECT_EQ(dynamic_cast<HxSkBaseAppendParams*>(base), nullptr);

  // A static local can be used in a lambda without capturing it, and a lambda without captures
  // converts to a plain function pointer.
  static int calls = 0;
  base->setFeedbackForChooseCallback([](HxSkFilerFeedbackForChooseObject& request) {
    ++calls;
    // Works on the list inside the request and not on a copy. The caller sees the emptied list
    // after the callback returns.
    request.getFilerFeedbackItemForChooseArrayPtr()->clear();
  });
  HxSkFilerFeedbackForChooseObject request(hx("Views"));
  request.getFilerFeedbackItemForChooseArrayPtr()->push_back(HxSkFilerFeedbackItemForChoose(hx("Sheets\\A1"), true));
  base->getFeedbackForChooseCallback()(request);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(request.getFilerFeedbackItemForChooseArray().size(), 0u);
}

// A layer, a device and a view are changed, saved and read again. Settings left alone are checked
// too, since a reader could just as well lose a default.
TEST_F(Objects, LayerAndDeviceSettingsSurviveASavedStream)
{
  const auto dir = freshTempDir("lumiste_layer_test");
  const std::wstring path = (dir / "layers.lsf").wstring();
  {
    const HxSkDatabaseId db = newDatabase();
    const auto walls = db.openObject(HxSk::kForWrite)->createLayer(hx("Walls")).openObject(HxSk::kForWrite);
    EXPECT_EQ(walls->getLineWeight().getType(), HxSkLineWeightDef::kDefault);
    EXPECT_EQ(walls->getTransparency().getType(), HxSkTransparencyDef::kDefault);
    walls->setLineWeight(HxSkLineWeightDef(255));
    walls->setTransparency(HxSkTransparencyDef(0.375));
    walls->setTotallyInvisible(true);
    walls->setByBlock(true);
    const auto device = db.openObject(HxSk::kForWrite)->createGsDevice(hx("D")).openObject(HxSk::kForWrite);
    // A new device has a full palette of 256 entries. Setting one replaces it as a whole, so three
    // entries remain after the call below.
    EXPECT_EQ(device->getLogicalPalette().size(), 256u);
    const std::uint32_t palette[] = {0x0000FF, 0x00FF00, 0xFF0000};
    // An empty palette is refused, and the device keeps the one it has.
    EXPECT_EQ(device->setLogicalPalette(palette, 0), eHxSkInvalidInput);
    EXPECT_EQ(device->setLogicalPalette(palette, 3), eHxSkOk);
    device->setLineWeightConfiguration(HxSkGsDevice::kLineJoinStyle, 1);
    const auto view = device->createView().openObject(HxSk::kForWrite);
    view->hideLayer(db.openObject()->findLayer(hx("Walls")));
    // Hiding the same layer again is accepted and leaves one entry, as adding a model twice does.
    view->hideLayer(db.openObject()->findLayer(hx("Walls")));
    EXPECT_EQ(view->getHiddenLayers().size(), 1u);
    // Selectors are checked as well as values: 3 is not a line weight setting.
    EXPECT_EQ(errorOf([&] { device->setLineWeightConfiguration(3, 1); }), eHxSkInvalidInput);
    db.openObject()->writeFile(HxString(path.c_str()));
  }
  const auto reread = hxSkGetFactory().readFile(HxString(path.c_str())).openObject();
  const auto device = reread->getGsDevices().front().openObject();
  EXPECT_EQ(device->getLogicalPalette(), (std::vector<std::uint32_t>{0x0000FF, 0x00FF00, 0xFF0000}));
  // Index 1 is red in the default palette, so green proves that colours now come from the palette
  // that was set. Green is the middle byte and reads the same in either byte order.
  EXPECT_EQ(device->getPaletteColor(1).green, 255);
  EXPECT_EQ(device->getLineWeightConfiguration(HxSkGsDevice::kLineJoinStyle), 1);
  // This one was never set; it has to come back as the default 4.
  EXPECT_EQ(device->getLineWeightConfiguration(HxSkGsDevice::kLineCapStyle), 4);
  const HxSkLayerId wallsId = reread->findLayer(hx("Walls"));
  // The view stores the layer as a reference, which must lead to the layer of the new database
  // after the reload.
  EXPECT_TRUE(device->getViews().front().openObject()->isLayerHidden(wallsId));
  const auto walls = wallsId.openObject();
  EXPECT_EQ(walls->getLineWeight(), HxSkLineWeightDef(255));
  EXPECT_EQ(walls->getTransparency().getValue(), 0.375);
  EXPECT_TRUE(walls->isTotallyInvisible());
  EXPECT_TRUE(walls->isByBlock());
  std::filesystem::remove_all(dir);
}

// Goes through the appearance of a whole entity in three steps: the defaults, values that are
// refused, and values that are saved. The text style and the linetype are changed along the way
// because the entity's look can refer to them.
TEST_F(Objects, EntityAppearanceIsCheckedAndSurvivesASavedStream)
{
  const auto dir = freshTempDir("lumiste_entity_look_test");
  const std::wstring path = (dir / "look.lsf").wstring();
  {
    const HxSkDatabaseId db = newDatabase();
    const auto database = db.openObject(HxSk::kForWrite);
    const HxSkTextStyleId style = database->createTextStyle(hx("Notes"));
    {
      const auto notes = style.openObject(HxSk::kForWrite);
      notes->setFlag(HxSkTextStyle::kUpsideDown, true);
      // After the typeface come bold, italic, character set and pitch, in the order in which
      // getFont returns them below.
      notes->setFont(hx("Serif"), true, false, 1, 34);
      notes->setAlignmentMode(7);
      notes->setWidthFactor(0.75);
      // Zero is refused, as it would squeeze the text to no width at all.
      EXPECT_EQ(errorOf([&] { notes->setWidthFactor(0); }), eHxSkInvalidInput);
      EXPECT_EQ(errorOf([&] { notes->setAlignmentMode(15); }), eHxSkInvalidInput);
    }
    const HxSkLinetypeId dashed = database->createLinetype(hx("Dashed"));
    dashed.openObject(HxSk::kForWrite)->setScaledToFit(true);
    const auto model = database->createModel(hx("Model")).openObject(HxSk::kForWrite);
    const auto entity = model->appendEntity(hx("E")).openObject(HxSk::kForWrite);
    const HxSkGeometryDataId shell = entity->appendShell(kTriangle, {3, 0, 1, 2});
    // Moves the shell into a sub-entity of its own. The id of the shell stays usable and serves
    // below to look inside.
    entity->appendSubEntity({shell}).openAsSubEntity(HxSk::kForWrite)->setName(hx("Frame"));
    // A second shell that stays directly in the entity, so there is one at both levels.
    entity->appendShell(kTriangle, {3, 0, 1, 2});

    // Defaults of a new entity.
    EXPECT_EQ(entity->getLineWeight().getType(), HxSkLineWeightDef::kDefault);
    EXPECT_EQ(entity->getTransparency().getType(), HxSkTransparencyDef::kDefault);
    EXPECT_TRUE(entity->getTextStyle().isNull());
    EXPECT_EQ(entity->getLinetypeScale(), 1.0);
    EXPECT_TRUE(entity->getSelectability().getDefault());
    EXPECT_TRUE(entity->getSectionable());
    EXPECT_FALSE(entity->getShowShellNormals());

    // Values out of range are refused and change nothing.
    EXPECT_EQ(errorOf([&] { entity->setTransparency(HxSkTransparencyDef(1.5)); }), eHxSkInvalidInput);
    EXPECT_EQ(errorOf([&] { entity->setLinetypeScale(0.0); }), eHxSkInvalidInput);
    // A comparison such as "scale <= 0" is false for NaN, so the zero case above doesn't cover
    // this one.
    EXPECT_EQ(errorOf([&] { entity->setLinetypeScale(NAN); }), eHxSkInvalidInput);
    EXPECT_EQ(errorOf([&] { entity->setTargetDisplayMode(3); }), eHxSkInvalidInput);
    // The length is negative. The switch, the length and the colour are set together, so one bad
    // value refuses the whole call.
    EXPECT_EQ(errorOf([&] { entity->setShowShellNormals(true, -1.0, HxSkRGBColor()); }), eHxSkInvalidInput);
    EXPECT_EQ(entity->getTransparency().getType(), HxSkTransparencyDef::kDefault);

    entity->setLineWeight(HxSkLineWeightDef(13));
    entity->setTransparency(HxSkTransparencyDef(0.25));
    entity->setTextStyle(style);
    HxGeMatrix3d moved;
    moved.setTranslation({1, 2, 3});
    entity->setModelingMatrix(moved);
    entity->setLinetypeScale(0.02);
    entity->setTargetDisplayMode(2);
    entity->setSelectability(HxSkSelectabilityDef(HxSkSelectabilityDef::kFaces));
    entity->setSectionable(false);
    entity->setShadowParameters(false, true);
    // Normals reach the shell inside the sub-entity as well as the entity's own one.
    entity->setShowShellNormals(true, 0.5, HxSkRGBColor{0, 255, 0});
    entity->setShowShellSharpEdges(true, 3, HxSkRGBColor{0, 0, 255});
    double length = 0;
    HxSkRGBColor color;
    // Asks the shell itself and not the entity, which shows that the setting was passed down
    // through the sub-entity.
    EXPECT_TRUE(shell.openAsShell()->getShowNormals(length, color));
    EXPECT_EQ(length, 0.5);
    database->writeFile(HxString(path.c_str()));
  }
  const auto reread = hxSkGetFactory().readFile(HxString(path.c_str())).openObject();
  EXPECT_TRUE(reread->findLinetype(hx("Dashed")).openObject()->getScaledToFit());
  // The model is taken by position, and the one created in this test is the last.
  const auto model = reread->getModels().back().openObject();
  const auto entity = model->getEntities().front().openObject();
  EXPECT_EQ(entity->getLineWeight(), HxSkLineWeightDef(13));
  EXPECT_EQ(entity->getTransparency().getValue(), 0.25);
  EXPECT_EQ(entity->getTextStyle(), reread->findTextStyle(hx("Notes")));
  const auto notes = reread->findTextStyle(hx("Notes")).openObject();
  EXPECT_TRUE(notes->getFlag(HxSkTextStyle::kUpsideDown));
  EXPECT_FALSE(notes->getFlag(HxSkTextStyle::kVertical));
  HxString typeface;
  // Starts as the opposite of what is expected, so the check of bold fails if getFont leaves it
  // alone.
  bool bold = false, italic = true;
  int charset = 0, pitch = 0;
  notes->getFont(typeface, bold, italic, charset, pitch);
  EXPECT_EQ(typeface, hx("Serif"));
  EXPECT_TRUE(bold);
  EXPECT_EQ(pitch, 34);
  EXPECT_EQ(notes->getAlignmentMode(), 7);
  EXPECT_EQ(notes->getWidthFactor(), 0.75);
  // A pure translation takes the origin to its own offset, so one point is enough to check it.
  EXPECT_TRUE(entity->getModelingMatrix().transformPoint({0, 0, 0}).isEqualTo({1, 2, 3}));
  EXPECT_EQ(entity->getLinetypeScale(), 0.02);
  EXPECT_EQ(entity->getTargetDisplayMode(), 2);
  EXPECT_TRUE(entity->getSelectability().getFaces());
  EXPECT_FALSE(entity->getSectionable());
  // Both start as the opposite of the expected values, which also shows that casting and receiving
  // are not swapped.
  bool cast = true, receive = false;
  entity->getShadowParameters(cast, receive);
  EXPECT_FALSE(cast);
  EXPECT_TRUE(receive);
  EXPECT_TRUE(entity->getShowShellNormals());
  EXPECT_TRUE(entity->getShowShellSharpEdges());
  // The sub-entity comes first in the list, before the shell appended after it.
  EXPECT_EQ(entity->getGeometryDataList().front().openAsSubEntity()->getName(), hx("Frame"));
  std::filesystem::remove_all(dir);
}

// Lists of attributes run parallel to the faces or edges of a shell. A list may be shorter than
// the number of elements but not longer, and a list with one bad value is refused as a whole.
TEST_F(Objects, EdgeAndFaceAttributesOfShellsAreCheckedAndSaved)
{
  const auto dir = freshTempDir("lumiste_elements_test");
  const std::wstring path = (dir / "elements.lsf").wstring();
  {
    const HxSkDatabaseId db = newDatabase();
    const auto database = db.openObject(HxSk::kForWrite);
    const HxSkLayerId walls = database->createLayer(hx("Walls"));
    const auto entity =
        database->createModel(hx("Model")).openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
    // Two triangles: two faces, six edges counted face by face.
    const HxSkGeometryDataId id =
        entity->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {3, 0, 1, 2, 3, 0, 2, 3});
    const auto shell = id.openAsShell(HxSk::kForWrite);
    // Each triangle brings three edges, so the diagonal between points 0 and 2 is counted twice: 3
    // + 3 = 6. A list for edges follows this numbering and not that of the distinct edges, of
    // which there are five.
    EXPECT_EQ(shell->getEdgesCount(), 6u);
    EXPECT_EQ(shell->getFaceElementsCount(), 2u);
    EXPECT_TRUE(shell->getFaceColors().empty());
    shell->setFaceColors({HxSkColorDef(255, 0, 0), HxSkColorDef()});
    // One layer for two faces is accepted; the transparencies below are short in the same way.
    shell->setFaceLayers({walls});
    shell->setFaceVisibilities({2, 1});
    shell->setFaceTransparencies({0.5});
    shell->setFaceNormals({{0, 0, 1}, {0, 0, 1}});
    shell->setEdgeVisibilities({1, 1, 1, 2, 2, 2});
    EXPECT_EQ(errorOf([&] { shell->setFaceColors(std::vector<HxSkColorDef>(3)); }), eHxSkInvalidInput) << "three faces";
    // The length is fine here and the value is not: 1 and 2 are accepted above, 3 is refused.
    EXPECT_EQ(errorOf([&] { shell->setEdgeVisibilities({3}); }), eHxSkInvalidInput);
    EXPECT_EQ(errorOf([&] { shell->setFaceTransparencies({1.5}); }), eHxSkInvalidInput);
    EXPECT_EQ(shell->getFaceVisibilities(), (std::vector<int>{2, 1})) << "a refused list changes nothing";
    database->writeFile(HxString(path.c_str()));
  }
  const auto reread = hxSkGetFactory().readFile(HxString(path.c_str())).openObject();
  const auto entity = reread->getModels().back().openObject()->getEntities().front().openObject();
  const auto shell = entity->getGeometryDataList().front().openAsShell();
  EXPECT_EQ(shell->getFaceColors().front(), HxSkColorDef(255, 0, 0));
  // The stored layer must match the one found by name in the reread database, so the reference was
  // resolved there.
  EXPECT_EQ(shell->getFaceLayers().front(), reread->findLayer(hx("Walls")));
  EXPECT_EQ(shell->getFaceVisibilities(), (std::vector<int>{2, 1}));
  EXPECT_EQ(shell->getFaceTransparencies(), std::vector<double>{0.5});
  EXPECT_EQ(shell->getFaceNormals().size(), 2u);
  EXPECT_EQ(shell->getEdgeVisibilities().size(), 6u);
  std::filesystem::remove_all(dir);
}

// Covers what places textures and fill patterns on faces, for shells and meshes, together with
// colours and normals per vertex. The two kinds of list have different rules of length, and the
// refused calls mark where they lie.
TEST_F(Objects, MapperCoordinatesFaceMappersAndFillPatternsAreCheckedAndSaved)
{
  const auto dir = freshTempDir("lumiste_mapping_test");
  const std::wstring path = (dir / "mapping.lsf").wstring();
  const double nan = std::nan("");
  {
    const HxSkDatabaseId db = newDatabase();
    const auto database = db.openObject(HxSk::kForWrite);
    const auto entity =
        database->createModel(hx("Model")).openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
    const auto shell = entity->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {3, 0, 1, 2, 3, 0, 2, 3})
                           .openAsShell(HxSk::kForWrite);
    HxSkHatchPatternDef pattern;
    // Without a pattern the call reports it in its result, and the argument isn't to be relied on.
    EXPECT_NE(shell->getFaceFillPattern(pattern), eHxSkOk) << "no pattern set";
    shell->setMapperCoordinates({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    HxSkMapperDef box;
    box.setProjection(HxSkMapperDef::kBox);
    // A box for the first face and a default mapper for the second. The default one must be kept
    // as an entry, or the count after the reload would be one.
    shell->setFaceMappers({box, HxSkMapperDef()});
    pattern.setName(hx("ANSI31"));
    // The first line has no dashes and the second has a dash and a gap, so an empty and a filled
    // list are both saved.
    pattern.setLines({{0.785398, {0, 0}, {0, 0.125}, {}}, {0.0, {0.5, 0}, {0, 1}, {0.5, -0.25}}});
    shell->setFaceFillPattern(pattern);
    // One origin for two faces, whereas the directions below are given for both.
    shell->setFaceFillOrigins({{2, 3}});
    shell->setFaceFillDirections({{1, 0}, {0, 1}});
    EXPECT_EQ(errorOf([&] { shell->setMapperCoordinates(std::vector<HxGePoint2d>(5)); }), eHxSkInvalidInput)
        << "four vertices";
    EXPECT_EQ(errorOf([&] { shell->setFaceMappers(std::vector<HxSkMapperDef>(3)); }), eHxSkInvalidInput);
    EXPECT_EQ(errorOf([&] { shell->setFaceFillOrigins({{nan, 0}}); }), eHxSkInvalidInput);
    HxSkHatchPatternDef broken;
    // The bad number sits deep inside, in the dashes of a line. The pattern accepts it; the shell
    // refuses it when the pattern is set.
    broken.setLines({{0.0, {0, 0}, {0, 1}, {nan}}});
    EXPECT_EQ(errorOf([&] { shell->setFaceFillPattern(broken); }), eHxSkInvalidInput);
    EXPECT_EQ(shell->getFaceFillOrigins().size(), 1u) << "a refused list changes nothing";

    const auto mesh =
        entity->appendMesh(2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}).openAsMesh(HxSk::kForWrite);
    // Two coordinates for a mesh of four vertices: mapper coordinates may be fewer than the
    // vertices, unlike the colours and normals below.
    mesh->setMapperCoordinates({{0, 0}, {0.5, 0.5}});
    mesh->setFaceMappers({box});
    // Colours and normals per vertex come one per vertex or not at all.
    mesh->setVertexColors({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
    mesh->setVertexNormals(std::vector<HxGeVector3d>(4, HxGeVector3d(0, 0, 1)));
    // The shell has four vertices, so a single colour is neither one per vertex nor an empty list.
    EXPECT_EQ(errorOf([&] { shell->setVertexColors({{1, 2, 3}}); }), eHxSkInvalidInput);
    EXPECT_EQ(errorOf([&] {
                // Four normals, the right number, but one has a coordinate that is not a number.
                shell->setVertexNormals({{0, 0, 1}, {nan, 0, 0}, {0, 0, 1}, {0, 0, 1}});
              }),
              eHxSkInvalidInput);
    EXPECT_TRUE(shell->getVertexColors().empty()) << "a refused list changes nothing";
    database->writeFile(HxString(path.c_str()));
  }
  const auto reread = hxSkGetFactory().readFile(HxString(path.c_str())).openObject();
  const auto geometries =
      reread->getModels().back().openObject()->getEntities().front().openObject()->getGeometryDataList();
  // Geometries keep their order through the save: the shell was appended first and the mesh
  // second.
  const auto shell = geometries.at(0).openAsShell();
  EXPECT_EQ(shell->getMapperCoordinates(), (std::vector<HxGePoint2d>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  ASSERT_EQ(shell->getFaceMappers().size(), 2u);
  EXPECT_EQ(shell->getFaceMappers()[0].projection(), HxSkMapperDef::kBox);
  EXPECT_EQ(shell->getFaceMappers()[1].getType(), HxSkMapperDef::kDefault);
  HxSkHatchPatternDef pattern;
  // An ASSERT, as the checks below read the pattern this call fills in and index its lines.
  ASSERT_EQ(shell->getFaceFillPattern(pattern), eHxSkOk);
  EXPECT_EQ(pattern.getName(), hx("ANSI31"));
  ASSERT_EQ(pattern.getLines().size(), 2u);
  EXPECT_EQ(pattern.getLines()[1].base, HxGePoint2d(0.5, 0));
  EXPECT_EQ(pattern.getLines()[1].dashes, (std::vector<double>{0.5, -0.25}));
  EXPECT_EQ(shell->getFaceFillOrigins(), std::vector<HxGePoint2d>{HxGePoint2d(2, 3)});
  EXPECT_EQ(shell->getFaceFillDirections().size(), 2u);
  const auto mesh = geometries.at(1).openAsMesh();
  EXPECT_EQ(mesh->getMapperCoordinates().size(), 2u);
  EXPECT_EQ(mesh->getFaceMappers().front().projection(), HxSkMapperDef::kBox);
  EXPECT_EQ(mesh->getVertexColors(), (std::vector<HxSkRGBColor>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}));
  EXPECT_EQ(mesh->getVertexNormals(), std::vector<HxGeVector3d>(4, HxGeVector3d(0, 0, 1)));
  std::filesystem::remove_all(dir);
}

// An entity has an appearance of its own and can have separate ones for its faces, edges, texts
// and other parts. A value set for a part must not show up in the entity's own or in another part,
// before or after a save.
TEST_F(Objects, EntityKeepsAndSavesItsAppearancePerPart)
{
  const auto dir = freshTempDir("lumiste_parts_test");
  const std::wstring path = (dir / "parts.lsf").wstring();
  {
    const HxSkDatabaseId db = newDatabase();
    const auto database = db.openObject(HxSk::kForWrite);
    const HxSkLayerId walls = database->createLayer(hx("Walls"));
    const auto entity =
        database->createModel(hx("Model")).openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
    // Without a part the call sets the entity's own colour, the same that kAllParts reads below.
    entity->setColor(HxSkColorDef(0, 255, 0));
    entity->setColor(HxSkColorDef(255, 0, 0), HxSkEntity::kFaces);
    entity->setLineWeight(HxSkLineWeightDef(9), HxSkEntity::kEdges);
    entity->setTransparency(HxSkTransparencyDef(0.5), HxSkEntity::kTexts);
    entity->setLayer(walls, HxSkEntity::kPolylines);
    entity->setVisibility(false, HxSkEntity::kVertices);
    entity->setLinetypeScale(2.0, HxSkEntity::kEdges);
    EXPECT_EQ(entity->getColor(HxSkEntity::kAllParts), HxSkColorDef(0, 255, 0)) << "the entity's own colour";
    // Only the faces were given a colour. The edges answer with a default and don't report the
    // entity's green.
    EXPECT_EQ(entity->getColor(HxSkEntity::kEdges).getType(), HxSkColorDef::kDefault) << "parts are apart";
    // The number 3 is not a part, and reading is refused for it just like writing.
    EXPECT_EQ(errorOf([&] { entity->getColor(HxSkEntity::Part(3)); }), eHxSkInvalidInput);
    // The ranges are those of the whole entity: transparency 2.0 and scale 0.0 are refused for a
    // part too.
    EXPECT_EQ(errorOf([&] { entity->setTransparency(HxSkTransparencyDef(2.0), HxSkEntity::kFaces); }),
              eHxSkInvalidInput);
    EXPECT_EQ(errorOf([&] { entity->setLinetypeScale(0.0, HxSkEntity::kFaces); }), eHxSkInvalidInput);
    database->writeFile(HxString(path.c_str()));
  }
  const auto reread = hxSkGetFactory().readFile(HxString(path.c_str())).openObject();
  const auto entity = reread->getModels().back().openObject()->getEntities().front().openObject();
  EXPECT_EQ(entity->getColor(HxSkEntity::kFaces), HxSkColorDef(255, 0, 0));
  EXPECT_EQ(entity->getColor(), HxSkColorDef(0, 255, 0));
  EXPECT_EQ(entity->getLineWeight(HxSkEntity::kEdges), HxSkLineWeightDef(9));
  // The weight was set for the edges only, so the entity's own is still the default.
  EXPECT_EQ(entity->getLineWeight().getType(), HxSkLineWeightDef::kDefault);
  EXPECT_EQ(entity->getTransparency(HxSkEntity::kTexts).getValue(), 0.5);
  EXPECT_EQ(entity->getLayer(HxSkEntity::kPolylines), reread->findLayer(hx("Walls")));
  EXPECT_FALSE(entity->getVisibility(HxSkEntity::kVertices));
  EXPECT_TRUE(entity->getVisibility(HxSkEntity::kFaces));
  EXPECT_EQ(entity->getLinetypeScale(HxSkEntity::kEdges), 2.0);
  std::filesystem::remove_all(dir);
}

// Lights and cameras are entities of a special type, opened through calls of their own. The test
// sets up a light, lets a view follow a camera, and checks that both the settings and the link
// survive a save and that the link ends with the camera.
TEST_F(Objects, LightAndCameraEntitiesAndTheViewsThatFollowThem)
{
  const auto dir = freshTempDir("lumiste_camera_test");
  const std::wstring path = (dir / "camera.lsf").wstring();
  {
    const HxSkDatabaseId db = newDatabase();
    const auto model = db.openObject(HxSk::kForWrite)->createModel(hx("M")).openObject(HxSk::kForWrite);
    const HxSkEntityId plain = model->appendEntity(hx("E"));
    const HxSkEntityId cameraId = model->appendCamera(hx("C"));
    EXPECT_EQ(plain.getType(), kHxSkEntity);
    EXPECT_EQ(cameraId.getType(), kHxSkCamera);
    // A plain entity opened as a camera gives a null pointer, so the type is checked and not just
    // the handle.
    EXPECT_TRUE(plain.openObjectAsCamera().isNull());
    const auto light = model->appendLight(hx("L")).openObjectAsLight(HxSk::kForWrite);
    light->setLightType(HxSkLightEntity::kSpotLight);
    light->setHotspotAndFalloff(0.25, 0.5);
    // The hotspot has to lie within the falloff; 0.6 is beyond 0.5. The pair is set in one call,
    // so no order of two setters can pass through a bad state.
    EXPECT_EQ(errorOf([&] { light->setHotspotAndFalloff(0.6, 0.5); }), eHxSkInvalidInput);
    EXPECT_EQ(errorOf([&] { light->setLightType(4); }), eHxSkInvalidInput);
    // The getter's result is held in a local value, changed there and handed back. The light is
    // checked only when the whole set is given to it.
    HxSkLightAttenuation attenuation = light->getLightAttenuation();
    attenuation.setAttenuationType(HxSkLightAttenuation::kInverseSquare);
    attenuation.setUseLimits(true);
    // The value object takes an end of 1 before a start of 2; it is the light that refuses it
    // below.
    attenuation.setLimits(2, 1);
    EXPECT_EQ(errorOf([&] { light->setLightAttenuation(attenuation); }), eHxSkInvalidInput)
        << "an end before the start";
    attenuation.setLimits(2, 20);
    light->setLightAttenuation(attenuation);
    HxSkShadowParameters shadows = light->getShadowParameters();
    EXPECT_FALSE(shadows.getShadowsOn());
    shadows.setShadowsOn(true);
    shadows.setShadowMapSize(1024);
    shadows.setShadowMapSoftness(3);
    light->setShadowParameters(shadows);
    const auto camera = cameraId.openObjectAsCamera(HxSk::kForWrite);
    // Position, direction and up vector. The target lies at position plus direction, so the view
    // below looks at z = 10 - 5 = 5.
    camera->setupCamera({0, 0, 10}, {0, 0, -5}, {0, 1, 0});
    camera->setViewParameters(true, 4, 3);
    // A field of no width is refused, while the earlier width of 4 stays and is saved.
    EXPECT_EQ(errorOf([&] { camera->setViewParameters(true, 0, 3); }), eHxSkInvalidInput);
    const HxSkGsViewId view =
        db.openObject(HxSk::kForWrite)->createGsDevice(hx("D")).openObject(HxSk::kForWrite)->createView();
    // Does two things, as the checks show: the view remembers the camera and takes over its target
    // and perspective.
    camera->assignToView(view);
    EXPECT_EQ(view.openObject()->getAssignedCamera(), cameraId);
    EXPECT_EQ(view.openObject()->target(), HxGePoint3d(0, 0, 5));
    EXPECT_TRUE(view.openObject()->isPerspective());
    db.openObject()->writeFile(HxString(path.c_str()));
  }
  const auto reread = hxSkGetFactory().readFile(HxString(path.c_str())).openObject();
  const HxSkGsViewId view = reread->getGsDevices().front().openObject()->getViews().front();
  // The camera is reached through the view, which proves that the saved link leads to an entity of
  // the reread database.
  const HxSkEntityId cameraId = view.openObject()->getAssignedCamera();
  ASSERT_EQ(cameraId.getType(), kHxSkCamera);
  EXPECT_EQ(cameraId.openObjectAsCamera()->getFieldWidth(), 4.0);
  const auto light = reread->getModels().front().openObject()->findEntity(hx("L")).openObjectAsLight();
  EXPECT_EQ(light->getLightType(), HxSkLightEntity::kSpotLight);
  EXPECT_EQ(light->getHotspot(), 0.25);
  EXPECT_EQ(light->getLightAttenuation().getAttenuationType(), HxSkLightAttenuation::kInverseSquare);
  EXPECT_TRUE(light->getLightAttenuation().getUseLimits());
  EXPECT_EQ(light->getLightAttenuation().getEndLimit(), 20.0);
  EXPECT_TRUE(light->getShadowParameters().getShadowsOn());
  EXPECT_EQ(light->getShadowParameters().getShadowMapSize(), 1024);
  EXPECT_EQ(light->getShadowParameters().getShadowMapSoftness(), 3);
  // Removing the camera leaves the view following none.
  reread->getModels().front().openObject(HxSk::kForWrite)->removeEntity(cameraId);
  EXPECT_TRUE(view.openObject()->getAssignedCamera().isNull());
  std::filesystem::remove_all(dir);
}

// A channel of a material is set in one call with its colour or value and its map. The test saves
// such channels, reads them from a copy, and then removes the image a map refers to.
TEST_F(Objects, MaterialChannelsAreWrittenWholeAndSaved)
{
  const HxSkDatabaseId db = newDatabase();
  const auto database = db.openObject(HxSk::kForWrite);
  HxSkRasterImageDesc file;
  file.filePath = hx("wood.png");
  const HxSkRasterImageId wood = database->createRasterImage(hx("Wood"), file);
  const HxSkMaterialId material = database->createMaterial(hx("Oak"));
  {
    const auto m = material.openObject(HxSk::kForWrite);
    HxSkMaterialColor specular;
    specular.setMethod(HxSkMaterialColor::kOverride);
    specular.setColor(HxSkColorDef(10, 20, 30));
    specular.setFactor(0.5);
    m->setSpecular(specular, 0.75);
    HxSkMaterialMap map;
    // Only the image is given; the kind of source follows from it and is read as kRasterImage
    // below.
    map.setSourceRasterImage(wood);
    HxSkTextureMapper mapper;
    mapper.setUTiling(HxSkTextureMapper::kMirror);
    map.setMapper(mapper);
    m->setOpacity(0.25, map);
    HxSkMaterialColor bad;
    // The colour object accepts the NaN. The check happens when the material takes the channel, so
    // the material stays as it was.
    bad.setFactor(std::nan(""));
    EXPECT_EQ(errorOf([&] { m->setAmbient(bad); }), eHxSkInvalidInput);
    EXPECT_EQ(errorOf([&] { m->setSecondaryOpacity(2); }), eHxSkInvalidInput);
  }
  const auto dir = freshTempDir("lumiste_material_test");
  const std::wstring path = (dir / "materials.lsf").wstring();
  database->writeFile(HxString(path.c_str()));
  HxSkDatabaseId copy = hxSkGetFactory().readFile(HxString(path.c_str()));
  ASSERT_FALSE(copy.isNull());
  // The copy is a database of its own beside the first. The material is looked up in it by name,
  // as the id held above still means the original.
  const HxSkMaterialId oak = copy.openObject()->findMaterial(hx("Oak"));
  HxSkMaterialColor specular;
  double gloss = 0;
  oak.openObject()->getSpecular(specular, gloss);
  EXPECT_EQ(specular.getMethod(), HxSkMaterialColor::kOverride);
  EXPECT_EQ(specular.getColor(), HxSkColorDef(10, 20, 30));
  EXPECT_EQ(gloss, 0.75);
  double opacity = 0;
  HxSkMaterialMap map;
  oak.openObject()->getOpacity(opacity, map);
  EXPECT_EQ(opacity, 0.25);
  EXPECT_EQ(map.getSourceType(), HxSkMaterialMap::kRasterImage);
  EXPECT_EQ(map.getMapper().uTiling(), HxSkTextureMapper::kMirror);

  // A map whose image is removed loses its source.
  database->removeRasterImage(wood);
  // Back to the original material: the image was removed there and not in the copy. The variable
  // still holds the map of the copy, so the call must overwrite it.
  material.openObject()->getOpacity(opacity, map);
  EXPECT_EQ(map.getSourceType(), HxSkMaterialMap::kNoSource);
  hxSkGetFactory().removeDatabase(copy);
}

// Replacing the points or the circle of a geometry changes its shape only. Thickness, normal,
// colours and switches set before must still be there afterwards.
TEST_F(Objects, CurveThicknessFillNormalsAndPartColoursSurviveNewShapes)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  const auto entity = model.openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
  const HxSkGeometryDataId line = entity->appendPolyline(kTriangle);
  const HxSkGeometryDataId circle = entity->appendCircle({0, 0, 0}, 1, {0, 0, 1});
  const HxSkGeometryDataId polygon = entity->appendPolygon(kTriangle);
  {
    const auto polyline = line.openAsPolyline(HxSk::kForWrite);
    // The second argument is the switch that getThickness returns through its reference argument.
    polyline->setThickness(2, true);
    polyline->setNormal({1, 0, 0});
    polyline->setColor(HxSkColorDef(1, 2, 3), HxSkGeometryData::kEdges);
    // The new shape comes last on purpose; set earlier, it would show nothing about what is kept.
    polyline->setPoints({{0, 0, 0}, {5, 0, 0}});
  }
  bool filled = false;
  EXPECT_EQ(line.openAsPolyline()->getThickness(filled), 2.0);
  EXPECT_TRUE(filled);
  EXPECT_EQ(line.openAsPolyline()->getNormal(), HxGeVector3d(1, 0, 0));
  EXPECT_EQ(line.openObject()->getColor(HxSkGeometryData::kEdges), HxSkColorDef(1, 2, 3));
  EXPECT_EQ(line.openObject()->getColor(HxSkGeometryData::kFaces).getType(), HxSkColorDef::kDefault);
  {
    const auto disc = circle.openAsCircle(HxSk::kForWrite);
    disc->setThickness(0.5);
    disc->setFilled(true);
    // Here the radius comes last, after the normal, while appendCircle takes it in second place.
    disc->set({1, 1, 0}, {0, 0, 1}, 3);
  }
  EXPECT_EQ(circle.openAsCircle()->getThickness(), 0.5);
  EXPECT_TRUE(circle.openAsCircle()->getFilled());
  polygon.openAsPolygon(HxSk::kForWrite)->setUseInverseNormal(true);
  polygon.openAsPolygon(HxSk::kForWrite)->setPoints(kTriangle);
  EXPECT_TRUE(polygon.openAsPolygon()->getUseInverseNormal());

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The calls are stored first and run in the loop below. The structured binding there gives the
  // name for the failure message.
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"a zero normal",
       [&] {
         // A zero vector has no direction, so it can't serve as a normal.
         line.openAsPolyline(HxSk::kForWrite)->setNormal({0, 0, 0});
       }},
      {"a thickness that is not a number", [&] { circle.openAsCircle(HxSk::kForWrite)->setThickness(nan); }},
      {"a part with no colour of its own",
       [&] { line.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(), HxSkGeometryData::Part(2)); }},
  };
  for (const auto& [name, attempt] : refused)
    EXPECT_EQ(errorOf(attempt), eHxSkInvalidInput) << name;
  // The object is opened for reading only, so this shows that the getter checks the part as well.
  EXPECT_EQ(errorOf([&] { line.openObject()->getColor(HxSkGeometryData::Part(16)); }), eHxSkInvalidInput);
}

// Two separate subjects: the lens and line weights of a view with their limits, then the
// selectability of a block.
TEST_F(Objects, ViewLensAndLineweightsAndContainerSelectability)
{
  const HxSkDatabaseId db = newDatabase();
  const auto database = db.openObject(HxSk::kForWrite);
  const HxSkGsViewId view = database->createGsDevice(hx("Screen")).openObject(HxSk::kForWrite)->createView();
  {
    const auto opened = view.openObject(HxSk::kForWrite);
    EXPECT_EQ(opened->getLensLength(), 50.0);
    EXPECT_EQ(opened->getLineweightMode(), HxSkGsView::kDeviceFixed);
    EXPECT_EQ(opened->getLineweightScale(), 1.0);
    // Zero is accepted for the lens length and only negative values are refused; the check after
    // the scope shows that it was kept.
    opened->setLensLength(0);
    opened->setLineweightMode(HxSkGsView::kIndexed);
    EXPECT_EQ(errorOf([&] { opened->setLensLength(-1); }), eHxSkInvalidInput);
    EXPECT_EQ(errorOf([&] { opened->setLineweightMode(3); }), eHxSkInvalidInput);
    // Infinity is greater than zero, so a test for positive values alone wouldn't refuse it.
    EXPECT_EQ(errorOf([&] { opened->setLineweightScale(std::numeric_limits<double>::infinity()); }), eHxSkInvalidInput);
  }
  EXPECT_EQ(view.openObject()->getLensLength(), 0.0);
  EXPECT_EQ(view.openObject()->getLineweightMode(), HxSkGsView::kIndexed);

  const HxSkBlockId block = database->createBlock(hx("Door"));
  HxSkSelectabilityDef edges;
  edges.setEdges(true);
  block.openObject(HxSk::kForWrite)->setSelectability(edges);
  EXPECT_TRUE(block.openObject()->getSelectability().getEdges());
  edges.setFaces(false);
  EXPECT_TRUE(edges.getEdges()) << "turning off another level keeps this one";
  edges.setEdges(false);
  // Edges were the last level switched on. With none left the definition is back at its default,
  // not at a state that selects nothing.
  EXPECT_TRUE(edges.getDefault());
}

/*
 * Checks the objects that decide how a scene is drawn: grids, highlight styles and visual styles.
 * Most tests start from sceneWithEntity(), change an object through a write handle and read the
 * values back, also after calls that must be refused. Styles belong to a database, while devices,
 * views and entities refer to them by id. The tests therefore also check that ids from another
 * database are refused and that removing a style clears the references to it. One test sends
 * visual styles through a saved file twice.
 */
#include "SdkSession.h"
#include "TestFiles.h"

#include <cmath>

using GridAndHighlightStyle = SdkSession;

namespace {

// The two smart pointers keep the database and the entity open for writing for as long as the
// Scene lives.
struct Scene
{
  HxSkDatabaseId db;
  HxSkSmartPtr<HxSkDatabase> database;
  HxSkSmartPtr<HxSkEntity> entity;
};

Scene sceneWithEntity(const HxSkDatabaseId& db)
{
  // The entity stays null until the model exists and the entity has been appended to it below.
  Scene s{db, db.openObject(HxSk::kForWrite), {}};
  const HxSkModelId model = s.database->createModel(hx("Model"));
  s.entity = model.openObject(HxSk::kForWrite)->appendEntity(hx("GRID")).openObject(HxSk::kForWrite);
  return s;
}

} // namespace

TEST_F(GridAndHighlightStyle, GridAxesFollowTheSceneWhenLeftAtTheOrigin)
{
  const HxGePoint3d o = HxGePoint3d::kOrigin;
  struct Case
  {
    double sceneSize;
    double step;
  };
  // A tenth of the diagonal, down to a power of ten; an empty scene gets 1.
  for (const Case& c : {Case{0.0, 1.0}, Case{300.0, 10.0}, Case{0.5, 0.01}}) {
    Scene s = sceneWithEntity(newDatabase());
    // A line along x has a diagonal equal to its length, which makes the scene size exact.
    if (c.sceneSize > 0.0)
      s.entity->appendPolyline({o, HxGePoint3d(c.sceneSize, 0.0, 0.0)});
    // All three points coincide, so both axes have no length, and this is what asks for axes
    // chosen from the scene.
    const HxSkGeometryDataId id = s.entity->appendGrid(o, o, o, 0, 0, 0, 0);
    const auto grid = id.openAsGrid();
    ASSERT_FALSE(grid.isNull());
    HxGePoint3d origin, first, second;
    std::int32_t firstCount = -1, secondCount = -1, type = -1;
    grid->getParams(origin, first, second, firstCount, secondCount, type);
    EXPECT_NEAR(first.x, c.step, 1e-12) << c.sceneSize;
    // The second axis has the same length as the first but runs along y.
    EXPECT_TRUE(second.isEqualTo(HxGePoint3d(0.0, first.x, 0.0)));
    // The three values start at -1, so outputs left untouched would add up to -3 instead of 0.
    EXPECT_EQ(firstCount + secondCount + type, 0);
    // The grid itself gives the scene no size.
    EXPECT_EQ(s.database->getExtents().isValidExtents(), c.sceneSize > 0.0);
  }
}

TEST_F(GridAndHighlightStyle, GridParametersAreKeptAndBadOnesRefused)
{
  Scene s = sceneWithEntity(newDatabase());
  const HxSkGeometryDataId id =
      s.entity->appendGrid(HxGePoint3d(1, 1, 0), HxGePoint3d(2, 0, 0), HxGePoint3d(0, 3, 0), 4, 5, 1, 0);
  EXPECT_TRUE(id.openAsPolyline().isNull()) << "a grid opens as a grid only";
  const auto grid = id.openAsGrid(HxSk::kForWrite);
  grid->setStyle(1);
  grid->setCrossSize(5);
  grid->setMinCellArea(0.1);
  grid->setMinorGrid(true, HxSkColorDef(230, 230, 255), 3, 2);
  s.entity->setColor(HxSkColorDef(194, 194, 255), true);
  s.entity->setAutoRegen(true);

  // std::function lets lambdas of different types share one table.
  struct Refused
  {
    const char* what;
    std::function<void()> call;
  };
  // One bad value for each setter. NaN needs its own row because it compares false with
  // everything, so a plain test for a negative area would let it through.
  for (const Refused& r :
       {Refused{"type", [&] { grid->setParams({}, {}, {}, 0, 0, 2); }}, Refused{"style", [&] { grid->setStyle(-1); }},
        Refused{"cross size", [&] { grid->setCrossSize(-2); }}, Refused{"area", [&] { grid->setMinCellArea(NAN); }},
        Refused{"division", [&] { grid->setMinorGrid(true, HxSkColorDef(), -1, 2); }}})
    EXPECT_EQ(errorOf(r.call), eHxSkInvalidInput) << r.what;

  HxGePoint3d origin, first, second;
  std::int32_t firstCount = 0, secondCount = 0, type = 0;
  // Read after the refused calls, so the values below also show that a refusal leaves the earlier
  // settings in place: setParams with type 2 failed, and type is still 1.
  grid->getParams(origin, first, second, firstCount, secondCount, type);
  EXPECT_TRUE(first.isEqualTo(HxGePoint3d(2, 0, 0)));
  EXPECT_EQ(secondCount, 5);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(grid->getStyle(), 1);
  EXPECT_EQ(grid->getCrossSize(), 5);
  EXPECT_DOUBLE_EQ(grid->getMinCellArea(), 0.1);
  bool minor = false;
  HxSkColorDef minorColor;
  std::int32_t xDiv = 0, yDiv = 0;
  grid->getMinorGrid(minor, minorColor, xDiv, yDiv);
  EXPECT_TRUE(minor);
  EXPECT_EQ(minorColor, HxSkColorDef(230, 230, 255));
  // Checks both divisions and their order in one number: 3 * 10 + 2 = 32, while swapped values
  // would give 23.
  EXPECT_EQ(xDiv * 10 + yDiv, 32);
  EXPECT_TRUE(s.entity->getAutoRegen());
  // The entity was coloured (194, 194, 255) above, yet the grid's own colour keeps its default
  // value.
  EXPECT_EQ(grid->getColor(), HxSkColorDef()) << "the geometry follows the entity's colour";
}

TEST_F(GridAndHighlightStyle, DatabasesHoldDefaultStylesAndCopies)
{
  Scene s = sceneWithEntity(newDatabase());
  const auto styles = s.database->getHighlightStyles();
  // Must stop the test on a mismatch, since the next line indexes the list.
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(ascii(styles[0].openObject()->getName()), "Default");
  const HxSkHighlightStyleId stipple = s.database->findHighlightStyle(hx("Stipple"));
  ASSERT_FALSE(stipple.isNull());
  EXPECT_TRUE(s.database->findHighlightStyle(hx("None")).isNull());

  HxSkHighlightStyleId mine;
  // The second argument is the style to copy from, which is why the new style has stippled faces
  // without setting them.
  ASSERT_EQ(s.database->createHighlightStyle(hx("Mine"), stipple, mine), eHxSkOk);
  const auto style = mine.openObject(HxSk::kForWrite);
  EXPECT_FALSE(style->isDefault());
  EXPECT_TRUE(style->getFacesStipple(HxSkHighlightStyle::k3DEntry));
  style->setEdgesDrawMode(HxSkHighlightStyle::k3DTopEntry, 1);
  style->setFacesColor(HxSkHighlightStyle::k2DEntry, HxSkRGBColorDef(1, 2, 3));
  // Draw mode 3 and entry 3 are both out of range, and a getter refuses a bad entry just as a
  // setter does.
  EXPECT_EQ(errorOf([&] { style->setEdgesDrawMode(HxSkHighlightStyle::k3DEntry, 3); }), eHxSkInvalidInput);
  EXPECT_EQ(errorOf([&] { style->getFacesVisibility(HxSkHighlightStyle::Entry(3)); }), eHxSkInvalidInput);

  // Starts as a valid id to show that a failed creation leaves the output alone. An empty name is
  // reported with the same code as a taken one.
  HxSkHighlightStyleId unchanged = mine;
  for (const char* name : {"Mine", ""})
    EXPECT_EQ(s.database->createHighlightStyle(hx(name), stipple, unchanged), eHxSkDuplicateName) << name;
  EXPECT_EQ(unchanged, mine);
  HxSkHighlightStyleId foreign;
  // The source style has to come from the same database; here the id points into a different one.
  EXPECT_EQ(s.database->createHighlightStyle(hx("X"), HxSkHighlightStyleId(newDatabase().database(), 1), foreign),
            eHxSkInvalidObjectId);

  // Copies and restores keep the name and the default mark.
  const auto defaults = s.database->findHighlightStyle(hx("Default")).openObject(HxSk::kForWrite);
  // Takes over the drawing settings of a style that is not a default, while the target remains
  // one.
  defaults->copyFrom(*style);
  EXPECT_EQ(defaults->getEdgesDrawMode(HxSkHighlightStyle::k3DTopEntry), 1);
  EXPECT_TRUE(defaults->isDefault());
  defaults->setOnTopOfDepth(true);
  // With false the colours and stipple go back to their defaults but the on-top-of-depth setting
  // stays; with true, below, that setting is reset as well.
  defaults->restoreDefaults(false);
  EXPECT_FALSE(defaults->getFacesStipple(HxSkHighlightStyle::k3DEntry));
  EXPECT_EQ(defaults->getFacesColor(HxSkHighlightStyle::k2DEntry), HxSkRGBColorDef(0, 227, 0));
  EXPECT_TRUE(defaults->getOnTopOfDepth());
  defaults->restoreDefaults(true);
  EXPECT_FALSE(defaults->getOnTopOfDepth());
}

TEST_F(GridAndHighlightStyle, DevicesShowAStyleUntilItIsRemoved)
{
  Scene s = sceneWithEntity(newDatabase());
  const auto device = s.database->createGsDevice(hx("Device")).openObject(HxSk::kForWrite);
  // A null id means that the device has been given no style of its own.
  EXPECT_TRUE(device->getHighlightStyle().isNull());
  HxSkHighlightStyleId mine;
  ASSERT_EQ(s.database->createHighlightStyle(hx("Mine"), HxSkHighlightStyleId(), mine), eHxSkOk);
  device->setHighlightStyle(mine);
  EXPECT_EQ(device->getHighlightStyle(), mine);
  const Scene other = sceneWithEntity(newDatabase());
  EXPECT_EQ(errorOf([&] { device->setHighlightStyle(other.database->findHighlightStyle(hx("Default"))); }),
            eHxSkInvalidObjectId);
  // Removal clears the device's reference too, so the device goes back to a null id instead of
  // keeping a stale one, and the two default styles remain.
  s.database->removeHighlightStyle(mine);
  EXPECT_TRUE(device->getHighlightStyle().isNull());
  EXPECT_TRUE(mine.openObject().isNull());
  EXPECT_EQ(s.database->getHighlightStyles().size(), 2u);
}

TEST(VisualStyles, BuiltInsCopiesOptionsAndRemoval)
{
  // This test initialises the library itself. The block below ends all smart pointers before
  // hxSkUninitialize() takes the databases away.
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  {
    auto db = hxSkGetFactory().createDatabase().openObject(HxSk::kForWrite);
    for (const wchar_t* name : {L"2dWireframe", L"Wireframe", L"Shaded", L"X-Ray"})
      EXPECT_FALSE(db->findVisualStyle(HxString(name)).isNull()) << HxString(name).toStdString();
    const HxSkVisualStyleId xray = db->createVisualStyle(HxString(L"$Mine"), db->findVisualStyle(HxString(L"X-Ray")));
    ASSERT_FALSE(xray.isNull());
    // Unlike createHighlightStyle, which returns a code, a refused name here gives a null id.
    EXPECT_TRUE(db->createVisualStyle(HxString(L"$Mine"), HxSkVisualStyleId()).isNull()) << "taken";
    EXPECT_TRUE(db->createVisualStyle(HxString(), HxSkVisualStyleId()).isNull()) << "empty";
    auto style = xray.openObject(HxSk::kForWrite);
    EXPECT_EQ(style->getIntOption(HxSkVisualStyle::FaceModifiers), 1) << "copied from X-Ray";
    // The cast selects the integer form of setOption, which also takes doubles and colours. The
    // last argument is the operation, and 1 stores the value.
    style->setOption(HxSkVisualStyle::FaceColorMode, std::int32_t(HxSkVisualStyle::Mono), 1);
    style->setOption(HxSkVisualStyle::FaceOpacityAmount, 0.25, 1);
    style->setOption(HxSkVisualStyle::FaceMonoColor, HxSkColorDef(255, 0, 0), 1);
    // Operation 2 must change nothing, so EdgeModel is still 2 below and not 0.
    style->setOption(HxSkVisualStyle::EdgeModel, std::int32_t(0), 2);
    EXPECT_EQ(style->getIntOption(HxSkVisualStyle::FaceColorMode), 3);
    EXPECT_DOUBLE_EQ(style->getDoubleOption(HxSkVisualStyle::FaceOpacityAmount), 0.25);
    EXPECT_EQ(style->getColorOption(HxSkVisualStyle::FaceMonoColor), HxSkColorDef(255, 0, 0));
    EXPECT_EQ(style->getIntOption(HxSkVisualStyle::EdgeModel), 2) << "only operation 1 sets";

    // Views and entities keep a style until it goes.
    auto view =
        db->createGsDevice(HxString(L"D")).openObject(HxSk::kForWrite)->createView().openObject(HxSk::kForWrite);
    const HxSkEntityId entity =
        db->createModel(HxString(L"M")).openObject(HxSk::kForWrite)->appendEntity(HxString(L"e"));
    view->setVisualStyle(xray);
    entity.openObject(HxSk::kForWrite)->setVisualStyle(xray);
    EXPECT_EQ(view->getVisualStyle(), xray);
    // One removal has to clear the style from both kinds of user, the view and the entity.
    db->removeVisualStyle(xray);
    EXPECT_TRUE(view->getVisualStyle().isNull());
    EXPECT_TRUE(entity.openObject()->getVisualStyle().isNull());
    auto other = hxSkGetFactory().createDatabase().openObject(HxSk::kForWrite);
    // Even a built-in style that exists under the same name in both databases is refused when its
    // id comes from the other one.
    EXPECT_THROW(view->setVisualStyle(other->findVisualStyle(HxString(L"Shaded"))), HxSkError);
  }
  hxSkUninitialize();
}

// A style the user made and one built-in style the user edited come back from a saved file with
// their options, and the view and the entity still draw with them; saving once more adds none.
TEST_F(GridAndHighlightStyle, VisualStylesMadeAndEditedSurviveASavedFile)
{
  const auto dir = freshTempDir("lumiste_visual_style_test");
  const std::wstring path = (dir / "styles.lsf").wstring();
  {
    Scene s = sceneWithEntity(newDatabase());
    // Copied from X-Ray so that an option never set here, FaceModifiers, can be checked after
    // reading as well.
    const HxSkVisualStyleId mine = s.database->createVisualStyle(hx("Mine"), s.database->findVisualStyle(hx("X-Ray")));
    auto style = mine.openObject(HxSk::kForWrite);
    style->setOption(HxSkVisualStyle::FaceColorMode, std::int32_t(HxSkVisualStyle::Mono), HxSkVisualStyle::kSet);
    style->setOption(HxSkVisualStyle::FaceOpacityAmount, 0.25, HxSkVisualStyle::kSet);
    style->setOption(HxSkVisualStyle::FaceMonoColor, HxSkColorDef(255, 0, 0), HxSkVisualStyle::kSet);
    const HxSkVisualStyleId shaded = s.database->findVisualStyle(hx("Shaded"));
    // Edits a built-in style in place, so the file has to carry its changed option and not just
    // the styles that were added.
    shaded.openObject(HxSk::kForWrite)->setOption(HxSkVisualStyle::EdgeModel, std::int32_t(2), HxSkVisualStyle::kSet);
    auto view =
        s.database->createGsDevice(hx("D")).openObject(HxSk::kForWrite)->createView().openObject(HxSk::kForWrite);
    view->setVisualStyle(mine);
    s.entity->setVisualStyle(shaded);
    s.database->writeFile(HxString(path.c_str()));
  }
  // The first pass reads the file written above and writes it again; the second reads that result,
  // so anything a save adds would show in the count.
  for (int save = 0; save < 2; ++save) {
    const auto reread = hxSkGetFactory().readFile(HxString(path.c_str())).openObject(HxSk::kForWrite);
    ASSERT_TRUE(reread);
    // The four built-in styles and "Mine" make 5. A built-in stored as an extra style would make
    // it 6.
    EXPECT_EQ(reread->getVisualStyles().size(), 5u) << "save " << save;
    const HxSkVisualStyleId mine = reread->findVisualStyle(hx("Mine"));
    ASSERT_FALSE(mine.isNull());
    const auto style = mine.openObject();
    EXPECT_EQ(style->getIntOption(HxSkVisualStyle::FaceColorMode), HxSkVisualStyle::Mono);
    // An exact comparison works because 0.25 has an exact binary form.
    EXPECT_EQ(style->getDoubleOption(HxSkVisualStyle::FaceOpacityAmount), 0.25);
    EXPECT_EQ(style->getColorOption(HxSkVisualStyle::FaceMonoColor), HxSkColorDef(255, 0, 0));
    EXPECT_EQ(style->getIntOption(HxSkVisualStyle::FaceModifiers), 1) << "copied from X-Ray";
    const HxSkVisualStyleId shaded = reread->findVisualStyle(hx("Shaded"));
    EXPECT_EQ(shaded.openObject()->getIntOption(HxSkVisualStyle::EdgeModel), 2);
    // Both ids come from the reread database, so the reference must have been restored to the new
    // style object, not merely to its name.
    EXPECT_EQ(reread->getGsDevices().front().openObject()->getViews().front().openObject()->getVisualStyle(), mine);
    const HxSkEntityId entity = reread->getModels().front().openObject()->getEntities().front();
    EXPECT_EQ(entity.openObject()->getVisualStyle(), shaded);
    reread->writeFile(HxString(path.c_str()));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(GridAndHighlightStyle, ViewHighlightsNameADeviceStyleByIndex)
{
  Scene s = sceneWithEntity(newDatabase());
  const HxSkModelId model = s.database->getModels().front();
  const HxSkEntityId entity = model.openObject()->getEntities().front();
  const auto device = s.database->createGsDevice(hx("Device")).openObject(HxSk::kForWrite);
  const HxSkHighlightStyleId defaults = s.database->findHighlightStyle(hx("Default"));
  // Without a style of its own the device lists the database's "Default" first.
  ASSERT_EQ(device->getHighlightStyles(), std::vector<HxSkHighlightStyleId>{defaults});
  HxSkHighlightStyleId mine;
  ASSERT_EQ(s.database->createHighlightStyle(hx("Mine"), HxSkHighlightStyleId(), mine), eHxSkOk);
  // A list that begins with the database's default does not count as giving the device a style of
  // its own.
  device->setHighlightStyles({defaults, mine});
  EXPECT_TRUE(device->getHighlightStyle().isNull()) << "still shows the database's default";
  EXPECT_EQ(device->getHighlightStyles(), (std::vector<HxSkHighlightStyleId>{defaults, mine}));
  const Scene other = sceneWithEntity(newDatabase());
  // The first id is valid and the second is foreign: the whole list must be refused, not cut down
  // to its valid part.
  EXPECT_EQ(errorOf([&] {
              device->setHighlightStyles({defaults, other.database->findHighlightStyle(hx("Default"))});
            }),
            eHxSkInvalidObjectId);
  EXPECT_EQ(device->getHighlightStyles().size(), 2u) << "a refused list changes nothing";

  const auto view = device->createView().openObject(HxSk::kForWrite);
  // -1 stands for an entity that is not highlighted, which is also why highlight() refuses it as
  // an index below.
  EXPECT_EQ(view->getHighlightStyleIndex(entity), -1);
  // The last argument is a position in the device's list {defaults, mine}, so 1 picks "Mine" and
  // 0, used next, picks "Default".
  view->highlight(entity, HxSkSubItemPath(), true, 1);
  EXPECT_EQ(view->getHighlightStyleIndex(entity), 1);
  view->highlight(entity, HxSkSubItemPath(), true, 0);
  EXPECT_EQ(view->getHighlighted().size(), 1u) << "the same path again only changes its style";
  EXPECT_EQ(view->getHighlightStyleIndex(entity), 0);
  EXPECT_EQ(errorOf([&] { view->highlight(entity, HxSkSubItemPath(), true, -1); }), eHxSkInvalidInput);
  view->highlight(entity, HxSkSubItemPath(), false);
  EXPECT_EQ(view->getHighlightStyleIndex(entity), -1);

  s.database->removeHighlightStyle(mine);
  // Removing the style from the database also takes it out of the device's list, leaving the
  // default.
  EXPECT_EQ(device->getHighlightStyles(), std::vector<HxSkHighlightStyleId>{defaults});
}

/*
 * Drives a viewer widget with synthetic Qt mouse, key and wheel events, then checks the camera,
 * the selection, the dragger entities, the cursors and the stored settings that result. The
 * fixture imports a sample model and builds a 400 x 300 view on it; helpers turn world points into
 * pixels, so a test can aim at geometry it knows. Events are delivered synchronously, so their
 * effect can be checked on the very next line. Two tests need other geometry: they drop the view,
 * then its database, and put new ones into the same members, which leaves the normal teardown
 * valid.
 */
#include "ViewerTestSupport.h"

#include "common/StringConversion.h"
#include "common/ViewerSettings.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkHighlightStyle.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "view/HighlightStyleParams.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUIBaseDragger.h"
#include "view/draggers/HxSkUIFreeOrbitDragger.h"
#include "view/draggers/HxSkUIOrbitDragger.h"
#include "view/draggers/HxSkUIPanDragger.h"
#include "view/draggers/HxSkUISelectDragger.h"
#include "view/draggers/HxSkUISelectionOptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPixmapCache>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// A 400 x 300 view over the sample STL model, set up without painting.
class ViewNavigationTest : public ViewerTest
{
protected:
  // The order matters: the library is initialised before the import, the database exists before
  // the view built on it, and the size is set before setupDevice() frames the model for that size.
  // A failed import ends the setup at the assertion, and GoogleTest then skips the test body but
  // still runs TearDown().
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    const std::wstring path = QStringLiteral(HFN_SOURCE_DIR "/viewer/resources/samples/sample.stl").toStdWString();
    database = hxSkGetFactory().importFile(HxString(path.c_str()));
    ASSERT_FALSE(database.isNull());
    // The view shows the device the import made, as the main window's would.
    view = std::make_unique<HxSkUIBaseView>(database, database.openObject()->getActiveGsDevice());
    HxSkUIGeneralOptions general;
    // Without animation, zoomExtents() and a wheel step notify the dragger within the call, which
    // the last test counts on. The zoom window still makes an animation, and its test steps that
    // by hand.
    general.m_useAnimation = false;
    view->setOptions(general, HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
    // Pixel positions in the tests are written for this size: a drag of 400 pixels is one viewport
    // width, and (200, 150) is the middle.
    view->resize(400, 300);
    view->setupDevice();
    // Comes last because firstEntity() asks the view which model holds the draggers' entities.
    entity = firstEntity();
  }
  void TearDown() override
  {
    // The view is built on the database's device, so it goes before the database, and the library
    // is shut down after both. Tests that replace the database store the new one in the member, so
    // this removes whichever is current.
    view.reset();
    hxSkGetFactory().removeDatabase(database);
    hxSkUninitialize();
  }

  // Returns the first entity found outside the draggers model, which holds gizmos such as the
  // orbit mark and not model content. An empty model is passed over, because its inner loop has
  // nothing to return; with no entity anywhere the id is null.
  HxSkEntityId firstEntity() const
  {
    for (const HxSkModelId& model : database.openObject()->getModels())
      if (model != view->draggersModelId())
        for (const HxSkEntityId& e : model.openObject()->getEntities())
          return e;
    return HxSkEntityId();
  }

  HxSkSmartPtr<HxSkGsView> gsView() const { return view->getActiveSkViewPtr(); }

  // Picks the first polyline among the frame's geometry, which is the part that carries the
  // linetype. The id is null when there is none, so callers assert on it before opening it.
  static HxSkGeometryDataId frameOutline(const HxSkEntityId& frame)
  {
    for (const HxSkGeometryDataId& g : frame.openObject()->getGeometryDataList())
      if (g.getType() == HxSkGeometryData::kPolyline)
        return g;
    return HxSkGeometryDataId();
  }

  // Projects through the current camera and rounds to whole pixels, so the result may be half a
  // pixel off on either axis and goes stale once the camera moves. Compute it after any zoom or
  // setView().
  QPoint onScreen(const HxGePoint3d& world) const
  {
    const HxGePoint3d d = gsView()->worldToDeviceMatrix().transformPoint(world);
    return QPoint(qRound(d.x), qRound(d.y));
  }

  // Aims at the middle of the entity's world box. The tests that click here rely on the model
  // covering that pixel.
  QPoint modelCentre() const
  {
    const HxGeExtents3d e = entity.openObject()->getExtents();
    return onScreen(e.minPoint() + (e.maxPoint() - e.minPoint()) * 0.5);
  }

  // Follows Qt's convention for the two button arguments: held is the state after the event, so a
  // press includes its button and a release does not, while a move has no button of its own.
  // sendEvent() does not take ownership, so the event can live on the stack.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(view.get(), &event);
  }

  // A single move jumps straight to the end point, so a dragger sees the whole distance in one
  // step.
  void dragLeft(QPoint from, QPoint to)
  {
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  // Runs the free orbit and reads its circle; null when it does not run.
  HxSkUIFreeOrbitDragger* startFreeOrbit(HxGePoint3d& centre, double& radius, HxGeMatrix3d& eyeToWorld)
  {
    view->runFreeOrbit();
    // The view keeps ownership of the dragger. The raw pointer is good until another run...() call
    // or Escape puts a new dragger in its place.
    auto* orbit = dynamic_cast<HxSkUIFreeOrbitDragger*>(view->activeDragger().get());
    // The three outputs are filled by this call, so callers check for a null result before they
    // use them.
    return orbit && orbit->getActiveViewParam(centre, radius, eyeToWorld) ? orbit : nullptr;
  }

  // A press without a release is enough, as the view acts on the press.
  void key(int code)
  {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
  }

  HxSkDatabaseId database;
  std::unique_ptr<HxSkUIBaseView> view;
  // Belongs to the imported sample. It means nothing after a test has replaced the database, and
  // the tests that do so don't use it.
  HxSkEntityId entity;
};

} // namespace

TEST_F(ViewNavigationTest, ANewDeviceFramesTheModelAndRunsTheOrbit)
{
  ASSERT_FALSE(entity.isNull());
  const HxGeExtents3d e = gsView()->getWorldExtents();
  int nearEdge = 0;
  // The bits of i choose the minimum or maximum on each axis: bit 0 for x, bit 1 for y, bit 2 for
  // z. For example i = 5 gives maximum x, minimum y and maximum z, so 0 to 7 covers all eight
  // corners of the box.
  for (int i = 0; i < 8; ++i) {
    const HxGePoint3d corner((i & 1 ? e.maxPoint() : e.minPoint()).x, (i & 2 ? e.maxPoint() : e.minPoint()).y,
                             (i & 4 ? e.maxPoint() : e.minPoint()).z);
    const HxGePoint3d d = gsView()->worldToDeviceMatrix().transformPoint(corner);
    EXPECT_TRUE(d.x > 0 && d.x < 400 && d.y > 0 && d.y < 300) << "a margin all round";
    // The nearest border is close: the model fills the view but for the margin.
    nearEdge += std::min({d.x, 400 - d.x, d.y, 300 - d.y}) < 0.1 * 300;
  }
  EXPECT_GT(nearEdge, 0);
  EXPECT_NE(dynamic_cast<HxSkUIOrbitDragger*>(view->activeDragger().get()), nullptr);
  // The select dragger exists alongside the active orbit dragger, which is how a click can select
  // while a drag orbits.
  EXPECT_NE(view->selectDragger(), nullptr);
}

// The orbit centre a new view starts with comes from the walk that framed it: it is the centre
// of what the camera sees, which for a slanted solid is not the middle of its world box.
TEST_F(ViewNavigationTest, AFramedViewOrbitsAboutTheCentreOfWhatItShows)
{
  view.reset();
  hxSkGetFactory().removeDatabase(database);
  database = hxSkGetFactory().createDatabase();
  {
    const auto db = database.openObject(HxSk::kForWrite);
    const auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    model->appendEntity(L"wedge")
        .openObject(HxSk::kForWrite)
        ->appendShell({{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {0, 0, 2}}, {3, 0, 1, 2, 3, 0, 1, 3, 3, 0, 2, 3, 3, 1, 2, 3});
  }
  // The null device id means there is no imported device to show, unlike in SetUp(), so the camera
  // comes from setupDevice().
  view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
  view->resize(400, 300);
  view->setupDevice();

  const HxGePoint3d seen = worldViewExtents(gsView()).center();
  const HxGeExtents3d world = gsView()->getWorldExtents();
  // Guards the test itself: if the two centres coincided, the checks below would also pass for a
  // view that orbits about the middle of the world box.
  ASSERT_FALSE(seen.isEqualTo(world.minPoint() + (world.maxPoint() - world.minPoint()) * 0.5, HxGeTol(1e-3)));
  ASSERT_NE(view->getDraggerViewCenter(), nullptr);
  EXPECT_TRUE(view->getDraggerViewCenter()->isEqualTo(seen, HxGeTol(1e-9)));
  EXPECT_TRUE(view->getViewExtentsCenter().isEqualTo(seen, HxGeTol(1e-9)));
}

TEST_F(ViewNavigationTest, ADragOfOneViewportWidthOrbitsByPiAboutWorldZ)
{
  const HxGePoint3d before = gsView()->position();
  const HxGeVector3d direction = gsView()->target() - before;
  // Pressing on empty space orbits about the centre of the view extents.
  const QPoint press(5, 150);
  mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
  // Read after the press, because the press is what chooses the orbit centre for the drag.
  const HxGePoint3d centre = *view->getDraggerViewCenter();
  // Ends at x = -395, outside the widget. An event sent directly is not clipped, so the full 400
  // pixels count.
  mouse(QEvent::MouseMove, press - QPoint(400, 0), Qt::NoButton, Qt::LeftButton);
  HxGePoint3d expected = before;
  // The expected camera is the old position turned half a circle about a vertical axis through the
  // centre. At an angle of pi both directions of turning end at the same point, so the sign of the
  // rotation plays no part here.
  expected.rotateBy(M_PI, HxGeVector3d::kZAxis, centre);
  EXPECT_TRUE(gsView()->position().isEqualTo(expected));
  const HxGeVector3d turned = gsView()->target() - gsView()->position();
  // A turn about world Z leaves the tilt alone, so the z component of the normalised view
  // direction must not change.
  EXPECT_NEAR(turned.normal().z, direction.normal().z, 1e-9);
  // Back at the press point the press camera is restored exactly.
  mouse(QEvent::MouseMove, press, Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(gsView()->position().isEqualTo(before));
}

TEST_F(ViewNavigationTest, APressOnAnEntityOrABlockReferenceOrbitsAboutItsMiddle)
{
  // A unit square at x 0 and a block reference placing one at x 4; the view extents' centre
  // lies between them.
  view.reset();
  hxSkGetFactory().removeDatabase(database);
  database = hxSkGetFactory().createDatabase();
  {
    const auto db = database.openObject(HxSk::kForWrite);
    const HxSkBlockId block = db->createBlock(L"Tile");
    const HxSkEntityId tile = block.openObject(HxSk::kForWrite)->appendEntity(L"tile");
    tile.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {4, 0, 1, 2, 3});
    const auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    const HxSkEntityId square = model->appendEntity(L"square");
    square.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {4, 0, 1, 2, 3});
    // The block's square spans 0 to 1 in x, so placing it at x 4 puts it at 4 to 5 with its middle
    // at 4.5.
    model->appendInsert(block, L"placed").openObjectAsInsert(HxSk::kForWrite)->setPosition({4, 0, 0});
  }
  view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
  view->resize(400, 300);
  view->setupDevice();
  // The 8 x 6 field has the same 4:3 shape as the widget, which gives 0.02 units per pixel. The
  // two presses at x 0.5 and 4.5 therefore land at pixels (100, 150) and (300, 150), well away
  // from the view's middle at x 2.5.
  gsView()->setView({2.5, 0.5, 10}, {2.5, 0.5, 0}, {0, 1, 0}, 8, 6);

  const struct
  {
    HxGePoint3d pressed;
    HxGePoint3d centre;
  } cases[] = {{{0.5, 0.5, 0}, {0.5, 0.5, 0}}, {{4.5, 0.5, 0}, {4.5, 0.5, 0}}};
  for (const auto& c : cases) {
    const QPoint at = onScreen(c.pressed);
    // Press and release at one pixel, so the camera stays put and the second case is projected
    // through the same view as the first.
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_NE(view->getDraggerViewCenter(), nullptr);
    // A centre taken from the view extents would be 2 units off in x in both cases, far beyond the
    // tolerance.
    EXPECT_TRUE(view->getDraggerViewCenter()->isEqualTo(c.centre, HxGeTol(1e-6)))
        << "pressed at x " << c.pressed.x << ", centre x " << view->getDraggerViewCenter()->x;
  }
}

TEST_F(ViewNavigationTest, TheOrbitCentreMarkShowsOnlyWhileTheDragOrbits)
{
  const HxString name = HxString(L"$ORBIT_ENTITY_") + view->deviceId().openObject()->getName();
  // Collects every entity with the name instead of stopping at the first, so that a duplicate mark
  // would show up in the count. The device name is part of the entity name, which ties a mark to
  // its device.
  const auto orbitEntities = [&] {
    std::vector<HxSkEntityId> found;
    for (const HxSkEntityId& e : view->draggersModelId().openObject()->getEntities())
      if (e.openObject()->getName() == name)
        found.push_back(e);
    return found;
  };
  auto* orbit = dynamic_cast<HxSkUIOrbitDragger*>(view->activeDragger().get());
  ASSERT_NE(orbit, nullptr);
  // The mark is made along with the dragger and starts hidden; a drag switches its visibility and
  // does not create it.
  ASSERT_EQ(orbitEntities().size(), 1u);
  const HxSkEntityId mark = orbitEntities().front();
  EXPECT_FALSE(mark.openObject()->getVisibility());

  const QPoint press(5, 150);
  mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
  // One pixel is less than the distance that turns a click into a drag, so the gesture could still
  // end as a selection and the mark must stay hidden.
  mouse(QEvent::MouseMove, press + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_FALSE(mark.openObject()->getVisibility()) << "a click is still armed";
  mouse(QEvent::MouseMove, press + QPoint(60, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(mark.openObject()->getVisibility());
  EXPECT_EQ(orbit->m_cursor, orbit->m_rotateActiveCursor);
  // The mark is a cross through the orbit centre, drawn in the orbiting colour.
  orbit->drawInvalidate();
  {
    const HxSkSmartPtr<HxSkPolylineData> cross = orbit->m_centerMarkId.openAsPolyline();
    ASSERT_FALSE(cross.isNull());
    ASSERT_EQ(cross->getPoints().size(), 5u);
    // One polyline of five points draws both strokes. It passes through the centre between them,
    // so the middle point, index 2, is the orbit centre.
    EXPECT_TRUE(cross->getPoints()[2].isEqualTo(*view->getDraggerViewCenter()));
    EXPECT_EQ(cross->getColor(), HxSkColorDef(0, 200, 0));
  }

  mouse(QEvent::MouseButtonRelease, press + QPoint(60, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(mark.openObject()->getVisibility());
  EXPECT_EQ(orbit->m_cursor, orbit->m_rotateCursor);
  // Brought up to date again after the release, since the colour depends on whether the drag is
  // orbiting: (0, 200, 0) during it, the lighter (100, 255, 100) when idle.
  orbit->drawInvalidate();
  EXPECT_EQ(orbit->m_centerMarkId.openObject()->getColor(), HxSkColorDef(100, 255, 100));
  // A new orbit dragger takes the device's entity over.
  view->runOrbit();
  // Comparing the whole list checks two things at once: the id is the same as before, and no
  // second entity was added. The old dragger pointer is not used past runOrbit().
  EXPECT_EQ(orbitEntities(), std::vector<HxSkEntityId>{mark});
}

TEST_F(ViewNavigationTest, AClickSelectsTheModelAndEscapeClearsIt)
{
  const QPoint at = modelCentre();
  mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  ASSERT_FALSE(view->highlightedSelectionSet().isNull());
  ASSERT_EQ(view->highlightedSelectionSet()->numItems(), 1u);
  EXPECT_EQ(view->highlightedSelectionSet()->items()[0].entity, entity);
  EXPECT_TRUE(gsView()->isHighlighted(entity));
  key(Qt::Key_Escape);
  // Clearing leaves a null set, not an empty one, so code that reads the set must test for null
  // first.
  EXPECT_TRUE(view->highlightedSelectionSet().isNull());
  EXPECT_FALSE(gsView()->isHighlighted(entity));
  // A click on empty space begins a rubber band; a second one ends it with nothing.
  mouse(QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
  // Mode 1 is a window frame and 0 means no frame. Here the press and release on empty space leave
  // the frame open.
  EXPECT_EQ(view->selectDragger()->frameMode(), 1);
  // No button is held: the band is drawn by click, move, click. Going from (2, 2) to (6, 9) runs
  // to the right, so it remains a window.
  mouse(QEvent::MouseMove, QPoint(6, 9), Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(selectionRectangleOf(*view).isNull());
  mouse(QEvent::MouseButtonPress, QPoint(6, 9), Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, QPoint(6, 9), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(view->selectDragger()->frameMode(), 0);
  EXPECT_TRUE(selectionRectangleOf(*view).isNull());
  EXPECT_TRUE(view->highlightedSelectionSet().isNull());
}

TEST_F(ViewNavigationTest, RubberBandDirectionChoosesWindowOrCrossing)
{
  struct Case
  {
    QPoint from, to;
    int mode;
    int items;
  };
  // The model in the middle half of the view, so the corners are empty space.
  gsView()->zoom(0.5);
  const QPoint centre = modelCentre();
  // Left to right around the whole model takes it; right to left through its middle too.
  const Case cases[] = {
      {QPoint(1, 1), QPoint(399, 299), 1, 1}, {QPoint(399, 1), centre, 2, 1}, {QPoint(1, 1), centre, 1, 0}};
  for (const Case& c : cases) {
    // Drops the selection left by the previous case, so that the final count belongs to this one.
    key(Qt::Key_Escape);
    mouse(QEvent::MouseButtonPress, c.from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, c.from, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseMove, c.to, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view->selectDragger()->frameMode(), c.mode);
    if (c.mode == 2) {
      // The crossing frame is green with a dashed outline, its dashes scaled to the frame, a
      // little coarser once it moves.
      const HxSkEntityId frame = selectionRectangleOf(*view);
      ASSERT_FALSE(frame.isNull());
      const HxSkGeometryDataId outline = frameOutline(frame);
      ASSERT_FALSE(outline.isNull());
      const HxSkLinetypeId dashed = outline.openObject()->getLinetype();
      ASSERT_FALSE(dashed.isNull());
      EXPECT_EQ(dashed.openObject()->getName(), HxString(L"$HFN_SKVIEWER_SELECTORLINETYPE"));
      EXPECT_TRUE(dashed.openObject()->getScaledToFit());
      EXPECT_EQ(frame.openObject()->getColor(), HxSkColorDef(0, 255, 0));
      EXPECT_EQ(frame.openObject()->getLinetypeScale(), 0.02);
      // One pixel further left is still a crossing, so the mode stays and the linetype scale alone
      // goes from 0.02 to 0.03.
      mouse(QEvent::MouseMove, c.to - QPoint(1, 0), Qt::NoButton, Qt::NoButton);
      EXPECT_EQ(frame.openObject()->getLinetypeScale(), 0.03);
      // Straight down from the first corner is a window: blue, with a solid outline.
      mouse(QEvent::MouseMove, QPoint(c.from.x(), 299), Qt::NoButton, Qt::NoButton);
      EXPECT_EQ(view->selectDragger()->frameMode(), 1);
      EXPECT_EQ(frame.openObject()->getColor(), HxSkColorDef(0, 0, 255));
      EXPECT_TRUE(outline.openObject()->getLinetype().isNull());
      // Goes back to the case's own end point, so the closing click finishes a crossing and not
      // the window just tried.
      mouse(QEvent::MouseMove, c.to, Qt::NoButton, Qt::NoButton);
    }
    mouse(QEvent::MouseButtonPress, c.to, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::NoButton);
    const HxSkSelectionSetPtr& set = view->highlightedSelectionSet();
    // A null set counts as nothing selected, since a frame that catches nothing need not leave a
    // set behind.
    EXPECT_EQ(set.isNull() ? 0u : set->numItems(), std::size_t(c.items));
  }
}

TEST_F(ViewNavigationTest, ChoosingGeometryLevelStoresItInTheSettings)
{
  QAction* geometry = nullptr;
  // Looks one level down, in the submenus of the context menu, and finds the action by its visible
  // text. Renaming the menu entry therefore needs a change here too.
  for (QAction* action : view->selectDragger()->contextMenu().actions())
    if (action->menu())
      for (QAction* sub : action->menu()->actions())
        if (sub->text() == QLatin1String("Geometry"))
          geometry = sub;
  ASSERT_NE(geometry, nullptr);
  geometry->trigger();
  EXPECT_TRUE(geometry->isChecked());
  // A separate settings object reads the value back, so this checks what was stored and not the
  // state of the dragger.
  const QVariant stored = ViewerSettings().value(QStringLiteral("settings/selection_opt/sel_dragger"));
  ASSERT_TRUE(stored.canConvert<HxSkUISelectionOptions>());
  const HxSkUISelectionOptions options = stored.value<HxSkUISelectionOptions>();
  EXPECT_EQ(options.m_level, 2);
  // The mode and pick box are stored in the same value as the level, so choosing a level writes
  // the whole set of options.
  EXPECT_EQ(options.m_mode, 5);
  EXPECT_EQ(options.m_pickBox, 3);
  // A new view starts at the entity level whatever was stored.
  HxSkUIBaseView other(database, view->deviceId());
  other.setupDevice();
  EXPECT_EQ(other.selectDragger()->selectionOptions().getLevel(), HxSkSelectionOptions::kEntity);
}

TEST_F(ViewNavigationTest, PanKeepsThePointUnderTheCursor)
{
  view->runPan();
  ASSERT_NE(dynamic_cast<HxSkUIPanDragger*>(view->activeDragger().get()), nullptr);
  const QPoint a(100, 100), b(180, 140);
  // The world point under the press is taken before the drag. After it, the same point must lie
  // under the release pixel, 80 right and 40 down.
  const HxGePoint3d grabbed = gsView()->deviceToWorld(a.x(), a.y());
  dragLeft(a, b);
  EXPECT_TRUE(gsView()->deviceToWorld(b.x(), b.y()).isEqualTo(grabbed));
}

TEST_F(ViewNavigationTest, ZoomWindowZoomsToTheRectangleThenFinishes)
{
  const auto draggerEntities = [&] { return view->draggersModelId().openObject()->getEntities().size(); };
  // Counted before the zoom dragger starts, so that a rubber band left behind at the end would
  // raise the number.
  const std::size_t before = draggerEntities();
  view->runZoomWindow();
  HxGePoint2d lowerLeft, upperRight;
  gsView()->getViewportCorners(lowerLeft, upperRight);
  const double width = upperRight.x - lowerLeft.x;
  // The rectangle is 100 x 75 pixels, a quarter of the view each way and of the same shape. The
  // field width must come out as exactly a quarter, and the rectangle's middle (250, 112.5) must
  // move to the view's middle (200, 150).
  const QPoint first(200, 75), second(300, 150);
  // Taken before the clicks, while the old camera still maps this pixel.
  const HxGePoint3d middle = gsView()->deviceToWorld(250, 112.5);
  mouse(QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton);
  mouse(QEvent::MouseMove, second, Qt::NoButton, Qt::NoButton);
  mouse(QEvent::MouseButtonPress, second, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, second, Qt::LeftButton, Qt::NoButton);
  // The zoom is animated: the end of the animation gives the new camera.
  ASSERT_NE(view->getActiveSkExtendedView()->getAnimation(), nullptr);
  // Jumps to the end state directly, so the test doesn't depend on a timer or an event loop.
  view->getActiveSkExtendedView()->getAnimation()->stepTo(1.0);
  gsView()->getViewportCorners(lowerLeft, upperRight);
  EXPECT_NEAR(upperRight.x - lowerLeft.x, width / 4, 1e-9 * width);
  EXPECT_TRUE(gsView()->deviceToWorld(200, 150).isEqualTo(middle, HxGeTol(1e-6, 1e-6)));
  // Finishing the window puts the orbit dragger back without any further call.
  EXPECT_NE(dynamic_cast<HxSkUIOrbitDragger*>(view->activeDragger().get()), nullptr);
  EXPECT_EQ(draggerEntities(), before) << "the rubber band goes with the zoom";
}

TEST_F(ViewNavigationTest, ClickTimeAndDistanceDecideBetweenPickAndOrbit)
{
  struct TimedOrbit : HxSkUIOrbitDragger
  {
    using HxSkUIOrbitDragger::HxSkUIOrbitDragger;
    qint64 elapsed = 0;
    // Replaces the clock, so the time limits can be tested to the millisecond without waiting.
    qint64 clickElapsed() const override { return elapsed; }
  };
  // The click distance is scaled by the device pixel ratio, so the moves below are scaled likewise
  // and give the same results on a high-density screen.
  const double ratio = qApp->devicePixelRatio();
  // A move, when there is one, comes after moveAt milliseconds; the release after releaseAt.
  struct Case
  {
    qint64 moveAt;
    double moved;
    qint64 releaseAt;
    bool picks;
  };
  // A moveAt of -1 means no move. A release at 1000 ms still picks and one at 1001 does not, while
  // a move at 1000 ms already ends the click even with no distance. A move of 3 pixels ends it
  // too; 2 pixels do not.
  const Case cases[] = {{-1, 0.0, 1000, true},
                        {-1, 0.0, 1001, false},
                        {1000, 0.0, 1000, false},
                        {0, 3.0 * ratio, 0, false},
                        {0, 2.0 * ratio, 0, true}};
  for (const Case& c : cases) {
    key(Qt::Key_Escape);
    HxSkGsDeviceId device = view->deviceId();
    HxSkModelId model = view->mainModelId(), draggers = view->draggersModelId();
    auto* orbit = new TimedOrbit(device, model, draggers, view.get(), false, true);
    // The shared pointer takes ownership, so orbit stays valid while it is the view's dragger and
    // must not be deleted here.
    view->startDragger(HxSharedPtr<HxSkDragger>(orbit), false);
    const QPoint at = modelCentre();
    // The dragger's handlers are called directly instead of through Qt events, so that the elapsed
    // time can be set before each step.
    orbit->activate();
    orbit->nextpoint(at.x(), at.y());
    if (c.moveAt >= 0) {
      orbit->elapsed = c.moveAt;
      orbit->drag(at.x() + int(c.moved), at.y());
    }
    orbit->elapsed = c.releaseAt;
    // The release is back at the press point, so in the case of the 3 pixel move it is the earlier
    // move, and not the place of the release, that rules out the pick.
    orbit->nextpointup(at.x(), at.y());
    EXPECT_EQ(!view->highlightedSelectionSet().isNull(), c.picks)
        << c.moveAt << " ms, " << c.moved << " px, " << c.releaseAt << " ms";
  }
}

TEST_F(ViewNavigationTest, ADragRunsAtTheFixedFrameRateOnlyWhenTheOptionsAskForIt)
{
  struct Case
  {
    bool fixed;
    double rate;
    bool during;
  };
  // Both conditions are needed: the option must be on and the rate above zero. With the option on
  // and a rate of 0.0 the drag runs at the normal rate.
  const Case cases[] = {{true, 15.0, true}, {false, 15.0, false}, {true, 0.0, false}};
  for (const Case& c : cases) {
    HxSkUIPerformanceOptions performance;
    performance.m_fixedFrameRate = c.fixed;
    performance.m_fixedFrameRateValue = c.rate;
    view->setPerformanceOptions(performance);
    // Started anew for each case, so no state of the previous dragger carries over.
    view->runPan();
    mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(150, 120), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(gsView()->isFixedFrameRateInProgress(), c.during) << c.fixed << ", " << c.rate;
    mouse(QEvent::MouseButtonRelease, QPoint(150, 120), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(gsView()->isFixedFrameRateInProgress()) << c.fixed << ", " << c.rate;
  }
  // A gesture whose mode something else ended keeps its mark: the next drag starts none.
  view->runPan();
  auto* pan = dynamic_cast<HxSkUIBaseDragger*>(view->activeDragger().get());
  ASSERT_NE(pan, nullptr);
  HxSkUIPerformanceOptions performance;
  performance.m_fixedFrameRate = true;
  view->setPerformanceOptions(performance);
  mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, QPoint(150, 120), Qt::NoButton, Qt::LeftButton);
  // Ends the mode on the view itself, without telling the dragger, whose own flag is therefore
  // still set after the release.
  gsView()->endFixedFrameRate();
  mouse(QEvent::MouseButtonRelease, QPoint(150, 120), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(pan->m_bFixedFrameRateOn);
  mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, QPoint(150, 120), Qt::NoButton, Qt::LeftButton);
  EXPECT_FALSE(gsView()->isFixedFrameRateInProgress());
  mouse(QEvent::MouseButtonRelease, QPoint(150, 120), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ViewNavigationTest, EveryDraggerKeepsItsModelOutOfTheCuttingPlanes)
{
  const auto sectionable = [&] { return view->draggersModelId().openObject()->getSectionable(); };
  EXPECT_FALSE(sectionable());
  for (auto run : {&HxSkUIBaseView::runPan, &HxSkUIBaseView::runZoomWindow, &HxSkUIBaseView::runFreeOrbit}) {
    // Set back to true before each dragger starts. Otherwise the false left by an earlier one
    // would hide a dragger that fails to clear it.
    view->draggersModelId().openObject(HxSk::kForWrite)->setSectionable(true);
    (view.get()->*run)();
    EXPECT_FALSE(sectionable());
  }
}

TEST_F(ViewNavigationTest, CursorImagesComeThroughThePixmapCache)
{
  const QString missing = QStringLiteral(":/images/no_such_cursor.png");
  // The second attempt shows that a failed load is not remembered: the null pixmap stays out of
  // the cache both times.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_TRUE(cachedPixmap(missing).isNull());
    QPixmap cached;
    EXPECT_FALSE(QPixmapCache::find(missing, &cached));
  }
  const QString pan = QStringLiteral(":/images/pan_active.png");
  const QPixmap loaded = cachedPixmap(pan);
  ASSERT_FALSE(loaded.isNull());
  QPixmap cached;
  ASSERT_TRUE(QPixmapCache::find(pan, &cached));
  // Equal cache keys mean that both pixmaps share the same data, so the cached one is the one
  // returned and not a second load.
  EXPECT_EQ(cached.cacheKey(), loaded.cacheKey());
  // An idle cursor is 24 x 24 with its hot spot at the top-left corner, an active one as stored
  // with its hot spot at the centre.
  const QCursor idle = idleCursor(QStringLiteral(":/images/pan.png"));
  EXPECT_EQ(idle.pixmap().size(), QSize(24, 24));
  EXPECT_EQ(idle.hotSpot(), QPoint(0, 0));
  const QCursor active = activeCursor(pan);
  EXPECT_EQ(active.pixmap().size(), loaded.size());
  EXPECT_EQ(active.hotSpot(), QPoint(loaded.width() / 2, loaded.height() / 2));
}

TEST_F(ViewNavigationTest, ContrastColourFollowsTheBackgroundBrightness)
{
  struct Case
  {
    std::uint32_t background;
    HxSkColorDef expected;
  };
  // The limit lies between 0x80 and 0x81: a grey of 128 still gets white and 129 gets black. Greys
  // have three equal channels, so the byte order of the packed colour doesn't affect these cases.
  const Case cases[] = {{0x808080, HxSkColorDef(255, 255, 255)},
                        {0x818181, HxSkColorDef(0, 0, 0)},
                        {0x000000, HxSkColorDef(255, 255, 255)}};
  for (const Case& c : cases) {
    view->deviceId().openObject(HxSk::kForWrite)->setBackgroundColor(c.background);
    // Called by hand, as the stored base colour is refreshed by this method after the background
    // has changed.
    view->selectDragger()->updateBaseColor();
    EXPECT_EQ(view->selectDragger()->m_baseColor, c.expected);
  }
}

TEST_F(ViewNavigationTest, AnErasedObjectUnderAHandlerIsReportedNotThrown)
{
  // With the draggers model gone, Escape's new orbit dragger cannot open it (code 12).
  database.openObject(HxSk::kForWrite)->removeModel(view->draggersModelId());
  // Has to exist before the key press: a modal message box would hold up sendEvent() until
  // something closes it.
  ModalCloser closer;
  key(Qt::Key_Escape);
  ASSERT_EQ(closer.texts().size(), 1);
  EXPECT_TRUE(closer.texts().front().startsWith(QLatin1String("Error: ")));
}

TEST_F(ViewNavigationTest, TheSceneStreamKeepsEntitiesDevicesAndCamera)
{
  // Starts on empty space and moves the camera away from the framed position. Without this, a
  // reopened view that merely framed the model again would pass the check.
  dragLeft(QPoint(5, 150), QPoint(105, 120));
  const HxGePoint3d position = gsView()->position();
  const auto path = std::filesystem::temp_directory_path() / "hfn_view_save.lsf";
  {
    // Lives just for the save, so that a dialog shown by it can't stop the test.
    ModalCloser closer;
    view->saveFile(QString::fromStdWString(path.wstring()));
  }
  HxSkDatabaseId reread = hxSkGetFactory().readFile(HxString(path.wstring().c_str()));
  // Removed before the assertions, so a failing check doesn't leave the file behind.
  std::filesystem::remove(path);
  ASSERT_FALSE(reread.isNull());
  const auto devices = reread.openObject()->getGsDevices();
  ASSERT_EQ(devices.size(), 1u);
  HxSkUIBaseView reopened(reread, devices.front());
  reopened.resize(400, 300);
  // Sets up the device read from the file, at the same size as the original view; it must keep the
  // stored camera and not frame the model anew.
  reopened.setupDevice();
  EXPECT_TRUE(reopened.getActiveSkViewPtr()->position().isEqualTo(position));
  for (auto kind : {HxSkDatabaseStatistic::kEntities, HxSkDatabaseStatistic::kFaces, HxSkDatabaseStatistic::kDevices})
    EXPECT_EQ(reread.openObject()->getStatistic().getCount(kind), database.openObject()->getStatistic().getCount(kind));
  hxSkGetFactory().removeDatabase(reread);
}

TEST_F(ViewNavigationTest, HighlightStyleIsKeptInTheSettings)
{
  const HxSkHighlightStyleId style = database.openObject()->findHighlightStyle(HxString(L"Default"));
  view->setHighlightStyle(style);
  // Comes before the read, so that the stored value can be turned back into the struct.
  HighlightStyleParams::registerType();
  const HighlightStyleParams stored =
      ViewerSettings().value(QStringLiteral("settings/highlight/parameters")).value<HighlightStyleParams>();
  EXPECT_FALSE(stored.noStoredStyle);
  EXPECT_EQ(stored.name, QStringLiteral("Default"));
  HighlightStyleParams untouched;
  // A null style id is the case of nothing to store, and the flag records it.
  fillHighlightStyleParams(untouched, HxSkHighlightStyleId());
  EXPECT_TRUE(untouched.noStoredStyle);

  // Every entry lands in its own place, colours packed red in the low byte.
  HxSkHighlightStyleId probe;
  ASSERT_EQ(database.openObject(HxSk::kForWrite)->createHighlightStyle(HxString(L"Probe"), style, probe), eHxSkOk);
  // The order matters: position i here must match kept.entries[i] in the checks below.
  const HxSkHighlightStyle::Entry entries[] = {HxSkHighlightStyle::k2DEntry, HxSkHighlightStyle::k2DTopEntry,
                                               HxSkHighlightStyle::k3DEntry, HxSkHighlightStyle::k3DTopEntry};
  {
    const auto writable = probe.openObject(HxSk::kForWrite);
    writable->setOnTopOfDepth(true);
    // The values differ by entry, by property and between faces and edges, and the paired flags
    // have opposite parity. A value written to a neighbouring place would therefore show up.
    for (std::uint8_t i = 0; i < 4; ++i) {
      writable->setFacesColor(entries[i], HxSkRGBColorDef(1, 2, 3 + i));
      writable->setFacesTransparency(entries[i], std::uint8_t(10 + i));
      writable->setFacesVisibility(entries[i], i % 2 == 0);
      writable->setFacesStipple(entries[i], i % 2 == 1);
      writable->setEdgesColor(entries[i], HxSkRGBColorDef(4 + i, 5, 6));
      writable->setEdgesTransparency(entries[i], std::uint8_t(20 + i));
      writable->setEdgesVisibility(entries[i], i % 2 == 1);
      writable->setEdgesStipple(entries[i], i % 2 == 0);
      writable->setEdgesLineweight(entries[i], std::uint8_t(30 + i));
      writable->setEdgesDrawMode(entries[i], std::uint8_t(i % 3));
    }
  }
  view->setHighlightStyle(probe);
  const HighlightStyleParams kept =
      ViewerSettings().value(QStringLiteral("settings/highlight/parameters")).value<HighlightStyleParams>();
  EXPECT_EQ(kept.name, QStringLiteral("Probe"));
  EXPECT_TRUE(kept.onTopOfDepth);
  for (int i = 0; i < 4; ++i) {
    const HighlightStyleParams::Entry& e = kept.entries[i];
    // The blue part, 3 + i, sits in the third byte: for i = 2 the colour (1, 2, 5) packs to
    // 0x050201. For the edges it is red that varies, so i is added to the low byte: (6, 5, 6)
    // gives 0x060506.
    EXPECT_EQ(e.facesColor, 0x030201 + (i << 16)) << i;
    EXPECT_EQ(e.facesTransparency, 10 + i) << i;
    EXPECT_EQ(e.facesVisible, i % 2 == 0) << i;
    EXPECT_EQ(e.facesStipple, i % 2 == 1) << i;
    EXPECT_EQ(e.edgesColor, 0x060504 + i) << i;
    EXPECT_EQ(e.edgesTransparency, 20 + i) << i;
    EXPECT_EQ(e.edgesVisible, i % 2 == 1) << i;
    EXPECT_EQ(e.edgesStipple, i % 2 == 0) << i;
    EXPECT_EQ(e.edgesLineweight, 30 + i) << i;
    EXPECT_EQ(e.edgesDrawMode, i % 3) << i;
  }
}

TEST_F(ViewNavigationTest, FreeOrbitChoosesItsModeByWhereThePressIs)
{
  HxGePoint3d c;
  double r = 0.0;
  HxGeMatrix3d m;
  HxSkUIFreeOrbitDragger* orbit = startFreeOrbit(c, r, m);
  ASSERT_NE(orbit, nullptr);
  // Borders belong to the earlier test: a point R / 20 off a grip is on it, R from the centre
  // is inside the circle (a hair inside each border, clear of the rounding of c and R).
  const double in = 1.0 - 1e-9;
  struct Case
  {
    double x, y;
    int mode;
  };
  // Mode 0 is the top or bottom grip, 1 a side grip, 2 inside the circle and 3 outside it. The
  // factors 0.6 and 0.8 give a point at distance R, since 0.36 + 0.64 = 1. The last point lies
  // about 1.41 R out, clear of the grips.
  const Case cases[] = {{c.x, c.y + r + r / 20 * in, 0},
                        {c.x, c.y - r, 0},
                        {c.x + r + r / 20 * in, c.y, 1},
                        {c.x - r, c.y, 1},
                        {c.x + r * 0.6 * in, c.y + r * 0.8 * in, 2},
                        {c.x, c.y, 2},
                        {c.x + r, c.y + r, 3}};
  for (const Case& k : cases) {
    HxGePoint3d eye(k.x, k.y, 5.0);
    EXPECT_EQ(orbit->getRotationDirection(eye), k.mode) << k.x << ", " << k.y;
  }
  const HxString name = HxString(L"$FREEORBIT_ENTITY_") + view->deviceId().openObject()->getName();
  EXPECT_FALSE(view->draggersModelId().openObject()->findEntity(name).isNull());
  view->runOrbit();
  // Unlike the plain orbit's mark, this gizmo is removed when another dragger takes over. The
  // orbit pointer is not used after that switch.
  EXPECT_TRUE(view->draggersModelId().openObject()->findEntity(name).isNull());
}

TEST_F(ViewNavigationTest, FreeOrbitGripsTurnByOneDirectionOfTravelAndReturnExactly)
{
  HxGePoint3d c;
  double r = 0.0;
  HxGeMatrix3d m;
  HxSkUIFreeOrbitDragger* orbit = startFreeOrbit(c, r, m);
  ASSERT_NE(orbit, nullptr);
  // The top grip counts only vertical travel, the right grip only horizontal travel.
  struct Case
  {
    double dx, dy; // the grip's place from the circle's centre, in radii
    int mode;
    QPoint ignored, counted;
  };
  const Case cases[] = {{0, 1, 0, QPoint(60, 0), QPoint(0, 60)}, {1, 0, 1, QPoint(0, 60), QPoint(60, 0)}};
  for (const Case& k : cases) {
    // The circle is given in eye coordinates, so the grip goes through m to world space and then
    // to a pixel. The matrix stays right for the second case because the first one returns the
    // camera to where it was.
    const QPoint grip = onScreen(m.transformPoint({c.x + k.dx * r, c.y + k.dy * r, 0.0}));
    // A hover without buttons already sets the mode, before the press begins the drag.
    mouse(QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(orbit->m_rotationMode, k.mode);
    const HxGePoint3d before = gsView()->position();
    mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, grip + k.ignored, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(gsView()->position().isEqualTo(before)) << k.mode;
    // Measured from the press point and not from the previous move, so the 60 ignored pixels have
    // no effect on this step.
    mouse(QEvent::MouseMove, grip + k.counted, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(gsView()->position().isEqualTo(before)) << k.mode;
    // Called directly to get the returned flags, which an event would not hand back. At the press
    // point the camera is restored, and the dragger must not ask for a repaint.
    EXPECT_EQ(orbit->drag(grip.x(), grip.y()) & HxSkDragger::kRepaint, 0u);
    EXPECT_TRUE(gsView()->position().isEqualTo(before)) << k.mode;
    mouse(QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
  }
}

TEST_F(ViewNavigationTest, ZoomsWithoutAnimationTellTheDraggerOfAZoom)
{
  struct Recording : HxSkUIBaseDragger
  {
    using HxSkUIBaseDragger::HxSkUIBaseDragger;
    std::vector<int> kinds;
    // Records the kind of each notification in order and returns 0, which asks the view for
    // nothing further.
    unsigned notifyAboutViewChange(int kind) override
    {
      kinds.push_back(kind);
      return 0;
    }
  };
  HxSkGsDeviceId device = view->deviceId();
  HxSkModelId draggers = view->draggersModelId();
  auto* dragger = new Recording(device, draggers);
  view->startDragger(HxSharedPtr<HxSkDragger>(dragger), false);
  view->zoomExtents();
  EXPECT_EQ(dragger->kinds, std::vector<int>{HxSkDragger::kZoom}) << "a gizmo takes its new size at once";
  // An angle delta of 120 is one notch of an ordinary wheel, and the empty pixel delta marks it as
  // a wheel and not a touchpad.
  QWheelEvent wheel(QPointF(200, 150), QPointF(view->mapToGlobal(QPoint(200, 150))), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  // The list is not cleared in between, so one more entry means one notification for the wheel
  // step. The parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(dragger->kinds, (std::vector<int>{HxSkDragger::kZoom, HxSkDragger::kZoom}));
}

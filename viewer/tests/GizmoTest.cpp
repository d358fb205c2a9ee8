/*
 * Drives the viewer's on-screen handles and its cutting plane tool without a mouse: world points
 * are projected to device pixels and passed to the same calls that pointer moves and clicks would
 * make. The fixture fixes the camera and the scale, so a known pixel distance stands for a known
 * world distance and results can be checked by number. Drags run in a fixed order: point at a
 * handle, start, ask for one or more steps, finish. The cutting plane test goes through the view's
 * active dragger instead, which owns an axis control and shares plane indexes with the view. Later
 * checks in a test build on the zoom, selection or deletion made before them.
 */
#include "ViewerTestSupport.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkShellData.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUIAxisControl.h"
#include "view/draggers/HxSkUICuttingPlaneDragger.h"
#include "view/draggers/HxSkUIRotationAxisControl.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The colour expected on whatever is under the pointer, axis handles and plane outlines alike.
const HxSkColorDef kOrange(255, 128, 0);

// A view over a box from 0 to 2, looking down Z at the origin with 25 pixels to the unit.
class GizmoTest : public ViewerTest
{
protected:
  // The library is initialized before the first database is made, and the box is in the model
  // before the view is set up on it. The 16 by 12 field on a 400 by 300 device gives 400 / 16 =
  // 300 / 12 = 25 pixels to the unit, the number the pixel checks below rest on.
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    model = database.openObject(HxSk::kForWrite)->createModel(L"Model");
    appendCubeShell(*model.openObject(HxSk::kForWrite), L"box", 0, 2);
    view = makeSetUpView(database);
    viewId = view->getActiveSkViewId();
    auto active = viewId.openObject(HxSk::kForWrite);
    active->setDeviceRect(HxSkDCRect(0, 400, 0, 300));
    active->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 16.0, 12.0);
  }
  // The view goes first, while the library it draws with is still initialized.
  void TearDown() override
  {
    view.reset();
    hxSkUninitialize();
  }

  // The device pixel of a world point.
  std::pair<int, int> at(const HxGePoint3d& world) const
  {
    // Rounding to whole pixels can shift a point by up to half a pixel, 0.02 units at the starting
    // scale. The tests with tight tolerances use points that fall on whole pixels.
    const HxGePoint3d p = viewId.openObject()->worldToDeviceMatrix().transformPoint(world);
    return {int(std::lround(p.x)), int(std::lround(p.y))};
  }
  static HxSkEntityId handle(const HxSkUIAxisControl& control, const wchar_t* name)
  {
    // Handles are known by entity name, such as X for a move arrow or U for a rotation handle.
    return control.gizmoModel().openObject()->findEntity(HxString(name));
  }
  static bool guideShown(const HxSkEntityId& handle)
  {
    // A handle entity holds its shape as geometry 0 and its guide as geometry 1; the guide is
    // there all the time and just switched visible or not.
    return handle.openObject()->getGeometryDataList().at(1).openObject()->isVisible();
  }
  // The on-screen length of a handle's shape along the screen's X axis.
  double pixelsAcross(const HxSkEntityId& handle) const
  {
    // The extents are in world units, so the result follows both the handle's world size and the
    // view's zoom. It is positive for a handle that points right on the screen.
    const HxGeExtents3d box = handle.openObject()->getGeometryDataList().at(0).openObject()->getExtents();
    const HxGeMatrix3d toDevice = viewId.openObject()->worldToDeviceMatrix();
    return toDevice.transformPoint(box.maxPoint()).x - toDevice.transformPoint(box.minPoint()).x;
  }

  HxSkDatabaseId database;
  HxSkModelId model;
  std::unique_ptr<HxSkUIBaseView> view;
  // The active view inside the base view. The gizmos attach to it, and its matrix gives the pixels
  // for all the tests.
  HxSkGsViewId viewId;
};

TEST_F(GizmoTest, MoveArrowsKeepTheirSizeAndYieldTheirAxisOnly)
{
  HxSkUIAxisControl control;
  HxSkGsViewId none;
  control.init(none);
  // With a null view id there is nothing to size or draw the gizmo against, so attach must refuse
  // and leave the control detached.
  EXPECT_FALSE(control.attach({0, 0, 0})) << "no parent view";
  EXPECT_FALSE(control.isAttached());

  control.init(viewId);
  ASSERT_TRUE(control.attach({0, 0, 0}));
  EXPECT_EQ(control.gizmoModel().openObject()->getEntities().size(), 3u);
  EXPECT_EQ(control.gizmoModel().openObject()->getName(),
            HxString(L"$") + viewId.openObject()->getName() + HxString(L"_AXISCONTROLMODEL"));
  // The gizmo lives in a flat-shaded view of its own that follows the parent's camera.
  const HxSkGsViewId gizmoView = control.gizmoView();
  // Asserted rather than expected, because the lines below open this view.
  ASSERT_FALSE(gizmoView.isNull());
  ASSERT_NE(gizmoView, viewId);
  EXPECT_EQ(gizmoView.openObject()->getName(),
            HxString(L"$") + viewId.openObject()->getName() + HxString(L"_AXISCONTROLVIEW"));
  EXPECT_EQ(gizmoView.openObject()->getRenderMode(), HxSkGsView::kFlatShaded);
  // Comparing with a whole one-element list also rules out a second follower.
  EXPECT_EQ(viewId.openObject()->getCameraFollowingSiblings(), std::vector<HxSkGsViewId>{gizmoView});
  EXPECT_EQ(gizmoView.openObject()->getModels(), std::vector<HxSkModelId>{control.gizmoModel()});
  const std::vector<HxSkModelId> parentModels = viewId.openObject()->getModels();
  // The handles must stay out of the parent's own models, as the gizmo view already shows them
  // over it.
  EXPECT_EQ(std::count(parentModels.begin(), parentModels.end(), control.gizmoModel()), 0);
  const HxSkEntityId x = handle(control, L"X");
  // At 25 pixels to the unit, 90 pixels are 3.6 world units.
  EXPECT_NEAR(pixelsAcross(x), 90.0, 0.5) << "a 75-pixel shaft and a 15-pixel head";
  EXPECT_FALSE(guideShown(x));

  // Zooming in by 2 halves the scale: the arrow stays 90 pixels long.
  viewId.openObject(HxSk::kForWrite)->zoom(2.0);
  control.scale();
  // After the zoom a unit covers 50 pixels, so 90 pixels are 1.8 units, half of 3.6. The factor is
  // measured against the size at attach, and scale() has to be called after the camera changes.
  EXPECT_NEAR(control.scaleFactor(), 0.5, 1e-9);
  EXPECT_NEAR(pixelsAcross(x), 90.0, 0.5);
  EXPECT_TRUE(gizmoView.openObject()->worldToDeviceMatrix().isEqualTo(viewId.openObject()->worldToDeviceMatrix()));

  // Pointing at the X shaft highlights it and shows its guide; pointing away clears it.
  const auto onShaft = at({1.0, 0.0, 0.0});
  // The result tells whether the hovered handle changed, not whether there is one: the same point
  // gives true here and false the second time. The point is 50 pixels along the 75-pixel shaft.
  EXPECT_TRUE(control.hover(onShaft.first, onShaft.second));
  EXPECT_EQ(control.hoveredAxis(), x);
  EXPECT_EQ(x.openObject()->getColor(), kOrange);
  EXPECT_TRUE(guideShown(x));
  EXPECT_FALSE(control.hover(onShaft.first, onShaft.second)) << "unchanged";

  // Dragging straight up the screen moves nothing along X; 1 unit to the right moves 1.
  control.start(onShaft.first, onShaft.second);
  HxGeMatrix3d step;
  const auto up = at({1.0, 1.0, 0.0});
  ASSERT_TRUE(control.getTransform(up.first, up.second, step));
  // The pointer went from (1, 0) to (1, 1), which has no part along X. The call still succeeds and
  // yields an identity step, so a caller can apply it without a special case.
  EXPECT_TRUE(step.isIdentity());
  const auto right = at({2.0, 1.0, 0.0});
  ASSERT_TRUE(control.getTransform(right.first, right.second, step));
  // Measured from the last pointer position (1, 1) to (2, 1), not from where the drag started.
  EXPECT_TRUE(step.transformPoint({0, 0, 0}).isEqualTo({1, 0, 0}, HxGeTol(1e-6)));
  const auto further = at({2.5, 0.0, 0.0});
  ASSERT_TRUE(control.getTransform(further.first, further.second, step));
  // X went from 2.0 to 2.5 and the drop in Y is ignored. A caller has to apply the steps one after
  // another; taking the last one as the whole drag would lose the first unit.
  EXPECT_TRUE(step.transformPoint({0, 0, 0}).isEqualTo({0.5, 0, 0}, HxGeTol(1e-6))) << "the step since the last move";
  control.finish();
  // The control carries its own origin along: 0 + 1 + 0.5 = 1.5.
  EXPECT_TRUE(control.origin().isEqualTo({1.5, 0, 0}, HxGeTol(1e-6)));
  EXPECT_NEAR(pixelsAcross(x), 90.0, 0.5) << "the drag is kept, the size too";

  const auto away = at({-3.0, -3.0, 0.0});
  // True again, because the hovered handle changed from X to none.
  EXPECT_TRUE(control.hover(away.first, away.second));
  EXPECT_TRUE(control.hoveredAxis().isNull());
  EXPECT_FALSE(guideShown(x));
  // The drag is finished and no handle is pointed at, so there is no step to give.
  EXPECT_FALSE(control.getTransform(away.first, away.second, step));

  control.detach();
  EXPECT_FALSE(control.isAttached());
  // The model outlives the detach and can still be opened; just its handles are gone.
  EXPECT_TRUE(control.gizmoModel().openObject()->getEntities().empty());
}

TEST_F(GizmoTest, GizmoViewIsKeptWhileDetachedAndGoesWithTheControl)
{
  // Counts by name over the whole device rather than among the parent's followers, so a view that
  // was unlinked but left on the device would still be found.
  const auto named = [&](const wchar_t* suffix) {
    const HxString name = HxString(L"$") + viewId.openObject()->getName() + HxString(suffix);
    int n = 0;
    for (const HxSkGsViewId& each : view->deviceId().openObject()->getViews())
      n += each.openObject()->getName() == name ? 1 : 0;
    return n;
  };
  HxSkModelId gizmoModel;
  {
    HxSkUIAxisControl control;
    control.init(viewId);
    ASSERT_TRUE(control.attach({0, 0, 0}));
    const HxSkGsViewId gizmoView = control.gizmoView();
    gizmoModel = control.gizmoModel();

    // Detached, the gizmo is no longer drawn over the parent; its view and model wait.
    control.detach();
    // Unlinking from the parent is what stops the drawing; the view itself is not erased, as the
    // next check shows.
    EXPECT_TRUE(viewId.openObject()->getCameraFollowingSiblings().empty());
    EXPECT_EQ(control.gizmoView(), gizmoView);
    EXPECT_TRUE(gizmoModel.openObject()->getEntities().empty());
    const auto onShaft = at({1.0, 0.0, 0.0});
    // The point lies where the X arrow stood, so a true result would mean that handles are still
    // picked after the detach.
    EXPECT_FALSE(control.hover(onShaft.first, onShaft.second));

    // Attached again, the same view shows the handles built anew.
    ASSERT_TRUE(control.attach({0, 0, 0}));
    EXPECT_EQ(control.gizmoView(), gizmoView);
    EXPECT_EQ(viewId.openObject()->getCameraFollowingSiblings(), std::vector<HxSkGsViewId>{gizmoView});
    // Three and not six: attaching again must not add to handles left from the first time.
    EXPECT_EQ(gizmoModel.openObject()->getEntities().size(), 3u);
    EXPECT_EQ(named(L"_AXISCONTROLVIEW"), 1);
  }
  // The control takes its view and model with it.
  EXPECT_EQ(named(L"_AXISCONTROLVIEW"), 0);
  EXPECT_TRUE(viewId.openObject()->getCameraFollowingSiblings().empty());
  // Looked up by name in the database, so the check does not depend on opening an id whose object
  // has gone.
  EXPECT_TRUE(database.openObject()
                  ->findModel(HxString(L"$") + viewId.openObject()->getName() + HxString(L"_AXISCONTROLMODEL"))
                  .isNull());
}

TEST_F(GizmoTest, RotateHandlesTurnOneRadianPerHandleLength)
{
  HxSkUIRotationAxisControl control;
  control.init(viewId);
  // A plane facing -Y: its normal lies across the screen.
  ASSERT_TRUE(control.attach({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
  // The handle's world length is also the measure for turning: a drag as long as the handle gives
  // one radian.
  EXPECT_NEAR(control.handleLength(), 3.0, 1e-9) << "75 pixels at 25 pixels to the unit";
  const auto onU = at({1.5, 0.0, 0.0});
  ASSERT_TRUE(control.hover(onU.first, onU.second));
  EXPECT_EQ(control.hoveredAxis(), handle(control, L"U"));

  control.start(onU.first, onU.second);
  // Three units up is one handle length at this scale, so the U axis should turn by 1 radian to
  // about (0.540, 0.841, 0).
  const auto moved = at({1.5, 3.0, 0.0});
  HxGeMatrix3d step;
  ASSERT_TRUE(control.getTransform(moved.first, moved.second, step));
  const HxGeVector3d turned = step.transformVector({1, 0, 0});
  EXPECT_NEAR(turned.x, std::cos(1.0), 1e-6);
  EXPECT_NEAR(turned.y, std::sin(1.0), 1e-6);
  // Turns the control's own axes by the step just taken, and so comes after getTransform and
  // before the drag is finished.
  control.applyTransformToAxis();
  control.finish();
  EXPECT_NEAR(control.uAxis().y, std::sin(1.0), 1e-6);
  control.unhighlight();
  EXPECT_TRUE(control.hoveredAxis().isNull());

  // Zoom changes keep the handle at 75 pixels however many come.
  for (double factor : {2.0, 0.25, 4.0}) {
    // The factors multiply to 2. Pixels to the unit go 25, 50, 12.5, 50 and the handle's length 3,
    // 1.5, 6, 1.5; an error that builds up from one scale() to the next would show at the end.
    viewId.openObject(HxSk::kForWrite)->zoom(factor);
    control.scale();
  }
  EXPECT_NEAR(control.handleLength(), 1.5, 1e-9);
}

TEST_F(GizmoTest, CuttingPlanesArePointedAtSelectedMovedAndDeleted)
{
  // Each plane is spanned by X and Z, so the camera sees it edge on as a level line. The order of
  // adding gives the indexes: y = -2 is 0, y = 0.5 is 1 and y = 2 is 2.
  for (double y : {-2.0, 0.5, 2.0})
    ASSERT_TRUE(view->addCuttingPlane(HxGePlane({0, y, 0}, {1, 0, 0}, {0, 0, 1})));
  view->runCuttingPlaneDragger();
  // A borrowed pointer into the view's active dragger. It must not be used once
  // finishCuttingPlaneDragger() has run at the end.
  auto* tool = dynamic_cast<HxSkUICuttingPlaneDragger*>(view->activeDragger().get());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->planeIndexes().size(), 3u);
  // A copy of the ids taken before any deletion, so planes[2] goes on naming the third plane after
  // plane 1 is gone and the indexes have moved.
  const auto planes = view->sectioningModelId().openObject()->getEntities();
  EXPECT_EQ(planes[0].openObject()->getName(), HxString(L"$_CUTTINGPLANE_ENTITY0"));
  const auto weight = [&](int i) { return planes[i].openObject()->getLineWeight(); };
  EXPECT_EQ(weight(0), HxSkLineWeightDef(3)) << "a plane is drawn grey at lineweight 3";

  // The outlines live in a sectioning view over the active one that follows its camera; the
  // active view itself does not show them.
  const HxSkGsViewId sectioning = view->sectioningViewId();
  ASSERT_FALSE(sectioning.isNull());
  EXPECT_NE(sectioning, viewId);
  const auto followers = viewId.openObject()->getCameraFollowingSiblings();
  EXPECT_NE(std::find(followers.begin(), followers.end(), sectioning), followers.end());
  const auto activeModels = viewId.openObject()->getModels();
  EXPECT_EQ(std::find(activeModels.begin(), activeModels.end(), view->sectioningModelId()), activeModels.end());
  const auto shownModels = sectioning.openObject()->getModels();
  EXPECT_NE(std::find(shownModels.begin(), shownModels.end(), view->sectioningModelId()), shownModels.end());

  // Pointing at the middle plane's outline turns it orange; a click selects it.
  const auto middle = at({2.5, 0.5, 0.0});
  // No click has been made yet, so drag() acts as a plain pointer move. The point is to the right
  // of the box, which ends at x = 2.
  EXPECT_EQ(tool->drag(middle.first, middle.second), unsigned(HxSkDragger::kRepaint));
  EXPECT_EQ(tool->hoveredPlane(), planes[1]);
  EXPECT_EQ(planes[1].openObject()->getColor(), kOrange);
  EXPECT_EQ(weight(1), HxSkLineWeightDef(5)) << "pointed at, it is drawn heavier";
  // A click takes the plane that the move before it found, and the colour goes from orange to red
  // while the weight stays at 5.
  EXPECT_EQ(tool->nextpoint(middle.first, middle.second), unsigned(HxSkDragger::kRepaint));
  EXPECT_EQ(tool->dragState(), HxSkUICuttingPlaneDragger::kPlaneSelected);
  EXPECT_EQ(planes[1].openObject()->getColor(), HxSkColorDef(255, 0, 0));
  EXPECT_EQ(weight(1), HxSkLineWeightDef(5));
  EXPECT_TRUE(tool->axisControl().isAttached());

  // Dragging the ball along the plane's normal moves the plane in the active view.
  const auto ball = at({0.24, 0.74, 0.0});
  // The ball is hit 0.24 units right of and above the plane's origin at (0, 0.5). This move has to
  // come before the click, which grabs the handle that is hovered.
  tool->drag(ball.first, ball.second);
  ASSERT_FALSE(tool->axisControl().hoveredAxis().isNull());
  // With a handle under the pointer, the click starts a drag of the plane instead of selecting
  // one.
  EXPECT_EQ(tool->nextpoint(ball.first, ball.second), unsigned(HxSkDragger::kRepaint));
  const auto up = at({0.24, 1.74, 0.0});
  EXPECT_EQ(tool->drag(up.first, up.second), unsigned(HxSkDragger::kRepaint));
  tool->nextpointup(up.first, up.second);
  HxGePlane moved;
  ASSERT_TRUE(viewId.openObject()->getCuttingPlane(1, moved));
  // The pointer rose 1 unit, so y goes from 0.5 to 1.5. Both heights fall on half pixels, and the
  // tolerance of 0.05 leaves room for one pixel, 0.04 units, of rounding.
  EXPECT_NEAR(moved.pointOnPlane().y, 1.5, 0.05);
  EXPECT_EQ(tool->dragState(), HxSkUICuttingPlaneDragger::kPlaneSelected);

  // Delete removes plane 1; the others are renumbered as the view renumbers its planes.
  tool->processEscape();
  // Escape drops the selection and leaves the plane itself in place.
  EXPECT_EQ(planes[1].openObject()->getColor(), HxSkColorDef(175, 175, 175));
  EXPECT_EQ(weight(1), HxSkLineWeightDef(3)) << "deselected, it is drawn as the others";
  HxSkSelectionSetPtr again(std::make_shared<HxSkSelectionSet>());
  // A ready-made selection set must lead to the same selected state as a click on the outline.
  again->append(planes[1], HxSkSubItemPath{{planes[1]}, {}, {}});
  tool->merge(again);
  ASSERT_EQ(tool->selectedPlane(), planes[1]);
  EXPECT_EQ(weight(1), HxSkLineWeightDef(5));

  tool->processDelete();
  EXPECT_EQ(viewId.openObject()->numCuttingPlanes(), 2u);
  // Plane 0 stays in front of the gap and keeps its index; plane 2 moves down to 1. A stale index
  // here would make the next drag move the wrong plane.
  EXPECT_EQ(tool->planeIndexes().at(planes[0]), 0u);
  EXPECT_EQ(tool->planeIndexes().at(planes[2]), 1u);
  EXPECT_EQ(view->sectioningModelId().openObject()->getEntities().size(), 2u);
  EXPECT_TRUE(tool->selectedPlane().isNull());
  EXPECT_FALSE(tool->axisControl().isAttached());
  unsigned kept = 0;
  // The variable starts at 0, so the 1 checked below can only come from this call.
  ASSERT_TRUE(view->planeIndexOf(planes[2], kept));
  EXPECT_EQ(kept, 1u) << "the entity keeps its new index for a later tool";

  // A pick of something that is not a plane selects nothing.
  HxSkSelectionSetPtr foreign(std::make_shared<HxSkSelectionSet>());
  // The box itself, an entity from the drawing's model and not from the sectioning model.
  foreign->append(model.openObject()->getEntities().front(), HxSkSubItemPath());
  tool->merge(foreign);
  EXPECT_TRUE(tool->selectedPlane().isNull());
  EXPECT_EQ(tool->dragState(), HxSkUICuttingPlaneDragger::kNoPlane);

  EXPECT_FALSE(tool->canFinish());
  view->removeCuttingPlanes();
  // The planes are removed through the view while the tool is still running, so the tool has to
  // drop its indexes too.
  EXPECT_TRUE(tool->planeIndexes().empty());
  EXPECT_EQ(viewId.openObject()->numCuttingPlanes(), 0u);
  // With the last plane the sectioning view leaves the siblings and the device.
  EXPECT_TRUE(view->sectioningViewId().isNull());
  const auto siblings = viewId.openObject()->getSiblingViews();
  // The id saved at the start is needed here, as the view itself now returns a null one.
  EXPECT_EQ(std::find(siblings.begin(), siblings.end(), sectioning), siblings.end());
  const auto views = view->deviceId().openObject()->getViews();
  EXPECT_EQ(std::find(views.begin(), views.end(), sectioning), views.end());
  view->finishCuttingPlaneDragger();
  EXPECT_EQ(dynamic_cast<HxSkUICuttingPlaneDragger*>(view->activeDragger().get()), nullptr);
}

} // namespace

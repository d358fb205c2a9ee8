#include "ViewerTestSupport.h"

#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkInsert.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGridOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"
#include "view/HxSkUIBaseView.h"
#include "lumiste/HxSkTextStyle.h"
#include "view/draggers/HxSkUIMeasureText.h"
#include "view/draggers/HxSkUIMeasurementDragger.h"
#include "view/draggers/HxSkUISelectDragger.h"
#include "view/draggers/HxSkUISnapOptionsDialog.h"
#include "lumiste/HxSkPolylineData.h"
#include "view/draggers/HxSkUIBaseMeasureObject.h"
#include "view/draggers/HxSkUISnapOptions.h"
#include "view/draggers/HxSkUISnapPoint.h"

#include <QApplication>

#include <algorithm>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <memory>

namespace {

// A 200 x 100 pixel view looking down Z at a 2-unit segment from the origin along X and a
// unit square off to the side, 25 pixels to the unit.
class MeasurementTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    db = hxSkGetFactory().createDatabase();
    auto database = db.openObject(HxSk::kForWrite);
    model = database->createModel(HxString(L"Model"));
    draggers = database->createModel(HxString(L"$Draggers"));
    auto m = model.openObject(HxSk::kForWrite);
    m->setSelectability(HxSkSelectabilityDef(HxSkSelectabilityDef::kGeometries));
    m->appendEntity(HxString(L"segment")).openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {2, 0, 0}});
    m->appendEntity(HxString(L"square"))
        .openObject(HxSk::kForWrite)
        ->appendShell({{-3, -1, 0}, {-2, -1, 0}, {-2, 0, 0}, {-3, 0, 0}}, {4, 0, 1, 2, 3});
    device = database->createGsDevice(HxString(L"Device"));
    auto d = device.openObject(HxSk::kForWrite);
    viewId = d->createView();
    d->setActiveView(viewId);
    auto view = viewId.openObject(HxSk::kForWrite);
    view->addModel(model);
    view->setDeviceRect(HxSkDCRect(0, 200, 0, 100));
    view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 8.0, 4.0);
  }
  void TearDown() override
  {
    dragger.reset();
    hxSkUninitialize();
  }

  void makeDragger() { dragger = std::make_unique<HxSkUIMeasurementDragger>(device, draggers, model, nullptr); }

  // Device pixel of a world point, moved by (dx, dy) pixels.
  std::pair<int, int> at(const HxGePoint3d& world, int dx = 0, int dy = 0) const
  {
    const HxGePoint3d p = viewId.openObject()->worldToDeviceMatrix().transformPoint(world);
    return {int(std::lround(p.x)) + dx, int(std::lround(p.y)) + dy};
  }

  unsigned move(std::pair<int, int> p) { return dragger->drag(p.first, p.second); }
  unsigned click(std::pair<int, int> p) { return dragger->nextpoint(p.first, p.second); }

  HxSkDatabaseId db;
  HxSkModelId model, draggers;
  HxSkGsDeviceId device;
  HxSkGsViewId viewId;
  std::unique_ptr<HxSkUIMeasurementDragger> dragger;
};

TEST_F(MeasurementTest, TwoSnappedVerticesTwoUnitsApartRead2000)
{
  makeDragger();
  // Clicks where nothing is shown do nothing.
  EXPECT_EQ(click(at({0, 1.5, 0})), 0u);
  EXPECT_EQ(dragger->measureState(), 1);

  // A few pixels off each end the markers snap onto the vertices exactly.
  EXPECT_EQ(move(at({0, 0, 0}, 2, 1)), unsigned(HxSkDragger::kRepaint));
  EXPECT_EQ(dragger->getFirstSnap()->type(), HxSkUISnapPoint::kSquare);
  click(at({0, 0, 0}, 2, 1));
  EXPECT_EQ(dragger->measureState(), 2);
  move(at({2, 0, 0}, -2, -1));
  EXPECT_EQ(dragger->getSecondSnap()->position(), HxGePoint3d(2, 0, 0));
  HxSkUIMeasureText* done = dragger->getText();
  EXPECT_EQ(done->text(), QStringLiteral("2.000"));
  EXPECT_EQ(click(at({2, 0, 0}, -2, -1)), unsigned(HxSkDragger::kRepaint));

  // Completed: it stays, and a fresh set of objects waits for the next measurement.
  EXPECT_EQ(dragger->measureState(), 1);
  EXPECT_NE(dragger->getText(), done);
  EXPECT_TRUE(done->isVisible());
  EXPECT_EQ(done->position(), HxGePoint3d(1, 0, 0));
}

// The distance texts share one text style, "$SnapTextStyle": made as a sans-serif face that
// stands above its point, or taken as it is when the database holds one already.
TEST_F(MeasurementTest, TheDistanceTextStyleIsMadeOnceOrReusedUnchanged)
{
  struct Font
  {
    std::wstring typeface;
    bool bold = false;
    bool italic = false;
    int charset = -1;
    int pitchAndFamily = -1;
    int alignment = -1;
  };
  const auto snapStyle = [&] {
    int styles = 0;
    for (const HxSkTextStyleId& style : db.openObject()->getTextStyles())
      styles += style.openObject()->getName() == HxString(L"$SnapTextStyle");
    EXPECT_EQ(styles, 1);
    return db.openObject()->findTextStyle(HxString(L"$SnapTextStyle"));
  };
  const auto fontOf = [&](const HxSkTextStyleId& id) {
    Font f;
    HxString typeface;
    id.openObject()->getFont(typeface, f.bold, f.italic, f.charset, f.pitchAndFamily);
    f.typeface = typeface.c_str();
    f.alignment = id.openObject()->getAlignmentMode();
    return f;
  };
  makeDragger();
  const Font made = fontOf(snapStyle());
  EXPECT_EQ(made.typeface, L"Arial");
  EXPECT_FALSE(made.bold || made.italic);
  EXPECT_EQ(made.charset, 0);
  EXPECT_EQ(made.pitchAndFamily, 34);
  EXPECT_EQ(made.alignment, 13) << "BottomCenter";

  // Changed since, the style is taken as it stands by the next measurement's text.
  snapStyle().openObject(HxSk::kForWrite)->setFont(HxString(L"Courier"), true, true, 2, 49);
  HxSkUIMeasureText* first = dragger->getText();
  move(at({0, 0, 0}, 2, 1));
  click(at({0, 0, 0}, 2, 1));
  move(at({2, 0, 0}, -2, -1));
  click(at({2, 0, 0}, -2, -1));
  ASSERT_NE(dragger->getText(), first) << "a completed measurement makes the next text";
  const Font reused = fontOf(snapStyle());
  EXPECT_EQ(reused.typeface, L"Courier");
  EXPECT_TRUE(reused.bold && reused.italic);
  EXPECT_EQ(reused.pitchAndFamily, 49);

  // The texts take the style with them.
  dragger.reset();
  EXPECT_TRUE(db.openObject()->findTextStyle(HxString(L"$SnapTextStyle")).isNull());
}

// The distance reads on any background: the box stands out from the view's background, the
// text from the box, and the box lies behind its text wherever the segment is, in front of the
// view's target plane or behind it (a box in the target plane hid a text behind it).
TEST_F(MeasurementTest, TheDistanceReadsOnAnyBackgroundAndDepth)
{
  const std::uint32_t backgrounds[] = {0xFFFFFF, 0x000000, 0x141414, 0x808080, 0x7F7F7F, 0x2050C0, 0xE0E0E0};
  const double depths[] = {-3.0, 0.0, 4.0};
  HxSkUISnapOptions options;
  for (const std::uint32_t background : backgrounds)
    for (const double z : depths) {
      const std::string name = QString::asprintf("background %06X, z %g", background, z).toStdString();
      device.openObject(HxSk::kForWrite)->setBackgroundColor(background);
      HxSkUIMeasureText text;
      text.init(draggers, viewId, &options);
      const HxGePoint3d first(0, 0, z), second(2, 0, z);
      text.setPoints(&first, &second);
      text.update(viewId);
      ASSERT_EQ(text.text(), QStringLiteral("2.000")) << name;
      const HxSkRGBColor box = text.boxId().openObject()->getColor().getColor();
      const HxSkRGBColor letters = text.textId().openObject()->getColor().getColor();
      const double boxL = HxSkUIMeasureText::luminance(box.packed());
      EXPECT_GE(HxSkUIMeasureText::contrast(boxL, HxSkUIMeasureText::luminance(background)), 2.5) << name;
      EXPECT_GE(HxSkUIMeasureText::contrast(boxL, HxSkUIMeasureText::luminance(letters.packed())), 7.0) << name;
      EXPECT_LE(text.boxId().openObject()->getTransparency(), 0.2) << name;
      // The eye looks down Z from above: the box is below the text, around its point.
      const std::vector<HxGePoint3d> corners = text.boxId().openAsPolygon()->getPoints();
      ASSERT_EQ(corners.size(), 4u) << name;
      double left = 1e9, right = -1e9;
      for (const HxGePoint3d& c : corners) {
        EXPECT_LT(c.z, z) << name;
        EXPECT_GT(c.z, z - 1.0) << name;
        left = std::min(left, c.x);
        right = std::max(right, c.x);
      }
      EXPECT_LT(left, 1.0) << name;
      EXPECT_GT(right, 1.0) << name;
    }
}

// A marker holds a shape for every kind of point; its type shows one of them at once, and the
// shape keeps its size in pixels: 25 pixels to the unit, snap size 3, a square of half side
// 3 pixels (3 x 1.2 truncated).
TEST_F(MeasurementTest, AMarkerShowsTheShapeOfItsTypeAtOnce)
{
  HxSkUISnapOptions options;
  options.m_snapSize = 3;
  HxSkUISnapPoint marker;
  marker.init(model, viewId, &options);
  const auto entities = model.openObject()->getEntities();
  const auto shapes = entities.back().openObject()->getGeometryDataList();
  ASSERT_EQ(shapes.size(), 7u) << "circle, square, two cross lines, three triangle lines";
  const auto shown = [&] {
    std::vector<int> types;
    for (const HxSkGeometryDataId& g : shapes)
      if (g.openObject()->isVisible())
        types.push_back(g.getType());
    return types;
  };
  EXPECT_TRUE(shown().empty()) << "the search types a marker before it is shown";
  marker.setType(HxSkUISnapPoint::kCircle);
  EXPECT_EQ(shown(), std::vector<int>{HxSkGeometryData::kCircle});
  EXPECT_TRUE(shapes[0].openAsCircle()->getFilled()) << "the circle marker is a dot";
  // A circle is moved by its placement and sized by the view's adaptation.
  const HxGePoint3d hit(0.5, 0, 0);
  marker.setPoints(&hit, nullptr);
  EXPECT_TRUE(shapes[0].openAsCircle()->getCenter().isEqualTo(hit));
  EXPECT_EQ(shapes[0].openAsCircle()->getRadius(), 0.001);
  marker.update(viewId);
  EXPECT_NEAR(shapes[0].openAsCircle()->getRadius(), std::trunc(measureDpr() * 3) * std::sqrt(2.0) / 25.0, 1e-9);
  EXPECT_TRUE(shapes[0].openAsCircle()->getCenter().isEqualTo(hit));
  marker.setType(HxSkUISnapPoint::kCross);
  EXPECT_EQ(shown(), (std::vector<int>(2, HxSkGeometryData::kPolyline)));
  marker.setType(HxSkUISnapPoint::kTriangle);
  EXPECT_EQ(shown(), (std::vector<int>(3, HxSkGeometryData::kPolyline)));
  marker.setType(HxSkUISnapPoint::kSquare);
  ASSERT_EQ(shown(), std::vector<int>{HxSkGeometryData::kPolygon});

  const HxGePoint3d point(1, 0, 0);
  marker.setPoints(&point, nullptr);
  const std::vector<HxGePoint3d> corners = shapes[1].openAsPolygon()->getPoints();
  ASSERT_EQ(corners.size(), 4u);
  const double halfSide = std::trunc(measureDpr() * 3 * 1.2) / 25.0;
  EXPECT_NEAR(std::fabs(corners[2].x - corners[0].x), 2 * halfSide, 1e-9);
  EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 1.0, 1e-9);
  EXPECT_EQ(model.openObject()->getEntities().size(), entities.size()) << "placing adds no entity";

  // The marker's lines are a pixel heavier than the thinnest; the measured segment's three,
  // and it is partly see-through.
  const int dpr = int(measureDpr());
  EXPECT_EQ(entities.back().openObject()->getLineWeight(), HxSkLineWeightDef(std::uint8_t(dpr + 1)));
  HxSkUIMeasureLine line;
  line.init(model, viewId, &options);
  const HxSkSmartPtr<HxSkEntity> segment = model.openObject()->getEntities().back().openObject();
  EXPECT_EQ(segment->getLineWeight(), HxSkLineWeightDef(std::uint8_t(dpr + 3)));
  EXPECT_EQ(segment->getTransparency().getValue(), 0.35);
  EXPECT_FALSE(segment->getVisibility()) << "made hidden";
}

TEST_F(MeasurementTest, SnapKindsAndIgnoredModes)
{
  makeDragger();
  HxGePoint3d p;
  // Middle of the segment: its midpoint; the square's centre gives a cross.
  ASSERT_TRUE(dragger->findSnap({at({1, 0, 0}, 3).first, at({1, 0, 0}).second}, p));
  EXPECT_EQ(p, HxGePoint3d(1, 0, 0));
  ASSERT_TRUE(dragger->findSnap({at({-2.5, -0.5, 0}).first, at({-2.5, -0.5, 0}).second}, p));
  EXPECT_EQ(p, HxGePoint3d(-2.5, -0.5, 0));
  EXPECT_EQ(dragger->getFirstSnap()->type(), HxSkUISnapPoint::kCross);

  // A vertex within the pick box of the cursor wins over the hit point itself; farther away
  // the hit point shows, as a circle.
  ASSERT_TRUE(dragger->findSnap({at({0.15, 0, 0}).first, at({0.15, 0, 0}).second}, p));
  EXPECT_EQ(p, HxGePoint3d(0, 0, 0));
  ASSERT_TRUE(dragger->findSnap({at({0.4, 0, 0}).first, at({0.4, 0, 0}).second}, p));
  EXPECT_NEAR(p.x, 0.4, 0.05);
  EXPECT_EQ(dragger->getFirstSnap()->type(), HxSkUISnapPoint::kCircle);

  // The square's centre was seen: off every geometry but near it, the cursor still snaps to it.
  ASSERT_TRUE(dragger->findSnap({at({-2.5, 0.4, 0}).first, at({-2.5, 0.4, 0}).second}, p));
  EXPECT_EQ(p, HxGePoint3d(-2.5, -0.5, 0));
  EXPECT_EQ(dragger->getFirstSnap()->type(), HxSkUISnapPoint::kCross);

  // With the characteristic modes ignored the point is taken where the segment is hit.
  dragger->ignoreSnapMode(HxSkGeometryData::kSnapVertex, true);
  dragger->ignoreSnapMode(HxSkGeometryData::kSnapMidpoint, true);
  dragger->ignoreSnapMode(HxSkGeometryData::kSnapMidpoint, true);
  dragger->ignoreSnapMode(HxSkGeometryData::kSnapEdge, true);
  ASSERT_TRUE(dragger->findSnap({at({0.6, 0, 0}).first, at({0.6, 0, 0}).second}, p));
  EXPECT_NEAR(p.x, 0.6, 0.05);
  EXPECT_EQ(dragger->getFirstSnap()->type(), HxSkUISnapPoint::kCircle);
  dragger->ignoreSnapMode(HxSkGeometryData::kSnapMidpoint, false);
  EXPECT_FALSE(dragger->isSnapModeIgnored(HxSkGeometryData::kSnapMidpoint));

  // Empty space far from everything: nothing.
  EXPECT_FALSE(dragger->findSnap({at({3.5, 1.5, 0}).first, at({3.5, 1.5, 0}).second}, p));
}

TEST_F(MeasurementTest, APointInsideAnInsertSnapsWhereTheInsertPlacesIt)
{
  // A block with a short segment, placed two units up and turned a quarter round.
  auto database = db.openObject(HxSk::kForWrite);
  const HxSkBlockId block = database->createBlock(HxString(L"Tick"));
  block.openObject(HxSk::kForWrite)
      ->appendEntity(HxString(L"tick"))
      .openObject(HxSk::kForWrite)
      ->appendPolyline({{0, 0, 0}, {1, 0, 0}});
  const HxSkEntityId insert = model.openObject(HxSk::kForWrite)->appendInsert(block);
  {
    const auto placed = insert.openObjectAsInsert(HxSk::kForWrite);
    placed->setPosition({3, 0.5, 0});
    placed->setRotation(M_PI / 2);
  }
  database = nullptr;
  makeDragger();
  HxGePoint3d p;
  // The segment's end at (1, 0) in the block lies at (3, 1.5) in the world.
  ASSERT_TRUE(dragger->findSnap({at({3, 1.45, 0}).first, at({3, 1.45, 0}).second}, p));
  EXPECT_TRUE(p.isEqualTo({3, 1.5, 0}, HxGeTol(1e-9, 1e-9))) << p.x << " " << p.y;
  EXPECT_EQ(dragger->getFirstSnap()->type(), HxSkUISnapPoint::kSquare);
}

TEST_F(MeasurementTest, SnapModelGoesWithTheDraggerAndColoursFollowTheSettings)
{
  makeDragger();
  EXPECT_FALSE(db.openObject()->findModel(HxString(L"$Snap_Model")).isNull());
  // Drawn over the active view by a view that follows its camera.
  EXPECT_EQ(viewId.openObject()->getModels().size(), 1u);
  const auto followers = viewId.openObject()->getCameraFollowingSiblings();
  ASSERT_EQ(followers.size(), 1u);
  EXPECT_EQ(followers.front().openObject()->getModels(),
            std::vector<HxSkModelId>{db.openObject()->findModel(HxString(L"$Snap_Model"))});
  EXPECT_EQ(followers.front().openObject()->getName(), HxString(L"$Snap_View"));

  // A resized device hands the active view's camera to the snap view; other changes leave it.
  const HxSkGsViewId snapView = followers.front();
  for (const auto& [change, handed] :
       {std::pair<int, bool>{HxSkDragger::kZoom, false}, {HxSkDragger::kResized, true}}) {
    snapView.openObject(HxSk::kForWrite)->setView({5, 5, 5}, {0, 0, 0}, {0, 0, 1}, 3.0, 3.0, HxSkGsView::kPerspective);
    dragger->notifyAboutViewChange(change);
    const auto snap = snapView.openObject();
    EXPECT_EQ(snap->position().isEqualTo({0, 0, 10}), handed) << change;
    EXPECT_EQ(snap->isPerspective(), !handed) << change;
  }

  ViewerSettings().setValue(QStringLiteral("settings/snap_opt/snap_color"), 0x00FF00u);
  dragger->applyParams();
  const HxSkModelId snapModel = db.openObject()->findModel(HxString(L"$Snap_Model"));
  const auto objects = snapModel.openObject()->getEntities();
  ASSERT_EQ(objects.size(), 4u);
  for (const HxSkEntityId& e : objects)
    EXPECT_EQ(e.openObject()->getColor(), HxSkColorDef(0, 255, 0));
  dragger.reset();
  EXPECT_TRUE(db.openObject()->findModel(HxString(L"$Snap_Model")).isNull());
  EXPECT_EQ(viewId.openObject()->getModels().size(), 1u);
  EXPECT_TRUE(viewId.openObject()->getCameraFollowingSiblings().empty());
  EXPECT_EQ(device.openObject()->getViews().size(), 1u) << "its view went with it";
}

bool selectsGeometries(const HxSkModelId& model)
{
  return model.openObject()->getSelectability().getGeometries();
}

TEST_F(MeasurementTest, SnapPickAsksOnceToLetTheViewsModelsSelectGeometries)
{
  HxSkModelId other, internal;
  {
    auto database = db.openObject(HxSk::kForWrite);
    other = database->createModel(HxString(L"Other"));
    internal = database->createModel(HxString(L"$Internal"));
    auto view = viewId.openObject(HxSk::kForWrite);
    view->addModel(other);
    view->addModel(internal);
  }
  model.openObject(HxSk::kForWrite)->setSelectability(HxSkSelectabilityDef());
  makeDragger();
  ModalCloser closer(QMessageBox::Ok);
  EXPECT_EQ(move(at({0, 0, 0}, 2, 1)), unsigned(HxSkDragger::kRepaint));
  EXPECT_TRUE(dragger->getFirstSnap()->isVisible()) << "Ok lets the pick find the segment";
  EXPECT_EQ(closer.texts(), QStringList{QStringLiteral("Model selectability should be Geometries!")});
  EXPECT_TRUE(selectsGeometries(model));
  EXPECT_TRUE(selectsGeometries(other)) << "every failing model of the view, asked once";
  EXPECT_FALSE(selectsGeometries(internal)) << "internal models are left alone";
  move(at({2, 0, 0}));
  EXPECT_EQ(closer.texts().size(), 1) << "nothing left to ask";
}

TEST_F(MeasurementTest, CancellingTheSelectabilityQuestionEndsTheMeasurement)
{
  HxSkUIBaseView view(db, HxSkGsDeviceId());
  view.setOptions(HxSkUIGeneralOptions(), HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
  view.resize(200, 100);
  view.setupDevice();
  model.openObject(HxSk::kForWrite)->setSelectability(HxSkSelectabilityDef());
  view.runMeasureDragger();
  auto* measurement = dynamic_cast<HxSkUIMeasurementDragger*>(view.activeDragger().get());
  ASSERT_NE(measurement, nullptr);
  {
    ModalCloser closer(QMessageBox::Cancel);
    QMouseEvent moved(QEvent::MouseMove, QPointF(100, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &moved);
    EXPECT_EQ(closer.texts().size(), 1);
  }
  EXPECT_FALSE(measurement->getFirstSnap() && measurement->getFirstSnap()->isVisible());
  EXPECT_FALSE(selectsGeometries(model)) << "Cancel changes no model";
  // The posted Escape ends the measurement.
  QApplication::processEvents();
  EXPECT_EQ(dynamic_cast<HxSkUIMeasurementDragger*>(view.activeDragger().get()), nullptr);
}

TEST_F(MeasurementTest, MeasureCommandReplacesARunningMeasurement)
{
  HxSkUIBaseView view(db, HxSkGsDeviceId());
  view.setOptions(HxSkUIGeneralOptions(), HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
  view.resize(200, 100);
  view.setupDevice();
  view.runMeasureDragger();
  auto* first = dynamic_cast<HxSkUIMeasurementDragger*>(view.activeDragger().get());
  ASSERT_NE(first, nullptr);
  view.runMeasureDragger();
  auto* second = dynamic_cast<HxSkUIMeasurementDragger*>(view.activeDragger().get());
  ASSERT_NE(second, nullptr);
  // The first one went, and its snap model with it.
  int snapModels = 0;
  for (const HxSkModelId& m : db.openObject()->getModels())
    snapModels += m.openObject()->getName() == HxString(L"$Snap_Model");
  EXPECT_EQ(snapModels, 1);
}

// A view widget with hover highlighting on, whose measurement runs on the fixture's device.
std::unique_ptr<HxSkUIBaseView> hoveringView(const HxSkDatabaseId& db)
{
  auto ui = std::make_unique<HxSkUIBaseView>(db, HxSkGsDeviceId());
  ui->setOptions(HxSkUIGeneralOptions(), HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
  ui->resize(200, 100);
  ui->setupDevice();
  if (!ui->isHoverHighlightEnabled())
    ui->selectDragger()->enableHoverHighlight();
  return ui;
}

TEST_F(MeasurementTest, HoveringHighlightsTheEntityUnderTheCursorUntilItMovesOff)
{
  const std::unique_ptr<HxSkUIBaseView> ui = hoveringView(db);
  ASSERT_TRUE(ui->isHoverHighlightEnabled());
  dragger = std::make_unique<HxSkUIMeasurementDragger>(device, draggers, model, ui.get());
  // The device has no style of its own: the database's "Default" heads its list.
  EXPECT_EQ(dragger->highlightStyleIndex(), 0);
  EXPECT_EQ(device.openObject()->getHighlightStyles().size(), 1u) << "nothing added";
  const std::vector<HxSkEntityId> entities = model.openObject()->getEntities();
  const HxSkEntityId segment = entities[0], square = entities[1];
  const auto styleOf = [&](const HxSkEntityId& e) { return viewId.openObject()->getHighlightStyleIndex(e); };

  move(at({1, 0, 0}));
  EXPECT_EQ(styleOf(segment), 0);
  EXPECT_EQ(styleOf(square), -1);
  move(at({-2.5, -0.5, 0}));
  EXPECT_EQ(styleOf(segment), -1) << "the last hover is cleared before the next pick";
  EXPECT_EQ(styleOf(square), 0);
  move(at({0, 1.5, 0}));
  EXPECT_EQ(styleOf(square), -1) << "moving off everything clears the highlight";
  EXPECT_TRUE(viewId.openObject()->getHighlighted().empty());
  dragger.reset();
}

TEST_F(MeasurementTest, HoverStyleBeyondAByteOfTheListStillShowsDefault)
{
  // The device shows a style of its own and lists 129 more, so "Default" is added at 130,
  // past what a signed byte holds.
  std::vector<HxSkHighlightStyleId> styles(130);
  {
    auto database = db.openObject(HxSk::kForWrite);
    for (std::size_t i = 0; i < styles.size(); ++i)
      ASSERT_EQ(database->createHighlightStyle(HxString((L"Style " + std::to_wstring(i)).c_str()),
                                               HxSkHighlightStyleId(), styles[i]),
                eHxSkOk);
  }
  device.openObject(HxSk::kForWrite)->setHighlightStyles(styles);
  const std::unique_ptr<HxSkUIBaseView> ui = hoveringView(db);
  dragger = std::make_unique<HxSkUIMeasurementDragger>(device, draggers, model, ui.get());
  EXPECT_EQ(dragger->highlightStyleIndex(), 130);
  const std::vector<HxSkHighlightStyleId> listed = device.openObject()->getHighlightStyles();
  ASSERT_EQ(listed.size(), 131u);
  EXPECT_EQ(listed[130], db.openObject()->findHighlightStyle(HxString(L"Default")));

  const HxSkEntityId segment = model.openObject()->getEntities().front();
  move(at({1, 0, 0}));
  EXPECT_EQ(viewId.openObject()->getHighlightStyleIndex(segment), 130);
  dragger.reset();
  EXPECT_EQ(device.openObject()->getHighlightStyles(), styles) << "the dragger takes back the style it added";
  EXPECT_EQ(viewId.openObject()->getHighlightStyleIndex(segment), -1);
}

TEST_F(MeasurementTest, SnapOptionsDialogStoresOnOkOnly)
{
  const QString sizeKey = QStringLiteral("settings/snap_opt/snap_size");
  // Past the range the slider takes its nearest end, however large the stored size.
  for (const auto& [stored, slider] : {std::pair<uint, int>{0u, 1}, {4294967295u, 5}}) {
    ViewerSettings().setValue(sizeKey, stored);
    HxSkUISnapOptionsDialog dialog(nullptr);
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), QString::number(stored));
    EXPECT_EQ(dialog.findChild<QSlider*>()->value(), slider) << stored;
  }
  ViewerSettings().setValue(sizeKey, 7u);
  {
    HxSkUISnapOptionsDialog dialog(nullptr);
    // A stored size outside the slider's range shows as stored; the slider takes its end.
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.findChild<QSlider*>()->value(), 5);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Reset)->click();
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), QStringLiteral("3"));
    dialog.reject();
  }
  EXPECT_EQ(ViewerSettings().value(sizeKey).toUInt(), 7u) << "Reset then Cancel stores nothing";
  {
    HxSkUISnapOptionsDialog dialog(nullptr);
    dialog.findChild<QSlider*>()->setValue(2);
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), QStringLiteral("2"));
    dialog.accept();
  }
  HxSkUISnapOptions stored;
  loadSnapOptionsFromRegister(&stored);
  EXPECT_EQ(stored.m_snapSize, 2u);
  EXPECT_EQ(stored.m_snapColor, 0x4800F0u);
}

} // namespace

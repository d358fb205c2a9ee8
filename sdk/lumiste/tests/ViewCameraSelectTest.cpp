#include "SdkSession.h"
#include "ThreadStarts.h"

#include "lumiste/HxSkTextData.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

// A device with one 200 x 100 pixel view looking down the Z axis at the origin, over one
// model with two unit squares: "near" at z 1 and "far" at z 0, the near one covering the
// left half of the far one; a polyline and a point cloud off to the right.
class ViewCameraSelect : public SdkSession
{
protected:
  void SetUp() override
  {
    SdkSession::SetUp();
    db = newDatabase();
    auto database = db.openObject(HxSk::kForWrite);
    model = database->createModel(hx("Model"));
    auto m = model.openObject(HxSk::kForWrite);
    farSquare = square(m, "far", 0.0, -1.0);
    nearSquare = square(m, "near", 1.0, -1.5);
    line = m->appendEntity(hx("line"));
    lineGeometry = line.openObject(HxSk::kForWrite)->appendPolyline({{2, -1, 0}, {2, 1, 0}});
    cloud = m->appendEntity(hx("cloud"));
    cloud.openObject(HxSk::kForWrite)->appendPointCloud({{3, 0, 0}});
    auto device = database->createGsDevice(hx("Model")).openObject(HxSk::kForWrite);
    viewId = device->createView();
    view = viewId.openObject(HxSk::kForWrite);
    view->addModel(model);
    view->setDeviceRect(HxSkDCRect(0, 200, 0, 100));
    view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 8.0, 4.0);
  }

  static HxSkEntityId square(HxSkSmartPtr<HxSkModel>& m, const char* name, double z, double x0)
  {
    const HxSkEntityId e = m->appendEntity(hx(name));
    e.openObject(HxSk::kForWrite)
        ->appendShell({{x0, -0.5, z}, {x0 + 1, -0.5, z}, {x0 + 1, 0.5, z}, {x0, 0.5, z}}, {4, 0, 1, 2, 3});
    return e;
  }

  // A new block of the database with one entity in it, for the caller to give its geometry.
  template <class Database>
  static std::pair<HxSkBlockId, HxSkEntityId> blockOfOne(Database& database, const char* block, const char* entity)
  {
    const HxSkBlockId made = database->createBlock(hx(block));
    return {made, made.openObject(HxSk::kForWrite)->appendEntity(hx(entity))};
  }

  HxSkSelectionSetPtr pick(std::initializer_list<HxGePoint2d> points, HxSkSelectionOptions::Mode mode,
                           HxSkSelectionOptions::Level level = HxSkSelectionOptions::kEntity)
  {
    HxSkSelectionOptions options;
    options.setMode(mode);
    options.setLevel(level);
    std::vector<HxGePoint2d> p(points);
    return view->select(p.data(), int(p.size()), options);
  }

  HxGePoint3d toDevice(const HxGePoint3d& world) const { return view->worldToDeviceMatrix().transformPoint(world); }

  std::vector<std::string> names(const HxSkSelectionSetPtr& set) const
  {
    std::vector<std::string> out;
    for (const HxSkSelectionItem& item : *set)
      out.push_back(ascii(item.entity.openObject()->getName()));
    return out;
  }

  HxSkDatabaseId db;
  HxSkModelId model;
  HxSkEntityId farSquare, nearSquare, line, cloud;
  HxSkGeometryDataId lineGeometry;
  HxSkGsViewId viewId;
  HxSkSmartPtr<HxSkGsView> view;
};

} // namespace

TEST_F(ViewCameraSelect, MatricesMapTheFieldOntoTheViewport)
{
  // The 8 x 4 field fills the 2:1 viewport; Y grows downwards in device pixels.
  const struct
  {
    HxGePoint3d world;
    double x, y;
  } cases[] = {{{0, 0, 0}, 100, 50}, {{4, 2, 0}, 200, 0}, {{-4, -2, 0}, 0, 100}, {{4, 2, 5}, 200, 0}};
  for (const auto& c : cases) {
    const HxGePoint3d d = toDevice(c.world);
    EXPECT_NEAR(d.x, c.x, 1e-9);
    EXPECT_NEAR(d.y, c.y, 1e-9);
    const HxGePoint3d back = view->deviceToWorld(d.x, d.y);
    EXPECT_TRUE(back.isEqualTo({c.world.x, c.world.y, 0.0}));
  }
  // A square viewport widens the field's height, never narrows its width.
  view->setDeviceRect(HxSkDCRect(0, 100, 0, 100));
  HxGePoint2d lowerLeft, upperRight;
  view->getViewportCorners(lowerLeft, upperRight);
  EXPECT_DOUBLE_EQ(upperRight.x - lowerLeft.x, 8.0);
  EXPECT_DOUBLE_EQ(upperRight.y - lowerLeft.y, 8.0);
  // In perspective nearer points spread further from the centre.
  view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 8.0, 4.0, HxSkGsView::kPerspective);
  EXPECT_GT(toDevice({1, 0, 5}).x, toDevice({1, 0, 0}).x);
  EXPECT_TRUE(view->deviceToWorld(toDevice({1, 1, 0}).x, toDevice({1, 1, 0}).y).isEqualTo({1, 1, 0}));
}

TEST_F(ViewCameraSelect, PointPickGivesTheNearestItemAtEachLevel)
{
  const HxGePoint3d overlap = toDevice({-0.75, 0, 0});
  const HxGePoint3d farOnly = toDevice({-0.25, 0, 0});
  EXPECT_EQ(names(pick({{overlap.x, overlap.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"near"});
  EXPECT_EQ(names(pick({{farOnly.x, farOnly.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"far"});
  EXPECT_TRUE(pick({{10, 10}}, HxSkSelectionOptions::kPoint)->isEmpty());
  // The pick box reaches 3 pixels: the polyline at x 2 (pixel 150) is hit from 2 pixels off.
  const HxGePoint3d nearLine = toDevice({2, 0, 0});
  auto set = pick({{nearLine.x + 2, nearLine.y}}, HxSkSelectionOptions::kPoint, HxSkSelectionOptions::kGeometry);
  ASSERT_EQ(set->numItems(), 1u);
  EXPECT_EQ(set->items()[0].path.geometries, std::vector<HxSkGeometryDataId>{lineGeometry});
  EXPECT_TRUE(pick({{nearLine.x + 5, nearLine.y}}, HxSkSelectionOptions::kPoint)->isEmpty());
  set = pick({{farOnly.x, farOnly.y}}, HxSkSelectionOptions::kPoint, HxSkSelectionOptions::kSubGeometry);
  ASSERT_EQ(set->numItems(), 1u);
  EXPECT_EQ(set->items()[0].path.subGeometry.type, HxSkSubGeometryId::kFaces);
  EXPECT_EQ(set->items()[0].path.subGeometry.indexes, std::vector<std::int32_t>{0});
  // A wrong number of points is refused.
  HxSkResult result = eHxSkOk;
  EXPECT_TRUE(view->select(nullptr, 0, HxSkSelectionOptions(), HxSkModelId(), &result).isNull());
  EXPECT_EQ(result, eHxSkInvalidInput);
}

// A point cloud has no faces: below the geometry it is picked by its points.
TEST_F(ViewCameraSelect, SubGeometryPicksOfAPointCloudGiveItsVertices)
{
  const HxSkEntityId scan = model.openObject(HxSk::kForWrite)->appendEntity(hx("scan"));
  scan.openObject(HxSk::kForWrite)->appendPointCloud({{3.0, 1.5, 0}, {3.4, 1.5, 0}, {3.8, 1.5, 0}});
  const HxGePoint3d second = toDevice({3.4, 1.5, 0});
  const HxGePoint3d a = toDevice({3.2, 1.3, 0}), b = toDevice({3.9, 1.7, 0});
  struct Case
  {
    const char* name;
    HxSkSelectionSetPtr set;
    std::vector<std::int32_t> vertices;
  };
  const Case cases[] = {
      {"point",
       pick({{second.x + 2, second.y}}, HxSkSelectionOptions::kPoint, HxSkSelectionOptions::kSubGeometry),
       {1}},
      {"window",
       pick({{a.x, a.y}, {b.x, b.y}}, HxSkSelectionOptions::kWindow, HxSkSelectionOptions::kSubGeometry),
       {1, 2}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.set->numItems(), 1u) << c.name;
    EXPECT_EQ(c.set->items()[0].entity, scan) << c.name;
    EXPECT_EQ(c.set->items()[0].path.subGeometry.type, HxSkSubGeometryId::kVertices) << c.name;
    EXPECT_EQ(c.set->items()[0].path.subGeometry.indexes, c.vertices) << c.name;
  }
  // At the geometry level the cloud is picked whole.
  const auto whole = pick({{second.x, second.y}}, HxSkSelectionOptions::kPoint, HxSkSelectionOptions::kGeometry);
  ASSERT_EQ(whole->numItems(), 1u);
  EXPECT_EQ(whole->items()[0].path.subGeometry.type, HxSkSubGeometryId::kNone);
}

// Below the geometry a shell or mesh gives the faces, edges or vertices that the selectability
// of its entity, else of its model, names; a point pick takes the edge or vertex nearest the
// point within the pick box.
TEST_F(ViewCameraSelect, SubGeometryPicksOfShellsAndMeshesFollowTheSelectability)
{
  // A mesh of two cells, 2 rows by 3 columns, whose entity picks edges: cell 1's sides are
  // edges 4 (along its row), 5 (its far column), 6 (the next row) and 7.
  const HxSkEntityId grid = model.openObject(HxSk::kForWrite)->appendEntity(hx("grid"));
  {
    auto g = grid.openObject(HxSk::kForWrite);
    g->appendMesh(2, 3, {{-3, 1.2, 0}, {-2, 1.2, 0}, {-1, 1.2, 0}, {-3, 1.8, 0}, {-2, 1.8, 0}, {-1, 1.8, 0}});
    g->setSelectability(HxSkSelectabilityDef(HxSkSelectabilityDef::kEdges));
  }
  struct Case
  {
    const char* name;
    HxSkSelectabilityDef::Level entityLevel, modelLevel;
    std::vector<HxGePoint3d> points; // one for a point pick, two corners for a window
    HxSkSelectionOptions::Mode mode;
    HxSkEntityId entity;
    HxSkSubGeometryId::Type type;
    std::vector<std::int32_t> indexes;
  };
  // The far square's corners 0 to 3 run (-1, -0.5), (0, -0.5), (0, 0.5), (-1, 0.5); its
  // edges 0 to 3 from each corner to the next. A pixel is 0.04 units.
  const Case cases[] = {
      {"edge nearest the point",
       HxSkSelectabilityDef::kEdges,
       HxSkSelectabilityDef::kDefault,
       {{0.02, 0.45, 0}},
       HxSkSelectionOptions::kPoint,
       farSquare,
       HxSkSubGeometryId::kEdges,
       {1}},
      {"the other edge at the corner",
       HxSkSelectabilityDef::kEdges,
       HxSkSelectabilityDef::kDefault,
       {{-0.05, 0.48, 0}},
       HxSkSelectionOptions::kPoint,
       farSquare,
       HxSkSubGeometryId::kEdges,
       {2}},
      {"edges wholly in a window",
       HxSkSelectabilityDef::kEdges,
       HxSkSelectabilityDef::kDefault,
       {{-0.4, -0.6, 0}, {0.4, 0.6, 0}},
       HxSkSelectionOptions::kWindow,
       farSquare,
       HxSkSubGeometryId::kEdges,
       {1}},
      {"edges a crossing touches",
       HxSkSelectabilityDef::kEdges,
       HxSkSelectabilityDef::kDefault,
       {{-0.4, -0.6, 0}, {0.4, 0.6, 0}},
       HxSkSelectionOptions::kCrossing,
       farSquare,
       HxSkSubGeometryId::kEdges,
       {0, 1, 2}},
      {"vertex by the model",
       HxSkSelectabilityDef::kDefault,
       HxSkSelectabilityDef::kVertices,
       {{0.05, 0.45, 0}},
       HxSkSelectionOptions::kPoint,
       farSquare,
       HxSkSubGeometryId::kVertices,
       {2}},
      {"vertices in a window",
       HxSkSelectabilityDef::kVertices,
       HxSkSelectabilityDef::kDefault,
       {{-0.4, -0.6, 0}, {0.4, 0.6, 0}},
       HxSkSelectionOptions::kWindow,
       farSquare,
       HxSkSubGeometryId::kVertices,
       {1, 2}},
      {"the entity's faces over the model's vertices",
       HxSkSelectabilityDef::kFaces,
       HxSkSelectabilityDef::kVertices,
       {{-0.25, 0, 0}},
       HxSkSelectionOptions::kPoint,
       farSquare,
       HxSkSubGeometryId::kFaces,
       {0}},
      {"a mesh cell's far side",
       HxSkSelectabilityDef::kDefault,
       HxSkSelectabilityDef::kDefault,
       {{-1.02, 1.5, 0}},
       HxSkSelectionOptions::kPoint,
       grid,
       HxSkSubGeometryId::kEdges,
       {5}},
      {"a mesh's edges in a window, the shared side once per cell",
       HxSkSelectabilityDef::kDefault,
       HxSkSelectabilityDef::kDefault,
       {{-2.1, 1.1, 0}, {-0.9, 1.9, 0}},
       HxSkSelectionOptions::kWindow,
       grid,
       HxSkSubGeometryId::kEdges,
       {1, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    farSquare.openObject(HxSk::kForWrite)->setSelectability(HxSkSelectabilityDef(c.entityLevel));
    model.openObject(HxSk::kForWrite)->setSelectability(HxSkSelectabilityDef(c.modelLevel));
    std::vector<HxGePoint2d> device;
    for (const HxGePoint3d& p : c.points)
      device.emplace_back(toDevice(p).x, toDevice(p).y);
    HxSkSelectionOptions options;
    options.setMode(c.mode);
    options.setLevel(HxSkSelectionOptions::kSubGeometry);
    const HxSkSelectionSetPtr set = view->select(device.data(), int(device.size()), options);
    ASSERT_EQ(set->numItems(), 1u) << c.name;
    EXPECT_EQ(set->items()[0].entity, c.entity) << c.name;
    EXPECT_EQ(set->items()[0].path.subGeometry.type, c.type) << c.name;
    EXPECT_EQ(set->items()[0].path.subGeometry.indexes, c.indexes) << c.name;
  }
}

TEST_F(ViewCameraSelect, WindowTakesWhatIsInsideCrossingWhatIsTouched)
{
  // A rectangle over x -1.2 .. 2.5: holds the far square, the line; touches the near square.
  const HxGePoint3d a = toDevice({-1.2, -1.5, 0});
  const HxGePoint3d b = toDevice({2.5, 1.5, 0});
  EXPECT_EQ(names(pick({{a.x, a.y}, {b.x, b.y}}, HxSkSelectionOptions::kWindow)),
            (std::vector<std::string>{"far", "line"}));
  EXPECT_EQ(names(pick({{b.x, b.y}, {a.x, a.y}}, HxSkSelectionOptions::kCrossing)),
            (std::vector<std::string>{"far", "near", "line"}));
}

TEST_F(ViewCameraSelect, IsolateAndHideLeaveThePickAndExtentsUntilUnisolate)
{
  HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>());
  set->append(nearSquare, HxSkSubItemPath{{nearSquare}, {}, {}});
  const HxGePoint3d overlap = toDevice({-0.75, 0, 0});
  for (bool perSession : {true, false}) {
    model.openObject(HxSk::kForWrite)->hide(set, perSession);
    EXPECT_EQ(names(pick({{overlap.x, overlap.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"far"});
    EXPECT_EQ(nearSquare.openObject()->getVisibility(), perSession);
    model.openObject(HxSk::kForWrite)->unisolate(perSession);
    EXPECT_EQ(names(pick({{overlap.x, overlap.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"near"});

    model.openObject(HxSk::kForWrite)->isolate(set, perSession);
    const HxGeExtents3d e = view->getWorldExtents();
    EXPECT_TRUE(e.minPoint().isEqualTo({-1.5, -0.5, 1.0}));
    EXPECT_TRUE(e.maxPoint().isEqualTo({-0.5, 0.5, 1.0}));
    model.openObject(HxSk::kForWrite)->unisolate(perSession);
    EXPECT_TRUE(view->getWorldExtents().maxPoint().isEqualTo({3, 1, 1}));
  }
}

// The near square on a layer, or its shell on one: switched off or totally invisible, the
// square is neither picked nor framed, as it is not drawn; switched on, it is again.
TEST_F(ViewCameraSelect, WhatLiesOnALayerSwitchedOffIsNeitherPickedNorFramed)
{
  const HxSkLayerId layer = db.openObject(HxSk::kForWrite)->createLayer(hx("near"));
  const HxSkGeometryDataId shell = nearSquare.openObject()->getGeometryDataList().front();
  struct Case
  {
    const char* name;
    bool geometryOnLayer;
    std::function<void(HxSkLayer&, bool)> hide;
  };
  const Case cases[] = {
      {"entity, off", false, [](HxSkLayer& l, bool hidden) { l.setVisible(!hidden); }},
      {"entity, totally invisible", false, [](HxSkLayer& l, bool hidden) { l.setTotallyInvisible(hidden); }},
      {"geometry, off", true, [](HxSkLayer& l, bool hidden) { l.setVisible(!hidden); }},
  };
  const HxGePoint3d overlap = toDevice({-0.75, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nearSquare.openObject(HxSk::kForWrite)->setLayer(c.geometryOnLayer ? HxSkLayerId() : layer);
    shell.openObject(HxSk::kForWrite)->setLayer(c.geometryOnLayer ? layer : HxSkLayerId());
    c.hide(*layer.openObject(HxSk::kForWrite), true);
    EXPECT_EQ(names(pick({{overlap.x, overlap.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"far"});
    EXPECT_DOUBLE_EQ(view->getWorldExtents().minPoint().x, -1.0) << "the far square's edge";
    c.hide(*layer.openObject(HxSk::kForWrite), false);
    EXPECT_EQ(names(pick({{overlap.x, overlap.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"near"});
    EXPECT_DOUBLE_EQ(view->getWorldExtents().minPoint().x, -1.5);
  }
}

// A text counts where its letters reach, not only where it stands: "HHHH" one unit tall
// takes four letters of 0.9 units along its line, and a descender's 0.3 below it, laid out
// by its alignment, so a view fitted to the scene shows it whole.
TEST_F(ViewCameraSelect, TextsCountWhereTheirLettersReach)
{
  const HxSkEntityId note = model.openObject(HxSk::kForWrite)->appendEntity(hx("note"));
  const HxSkGeometryDataId text = note.openObject(HxSk::kForWrite)->appendText(hx("HHHH"), {5, 0, 1}, 1.0);
  const struct
  {
    const char* name;
    int alignment;
    HxGePoint3d low, high;
  } cases[] = {
      {"left", HxSkTextData::kLeft, {5, -0.3, 1}, {8.6, 1, 1}},
      {"right of (20, 0)", HxSkTextData::kRight, {16.4, -0.3, 1}, {20, 1, 1}},
      {"middle centre at (20, 0)", HxSkTextData::kMiddleCenter, {18.2, -0.8, 1}, {21.8, 0.5, 1}},
      {"fit from (5, 0) to (20, 0)", HxSkTextData::kFit, {5, -0.3, 1}, {20, 1, 1}},
  };
  for (const auto& c : cases) {
    {
      HxSkSmartPtr<HxSkTextData> t = text.openAsText(HxSk::kForWrite);
      t->setAlignmentMode(c.alignment);
      t->setAlignmentPoint({20, 0, 1});
    }
    const HxGeExtents3d own = note.openObject()->getExtents();
    EXPECT_TRUE(own.minPoint().isEqualTo(c.low, HxGeTol(1e-9))) << c.name;
    EXPECT_TRUE(own.maxPoint().isEqualTo(c.high, HxGeTol(1e-9))) << c.name;
    EXPECT_NEAR(view->getWorldExtents().maxPoint().x, c.high.x, 1e-9) << c.name;
  }
}

TEST_F(ViewCameraSelect, ExtendedViewFramesZoomsRollsAndAnimates)
{
  HxSkExtendedView extended(viewId);
  extended.zoomExtents(false);
  // Every corner of the scene box lands in the viewport and the box touches an edge.
  const HxGeExtents3d box = view->getWorldExtents();
  double widest = 0.0;
  for (int i = 0; i < 8; ++i) {
    const HxGePoint3d corner((i & 1 ? box.maxPoint() : box.minPoint()).x, (i & 2 ? box.maxPoint() : box.minPoint()).y,
                             (i & 4 ? box.maxPoint() : box.minPoint()).z);
    const HxGePoint3d d = toDevice(corner);
    EXPECT_GE(d.x, -1e-6);
    EXPECT_LE(d.x, 200 + 1e-6);
    EXPECT_GE(d.y, -1e-6);
    EXPECT_LE(d.y, 100 + 1e-6);
    widest = std::max(widest, std::fabs(d.x - 100));
  }
  EXPECT_NEAR(widest, 100.0, 1e-6);

  // Zoom to the window of the right half: its centre becomes the viewport's centre and
  // the field halves.
  const double width = extended.getCamera().fieldWidth;
  extended.zoomToWindow({100, 25}, {200, 75}, false);
  EXPECT_NEAR(toDevice(view->deviceToWorld(100, 50)).x, 100, 1e-9);
  EXPECT_NEAR(extended.getCamera().fieldWidth, width / 2, 1e-9);

  // A quarter-turn roll about the target turns the up vector onto the old side vector.
  const HxGeVector3d up = view->upVector();
  extended.roll(M_PI / 2, view->target());
  EXPECT_NEAR(std::fabs(view->upVector().dotProduct(up)), 0.0, 1e-9);

  // An animated change starts from the current camera and ends exactly at the new one.
  const HxSkCamera before = extended.getCamera();
  extended.setupCamera({0, -10, 0}, {0, 0, 0}, {0, 0, 1}, 2.0, 1.0, 0, true);
  HxSkAnimation* animation = extended.getAnimation();
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(view->position().isEqualTo(before.position));
  animation->start();
  EXPECT_TRUE(animation->stepTo(0.5));
  EXPECT_FALSE(animation->stepTo(1.0));
  EXPECT_TRUE(view->position().isEqualTo({0, -10, 0}));
  EXPECT_DOUBLE_EQ(view->fieldWidth(), 2.0);
}

// The camera-following sibling takes the parent's camera and rectangle when it is added and
// whenever they change; a plain sibling keeps its own, and re-adding without the flag or
// removing the sibling stops it.
TEST_F(ViewCameraSelect, CameraFollowingSiblingTracksEveryCameraChange)
{
  auto device = view->getDevice().openObject(HxSk::kForWrite);
  const HxSkGsViewId followerId = device->createView();
  const HxSkGsViewId paperSiblingId = device->createView();
  auto follower = followerId.openObject();
  auto paperSibling = paperSiblingId.openObject();
  const auto sameCamera = [&](const HxSkSmartPtr<HxSkGsView>& other) {
    return other->position().isEqualTo(view->position()) && other->target().isEqualTo(view->target()) &&
           other->upVector().isEqualTo(view->upVector()) && other->fieldWidth() == view->fieldWidth() &&
           other->fieldHeight() == view->fieldHeight() && other->isPerspective() == view->isPerspective() &&
           other->getDeviceRect() == view->getDeviceRect();
  };

  view->addSiblingView(paperSiblingId);
  view->addSiblingView(followerId, true);
  EXPECT_EQ(view->getSiblingViews(), (std::vector<HxSkGsViewId>{paperSiblingId, followerId}));
  EXPECT_EQ(view->getCameraFollowingSiblings(), std::vector<HxSkGsViewId>{followerId});
  EXPECT_TRUE(sameCamera(follower));
  EXPECT_FALSE(sameCamera(paperSibling));

  HxSkExtendedView extended(viewId);
  const std::vector<std::function<void()>> changes = {
      [&] { extended.roll(M_PI / 3, view->target()); },
      [&] {
        view->setView({4, -6, 5}, {1, 0, 0}, {0, 0, 1}, 3.0, 2.0);
      },
      [&] {
        view->dolly({1.5, -0.5, 0});
      },
      [&] { view->zoom(2.5); },
      [&] { view->setProjection(HxSkGsView::kPerspective); },
      [&] { view->setDeviceRect(HxSkDCRect(10, 330, 0, 240)); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_TRUE(sameCamera(follower)) << "change " << i;
  }
  EXPECT_FALSE(sameCamera(paperSibling));

  view->addSiblingView(followerId);
  EXPECT_TRUE(view->getCameraFollowingSiblings().empty());
  view->zoom(2.0);
  EXPECT_FALSE(sameCamera(follower));

  // A removed follower leaves both lists and stops following; removing it again changes nothing.
  view->addSiblingView(followerId, true);
  for (int round = 0; round < 2; ++round) {
    view->removeSiblingView(followerId);
    EXPECT_EQ(view->getSiblingViews(), std::vector<HxSkGsViewId>{paperSiblingId}) << "round " << round;
    EXPECT_TRUE(view->getCameraFollowingSiblings().empty()) << "round " << round;
  }
  view->zoom(0.5);
  EXPECT_FALSE(sameCamera(follower));
}

TEST_F(ViewCameraSelect, CameraAndSectionableSettingSurviveTheSceneStream)
{
  view->setView({1, 2, 3}, {0, 1, 0}, {0, 0, 1}, 5.0, 2.5, HxSkGsView::kPerspective);
  model.openObject(HxSk::kForWrite)->setSectionable(false);
  const auto path = std::filesystem::temp_directory_path() / "hfn_view_camera.lsf";
  db.openObject()->writeFile(HxString(path.wstring().c_str()));
  const HxSkDatabaseId reread = hxSkGetFactory().readFile(HxString(path.wstring().c_str()));
  std::filesystem::remove(path);
  ASSERT_FALSE(reread.isNull());
  auto device = reread.openObject()->getGsDevices().front().openObject();
  auto v = device->getViews().front().openObject();
  EXPECT_TRUE(v->position().isEqualTo({1, 2, 3}));
  EXPECT_TRUE(v->target().isEqualTo({0, 1, 0}));
  EXPECT_TRUE(v->upVector().isEqualTo({0, 0, 1}));
  EXPECT_DOUBLE_EQ(v->fieldWidth(), 5.0);
  EXPECT_EQ(v->getProjection(), HxSkGsView::kPerspective);
  EXPECT_FALSE(reread.openObject()->getModels().front().openObject()->getSectionable());
}

// The viewer's own views stay out of the saved file, and so do their places on the device.
TEST_F(ViewCameraSelect, AViewNotToBeSavedIsLeftOutOfTheSceneStream)
{
  HxSkSmartPtr<HxSkGsDevice> device = view->getDevice().openObject(HxSk::kForWrite);
  const HxSkGsViewId overlay = device->createView();
  overlay.openObject(HxSk::kForWrite)->setName(hx("overlay"));
  const HxSkGsViewId kept = device->createView();
  kept.openObject(HxSk::kForWrite)->setName(hx("kept"));
  EXPECT_TRUE(overlay.openObject()->getNeedSaveInFile());
  overlay.openObject(HxSk::kForWrite)->setNeedSaveInFile(false);
  device->setActiveView(overlay);
  device.release();
  const auto path = std::filesystem::temp_directory_path() / "hfn_view_not_saved.lsf";
  db.openObject()->writeFile(HxString(path.wstring().c_str()));
  const HxSkDatabaseId reread = hxSkGetFactory().readFile(HxString(path.wstring().c_str()));
  std::filesystem::remove(path);
  ASSERT_FALSE(reread.isNull());
  auto readDevice = reread.openObject()->getGsDevices().front().openObject();
  std::vector<std::string> names;
  for (const HxSkGsViewId& v : readDevice->getViews())
    names.push_back(ascii(v.openObject()->getName()));
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(names.back(), "kept");
  EXPECT_TRUE(readDevice->getActiveView().isNull()) << "the active view was not saved";
}

// A paper view's peers find the views that own them; clips travel between views and cameras.
TEST_F(ViewCameraSelect, PaperPeersKnowTheirOwnerAndClipsGoWithTheCamera)
{
  HxSkSmartPtr<HxSkGsDevice> device = view->getDevice().openObject(HxSk::kForWrite);
  const HxSkGsViewId sibling = device->createView();
  const HxSkGsViewId embedded = device->createView();
  HxSkViewportDesc place;
  place.upperRight = HxGePoint2d(1, 1);
  view->addSiblingView(sibling);
  view->setViewportView(embedded, place);
  EXPECT_EQ(sibling.openObject()->getSiblingOwner(), viewId);
  EXPECT_TRUE(sibling.openObject()->getViewportObjectOwner().isNull());
  EXPECT_EQ(embedded.openObject()->getViewportObjectOwner(), viewId);
  EXPECT_TRUE(embedded.openObject()->getSiblingOwner().isNull());
  EXPECT_TRUE(view->getSiblingOwner().isNull());

  std::uint32_t color = 0;
  int width = 0;
  EXPECT_TRUE(view->isBorderVisible());
  view->setBorderProperties(0xFFFFFF, 2);
  view->getBorderProperties(color, width);
  EXPECT_EQ(color, 0xFFFFFFu);
  EXPECT_EQ(width, 2);
  EXPECT_THROW(view->setBorderProperties(0, 0), HxSkError);

  const HxSkEntityId cameraId = model.openObject(HxSk::kForWrite)->appendCamera();
  auto camera = cameraId.openObjectAsCamera(HxSk::kForWrite);
  camera->setupCamera({0, 0, 5}, {0, 0, -1}, {0, 1, 0});
  camera->setFrontClip(true, 1.5);
  camera->setBackClip(true, -3.0);
  EXPECT_THROW(camera->setBackClip(true, std::nan("")), HxSkError);
  camera->assignToView(sibling);
  bool on = false;
  double distance = 0.0;
  sibling.openObject()->getFrontClip(on, distance);
  EXPECT_TRUE(on);
  EXPECT_EQ(distance, 1.5);
  sibling.openObject()->getBackClip(on, distance);
  EXPECT_TRUE(on);
  EXPECT_EQ(distance, -3.0);
  view->getFrontClip(on, distance);
  EXPECT_FALSE(on) << "a new view clips nothing";
}

TEST_F(ViewCameraSelect, CuttingPlanesCutPicksAndExtentsOfSectionableModels)
{
  // A plane at x -1 facing +x keeps the far square (x -1 .. 0) and cuts the near one
  // (x -1.5 .. -0.5) through; one at x 1.5 facing -x cuts the line and the cloud away.
  EXPECT_FALSE(view->addCuttingPlane(HxGePlane({0, 0, 0}, {1, 0, 0}, {2, 0, 0})));
  ASSERT_TRUE(view->addCuttingPlane(HxGePlane({1.5, 0, 0}, {0, 0, 1}, {0, 1, 0})));
  ASSERT_TRUE(view->addCuttingPlane(HxGePlane({-1, 0, 0}, {0, 1, 0}, {0, 0, 1})));
  EXPECT_EQ(view->numCuttingPlanes(), 2u);
  HxGePlane plane;
  ASSERT_TRUE(view->getCuttingPlane(1, plane));
  EXPECT_TRUE(plane.normal().isEqualTo({1, 0, 0}));
  EXPECT_FALSE(view->getCuttingPlane(2, plane));

  EXPECT_TRUE(view->getWorldExtents().maxPoint().isEqualTo({0, 0.5, 1}));
  const HxGePoint3d lineAt = toDevice({2, 0, 0});
  EXPECT_TRUE(pick({{lineAt.x, lineAt.y}}, HxSkSelectionOptions::kPoint)->isEmpty());
  // The near square is cut through, not away: still picked where it is kept.
  const HxGePoint3d nearAt = toDevice({-0.75, 0, 0});
  EXPECT_EQ(names(pick({{nearAt.x, nearAt.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"near"});

  // A model that is not sectionable is never cut.
  model.openObject(HxSk::kForWrite)->setSectionable(false);
  EXPECT_EQ(names(pick({{lineAt.x, lineAt.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"line"});
  model.openObject(HxSk::kForWrite)->setSectionable(true);

  ASSERT_TRUE(view->removeCuttingPlane(0));
  EXPECT_EQ(view->numCuttingPlanes(), 1u);
  ASSERT_TRUE(view->getCuttingPlane(0, plane));
  EXPECT_TRUE(plane.pointOnPlane().isEqualTo({-1, 0, 0}));
  EXPECT_FALSE(view->removeCuttingPlane(1));
}

TEST_F(ViewCameraSelect, PixelDensityTubesTransformsAndHiddenGeometry)
{
  // 8 units across 200 pixels: 25 pixels per unit, the same at any depth in parallel.
  HxGePoint2d density = view->getNumPixelsInUnitSquare({0, 0, 0});
  EXPECT_NEAR(density.x, 25.0, 1e-9);
  EXPECT_NEAR(density.y, 25.0, 1e-9);
  view->zoom(2.0);
  EXPECT_NEAR(view->getNumPixelsInUnitSquare({1, 1, -3}).x, 50.0, 1e-9);
  view->zoom(0.5);

  auto m = model.openObject(HxSk::kForWrite);
  auto tube = m->appendEntity(hx("tube")).openObject(HxSk::kForWrite);
  // An arrow: shaft, then a cone to a point; caps where the radius is not 0.
  const HxSkGeometryDataId arrow =
      tube->appendTube({{0, 0, 0}, {0, 0, 3}, {0, 0, 3}, {0, 0, 4}}, {0.1, 0.1, 0.5, 0.0}, 3, 8);
  auto shell = arrow.openAsShell();
  EXPECT_EQ(shell->getVertices().size(), 32u);
  EXPECT_EQ(shell->getFaces().size(), 3u * 8u * 5u + 9u) << "three bands of quads and the start cap";
  EXPECT_NEAR(shell->getExtents().maxPoint().x, 0.5, 1e-9);
  EXPECT_THROW(tube->appendCylinder({1, 1, 1}, {1, 1, 1}, 1.0, 3, 8), HxSkError);
  EXPECT_THROW(tube->appendTube({{0, 0, 0}, {1, 0, 0}}, {1.0}, 0, 8), HxSkError);

  // Transforms move points, turn normals and scale sizes.
  const HxSkGeometryDataId circle = tube->appendCircle({1, 0, 0}, 2.0, {0, 0, 1});
  const std::uint64_t before = tube->getId().getChangeSerial();
  tube->transformBy(HxGeMatrix3d::rotation(M_PI / 2, {0, 1, 0}) * HxGeMatrix3d::scaling(2.0));
  EXPECT_GT(tube->getId().getChangeSerial(), before);
  auto moved = circle.openAsCircle();
  EXPECT_TRUE(moved->getCenter().isEqualTo({0, 0, -2}));
  EXPECT_TRUE(moved->getNormal().isEqualTo({1, 0, 0}));
  EXPECT_NEAR(moved->getRadius(), 4.0, 1e-9);

  // A hidden geometry is not picked while its entity is shown.
  const HxGePoint3d onLine = toDevice({2, 0.8, 0});
  EXPECT_FALSE(pick({{onLine.x, onLine.y}}, HxSkSelectionOptions::kPoint)->isEmpty());
  lineGeometry.openObject(HxSk::kForWrite)->setVisibility(false);
  EXPECT_TRUE(pick({{onLine.x, onLine.y}}, HxSkSelectionOptions::kPoint)->isEmpty());
  EXPECT_TRUE(line.openObject()->getVisibility());
}

TEST_F(ViewCameraSelect, AnInsertIsPickedAndFramedWhereItsBlockLands)
{
  // A unit square block placed at (-3, 1): left of everything, above the squares.
  auto database = db.openObject(HxSk::kForWrite);
  const std::pair<HxSkBlockId, HxSkEntityId> tile = blockOfOne(database, "Tile", "tile");
  tile.second.openObject(HxSk::kForWrite)
      ->appendShell({{0, -0.5, 0}, {1, -0.5, 0}, {1, 0.5, 0}, {0, 0.5, 0}}, {4, 0, 1, 2, 3});
  const HxSkEntityId insert = model.openObject(HxSk::kForWrite)->appendInsert(tile.first, hx("placed"));
  insert.openObjectAsInsert(HxSk::kForWrite)->setPosition(HxGePoint3d(-3.5, 1, 0));
  EXPECT_NEAR(view->getWorldExtents().minPoint().x, -3.5, 1e-9);
  const HxGePoint3d onTile = toDevice({-3, 1, 0});
  EXPECT_EQ(names(pick({{onTile.x, onTile.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"placed"});
}

// A block "Frame" (a half-unit square "post" and, at its right, a quarter-unit "knob" placed
// by a nested insert) placed twice above the squares: by "A" at (-3.5, 1) and by "B" at
// (0.5, 1) one and a half times as large. Its knob spans x -3 .. -2.75 under A and
// 1.25 .. 1.625 under B.
TEST_F(ViewCameraSelect, PicksLookIntoInsertsAndNestedInsertsAtAnyDepth)
{
  auto database = db.openObject(HxSk::kForWrite);
  const auto squareOf = [](double size) {
    return std::make_pair(std::vector<HxGePoint3d>{{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}},
                          std::vector<std::int32_t>{4, 0, 1, 2, 3});
  };
  const HxSkBlockId knobBlock = database->createBlock(hx("Knob"));
  const HxSkEntityId knob = knobBlock.openObject(HxSk::kForWrite)->appendEntity(hx("knob"));
  const HxSkGeometryDataId knobShell =
      knob.openObject(HxSk::kForWrite)->appendShell(squareOf(0.25).first, squareOf(0.25).second);
  const HxSkBlockId frame = database->createBlock(hx("Frame"));
  const HxSkEntityId post = frame.openObject(HxSk::kForWrite)->appendEntity(hx("post"));
  const HxSkGeometryDataId postShell =
      post.openObject(HxSk::kForWrite)->appendShell(squareOf(0.5).first, squareOf(0.5).second);
  const HxSkEntityId knobInsert = frame.openObject(HxSk::kForWrite)->appendInsert(knobBlock, hx("knob insert"));
  knobInsert.openObjectAsInsert(HxSk::kForWrite)->setPosition(HxGePoint3d(0.5, 0, 0));
  const HxSkEntityId a = model.openObject(HxSk::kForWrite)->appendInsert(frame, hx("A"));
  a.openObjectAsInsert(HxSk::kForWrite)->setPosition(HxGePoint3d(-3.5, 1, 0));
  const HxSkEntityId b = model.openObject(HxSk::kForWrite)->appendInsert(frame, hx("B"));
  b.openObjectAsInsert(HxSk::kForWrite)->setPosition(HxGePoint3d(0.5, 1, 0));
  b.openObjectAsInsert(HxSk::kForWrite)->setScaleFactors(HxGeScale3d(1.5, 1.5, 1));
  database = nullptr;

  const auto rect = [this](HxGePoint2d lo, HxGePoint2d hi, HxSkSelectionOptions::Mode mode,
                           HxSkSelectionOptions::Level level = HxSkSelectionOptions::kEntity) {
    const HxGePoint3d p = toDevice({lo.x, lo.y, 0}), q = toDevice({hi.x, hi.y, 0});
    return pick({{p.x, p.y}, {q.x, q.y}}, mode, level);
  };
  const auto entityPaths = [](const HxSkSelectionSetPtr& set) {
    std::vector<std::vector<HxSkEntityId>> out;
    for (const HxSkSelectionItem& item : *set) {
      EXPECT_EQ(item.entity, item.path.entities.back()) << "the item is the top-level insert";
      out.push_back(item.path.entities);
    }
    return out;
  };
  using Paths = std::vector<std::vector<HxSkEntityId>>;

  // A window around A's whole frame takes A alone; B, placed from the same block, stays out.
  EXPECT_EQ(names(rect({-3.7, 0.9}, {-2.6, 1.6}, HxSkSelectionOptions::kWindow)), std::vector<std::string>{"A"});
  EXPECT_EQ(
      entityPaths(rect({-3.7, 0.9}, {-2.6, 1.6}, HxSkSelectionOptions::kWindow, HxSkSelectionOptions::kNestedEntity)),
      (Paths{{post, a}, {knob, knobInsert, a}}));
  // A window that leaves A's knob out takes only the post at the nested level, nothing whole.
  EXPECT_TRUE(rect({-3.7, 0.9}, {-2.9, 1.6}, HxSkSelectionOptions::kWindow)->isEmpty());
  EXPECT_EQ(
      entityPaths(rect({-3.7, 0.9}, {-2.9, 1.6}, HxSkSelectionOptions::kWindow, HxSkSelectionOptions::kNestedEntity)),
      (Paths{{post, a}}));

  // A crossing over the right edge of B's knob (at x 1.625) picks B through two levels of
  // blocks; a window of the same rectangle holds nothing whole.
  EXPECT_EQ(names(rect({1.55, 1.1}, {1.7, 1.2}, HxSkSelectionOptions::kCrossing)), std::vector<std::string>{"B"});
  EXPECT_EQ(
      entityPaths(rect({1.55, 1.1}, {1.7, 1.2}, HxSkSelectionOptions::kCrossing, HxSkSelectionOptions::kNestedEntity)),
      (Paths{{knob, knobInsert, b}}));
  EXPECT_TRUE(rect({1.55, 1.1}, {1.7, 1.2}, HxSkSelectionOptions::kWindow)->isEmpty());
  // Where A's knob would be at B's scale there is nothing of B's.
  EXPECT_TRUE(rect({1.65, 1.1}, {1.8, 1.2}, HxSkSelectionOptions::kCrossing)->isEmpty());

  // Point picks: the insert at entity level, the path out from the geometry at geometry level,
  // the face below it at sub-geometry level.
  const HxGePoint3d onPostB = toDevice({0.9, 1.3, 0});
  EXPECT_EQ(names(pick({{onPostB.x, onPostB.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"B"});
  auto set = pick({{onPostB.x, onPostB.y}}, HxSkSelectionOptions::kPoint, HxSkSelectionOptions::kGeometry);
  ASSERT_EQ(set->numItems(), 1u);
  EXPECT_EQ(set->items()[0].path.entities, (std::vector<HxSkEntityId>{post, b}));
  EXPECT_EQ(set->items()[0].path.geometries, std::vector<HxSkGeometryDataId>{postShell});
  set = pick({{onPostB.x, onPostB.y}}, HxSkSelectionOptions::kPoint, HxSkSelectionOptions::kSubGeometry);
  ASSERT_EQ(set->numItems(), 1u);
  EXPECT_EQ(set->items()[0].path.subGeometry.indexes, std::vector<std::int32_t>{0});
  // A crossing over both posts at the geometry level gives the one shell twice, once per insert.
  set = rect({-3.4, 1.3}, {0.7, 1.4}, HxSkSelectionOptions::kCrossing, HxSkSelectionOptions::kGeometry);
  EXPECT_EQ(entityPaths(set), (Paths{{post, a}, {post, b}}));

  // An entity "holder" with a shell grouped in a sub-entity (at -3.5, -1.8) and the knob block
  // placed where it stands by a sub-insert: the geometry paths go through both.
  const HxSkEntityId holder = model.openObject(HxSk::kForWrite)->appendEntity(hx("holder"));
  auto h = holder.openObject(HxSk::kForWrite);
  const HxSkGeometryDataId held =
      h->appendShell({{-3.5, -1.8, 0}, {-3, -1.8, 0}, {-3, -1.3, 0}, {-3.5, -1.3, 0}}, {4, 0, 1, 2, 3});
  const HxSkGeometryDataId group = h->appendSubEntity({held});
  const HxSkGeometryDataId subInsert = h->appendSubInsert(knobBlock);
  h = nullptr;
  const HxGePoint3d onHeld = toDevice({-3.25, -1.5, 0}), onKnob = toDevice({0.2, 0.2, 0});
  EXPECT_EQ(names(pick({{onKnob.x, onKnob.y}}, HxSkSelectionOptions::kPoint)), std::vector<std::string>{"holder"});
  set = pick({{onKnob.x, onKnob.y}}, HxSkSelectionOptions::kPoint, HxSkSelectionOptions::kGeometry);
  ASSERT_EQ(set->numItems(), 1u);
  EXPECT_EQ(set->items()[0].path.entities, (std::vector<HxSkEntityId>{knob, holder}));
  EXPECT_EQ(set->items()[0].path.geometries, (std::vector<HxSkGeometryDataId>{knobShell, subInsert}));
  EXPECT_TRUE(set->isMember(knobShell));
  EXPECT_FALSE(set->isMember(subInsert));
  // A nested path highlights its top-level entity and comes back as it went in.
  const HxSkSubItemPath nested = set->items()[0].path;
  view->highlight(holder, nested, true, 1);
  EXPECT_EQ(view->getHighlightStyleIndex(holder), 1);
  ASSERT_EQ(view->getHighlighted().size(), 1u);
  EXPECT_EQ(view->getHighlighted()[0], nested);
  view->highlight(nested.entities.back(), view->getHighlighted()[0], false);
  EXPECT_FALSE(view->isHighlighted(holder));
  set = pick({{onHeld.x, onHeld.y}}, HxSkSelectionOptions::kPoint, HxSkSelectionOptions::kGeometry);
  ASSERT_EQ(set->numItems(), 1u);
  EXPECT_EQ(set->items()[0].path.entities, std::vector<HxSkEntityId>{holder});
  EXPECT_EQ(set->items()[0].path.geometries, (std::vector<HxSkGeometryDataId>{held, group}));
}

// A scene of many entities is measured on several threads: the world and view extents are
// still the box of every point shown, inserts' blocks where they land and cut points left out;
// entities hidden, on a layer switched off or hidden for the session, spread among the others,
// count for nothing.
// Memory that runs out on the threads measuring a view of many inserts ends the measure
// with std::bad_alloc, never the process, and the next measure is whole.
TEST_F(ViewCameraSelect, ExtentsOnThreadsThatRunOutOfMemoryEndWithBadAlloc)
{
  auto database = db.openObject(HxSk::kForWrite);
  const std::pair<HxSkBlockId, HxSkEntityId> post = blockOfOne(database, "Post", "post");
  post.second.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {0, 0, 2}});
  auto m = model.openObject(HxSk::kForWrite);
  constexpr int kInserts = 4096;
  for (int i = 0; i < kInserts; ++i)
    m->appendInsert(post.first, hx("placed"))
        .openObjectAsInsert(HxSk::kForWrite)
        ->setPosition(HxGePoint3d(-10.0 - i / 64, 0.25 * (i % 64), 0));
  m = nullptr;
  database = nullptr;
  {
    const MemoryGoneWithThreadStarts gone;
    EXPECT_THROW(view->getWorldExtents(), std::bad_alloc);
    EXPECT_GT(gone.refused(), 0);
  }
  // The posts reach from x -73 to -10 and y 0 to 15.75; the squares and the line lie below.
  const HxGeExtents3d all = view->getWorldExtents();
  EXPECT_EQ(all.minPoint(), HxGePoint3d(-73, -1, 0));
  EXPECT_EQ(all.maxPoint(), HxGePoint3d(3, 15.75, 2));
}

TEST_F(ViewCameraSelect, ExtentsOfManyPointsAreTheBoxOfEveryShownPoint)
{
  auto database = db.openObject(HxSk::kForWrite);
  const HxSkLayerId off = database->createLayer(hx("off"));
  off.openObject(HxSk::kForWrite)->setVisible(false);
  const std::pair<HxSkBlockId, HxSkEntityId> spike = blockOfOne(database, "Spike", "spike");
  spike.second.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {0, 0, 7}});
  auto m = model.openObject(HxSk::kForWrite);
  std::vector<HxGePoint3d> expected;
  for (int e = 0; e < 2400; ++e) {
    // Clouds on a tilted sine sheet: the extremes lie inside the clouds, not at their ends.
    std::vector<HxGePoint3d> points;
    for (int i = 0; i < 200; ++i) {
      const double x = -20.0 + 40.0 * i / 199.0;
      points.emplace_back(x, 0.01 * e + std::sin(x * 0.7 + e), 0.1 * x + std::cos(x * 1.3 - e));
    }
    m->appendEntity(hx("sheet")).openObject(HxSk::kForWrite)->appendPointCloud(points);
    expected.insert(expected.end(), points.begin(), points.end());
    if (e % 500 == 250) {
      const double far = 1000.0 + e;
      const HxSkEntityId hidden = m->appendEntity(hx("hidden"));
      hidden.openObject(HxSk::kForWrite)->appendPolyline({{far, far, far}, {-far, -far, -far}});
      const HxSkEntityId offLayer = m->appendEntity(hx("on a layer off"));
      offLayer.openObject(HxSk::kForWrite)->appendPolyline({{far, -far, far}, {-far, far, -far}});
      const HxSkEntityId sessionHidden = m->appendEntity(hx("hidden for the session"));
      sessionHidden.openObject(HxSk::kForWrite)->appendPolyline({{-far, far, far}, {far, -far, -far}});
      hidden.openObject(HxSk::kForWrite)->setVisibility(false);
      offLayer.openObject(HxSk::kForWrite)->setLayer(off);
      HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>());
      set->append(sessionHidden, HxSkSubItemPath{{sessionHidden}, {}, {}});
      m->hide(set, true);
    }
    if (e % 600 == 0) {
      const HxSkEntityId placed = m->appendInsert(spike.first, hx("placed"));
      placed.openObjectAsInsert(HxSk::kForWrite)->setPosition(HxGePoint3d(-25.0 + e / 60.0, 3, -4));
      expected.insert(expected.end(), {{-25.0 + e / 60.0, 3, -4}, {-25.0 + e / 60.0, 3, 3}});
    }
  }
  m = nullptr;
  database = nullptr;
  for (const HxGePoint3d& p : std::initializer_list<HxGePoint3d>{
           {-1.5, -0.5, 1}, {-0.5, 0.5, 1}, {-1, -0.5, 0}, {0, 0.5, 0}, {2, -1, 0}, {2, 1, 0}, {3, 0, 0}})
    expected.push_back(p);
  view->setView({3, -4, 10}, {0, 0, 0}, {0, 0, 1}, 8.0, 4.0);
  const auto boxOf = [&](const std::function<bool(const HxGePoint3d&)>& kept, const HxGeMatrix3d& map) {
    HxGeExtents3d box;
    for (const HxGePoint3d& p : expected)
      if (kept(p))
        box.addPoint(map.transformPoint(p));
    return box;
  };
  const auto same = [](const HxGeExtents3d& a, const HxGeExtents3d& b) {
    return a.minPoint() == b.minPoint() && a.maxPoint() == b.maxPoint();
  };
  const auto all = [](const HxGePoint3d&) { return true; };
  EXPECT_TRUE(same(view->getWorldExtents(), boxOf(all, HxGeMatrix3d())));
  HxGeBoundBlock3d block;
  ASSERT_TRUE(view->getViewExtents(block));
  // The block keeps its far corner as a side length from the near one: equal to rounding.
  HxGePoint3d low, high;
  block.getMinMaxPoints(low, high);
  const HxGeExtents3d eye = boxOf(all, view->worldToEyeMatrix());
  EXPECT_LT((low - eye.minPoint()).length(), 1e-12);
  EXPECT_LT((high - eye.maxPoint()).length(), 1e-12);
  // Both boxes from one walk are the boxes each walk gives.
  const auto bothMatch = [&](const std::function<bool(const HxGePoint3d&)>& kept) {
    HxGeExtents3d world;
    HxGeBoundBlock3d both;
    ASSERT_TRUE(view->getWorldAndViewExtents(world, both));
    EXPECT_TRUE(same(world, boxOf(kept, HxGeMatrix3d())));
    both.getMinMaxPoints(low, high);
    const HxGeExtents3d seen = boxOf(kept, view->worldToEyeMatrix());
    EXPECT_LT((low - seen.minPoint()).length(), 1e-12);
    EXPECT_LT((high - seen.maxPoint()).length(), 1e-12);
  };
  bothMatch(all);

  // What lies left of x 5 is cut away.
  ASSERT_TRUE(view->addCuttingPlane(HxGePlane({5, 0, 0}, {0, 1, 0}, {0, 0, 1})));
  const auto rightOfTheCut = [](const HxGePoint3d& p) { return p.x >= 5; };
  EXPECT_TRUE(same(view->getWorldExtents(), boxOf(rightOfTheCut, HxGeMatrix3d())));
  bothMatch(rightOfTheCut);
}

// A view's extents of many entities, boxed on threads, where the system refuses some or all
// of their starts: the threads that start share the work and the box is the whole one. A
// thread left joinable after a refused start ended the process.
TEST_F(ViewCameraSelect, ExtentsOfManyEntitiesAreWholeWhereThreadsCannotStart)
{
  constexpr int kLines = 20000;
  {
    auto m = model.openObject(HxSk::kForWrite);
    for (int i = 0; i < kLines; ++i)
      m->appendEntity(hx("many"))
          .openObject(HxSk::kForWrite)
          ->appendPolyline({{-10.0 - i * 0.001, 0, 0}, {0, 5.0 + i * 0.001, -2}});
  }
  const HxGePoint3d low{-10.0 - (kLines - 1) * 0.001, -1, -2}, high{3, 5.0 + (kLines - 1) * 0.001, 1};
  for (const int allowed : {0, 1}) {
    SCOPED_TRACE(allowed);
    const RefusedThreadStarts refusals(allowed);
    const HxGeExtents3d e = view->getWorldExtents();
    EXPECT_TRUE(e.minPoint().isEqualTo(low)) << e.minPoint().x << " " << e.minPoint().y << " " << e.minPoint().z;
    EXPECT_TRUE(e.maxPoint().isEqualTo(high)) << e.maxPoint().x << " " << e.maxPoint().y << " " << e.maxPoint().z;
    if (std::thread::hardware_concurrency() > 2) {
      EXPECT_GT(refusals.refused(), 0) << "the extents were found on threads";
    }
  }
}

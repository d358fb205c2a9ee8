/*
 * Tests the object tree beside a 3D view, and the traffic between the two. A test builds a
 * database with a stored node tree, by hand or by importing a sample, then makes the view and the
 * explorer on it and fills the explorer. From there it works from either end: choosing an item
 * must reach the view's highlighted selection, and a pick, isolate or hide in the view must reach
 * the items, their colours and the record kept for the view's device. Items are made lazily, so a
 * parent has to be expanded, or a pick searched for, before its children can be looked up.
 */
#include "ViewerTestSupport.h"

#include "explorer/HxSkUIDeviceDependencyController.h"
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"
#include "explorer/ModelInView.h"
#include "lumiste/HxSkAnimation.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkPXMTreeStorage.h"
#include "lumiste/HxSkSelectionSet.h"
#include "lumiste/params/HxSkIfcImportParams.h"
#include "view/HxSkUIBaseView.h"

#include <QMenu>
#include <QSignalSpy>

#include <algorithm>

namespace {

// The builders and show() have to run in order. buildTree or buildLayout sets database and
// entities, show() needs the database, placeViewports needs the device that show() sets up, and
// fill comes last, since it turns the finished node tree into items. A test that changes nodes by
// hand does so between the builder and fill.
class ModelTreeExplorerTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
  }
  void TearDown() override
  {
    // The reverse of the order of creation: the explorer was handed a raw pointer to the view, and
    // the view was made on the database. A test may already have reset the view itself, in which
    // case the second reset does nothing.
    explorer.reset();
    view.reset();
    // The id is still null when a test stopped before it made or imported its database; there is
    // nothing to remove then.
    if (!database.isNull())
      hxSkGetFactory().removeDatabase(database);
    hxSkUninitialize();
  }

  // Leaves the explorer empty, so that a test can still place viewports, swap the view's models or
  // change the render mode before it calls fill. The database must be set beforehand. The device
  // is set up before the view is handed over, because the explorer keeps its state by the view's
  // device.
  void show()
  {
    view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
    view->resize(400, 300);
    view->setupDevice();
    explorer = std::make_unique<HxSkUIPXMObjectTreeExplorer>();
    explorer->setActiveView(view.get());
  }

  // The explorer filled with the tree, the wall's item expanded; null when the tree is not shown.
  QTreeWidgetItem* showWall()
  {
    // Goes down one level at a time, because an item gets its children when it is expanded:
    // without opening the building there is no wall item to find, and without opening the wall
    // there are no geometry rows. The lookups go by the start of the caption, since a count may
    // follow the name, as in "Building (2)".
    show();
    if (!explorer->fill(database))
      return nullptr;
    QTreeWidgetItem* building = childStartingWith(explorer->rootItem(), "Building");
    if (!building)
      return nullptr;
    building->setExpanded(true);
    QTreeWidgetItem* wall = childStartingWith(building, "Wall");
    if (wall)
      wall->setExpanded(true);
    return wall;
  }

  // A hand-made tree: root, "Building" with "Wall" and "Door" (each drawing one entity) and
  // "Empty storey", which has nothing to draw.
  void buildTree()
  {
    database = hxSkGetFactory().createDatabase();
    auto db = database.openObject(HxSk::kForWrite);
    auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
    auto building = HxSkPXMTreeNode::create(L"Building", HxRxModelTreeBaseNode::kEntity);
    root->addChild(building);
    for (const wchar_t* name : {L"Wall", L"Door"}) {
      const HxSkEntityId e = model->appendEntity(name);
      // Sets the triangles apart along X by the number of entities made so far: the wall, made at
      // size 0, spans x 0 to 1, and the door, made at size 1, spans 2 to 3. The push_back at the
      // end of the loop keeps this going.
      const double x = entities.size() * 2.0;
      // The face list gives the number of corners and then their indices: 3, 0, 1, 2 is one
      // triangle over the three points.
      e.openObject(HxSk::kForWrite)->appendShell({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}}, {3, 0, 1, 2});
      auto node = HxSkPXMTreeNode::create(name, HxRxModelTreeBaseNode::kEntity);
      // The link makes the node one that draws something. Counts, picks and selections all go
      // through it, so the tests compare linked entities rather than names.
      node->linkEntity(e);
      building->addChild(node);
      entities.push_back(e);
    }
    // Third child of the building, index 2, and linked to no entity. It is therefore disabled:
    // left out of the counts and hidden until disabled nodes are asked for.
    building->addChild(HxSkPXMTreeNode::create(L"Empty storey", HxRxModelTreeBaseNode::kEntity));
    db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  }

  // A second file whose tree holds one "Slab" drawing one entity; the caller removes it.
  static HxSkDatabaseId buildOtherFile()
  {
    // The id is kept out of the fixture's database member, which stays with the first file, so
    // TearDown does not reach this one.
    HxSkDatabaseId other = hxSkGetFactory().createDatabase();
    auto db = other.openObject(HxSk::kForWrite);
    const HxSkEntityId e = db->createModel(L"Model").openObject(HxSk::kForWrite)->appendEntity(L"Slab");
    e.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2});
    auto root = HxSkPXMTreeNode::create(L"other file", HxRxModelTreeBaseNode::kDatabase);
    auto slab = HxSkPXMTreeNode::create(L"Slab", HxRxModelTreeBaseNode::kEntity);
    slab->linkEntity(e);
    root->addChild(slab);
    db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
    return other;
  }

  // A layout drawn in the view's own GS view as paper: "Layout" holds two viewport nodes, each
  // standing for a view of the device drawn as a viewport, and "Title block", which draws an
  // entity beside them.
  void buildLayout()
  {
    // The viewport nodes are kept in viewports, since they can't be bound yet: their views belong
    // to a device, which exists only after show(). Until placeViewports runs they stand for
    // nothing. The title block links its entity at once.
    database = hxSkGetFactory().createDatabase();
    auto db = database.openObject(HxSk::kForWrite);
    const HxSkModelId model = db->createModel(L"Model");
    const HxSkEntityId title = model.openObject(HxSk::kForWrite)->appendEntity(L"Title");
    title.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {1, 0, 0}});
    entities.push_back(title);
    auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
    auto layout = HxSkPXMTreeNode::create(L"Layout", HxRxModelTreeBaseNode::kEntity);
    root->addChild(layout);
    for (const wchar_t* name : {L"Viewport 1", L"Viewport 2"}) {
      auto viewport = HxSkPXMTreeNode::create(name, HxRxModelTreeBaseNode::kEntity);
      layout->addChild(viewport);
      viewports.push_back(viewport);
    }
    auto block = HxSkPXMTreeNode::create(L"Title block", HxRxModelTreeBaseNode::kEntity);
    block->linkEntity(title);
    layout->addChild(block);
    db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  }
  // Binds the viewport nodes to views of the shown device, placed side by side in the paper.
  void placeViewports()
  {
    // Takes the active view as the paper right after show(), before a test chooses a viewport
    // node, which would make another view the active one. Later checks read this stored id, so
    // they keep looking at the paper whatever is active.
    paper = view->getActiveSkViewId();
    auto device = view->deviceId().openObject(HxSk::kForWrite);
    for (std::size_t i = 0; i < viewports.size(); ++i) {
      const HxSkGsViewId v = device->createView();
      HxSkViewportDesc place;
      // Viewport i takes the unit square from x = i to i + 1: the first lies over 0 to 1 and the
      // second over 1 to 2, so they touch without overlapping.
      place.lowerLeft = HxGePoint2d(double(i), 0);
      place.upperRight = HxGePoint2d(double(i) + 1, 1);
      paper.openObject(HxSk::kForWrite)->setViewportView(v, place);
      // Joins the tree to the drawing: choosing, isolating or hiding the node then acts on this
      // view in the paper.
      viewports[i]->setLinkedView(v);
    }
  }
  std::vector<HxSkGsViewId> drawnViewports() const
  {
    // Read from the paper afresh on each call, so a list taken before an isolate or a hide can be
    // compared with one taken after it.
    std::vector<HxSkGsViewId> drawn;
    for (const auto& entry : paper.openObject()->getViewportViews())
      drawn.push_back(entry.first);
    // Sorted by id, so that two lists compare equal when the same viewports are drawn, even if a
    // viewport taken out and put back has changed its place in the paper's list.
    std::sort(drawn.begin(), drawn.end());
    return drawn;
  }

  std::vector<HxSkPXMTreeNodePtr> viewports;
  // Null until placeViewports has run; drawnViewports opens it and so needs that call first.
  HxSkGsViewId paper;
  HxSkDatabaseId database;
  // In the order of creation, which the tests rely on: after buildTree index 0 is the wall and
  // index 1 the door; after buildLayout index 0 is the title.
  std::vector<HxSkEntityId> entities;
  std::unique_ptr<HxSkUIBaseView> view;
  std::unique_ptr<HxSkUIPXMObjectTreeExplorer> explorer;
};

// A view answers for the models it lists, not for every model of its database.
TEST_F(ModelTreeExplorerTest, AViewOwnsOnlyTheModelsItLists)
{
  // Works on bare database objects, without show(). The local view is the id of a GS view and
  // hides the fixture's widget of the same name, which stays null here.
  database = hxSkGetFactory().createDatabase();
  HxSkSmartPtr<HxSkDatabase> db = database.openObject(HxSk::kForWrite);
  const HxSkModelId shown = db->createModel(L"Shown");
  const HxSkModelId other = db->createModel(L"Other");
  const HxSkGsDeviceId device = db->createGsDevice(L"Device");
  const HxSkGsViewId view = device.openObject(HxSk::kForWrite)->createView(L"View");
  // Only the first model is listed by the view. The second lives in the same database, so an
  // answer based on the owning database alone would wrongly accept it.
  view.openObject(HxSk::kForWrite)->addModel(shown);
  // Gives up the write access taken at the top before the queries open the objects themselves.
  db.release();
  EXPECT_TRUE(isModelFromView(shown, view));
  EXPECT_FALSE(isModelFromView(other, view));
  EXPECT_FALSE(isModelFromView(HxSkModelId(), view));
  EXPECT_FALSE(isModelFromView(shown, HxSkGsViewId()));
}

TEST_F(ModelTreeExplorerTest, IfcTreeShowsTheSpatialStructureDownToTheElements)
{
  HxSkIfcImportParams params;
  // The import has to be asked for the node tree; the explorer is filled from the stored trees.
  // The collected properties come with it.
  params.setNeedPXMTree(true);
  params.setNeedCollectPropertiesInPXM(true);
  database = hxSkGetFactory().importFile(
      HFN_SAMPLES_DIR L"/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc", &params);
  ASSERT_FALSE(database.isNull());
  show();
  ASSERT_TRUE(explorer->fill(database));
  // Filling again with the file already on show answers false. This differs from coming back to a
  // file after another one was shown, where fill answers true and reuses the trees.
  EXPECT_FALSE(explorer->fill(database)) << "the shown database is not built twice";

  QTreeWidgetItem* item = explorer->rootItem();
  ASSERT_NE(item, nullptr);
  // Each round opens the current item and steps to the child whose caption starts with the given
  // text, so the five captions have to follow one another as parent and child. The loop leaves
  // item on the wall, and its parent is the storey checked next.
  for (const char* caption :
       {"IfcProject Default Project", "IfcSite Default Site", "IfcBuilding Default Building",
        "IfcBuildingStorey Default Building Storey", "IfcWallStandardCase Wall for Test Example"}) {
    item->setExpanded(true);
    item = childStartingWith(item, caption);
    ASSERT_NE(item, nullptr) << caption;
  }
  // The storey counts the elements below it that draw something.
  EXPECT_TRUE(item->parent()->text(0).contains(QRegExp(" \\(\\d+\\)$"))) << item->parent()->text(0).toStdString();

  // The signal has two overloads, one with a tree node and its item type and one with a geometry
  // id, so qOverload has to name the one meant. The spy is made after the descent, so that it
  // counts the choice of the wall alone.
  QSignalSpy chosen(explorer.get(), qOverload<const HxRxModelTreeBaseNodePtr&, BrowserItemType>(
                                        &HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg));
  explorer->setCurrentItem(item);
  ASSERT_EQ(chosen.count(), 1);
  const auto wall = std::dynamic_pointer_cast<HxSkPXMTreeNode>(HxSkUIBaseObjectExplorer::itemData(item)->m_node);
  ASSERT_TRUE(wall);
  // Choosing an item must end in the view: the highlighted set has to exist and to hold the first
  // entity that the chosen node links.
  ASSERT_FALSE(view->highlightedSelectionSet().isNull());
  EXPECT_TRUE(view->highlightedSelectionSet()->isMember(wall->linkedEntities().front()));
}

TEST_F(ModelTreeExplorerTest, DisabledNodesShowOnRequestAndCountsSumTheDrawnLeaves)
{
  buildTree();
  show();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* building = childStartingWith(explorer->rootItem(), "Building");
  ASSERT_NE(building, nullptr);
  // The wall and the door draw one entity each and the empty storey none, so the count is 1 + 1 +
  // 0 = 2, although the building has three children.
  EXPECT_EQ(building->text(0), "Building (2)");
  building->setExpanded(true);
  QTreeWidgetItem* empty = childStartingWith(building, "Empty storey");
  ASSERT_NE(empty, nullptr);
  // The item of a disabled node is made with the others and then hidden, so it can be found here
  // and shown later without rebuilding the tree.
  EXPECT_TRUE(empty->isHidden());
  // The caller owns the menu that is built, hence the smart pointer. The actions belong to that
  // menu, so it has to live until the last of them has been triggered.
  std::unique_ptr<QMenu> menu(explorer->buildContextMenu(empty));
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.last()->text(), "Show disabled nodes");
  // Made after the building was expanded and just before the action runs, so the one collapse it
  // counts is the one made by the action.
  QSignalSpy collapsed(explorer.get(), &QTreeWidget::itemCollapsed);
  actions.last()->trigger();
  EXPECT_FALSE(empty->isHidden());
  // The change runs with the top level collapsed, which opens again as it was.
  EXPECT_EQ(collapsed.count(), 1);
  EXPECT_TRUE(explorer->rootItem()->isExpanded());
  // A new menu is built, because the caption of the last action is chosen from the state at that
  // moment: it now offers to hide what the first one showed.
  std::unique_ptr<QMenu> again(explorer->buildContextMenu(empty));
  ASSERT_EQ(again->actions().last()->text(), "Hide disabled nodes");
  again->actions().last()->trigger();
  EXPECT_TRUE(empty->isHidden());
}

// Only an entity node lists the geometry of the entity drawing it; a node of another kind
// that links the same entity lists none.
TEST_F(ModelTreeExplorerTest, OnlyAnEntityNodeListsTheGeometryItDraws)
{
  buildTree();
  // The tree is reached through the storage on the database, which hands out the same nodes that
  // fill will read. A node added here, before show() and fill, therefore appears as if it had been
  // stored with the file.
  auto tree = database.openObject()->getPXMTreeStorages().front().openObject()->getModelTree();
  const HxRxModelTreeBaseNodePtr building = tree->getRootNode()->childNodes().front();
  auto model = HxSkPXMTreeNode::create(L"Model of the wall", HxRxModelTreeBaseNode::kModel);
  // The same entity that the wall node links, so the kind of node is the only difference that can
  // explain one child against none.
  model->linkEntity(entities[0]);
  building->addChild(model);
  show();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* buildingItem = childStartingWith(explorer->rootItem(), "Building");
  ASSERT_NE(buildingItem, nullptr);
  buildingItem->setExpanded(true);
  // The wall's entity holds one shell, which gives one row. The model node draws the same shell
  // and must still have no row after it has been expanded.
  for (const auto& [caption, geometries] : {std::pair<const char*, int>{"Wall", 1}, {"Model of the wall", 0}}) {
    QTreeWidgetItem* item = childStartingWith(buildingItem, caption);
    ASSERT_NE(item, nullptr) << caption;
    item->setExpanded(true);
    EXPECT_EQ(item->childCount(), geometries) << caption;
  }
}

// A tree stored from a damaged file may lead from a node back to one above it: the counts,

// A block reference node, and a disabled node without children, offer nothing to open: a
// disabled node with children still does.
TEST_F(ModelTreeExplorerTest, ABlockReferenceAndADisabledLeafOfferNothingToOpen)
{
  buildTree();
  auto tree = database.openObject()->getPXMTreeStorages().front().openObject()->getModelTree();
  const HxRxModelTreeBaseNodePtr building = tree->getRootNode()->childNodes().front();
  auto reference = HxSkPXMTreeNode::create(L"BlockReference", HxRxModelTreeBaseNode::kBlockReference);
  // The reference has a child, so the missing arrow checked below comes from the kind of the node
  // and not from an empty list of children.
  reference->addChild(HxSkPXMTreeNode::create(L"Inside", HxRxModelTreeBaseNode::kEntity));
  building->addChild(reference);
  // The folder has a child, but nothing in it draws anything, so the folder counts as disabled
  // too. It separates being disabled from having no children: only the disabled node without
  // children loses its arrow.
  auto folder = HxSkPXMTreeNode::create(L"Folder", HxRxModelTreeBaseNode::kEntity);
  folder->addChild(HxSkPXMTreeNode::create(L"Nothing", HxRxModelTreeBaseNode::kEntity));
  building->addChild(folder);
  show();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* buildingItem = childStartingWith(explorer->rootItem(), "Building");
  ASSERT_NE(buildingItem, nullptr);
  buildingItem->setExpanded(true);
  const struct
  {
    const char* caption;
    QTreeWidgetItem::ChildIndicatorPolicy policy;
  } cases[] = {
      {"BlockReference", QTreeWidgetItem::DontShowIndicatorWhenChildless},
      {"Empty storey", QTreeWidgetItem::DontShowIndicatorWhenChildless},
      {"Folder", QTreeWidgetItem::ShowIndicator},
  };
  // All three items are hidden, as none of their nodes draws anything; only the arrow tells them
  // apart. The policy is compared before anything is opened, when it is all that says whether
  // there are children to come.
  for (const auto& c : cases) {
    QTreeWidgetItem* item = childStartingWith(buildingItem, c.caption);
    ASSERT_NE(item, nullptr) << c.caption;
    EXPECT_TRUE(item->isHidden()) << c.caption;
    EXPECT_EQ(item->childIndicatorPolicy(), c.policy) << c.caption;
  }
  QTreeWidgetItem* referenceItem = childStartingWith(buildingItem, "BlockReference");
  // No count follows the name, so the whole caption can be compared.
  EXPECT_EQ(referenceItem->text(0), "BlockReference");
  // Shown on request and opened, as a search through the tree opens the items on its way,
  // the block reference still lists nothing: its children are the block's.
  explorer->showDisabledNodes();
  EXPECT_FALSE(referenceItem->isHidden());
  // Expanding from code does not depend on the arrow, so this tests the filling itself: it has to
  // refuse to make items for the block's children, and the policy must not change on the way.
  referenceItem->setExpanded(true);
  EXPECT_EQ(referenceItem->childCount(), 0);
  EXPECT_EQ(referenceItem->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}
// the choice of a node and the search for a pick each meet every node once and end.
TEST_F(ModelTreeExplorerTest, ATreeLeadingBackAboveIsCountedChosenAndSearchedOnce)
{
  buildTree();
  auto tree = database.openObject()->getPXMTreeStorages().front().openObject()->getModelTree();
  const HxRxModelTreeBaseNodePtr building = tree->getRootNode()->childNodes().front();
  // Index 2 is the empty storey, after the wall and the door in the order buildTree adds them.
  const HxRxModelTreeBaseNodePtr empty = building->childNodes()[2];
  // The empty storey holds the building above it; the link does not own the building, so
  // that the tree is still freed with its database.
  empty->addChild(HxRxModelTreeBaseNodePtr(HxRxModelTreeBaseNodePtr(), building.get()));
  show();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* buildingItem = childStartingWith(explorer->rootItem(), "Building");
  ASSERT_NE(buildingItem, nullptr);
  // The loop adds nothing to the count. It stays at 2, the wall and the door, as it is without the
  // link back; a walk that met the building a second time would count them again or never end.
  EXPECT_EQ(buildingItem->text(0), "Building (2)");

  // The choice gathers the entities of the whole branch, so it walks the loop as well. Both
  // entities must be in the set when it returns.
  explorer->setCurrentItem(buildingItem);
  const HxSkSelectionSetPtr chosen = view->highlightedSelectionSet();
  ASSERT_FALSE(chosen.isNull());
  EXPECT_TRUE(chosen->isMember(entities[0]));
  EXPECT_TRUE(chosen->isMember(entities[1]));

  HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>());
  // The path repeats the entity and leaves the other two parts empty, which makes this a pick of a
  // whole entity rather than of geometry inside it.
  pick->append(entities[1], HxSkSubItemPath{{entities[1]}, {}, {}});
  // No model is named with the pick, as the id is null, so the explorer has to find the item from
  // the entity alone. The door's item must become the current one.
  view->selectSl(pick, false, true, HxSkModelId());
  QTreeWidgetItem* door = childStartingWith(buildingItem, "Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(explorer->currentItem(), door);
}

// The device's state is reached by the device's id; a null device or one the explorer has
// no record of keeps nothing and answers nothing.
TEST_F(ModelTreeExplorerTest, TheDeviceStateIsKeptPerDeviceAndOnlyForKnownDevices)
{
  buildTree();
  show();
  ASSERT_TRUE(explorer->fill(database));
  // A controller of the test's own, apart from the one inside the explorer, so that the values set
  // here don't touch the shown tree. fillData gives it a record for the device of the view's
  // model.
  HxSkUIDeviceDependencyController controller;
  ASSERT_TRUE(controller.fillData(database, view->mainModelId()));
  EXPECT_FALSE(controller.fillData(database, view->mainModelId())) << "a database is bound once";
  const HxSkGsDeviceId known = view->deviceId();
  const HxSkModelId model = entities[0].getOwnerModel();
  auto node = HxSkPXMTreeNode::create(L"n", HxRxModelTreeBaseNode::kEntity);
  QTreeWidgetItem top, item;
  // Both devices go through the same calls. For the known one each setter must show in its getter;
  // for the null one each getter must give its neutral answer: 0, false or null. The known device
  // goes first, so the null one is asked while a filled record exists, and must not be answered
  // from it.
  for (const HxSkGsDeviceId& device : {known, HxSkGsDeviceId()}) {
    const bool kept = device == known;
    SCOPED_TRACE(kept ? "known device" : "null device");
    controller.setPXMChildCount(device, node, 4);
    EXPECT_EQ(controller.getPXMChildCount(device, node), kept ? 4u : 0u);
    controller.setDbNode(device, &top);
    // The null has to be ignored rather than stored: the getter must still return the item set
    // just before.
    controller.setDbNode(device, nullptr);
    EXPECT_EQ(controller.getDbNode(device), kept ? &top : nullptr) << "a null item is not stored";
    controller.setShowDisabledNodes(true, device);
    EXPECT_EQ(controller.getShowDisabledNodes(device), kept);
    controller.addDisabledItem(device, &item);
    // One real item and one null are added, so a list of exactly one shows that the null was
    // dropped.
    controller.addDisabledItem(device, nullptr);
    EXPECT_EQ(controller.getDisabledItems(device) ? controller.getDisabledItems(device)->size() : 0u, kept ? 1u : 0u);
    controller.setIsolateMode(true, device);
    EXPECT_EQ(controller.getIsolateMode(device), kept);
    controller.setViewportsHidden(true, device);
    EXPECT_EQ(controller.getViewportsHidden(device), kept);
    // Asked before anything is set, so false is right for both devices. The pair after the setter
    // then shows that the model has a mode of its own, and that the mode is wireframe.
    EXPECT_FALSE(controller.isModelHasRenderMode(device, model));
    controller.setWireframeForModel(device, model, true);
    EXPECT_EQ(controller.isModelHasRenderMode(device, model), kept);
    EXPECT_EQ(controller.getModelRenderMode(device, model), kept);
    // Nulls are filtered item by item: of the three entries the two real ones stay, in their
    // order. The next call names no model and must not create an entry, so the map keeps the size
    // 1.
    controller.addGeomItems(device, model, {&item, nullptr, &top});
    controller.addGeomItems(device, HxSkModelId(), {&item});
    const auto* geometry = controller.getGeomItemsMap(device);
    EXPECT_EQ(geometry ? geometry->size() : 0u, kept ? 1u : 0u) << "a null model adds nothing";
    if (geometry && kept) {
      EXPECT_EQ(geometry->at(model), (std::vector<QTreeWidgetItem*>{&item, &top}));
    }
    EXPECT_EQ(controller.getViewDependentList(device) != nullptr, kept);
    EXPECT_EQ(controller.getMarkedItemsSet(device) != nullptr, kept);
    // The point starts at (9, 9, 9), which no call here stores, so it shows whether the getter
    // wrote to it. A known device without a saved camera resets it to the default point; a device
    // without a record does not touch it.
    HxGePoint3d center(9, 9, 9);
    EXPECT_FALSE(controller.getViewParams(device, center).m_saved) << "no camera saved yet";
    // Gives the camera values that can be recognised after saving: eye at (0, 0, 5) and a field 7
    // wide.
    view->getActiveSkViewId().openObject(HxSk::kForWrite)->setView({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 7.0, 3.0);
    // Without a view nothing may be saved, the point included: (4, 5, 6) must not come back from
    // the getter.
    controller.setViewParams(device, HxSkGsViewId(), HxGePoint3d(4, 5, 6));
    EXPECT_FALSE(controller.getViewParams(device, center).m_saved) << "no view, no camera";
    EXPECT_EQ(center, kept ? HxGePoint3d() : HxGePoint3d(9, 9, 9)) << "without record the point is left alone";
    // Now there is a view to read from. For the known device the camera and the point (1, 2, 3)
    // are stored together and come back together; for the null device the call has no effect.
    controller.setViewParams(device, view->getActiveSkViewId(), HxGePoint3d(1, 2, 3));
    const HxSkSaveViewParams saved = controller.getViewParams(device, center);
    ASSERT_EQ(saved.m_saved, kept);
    if (kept) {
      EXPECT_EQ(saved.m_camera.fieldWidth, 7.0);
      EXPECT_EQ(saved.m_camera.position, HxGePoint3d(0, 0, 5));
      EXPECT_EQ(center, HxGePoint3d(1, 2, 3));
    } else
      EXPECT_EQ(center, HxGePoint3d(9, 9, 9));
    if (kept) {
      // Clearing everything leaves no record to answer.
      HxSkUIDeviceDependencyController copy = controller;
      // Clears the copy only, so the record in the controller itself is left as it was.
      copy.clearAll();
      EXPECT_EQ(copy.device(device), nullptr);
    }
  }

  // The explorer's own record: its database item is the file's item, and marks are kept
  // for the device only.
  EXPECT_EQ(explorer->activeDevice()->m_dbItem, explorer->rootItem());
  QTreeWidgetItem* root = explorer->rootItem();
  EXPECT_FALSE(explorer->isInMarkedItemsList(known, root));
  explorer->addToMarkedItemsList(known, root);
  // A mark made for the null device must be dropped. The query for that device below answers
  // false, although the same item is marked for the known one.
  explorer->addToMarkedItemsList(HxSkGsDeviceId(), root);
  EXPECT_TRUE(explorer->isInMarkedItemsList(known, root));
  EXPECT_FALSE(explorer->isInMarkedItemsList(HxSkGsDeviceId(), root));
  explorer->removeFromMarkedItemsList(known, root);
  EXPECT_FALSE(explorer->isInMarkedItemsList(known, root));
}

// Marking collapses the open top-level items and opens exactly those again.
TEST_F(ModelTreeExplorerTest, TemporaryCollapseReopensOnlyWhatWasOpen)
{
  buildTree();
  show();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* root = explorer->rootItem();
  // The open case comes first on purpose. If the list of collapsed items outlived its use, the
  // closed pass would open the root with what was left from the open pass, and the check against
  // open would fail.
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    root->setExpanded(open);
    explorer->temporaryCollapseExpandedTopLevelItems();
    EXPECT_FALSE(root->isExpanded());
    explorer->expandTemporaryCollapsedTopLevelItems();
    EXPECT_EQ(root->isExpanded(), open);
    // A repeat without a collapse before it must change nothing, since there is no longer any item
    // to reopen.
    explorer->expandTemporaryCollapsedTopLevelItems();
    EXPECT_EQ(root->isExpanded(), open) << "the list is emptied once used";
  }
}

TEST_F(ModelTreeExplorerTest, APickFindsItsItemAndIsolateMarksTheTree)
{
  buildTree();
  show();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* building = childStartingWith(explorer->rootItem(), "Building");
  // The building was found right after fill, so the first level is there from the start; below it
  // nothing exists yet. The pick therefore can't rely on a ready item and has to make the door's
  // on its way.
  EXPECT_EQ(building->childCount(), 0) << "children come with expansion";

  // The view picks the door: its item is created on the way and chosen.
  HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>());
  pick->append(entities[1], HxSkSubItemPath{{entities[1]}, {}, {}});
  view->selectSl(pick, false, true, HxSkModelId());
  QTreeWidgetItem* door = childStartingWith(building, "Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(explorer->currentItem(), door);
  // The view and the tree must agree: the door is current in the tree, and the view's list of
  // explorer items holds it and nothing else.
  EXPECT_EQ(view->explorerSelection(), QList<QTreeWidgetItem*>{door});

  // Isolates what the pick left selected. The wall is then hidden for the session while the door
  // stays.
  view->isolateSl();
  const auto model = entities[0].getOwnerModel().openObject();
  EXPECT_TRUE(model->isHiddenForSession(entities[0]));
  EXPECT_FALSE(model->isHiddenForSession(entities[1]));
  ASSERT_NE(explorer->activeDevice(), nullptr);
  EXPECT_TRUE(explorer->activeDevice()->m_isolateMode);
  // While isolated, normal colour marks what is still shown: the door, and the building as the
  // item above it. The wall gets another colour. After unisolate the brush is gone altogether,
  // which is why NoBrush is checked there and not a colour.
  EXPECT_EQ(door->foreground(0).color(), HxSkUIPXMObjectTreeExplorer::kNormalColor);
  EXPECT_EQ(building->foreground(0).color(), HxSkUIPXMObjectTreeExplorer::kNormalColor);
  QTreeWidgetItem* wall = childStartingWith(building, "Wall");
  EXPECT_NE(wall->foreground(0).color(), HxSkUIPXMObjectTreeExplorer::kNormalColor);

  view->unIsolateSl();
  EXPECT_FALSE(model->isHiddenForSession(entities[0]));
  EXPECT_FALSE(explorer->activeDevice()->m_isolateMode);
  EXPECT_EQ(door->foreground(0).style(), Qt::NoBrush);

  // Hide outside isolate mode greys the chosen item and hides its entity.
  explorer->setCurrentItem(wall);
  view->hideSl();
  EXPECT_TRUE(model->isHiddenForSession(entities[0]));
  EXPECT_EQ(wall->foreground(0).color(), QColor(Qt::gray));

  // The view closes: the tree forgets what was hidden in it.
  view.reset();
  // The explorer outlives the view here. The items stay, so wall is still a valid pointer, but the
  // marks that belonged to the closed view must be gone.
  EXPECT_EQ(wall->foreground(0).style(), Qt::NoBrush);
}

TEST_F(ModelTreeExplorerTest, APickInsideAnInsertStandsForTheBlockEntityThatHoldsIt)
{
  // Needs neither a view nor an explorer: the search is a static function that takes a geometry
  // and the entity that was picked, and it reads only the blocks.
  database = hxSkGetFactory().createDatabase();
  auto db = database.openObject(HxSk::kForWrite);
  const std::vector<HxGePoint3d> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // "Frame" holds "Post"; "Door" holds an insert of "Frame", then "Leaf", then "Handle".
  const HxSkBlockId frame = db->createBlock(L"Frame");
  const HxSkEntityId post = frame.openObject(HxSk::kForWrite)->appendEntity(L"Post");
  const HxSkGeometryDataId postShell = post.openObject(HxSk::kForWrite)->appendShell(triangle, {3, 0, 1, 2});
  const HxSkBlockId door = db->createBlock(L"Door");
  auto doorBlock = door.openObject(HxSk::kForWrite);
  // The nested insert comes before the leaf on purpose. The search has to go down into it to find
  // the post, and has to come back and go on after it to find the leaf.
  doorBlock->appendInsert(frame);
  const HxSkEntityId leaf = doorBlock->appendEntity(L"Leaf");
  const HxSkGeometryDataId leafShell = leaf.openObject(HxSk::kForWrite)->appendShell(triangle, {3, 0, 1, 2});
  const HxSkEntityId insert = db->createModel(L"Model").openObject(HxSk::kForWrite)->appendInsert(door);
  const HxSkEntityId plain = db->findModel(L"Model").openObject(HxSk::kForWrite)->appendEntity(L"Other");

  using Explorer = HxSkUIPXMObjectTreeExplorer;
  EXPECT_EQ(Explorer::getParentEntityFromInsert(postShell, insert), post) << "found through the nested insert";
  EXPECT_EQ(Explorer::getParentEntityFromInsert(leafShell, insert), leaf) << "found after the nested insert";
  // A shell that lies in the model and not in the door's block. The search then falls back on the
  // entity it was given, so the caller gets an entity in this case too.
  const HxSkGeometryDataId elsewhere = plain.openObject(HxSk::kForWrite)->appendShell(triangle, {3, 0, 1, 2});
  EXPECT_EQ(Explorer::getParentEntityFromInsert(elsewhere, insert), insert) << "not in the block";
  EXPECT_EQ(Explorer::getParentEntityFromInsert(leafShell, plain), plain) << "no insert";
}

// Adding a geometry pick on an insert to the selection highlights the block's entity that
// holds the geometry; an entity the pick names itself is not added twice.
TEST_F(ModelTreeExplorerTest, AnAddedPickOnAnInsertHighlightsTheBlockEntityThatHoldsIt)
{
  buildTree();
  HxSkEntityId post, insert;
  HxSkGeometryDataId postShell;
  {
    // The scope ends the write access to the database and its objects before the view and the
    // explorer are made on them.
    auto db = database.openObject(HxSk::kForWrite);
    const HxSkBlockId frame = db->createBlock(L"Frame");
    post = frame.openObject(HxSk::kForWrite)->appendEntity(L"Post");
    postShell = post.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {3, 0, 1, 2});
    // No node of the tree links this insert, so it has no item of its own; the check is about what
    // the view highlights.
    insert = db->findModel(L"Model").openObject(HxSk::kForWrite)->appendInsert(frame);
  }
  show();
  ASSERT_TRUE(explorer->fill(database));
  HxSkSelectionOptions options;
  options.setLevel(HxSkSelectionOptions::kGeometry);
  HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>(options));
  // The pick names the insert as its entity and the post's shell as its geometry. The highlighted
  // set must gain the post, found inside the block, and keep the insert.
  pick->append(insert, HxSkSubItemPath{{insert}, {postShell}, {}});
  pick->append(entities[0], HxSkSubItemPath{{entities[0]}, {}, {}});
  view->selectSl(pick, true, true, HxSkModelId());
  const HxSkSelectionSetPtr highlighted = view->highlightedSelectionSet();
  ASSERT_FALSE(highlighted.isNull());
  EXPECT_TRUE(highlighted->isMember(post));
  EXPECT_TRUE(highlighted->isMember(insert));
  // Counted by hand, because isMember would answer the same for one entry as for two. The
  // comparison adds 1 for each item that is the wall's entity.
  std::size_t walls = 0;
  for (const HxSkSelectionItem& item : *highlighted)
    walls += item.entity == entities[0];
  EXPECT_EQ(walls, 1u);
}

TEST_F(ModelTreeExplorerTest, ChildrenAreGroupedByClassWhenTheNodeAsks)
{
  database = hxSkGetFactory().createDatabase();
  auto db = database.openObject(HxSk::kForWrite);
  auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
  auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
  auto storey = HxSkPXMTreeNode::create(L"Storey", HxRxModelTreeBaseNode::kEntity);
  // The grouping is asked for on the parent, while the class comes from a property of each child.
  storey->setChildGrouping(HxRxModelTreeBaseNode::kGroupSeveral);
  root->addChild(storey);
  // Makes the property by which the children are grouped: name "ClassName" in the section
  // "General", with the class as its value.
  const auto classed = [](const wchar_t* className) {
    PropertyInfo info;
    info.name = HxString(L"ClassName");
    info.sectionName = HxString(L"General");
    info.value = HxRxPropertyVariant(HxString(className));
    return info;
  };
  for (const auto& [name, className] :
       {std::pair{L"Wall A", L"IfcWall"}, std::pair{L"Door", L"IfcDoor"}, std::pair{L"Wall B", L"IfcWall"}}) {
    const HxSkEntityId e = model->appendEntity(name);
    e.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2});
    auto node = HxSkPXMTreeNode::create(name, HxRxModelTreeBaseNode::kEntity);
    node->linkEntity(e);
    // Without this property the node would have no class for the grouping to go by.
    node->addProperty(classed(className));
    storey->addChild(node);
  }
  db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  show();
  ASSERT_TRUE(explorer->fill(database));

  QTreeWidgetItem* storeyItem = childStartingWith(explorer->topLevelItem(0), "Storey");
  ASSERT_NE(storeyItem, nullptr);
  storeyItem->setExpanded(true);
  QStringList groups;
  for (int i = 0; i < storeyItem->childCount(); ++i)
    groups << storeyItem->child(i)->text(0);
  // Groups stand in the order in which their class first appears, and the caption is the class
  // with an "s" and the count. Wall A opens the first group, the door the second, and Wall B joins
  // the first although it comes after the door: two groups, of 2 and 1.
  EXPECT_EQ(groups, QStringList({"IfcWalls (2)", "IfcDoors (1)"}));
  QTreeWidgetItem* walls = storeyItem->child(0);
  EXPECT_EQ(walls->childCount(), 0) << "a group makes its items when it opens";

  // A group chosen before it ever opened selects every node it holds.
  explorer->setCurrentItem(walls);
  // The group has no child items yet, so the set can only have come from the nodes the group
  // stands for. Both walls must be in it and the door must not.
  const HxSkSelectionSetPtr chosen = view->highlightedSelectionSet();
  ASSERT_FALSE(chosen.isNull());
  EXPECT_TRUE(chosen->isMember(model->findEntity(L"Wall A")));
  EXPECT_TRUE(chosen->isMember(model->findEntity(L"Wall B")));
  EXPECT_FALSE(chosen->isMember(model->findEntity(L"Door")));

  walls->setExpanded(true);
  // The two walls keep their order inside the group, so Wall B is at index 1.
  ASSERT_EQ(walls->childCount(), 2);
  EXPECT_EQ(walls->child(1)->text(0), "Wall B");

  // A pick of an entity inside a group that has not been opened yet finds its item.
  const HxSkEntityId door = model->findEntity(L"Door");
  HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>());
  // The group of the doors is still closed, and choosing the walls did not open it. The search has
  // to go through the group, make the door's item there and choose it.
  pick->append(door, HxSkSubItemPath{{door}, {}, {}});
  view->selectSl(pick, false, true, HxSkModelId());
  ASSERT_NE(explorer->currentItem(), nullptr);
  EXPECT_EQ(explorer->currentItem()->text(0), "Door");
}

TEST_F(ModelTreeExplorerTest, ANodeThatShowsItsChildrenInPlaceGetsNoItemOfItsOwn)
{
  database = hxSkGetFactory().createDatabase();
  auto db = database.openObject(HxSk::kForWrite);
  auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
  auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
  auto building = HxSkPXMTreeNode::create(L"Building", HxRxModelTreeBaseNode::kEntity);
  auto layer = HxSkPXMTreeNode::create(L"Layer", HxRxModelTreeBaseNode::kEntity);
  // The layer stays a node of the tree, between the building and the two elements, but its place
  // in the explorer is taken by its children.
  layer->setShowsChildrenInPlace(true);
  root->addChild(building);
  building->addChild(layer);
  for (const wchar_t* name : {L"Wall", L"Door"}) {
    const HxSkEntityId e = model->appendEntity(name);
    e.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2});
    auto node = HxSkPXMTreeNode::create(name, HxRxModelTreeBaseNode::kEntity);
    node->linkEntity(e);
    layer->addChild(node);
  }
  db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  show();
  ASSERT_TRUE(explorer->fill(database));

  QTreeWidgetItem* buildingItem = childStartingWith(explorer->topLevelItem(0), "Building");
  ASSERT_NE(buildingItem, nullptr);
  buildingItem->setExpanded(true);
  // Closes and opens the item again: the second opening must not add the children another time.
  buildingItem->setExpanded(false);
  buildingItem->setExpanded(true);
  QStringList shown;
  for (int i = 0; i < buildingItem->childCount(); ++i)
    shown << buildingItem->child(i)->text(0);
  EXPECT_EQ(shown, QStringList({"Wall", "Door"})) << "the layer's children stand under the building, once";
}

TEST_F(ModelTreeExplorerTest, GeometryForOneKindOfRenderModeFollowsTheViews)
{
  buildTree();
  {
    const auto wall = entities[0].openObject(HxSk::kForWrite);
    const std::vector<HxSkGeometryDataId> held = wall->getGeometryDataList();
    // The wall's own triangle is for rendered views only, and the polyline added next for
    // wireframe views only, so exactly one of the two is right for any mode the test sets.
    held.front().openObject(HxSk::kForWrite)->setTargetDisplayMode(HxSkGeometryData::kRender);
    wall->appendPolyline({{0, 0, 0}, {1, 1, 0}})
        .openObject(HxSk::kForWrite)
        ->setTargetDisplayMode(HxSkGeometryData::kWireframe);
  }
  show();
  // Set before fill and before the wall is opened, so the rows are hidden or shown for wireframe
  // from the moment they are made.
  view->getActiveSkViewId().openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kWireframe);
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* building = childStartingWith(explorer->rootItem(), "Building");
  building->setExpanded(true);
  QTreeWidgetItem* wall = childStartingWith(building, "Wall");
  ASSERT_NE(wall, nullptr);
  wall->setExpanded(true);
  // Both geometries get a row whatever the mode is; the mode only decides which one is hidden.
  // This is why the later change can swap them without making items.
  ASSERT_EQ(wall->childCount(), 2);
  EXPECT_TRUE(wall->child(0)->isHidden()) << "the shell is for rendered views";
  EXPECT_FALSE(wall->child(1)->isHidden());

  view->getActiveSkViewId().openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kGouraudShaded);
  // Runs the filter over the rows that already exist. The same two items change places: the shell
  // shows and the polyline hides.
  explorer->filterGeometrySl();
  EXPECT_FALSE(wall->child(0)->isHidden());
  EXPECT_TRUE(wall->child(1)->isHidden()) << "the polyline is for wireframe views";
}

TEST_F(ModelTreeExplorerTest, ANodeDrawnInSeveralViewsShowsTheGeometryOfTheActiveOne)
{
  database = hxSkGetFactory().createDatabase();
  auto db = database.openObject(HxSk::kForWrite);
  // One node will link an entity in each of these models, as an object drawn in a plan and in a
  // section does. Which geometry shows then depends on the models listed by the active view.
  const HxSkModelId plan = db->createModel(L"Plan"), section = db->createModel(L"Section");
  const HxSkEntityId inPlan = plan.openObject(HxSk::kForWrite)->appendEntity(L"Wall");
  inPlan.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {1, 0, 0}});
  const HxSkEntityId inSection = section.openObject(HxSk::kForWrite)->appendEntity(L"Wall");
  inSection.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {3, 0, 1, 2});
  auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
  auto wall = HxSkPXMTreeNode::create(L"Wall", HxRxModelTreeBaseNode::kEntity);
  wall->linkEntity(inPlan);
  wall->linkEntity(inSection);
  root->addChild(wall);
  db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  show();
  const auto gsView = view->getActiveSkViewId();
  // Takes out the models the view was set up with, so that the plan alone is listed when the tree
  // is filled.
  for (const HxSkModelId& shown : gsView.openObject()->getModels())
    gsView.openObject(HxSk::kForWrite)->removeModel(shown);
  gsView.openObject(HxSk::kForWrite)->addModel(plan);
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* item = childStartingWith(explorer->rootItem(), "Wall");
  ASSERT_NE(item, nullptr);
  item->setExpanded(true);
  // One row for each linked entity's geometry, in the order of the links: index 0 is the polyline
  // from the plan and index 1 the shell from the section.
  ASSERT_EQ(item->childCount(), 2);
  EXPECT_FALSE(item->child(0)->isHidden()) << "the plan's polyline";
  EXPECT_TRUE(item->child(1)->isHidden()) << "the section's shell waits for its view";

  gsView.openObject(HxSk::kForWrite)->removeModel(plan);
  gsView.openObject(HxSk::kForWrite)->addModel(section);
  // The view now lists the section in place of the plan, and the filter has to read that list
  // again; the rows swap without being made anew.
  explorer->filterGeometrySl();
  EXPECT_TRUE(item->child(0)->isHidden());
  EXPECT_FALSE(item->child(1)->isHidden());
}

TEST_F(ModelTreeExplorerTest, IsolateWithoutAnimationLeavesSceneGraphProcessingOn)
{
  buildTree();
  show();
  ASSERT_TRUE(explorer->fill(database));
  auto device = view->deviceId().openObject(HxSk::kForWrite);
  device->setOption(HxSkGsDevice::UseSceneGraph, true);
  // The pass without a selection comes first, as choosing an item would give the second pass's
  // state to both. With nothing selected the expected value is false outright; with the building
  // selected, processing may be delayed only while the camera move is still running.
  for (bool withSelection : {false, true}) {
    if (withSelection)
      explorer->setCurrentItem(childStartingWith(explorer->rootItem(), "Building"));
    view->isolateSl();
    // Starts as true, so that an option that is not answered at all fails the first pass instead
    // of passing by its default.
    bool delayed = true;
    device->getOption(HxSkGsDevice::DelaySceneGraphProc, delayed);
    // With a selection the zoom animation resumes it when it ends.
    EXPECT_EQ(delayed, withSelection && view->isAnimationRunning()) << withSelection;
  }
}

TEST_F(ModelTreeExplorerTest, GeometryStatisticCountsShellsFacesAndTriangles)
{
  // The figures add up over three shells' worth of faces in two shells: the tree's triangle is one
  // face, and the new shell adds a quad and a triangle, so 3 faces. The quad counts as two
  // triangles, which gives 1 + 2 + 1 = 4.
  buildTree();
  auto wall = entities[0].openObject(HxSk::kForWrite);
  // A quad and a triangle, beside the tree's own triangle and a polyline.
  wall->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {4, 0, 1, 2, 3, 3, 0, 1, 2});
  wall->appendPolyline({{0, 0, 0}, {1, 1, 0}});
  show();
  ASSERT_TRUE(explorer->fill(database));
  // A static count over a plain list of geometries, so it can be checked apart from the items; the
  // same figures are then reached through the wall's item.
  const auto statistic = HxSkUIPXMObjectTreeExplorer::getGeomStatistic(wall->getGeometryDataList());
  EXPECT_EQ(statistic.m_shells, 2u);
  EXPECT_EQ(statistic.m_polylines, 1u);
  EXPECT_EQ(statistic.m_faces, 3u);
  EXPECT_EQ(statistic.m_triangles, 1u + 2u + 1u);
  EXPECT_EQ(statistic.m_uncountedFaces, 0u);

  // The file's item counts the entities of its first child: the building's none, its own.
  const auto ofRoot = explorer->statisticOf(*HxSkUIBaseObjectExplorer::itemData(explorer->rootItem()));
  // The building itself links no entity, only its children do, so the answer is 0 although the
  // tree draws two.
  EXPECT_EQ(ofRoot.m_entities, 0u);
  QTreeWidgetItem* building = childStartingWith(explorer->rootItem(), "Building");
  building->setExpanded(true);
  // Here the node links the entity directly: one entity with the two shells counted above.
  const auto ofWall = explorer->statisticOf(*HxSkUIBaseObjectExplorer::itemData(childStartingWith(building, "Wall")));
  EXPECT_EQ(ofWall.m_entities, 1u);
  EXPECT_EQ(ofWall.m_shells, 2u);
}

// "Geometry statistic" on a group item counts the sub-entity it stands for, reached from the
// item's context menu.
TEST_F(ModelTreeExplorerTest, GeometryStatisticOfAGroupCountsItsSubEntity)
{
  buildTree();
  {
    auto wall = entities[0].openObject(HxSk::kForWrite);
    const HxSkGeometryDataId quad = wall->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {4, 0, 1, 2, 3});
    // Groups the quad only. The tree's triangle stays outside, so a count of one shell and one
    // face shows that the group was counted and not the whole wall.
    wall->appendSubEntity({quad});
  }
  show();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* building = childStartingWith(explorer->rootItem(), "Building");
  building->setExpanded(true);
  QTreeWidgetItem* wall = childStartingWith(building, "Wall");
  ASSERT_NE(wall, nullptr);
  wall->setExpanded(true);
  // Found by the start of its name, as the number after it depends on what was listed before it.
  QTreeWidgetItem* group = childStartingWith(wall, "Group_");
  ASSERT_NE(group, nullptr);
  const auto counted = explorer->statisticOf(*HxSkUIBaseObjectExplorer::itemData(group));
  EXPECT_EQ(counted.m_shells, 1u);
  EXPECT_EQ(counted.m_faces, 1u);

  std::unique_ptr<QMenu> menu(explorer->buildContextMenu(group));
  ASSERT_NE(menu, nullptr);
  QAction* statistic = nullptr;
  // Looked up by its text, since the place of an action in the menu depends on the item.
  for (QAction* action : menu->actions())
    if (action->text() == QLatin1String("Geometry statistic"))
      statistic = action;
  ASSERT_NE(statistic, nullptr);
  // Has to exist before the action is triggered: the dialog opens inside trigger, and the
  // collected texts show afterwards which one it was.
  ModalCloser closer;
  statistic->trigger();
  EXPECT_EQ(closer.texts(), QStringList{QStringLiteral("Geometry statistic")})
      << "a dialog, not \"Geometry is empty!\"";
}

// The file's item stands for everything its tree draws, a site's terrain and the building on
// the site alike; unisolate brings the rest back with the camera from before the first isolate.
TEST_F(ModelTreeExplorerTest, IsolatingTheFileKeepsAllItsTreeDrawsAndUnisolateRestoresTheCamera)
{
  database = hxSkGetFactory().createDatabase();
  {
    auto db = database.openObject(HxSk::kForWrite);
    auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
    auto project = HxSkPXMTreeNode::create(L"Project", HxRxModelTreeBaseNode::kEntity);
    auto site = HxSkPXMTreeNode::create(L"Site", HxRxModelTreeBaseNode::kEntity);
    auto building = HxSkPXMTreeNode::create(L"Building", HxRxModelTreeBaseNode::kEntity);
    root->addChild(project);
    project->addChild(site);
    site->addChild(building);
    for (const wchar_t* name : {L"Terrain", L"Wall", L"Outside"}) {
      const HxSkEntityId e = model->appendEntity(name);
      // Puts the terrain at x 0 to 1, the wall at 2 to 3 and the outside entity at 4 to 5, so that
      // framing the first two alone gives another camera than the one set below.
      const double x = entities.size() * 2.0;
      e.openObject(HxSk::kForWrite)->appendShell({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}}, {3, 0, 1, 2});
      entities.push_back(e);
    }
    // The site both draws an entity and has children. A choice that stopped at the first node that
    // draws something would keep the terrain and lose the wall below it. The third entity is
    // linked by no node and must be hidden.
    site->linkEntity(entities[0]);
    auto wall = HxSkPXMTreeNode::create(L"Wall", HxRxModelTreeBaseNode::kEntity);
    wall->linkEntity(entities[1]);
    building->addChild(wall);
    db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  }
  show();
  ASSERT_TRUE(explorer->fill(database));
  // Moves the current item off the root, where fill leaves it, so that setting the root later is a
  // real change and makes a selection.
  explorer->setCurrentItem(childStartingWith(explorer->rootItem(), "Project"));
  // The camera move the view runs, taken to its end.
  const auto settle = [&] {
    // Takes the running animation to its end in one step, so the test needs no timer, and reports
    // whether there was one. A missing camera move thus fails the assertion instead of passing
    // unnoticed.
    HxSkExtendedView* extended = view->getActiveSkExtendedView();
    HxSkAnimation* move = extended ? extended->getAnimation() : nullptr;
    if (move)
      move->stepTo(1.0);
    return move != nullptr;
  };

  // A camera off to the side, with a field 7 by 3, which framing the objects would not produce;
  // finding it again at the end proves that it was restored.
  view->getActiveSkViewId().openObject(HxSk::kForWrite)->setView({3, 4, 50}, {3, 4, 0}, {0, 1, 0}, 7.0, 3.0);
  explorer->setCurrentItem(explorer->rootItem());
  view->isolateSl();
  const auto model = entities[0].getOwnerModel().openObject();
  EXPECT_FALSE(model->isHiddenForSession(entities[0])) << "the site's terrain";
  EXPECT_FALSE(model->isHiddenForSession(entities[1])) << "the wall of the building on the site";
  EXPECT_TRUE(model->isHiddenForSession(entities[2])) << "what the tree does not hold";
  EXPECT_TRUE(view->isAnimationRunning()) << "the view moves to what stays at once";
  ASSERT_TRUE(settle());
  // The isolate must really have moved the camera, or the restore below would prove nothing.
  EXPECT_NE(view->getActiveSkViewId().openObject()->position(), HxGePoint3d(3, 4, 50));

  // A second isolate keeps the camera saved by the first.
  explorer->setCurrentItem(explorer->rootItem());
  // By now the camera is the one the first isolate moved to. If this call saved it, unisolate
  // would return there and not to (3, 4, 50).
  view->isolateSl();
  ASSERT_TRUE(settle());
  view->unIsolateSl();
  EXPECT_FALSE(model->isHiddenForSession(entities[2]));
  ASSERT_TRUE(settle());
  const auto camera = view->getActiveSkViewId().openObject();
  // Compared with a tolerance, since the camera arrives through an animation that computes its
  // last position.
  EXPECT_NEAR(camera->position().distanceTo(HxGePoint3d(3, 4, 50)), 0.0, 1e-9);
  EXPECT_NEAR(camera->fieldWidth(), 7.0, 1e-9);
}

// A door drawn by a block is chosen where the insert that its parent node links places it
// (a wall drawn by an entity of its own and the insert of its door); the file item above any
// item becomes the root again.
TEST_F(ModelTreeExplorerTest, AnObjectOfABlockIsChosenThroughTheInsertOfItsParentNode)
{
  database = hxSkGetFactory().createDatabase();
  HxSkEntityId insert, door;
  {
    auto db = database.openObject(HxSk::kForWrite);
    const HxSkBlockId block = db->createBlock(L"Door type");
    // The door's entity lives in the block and not in the model, so by itself it has no place in
    // the model; the insert made below gives it one.
    door = block.openObject(HxSk::kForWrite)->appendEntity(L"Door");
    door.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2});
    auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    const HxSkEntityId wallEntity = model->appendEntity(L"Wall");
    wallEntity.openObject(HxSk::kForWrite)->appendShell({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}}, {3, 0, 1, 2});
    insert = model->appendInsert(block, L"Door placed");
    auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
    auto wall = HxSkPXMTreeNode::create(L"Wall", HxRxModelTreeBaseNode::kEntity);
    // The wall node links two entities, its own shape first and then the insert of the door. The
    // leaf node below it links the entity inside the block, so the insert has to be found on the
    // parent.
    wall->linkEntity(wallEntity);
    wall->linkEntity(insert);
    auto leaf = HxSkPXMTreeNode::create(L"Door leaf", HxRxModelTreeBaseNode::kEntity);
    leaf->linkEntity(door);
    root->addChild(wall);
    wall->addChild(leaf);
    db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  }
  show();
  ASSERT_TRUE(explorer->fill(database));
  // The item of a node that links an insert is named by the block it places.
  QTreeWidgetItem* wallItem = childStartingWith(explorer->rootItem(), "Door type");
  ASSERT_NE(wallItem, nullptr);
  wallItem->setExpanded(true);
  QTreeWidgetItem* leafItem = childStartingWith(wallItem, "Door leaf");
  ASSERT_NE(leafItem, nullptr);
  explorer->setCurrentItem(leafItem);
  const HxSkSelectionSetPtr chosen = view->highlightedSelectionSet();
  ASSERT_FALSE(chosen.isNull());
  // A single item must be chosen. Its entity is the insert in the model, and its path runs from
  // the inside out: the door in the block first, then the insert that places it.
  ASSERT_EQ(chosen->numItems(), 1u);
  EXPECT_EQ(chosen->items().front().entity, insert) << "the top-level insert";
  EXPECT_EQ(chosen->items().front().path.entities, (std::vector<HxSkEntityId>{door, insert}));

  QTreeWidgetItem* root = explorer->rootItem();
  // With no model given, the answer is found by climbing from the leaf to its top-level item. The
  // two calls after it give no item, with and without a model, and must end at the same root.
  EXPECT_EQ(explorer->getDbNode(HxSkModelId(), leafItem), root);
  EXPECT_EQ(explorer->getDbNode(HxSkModelId(), nullptr), root) << "nothing to go by keeps the root";
  EXPECT_EQ(explorer->getDbNode(insert.getOwnerModel(), nullptr), root);
}

TEST_F(ModelTreeExplorerTest, IsolateAndItsMarksBelongToTheDeviceOfTheView)
{
  buildTree();
  show();
  // A second view on the same database with a device of its own. Tree and items are shared by both
  // views, so whatever differs after switching must come from the record kept per device.
  HxSkUIBaseView other(database, HxSkGsDeviceId());
  other.setupDevice();
  ASSERT_NE(other.deviceId(), view->deviceId());
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* building = childStartingWith(explorer->rootItem(), "Building");
  building->setExpanded(true);
  QTreeWidgetItem* wall = childStartingWith(building, "Wall");
  explorer->setCurrentItem(wall);
  view->isolateSl();
  ASSERT_TRUE(explorer->activeDevice()->m_isolateMode);
  EXPECT_EQ(wall->foreground(0).color(), HxSkUIPXMObjectTreeExplorer::kNormalColor);
  // The style sheets are compared as whole strings, spaces included, so a change in how the
  // explorer writes them has to be made here too. Grey stands for an isolated tree, the other
  // colour for a normal one.
  const QString grayTree = QStringLiteral("QTreeWidget {color: rgb(160, 160, 164); } ");
  const QString normalTree = QStringLiteral("QTreeWidget {color: rgb(63, 69, 115); } ");
  EXPECT_EQ(explorer->styleSheet(), grayTree);

  // The wall is still isolated in the first view. Switching must bring up the record of the other
  // device, which was never isolated, and the normal colour of the tree.
  explorer->setActiveView(&other);
  ASSERT_NE(explorer->activeDevice(), nullptr);
  EXPECT_FALSE(explorer->activeDevice()->m_isolateMode);
  EXPECT_EQ(explorer->styleSheet(), normalTree);
  // Made after the switch, so that only signals caused by the inactive view's isolate would be
  // counted.
  QSignalSpy shown(explorer.get(), qOverload<const HxRxModelTreeBaseNodePtr&, BrowserItemType>(
                                       &HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg));
  view->isolateSl(); // the view no longer active reaches nothing
  EXPECT_EQ(shown.count(), 0);

  explorer->setActiveView(view.get());
  // The first device's state comes back as it was left, the mark on the wall included, although
  // another view was active in between.
  EXPECT_TRUE(explorer->activeDevice()->m_isolateMode);
  EXPECT_EQ(explorer->styleSheet(), grayTree);
  EXPECT_EQ(wall->foreground(0).color(), HxSkUIPXMObjectTreeExplorer::kNormalColor);
  // Clearing the marks of an isolated tree writes its colour back in a rule of its own.
  view->unIsolateSl();
  EXPECT_FALSE(explorer->activeDevice()->m_isolateMode);
  EXPECT_EQ(explorer->styleSheet(), QStringLiteral("QTreeWidget{ color: rgb(63, 69, 115); } "));
  // Leaves the explorer without an active view before the local one goes out of scope.
  explorer->setActiveView(nullptr);
}

TEST_F(ModelTreeExplorerTest, IsolatingAViewportKeepsItAloneInThePaperUntilUnisolate)
{
  buildLayout();
  show();
  placeViewports();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* layout = childStartingWith(explorer->rootItem(), "Layout");
  ASSERT_NE(layout, nullptr);
  layout->setExpanded(true);
  QTreeWidgetItem* first = childStartingWith(layout, "Viewport 1");
  ASSERT_NE(first, nullptr);
  // Taken before anything is isolated, as the state that each unisolate has to bring back.
  const std::vector<HxSkGsViewId> both = drawnViewports();
  ASSERT_EQ(both.size(), 2u);

  // Choosing a viewport node makes its view the device's active one.
  explorer->setCurrentItem(first);
  // The view bound to the node is now active in place of the paper, which is why the checks read
  // the paper by its stored id.
  EXPECT_EQ(view->deviceId().openObject()->getActiveView(), viewports[0]->linkedView());
  view->isolateSl();
  // Only the list of views in the paper changes: the other viewport is taken out, and the isolated
  // one stays where it was placed.
  EXPECT_EQ(drawnViewports(), std::vector<HxSkGsViewId>{viewports[0]->linkedView()});
  ASSERT_NE(explorer->activeDevice(), nullptr);
  EXPECT_TRUE(explorer->activeDevice()->m_viewportsHidden);
  EXPECT_TRUE(explorer->activeDevice()->m_isolateMode);
  EXPECT_FALSE(view->isAnimationRunning()) << "a viewport isolate keeps the camera";
  EXPECT_EQ(explorer->currentItem(), first) << "nor does it reset the tree";

  // Unisolate first brings back hidden viewports and stops there. The isolate mode is still on
  // afterwards, and only the flag for the viewports is cleared.
  view->unIsolateSl();
  EXPECT_EQ(drawnViewports(), both);
  EXPECT_FALSE(explorer->activeDevice()->m_viewportsHidden);
  EXPECT_TRUE(explorer->activeDevice()->m_isolateMode) << "only the viewports came back";

  // Hiding takes the chosen viewport alone out.
  explorer->setCurrentItem(childStartingWith(layout, "Viewport 2"));
  // The opposite of isolate: the chosen second viewport goes and the first stays. Unisolate
  // restores after a hide just as it does after an isolate.
  view->hideSl();
  EXPECT_EQ(drawnViewports(), std::vector<HxSkGsViewId>{viewports[0]->linkedView()});
  view->unIsolateSl();
  EXPECT_EQ(drawnViewports(), both);
}

TEST_F(ModelTreeExplorerTest, IsolatingAnObjectBesideViewportsHidesThem)
{
  buildLayout();
  show();
  placeViewports();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* layout = childStartingWith(explorer->rootItem(), "Layout");
  layout->setExpanded(true);
  // The title block is a sibling of the viewports that draws an entity and stands for no view.
  // Keeping it alone means that both viewports have to leave the paper.
  explorer->setCurrentItem(childStartingWith(layout, "Title block"));
  view->isolateSl();
  EXPECT_TRUE(drawnViewports().empty());
  EXPECT_TRUE(explorer->activeDevice()->m_viewportsHidden);
  // A second isolate while viewports are hidden leaves them as they are; unisolate restores all.
  view->isolateSl();
  // One unisolate is enough after two isolates. Had the second one stored the empty paper as the
  // state to restore, no viewport would come back here.
  view->unIsolateSl();
  EXPECT_EQ(drawnViewports().size(), 2u);

  // Stored trees restore on their own too.
  viewports[1]->isolateInView(paper);
  // Isolating the second node takes the first viewport out, and hiding the second then removes the
  // last one. The paper is empty through calls on the nodes alone, without the explorer.
  viewports[1]->hideInView(paper);
  EXPECT_TRUE(drawnViewports().empty());
  // Each stored tree puts back the viewports of its own nodes, so all the storages are asked.
  for (const HxSkPXMTreeStorageId& storage : database.openObject()->getPXMTreeStorages())
    storage.openObject()->getModelTree()->restoreViewports();
  EXPECT_EQ(drawnViewports().size(), 2u);
}

TEST_F(ModelTreeExplorerTest, ChoosingANodeChoosesItsSiblingStandingForTheSameObject)
{
  buildTree();
  auto tree = database.openObject()->getPXMTreeStorages().front().openObject()->getModelTree();
  const auto building = tree->getRootNode()->childNodes().front();
  const auto wall = std::dynamic_pointer_cast<HxSkPXMTreeNode>(building->childNodes()[0]);
  const auto door = std::dynamic_pointer_cast<HxSkPXMTreeNode>(building->childNodes()[1]);
  // Set in one direction, from the wall to the door. The test therefore always starts from the
  // wall, by choosing it or by picking it.
  wall->setSiblingNode(door);
  show();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* buildingItem = childStartingWith(explorer->rootItem(), "Building");
  buildingItem->setExpanded(true);
  QTreeWidgetItem* wallItem = childStartingWith(buildingItem, "Wall");
  QTreeWidgetItem* doorItem = childStartingWith(buildingItem, "Door");
  explorer->setCurrentItem(wallItem);
  const HxSkSelectionSetPtr chosen = view->highlightedSelectionSet();
  ASSERT_FALSE(chosen.isNull());
  EXPECT_TRUE(chosen->isMember(entities[0]));
  EXPECT_TRUE(chosen->isMember(entities[1])) << "the sibling's entity joins the selection";
  // The sibling's item is selected next to the current one, and the view's list of explorer items
  // holds it as well.
  EXPECT_TRUE(doorItem->isSelected());
  EXPECT_TRUE(view->explorerSelection().contains(doorItem));

  // A pick of the wall in the view shows the sibling's item as picked too.
  explorer->clearSelectedItems();
  // Makes sure the door's item starts unselected, so that its selection further down can only come
  // from the pick.
  ASSERT_FALSE(doorItem->isSelected());
  HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>());
  pick->append(entities[0], HxSkSubItemPath{{entities[0]}, {}, {}});
  view->selectSl(pick, false, true, HxSkModelId());
  EXPECT_EQ(explorer->currentItem(), wallItem);
  EXPECT_TRUE(doorItem->isSelected());
  // The picked item stands first and its sibling after it; the pick itself named the wall alone.
  EXPECT_EQ(view->explorerSelection(), (QList<QTreeWidgetItem*>{wallItem, doorItem}));
}

TEST_F(ModelTreeExplorerTest, RepeatingTheSelectionChoosesTheCurrentItemAfresh)
{
  buildTree();
  show();
  ASSERT_TRUE(explorer->fill(database));
  QTreeWidgetItem* building = childStartingWith(explorer->rootItem(), "Building");
  building->setExpanded(true);
  QTreeWidgetItem* wall = childStartingWith(building, "Wall");
  explorer->setCurrentItem(wall);
  ASSERT_FALSE(view->highlightedSelectionSet().isNull());

  // The view lets its selection go; the tree still has the wall current.
  view->setHighlightedSelectionSet(HxSkSelectionSetPtr());
  // Clears the marks but leaves the current item. Choosing the wall again in the ordinary way
  // would be no change for the tree and would do nothing, which is the case repeatSelection has to
  // handle.
  explorer->clearSelectedItems();
  ASSERT_FALSE(wall->isSelected());
  QSignalSpy chosen(explorer.get(), qOverload<const HxRxModelTreeBaseNodePtr&, BrowserItemType>(
                                        &HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg));
  explorer->repeatSelection();
  EXPECT_EQ(explorer->currentItem(), wall);
  ASSERT_EQ(chosen.count(), 1);
  // The signal must carry the wall's node, the same one its item holds, so that the panels are
  // filled again with the right object.
  EXPECT_EQ(chosen.front().front().value<HxRxModelTreeBaseNodePtr>(), HxSkUIBaseObjectExplorer::itemData(wall)->m_node);
  const HxSkSelectionSetPtr again = view->highlightedSelectionSet();
  ASSERT_FALSE(again.isNull());
  EXPECT_TRUE(again->isMember(entities[0]));
  EXPECT_FALSE(again->isMember(entities[1]));
  EXPECT_TRUE(wall->isSelected());
}

TEST_F(ModelTreeExplorerTest, APickIsFoundInTheStoredTreeOfItsModel)
{
  // One file, two stored trees, each over a model of its own.
  database = hxSkGetFactory().createDatabase();
  auto db = database.openObject(HxSk::kForWrite);
  // For each tree, the first name goes to the model, the entity and the root node, and the second
  // to the element's node, which is the caption that a pick is checked by.
  const wchar_t* const names[2][2] = {{L"Site", L"Site wall"}, {L"Annex", L"Annex wall"}};
  for (const auto& [name, wallName] : names) {
    const HxSkEntityId e = db->createModel(name).openObject(HxSk::kForWrite)->appendEntity(name);
    const double x = entities.size() * 2.0;
    e.openObject(HxSk::kForWrite)->appendShell({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}}, {3, 0, 1, 2});
    auto root = HxSkPXMTreeNode::create(name, HxRxModelTreeBaseNode::kDatabase);
    // Both trees have a node of this name, so it can't tell them apart; the lookups further down
    // start from the right top-level item.
    auto storey = HxSkPXMTreeNode::create(L"Storey", HxRxModelTreeBaseNode::kEntity);
    auto element = HxSkPXMTreeNode::create(wallName, HxRxModelTreeBaseNode::kEntity);
    element->linkEntity(e);
    storey->addChild(element);
    root->addChild(storey);
    db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
    entities.push_back(e);
  }
  show();
  ASSERT_TRUE(explorer->fill(database));
  // One file gives two top-level items here, one for each stored tree, in the order in which the
  // trees were added.
  ASSERT_EQ(explorer->topLevelItemCount(), 2);
  QTreeWidgetItem* site = explorer->topLevelItem(0);
  QTreeWidgetItem* annex = explorer->topLevelItem(1);
  // Each root answers for the model its own tree draws from and refuses the other. Without an item
  // the answer is false.
  EXPECT_TRUE(explorer->itemsIsRelateToModel(site, entities[0].getOwnerModel()));
  EXPECT_FALSE(explorer->itemsIsRelateToModel(site, entities[1].getOwnerModel()));
  EXPECT_TRUE(explorer->itemsIsRelateToModel(annex, entities[1].getOwnerModel()));
  EXPECT_FALSE(explorer->itemsIsRelateToModel(nullptr, entities[1].getOwnerModel()));

  // Picks in either model, passed with or without their model, find their items.
  for (const bool withModel : {true, false})
    for (std::size_t i : {1u, 0u}) {
      // The annex is picked before the site, so the search has to leave the first tree to find it
      // and then come back. In the rounds without a model only the entity can tell it which tree
      // to use.
      HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>());
      pick->append(entities[i], HxSkSubItemPath{{entities[i]}, {}, {}});
      view->selectSl(pick, false, true, withModel ? entities[i].getOwnerModel() : HxSkModelId());
      QTreeWidgetItem* chosen = explorer->currentItem();
      ASSERT_NE(chosen, nullptr) << i << withModel;
      EXPECT_EQ(chosen->text(0), QString::fromWCharArray(names[i][1])) << withModel;
      EXPECT_EQ(view->explorerSelection(), QList<QTreeWidgetItem*>{chosen});
    }

  // A sibling standing in the other stored tree is shown chosen in that tree.
  const auto wallOf = [&](std::size_t i) {
    const auto tree = database.openObject()->getPXMTreeStorages()[i].openObject()->getModelTree();
    // The tree is root, storey, element with one child at each level, so index 0 twice leads to
    // the wall of tree i.
    return std::dynamic_pointer_cast<HxSkPXMTreeNode>(tree->getRootNode()->childNodes()[0]->childNodes()[0]);
  };
  wallOf(0)->setSiblingNode(wallOf(1));
  // Neither storey is expanded here by hand: the picks above have already made both items on their
  // way.
  QTreeWidgetItem* siteWall = childStartingWith(childStartingWith(site, "Storey"), "Site wall");
  QTreeWidgetItem* annexWall = childStartingWith(childStartingWith(annex, "Storey"), "Annex wall");
  ASSERT_NE(siteWall, nullptr);
  ASSERT_NE(annexWall, nullptr);
  // The last pick left the site's wall current. Setting no item first makes the next choice a
  // change, so that the sibling set in between is taken into account.
  explorer->setCurrentItem(nullptr);
  explorer->setCurrentItem(siteWall);
  EXPECT_TRUE(annexWall->isSelected());
  EXPECT_EQ(view->explorerSelection(), (QList<QTreeWidgetItem*>{siteWall, annexWall}));
}

// A shell of a named material goes by that name and takes no number; a shell of an unnamed
// material, or of none, is numbered.
TEST_F(ModelTreeExplorerTest, AShellOfANamedMaterialGoesByItsName)
{
  buildTree();
  {
    const auto wall = entities[0].openObject(HxSk::kForWrite);
    const auto db = database.openObject(HxSk::kForWrite);
    const HxSkMaterialId brick = db->createMaterial(HxString(L"Brick"));
    const HxSkMaterialId unnamed = db->createMaterial(HxString(L""));
    // Names the shell that buildTree made, which comes first in the list. The two shells added
    // next have an unnamed material and none at all.
    wall->getGeometryDataList().front().openObject(HxSk::kForWrite)->setMaterial(brick);
    wall->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2})
        .openObject(HxSk::kForWrite)
        ->setMaterial(unnamed);
    wall->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2});
  }
  QTreeWidgetItem* wall = showWall();
  ASSERT_NE(wall, nullptr);
  ASSERT_EQ(wall->childCount(), 3);
  EXPECT_EQ(wall->child(0)->text(0), "Brick");
  // The numbering starts at 0 with the second shell, because the named one before it used up no
  // number. The third shell then gets 1.
  EXPECT_EQ(wall->child(1)->text(0), "Shell_0");
  EXPECT_EQ(wall->child(2)->text(0), "Shell_1");
}

TEST_F(ModelTreeExplorerTest, ASubEntityIsAGroupRowThatListsAndSelectsItsGeometry)
{
  buildTree();
  // The inner function ends the write access to the wall before the tree is shown, and keeps only
  // the id of the polyline for the checks below.
  const HxSkGeometryDataId line = [&] {
    const auto wall = entities[0].openObject(HxSk::kForWrite);
    const HxSkGeometryDataId polyline = wall->appendPolyline({{0, 0, 0}, {1, 1, 0}});
    wall->appendSubEntity({polyline});
    return polyline;
  }();
  QTreeWidgetItem* wall = showWall();
  ASSERT_NE(wall, nullptr);
  // Two rows, the shell and the group. The polyline is held by the group and so gets no row
  // directly under the wall.
  ASSERT_EQ(wall->childCount(), 2);
  EXPECT_EQ(wall->child(0)->text(0), "Shell_0");
  QTreeWidgetItem* group = wall->child(1);
  EXPECT_EQ(group->text(0), "Group_2") << "a group takes the running number after its increase";
  EXPECT_EQ(group->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  group->setExpanded(true);
  ASSERT_EQ(group->childCount(), 1);
  QTreeWidgetItem* polyline = group->child(0);
  // Numbering starts again inside the group, so its first polyline is number 0.
  EXPECT_EQ(polyline->text(0), "Polyline_0");

  // Choosing the polyline highlights it in the wall, through the group that holds it, and
  // hands it to the node panel.
  QSignalSpy shown(explorer.get(), qOverload<HxSkGeometryDataId>(&HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg));
  explorer->setCurrentItem(polyline);
  ASSERT_EQ(shown.count(), 1);
  EXPECT_EQ(shown[0][0].value<HxSkGeometryDataId>(), line);
  const HxSkSelectionSetPtr held = view->highlightedSelectionSet();
  ASSERT_FALSE(held.isNull());
  ASSERT_EQ(held->numItems(), 1u);
  EXPECT_EQ(held->items()[0].entity, entities[0]);
  // The path lists geometry from the inside out: the polyline first, then the sub-entity that
  // holds it. The entity stays the wall.
  ASSERT_EQ(held->items()[0].path.geometries.size(), 2u);
  EXPECT_EQ(held->items()[0].path.geometries.front(), line);
}

// A pick selects the item its level names: the entity's at the entity and sub-geometry
// levels, at the geometry level the geometry's, through the sub-entities that hold it.
TEST_F(ModelTreeExplorerTest, APickSelectsTheItemOfWhatItsLevelNames)
{
  buildTree();
  const HxSkEntityId wall = entities[0];
  HxSkGeometryDataId shell, line, inner, outer;
  {
    const auto w = wall.openObject(HxSk::kForWrite);
    shell = w->getGeometryDataList().front();
    line = w->appendPolyline({{0, 0, 0}, {1, 1, 0}});
    // Two levels of nesting: inner holds the polyline and outer holds inner. To show the polyline,
    // the explorer has to open the wall, then outer, then inner.
    inner = w->appendSubEntity({line});
    outer = w->appendSubEntity({inner});
  }
  show();
  ASSERT_TRUE(explorer->fill(database));
  // In this order, each pick opens what the tree has not opened yet.
  struct Case
  {
    const char* name;
    HxSkSelectionOptions::Level level;
    HxSkSubItemPath path;
    HxSkGeometryDataId geometry; // null: the entity's item
  };
  HxSkSubItemPath face{{wall}, {shell}, {}};
  // Names the face with index 0 of the shell. No row stands for a face, so a pick at this level
  // must come out at the entity's item, even though its path holds the shell.
  face.subGeometry = {HxSkSubGeometryId::kFaces, {0}};
  const Case cases[] = {
      {"entity", HxSkSelectionOptions::kEntity, {{wall}, {}, {}}, {}},
      {"geometry in two sub-entities", HxSkSelectionOptions::kGeometry, {{wall}, {line, inner, outer}, {}}, line},
      {"sub-entity", HxSkSelectionOptions::kGeometry, {{wall}, {inner, outer}, {}}, inner},
      {"face", HxSkSelectionOptions::kSubGeometry, face, {}},
  };
  // An entity's item tells the node panel of its node, a geometry's item of the geometry.
  QSignalSpy nodeShown(explorer.get(), qOverload<const HxRxModelTreeBaseNodePtr&, BrowserItemType>(
                                           &HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg));
  QSignalSpy geometryShown(explorer.get(),
                           qOverload<HxSkGeometryDataId>(&HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg));
  QSignalSpy nativeOff(explorer.get(), &HxSkUIPXMObjectTreeExplorer::enableObjectNativePropertiesSg);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxSkSelectionOptions options;
    options.setLevel(c.level);
    HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>(options));
    pick->append(wall, c.path);
    // The spies serve all the cases, so they are emptied before each pick; the counts below are
    // then those of one pick.
    nodeShown.clear();
    geometryShown.clear();
    nativeOff.clear();
    view->selectSl(pick, false, true, HxSkModelId());
    if (c.geometry.isNull()) {
      // Exactly one of the two signals may come, and it has to name the picked thing: the node
      // that links the wall here, the geometry in the other branch.
      ASSERT_EQ(nodeShown.count(), 1);
      EXPECT_EQ(geometryShown.count(), 0);
      const auto shownNode =
          std::dynamic_pointer_cast<HxSkPXMTreeNode>(nodeShown[0][0].value<HxRxModelTreeBaseNodePtr>());
      ASSERT_TRUE(shownNode);
      EXPECT_EQ(shownNode->linkedEntities(), std::vector<HxSkEntityId>{wall});
    } else {
      EXPECT_EQ(nodeShown.count(), 0);
      ASSERT_EQ(geometryShown.count(), 1);
      EXPECT_EQ(geometryShown[0][0].value<HxSkGeometryDataId>(), c.geometry);
      ASSERT_EQ(nativeOff.count(), 1);
      // For a geometry the panel of native properties is switched off, so the signal has to carry
      // false.
      EXPECT_FALSE(nativeOff[0][0].toBool());
    }
    QTreeWidgetItem* chosen = explorer->currentItem();
    ASSERT_NE(chosen, nullptr);
    const HxSkUIBaseObjectExplorer::HxSkTreeItemData* data = HxSkUIBaseObjectExplorer::itemData(chosen);
    ASSERT_NE(data, nullptr);
    // For the entity's item both ids are null, so the one comparison serves all cases; the linked
    // entity is checked only where no geometry identifies the item.
    EXPECT_EQ(data->m_geometryId, c.geometry);
    if (c.geometry.isNull()) {
      const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node);
      ASSERT_TRUE(node);
      EXPECT_EQ(node->linkedEntities(), std::vector<HxSkEntityId>{wall}) << chosen->text(0).toStdString();
    }
    EXPECT_EQ(view->explorerSelection(), QList<QTreeWidgetItem*>{chosen});
  }
  // The children of an item are searched for the node that draws an entity.
  QTreeWidgetItem* building = childStartingWith(explorer->rootItem(), "Building");
  const HxSkGsViewId gsView = view->getActiveSkViewId();
  EXPECT_EQ(explorer->scanItemChildsForSkEntity(building, entities[1], gsView, true),
            childStartingWith(building, "Door"));
  // A null entity matches no child, and a null item has no children to search: both answer null.
  EXPECT_EQ(explorer->scanItemChildsForSkEntity(building, HxSkEntityId(), gsView, false), nullptr);
  EXPECT_EQ(explorer->scanItemChildsForSkEntity(nullptr, entities[1], gsView, true), nullptr);
}

TEST_F(ModelTreeExplorerTest, AnInsertsNodeIsNamedByItsBlock)
{
  database = hxSkGetFactory().createDatabase();
  auto db = database.openObject(HxSk::kForWrite);
  const HxSkBlockId door = db->createBlock(L"Door D1");
  door.openObject(HxSk::kForWrite)->appendEntity(L"Leaf");
  const HxSkEntityId insert = db->createModel(L"Model").openObject(HxSk::kForWrite)->appendInsert(door);
  auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
  auto placed = HxSkPXMTreeNode::create(L"IfcDoor", HxRxModelTreeBaseNode::kEntity);
  // This node links the insert and nothing else. That sets it apart from the wall with a shape of
  // its own and a door's insert, whose children do get items.
  placed->linkEntity(insert);
  auto parts = HxSkPXMTreeNode::create(L"Parts", HxRxModelTreeBaseNode::kEntity);
  for (const wchar_t* name : {L"Leaf", L"Frame"}) {
    auto part = HxSkPXMTreeNode::create(name, HxRxModelTreeBaseNode::kEntity);
    // Both parts link the insert, which is where the count of 2 in the caption comes from, by way
    // of the node that holds them.
    part->linkEntity(insert);
    parts->addChild(part);
  }
  placed->addChild(parts);
  root->addChild(placed);
  db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  show();
  ASSERT_TRUE(explorer->fill(database));
  ASSERT_EQ(explorer->rootItem()->childCount(), 1);
  EXPECT_EQ(explorer->rootItem()->child(0)->text(0), "Door D1 (2)") << "the block's name, with its one child's count";
  // What lies below a block reference is the block's own, drawn by the insert: no items.
  explorer->rootItem()->child(0)->setExpanded(true);
  EXPECT_EQ(explorer->rootItem()->child(0)->childCount(), 0);
}

} // namespace

namespace {

// Showing a file again, after another one, finds its trees still in place and builds none twice.
TEST_F(ModelTreeExplorerTest, AFileShownAgainKeepsItsTreesAndBuildsNoneTwice)
{
  buildTree();
  show();
  // Kept apart from the second id, so that it is clear which file each call fills.
  const HxSkDatabaseId first = database;
  ASSERT_TRUE(explorer->fill(first));
  ASSERT_EQ(explorer->topLevelItemCount(), 1);

  HxSkDatabaseId second = buildOtherFile();
  {
    // The second view lives only in this scope. The explorer is given back the first view before
    // the scope ends, so it is not left with a view that is gone.
    HxSkUIBaseView other(second, HxSkGsDeviceId());
    other.setupDevice();
    explorer->setActiveView(&other);
    ASSERT_TRUE(explorer->fill(second));
    // Filling the second file adds its tree beside the first one and does not replace it.
    EXPECT_EQ(explorer->topLevelItemCount(), 2);
    explorer->setActiveView(view.get());
  }
  // Answers true, as the shown file does change back, but the count of top-level items stays at 2:
  // the tree that is already there is used again.
  EXPECT_TRUE(explorer->fill(first));
  EXPECT_EQ(explorer->topLevelItemCount(), 2) << "the first file's tree is not built again";
  ASSERT_NE(explorer->rootItem(), nullptr);
  // The caption shows which tree became the root: the first file draws the wall and the door,
  // hence 2, while the other file's root has another name.
  EXPECT_EQ(explorer->rootItem()->text(0), "file (2)") << "the root is the first file's own";
  hxSkGetFactory().removeDatabase(second);
}

// Emptying the tree of one file takes its items out quietly: the tree of another file shown
// before, which becomes current as they go, is not chosen into the view or the panels.
TEST_F(ModelTreeExplorerTest, EmptyingOneFilesTreeChoosesNothingOfAnother)
{
  buildTree();
  show();
  HxSkDatabaseId second = buildOtherFile();
  {
    HxSkUIBaseView other(second, HxSkGsDeviceId());
    other.setupDevice();
    explorer->setActiveView(&other);
    // The other file is filled first, so that its tree is the one left to become current when the
    // items of the first file are taken out.
    ASSERT_TRUE(explorer->fill(second));
    explorer->setActiveView(view.get());
  }
  ASSERT_TRUE(explorer->fill(database));
  ASSERT_EQ(explorer->topLevelItemCount(), 2);
  // States the starting point: the item that is about to be removed is the current one. Otherwise
  // no change of the current item would follow, and the silence checked below would prove nothing.
  ASSERT_EQ(explorer->currentItem(), explorer->rootItem());
  QSignalSpy fileShown(explorer.get(), &HxSkUIPXMObjectTreeExplorer::showFileInfoSg);
  QSignalSpy nodeShown(explorer.get(), qOverload<const HxRxModelTreeBaseNodePtr&, BrowserItemType>(
                                           &HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg));
  QSignalSpy emptied(explorer.get(), &HxSkUIBaseObjectExplorer::setEmptySg);
  // Removes the tree of the file on show. Qt moves the current item to what remains, and that move
  // must not be taken for a choice: no file or node is announced, only the emptying itself, once.
  explorer->setEmpty();
  EXPECT_EQ(explorer->topLevelItemCount(), 1) << "the other file's tree stays";
  EXPECT_EQ(fileShown.count(), 0);
  EXPECT_EQ(nodeShown.count(), 0);
  EXPECT_EQ(emptied.count(), 1);
  EXPECT_TRUE(view->highlightedSelectionSet().isNull());
  hxSkGetFactory().removeDatabase(second);
}

} // namespace

namespace {

// Isolating a storey as wide as a building frames it with room all round: the camera move,
// taken to its end, leaves every corner of it inside the view, off its left and right edges.
TEST_F(ModelTreeExplorerTest, IsolatingAStoreyFramesItWholeWithRoomAllRound)
{
  database = hxSkGetFactory().createDatabase();
  HxSkEntityId storey;
  {
    auto db = database.openObject(HxSk::kForWrite);
    auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    storey = model->appendEntity(L"Storey");
    // A sloping quad 40 wide, 12 deep and 3 high. The roof added next is larger and linked to no
    // node, so it is not part of what gets isolated.
    storey.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {40, 0, 0}, {40, 12, 3}, {0, 12, 3}}, {4, 0, 1, 2, 3});
    model->appendEntity(L"Roof")
        .openObject(HxSk::kForWrite)
        ->appendShell({{0, 0, 6}, {60, 0, 6}, {60, 30, 9}}, {3, 0, 1, 2});
    auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
    auto node = HxSkPXMTreeNode::create(L"Level 1", HxRxModelTreeBaseNode::kEntity);
    node->linkEntity(storey);
    root->addChild(node);
    db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  }
  show();
  ASSERT_TRUE(explorer->fill(database));
  // The first level under the root is there right after fill, so the storey's item needs no
  // expanding.
  explorer->setCurrentItem(explorer->rootItem()->child(0));
  ASSERT_FALSE(view->highlightedSelectionSet().isNull());
  view->isolateSl();
  HxSkExtendedView* extended = view->getActiveSkExtendedView();
  ASSERT_NE(extended, nullptr);
  // Ends the camera move at once if there is one; without one the camera already stands where it
  // should.
  if (HxSkAnimation* move = extended->getAnimation())
    move->stepTo(1.0);
  const auto camera = view->getActiveSkViewId().openObject();
  const HxSkDCRect rect = camera->getDeviceRect();
  // The absolute value is taken because the rectangle may run from a larger to a smaller
  // coordinate, which would give a negative size.
  const double width = double(std::llabs(rect.width())), height = double(std::llabs(rect.height()));
  // Guards the margins below: in an empty or tiny rectangle one per cent of the width would mean
  // nothing.
  ASSERT_GT(width, 10.0);
  const HxGeExtents3d box = storey.openObject()->getExtents();
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of corner pick the larger or the smaller end on X, Y and Z. Corner 5, binary
    // 101, takes the largest x, the smallest y and the largest z, here (40, 0, 3).
    const HxGePoint3d world((corner & 1 ? box.maxPoint() : box.minPoint()).x,
                            (corner & 2 ? box.maxPoint() : box.minPoint()).y,
                            (corner & 4 ? box.maxPoint() : box.minPoint()).z);
    const HxGePoint3d at = camera->worldToDeviceMatrix().transformPoint(world);
    const double left = std::min<double>(rect.m_xMin, rect.m_xMax), top = std::min<double>(rect.m_yMin, rect.m_yMax);
    // Left and right must keep more than one per cent of the width free, which is 4 pixels at a
    // width of 400. Top and bottom only have to hold the corner, with a small allowance for
    // rounding.
    EXPECT_GT(at.x - left, width * 0.01) << corner;
    EXPECT_GT(left + width - at.x, width * 0.01) << corner;
    EXPECT_GT(at.y - top, -1e-6) << corner;
    EXPECT_LT(at.y - top, height + 1e-6) << corner;
  }
}

// Isolating a placed block zooms to where the insert places it, through a nested insert too.
TEST_F(ModelTreeExplorerTest, IsolatingAnInsertZoomsToWhereItPlacesItsBlock)
{
  database = hxSkGetFactory().createDatabase();
  auto db = database.openObject(HxSk::kForWrite);
  const HxSkBlockId leaf = db->createBlock(L"Leaf");
  leaf.openObject(HxSk::kForWrite)
      ->appendEntity(L"panel")
      .openObject(HxSk::kForWrite)
      ->appendShell({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {3, 0, 1, 2});
  const HxSkBlockId door = db->createBlock(L"Door");
  // The panel spans (0, 0) to (2, 2) in its own block, and this shifts it by 1 along X inside the
  // door.
  door.openObject(HxSk::kForWrite)->appendInsert(leaf).openObjectAsInsert(HxSk::kForWrite)->setPosition({1, 0, 0});
  const auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
  // A wall at the origin, where the block's own coordinates lie too. A zoom that forgot the
  // placement would end up here.
  model->appendEntity(L"wall")
      .openObject(HxSk::kForWrite)
      ->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2});
  const HxSkEntityId insert = model->appendInsert(door, L"door");
  insert.openObjectAsInsert(HxSk::kForWrite)->setPosition({10, 20, 0});
  auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
  auto placed = HxSkPXMTreeNode::create(L"IfcDoor", HxRxModelTreeBaseNode::kEntity);
  placed->linkEntity(insert);
  root->addChild(placed);
  db->addPXMTreeStorage(L"", HxRxModelTree::create(root));
  show();
  ASSERT_TRUE(explorer->fill(database));
  explorer->setCurrentItem(explorer->rootItem()->child(0));
  ASSERT_FALSE(view->highlightedSelectionSet().isNull());
  view->isolateSl();
  // The panel's middle (1, 1) moves by (1, 0) through the nested insert and by (10, 20) through
  // the outer one: (12, 21). If either insert were left out, the centre would be off by its shift.
  const HxGePoint3d centre = *view->getDraggerViewCenter();
  EXPECT_TRUE(centre.isEqualTo({12, 21, 0}, HxGeTol(1e-9, 1e-9))) << centre.x << " " << centre.y << " " << centre.z;
}

} // namespace

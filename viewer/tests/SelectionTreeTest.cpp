/*
 * Exercises the selection tree on its own and inside the collision results panel, against a small
 * database built in memory. The fixture fills that database before a test runs; a test then
 * expands tree items, marks some and reads back the selection records or the rows of the result
 * table. Rows are created on expansion, so an item has to be expanded before its children can be
 * marked. In the panel tests the marks of two side trees feed one button, whose click collides
 * side A with side B. Expected row counts follow from the cube extents given in the fixture and in
 * the tests.
 */
#include "ViewerTestSupport.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "lumiste/HxSkPXMTreeStorage.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkSubEntityData.h"
#include "common/ViewerSettings.h"
#include "pxm/HxRxModelTreeBaseNode.h"
#include "tools/HxSkUICollisionDetectionResults.h"
#include "tools/HxSkUISelectionTree.h"
#include "view/HxSkUIBaseView.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableWidget>

#include <memory>

namespace {

// Two unnamed models around a named one, a "$" model; boxes a and b overlap, c is apart.
class SelectionTreeTest : public ViewerTest
{
protected:
  // The library is initialized before the factory is asked for a database. The last two arguments
  // of appendCubeShell are the cube's extent: a spans 0 to 2, b 1 to 3, c 5 to 6 and n 1.5 to 2.5.
  // So n overlaps both a and b although it lives in another model, which the collision tests count
  // on.
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    auto db = database.openObject(HxSk::kForWrite);
    first = db->createModel(L"");
    named = db->createModel(L"Named");
    second = db->createModel(L"");
    // The tree is expected to leave out names that begin with "$", for this model as for the
    // entity "$temp" below. Both are here so that the exact lists in the first test would fail if
    // one showed up.
    db->createModel(L"$Hidden");
    auto m = first.openObject(HxSk::kForWrite);
    a = appendCubeShell(*m, L"a", 0, 2);
    b = appendCubeShell(*m, L"b", 1, 3);
    // With its empty name, c is listed as Entity<0>.
    c = appendCubeShell(*m, L"", 5, 6);
    m->appendEntity(L"$temp");
    appendCubeShell(*named.openObject(HxSk::kForWrite), L"n", 1.5, 2.5);
  }
  void TearDown() override { hxSkUninitialize(); }

  // Reads direct children only, in row order. An unexpanded item gives an empty list, because its
  // rows do not exist yet.
  static QStringList texts(QTreeWidgetItem* parent)
  {
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
      out << parent->child(i)->text(0);
    return out;
  }
  static QStringList topTexts(QTreeWidget& tree)
  {
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
      out << tree.topLevelItem(i)->text(0);
    return out;
  }

  // Ids are kept rather than opened objects, so a test opens what it needs and for as long as it
  // needs. The entities a, b and c belong to the model first; n is reached only through its model.
  HxSkDatabaseId database;
  HxSkModelId first, named, second;
  HxSkEntityId a, b, c;
};

TEST_F(SelectionTreeTest, ModelsEntitiesAndGeometriesFillOnExpansion)
{
  HxSkUISelectionTree tree(database, HxSkSelectionOptions::kEntity, nullptr);
  // Unnamed models are numbered among themselves: second is the third model created but becomes
  // Model_1, since Named takes no number.
  EXPECT_EQ(topTexts(tree), (QStringList{"Model_0", "Named", "Model_1"}));
  QTreeWidgetItem* model = tree.topLevelItem(0);
  EXPECT_EQ(model->childCount(), 0) << "filled on expansion only";
  model->setExpanded(true);
  EXPECT_EQ(texts(model), (QStringList{"Entity<a>", "Entity<b>", "Entity<0>"}));
  EXPECT_EQ(model->child(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless)
      << "entities do not expand at entity level";

  // setLevel is followed by onLevelChangeSl, which applies it to the rows. Item pointers from
  // before that call are not used again: the model item is fetched and expanded anew.
  tree.setLevel(HxSkSelectionOptions::kGeometry);
  tree.onLevelChangeSl();
  model = tree.topLevelItem(0);
  model->setExpanded(true);
  EXPECT_EQ(model->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  model->child(0)->setExpanded(true);
  EXPECT_EQ(texts(model->child(0)), QStringList{"Shell"});

  // A model removed since the fill goes from the tree when expanded.
  HxSkModelId gone = second;
  database.openObject(HxSk::kForWrite)->removeModel(gone);
  // Index 2 is Model_1, the row of the removed model. The expansion itself drops the row, so no
  // pointer to that item is kept.
  tree.topLevelItem(2)->setExpanded(true);
  EXPECT_EQ(topTexts(tree), (QStringList{"Model_0", "Named"}));
}

TEST_F(SelectionTreeTest, MarksBecomeOneRecordPerModel)
{
  HxSkUISelectionTree tree(database, HxSkSelectionOptions::kGeometry, nullptr);
  QTreeWidgetItem* model = tree.topLevelItem(0);
  model->setExpanded(true);
  QTreeWidgetItem* itemA = model->child(0);
  QTreeWidgetItem* itemB = model->child(1);

  // The second argument of markItem stands for Ctrl: false replaces the marks, true toggles one
  // item and leaves the others. Model and itemA are therefore both marked here, and since both lie
  // in the same model they end up in one record that carries the whole model and the selection
  // with a.
  tree.markItem(model, false);
  tree.markItem(itemA, true);
  EXPECT_EQ(itemA->font(0).weight(), 75);
  std::vector<HxSkUITreeSelectionData> sides = tree.getSelectedItems();
  ASSERT_EQ(sides.size(), 1u);
  EXPECT_EQ(sides[0].m_wholeModel, first);
  EXPECT_TRUE(sides[0].m_pSelection->isMember(a));

  // Ctrl on a marked entity unmarks it; a plain click marks one item alone.
  tree.markItem(itemA, true);
  // The mark left over is the model's; the plain click on itemB then removes that one too.
  EXPECT_EQ(tree.markedItems().size(), 1);
  tree.markItem(itemB, false);
  EXPECT_EQ(tree.markedItems(), QList<QTreeWidgetItem*>{itemB});

  // A shell geometry gives its entity with the geometry's path.
  itemB->setExpanded(true);
  tree.markItem(itemB->child(0), false);
  sides = tree.getSelectedItems();
  ASSERT_EQ(sides.size(), 1u);
  // With only a shell marked, the record has no whole model. Its path holds one geometry because
  // the shell sits directly in b, with no sub-entity between.
  EXPECT_TRUE(sides[0].m_wholeModel.isNull());
  ASSERT_EQ(sides[0].m_pSelection->numItems(), 1u);
  EXPECT_EQ(sides[0].m_pSelection->items()[0].path.geometries.size(), 1u);
}

TEST_F(SelectionTreeTest, PanelCollidesTheMarkedSides)
{
  auto view = makeSetUpView(database);
  HxSkUICollisionDetectionResults panel(view.get(), nullptr);
  // initDialog comes before the side trees, the level box or the button are asked for, here and in
  // the other panel tests.
  panel.initDialog();
  ASSERT_NE(panel.sideTree(true), nullptr);
  auto* button = findButton<QPushButton>(&panel, QStringLiteral("Collide selection"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());

  // Side A: entity a; side B: the named model as a whole, then also entity b.
  QTreeWidgetItem* modelA = panel.sideTree(true)->topLevelItem(0);
  modelA->setExpanded(true);
  panel.sideTree(true)->markItem(modelA->child(0), false);
  // A mark on one side is not enough; the button becomes enabled once the other side has one as
  // well.
  EXPECT_FALSE(button->isEnabled());
  panel.sideTree(false)->markItem(panel.sideTree(false)->topLevelItem(1), false);
  EXPECT_TRUE(button->isEnabled());
  button->click();
  ASSERT_EQ(panel.table()->rowCount(), 1) << "a touches n";

  QTreeWidgetItem* modelB = panel.sideTree(false)->topLevelItem(0);
  modelB->setExpanded(true);
  // Ctrl keeps Named marked, so side B is now n and b. The pairs are a with n and a with b; n and
  // b overlap too, but both are on side B and are not paired with each other. A count of 2 rather
  // than 3 also shows that a new run replaces the earlier row instead of adding to it.
  panel.sideTree(false)->markItem(modelB->child(1), true);
  button->click();
  EXPECT_EQ(panel.table()->rowCount(), 2) << "a with n, and a with b";
  panel.sideTree(false)->clearSelectedItems();
  EXPECT_TRUE(button->isEnabled()) << "never disabled again";
}

// Whole models collide with what inserts place and with shells inside sub-entities; a shell
// that shows only its vertices has nothing to collide.
TEST_F(SelectionTreeTest, WholeModelsCollideWhatInsertsPlaceAndShellsInSubEntities)
{
  HxSkEntityId inBlock, inSubEntity, verticesOnly, insert;
  // The inner scope releases the objects opened for writing before the view is made on the same
  // database.
  HxSkModelId placed;
  {
    auto db = database.openObject(HxSk::kForWrite);
    placed = db->createModel(L"Placed");
    const HxSkBlockId block = db->createBlock(L"Blk");
    auto model = placed.openObject(HxSk::kForWrite);
    // The cube the insert places overlaps n of the named model.
    HxSkModelId scratch = db->createModel(L"$scratch");
    auto blockObject = block.openObject(HxSk::kForWrite);
    inBlock = blockObject->appendEntity(L"inBlock");
    // The cube spans 2.2 to 2.8 and shares 2.2 to 2.5 with n. It is built in the scratch model
    // only to have its vertices and faces copied into the block's entity; the scratch model is not
    // marked on either side.
    const HxSkEntityId source = appendCubeShell(*scratch.openObject(HxSk::kForWrite), L"", 2.2, 2.8);
    for (const HxSkGeometryDataId& g : source.openObject()->getGeometryDataList()) {
      auto shell = g.openAsShell();
      inBlock.openObject(HxSk::kForWrite)->appendShell(shell->getVertices(), shell->getFaces());
    }
    insert = model->appendInsert(block, L"placer");
    // At 20 to 21, and 30 to 31 for the next cube, these lie far from n. They matter for the
    // membership checks only and add no row to the table.
    inSubEntity = appendCubeShell(*model, L"sub", 20, 21);
    auto sub = inSubEntity.openObject(HxSk::kForWrite);
    // Puts the entity's existing shell into a sub-entity, so that the collected set has to look
    // below the entity's top level to find it.
    sub->appendSubEntity(sub->getGeometryDataList());
    verticesOnly = appendCubeShell(*model, L"dots", 30, 31);
    verticesOnly.openObject()->getGeometryDataList().front().openAsShell(HxSk::kForWrite)->setShowOnlyVertices(true);
  }
  auto view = makeSetUpView(database);
  HxSkUICollisionDetectionResults panel(view.get(), nullptr);
  panel.initDialog();

  const struct
  {
    HxSkEntityId entity;
    bool collidable;
    const char* why;
  } cases[] = {
      {inBlock, true, "an insert gives the entities of its block"},
      {insert, false, "the insert itself has no shell of its own"},
      {inSubEntity, true, "a shell inside a sub-entity counts"},
      {verticesOnly, false, "a shell that shows only vertices does not"},
  };
  // Asks the panel directly what a whole model contributes, before anything is marked. Note that
  // the loop variable c hides the fixture's entity c.
  const HxSkSelectionSetPtr set = panel.getEntitiesFromModel(placed);
  for (const auto& c : cases)
    EXPECT_EQ(set->isMember(c.entity), c.collidable) << c.why;

  // Side A the whole placed model, side B the whole named model: the placed cube meets n.
  QTreeWidgetItem* placedItem = nullptr;
  // The rows are looked up by text, so the lookup does not depend on where the added model lands
  // in the list.
  QTreeWidgetItem* namedItem = nullptr;
  for (int i = 0; i < panel.sideTree(true)->topLevelItemCount(); ++i)
    if (panel.sideTree(true)->topLevelItem(i)->text(0) == QLatin1String("Placed"))
      placedItem = panel.sideTree(true)->topLevelItem(i);
  for (int i = 0; i < panel.sideTree(false)->topLevelItemCount(); ++i)
    if (panel.sideTree(false)->topLevelItem(i)->text(0) == QLatin1String("Named"))
      namedItem = panel.sideTree(false)->topLevelItem(i);
  ASSERT_NE(placedItem, nullptr);
  ASSERT_NE(namedItem, nullptr);
  panel.sideTree(true)->markItem(placedItem, false);
  panel.sideTree(false)->markItem(namedItem, false);
  findButton<QPushButton>(&panel, QStringLiteral("Collide selection"))->click();
  ASSERT_EQ(panel.table()->rowCount(), 1) << "the cube the insert places touches n";
  // Either column may hold the object from side A, so both are tried. Only the start of the text
  // is compared, as more may follow the entity's name.
  EXPECT_TRUE(panel.table()->item(0, 1)->text().startsWith(QLatin1String("inBlock")) ||
              panel.table()->item(0, 2)->text().startsWith(QLatin1String("inBlock")))
      << panel.table()->item(0, 1)->text().toStdString();
}

// At geometry level an entity shows its sub-entities, which open onto their own geometries; a
// shell marked there names its entity with the path through the sub-entity, and collides.
TEST_F(SelectionTreeTest, AShellInsideASubEntityIsPickedWithItsPathAndCollides)
{
  HxSkEntityId holder;
  HxSkGeometryDataId part, shell;
  {
    auto m = first.openObject(HxSk::kForWrite);
    // From 2.5 to 3.5 the cube overlaps b, which ends at 3, but not a, which ends at 2.
    holder = appendCubeShell(*m, L"holder", 2.5, 3.5);
    auto entity = holder.openObject(HxSk::kForWrite);
    // The shell's id is taken before the shell goes into the sub-entity; the same id is expected
    // later as the innermost step of the path.
    shell = entity->getGeometryDataList().front();
    part = entity->appendSubEntity({shell});
    part.openAsSubEntity(HxSk::kForWrite)->setName(L"part");
  }
  // Stored before the panel is set up, which starts from this value. Level 1 lets entities open
  // onto their geometries; at level 0 the holder would have no children to mark.
  ViewerSettings().setValue(QStringLiteral("settings/collision_dlg/level"), 1);
  auto view = makeSetUpView(database);
  HxSkUICollisionDetectionResults panel(view.get(), nullptr);
  panel.initDialog();
  HxSkUISelectionTree* sideA = panel.sideTree(true);
  QTreeWidgetItem* model = sideA->topLevelItem(0);
  model->setExpanded(true);
  QTreeWidgetItem* holderItem = nullptr;
  for (int i = 0; i < model->childCount(); ++i)
    if (model->child(i)->text(0) == QLatin1String("Entity<holder>"))
      holderItem = model->child(i);
  ASSERT_NE(holderItem, nullptr);
  holderItem->setExpanded(true);
  // The shell is no longer listed directly under the holder, only under the sub-entity that now
  // contains it.
  ASSERT_EQ(texts(holderItem), QStringList{"SubEntity<part>"});
  QTreeWidgetItem* partItem = holderItem->child(0);
  EXPECT_EQ(partItem->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  partItem->setExpanded(true);
  ASSERT_EQ(texts(partItem), QStringList{"Shell"});

  // The sub-entity itself names nothing to collide; its shell names the entity with its path.
  sideA->markItem(partItem, false);
  EXPECT_TRUE(sideA->getSelectedItems().empty());
  sideA->markItem(partItem->child(0), false);
  const std::vector<HxSkUITreeSelectionData> sides = sideA->getSelectedItems();
  ASSERT_EQ(sides.size(), 1u);
  EXPECT_EQ(sides[0].m_model, first);
  ASSERT_EQ(sides[0].m_pSelection->numItems(), 1u);
  const HxSkSubItemPath& path = sides[0].m_pSelection->items()[0].path;
  // One entity only, because no insert lies between the holder and its model.
  EXPECT_EQ(path.entities, std::vector<HxSkEntityId>{holder});
  EXPECT_EQ(path.geometries, (std::vector<HxSkGeometryDataId>{shell, part})) << "innermost first";

  // Side B: entity b, which the holder's cube overlaps.
  QTreeWidgetItem* modelB = panel.sideTree(false)->topLevelItem(0);
  modelB->setExpanded(true);
  ASSERT_EQ(modelB->child(1)->text(0), QStringLiteral("Entity<b>"));
  panel.sideTree(false)->markItem(modelB->child(1), false);
  findButton<QPushButton>(&panel, QStringLiteral("Collide selection"))->click();
  ASSERT_EQ(panel.table()->rowCount(), 1);
  // The order of the two objects in a row is not relied on, so both columns are joined and
  // searched together.
  const QString objects = panel.table()->item(0, 1)->text() + QLatin1Char('|') + panel.table()->item(0, 2)->text();
  EXPECT_TRUE(objects.contains(QLatin1String("holder"))) << objects.toStdString();
  EXPECT_TRUE(objects.contains(QLatin1String("b/"))) << objects.toStdString();

  // A sub-entity removed since the fill goes from the tree when it is expanded.
  sideA->setLevel(HxSkSelectionOptions::kGeometry);
  sideA->onLevelChangeSl();
  model = sideA->topLevelItem(0);
  model->setExpanded(true);
  // The holder was appended to the model last, after a, b and c, so its row is the last one.
  holderItem = model->child(model->childCount() - 1);
  holderItem->setExpanded(true);
  ASSERT_EQ(holderItem->childCount(), 1);
  holder.openObject(HxSk::kForWrite)->removeGeometryData(part);
  holderItem->child(0)->setExpanded(true);
  EXPECT_EQ(holderItem->childCount(), 0);
}

// A file with stored model trees collides whole entities: a stored geometry level is put back
// to entity level and stored so; a level change rebuilds both side trees.
// A marked tree node gives what it draws in the scene: an entity of a model as it is, one of
// a block through the insert an ancestor node links, so that it collides where it is placed.
TEST_F(SelectionTreeTest, AMarkedNodeGivesWhatItDrawsWithThePathsThroughInserts)
{
  HxSkEntityId post, insert;
  {
    auto db = database.openObject(HxSk::kForWrite);
    const HxSkBlockId frame = db->createBlock(L"Frame");
    post = appendCubeShell(*frame.openObject(HxSk::kForWrite), L"Post", 0, 1);
    insert = first.openObject(HxSk::kForWrite)->appendInsert(frame);
    auto root = HxSkPXMTreeNode::create(L"file", HxRxModelTreeBaseNode::kDatabase);
    auto placed = HxSkPXMTreeNode::create(L"Frame", HxRxModelTreeBaseNode::kEntity);
    // This link gives post its place: the Door node below names only the block's entity, and the
    // insert for its path is found on this ancestor.
    placed->linkEntity(insert);
    auto door = HxSkPXMTreeNode::create(L"Door", HxRxModelTreeBaseNode::kEntity);
    // Door mixes both cases on purpose: a lies in the model itself, post only in the block. The
    // items are expected in the order of these links.
    door->linkEntity(a);
    door->linkEntity(post);
    placed->addChild(door);
    root->addChild(placed);
    db->addPXMTreeStorage(L"tree", HxRxModelTree::create(root));
  }
  HxSkUISelectionTree tree(database, HxSkSelectionOptions::kEntity, nullptr);
  // With a stored tree the top level shows its nodes; the plain list would have had three models.
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* frameItem = tree.topLevelItem(0);
  frameItem->setExpanded(true);
  ASSERT_EQ(frameItem->childCount(), 1);
  tree.markItem(frameItem->child(0), false);
  const std::vector<HxSkUITreeSelectionData> sides = tree.getSelectedItems();
  ASSERT_EQ(sides.size(), 1u);
  // Both items fall under the model that holds a and the insert, so one record is enough even
  // though post belongs to a block.
  EXPECT_EQ(sides[0].m_model, first);
  const std::vector<HxSkSelectionItem> items = sides[0].m_pSelection->items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].entity, a);
  EXPECT_EQ(items[0].path.entities, std::vector<HxSkEntityId>{a});
  EXPECT_EQ(items[1].entity, insert) << "the block's entity through the insert that places it";
  EXPECT_EQ(items[1].path.entities, (std::vector<HxSkEntityId>{post, insert}));
}

TEST_F(SelectionTreeTest, StoredModelTreesKeepTheEntityLevel)
{
  ViewerSettings().setValue(QStringLiteral("settings/collision_dlg/level"), 1);
  auto view = makeSetUpView(database);
  {
    HxSkUICollisionDetectionResults panel(view.get(), nullptr);
    panel.initDialog();
    EXPECT_EQ(panel.levelBox()->currentIndex(), 1) << "no stored trees: the stored level holds";
    EXPECT_FALSE(panel.levelBox()->isEnabled());
    QSignalSpy rebuilt(&panel, &HxSkUICollisionDetectionResults::onLevelChangeSg);
    // The box is disabled for the user, but setting the index from code still sends its change
    // signal, so the panel's handling of a level change can be tested.
    panel.levelBox()->setCurrentIndex(0);
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/collision_dlg/level")).toInt(), 0)
        << "a level change is stored";
    EXPECT_EQ(panel.findChildren<QSplitter*>().size(), 1);
  }
  // The change above stored 0. Putting 1 back makes the final checks meaningful, since the 0 they
  // expect can then only come from the second panel.
  ViewerSettings().setValue(QStringLiteral("settings/collision_dlg/level"), 1);
  // A root without children is enough: that a tree is stored decides the level, not what it
  // contains. It is added after the view was made, and the same view serves the second panel.
  database.openObject(HxSk::kForWrite)
      ->addPXMTreeStorage(L"tree", HxRxModelTree::create(std::make_shared<HxRxModelTreeBaseNode>(L"root", 0)));
  HxSkUICollisionDetectionResults panel(view.get(), nullptr);
  panel.initDialog();
  EXPECT_EQ(panel.levelBox()->currentIndex(), 0);
  // The setting is checked as well as the box, because the panel writes the corrected level back
  // during its setup, without a change by the user.
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/collision_dlg/level")).toInt(), 0);
}

} // namespace

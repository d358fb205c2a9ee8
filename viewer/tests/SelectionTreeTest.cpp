#include "ViewerTestSupport.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkModel.h"
#include "tools/HxSkUICollisionDetectionResults.h"
#include "tools/HxSkUISelectionTree.h"
#include "view/HxSkUIBaseView.h"

#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace {

// Two unnamed models around a named one, a "$" model; boxes a and b overlap, c is apart.
class SelectionTreeTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    auto db = database.openObject(HxSk::kForWrite);
    first = db->createModel(L"");
    named = db->createModel(L"Named");
    second = db->createModel(L"");
    db->createModel(L"$Hidden");
    auto m = first.openObject(HxSk::kForWrite);
    a = appendCubeShell(*m, L"a", 0, 2);
    b = appendCubeShell(*m, L"b", 1, 3);
    c = appendCubeShell(*m, L"", 5, 6);
    m->appendEntity(L"$temp");
    appendCubeShell(*named.openObject(HxSk::kForWrite), L"n", 1.5, 2.5);
  }
  void TearDown() override { hxSkUninitialize(); }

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

  HxSkDatabaseId database;
  HxSkModelId first, named, second;
  HxSkEntityId a, b, c;
};

TEST_F(SelectionTreeTest, ModelsEntitiesAndGeometriesFillOnExpansion)
{
  HxSkUISelectionTree tree(database, HxSkSelectionOptions::kEntity, nullptr);
  EXPECT_EQ(topTexts(tree), (QStringList{"Model_0", "Named", "Model_1"}));
  QTreeWidgetItem* model = tree.topLevelItem(0);
  EXPECT_EQ(model->childCount(), 0) << "filled on expansion only";
  model->setExpanded(true);
  EXPECT_EQ(texts(model), (QStringList{"Entity<a>", "Entity<b>", "Entity<0>"}));
  EXPECT_EQ(model->child(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless)
      << "entities do not expand at entity level";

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

  tree.markItem(model, false);
  tree.markItem(itemA, true);
  EXPECT_EQ(itemA->font(0).weight(), 75);
  std::vector<HxSkUITreeSelectionData> sides = tree.getSelectedItems();
  ASSERT_EQ(sides.size(), 1u);
  EXPECT_EQ(sides[0].m_wholeModel, first);
  EXPECT_TRUE(sides[0].m_pSelection->isMember(a));

  // Ctrl on a marked entity unmarks it; a plain click marks one item alone.
  tree.markItem(itemA, true);
  EXPECT_EQ(tree.markedItems().size(), 1);
  tree.markItem(itemB, false);
  EXPECT_EQ(tree.markedItems(), QList<QTreeWidgetItem*>{itemB});

  // A shell geometry gives its entity with the geometry's path.
  itemB->setExpanded(true);
  tree.markItem(itemB->child(0), false);
  sides = tree.getSelectedItems();
  ASSERT_EQ(sides.size(), 1u);
  EXPECT_TRUE(sides[0].m_wholeModel.isNull());
  ASSERT_EQ(sides[0].m_pSelection->numItems(), 1u);
  EXPECT_EQ(sides[0].m_pSelection->items()[0].path.geometries.size(), 1u);
}

TEST_F(SelectionTreeTest, PanelCollidesTheMarkedSides)
{
  auto view = makeSetUpView(database);
  HxSkUICollisionDetectionResults panel(view.get(), nullptr);
  panel.initDialog();
  ASSERT_NE(panel.sideTree(true), nullptr);
  auto* button = findButton<QPushButton>(&panel, QStringLiteral("Collide selection"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());

  // Side A: entity a; side B: the named model as a whole, then also entity b.
  QTreeWidgetItem* modelA = panel.sideTree(true)->topLevelItem(0);
  modelA->setExpanded(true);
  panel.sideTree(true)->markItem(modelA->child(0), false);
  EXPECT_FALSE(button->isEnabled());
  panel.sideTree(false)->markItem(panel.sideTree(false)->topLevelItem(1), false);
  EXPECT_TRUE(button->isEnabled());
  button->click();
  ASSERT_EQ(panel.table()->rowCount(), 1) << "a touches n";

  QTreeWidgetItem* modelB = panel.sideTree(false)->topLevelItem(0);
  modelB->setExpanded(true);
  panel.sideTree(false)->markItem(modelB->child(1), true);
  button->click();
  EXPECT_EQ(panel.table()->rowCount(), 2) << "a with n, and a with b";
  panel.sideTree(false)->clearSelectedItems();
  EXPECT_TRUE(button->isEnabled()) << "never disabled again";
}

} // namespace

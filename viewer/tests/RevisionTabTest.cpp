/*
 * Drives a revision tab over a sample storage in a temporary directory and checks what it shows
 * and what it does to the storage. The fixture lets a controller open the sample's path and gives
 * that controller to the tab. Tests act through the combo box, the tree rows and the row menu,
 * then compare the tab's rows and indexes, the controller's branch and database, and the storage's
 * branch references. Expected digests come from the sample's branch lists, which run oldest first.
 */
#include "ViewerTestSupport.h"

#include "app/HxRevisionController.h"
#include "kit/HxError.h"
#include "lumiste/HxSkFactory.h"
#include "revisions/HxqBranchTree.h"
#include "revisions/HxqRevTab.h"
#include "wf/tests/WfSampleStorage.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <iterator>

namespace {

class RevisionTabTest : public ViewerTest
{
protected:
  // The order counts: the sample has to exist at the path before the controller opens it, and the
  // tab is given a controller that is already loaded.
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    controller = std::make_unique<HxRevisionController>();
    path = HxString(m_dir.filePath("drawing.ksf").toStdWString());
    sample = std::make_unique<WfSampleStorage>(path);
    controller->openStorage(path, nullptr);
    tabOwner = std::make_unique<HxqRevTab>();
    tabPtr = tabOwner.get();
    tabPtr->setController(controller.get());
  }
  // The tab holds the controller's raw pointer, so it goes first; the library is shut down once
  // both are gone.
  void TearDown() override
  {
    tabOwner.reset();
    controller.reset();
    hxSkUninitialize();
  }

  QStringList comboTexts() const
  {
    auto* combo = tabPtr->findChild<QComboBox*>();
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
      texts << combo->itemText(i);
    return texts;
  }
  QStringList rowMessages() const
  {
    auto* tree = tabPtr->findChild<HxqBranchTree*>("revisions");
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      texts << tree->topLevelItem(i)->text(1);
    return texts;
  }
  // Finds the digest's position in commits() and asks the tab for the item at that index, so both
  // must use the same numbering. Returns null for a digest the tab does not list.
  QTreeWidgetItem* rowOf(const HxWfDigest& digest) const
  {
    for (unsigned i = 0; i < tabPtr->commits().size(); ++i)
      if (tabPtr->commits()[i].digest == digest)
        return tabPtr->branchItemByIndex(int(i));
    return nullptr;
  }

  QTemporaryDir m_dir;
  HxString path;
  std::unique_ptr<WfSampleStorage> sample;
  std::unique_ptr<HxRevisionController> controller;
  std::unique_ptr<HxqRevTab> tabOwner;
  HxqRevTab* tabPtr = nullptr;
};

TEST_F(RevisionTabTest, ShowsBranchesAndRowsNewestFirst)
{
  EXPECT_FALSE(tabPtr->isHidden());
  EXPECT_EQ(comboTexts(), QStringList({"All", "Active - master", "feature"}));
  // Master has three commits and feature four, and they share the first drawing, so 3 + 4 - 1
  // gives six rows.
  EXPECT_EQ(rowMessages(), QStringList({"third", "feature work", "second", "feature work", "feature work",
                                        "first drawing"}));
  auto* tree = tabPtr->findChild<HxqBranchTree*>("revisions");
  EXPECT_EQ(tree->rowPictures().size(), 6);
  EXPECT_EQ(tree->topLevelItem(0)->data(1, Qt::ToolTipRole).toString(), "third");
  EXPECT_EQ(tree->topLevelItem(0)->background(1).color(), QColor(150, 168, 250));

  // "Active - master": master's three commits, newest first; the branch stays.
  tabPtr->findChild<QComboBox*>()->setCurrentIndex(1);
  EXPECT_EQ(rowMessages(), QStringList({"third", "second", "first drawing"}));
  EXPECT_EQ(controller->currentBranchName(), HxString(L"master"));
}

TEST_F(RevisionTabTest, ChoosingAnotherBranchSwitchesOnceAndChecksOutItsHead)
{
  QSignalSpy changed(tabPtr, &HxqRevTab::revisionChanged);
  tabPtr->findChild<QComboBox*>()->setCurrentIndex(2);

  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(controller->currentBranchName(), HxString(L"feature"));
  EXPECT_EQ(comboTexts(), QStringList({"All", "Active - feature", "master"}));
  EXPECT_EQ(rowMessages(), QStringList({"feature work", "feature work", "feature work", "first drawing"}));
  EXPECT_EQ(tabPtr->commits()[unsigned(tabPtr->selected())].digest, sample->feature.back());
  EXPECT_EQ(tabPtr->commits()[unsigned(tabPtr->checkedOut())].digest, sample->feature.back());
  EXPECT_EQ(rowOf(sample->feature.back())->background(1).color(), QColor(150, 168, 250));
  EXPECT_NE(controller->database()->findObject(0x202), nullptr);
}

TEST_F(RevisionTabTest, DoubleClickOpensAnOlderRevision)
{
  QSignalSpy changed(tabPtr, &HxqRevTab::revisionChanged);
  QTreeWidgetItem* second = rowOf(sample->master[1]);
  tabPtr->doubleClickedTreeItem(second, 1);

  EXPECT_EQ(changed.count(), 1);
  // Opening the older revision moves master itself back to it. The third commit added the text, so
  // the database must no longer hold it.
  EXPECT_EQ(controller->storage()->getReferences().at(L"master"), sample->master[1]);
  EXPECT_EQ(controller->database()->findObject(WfSampleStorage::kText), nullptr);
  EXPECT_FALSE(second->icon(3).isNull());

  // This row is now the checked-out one, so a second double click opens nothing and the count
  // stays at 1. The item pointer is used again, which relies on the tree having kept its items.
  tabPtr->doubleClickedTreeItem(second, 1);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(RevisionTabTest, StorageThatCannotBeWrittenKeepsTheRevisionAndSaysWhy)
{
  // A directory occupies the name made of the storage's path and ".writing", which is what makes
  // the write fail here.
  QDir().mkpath(QString::fromStdString(path.toStdString() + ".writing"));
  QSignalSpy changed(tabPtr, &HxqRevTab::revisionChanged);
  ModalCloser closer;
  tabPtr->doubleClickedTreeItem(rowOf(sample->master[1]), 1);

  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(closer.texts().size(), 1);
  EXPECT_EQ(controller->storage()->getReferences().at(L"master"), sample->master.back());
  EXPECT_EQ(tabPtr->commits()[unsigned(tabPtr->checkedOut())].digest, sample->master.back());
  EXPECT_NE(controller->database()->findObject(WfSampleStorage::kText), nullptr);
}

TEST_F(RevisionTabTest, PropertiesListAddedModifiedAndDeletedEntities)
{
  using Rows = QList<QPair<QString, QString>>;
  // The expected changes are those a commit makes to the one before it: master[2] drops the circle
  // and adds the text, master[1] changes the line and adds the arc.
  struct Case
  {
    int master;
    Rows rows;
  };
  const Case cases[] = {
    {2, {{"Circle", "Deleted"}, {"Text", "Added"}}},
    {1, {{"Line", "Modified"}, {"Arc", "Added"}}},
  };
  tabPtr->resize(900, 600);
  tabPtr->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tabPtr));
  for (const Case& c : cases) {
    auto* tree = tabPtr->findChild<HxqBranchTree*>("revisions");
    QTreeWidgetItem* row = rowOf(sample->master[unsigned(c.master)]);
    tree->setCurrentItem(row);
    const QRect cell = tree->visualItemRect(row);
    // The press lands four pixels into column 3 at the middle of the row. These positions need a
    // tree that has been laid out, hence the wait for the window above.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, QPoint(tree->header()->sectionViewportPosition(3) + 4, cell.center().y()));
    auto* menu = tabPtr->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList actions;
    for (QAction* action : menu->actions())
      actions << action->objectName();
    EXPECT_EQ(actions, c.master == 2 ? QStringList({"property"}) : QStringList({"open", "property", "compare"}));
    menu->actions()[actions.indexOf("property")]->trigger();
    // Were this menu left alive, findChild could return it again in the second round.
    delete menu;

    auto* group = tabPtr->findChild<QGroupBox*>();
    EXPECT_EQ(group->title(), "Revision properties");
    auto* table = tabPtr->findChild<QTableWidget*>();
    Rows shown;
    for (int r = 0; r < table->rowCount(); ++r)
      shown << qMakePair(table->item(r, 0)->text(), table->item(r, 1)->text());
    std::sort(shown.begin(), shown.end());
    Rows expected = c.rows;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    tabPtr->clickedBackButton();
    EXPECT_TRUE(group->isHidden());
  }
  // Looking at older revisions leaves every branch where it was.
  EXPECT_EQ(controller->storage()->getReferences().at(L"master"), sample->master.back());
}

TEST_F(RevisionTabTest, DamagedStorageIsRefusedAndTheOpenOneStays)
{
  std::ifstream in(path.toStdString(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const HxString badPath(m_dir.filePath("bad.ksf").toStdWString());
  // The cuts give an empty file, 12 bytes, half the file and a file one byte short.
  for (std::size_t cut : {std::size_t(0), std::size_t(12), bytes.size() / 2, bytes.size() - 1}) {
    // The temporary stream closes at the end of this statement, so the cut file is written out
    // before the controller opens it.
    std::ofstream(badPath.toStdString(), std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
    EXPECT_THROW(controller->openStorage(badPath, nullptr), HxError) << cut;
    EXPECT_EQ(controller->storage()->path(), path);
    EXPECT_EQ(controller->currentBranchName(), HxString(L"master"));
  }
}

} // namespace

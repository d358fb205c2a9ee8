#include "ViewerTestSupport.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkModel.h"
#include "controls/HxSkUIObjectNativeProperties.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "tools/HxSkUICollisionDetectionResults.h"
#include "view/HxSkUIBaseView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <initializer_list>
#include <memory>

namespace {

// One side of a collision tool's report: the entities in the order they collided.
HxSkCollidedResultPtr sideOf(std::initializer_list<HxSkEntityId> entities)
{
  HxSkCollidedResultPtr side(std::make_shared<HxSkCollidedResult>());
  for (const HxSkEntityId& entity : entities) {
    HxSkSubItemPath path;
    path.entities.push_back(entity);
    side->append(path);
  }
  return side;
}

// The scene panel as the first of three palette tabs (the third one disabled beforehand),
// over a view of a model with three named boxes.
class PropertiesCollisionFrameTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    HxSkModelId model = database.openObject(HxSk::kForWrite)->createModel(L"Model");
    auto m = model.openObject(HxSk::kForWrite);
    a = appendCubeShell(*m, L"a", 0, 2);
    b = appendCubeShell(*m, L"b", 1, 3);
    c = appendCubeShell(*m, L"c", 1.5, 2.5);
    layer = database.openObject(HxSk::kForWrite)->createLayer(HxString(L"walls"));
    layer.openObject(HxSk::kForWrite)->setDescription(HxString(L"outer walls"));
    view = makeSetUpView(database);

    tabs = std::make_unique<QTabWidget>();
    panel = new HxSkUILumisteObjectProperties;
    tabs->addTab(panel, QStringLiteral("Lumiste"));
    tabs->addTab(new QWidget, QStringLiteral("Native"));
    tabs->addTab(new QWidget, QStringLiteral("Other"));
    tabs->setTabEnabled(2, false);
    panel->setupTab(0, tabs.get());
    panel->setActiveView(view.get());
  }
  void TearDown() override
  {
    tabs.reset();
    view.reset();
    hxSkUninitialize();
  }

  HxSkUICollisionDetectionResults* frame() const
  {
    return qobject_cast<HxSkUICollisionDetectionResults*>(panel->externalFrame());
  }
  // The table keeps its own sort order, so the rows are compared sorted.
  QStringList tableRows() const
  {
    QStringList rows;
    QTableWidget* table = frame()->table();
    for (int row = 0; row < table->rowCount(); ++row)
      rows << table->item(row, 1)->text() + "/" + table->item(row, 2)->text();
    rows.sort();
    return rows;
  }
  QString rowText(const QString& label) const
  {
    if (!panel->tree())
      return QString();
    for (QTreeWidgetItemIterator it(panel->tree()); *it; ++it)
      if ((*it)->text(0) == label)
        if (auto* edit = qobject_cast<QLineEdit*>(panel->tree()->itemWidget(*it, 1)))
          return edit->text();
    return QString();
  }
  std::vector<bool> tabStates() const { return {tabs->isTabEnabled(0), tabs->isTabEnabled(1), tabs->isTabEnabled(2)}; }

  HxSkDatabaseId database;
  HxSkEntityId a, b, c;
  HxSkLayerId layer;
  std::unique_ptr<HxSkUIBaseView> view;
  std::unique_ptr<QTabWidget> tabs;
  HxSkUILumisteObjectProperties* panel = nullptr;
};

// The pairs replace the page; objects sent meanwhile wait; a second report replaces the
// frame; closing it gives back the tabs from before the first frame and builds the waiting page.
TEST_F(PropertiesCollisionFrameTest, CollisionReportReplacesThePageUntilClosed)
{
  QSignalSpy titles(panel, &HxSkUIBaseObjectProperties::externalFrameChangeSg);
  QSignalSpy restored(panel, &HxSkUIBaseObjectProperties::restorePaletteStateSg);
  panel->setHxSkObject(database, kBrowserDatabase);
  ASSERT_NE(panel->tree(), nullptr);

  panel->onDraggerCollideSl(sideOf({a}), sideOf({b}));
  ASSERT_NE(frame(), nullptr);
  EXPECT_EQ(tableRows(), QStringList({"a/b"}));
  EXPECT_EQ(panel->tree(), nullptr);
  EXPECT_TRUE(frame()->isVisibleTo(panel));
  EXPECT_EQ(tabStates(), std::vector<bool>({true, false, false}));
  EXPECT_FALSE(view->isSelectionEnabled());
  ASSERT_EQ(titles.count(), 1);
  EXPECT_EQ(titles.takeFirst().at(0).toString(), "Collisions");

  panel->setHxSkObject(layer, kBrowserLayer);
  EXPECT_EQ(panel->tree(), nullptr) << "the page is not rebuilt under the frame";

  QPointer<HxSkUICollisionDetectionResults> first = frame();
  // The sides pair up by position; the longer side's extra item is left out.
  panel->onDraggerCollideSl(sideOf({a, b, a}), sideOf({c, c}));
  EXPECT_TRUE(first.isNull());
  ASSERT_NE(frame(), nullptr);
  EXPECT_EQ(tableRows(), QStringList({"a/c", "b/c"}));
  EXPECT_EQ(tabStates(), std::vector<bool>({true, false, false}));

  QPointer<HxSkUICollisionDetectionResults> second = frame();
  QPushButton* close = nullptr;
  for (QPushButton* button : frame()->findChildren<QPushButton*>())
    if (button->text() == "Close")
      close = button;
  ASSERT_NE(close, nullptr);
  close->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(panel->externalFrame(), nullptr);
  EXPECT_EQ(tabStates(), std::vector<bool>({true, true, false}));
  EXPECT_TRUE(view->isSelectionEnabled());
  EXPECT_EQ(rowText("Decription:"), "outer walls");
  ASSERT_EQ(titles.count(), 2) << "the second frame and the close";
  EXPECT_EQ(titles.at(1).at(0).toString(), "Properties");
  EXPECT_EQ(restored.count(), 1);
}

// In a properties area of the palette's default size the results show several rows at once,
// in view; a long model name does not widen the panel, and given the width the names show
// whole.
TEST_F(PropertiesCollisionFrameTest, ResultRowsAreReadableInAPaletteSizedArea)
{
  a.openObject(HxSk::kForWrite)->setName(L"Wall for Test Example_copy");
  b.openObject(HxSk::kForWrite)->setName(L"Window for Test Example");
  tabs->resize(480, 460);
  tabs->show();
  panel->onDraggerCollideSl(sideOf({a}), sideOf({b}));
  ASSERT_NE(frame(), nullptr);
  const int narrowest = frame()->minimumSizeHint().width();
  view->mainModelId()
      .openObject(HxSk::kForWrite)
      ->setName(L"IFC4--Building_element_configuration--Wall_with_opening_and_window");
  panel->onDraggerCollideSl(sideOf({a, a, a}), sideOf({b, b, b}));
  ASSERT_NE(frame(), nullptr);
  QTest::qWait(50);
  EXPECT_LE(frame()->minimumSizeHint().width(), narrowest + 20) << "a long model name does not widen the panel";
  QTableWidget* table = frame()->table();
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_GE(table->viewport()->height(), 5 * table->rowHeight(0)) << "room for more than a row and a half";
  auto* area = panel->findChild<QScrollArea*>(QStringLiteral("CollisionResultsArea"));
  ASSERT_NE(area, nullptr);
  const QRect shown(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
  const QRect rows(table->viewport()->mapToGlobal(QPoint()), QSize(1, 3 * table->rowHeight(0)));
  EXPECT_TRUE(shown.contains(rows)) << "the rows just shown are scrolled into view";

  tabs->resize(900, 460);
  QTest::qWait(50);
  for (int column : {1, 2}) {
    const QString text = table->item(0, column)->text();
    EXPECT_GT(table->columnWidth(column), table->fontMetrics().horizontalAdvance(text)) << text.toStdString();
  }
}

// The collision tool clearing its results closes the frame the same way; with no frame the
// page is rebuilt and both signals still go.
TEST_F(PropertiesCollisionFrameTest, ClearingResultsClosesTheFrame)
{
  panel->setHxSkObject(layer, kBrowserLayer);
  panel->onDraggerCollideSl(sideOf({}), sideOf({}));
  ASSERT_NE(frame(), nullptr);
  EXPECT_EQ(frame()->table()->rowCount(), 0);

  QSignalSpy restored(panel, &HxSkUIBaseObjectProperties::restorePaletteStateSg);
  panel->onClearCollisionResultsSl();
  EXPECT_EQ(panel->externalFrame(), nullptr);
  EXPECT_EQ(rowText("Decription:"), "outer walls");
  EXPECT_EQ(tabStates(), std::vector<bool>({true, true, false}));

  panel->onClearCollisionResultsSl();
  EXPECT_EQ(rowText("Decription:"), "outer walls");
  EXPECT_EQ(restored.count(), 2);
}

// Without a view or a tab widget the frame is still shown and closed.
TEST_F(PropertiesCollisionFrameTest, PanelWithoutViewOrTabsShowsTheFrame)
{
  HxSkUILumisteObjectProperties alone;
  alone.setHxSkObject(layer, kBrowserLayer);
  QSignalSpy titles(&alone, &HxSkUIBaseObjectProperties::externalFrameChangeSg);
  alone.showCollisionDetectionResults(true);
  ASSERT_NE(alone.externalFrame(), nullptr);
  EXPECT_FALSE(alone.canBeFilled());
  alone.onClearCollisionResultsSl();
  EXPECT_TRUE(alone.canBeFilled());
  ASSERT_NE(alone.tree(), nullptr);
  EXPECT_EQ(titles.count(), 2);
}

// A panel that keeps one page tree for its life has it back in its layout once the frame closes.
TEST_F(PropertiesCollisionFrameTest, APanelKeepingItsTreeGetsItBack)
{
  HxSkUIObjectNativeProperties native;
  QTreeWidget* tree = native.tree();
  ASSERT_NE(tree, nullptr);
  native.showCollisionDetectionResults(true);
  EXPECT_FALSE(tree->isVisibleTo(&native));
  native.onClearCollisionResultsSl();
  ASSERT_EQ(native.tree(), tree);
  ASSERT_NE(native.layout(), nullptr);
  EXPECT_GE(native.layout()->indexOf(tree), 0);
  EXPECT_TRUE(tree->isVisibleTo(&native));
}

} // namespace

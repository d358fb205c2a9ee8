// Isolating from the scene explorer, read back from the window (run under Xvfb): the
// isolated entity stays drawn and the rest of the model leaves the view.
#include "ViewerTestSupport.h"

#include "explorer/HxSkUILumisteObjectExplorer.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "view/HxSkUIBaseView.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// Keeps the database, view and explorer as members, so TearDown can release them in order even
// when a test stops early.
class ViewWidgetIsolateTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    ASSERT_FALSE(hxrxDynamicLinker()->loadModule(HxString(L"ExLumisteDevice.sxv"), false).isNull());
  }
  // Goes from user to used: the explorer points at the view, and the view was built on the
  // database. The database is still null if the test was skipped before creating one.
  void TearDown() override
  {
    explorer.reset();
    view.reset();
    if (!database.isNull())
      hxSkGetFactory().removeDatabase(database);
    hxrxDynamicLinker()->unloadModule(HxString(L"ExLumisteDevice.sxv"));
    hxSkUninitialize();
  }

  // Redraws, then reads the window from the screen itself. The fixed pixel format lets colours
  // from two grabs be compared directly.
  QImage grab()
  {
    view->updateGL();
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }

  // The result serves both as a pixel in the grab and as a mouse position, so device and widget
  // coordinates must coincide.
  QPoint onScreen(const HxGePoint3d& world) const
  {
    const HxGePoint3d p = view->getActiveSkViewPtr()->worldToDeviceMatrix().transformPoint(world);
    return QPoint(qRound(p.x), qRound(p.y));
  }

  HxSkDatabaseId database;
  std::unique_ptr<HxSkUIBaseView> view;
  std::unique_ptr<HxSkUILumisteObjectExplorer> explorer;
};

TEST_F(ViewWidgetIsolateTest, IsolateLeavesOnlyTheChosenEntityInTheGrab)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no X display with OpenGL";
  // Two unit squares side by side, "left" at x 0 and "right" at x 2.
  database = hxSkGetFactory().createDatabase();
  auto model = database.openObject(HxSk::kForWrite)->createModel(L"Model").openObject(HxSk::kForWrite);
  for (double x : {0.0, 2.0})
  {
    const auto square = model->appendEntity(x == 0.0 ? L"left" : L"right").openObject(HxSk::kForWrite);
    square->setColor(HxSkColorDef(200, 30, 30));
    // In the face list, 4 is the number of corners and 0 to 3 are their indexes. For x = 2 the
    // square spans 2 to 3, so its centre is at 2.5.
    square->appendShell({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}}, {4, 0, 1, 2, 3});
  }
  model.release();
  view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
  view->resize(320, 240);
  view->show();
  if (!view->context() || !view->context()->isValid())
    GTEST_SKIP() << "no OpenGL context";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  ASSERT_TRUE(QTest::qWaitFor([this] { return view->hasDrawn(); }, 5000));
  // The probes are at the centres of the squares, which only filled faces colour.
  view->getActiveSkViewId().openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kGouraudShaded);
  explorer = std::make_unique<HxSkUILumisteObjectExplorer>();
  explorer->setActiveView(view.get());
  ASSERT_TRUE(explorer->fill(database));

  // Computed once and used for both grabs, which holds as long as isolating does not move the
  // camera.
  const QPoint left = onScreen({0.5, 0.5, 0}), right = onScreen({2.5, 0.5, 0});
  const QImage before = grab();
  const QRgb background = before.pixel(1, 1);
  // Both squares must be visible first, or the final check on the right one would pass without any
  // isolating.
  ASSERT_NE(before.pixel(left), background);
  ASSERT_NE(before.pixel(right), background);

  // Pick the left square, then isolate it from the tree's menu.
  QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, left);
  // The click was made in the view, so a current item here shows that the pick reached the tree.
  QTreeWidgetItem* item = explorer->currentItem();
  ASSERT_NE(item, nullptr);
  std::unique_ptr<QMenu> menu(explorer->buildContextMenu(item));
  ASSERT_FALSE(menu->actions().isEmpty());
  // The action is taken by position, so its text is confirmed before it is triggered.
  ASSERT_EQ(menu->actions()[0]->text(), "Isolate");
  menu->actions()[0]->trigger();

  const QImage after = grab();
  EXPECT_NE(after.pixel(left), background) << "the isolated square stays";
  EXPECT_EQ(after.pixel(right), background) << "the rest leaves the view";
}

} // namespace

// DXF drawings opened through the main window: their layouts as device tabs, chosen in the
// views-choose dialog, and cut or damaged copies reported without losing an open file.
#include "MainWindowTestSupport.h"

#include "app/HfnViewerMainWindow.h"
#include "app/ViewCommands.h"
#include "common/ViewerSettings.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "lumiste/HxSkGsView.h"
#include "params/import/HxSkUIViewsChooseDialog.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString kPlan = QStringLiteral(HFN_SOURCE_DIR "/sdk/dxfimport/tests/data/plan.dxf");

class MainWindowDxfTest : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    ViewerSettings().setValue("settings/import_params/dwg/flag", 4); // no import dialog
    createWindow();
  }

  // Opens the file and answers the views-choose dialog, when it comes, by unchecking the
  // items named; answers the texts of the message boxes shown.
  QStringList openChoosing(const QString& path, const QStringList& unchecked, QStringList* offered = nullptr,
                           int thinkMs = 0)
  {
    // Message boxes are read and closed on the way, as the user would.
    QStringList texts;
    QElapsedTimer thinking;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->accept();
        return;
      }
      auto* dialog = qobject_cast<HxSkUIViewsChooseDialog*>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      chooserTitle = dialog->windowTitle();
      chooserFitsTitle = dialog->width() > dialog->fontMetrics().horizontalAdvance(chooserTitle);
      if (thinkMs > 0 && !thinking.isValid())
        thinking.start();
      if (thinking.isValid() && thinking.elapsed() < thinkMs)
        return;
      const QList<QAbstractButton*>& boxes = dialog->checkBoxes();
      for (int i = 0; i < boxes.size(); ++i) {
        const QString name = dialog->tree()->topLevelItem(i)->text(0).mid(1).chopped(1);
        if (offered)
          *offered << name;
        boxes[i]->setChecked(!unchecked.contains(name));
      }
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "Ok")
          QTest::mouseClick(button, Qt::LeftButton);
    });
    answer.start();
    window->openFile(path);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 20000));
    QTest::qWait(50); // a message box shown as the load ends
    return texts;
  }
  // The title of the last views-choose dialog answered, and whether the dialog was wider.
  QString chooserTitle;
  bool chooserFitsTitle = false;

  QStringList deviceTabs(int file) const
  {
    QStringList names;
    auto* devices = qobject_cast<QTabWidget*>(window->fileTabs()->widget(file));
    for (int i = 0; devices && i < devices->count(); ++i)
      names << devices->tabText(i);
    return names;
  }
};

// Whether the sheet of the view's active (paper) view lies wholly inside the view, and takes
// at least `share` of its width or height: its viewports' rectangles and what it draws.
testing::AssertionResult sheetFitted(HxSkUIBaseView& view, double share)
{
  HxSkSmartPtr<HxSkGsView> paper = view.getActiveSkViewPtr();
  if (paper.isNull())
    return testing::AssertionFailure() << "no view";
  HxGeExtents3d sheet = paper->getWorldExtents();
  for (const auto& [viewport, desc] : paper->getViewportViews()) {
    sheet.addPoint(HxGePoint3d(desc.lowerLeft.x, desc.lowerLeft.y, 0.0));
    sheet.addPoint(HxGePoint3d(desc.upperRight.x, desc.upperRight.y, 0.0));
  }
  if (!sheet.isValidExtents())
    return testing::AssertionFailure() << "an empty sheet";
  const HxSkDCRect rect = paper->getDeviceRect();
  const double width = double(rect.width()), height = double(std::llabs(rect.height()));
  const HxGeMatrix3d toDevice = paper->worldToDeviceMatrix();
  HxGeExtents3d shown;
  for (const HxGePoint3d& corner : {sheet.minPoint(), sheet.maxPoint()}) {
    const HxGePoint3d at = toDevice.transformPoint(corner);
    shown.addPoint(HxGePoint3d(at.x, at.y, 0.0));
  }
  const HxGePoint3d& low = shown.minPoint();
  const HxGePoint3d& high = shown.maxPoint();
  if (low.x < -0.5 || low.y < -0.5 || high.x > width + 0.5 || high.y > height + 0.5)
    return testing::AssertionFailure() << "the sheet spans pixels " << low.x << ", " << low.y << " to " << high.x
                                       << ", " << high.y << " of " << width << " by " << height;
  if ((high.x - low.x) < share * width && (high.y - low.y) < share * height)
    return testing::AssertionFailure() << "the sheet takes " << high.x - low.x << " by " << high.y - low.y
                                       << " pixels of " << width << " by " << height;
  return testing::AssertionSuccess();
}

// A drawing whose paper layout holds nothing but a viewport onto the model (a blue square
// of 10 units), as many sheets do: the sheet is what the viewport shows.
QByteArray viewportOnlyLayout()
{
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nSOLID\n8\n0\n62\n5\n10\n0\n20\n0\n11\n10\n21\n0\n12\n0\n22\n10\n13\n10\n23\n10\n"
         "0\nVIEWPORT\n67\n1\n8\n0\n10\n150\n20\n100\n30\n0\n40\n400\n41\n300\n68\n1\n69\n1\n"
         "0\nVIEWPORT\n67\n1\n8\n0\n10\n150\n20\n100\n30\n0\n40\n280\n41\n180\n68\n2\n69\n2\n"
         "12\n0\n22\n0\n17\n5\n27\n5\n37\n0\n45\n12\n"
         "0\nENDSEC\n0\nEOF\n";
}

// A layout's sheet is fitted into its tab when the tab is first shown, at the tab's own size,
// and Zoom Extents fits it again after the user zoomed into a corner of it.
TEST_F(MainWindowDxfTest, ALayoutTabOpensFittedAndZoomExtentsFitsItAgain)
{
  // Zooms at once: an animation steps only as a window system's GL paints.
  const unsigned noAnimation = HxSkUIGeneralOptions::kDefaultFlags & ~(1u << 3);
  ViewerSettings().setValue("settings/general/flag", noAnimation);
  window = nullptr;
  createWindow();
  window->resize(1000, 700);
  window->show();
  ASSERT_TRUE(openChoosing(writeFile("sheet.dxf", viewportOnlyLayout()), {}).isEmpty());
  auto* devices = qobject_cast<QTabWidget*>(window->fileTabs()->widget(0));
  ASSERT_NE(devices, nullptr);
  ASSERT_EQ(deviceTabs(0), QStringList({"Model", "Layout1"}));
  devices->setCurrentIndex(1);
  auto* view = qobject_cast<HxSkUIBaseView*>(devices->currentWidget());
  ASSERT_NE(view, nullptr);
  // Shown, the tab's GL is made and the view set up; without a window system's GL the view
  // is set up as its first showing would.
  if (!QTest::qWaitFor([&] { return view->isDeviceSetUp(); }, 2000))
    view->setupDevice();
  ASSERT_TRUE(view->isDeviceSetUp());
  EXPECT_TRUE(sheetFitted(*view, 0.8));

  {
    HxSkSmartPtr<HxSkGsView> paper = view->getActiveSkViewPtr();
    const HxGePoint3d corner(10, 10, 0);
    paper->setView(corner + HxGeVector3d(0, 0, 1), corner, {0, 1, 0}, paper->fieldWidth() / 8,
                   paper->fieldHeight() / 8);
  }
  EXPECT_FALSE(sheetFitted(*view, 0.8));
  window->viewCommands()->action(QStringLiteral("ZoomExtents"))->trigger();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        view->update();
        return !view->isAnimationRunning();
      },
      5000));
  EXPECT_TRUE(sheetFitted(*view, 0.8));
}

TEST_F(MainWindowDxfTest, LayoutsOpenAsTabsAsChosen)
{
  QStringList offered;
  EXPECT_TRUE(openChoosing(kPlan, {"Model"}, &offered).isEmpty());
  EXPECT_EQ(offered, QStringList({"Model", "Sheet A"}));
  EXPECT_EQ(chooserTitle, "Choose the layouts of plan.dxf to import") << "the dialog names the file it asks about";
  EXPECT_TRUE(chooserFitsTitle) << "and is wide enough to show it";
  ASSERT_EQ(window->fileTabs()->count(), 1);
  EXPECT_EQ(window->fileTabs()->tabText(0), "plan.dxf");
  EXPECT_EQ(deviceTabs(0), QStringList({"Sheet A"}));

  EXPECT_TRUE(openChoosing(kPlan, {}).isEmpty());
  ASSERT_EQ(window->fileTabs()->count(), 2);
  EXPECT_EQ(deviceTabs(1), QStringList({"Model", "Sheet A"}));
}

// The user takes a while over the layout choice: the file's import time is what the import
// took, not the time the dialog stood open.
TEST_F(MainWindowDxfTest, TheImportTimeLeavesOutTheUsersTimeChoosing)
{
  constexpr int kThinkMs = 1500;
  EXPECT_TRUE(openChoosing(kPlan, {}, nullptr, kThinkMs).isEmpty());
  ASSERT_EQ(window->fileTabs()->count(), 1);
  ASSERT_NE(window->currentView(), nullptr);
  const HxSkUIDatabaseInfo info = window->currentView()->getDatabaseInfo();
  EXPECT_LT(info.getImportTime(), kThinkMs / 2) << "ms";
  EXPECT_LT(info.total(), kThinkMs / 2) << "ms";
}

TEST_F(MainWindowDxfTest, CutAndDamagedCopiesSaySoAndKeepWhatIsOpen)
{
  QFile file(kPlan);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray whole = file.readAll();
  ASSERT_TRUE(openChoosing(kPlan, {}).isEmpty());

  const QStringList cut = openChoosing(writeFile("cut.dxf", whole.left(whole.indexOf("SPLINE") + 40)), {});
  ASSERT_EQ(cut.size(), 1);
  EXPECT_TRUE(cut.first().contains("was opened with what could be read")) << cut.first().toStdString();
  EXPECT_TRUE(cut.first().contains("The file is cut short: the file ends at line")) << cut.first().toStdString();
  EXPECT_EQ(window->fileTabs()->count(), 2);

  const QStringList damaged = openChoosing(writeFile("damaged.dxf", whole.left(whole.indexOf("LAYER") + 10)), {});
  ASSERT_EQ(damaged.size(), 1);
  EXPECT_TRUE(damaged.first().contains("DXF: the file ends at line")) << damaged.first().toStdString();
  EXPECT_EQ(window->fileTabs()->count(), 2);
  EXPECT_EQ(deviceTabs(0), QStringList({"Model", "Sheet A"}));
}

} // namespace

// In model-tree mode, the main window's default, the view's context menu asks again at each
// right click whether "Nested entity" can be chosen: with the blocks cache turned off since
// the menu was made, it is gone from the next menu. The scene explorer keeps the menu as made.
TEST_F(MainWindowDxfTest, TheModelTreeRechecksTheNestedEntityLevelAtEachRightClick)
{
  for (HxDataExplorerMode mode : {kPxmExplorerMode, kSceneExplorerMode}) {
    window = std::make_unique<HfnViewerMainWindow>(mode);
    openChoosing(kPlan, {});
    HxSkUIBaseView* view = window->currentView();
    ASSERT_NE(view, nullptr);
    view->resize(800, 600);
    view->setupDevice();
    HxSkUISelectDragger* dragger = view->selectDragger();
    ASSERT_NE(dragger, nullptr);
    QAction* nested = nullptr;
    for (QAction* action : dragger->contextMenu().actions())
      if (action->menu())
        for (QAction* level : action->menu()->actions())
          if (level->text() == QLatin1String("Nested entity"))
            nested = level;
    ASSERT_NE(nested, nullptr);
    ASSERT_TRUE(nested->isVisible()) << "a drawing with blocks, the blocks cache on";

    // The blocks cache turned off, as the options or the import's settings do.
    HxSkUIPerformanceOptions performance = view->getPerformanceOptions();
    performance.m_blocksCache = false;
    view->setPerformanceOptions(performance);

    bool shown = true;
    QTimer::singleShot(0, [&] {
      shown = nested->isVisible();
      dragger->contextMenu().close();
    });
    dragger->processMouseRightBtn(10, 10);
    EXPECT_EQ(shown, mode == kSceneExplorerMode) << "mode " << mode;
    window.reset();
  }
}

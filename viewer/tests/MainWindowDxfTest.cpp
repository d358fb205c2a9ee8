// DXF drawings opened through the main window: their layouts as device tabs, chosen in the
// views-choose dialog, and cut or damaged copies reported without losing an open file.
#include "MainWindowTestSupport.h"

#include "app/HfnViewerMainWindow.h"
#include "common/ViewerSettings.h"
#include "params/import/HxSkUIViewsChooseDialog.h"

#include <QAbstractButton>
#include <QApplication>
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
  QStringList openChoosing(const QString& path, const QStringList& unchecked, QStringList* offered = nullptr)
  {
    // Message boxes are read and closed on the way, as the user would.
    QStringList texts;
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

  QStringList deviceTabs(int file) const
  {
    QStringList names;
    auto* devices = qobject_cast<QTabWidget*>(window->fileTabs()->widget(file));
    for (int i = 0; devices && i < devices->count(); ++i)
      names << devices->tabText(i);
    return names;
  }
};

TEST_F(MainWindowDxfTest, LayoutsOpenAsTabsAsChosen)
{
  QStringList offered;
  EXPECT_TRUE(openChoosing(kPlan, {"Model"}, &offered).isEmpty());
  EXPECT_EQ(offered, QStringList({"Model", "Sheet A"}));
  ASSERT_EQ(window->fileTabs()->count(), 1);
  EXPECT_EQ(window->fileTabs()->tabText(0), "plan.dxf");
  EXPECT_EQ(deviceTabs(0), QStringList({"Sheet A"}));

  EXPECT_TRUE(openChoosing(kPlan, {}).isEmpty());
  ASSERT_EQ(window->fileTabs()->count(), 2);
  EXPECT_EQ(deviceTabs(1), QStringList({"Model", "Sheet A"}));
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

/*
 * Checks the light settings dialog by driving its child widgets directly and reading the outcome
 * from a view or from the widgets themselves. The fixture builds a fresh database with one device
 * and one view for each test, and the tests share nothing but that view's id. Edits reach the view
 * through onOk, so the write test calls it before looking at the view.
 */
#include "ViewerTestSupport.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkError.h"
#include "tools/HxSkUILightSettingsDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdlib>
#include <memory>

namespace {

class LightSettingsDialogTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    auto db = hxSkGetFactory().createDatabase().openObject(HxSk::kForWrite);
    // Only the id is kept; the pointers opened for writing are released when SetUp returns, before
    // a dialog opens the view.
    viewId = db->createGsDevice(HxString(L"D")).openObject(HxSk::kForWrite)->createView();
  }
  void TearDown() override { hxSkUninitialize(); }

  HxSkGsViewId viewId;
};

TEST_F(LightSettingsDialogTest, OkWritesWhatChangedAndOnlyWhileLit)
{
  {
    HxSkUILightSettingsDlg dialog(viewId, nullptr);
    ASSERT_NE(dialog.findChild<QTreeWidget*>(), nullptr);
    auto* tree = dialog.findChild<QTreeWidget*>();
    QTreeWidgetItem* direction = tree->topLevelItem(2);
    EXPECT_TRUE(direction->isHidden()) << "shown for the user-defined type only";
    dialog.findChild<QComboBox*>(QStringLiteral("TreeQComboBox"))->setCurrentIndex(3);
    EXPECT_FALSE(direction->isHidden());
    // Fields 0 to 2 are the direction and field 3 the intensity: 1, an untouched field and an
    // empty one come back as (1, 0, 0).
    const auto edits = dialog.findChildren<QLineEdit*>(QStringLiteral("TreeQLineEdit"));
    edits.at(0)->setText(QStringLiteral("1"));
    edits.at(2)->setText(QString()); // an empty field reads as 0
    edits.at(3)->setText(QStringLiteral("0.5"));
    int pos = 0;
    QString tooBig = QStringLiteral("150");
    // setText bypasses a validator, so the validator is asked directly; Intermediate counts as
    // refused too.
    EXPECT_NE(edits.at(0)->validator()->validate(tooBig, pos), QValidator::Acceptable);
    dialog.onOk();
  }
  auto view = viewId.openObject();
  EXPECT_EQ(view->getDefaultLightingType(), 3);
  EXPECT_TRUE(view->getLightDirection().isEqualTo(HxGeVector3d(1, 0, 0)));
  EXPECT_EQ(view->getLightIntensity(), 0.5);

  // Switched off: the type and the rest stay as they were, and the rows turn grey.
  HxSkUILightSettingsDlg off(viewId, nullptr);
  off.findChild<QCheckBox*>()->setChecked(false);
  EXPECT_FALSE(off.findChildren<QLineEdit*>().at(3)->isEnabled());
  // setText works on a disabled field as well, so the dialog does hold 2 here and onOk must leave
  // the view's 0.5 alone.
  off.findChildren<QLineEdit*>().at(3)->setText(QStringLiteral("2"));
  off.onOk();
  EXPECT_FALSE(view->isDefaultLightingEnabled());
  EXPECT_EQ(view->getDefaultLightingType(), 3);
  EXPECT_EQ(view->getLightIntensity(), 0.5);
}

// Every label must stand out from the tree it is drawn on: white on a dark tree, the tree's own
// text colour on a light one, grey while default lighting is off.
TEST_F(LightSettingsDialogTest, LabelsAreReadableOnTheTreeTheyStandOn)
{
  struct Case
  {
    QColor base;
    QColor text;
  };
  for (const Case& c : {Case{Qt::white, Qt::black}, Case{QColor(40, 40, 40), QColor(220, 220, 220)}}) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::Text, c.text);
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(palette);
    // A shared_ptr runs its deleter even for a null pointer. Declared before the dialog, it puts
    // the palette back after the dialog is destroyed.
    const std::shared_ptr<void> restore(nullptr, [&](void*) { QApplication::setPalette(saved); });
    HxSkUILightSettingsDlg dialog(viewId, nullptr);
    auto* tree = dialog.findChild<QTreeWidget*>();
    dialog.findChild<QCheckBox*>()->setChecked(true);
    const bool dark = c.base.lightness() < 128;
    // The iterator visits hidden items too, so the direction rows are checked whatever the
    // lighting type.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      const QColor label = (*it)->data(0, Qt::ForegroundRole).value<QColor>();
      EXPECT_EQ(label, dark ? QColor(Qt::white) : c.text) << (*it)->text(0).toStdString();
      // White on the dark base gives 255 - 40 = 215, black on white 255.
      EXPECT_GT(std::abs(label.lightness() - c.base.lightness()), 100) << (*it)->text(0).toStdString();
    }
    dialog.findChild<QCheckBox*>()->setChecked(false);
    EXPECT_EQ(tree->topLevelItem(1)->data(0, Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
  }
}

TEST_F(LightSettingsDialogTest, AViewThatDoesNotOpenIsRefused)
{
  try {
    HxSkUILightSettingsDlg dialog(HxSkGsViewId(), nullptr);
    // Reached only if the constructor does not throw.
    ADD_FAILURE() << "a dialog without a view";
  } catch (const HxSkError& error) {
    EXPECT_EQ(error.code(), eHxSkNullObjectPtr);
  }
}

} // namespace

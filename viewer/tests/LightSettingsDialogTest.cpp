#include "ViewerTestSupport.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkError.h"
#include "tools/HxSkUILightSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

class LightSettingsDialogTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    auto db = hxSkGetFactory().createDatabase().openObject(HxSk::kForWrite);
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
    const auto edits = dialog.findChildren<QLineEdit*>(QStringLiteral("TreeQLineEdit"));
    edits.at(0)->setText(QStringLiteral("1"));
    edits.at(2)->setText(QString()); // an empty field reads as 0
    edits.at(3)->setText(QStringLiteral("0.5"));
    int pos = 0;
    QString tooBig = QStringLiteral("150");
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
  off.findChildren<QLineEdit*>().at(3)->setText(QStringLiteral("2"));
  off.onOk();
  EXPECT_FALSE(view->isDefaultLightingEnabled());
  EXPECT_EQ(view->getDefaultLightingType(), 3);
  EXPECT_EQ(view->getLightIntensity(), 0.5);
}

TEST_F(LightSettingsDialogTest, AViewThatDoesNotOpenIsRefused)
{
  try {
    HxSkUILightSettingsDlg dialog(HxSkGsViewId(), nullptr);
    ADD_FAILURE() << "a dialog without a view";
  } catch (const HxSkError& error) {
    EXPECT_EQ(error.code(), eHxSkNullObjectPtr);
  }
}

} // namespace

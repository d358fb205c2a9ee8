#include "ViewerTestSupport.h"

#include "app/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGridOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"
#include "tools/HxSkUICuttingPlaneParamsDlg.h"
#include "view/HxSkUIBaseView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A view with one cutting plane; "CuttingPlaneFill" keeps its information box quiet.
class CuttingPlaneDialogTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    ViewerSettings().setValue(QStringLiteral("settings/donshowdlgs/CuttingPlaneFill"), 1);
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    database.openObject(HxSk::kForWrite)->createModel(L"Model");
    view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
    view->setOptions(HxSkUIGeneralOptions(), HxSkUIPerformanceOptions(), HxSkUIGridOptions(),
                     HxSkUIAppearanceOptions());
    view->resize(200, 200);
    view->setupDevice();
    view->getActiveSkViewPtr()->addCuttingPlane(HxGePlane(HxGePoint3d(0, 0, 0), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0)));
  }
  void TearDown() override
  {
    view.reset();
    hxSkUninitialize();
  }

  // Flips the pattern in the dialog, clears the alpha and applies both.
  static void applyEdits(HxSkUICuttingPlaneParamsDlg& dialog)
  {
    QCheckBox* pattern = dialog.findChildren<QCheckBox*>().at(1);
    pattern->setChecked(!pattern->isChecked());
    QLineEdit* alpha = dialog.findChild<QLineEdit*>(QStringLiteral("TreeQLineEdit"));
    alpha->clear();
    emit alpha->textEdited(QString());
    findButton<QPushButton>(&dialog, QStringLiteral("Apply"))->click();
  }

  bool patternOn() const
  {
    HxSkGsView::CuttingPlaneFillStyle style;
    std::uint32_t color = 0;
    return view->getActiveSkViewPtr()->getSectionFillPattern(style, color);
  }
  std::uint32_t fillColor() const
  {
    std::uint32_t color = 0;
    view->getActiveSkViewPtr()->getSectionFilling(color);
    return color;
  }

  HxSkDatabaseId database;
  std::unique_ptr<HxSkUIBaseView> view;
};

TEST_F(CuttingPlaneDialogTest, EveryWayOutButOkPutsBackWhatWasKept)
{
  const HxSkUISectioningOptions& options = view->getSectioningOptions();
  const std::uint32_t kept = options.getFillingColor();
  const bool keptPattern = options.getFillingPatternEnabled();
  view->getActiveSkViewPtr()->setSectionFilling(true, kept);
  view->setCuttingPlaneFillPatternEnabled(keptPattern, options.getFillingPatternStyle(),
                                          options.getFillingPatternColor());
  const std::pair<const char*, std::function<void(HxSkUICuttingPlaneParamsDlg&)>> ways[] = {
      {"Close", [](HxSkUICuttingPlaneParamsDlg& d) { findButton<QPushButton>(&d, QStringLiteral("Close"))->click(); }},
      {"Escape", [](HxSkUICuttingPlaneParamsDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"window close", [](HxSkUICuttingPlaneParamsDlg& d) { d.close(); }},
  };
  for (const auto& [name, leave] : ways)
  {
    HxSkUICuttingPlaneParamsDlg dialog(view.get(), nullptr);
    dialog.show();
    applyEdits(dialog);
    ASSERT_EQ(patternOn(), !keptPattern) << name;
    EXPECT_EQ(fillColor(), kept & 0x00FFFFFFu) << name << ": Apply sets the cleared alpha";
    leave(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << name;
    EXPECT_EQ(patternOn(), keptPattern) << name;
    EXPECT_EQ(fillColor(), kept) << name;
  }
}

TEST_F(CuttingPlaneDialogTest, OkKeepsAndStoresAndTheNextDialogShowsIt)
{
  {
    HxSkUICuttingPlaneParamsDlg dialog(view.get(), nullptr);
    dialog.findChildren<QCheckBox*>().at(1)->setChecked(true);
    QComboBox* style = dialog.findChildren<QComboBox*>().at(1);
    emit style->activated(QStringLiteral("Diamonds"));
    findButton<QPushButton>(&dialog, QStringLiteral("Ok"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(patternOn());
  EXPECT_EQ(view->getSectioningOptions().getFillingPatternStyle(), HxSkGsView::kDiamonds);
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/cuttingplane/fillingpatternstyle")).toInt(),
            int(HxSkGsView::kDiamonds));
  HxSkUICuttingPlaneParamsDlg again(view.get(), nullptr);
  EXPECT_TRUE(again.workingOptions().getFillingPatternEnabled());
  EXPECT_EQ(again.workingOptions().getFillingPatternStyle(), HxSkGsView::kDiamonds);
}

} // namespace

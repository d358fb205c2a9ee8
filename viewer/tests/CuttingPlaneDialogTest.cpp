/*
 * Drives the cutting plane dialog against a real view and checks what reaches the view, the
 * sectioning options and the stored settings. The fixture builds a database with one model and a
 * view with one cutting plane, and silences two message boxes through settings. The tests find
 * widgets by type and position, by object name or by button text, so a changed layout or label can
 * break them. The last test brings the message boxes back and answers them from a timer while
 * Apply is still running.
 */
#include "ViewerTestSupport.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkShellData.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGridOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"
#include "tools/HxSkUICuttingPlaneParamsDlg.h"
#include "view/HxSkUIBaseView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kFillHintKey = QStringLiteral("settings/donshowdlgs/CuttingPlaneFill");
const QString kGeometryCheckKey = QStringLiteral("settings/donshowdlgs/CuttingPlaneFillGeometryCheck");

// A view with one cutting plane; "CuttingPlaneFill" and "CuttingPlaneFillGeometryCheck" keep
// their message boxes quiet.
class CuttingPlaneDialogTest : public ViewerTest
{
protected:
  // The settings are written before a dialog exists, and the library is initialized before the
  // database is created. The plane is added last because it goes to the active view, which is
  // fetched after setupDevice().
  void SetUp() override
  {
    ViewerTest::SetUp();
    ViewerSettings().setValue(kFillHintKey, 1);
    ViewerSettings().setValue(kGeometryCheckKey, 1);
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    database.openObject(HxSk::kForWrite)->createModel(L"Model");
    view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
    view->setOptions(HxSkUIGeneralOptions(), HxSkUIPerformanceOptions(), HxSkUIGridOptions(),
                     HxSkUIAppearanceOptions());
    view->resize(200, 200);
    view->setupDevice();
    view->getActiveSkViewPtr()->addCuttingPlane(
        HxGePlane(HxGePoint3d(0, 0, 0), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0)));
  }
  void TearDown() override
  {
    // The view has to go while the library is still up; left to the fixture's destructor, it would
    // be destroyed after hxSkUninitialize().
    view.reset();
    hxSkUninitialize();
  }

  // Flips the pattern in the dialog, clears the alpha and applies both.
  static void applyEdits(HxSkUICuttingPlaneParamsDlg& dialog)
  {
    // The pattern box is the second check box among the dialog's children, so a check box added
    // before it shifts this index.
    QCheckBox* pattern = dialog.findChildren<QCheckBox*>().at(1);
    pattern->setChecked(!pattern->isChecked());
    QLineEdit* alpha = dialog.findChild<QLineEdit*>(QStringLiteral("TreeQLineEdit"));
    alpha->clear();
    // QLineEdit sends textEdited only for typing, not for clear(), so the signal is emitted by
    // hand to stand for a user's edit.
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
  // Copied by value, because options is a reference and would follow later changes.
  const std::uint32_t kept = options.getFillingColor();
  const bool keptPattern = options.getFillingPatternEnabled();
  // Gives the view the same fill and pattern as the options, so each round starts from the values
  // it is compared with at the end.
  view->getActiveSkViewPtr()->setSectionFilling(true, kept);
  view->setCuttingPlaneFillPatternEnabled(keptPattern, options.getFillingPatternStyle(),
                                          options.getFillingPatternColor());
  const std::pair<const char*, std::function<void(HxSkUICuttingPlaneParamsDlg&)>> ways[] = {
      {"Close", [](HxSkUICuttingPlaneParamsDlg& d) { findButton<QPushButton>(&d, QStringLiteral("Close"))->click(); }},
      {"Escape", [](HxSkUICuttingPlaneParamsDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"window close", [](HxSkUICuttingPlaneParamsDlg& d) { d.close(); }},
  };
  for (const auto& [name, leave] : ways) {
    // A new dialog per round starts from what the previous way out has put back.
    HxSkUICuttingPlaneParamsDlg dialog(view.get(), nullptr);
    dialog.show();
    applyEdits(dialog);
    // Proves that Apply reached the view; otherwise the checks after leaving could pass with
    // nothing to put back.
    ASSERT_EQ(patternOn(), !keptPattern) << name;
    // The mask clears the top byte, the alpha, and keeps the colour: 0x80112233 would become
    // 0x00112233.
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
    // Emitted by hand because textActivated reports a user's choice, which changing the combo box
    // from code does not send.
    emit style->textActivated(QStringLiteral("Diamonds"));
    findButton<QPushButton>(&dialog, QStringLiteral("Ok"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(patternOn());
  EXPECT_EQ(view->getSectioningOptions().getFillingPatternStyle(), HxSkGsView::kDiamonds);
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/cuttingplane/fillingpatternstyle")).toInt(),
            int(HxSkGsView::kDiamonds));
  // This dialog is never shown: the working options must be right as soon as it is constructed.
  HxSkUICuttingPlaneParamsDlg again(view.get(), nullptr);
  EXPECT_TRUE(again.workingOptions().getFillingPatternEnabled());
  EXPECT_EQ(again.workingOptions().getFillingPatternStyle(), HxSkGsView::kDiamonds);
}

TEST_F(CuttingPlaneDialogTest, PatternStyleListOpensWideEnoughForTheLongestName)
{
  HxSkUICuttingPlaneParamsDlg dialog(view.get(), nullptr);
  QComboBox* style = dialog.findChildren<QComboBox*>().at(1);
  // Pins the position of the name that the width below is measured with.
  ASSERT_EQ(style->itemText(4), QStringLiteral("Horizontal bars"));
  EXPECT_EQ(style->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // With this size policy the closed box does not grow to its longest entry, so the popup list
  // needs a minimum width of its own, measured in the list's font.
  EXPECT_GE(style->view()->minimumWidth(),
            QFontMetrics(style->view()->font()).horizontalAdvance(QStringLiteral("Horizontal bars")));
}

TEST_F(CuttingPlaneDialogTest, ApplyWithFillingChecksTheShellsOnceAndLeavesOpenOnesOut)
{
  auto model = view->mainModelId().openObject(HxSk::kForWrite);
  ASSERT_TRUE(model);
  const HxSkEntityId closed = appendCubeShell(*model, L"Closed", 0, 1);
  const HxSkEntityId open = appendCubeShell(*model, L"Open", 2, 3);
  const HxSkGeometryDataId turned = closed.openObject()->getGeometryDataList().front();
  {
    // One face of the closed cube turned inwards, one face of the other cube taken away.
    auto shell = turned.openAsShell(HxSk::kForWrite);
    std::vector<std::int32_t> faces = shell->getFaces();
    // A face is stored as its corner count followed by its corner indices. Reversing entries 1 to
    // 4 turns 4,a,b,c,d into 4,d,c,b,a: the count stays in front and the winding flips.
    std::reverse(faces.begin() + 1, faces.begin() + 5);
    shell->setShell(shell->getVertices(), faces);
    auto gap = open.openObject()->getGeometryDataList().front().openAsShell(HxSk::kForWrite);
    faces = gap->getFaces();
    // Skips the first five entries, one count and four corners, which removes exactly one face and
    // leaves a hole.
    gap->setShell(gap->getVertices(), std::vector<std::int32_t>(faces.begin() + 5, faces.end()));
  }
  // Taken after the face was turned, so a repair shows up as a difference from this list.
  const std::vector<std::int32_t> before = turned.openAsShell()->getFaces();
  model.release();
  // Undoes the fixture's silencing, so that the message boxes can appear in this test.
  ViewerSettings().remove(kFillHintKey);
  ViewerSettings().remove(kGeometryCheckKey);

  // Answers Yes to the question and Ok to the results.
  QStringList titles;
  // A modal box keeps click() from returning, so the answer has to come from a timer that fires
  // inside the box's own event loop. It repeats, which lets it handle one box after another.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&titles] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // No message box is up at this tick; the next one looks again.
    if (!box)
      return;
    titles << box->windowTitle();
    // button() returns null when the box has no Yes, which tells the results box from the
    // question.
    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
      yes->click();
    else
      box->accept();
  });
  answer.start(20);
  HxSkUICuttingPlaneParamsDlg dialog(view.get(), nullptr);
  ASSERT_TRUE(dialog.workingOptions().getFilled());
  findButton<QPushButton>(&dialog, QStringLiteral("Apply"))->click();
  EXPECT_EQ(titles, QStringList({QStringLiteral("Cutting plane: Geometry check"),
                                 QStringLiteral("Cutting plane: Geometry check results")}));
  EXPECT_NE(turned.openAsShell()->getFaces(), before) << "the turned face is turned back";
  EXPECT_TRUE(turned.openAsShell()->checkAndFixTopology());
  EXPECT_TRUE(closed.openObject()->getSectionable());
  EXPECT_FALSE(open.openObject()->getSectionable()) << "an open shell is left out of the cuts";
  EXPECT_TRUE(view->mainModelId().openObject()->getShellsCheckedForSectionFilling());

  // The model is checked once: another Apply asks nothing.
  titles.clear();
  // The timer is still running, so an unexpected box would be closed and its title recorded
  // instead of blocking the test.
  findButton<QPushButton>(&dialog, QStringLiteral("Apply"))->click();
  EXPECT_TRUE(titles.isEmpty()) << titles.join('|').toStdString();
}

} // namespace

/*
 * Exercises the option pages the way a user would: a test builds a page from an options object,
 * works its buttons, spin boxes and combo boxes, calls okSl or resetSl, and then checks the
 * widgets, the commit signal and the settings store. A page keeps its working options apart from
 * the committed ones, so an edit counts only once okSl has taken it over. Widgets are found by
 * caption or by creation order, which ties the tests to both. The last test drives the same pages
 * from inside the options dialog. Tests that load defaults need a store without saved values.
 */
#include "ViewerTestSupport.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkHighlightStyle.h"
#include "view/HxSkUIBaseView.h"
#include "params/import/HxSkImportParametersContainer.h"
#include "params/options/HxSkUIAppearanceParamsPage.h"
#include "params/options/HxSkUICommonParamsDlg.h"
#include "params/options/HxSkUIGeneralParamsPage.h"
#include "params/options/HxSkUIGridParamsPage.h"
#include "params/options/HxSkUIPerformanceParamsPage.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

namespace {

using OptionPagesTest = ViewerTest;

QVariant stored(const QString& key) { return ViewerSettings().value(key); }

// ----- grid options -----

TEST_F(OptionPagesTest, GridStoreDefaultsRoundTripAndFlagWord)
{
  // The axis length is preset because the load must leave it at 4.0 when nothing is stored, while
  // the other fields checked here come out with their defaults.
  HxSkUIGridOptions empty;
  empty.m_autoAxisLength = 4.0;
  empty.loadFromRegister();
  EXPECT_EQ(empty.m_type, 0);
  EXPECT_EQ(empty.m_style, 0);
  EXPECT_FALSE(empty.m_autoRegen);
  EXPECT_TRUE(empty.m_minorGrid);
  EXPECT_EQ(empty.m_crossSize, 0);
  EXPECT_DOUBLE_EQ(empty.m_minCellArea, 0.001);
  EXPECT_EQ(empty.m_majorColor, HxSkColorDef(194, 194, 255));
  EXPECT_EQ(empty.m_autoAxisLength, 4.0);

  HxSkUIGridOptions radial;
  radial.m_type = 1;
  radial.m_style = 1;
  radial.m_autoRegen = true;
  radial.m_minorGrid = false;
  radial.m_crossSize = 5;
  radial.m_firstPoint = HxGePoint3d(3, 0, 0);
  radial.m_secondCount = -4;
  radial.m_minorColor = HxSkColorDef(1, 2, 3);
  radial.writeInRegister();
  // Several fields share one stored integer. 1306 is 5 * 256 + 26, which fits a cross size of 5
  // above a low byte with bits 1, 3 and 4 set. A changed layout would misread settings that are
  // already saved.
  EXPECT_EQ(stored("settings/grid/flag").toInt(), 1306);
  HxSkUIGridOptions back;
  back.loadFromRegister();
  EXPECT_FALSE(back != radial);

  HxSkUIGridOptions near = HxSkUIGridOptions();
  // The comparison of the cell area has a tolerance: a difference of 5e-7 still counts as equal,
  // so such a change alone does not make the options differ.
  near.m_minCellArea += 5e-7;
  EXPECT_FALSE(near != HxSkUIGridOptions());
}

TEST_F(OptionPagesTest, GridPageValidatesBeforeItCommits)
{
  struct Case { bool radial; int first, second; double fx; const char* refusal; };
  // Radial and quadratic grids follow different rules. For the quadratic rows the refusal comes
  // when just one count is zero: 0/3 and 3/0 are refused, while 0/0 and -2/5 pass.
  const Case cases[] = {
    {true, 4, 0, 1, "Second count can't be zero."},
    {true, 4, 4, 0, "First and second points can't be equal origin."},
    {false, 0, 3, 0, "Both values must be zero or greater than zero."},
    {false, 3, 0, 0, "Both values must be zero or greater than zero."},
    {false, 0, 0, 0, nullptr},
    {false, -2, 5, 0, nullptr},
  };
  for (const Case& c : cases) {
    // The extra parentheses are needed: without them the line would declare a function named page
    // instead of constructing an object.
    HxSkUIGridParamsPage page((HxSkUIGridOptions()));
    QSignalSpy committed(&page, &HxSkUIGridParamsPage::okBtnSg);
    findButton<QRadioButton>(&page, c.radial ? "Radial" : "Quadratic")->setChecked(true);
    auto spins = page.findChildren<QSpinBox*>();
    // Order of creation: cross size, first count, second count, X divide, Y divide.
    spins[1]->setValue(c.first);
    spins[2]->setValue(c.second);
    auto doubles = page.findChildren<QDoubleSpinBox*>();
    // min area, then origin/first/second interleaved per axis: first point X is index 2.
    doubles[2]->setValue(c.fx);
    // Index 6 is the second point's Y, by the order given above. With fx = 1 the points become
    // distinct, so only the zero count can cause the refusal; with fx = 0 both lie at the origin.
    doubles[6]->setValue(c.fx);
    // The closer has to exist before okSl runs, since a modal message box would hold up that call
    // until something dismissed it.
    ModalCloser closer;
    page.okSl();
    if (c.refusal) {
      EXPECT_EQ(closer.texts(), QStringList(c.refusal));
      EXPECT_EQ(committed.count(), 0);
    } else {
      EXPECT_TRUE(closer.texts().isEmpty());
    }
  }
}

TEST_F(OptionPagesTest, GridPageEnablingRules)
{
  HxSkUIGridParamsPage page((HxSkUIGridOptions()));
  QAbstractButton* autoRegen = findButton(&page, "Auto regen");
  EXPECT_TRUE(autoRegen->isEnabled());
  // Index 1 is the first count. Giving it a value other than zero takes the auto regen choice
  // away.
  page.findChildren<QSpinBox*>()[1]->setValue(1);
  EXPECT_FALSE(autoRegen->isEnabled());
  // The click switches the minor grid off, which disables its colour button but must leave the
  // major one usable.
  findButton(&page, "Enable minor grid")->click();
  EXPECT_FALSE(findButton(&page, "Minor")->isEnabled());
  EXPECT_TRUE(findButton(&page, "Major")->isEnabled());
}

// ----- general page -----

TEST_F(OptionPagesTest, GeneralPageDeviceRuleKeepsHiddenChoices)
{
  HxSkUIGeneralOptions options;
  options.m_useSceneGraph = true;
  HxSkUIPerformanceOptions performance;
  HxSkUIGeneralParamsPage page(options, nullptr);
  HxSkUIPerformanceParamsPage performancePage(performance);
  // The pages are linked before the device is checked, so that the device rule reaches the
  // back-face culling switch on the performance page as well.
  page.setPerformancePage(&performancePage);
  page.checkDeviceOptions("GDI");
  EXPECT_TRUE(findButton(&page, "Software HLR")->isEnabled());
  for (const char* text : {"Use Visual Styles", "Use Overlay Buffers", "Use Internal Scene Graph"}) {
    EXPECT_FALSE(findButton(&page, text)->isEnabled()) << text;
    EXPECT_FALSE(findButton(&page, text)->isChecked()) << text;
  }
  EXPECT_FALSE(findButton(&performancePage, "Back-face culling")->isEnabled());
  // The device rule changes only what the widgets show. The working options keep the scene graph
  // choice, which is how the box comes back checked once OpenGLES2 is selected below.
  EXPECT_TRUE(page.workingOptions().m_useSceneGraph);
  EXPECT_EQ(page.workingOptions().m_device, HxSkUIGeneralOptions::kGDI);
  page.checkDeviceOptions("OpenGLES2");
  EXPECT_TRUE(findButton(&page, "Use Internal Scene Graph")->isChecked());
}

TEST_F(OptionPagesTest, GeneralPagePartialOpenHidesMtOpen)
{
  HxSkUIGeneralOptions options;
  options.m_partialOpen = false;
  HxSkUIGeneralParamsPage page(options, nullptr);
  QAbstractButton* mtOpen = findButton(&page, "MT Open");
  EXPECT_TRUE(mtOpen->isChecked());
  // Turning partial open on unchecks and disables MT Open without touching m_mtOpen. The second
  // click relies on that kept value to show the box checked again.
  findButton(&page, "Partial open")->click();
  EXPECT_FALSE(mtOpen->isChecked());
  EXPECT_FALSE(mtOpen->isEnabled());
  EXPECT_TRUE(page.workingOptions().m_mtOpen);
  findButton(&page, "Partial open")->click();
  EXPECT_TRUE(mtOpen->isChecked());
}

TEST_F(OptionPagesTest, GeneralPageCommitsOnceAndResetKeepsPxmMode)
{
  HxSkUIGeneralOptions options;
  options.loadFromRegister(QString(), false);
  options.m_pxmMode = true;
  HxSkUIGeneralParamsPage page(options, nullptr);
  // In PXM mode the page has no scene graph button at all, so the lookup by caption gives null.
  EXPECT_EQ(findButton(&page, "Use Internal Scene Graph"), nullptr);
  QSignalSpy committed(&page, &HxSkUIGeneralParamsPage::okBtnSg);
  page.okSl();
  EXPECT_EQ(committed.count(), 0);
  // The page was built from the store's defaults, which differ from those resetSl brings back:
  // selectability goes from "Geometries" to "Default" and partial open from false to true. The
  // first okSl therefore commits, and the second finds nothing left to commit.
  page.resetSl();
  page.okSl();
  page.okSl();
  EXPECT_EQ(committed.count(), 1);
  EXPECT_EQ(page.committedOptions().m_selectability, "Default");
  EXPECT_TRUE(page.committedOptions().m_partialOpen);
  EXPECT_TRUE(page.committedOptions().m_pxmMode);
}

TEST_F(OptionPagesTest, GeneralPageOpensTheImportOptionsOverTheContainer)
{
  ViewerSettings().setValue("settings/import_params/stl/flag", 4);
  HxSkImportParametersContainer container;
  HxSkUIGeneralParamsPage page(HxSkUIGeneralOptions(), &container);
  ModalCloser closer(false);
  findButton(&page, "...")->click();
  EXPECT_EQ(closer.texts(), QStringList("Import parameters"));
  // Cancelled, but building the pages brought the members up to the stored settings.
  EXPECT_TRUE(container.stlParams.getCalcNormalsAtVertices());
  EXPECT_FALSE(container.stlParams.getFixNormals());
}

// ----- appearance page -----

TEST_F(OptionPagesTest, AppearancePageShowsClampedValuesAndFollowsTheDevice)
{
  HxSkUIAppearanceOptions options;
  options.m_antiAliasingQuality = 9;
  options.m_shadowMapSizeOverride = 100;
  HxSkUIAppearanceParamsPage page(options, nullptr);
  // Out-of-range values are limited for display only. The slider shows 5 for a quality of 9 and
  // the list shows 512 for a map size of 100, yet the working quality stays 9 until the user
  // changes it.
  EXPECT_EQ(page.findChild<QSlider*>()->value(), 5);
  EXPECT_EQ(page.workingOptions().m_antiAliasingQuality, 9u);
  QComboBox* mapSize = page.findChildren<QComboBox*>().last();
  EXPECT_EQ(mapSize->currentText(), "512");

  page.checkDeviceOptions("OpenGL");
  QComboBox* blending = page.findChildren<QComboBox*>()[1];
  // On OpenGL the blending list shrinks to a single disabled entry, but the stored mode 3 must
  // survive that, or switching devices would lose the user's choice.
  EXPECT_FALSE(blending->isEnabled());
  EXPECT_EQ(blending->count(), 1);
  EXPECT_EQ(page.workingOptions().m_transparencyMode, 3);

  // The integer holds red in its lowest byte and blue in its third, while the style text is
  // written red first: 0x800000 becomes #000080. The text colour is white on this dark background
  // and black on white.
  EXPECT_EQ(HxSkUIAppearanceParamsPage::setButtonStyle(0x800000),
            "background-color: #000080; color: #ffffff");
  EXPECT_EQ(HxSkUIAppearanceParamsPage::setButtonStyle(0xFFFFFF),
            "background-color: #ffffff; color: #000000");

  QSignalSpy committed(&page, &HxSkUIAppearanceParamsPage::okSg);
  page.resetSl();
  page.okSl();
  page.okSl();
  EXPECT_EQ(committed.count(), 1);
  EXPECT_FALSE(page.committedOptions() != HxSkUIAppearanceOptions());
}

TEST_F(OptionPagesTest, AppearancePageChoosesAmongTheDatabasesHighlightStyles)
{
  hxSkInitialize();
  HxSkDatabaseId database = hxSkGetFactory().createDatabase();
  HxSkHighlightStyleId mine;
  database.openObject(HxSk::kForWrite)->createHighlightStyle(L"Mine", HxSkHighlightStyleId(), mine);
  {
    // The inner scope destroys the page and then the view before the database is removed and the
    // library is shut down, as both work on that database.
    HxSkUIBaseView view(database, HxSkGsDeviceId());
    view.setupDevice();
    HxSkUIAppearanceParamsPage page(HxSkUIAppearanceOptions(), &view);
    QComboBox* styles = page.findChildren<QComboBox*>().first();
    EXPECT_TRUE(styles->isEnabled());
    ASSERT_EQ(styles->count(), 3);
    EXPECT_EQ(styles->itemText(2), "Mine");
    EXPECT_EQ(styles->currentText(), "Default") << "the device's style";
    EXPECT_EQ(page.highlightStyleId(), view.getHighlightStyle());

    QSignalSpy committed(&page, &HxSkUIAppearanceParamsPage::okSg);
    styles->setCurrentText("Mine");
    // The style belongs to the view and not to the options, so okSl applies it to the view
    // directly and has no changed options to announce.
    page.okSl();
    EXPECT_EQ(view.getHighlightStyle(), mine);
    EXPECT_EQ(committed.count(), 0) << "a style alone changes no option";
  }
  HxSkUIAppearanceParamsPage withoutView(HxSkUIAppearanceOptions(), nullptr);
  QComboBox* none = withoutView.findChildren<QComboBox*>().first();
  EXPECT_FALSE(none->isEnabled());
  EXPECT_EQ(none->count(), 0);
  EXPECT_TRUE(withoutView.highlightStyleId().isNull());
  hxSkGetFactory().removeDatabase(database);
  hxSkUninitialize();
}

// ----- options dialog -----

TEST_F(OptionPagesTest, OptionsDialogRemembersThePageAndCommitsShownPages)
{
  HxSkUIGeneralOptions general;
  general.m_device = HxSkUIGeneralOptions::kGDI;
  {
    HxSkUICommonParamsDlg dialog(HxSkUIPerformanceOptions(), HxSkUIGridOptions(),
                                 HxSkUIAppearanceOptions(), general, nullptr, nullptr);
    EXPECT_EQ(dialog.pageStack()->currentIndex(), 0);
    EXPECT_EQ(stored("settings/common_params/lastpage").toInt(), 0);
    EXPECT_FALSE(findButton(dialog.performancePage(), "Back-face culling")->isEnabled());
    // This spy hides the outer options object of the same name until the block ends. The second
    // dialog, built after the block, gets the options again.
    QSignalSpy general(dialog.generalPage(), &HxSkUIGeneralParamsPage::okBtnSg);
    QSignalSpy grid(dialog.gridPage(), &HxSkUIGridParamsPage::okBtnSg);
    findButton(dialog.generalPage(), "Enable Grid")->click();
    // Each page is edited while it is the current one. Apply must then commit the general page
    // too, although the grid page is in front by that time.
    dialog.pageList()->setCurrentRow(3);
    findButton(dialog.gridPage(), "Auto regen")->click();
    findButton(&dialog, "Apply")->click();
    EXPECT_EQ(general.count(), 1);
    EXPECT_EQ(grid.count(), 1);
  }
  HxSkUICommonParamsDlg again(HxSkUIPerformanceOptions(), HxSkUIGridOptions(),
                              HxSkUIAppearanceOptions(), general, nullptr, nullptr);
  // The page index comes from the settings, since the first dialog is already destroyed: row 3
  // chosen there opens as page 3 here.
  EXPECT_EQ(again.pageStack()->currentIndex(), 3);
}

} // namespace

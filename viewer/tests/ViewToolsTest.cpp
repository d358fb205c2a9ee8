/*
 * Checks the settings and dialogs around the view: sectioning options and suppressed questions
 * kept in the settings store, saved markup views, and the services the view offers to other tools.
 * The sectioning tests write through one object or key and read back through a new one, so they
 * see what was really stored. The markup tests share a database with a small model and a markups
 * model, and run dialogs and views directly on it.
 */
#include "ViewerTestSupport.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "view/HxSkUIBaseView.h"
#include "view/HxSkUIMarkupDialogs.h"
#include "view/HxSkUISectioningOptions.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using SectioningOptionsTest = ViewerTest;

// Counts every key in the store, so the tests that compare it with fixed numbers need the store to
// be empty when they start.
int storedKeys()
{
  return ViewerSettings().allKeys().size();
}

} // namespace

TEST_F(SectioningOptionsTest, SettersWriteOnlyChangesAndOnlyWhenSaving)
{
  HxSkUISectioningOptions fresh;
  EXPECT_TRUE(fresh.getFilled());
  // The alpha is in the top byte and red in the lowest, so this is opaque red, and 0x80FF0000
  // below is blue at half strength.
  EXPECT_EQ(fresh.getFillingColor(), 0xFF0000FFu);
  EXPECT_EQ(fresh.getFillingPatternStyle(), HxSkGsView::kCheckerboard);
  EXPECT_EQ(fresh.getFillingPatternColor(), 0x00FF0000u);

  // Equal to the current value, so nothing is written even though saving is on.
  fresh.setFillingColor(0xFF0000FF);
  EXPECT_EQ(storedKeys(), 0);

  HxSkUISectioningOptions copy;
  // From here on the setters change this object in memory only, which the unchanged key count
  // confirms.
  copy.setNeedSaveSettings(false);
  copy.setFilled(false);
  copy.setFillingColor(0x80FF0000);
  copy.setFillingPatternStyle(HxSkGsView::kDiamonds);
  copy.setShown(false);
  EXPECT_EQ(storedKeys(), 0);

  fresh.setFilled(copy.getFilled());
  fresh.setFillingColor(copy.getFillingColor());
  fresh.setFillingPatternStyle(copy.getFillingPatternStyle());
  // The copy never changed this one, so it equals the value already held and adds no key. Only the
  // fill flag, the colour and the style are stored, which makes three.
  fresh.setFillingPatternEnabled(copy.getFillingPatternEnabled());
  EXPECT_EQ(storedKeys(), 3);

  // A new record reads what was stored; cutting planes start shown again.
  HxSkUISectioningOptions later;
  EXPECT_FALSE(later.getFilled());
  EXPECT_EQ(later.getFillingColor(), 0x80FF0000u); // half-transparent blue
  EXPECT_EQ(later.getFillingPatternStyle(), HxSkGsView::kDiamonds);
  EXPECT_TRUE(later.getShown());
}

TEST_F(SectioningOptionsTest, AStoredPatternStyleTheViewCannotDrawReadsAsTheDefault)
{
  const QString key = QStringLiteral("settings/cuttingplane/fillingpatternstyle");
  struct Case
  {
    QVariant stored;
    HxSkGsView::CuttingPlaneFillStyle read;
  };
  // 0 and 8 are the ends of the accepted range, 9 and -1 lie just outside it. The text must not be
  // taken for a number: a failed conversion yields 0, which would read as solid instead of the
  // default.
  const Case cases[] = {{8, HxSkGsView::kVerticalBars},
                        {0, HxSkGsView::kSolid},
                        {9, HxSkGsView::kCheckerboard},
                        {-1, HxSkGsView::kCheckerboard},
                        {QStringLiteral("diamonds"), HxSkGsView::kCheckerboard}};
  for (const Case& c : cases) {
    ViewerSettings().setValue(key, c.stored);
    EXPECT_EQ(HxSkUISectioningOptions().getFillingPatternStyle(), c.read) << c.stored.toString().toStdString();
  }
}

TEST_F(SectioningOptionsTest, StoredFlagsKeepHintsQuiet)
{
  struct Case
  {
    int stored;
    quint16 message;
    bool shown;
  };
  // A stored value of -1 means that the key is absent. Storing 1 silences message 2 but not
  // message 3, while 0 or no key silences nothing.
  const Case cases[] = {{1, 2, false}, {0, 2, true}, {-1, 2, true}, {1, 3, true}};
  for (const Case& c : cases) {
    ViewerSettings().remove(QStringLiteral("settings/donshowdlgs/CuttingPlaneFillGeometryCheck"));
    if (c.stored >= 0)
      ViewerSettings().setValue(QStringLiteral("settings/donshowdlgs/CuttingPlaneFillGeometryCheck"), c.stored);
    ModalCloser closer(false);
    // The answer is no both when the question is suppressed and when the closer dismisses it, so
    // only the number of texts seen tells the two apart.
    const bool yes = askSuppressibleQuestion(QStringLiteral("Cutting plane: Geometry check"), QStringLiteral("Check?"),
                                             c.message, nullptr);
    EXPECT_FALSE(yes);
    EXPECT_EQ(closer.texts().size(), c.shown ? 1 : 0) << c.stored << " " << c.message;
  }
}

namespace {

// The box runs from (0, 0, 0) to (1, 1, 1) and gives the views something to frame. The markups
// model and its temporary entity take their names from the constants the application uses, because
// the view and the dialogs recognise them by name.
class MarkupViewsTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    auto db = database.openObject(HxSk::kForWrite);
    db->createModel(L"Model")
        .openObject(HxSk::kForWrite)
        ->appendEntity(L"box")
        .openObject(HxSk::kForWrite)
        ->appendPolyline({{0, 0, 0}, {1, 1, 1}});
    markups = db->createModel(HxString(HxSkUIBaseView::kMarkupsModelName));
    auto model = markups.openObject(HxSk::kForWrite);
    temp = model->appendEntity(HxString(kMarkupTempEntityName));
    first = model->appendEntity(L"first");
    second = model->appendEntity(L"second");
  }
  void TearDown() override
  {
    hxSkGetFactory().removeDatabase(database);
    hxSkUninitialize();
  }

  HxSkDatabaseId database;
  HxSkModelId markups;
  HxSkEntityId temp, first, second;
};

QPushButton* button(QWidget* root, const char* text)
{
  return findButton<QPushButton>(root, QString::fromLatin1(text));
}

} // namespace

TEST_F(MarkupViewsTest, SaveDialogRefusesReservedAndEmptyNames)
{
  HxSkUISaveMarkupDlg fresh(markups, temp);
  // The temporary markup's own name is not offered as a suggestion, whereas a saved view's name
  // is.
  EXPECT_TRUE(fresh.m_pNameEdit->text().isEmpty());
  HxSkUISaveMarkupDlg named(markups, first);
  EXPECT_EQ(named.m_pNameEdit->text(), QStringLiteral("first"));

  struct Case
  {
    QString name;
    QString warning;
  };
  // A refused name brings up a warning, clears the field and leaves the dialog open, so the same
  // dialog can serve for both cases and for the accepted name after them.
  for (const Case& c : {Case{QStringLiteral("$MarkupTempEntity"), QStringLiteral("Please enter another name")},
                        Case{QString(), QStringLiteral("Please enter a non-empty name")}}) {
    fresh.m_pNameEdit->setText(c.name);
    ModalCloser closer;
    fresh.onOk();
    EXPECT_EQ(closer.texts(), QStringList{c.warning});
    EXPECT_TRUE(fresh.m_pNameEdit->text().isEmpty());
    EXPECT_NE(fresh.result(), QDialog::Accepted);
  }
  fresh.m_pNameEdit->setText(QStringLiteral("second")); // another saved view's name is fine
  fresh.onOk();
  EXPECT_EQ(fresh.result(), QDialog::Accepted);
  EXPECT_EQ(fresh.m_name, HxString(L"second"));
}

TEST_F(MarkupViewsTest, LoadDialogListsSavedViewsLoadsAndDeletes)
{
  HxSkUILoadMarkupDlg dialog(markups);
  ASSERT_EQ(dialog.m_pList->count(), 2); // the temporary markup is never listed
  EXPECT_EQ(dialog.m_pList->item(0)->text(), QStringLiteral("first"));
  // Nothing is chosen yet: Delete does nothing.
  button(&dialog, "Delete")->click();
  EXPECT_EQ(dialog.m_pList->count(), 2);
  dialog.setCurrentMarkupEntity(dialog.m_pList->item(0));
  button(&dialog, "Delete")->click();
  EXPECT_EQ(dialog.m_pList->count(), 1);
  // Delete removes the entity from the database, not just its line from the list.
  EXPECT_TRUE(first.openObject().isNull());
  button(&dialog, "Load")->click(); // no current entry after a delete
  EXPECT_TRUE(dialog.m_loadedEntityId.isNull());
  // The second view has moved up to the first line.
  dialog.setCurrentMarkupEntity(dialog.m_pList->item(0));
  button(&dialog, "Load")->click();
  EXPECT_EQ(dialog.m_loadedEntityId, second);
}

TEST_F(MarkupViewsTest, ASavedViewBringsItsCameraBack)
{
  HxSkUIBaseView view(database, HxSkGsDeviceId());
  HxSkUIGeneralOptions general;
  // Without animation the camera is in place as soon as the restore returns, so its position can
  // be compared at once.
  general.m_useAnimation = false;
  view.setOptions(general, HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
  view.setupDevice();
  EXPECT_EQ(view.markupsModelId(), markups);
  const HxGePoint3d saved = view.getActiveSkViewPtr()->position();
  view.storeViewInMarkup(temp, HxString(L"third"));
  EXPECT_EQ(temp.openObject()->getName(), HxString(L"third"));
  view.getActiveSkViewPtr()->setView({5, 5, 5}, {0, 0, 0}, {0, 0, 1}, 3, 3);
  // No view was ever stored in this markup, so there is nothing to restore.
  EXPECT_FALSE(view.restoreViewFromMarkup(second));
  EXPECT_TRUE(view.restoreViewFromMarkup(temp));
  EXPECT_TRUE(view.getActiveSkViewPtr()->position().isEqualTo(saved));
}

TEST_F(MarkupViewsTest, ViewServicesAnswerTheExplorersAndTools)
{
  HxSkUIBaseView view(database, HxSkGsDeviceId());
  view.setupDevice();
  const HxSkModelId model = database.openObject()->findModel(L"Model");
  // Render modes of the views that show a model.
  bool other = true;
  // No view shows a null model, so the call returns false and leaves the argument as it was.
  EXPECT_FALSE(view.askRenderModes(HxSkModelId(), other));
  EXPECT_TRUE(other);
  view.getActiveSkViewPtr()->setRenderMode(HxSkGsView::kWireframe);
  EXPECT_TRUE(view.askRenderModes(model, other));
  EXPECT_FALSE(other);
  // A second view of the same model in another render mode is enough to turn the answer to true.
  auto second = view.deviceId().openObject(HxSk::kForWrite)->createView().openObject(HxSk::kForWrite);
  second->addModel(model);
  second->setRenderMode(HxSkGsView::kGouraudShaded);
  EXPECT_TRUE(view.askRenderModes(model, other));
  EXPECT_TRUE(other);

  struct Case
  {
    const char* name;
    int type;
  };
  // The extension decides, whatever its case. The names without a known type come last, so they
  // also show that the type found before is reset to 0.
  for (const Case& c : {Case{"a/b.LSF", 1}, Case{"x.dxf", 2}, Case{"m.Rfa", 8}, Case{"p.h5", 9}, Case{"k.ksf", 11},
                        Case{"", 0}, Case{"n.txt", 0}}) {
    view.writeFileType(QString::fromLatin1(c.name));
    EXPECT_EQ(view.sourceFileType(), c.type) << c.name;
  }

  // The file's record: its kind, and a total without the tessellation time.
  struct Times : HxSkUIDatabaseInfo
  {
  } times;
  // Each time fills its own decimal digit, so the total shows which ones were added: 654021 has 0
  // in the hundreds, where the 300 of the tessellation would be.
  times.setLoadingTime(1);
  times.setImportTime(20);
  times.setTessellationTime(300);
  times.setPXMCreationTime(4000);
  times.setComposingEntitiesTime(50000);
  view.setLoadTimes(times);
  HxSkUIDatabaseInfo info = view.getDatabaseInfo();
  info.m_vectorization = 600000;
  EXPECT_EQ(info.m_fileKind, int(HxSkDatabase::kNewDatabase));
  EXPECT_EQ(info.getTessellationTime(), 300);
  EXPECT_EQ(info.total(), 654021);

  // The scene graph is deferred only where the device uses it.
  auto device = view.deviceId().openObject(HxSk::kForWrite);
  for (bool sceneGraph : {false, true}) {
    device->setOption(HxSkGsDevice::UseSceneGraph, sceneGraph);
    device->setOption(HxSkGsDevice::DelaySceneGraphProc, false);
    view.stopSceneGraph();
    // Starts as the opposite of what is expected, so a query that leaves it untouched fails the
    // check.
    bool delayed = !sceneGraph;
    device->getOption(HxSkGsDevice::DelaySceneGraphProc, delayed);
    EXPECT_EQ(delayed, sceneGraph);
  }
}

TEST_F(MarkupViewsTest, ADeviceWhoseCameraWasNeverSetIsFramedAndAKeptCameraIsNot)
{
  auto db = database.openObject(HxSk::kForWrite);
  const HxSkModelId model = db->findModel(L"Model");
  for (bool keep : {false, true}) {
    auto device = db->createGsDevice(keep ? L"kept" : L"fresh").openObject(HxSk::kForWrite);
    auto gsView = device->createView().openObject(HxSk::kForWrite);
    gsView->addModel(model);
    // The only difference between the two passes: the kept device already has a camera at (0, 0,
    // 9) looking at the origin, and setupDevice must not replace it.
    if (keep)
      gsView->setView({0, 0, 9}, {0, 0, 0}, {0, 1, 0}, 7, 7);
    HxSkUIBaseView view(database, device->getId());
    view.setupDevice();
    const HxGePoint3d position = view.getActiveSkViewPtr()->position();
    // Framed: looking at the box centre (0.5, 0.5, 0.5) along the start direction (+Z).
    EXPECT_EQ(position.isEqualTo({0, 0, 9}), keep);
    EXPECT_EQ(view.getActiveSkViewPtr()->target().isEqualTo({0.5, 0.5, 0.5}), !keep);
  }
}

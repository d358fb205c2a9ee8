/*
 * Tests the dialog for highlight styles, its preview widget and the options page that opens it,
 * checking what reaches the view's database and when. The dialog and the preview work on styles of
 * their own, so most checks compare a style in the view's database before and after a button.
 * Widgets are found by their text or by a property and operated from code. Calls that open a modal
 * window block until it closes, so whatever answers the window has to be set up before the call.
 * The tests share a fixture with a new database and view for each run.
 */
#include "ViewerTestSupport.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkHighlightStyle.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIAppearanceParamsPage.h"
#include "tools/HxSkUIHighlightStylesDlg.h"
#include "tools/HxSkUIHighlightStylesPreview.h"
#include "view/HxSkUIBaseView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

class HighlightStylesDialogTest : public ViewerTest
{
protected:
  // The view is made from the database, so the library and the database come first. The model
  // stays empty because these tests look at styles, not at geometry.
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    database.openObject(HxSk::kForWrite)->createModel(L"Model");
    view = makeSetUpView(database);
  }
  // The view is released while the library is still initialized.
  void TearDown() override
  {
    view.reset();
    hxSkUninitialize();
  }

  HxSkHighlightStyleId style(const wchar_t* name) const
  {
    // Gives a null id when the database has no style of that name; the tests use this to tell
    // whether a style has been added or removed.
    return database.openObject()->findHighlightStyle(HxString(name));
  }
  static QSpinBox* facesTransparency(QWidget& dialog, int flag)
  {
    // The flag alone may not single out one box, so the range does the rest: a transparency runs
    // up to 255. Without a match the result is null, and callers use it directly, so the flag must
    // exist in the dialog.
    for (QSpinBox* box : dialog.findChildren<QSpinBox*>())
      if (box->property("PropertyFlag").toInt() == flag && box->maximum() == 255)
        return box;
    return nullptr;
  }
  static void select(HxSkUIHighlightStylesDlg& dialog, const QString& name)
  {
    // The name has to be in the list, because front() must not be called on an empty result.
    dialog.styleList()->setCurrentItem(dialog.styleList()->findItems(name, Qt::MatchExactly).front());
  }
  // Answers the name prompts in turn: each text, then the message box that follows a refusal.
  static void answerPrompts(const QStringList& names, QStringList* messages)
  {
    // The timer lives on the heap since it must go on after this function returns, while a prompt
    // blocks the caller. For the same reason the names are held by a shared pointer. The messages
    // list belongs to the caller and has to outlive the timer.
    auto* timer = new QTimer;
    auto pending = std::make_shared<QStringList>(names);
    QObject::connect(timer, &QTimer::timeout, [timer, pending, messages] {
      // Each tick deals with one window at most; a tick with no modal window open does nothing and
      // waits for the next.
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        *messages << box->text();
        box->accept();
      } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        // Takes one name for each prompt. The timer ends with the last name, so that name must be
        // one the dialog accepts: a message box after it would find nobody to close it.
        input->setTextValue(pending->takeFirst());
        input->accept();
        if (pending->isEmpty())
          timer->deleteLater();
      }
    });
    timer->start(10);
  }

  HxSkDatabaseId database;
  std::unique_ptr<HxSkUIBaseView> view;
};

TEST_F(HighlightStylesDialogTest, EditsReachTheViewOnOkOnly)
{
  const HxSkHighlightStyleId defaultStyle = style(L"Default");
  const std::uint8_t before = defaultStyle.openObject()->getFacesTransparency(HxSkHighlightStyle::k3DEntry);
  {
    // The second argument opens the dialog in 3D; a false there opens it in 2D.
    HxSkUIHighlightStylesDlg dialog(defaultStyle, true, view.get(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Highlight styles"));
    ASSERT_EQ(dialog.styleList()->count(), 2);
    EXPECT_EQ(dialog.styleList()->currentItem()->text(), QStringLiteral("Default"));
    // On Qt's weight scale from 0 to 99, 75 is QFont::Bold: the style the dialog was opened on
    // stands out in the list.
    EXPECT_EQ(dialog.styleList()->currentItem()->font().weight(), 75);
    EXPECT_FALSE(dialog.preview()->is2DMode());
    // The switch goes to 2D: the preview's style and the button's text follow.
    auto* toggle = findButton<QPushButton>(&dialog, QStringLiteral("Switch to 2D"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    EXPECT_TRUE(dialog.preview()->is2DMode());
    EXPECT_EQ(toggle->text(), QStringLiteral("Switch to 3D"));
    // Changes a value that the Cancel below has to throw away. Without an edit, the comparison
    // after the block would prove nothing.
    facesTransparency(dialog, 0x104)->setValue(100);
    EXPECT_EQ(dialog.preview()->styleNames(), QStringList{QStringLiteral("Default")});
    dialog.reject();
  }
  // The edit went to the dialog's copy, so the view's style still has its first value.
  EXPECT_EQ(defaultStyle.openObject()->getFacesTransparency(HxSkHighlightStyle::k3DEntry), before);

  HxSkUIHighlightStylesDlg dialog(defaultStyle, true, view.get(), nullptr);
  facesTransparency(dialog, 0x104)->setValue(100);
  findButton<QPushButton>(&dialog, QStringLiteral("Ok"))->click();
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  // The same edit as before, now confirmed. It also shows that the box with flag 0x104 stands for
  // the faces of the 3D entry.
  EXPECT_EQ(defaultStyle.openObject()->getFacesTransparency(HxSkHighlightStyle::k3DEntry), 100);
  // The id handed back belongs to the view's database, not to the copy edited in the dialog.
  EXPECT_EQ(dialog.currentStyle(), defaultStyle);
}

TEST_F(HighlightStylesDialogTest, OkRebuildsTheSceneWhenEdgesTurnToIsolines)
{
  // The check counts what a real drawing context releases, so without one the test is skipped
  // rather than failed.
  if (!view->context() || !view->context()->isValid())
    GTEST_SKIP() << "no GL context to draw into (the run under Xvfb has one)";
  ReleaseCountingDriver driver;
  const HxSkHighlightStyleId defaultStyle = style(L"Default");
  {
    // Starts with the 3D edges visible in mode 0 and the 3D top edges hidden, so the click below
    // is the one change that brings in isolines. The block ends the write access before the dialog
    // reads the style.
    auto s = defaultStyle.openObject(HxSk::kForWrite);
    s->setEdgesVisibility(HxSkHighlightStyle::k3DEntry, true);
    s->setEdgesVisibility(HxSkHighlightStyle::k3DTopEntry, false);
    s->setEdgesDrawMode(HxSkHighlightStyle::k3DEntry, 0);
  }
  HxSkUIHighlightStylesDlg dialog(defaultStyle, true, view.get(), nullptr);
  // The draw mode rows stand in entry order: 2D, 2D top, 3D, 3D top.
  QList<QRadioButton*> isolines;
  // findChildren gives the buttons in the order they were added to their parents, which is why an
  // index can stand for an entry.
  for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
    if (button->text() == QStringLiteral("Isolines"))
      isolines << button;
  // Asserted because isolines[2], the 3D entry, is used next.
  ASSERT_EQ(isolines.size(), 4);
  isolines[2]->click();
  findButton<QPushButton>(&dialog, QStringLiteral("Ok"))->click();
  EXPECT_EQ(defaultStyle.openObject()->getEdgesDrawMode(HxSkHighlightStyle::k3DEntry), 1);
  // One release means that the scene was rebuilt once, not left as it was and not rebuilt for each
  // changed property.
  EXPECT_EQ(driver.releases, 1);
}

TEST_F(HighlightStylesDialogTest, AddedStyleSurvivesTheSceneStream)
{
  HxSkUIHighlightStylesDlg dialog(style(L"Default"), true, view.get(), nullptr);
  QStringList messages;
  // An empty name and a taken one are refused before "Mine" is taken.
  answerPrompts({QString(), QStringLiteral("Stipple"), QStringLiteral("Mine")}, &messages);
  // Blocks in the name prompts until one is accepted; the timer started above answers them from
  // inside their event loops.
  dialog.addHighlightStyle();
  // Two refusals for three names, so "Mine" went through without a message.
  EXPECT_EQ(messages, (QStringList{QStringLiteral("Incorrect highlight style name"),
                                   QStringLiteral("Incorrect highlight style name")}));
  EXPECT_EQ(dialog.styleList()->currentItem()->text(), QStringLiteral("Mine"));
  // The new row exists in the dialog alone until the dialog is confirmed.
  EXPECT_TRUE(style(L"Mine").isNull()) << "not before Ok";
  dialog.okBtnClicked();
  ASSERT_FALSE(style(L"Mine").isNull());
  // After Ok the current style is the one created in the view's database, found here by its name.
  EXPECT_EQ(dialog.currentStyle(), style(L"Mine"));

  // Removes the directory and the saved file when the test ends.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("styles.lsf"));
  {
    // Stands ready before the save, as a modal window opened by it would block the test.
    ModalCloser closer;
    view->saveFile(path);
  }
  // Read into a separate database, so a style found there can only have come from the file.
  const HxSkDatabaseId reread = hxSkGetFactory().readFile(HxString(path.toStdWString()));
  ASSERT_FALSE(reread.isNull());
  EXPECT_FALSE(reread.openObject()->findHighlightStyle(HxString(L"Mine")).isNull());
}

// Remove takes the style from the view's database at once, and Cancel does not bring it
// back; a dialog opened on no style takes only the row out of its list.
TEST_F(HighlightStylesDialogTest, RemovalTakesTheStyleAtOnce)
{
  // The two ways to open the dialog and what each does to the view's database when Remove is
  // clicked.
  struct Case
  {
    const char* what;
    bool openedOnTheStyle;
    bool removed;
  };
  for (const Case& c : {Case{"opened on the style", true, true}, Case{"opened on none", false, false}}) {
    SCOPED_TRACE(c.what);
    HxSkHighlightStyleId mine;
    // Made anew in each round, since the first round removes it.
    database.openObject(HxSk::kForWrite)->createHighlightStyle(HxString(L"Mine"), HxSkHighlightStyleId(), mine);
    {
      HxSkUIHighlightStylesDlg dialog(c.openedOnTheStyle ? mine : HxSkHighlightStyleId(), true, view.get(), nullptr);
      select(dialog, QStringLiteral("Mine"));
      // Counted just before the click, so the check does not depend on how many styles are built
      // in.
      const int listed = dialog.styleList()->count();
      EXPECT_TRUE(findButton<QPushButton>(&dialog, QStringLiteral("Remove"))->isEnabled());
      findButton<QPushButton>(&dialog, QStringLiteral("Remove"))->click();
      EXPECT_EQ(dialog.styleList()->count(), listed - 1);
      // Checked while the dialog is still open, to tell removal on the click from removal on
      // closing.
      EXPECT_EQ(style(L"Mine").isNull(), c.removed) << "at once";
      findButton<QPushButton>(&dialog, QStringLiteral("Cancel"))->click();
    }
    EXPECT_EQ(style(L"Mine").isNull(), c.removed) << "Cancel does not bring it back";
    // In the second round the style is still in the database; it is taken out so that the dialog
    // below starts with the built-in styles alone.
    if (!style(L"Mine").isNull())
      database.openObject(HxSk::kForWrite)->removeHighlightStyle(style(L"Mine"));
  }
  // Built-in styles are reset, not removed.
  HxSkUIHighlightStylesDlg dialog(HxSkHighlightStyleId(), true, view.get(), nullptr);
  select(dialog, QStringLiteral("Default"));
  // The two buttons are checked together: for a built-in style one is off and the other on.
  EXPECT_FALSE(findButton<QPushButton>(&dialog, QStringLiteral("Remove"))->isEnabled());
  EXPECT_TRUE(findButton<QPushButton>(&dialog, QStringLiteral("Reset"))->isEnabled());
}

TEST_F(HighlightStylesDialogTest, PreviewSceneAndEdgesThatNeedRegeneration)
{
  // The preview has its own database, and its styles are looked up there instead of in the
  // fixture's database.
  HxSkUIHighlightStylesPreview preview(view.get(), nullptr);
  // A style set before the scene exists is taken by the device it makes.
  const HxSkHighlightStyleId own = preview.database().openObject()->findHighlightStyle(HxString(L"Default"));
  preview.setHighlightStyle(own);
  preview.initialize();
  EXPECT_EQ(preview.view().openObject()->getDevice().openObject()->getHighlightStyle(), own);
  ASSERT_FALSE(preview.view().isNull());
  EXPECT_FALSE(preview.view().openObject()->isHighlighted(preview.box()));
  // Called twice on purpose: asking for the highlight again must keep it on, not toggle it off.
  preview.updatePreview(true);
  preview.updatePreview(true);
  EXPECT_TRUE(preview.view().openObject()->isHighlighted(preview.box()));
  EXPECT_EQ(preview.styleNames(), QStringList{QStringLiteral("Default")});
  // Switching to 2D shows the 2D wireframe style and keeps the box highlighted.
  preview.set2DMode(true);
  EXPECT_TRUE(preview.is2DMode());
  EXPECT_EQ(preview.view().openObject()->getVisualStyle(),
            preview.database().openObject()->findVisualStyle(HxString(L"2dWireframe")));
  EXPECT_TRUE(preview.view().openObject()->isHighlighted(preview.box()));

  // Three styles to tell the conditions apart: mode 1 with visible edges, mode 2 with visible
  // edges, and mode 1 with hidden edges.
  HxSkHighlightStyleId isolines, contour, hidden;
  auto db = database.openObject(HxSk::kForWrite);
  db->createHighlightStyle(HxString(L"Isolines"), HxSkHighlightStyleId(), isolines);
  db->createHighlightStyle(HxString(L"Contour"), HxSkHighlightStyleId(), contour);
  db->createHighlightStyle(HxString(L"Hidden"), HxSkHighlightStyleId(), hidden);
  for (const auto& [id, mode] : {std::make_pair(isolines, 1), std::make_pair(contour, 2), std::make_pair(hidden, 1)}) {
    auto s = id.openObject(HxSk::kForWrite);
    s->setEdgesDrawMode(HxSkHighlightStyle::k3DEntry, std::uint8_t(mode));
    s->setEdgesVisibility(HxSkHighlightStyle::k3DEntry, id != hidden);
  }
  // Mode 1 with visible edges needs edges that the drawn scene may not have. Hidden edges need
  // none whatever their mode, and a null id counts as no need.
  EXPECT_TRUE(isHighlightStyleNeedNotExistingEdges(isolines));
  EXPECT_FALSE(isHighlightStyleNeedNotExistingEdges(hidden));
  EXPECT_FALSE(isHighlightStyleNeedNotExistingEdges(HxSkHighlightStyleId()));
  // Modes 1 and 2 differ, yet going between them asks for no regeneration; contour against the
  // unchanged Default style does.
  EXPECT_FALSE(isNeedRegen(isolines, contour));
  EXPECT_TRUE(isNeedRegen(contour, style(L"Default")));
}

TEST_F(HighlightStylesDialogTest, PreviewBuildsItsSceneOnItsFirstPaint)
{
  // The dialog paints its preview at once: the scene is there before the dialog shows.
  {
    HxSkUIHighlightStylesDlg dialog(style(L"Default"), false, view.get(), nullptr);
    HxSkUIHighlightStylesPreview* preview = dialog.preview();
    // The dialog was never shown, so the scene must have been built during its construction.
    EXPECT_TRUE(preview->isInitialized());
    ASSERT_FALSE(preview->view().isNull());
    EXPECT_TRUE(preview->is2DMode());
    EXPECT_EQ(preview->view().openObject()->getVisualStyle(),
              preview->database().openObject()->findVisualStyle(HxString(L"2dWireframe")));
  }

  HxSkUIHighlightStylesPreview preview(view.get(), nullptr);
  // The device paints the preview's native window: Qt has no engine to paint it with.
  EXPECT_EQ(preview.paintEngine(), nullptr);
  // Qt needs this attribute together with the null engine; otherwise it would paint the widget
  // through its own backing store.
  EXPECT_TRUE(preview.testAttribute(Qt::WA_PaintOnScreen));
  const HxSkHighlightStyleId own = preview.database().openObject()->findHighlightStyle(HxString(L"Default"));
  // Setting a style is remembered but must not build the scene, as the next two checks show.
  preview.setHighlightStyle(own);
  EXPECT_FALSE(preview.isInitialized());
  EXPECT_TRUE(preview.view().isNull());
  // The widget is never shown, so no paint would come by itself. sendEvent delivers at once and
  // does not take ownership, which lets the event live on the stack.
  QPaintEvent first(preview.rect());
  QCoreApplication::sendEvent(&preview, &first);
  EXPECT_TRUE(preview.isInitialized());
  ASSERT_FALSE(preview.view().isNull());
  EXPECT_EQ(preview.view().openObject()->getDevice().openObject()->getHighlightStyle(), own);
  // Later paints draw the scene the first one built.
  const HxSkGsViewId built = preview.view();
  QPaintEvent later(preview.rect());
  QCoreApplication::sendEvent(&preview, &later);
  // A new id here would mean that each paint builds another scene.
  EXPECT_EQ(preview.view(), built);
}

TEST_F(HighlightStylesDialogTest, AppearancePageEditRunsTheDialogAndReadsTheNamesAgain)
{
  HxSkUIAppearanceParamsPage page(HxSkUIAppearanceOptions(), view.get(), nullptr);
  // The page offers the button when it is given a view; its edits go to that view's database.
  auto* edit = findButton<QPushButton>(&page, QStringLiteral("Edit"));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->isEnabled());
  // The style names sit in whichever combo box lists "Stipple". The cast on the last return gives
  // both returns the same type, as a lambda without a stated return type requires.
  auto* names = page.findChildren<QComboBox*>().size() ? [&] {
    for (QComboBox* combo : page.findChildren<QComboBox*>())
      if (combo->findText(QStringLiteral("Stipple")) >= 0)
        return combo;
    return static_cast<QComboBox*>(nullptr);
  }() : nullptr;
  ASSERT_NE(names, nullptr);
  names->setCurrentText(QStringLiteral("Stipple"));
  // A style appears behind the page's back while the dialog runs; Ok there keeps "Stipple".
  QTimer::singleShot(0, [this] {
    // Runs in the event loop of the open dialog, because click() below does not return before the
    // dialog closes.
    HxSkHighlightStyleId added;
    database.openObject(HxSk::kForWrite)->createHighlightStyle(HxString(L"Later"), HxSkHighlightStyleId(), added);
  });
  {
    // Set up before the click, since nothing after it runs while the dialog is open.
    ModalCloser closer;
    edit->click();
    EXPECT_EQ(closer.texts(), QStringList{QStringLiteral("Highlight styles")});
  }
  // The page knew nothing of this style, so finding it shows that the names were read from the
  // database again.
  EXPECT_GE(names->findText(QStringLiteral("Later")), 0);
  // Refilling the list must put the earlier choice back instead of falling to the first entry.
  EXPECT_EQ(names->currentText(), QStringLiteral("Stipple"));
}

} // namespace

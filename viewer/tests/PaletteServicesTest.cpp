// What the explorers tell the properties panel beside them, and the general options they
// follow, seen through the main window.
#include "MainWindowTestSupport.h"

#include "app/ChooseAnswerGate.h"
#include "app/HfnViewerMainWindow.h"
#include "app/HxSkUIPalettePanel.h"
#include "common/ViewerSettings.h"
#include "explorer/HxSkUIBaseObjectExplorer.h"
#include "explorer/HxSkUILumisteObjectExplorer.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/HxSkModel.h"
#include "params/import/HxSkUIImportParameters.h"
#include "params/options/HxSkUICommonParamsDlg.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGeneralParamsPage.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "view/HxSkUIBaseView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// Fixture for tests that work on the palette beside the view. The palette pointer stays null until
// createWindowWithPalette() has run, and firstEntity() needs a file open as well, since it goes
// through the current view.
class PaletteServicesTest : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    // Written after the base set-up and before a test creates its window or opens its OBJ file, so
    // the value is already stored by then.
    ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  }

  // Returns void because ASSERT_NE leaves the function with a plain return.
  void createWindowWithPalette()
  {
    createWindow();
    palette = window->findChild<HxSkUIPalettePanel*>();
    ASSERT_NE(palette, nullptr);
  }

  // OBJ counts vertices from 1, so "f 1 2 3 4" joins (0,0,0), (1,0,0), (1,1,0) and (0,1,0) into
  // one square face.
  QString quadFile() { return writeFile("quad.obj", "o Quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"); }

  // Takes the first entity of the first model that has one; a model without entities is passed
  // over. A drawing with none gives a null id, which is why the callers assert on isNull() before
  // they emit it.
  HxSkEntityId firstEntity() const
  {
    const auto db = window->currentView()->databaseId().openObject();
    for (const HxSkModelId& model : db->getModels())
      for (const HxSkEntityId& entity : model.openObject()->getEntities())
        return entity;
    return HxSkEntityId();
  }

  // Borrowed: findChild() finds it among the window's descendants, so it must not be deleted here.
  HxSkUIPalettePanel* palette = nullptr;
};

TEST_F(PaletteServicesTest, ThePickAndServiceSignalsOfTheExplorerReachTheScenePanel)
{
  createWindowWithPalette();
  open(quadFile());
  HxSkUIBaseObjectExplorer* explorer = palette->explorer();
  ASSERT_NE(explorer, nullptr);
  HxSkUILumisteObjectProperties* panel = window->sceneProperties();
  const HxSkEntityId entity = firstEntity();
  ASSERT_FALSE(entity.isNull());

  // A pick in the view tells its entity through showEntityInfo: the page follows it.
  explorer->setCurrentItem(explorer->rootItem());
  // Fixes the starting point: the page shows the database, so the change to an entity below can
  // only come from the signal.
  ASSERT_EQ(panel->currentKind(), kBrowserDatabase);
  emit explorer->showEntityInfo(entity, kBrowserEntity);
  EXPECT_EQ(panel->currentKind(), kBrowserEntity);

  // Spying starts after the pick, so a repaint caused by the pick is not counted with the one that
  // regenSg() asks for.
  QSignalSpy repaint(panel, &HxSkUILumisteObjectProperties::updateViewer);
  emit explorer->regenSg();
  EXPECT_EQ(repaint.count(), 1);

  QTabWidget* tabs = palette->propertiesTabs();
  // Switched off first: a tab that was enabled from the start would pass the second check even if
  // the signal were not connected.
  emit explorer->enableLumistePropertiesTabSg(false);
  EXPECT_FALSE(tabs->isTabEnabled(0));
  emit explorer->enableLumistePropertiesTabSg(true);
  EXPECT_TRUE(tabs->isTabEnabled(0));

  emit explorer->setEmptySg();
  EXPECT_EQ(panel->tree()->topLevelItemCount(), 0);
}

TEST_F(PaletteServicesTest, AnExplorerWiredByTheCallerReachesThePanels)
{
  createWindowWithPalette();
  open(quadFile());
  HxSkUILumisteObjectProperties* panel = window->sceneProperties();
  const HxSkEntityId entity = firstEntity();
  ASSERT_FALSE(entity.isNull());
  HxSkUILumisteObjectExplorer own;
  // The explorer made by this test is unknown to the palette until this call. The checks below
  // then cover the same routes as for the palette's own explorer.
  palette->connectExplorer(&own);
  emit own.showEntityInfo(entity, kBrowserEntity);
  EXPECT_EQ(panel->currentKind(), kBrowserEntity);
  QSignalSpy repaint(panel, &HxSkUILumisteObjectProperties::updateViewer);
  emit own.regenSg();
  // Exactly one: a signal connected twice would repaint twice and give 2.
  EXPECT_EQ(repaint.count(), 1);
}

TEST_F(PaletteServicesTest, IsolatePerSessionReachesTheExplorerAndTheView)
{
  HxSkUIGeneralOptions stored;
  // Loads the stored options before changing one flag, so that writing them back leaves the others
  // as they were. It has to happen before the window is created, because the window hands the flag
  // over at start.
  stored.loadFromRegister(QString(), false);
  stored.m_isolateHide = false;
  stored.writeInRegister(QString());
  createWindowWithPalette();
  open(quadFile());
  ASSERT_NE(palette->explorer(), nullptr);
  EXPECT_FALSE(palette->explorer()->getPerSession()) << "the stored flag is handed over at start";

  // The Options dialog switches it on: the explorer and the view's select dragger follow.
  QTimer::singleShot(0, [] {
    // Runs inside the dialog's own event loop: the zero timer is queued before
    // onPreferenceMenuClick() opens the modal dialog and fires once that loop turns. Without a
    // dialog of this type there is nothing to answer.
    auto* dialog = qobject_cast<HxSkUICommonParamsDlg*>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    for (QCheckBox* box : dialog->generalPage()->findChildren<QCheckBox*>())
      if (box->text() == QLatin1String("Isolate/Hide per session"))
        box->setChecked(true);
    // The page commits through okSl(), and reject() then merely closes the dialog. The checks
    // after the call show that the committed flag survives the rejection.
    dialog->generalPage()->okSl();
    dialog->reject();
  });
  window->onPreferenceMenuClick();
  EXPECT_TRUE(window->generalOptions().m_isolateHide);
  EXPECT_TRUE(palette->explorer()->getPerSession());
  EXPECT_TRUE(window->currentView()->getGeneralOptions().m_isolateHide);
}

TEST_F(PaletteServicesTest, ImportDialogsGoWhenAnswered)
{
  createWindowWithPalette();
  for (bool accept : {true, false}) {
    // Must exist before the dialog opens, as the call below does not come back until the dialog is
    // answered. A fresh closer per round gives one accepted and one rejected dialog.
    ModalCloser closer(accept);
    window->showImportParamsDlg(QStringLiteral("OBJ"));
  }
  // Lets pending events run before the window's children are searched for leftover dialogs.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->findChildren<HxSkUIImportParameters*>().isEmpty());
}

TEST(ChooseAnswerGate, WaitsForTheAnswerOfItsOwnRequest)
{
  // An answer given before the wait began is not lost.
  ChooseAnswerGate gate;
  // Asked, answered and awaited on one thread: if the gate forgot the early answer,
  // waitForAnswer() would block here with nobody left to release it.
  gate.ask();
  gate.answer();
  gate.waitForAnswer();

  // A new request does not take the previous answer for its own.
  gate.ask();
  // Atomic because the worker writes it while this thread reads it.
  std::atomic<bool> returned{false};
  std::unique_ptr<QThread> worker(QThread::create([&] {
    gate.waitForAnswer();
    returned = true;
  }));
  worker->start();
  // Gives the worker 50 ms to slip through on the first request's answer, which is what the next
  // check rules out.
  QTest::qWait(50);
  EXPECT_FALSE(returned.load());
  gate.answer();
  // Bounded at five seconds, so a worker that is never released fails the test instead of hanging
  // it.
  ASSERT_TRUE(worker->wait(5000));
  EXPECT_TRUE(returned.load());
}

} // namespace

#include "ViewerTestSupport.h"

#include "app/HfnViewerMainWindow.h"
#include "app/HxSkViewerRecentFilesMenu.h"
#include "app/StringConversion.h"
#include "app/ThreadWorker.h"
#include "app/Viewer.h"
#include "kit/HxRxDynamicLinker.h"
#include "app/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "view/HxSkUIBaseView.h"

#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <thread>

namespace {

class MainWindowTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    // The tests open files without the import dialogs in the way.
    ViewerSettings().setValue("settings/import_params/stl/flag", 8 | 3);
    ViewerSettings().setValue("settings/import_params/upc/flag", 1);
    ViewerSettings().setValue("settings/import_params/dwg/flag", 4);
    window = std::make_unique<HfnViewerMainWindow>(kSceneExplorerMode);
  }

  void TearDown() override
  {
    window.reset();
    hxSkUninitialize();
  }

  QString writeFile(const QString& name, const QByteArray& bytes)
  {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }

  QString xyzFile(const QString& name, int points)
  {
    QByteArray text;
    for (int i = 0; i < points; ++i)
      text += QByteArray::number(i % 97) + " " + QByteArray::number(i % 31) + " " +
              QByteArray::number(i % 7) + "\n";
    return writeFile(name, text);
  }

  // Waits for the queue to drain; answers the texts of the message boxes shown meanwhile.
  QStringList openAndWait(const QStringList& paths)
  {
    ModalCloser closer;
    for (const QString& path : paths)
      window->openFile(path);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
    QCoreApplication::processEvents();
    return closer.texts();
  }

  int tabCount() const { return window->fileTabs()->count(); }
  static std::size_t databaseCount() { return hxSkGetFactory().getDatabases().size(); }

  QTemporaryDir dir;
  std::unique_ptr<HfnViewerMainWindow> window;
};

const QString kSample = QStringLiteral(HFN_SOURCE_DIR "/viewer/resources/samples/sample.stl");

TEST_F(MainWindowTest, OpensStlXyzAndTheSceneStreamItWrote)
{
  EXPECT_TRUE(openAndWait({kSample, xyzFile("cloud.xyz", 50)}).isEmpty());
  ASSERT_EQ(tabCount(), 2);
  EXPECT_EQ(window->fileTabs()->tabText(0), "sample.stl");
  EXPECT_EQ(window->fileTabs()->tabText(1), "cloud.xyz");
  EXPECT_NE(window->currentView(), nullptr);

  const QString lsf = dir.filePath("cloud.lsf");
  window->viewer()->activeDatabase().openObject()->writeFile(toHxString(lsf));
  EXPECT_TRUE(openAndWait({lsf}).isEmpty());
  ASSERT_EQ(tabCount(), 3);
  EXPECT_EQ(window->recentFilesMenu()->files().first(), QFileInfo(lsf).absoluteFilePath());
  EXPECT_EQ(window->recentFilesMenu()->files().size(), 3);
}

TEST_F(MainWindowTest, FailedLoadsReportTheSystemsMessagesAndOpenNothing)
{
  struct Case { const char* name; QByteArray bytes; const char* expected; };
  const Case cases[] = {
    {"damaged.lsf", QByteArray("LSF\x01 this is not a scene stream", 31), "Error: Can't load the file"},
    {"plan.dwg", QByteArray("AC1032 pretend drawing"),
     "The import module or some of the modules which are need for the import module is missed."},
    {"missing.stl", QByteArray(), "Error: "},
  };
  for (const Case& c : cases) {
    QString path = writeFile(c.name, c.bytes);
    if (c.bytes.isEmpty())
      QFile::remove(path);
    const QStringList shown = openAndWait({path});
    ASSERT_EQ(shown.size(), 1) << c.name;
    EXPECT_TRUE(shown.first().startsWith("Error: ")) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(c.expected)) << shown.first().toStdString();
  }
  EXPECT_EQ(tabCount(), 0);
  EXPECT_EQ(databaseCount(), 0u);
}

TEST_F(MainWindowTest, FilesOpenedDuringALoadAreQueuedInOrder)
{
  const QString big = xyzFile("big.xyz", 20000);
  const QString second = xyzFile("second.xyz", 10);
  window->openFile(big);
  window->openFile(second);
  window->openFile(kSample);
  EXPECT_EQ(window->pendingFiles(), QStringList({second, kSample}));
  openAndWait({});
  ASSERT_EQ(tabCount(), 3);
  EXPECT_EQ(window->fileTabs()->tabText(0), "big.xyz");
  EXPECT_EQ(window->fileTabs()->tabText(1), "second.xyz");
  EXPECT_EQ(window->fileTabs()->tabText(2), "sample.stl");
}

TEST_F(MainWindowTest, ClosingCancelsTheRunningLoadAndLeavesNoDatabase)
{
  window->openFile(xyzFile("big.xyz", 200000));
  window->openFile(kSample);
  EXPECT_TRUE(window->isLoading());
  window->close();
  EXPECT_FALSE(window->isLoading());
  EXPECT_TRUE(window->pendingFiles().isEmpty());
  QTest::qWait(50);
  EXPECT_EQ(tabCount(), 0);
  EXPECT_EQ(databaseCount(), 0u);
}

TEST_F(MainWindowTest, ShutDownReleasesDatabasesAndStartupModules)
{
  openAndWait({kSample});
  EXPECT_EQ(databaseCount(), 1u);
  const std::vector<HxString> loaded = window->viewer()->loadedModules();
  window.reset();
  EXPECT_EQ(databaseCount(), 0u);
  for (const HxString& name : loaded)
    EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(name)) << toQString(name).toStdString();
  EXPECT_EQ(ThreadWorker::instance(), nullptr);
}

TEST_F(MainWindowTest, RejectedChooseDialogEmptiesTheOfferedItems)
{
  for (bool accept : {false, true}) {
    HxSkFilerFeedbackForChooseObject request(L"Choose views");
    request.getFilerFeedbackItemForChooseArrayPtr()->push_back({L"Sheets\\A-101", true});
    request.getFilerFeedbackItemForChooseArrayPtr()->push_back({L"3D", false});
    ModalCloser closer(accept);
    std::thread importer([&request] { HfnViewerMainWindow::callChooseDialog(request); });
    // The importer waits until the dialog on this thread has been answered.
    while (!QTest::qWaitFor([&] { return !closer.texts().isEmpty(); }, 50))
      ;
    importer.join();
    EXPECT_EQ(closer.texts().first(), "Choose views");
    EXPECT_EQ(request.getFilerFeedbackItemForChooseArray().size(), accept ? 2u : 0u);
  }
}

} // namespace

#include "MainWindowTestSupport.h"
#include "ThreadStarts.h"

#include "app/ApplicationStartup.h"
#include "app/EarlyFileLoad.h"
#include "app/FileLoadTaskImpl.h"
#include "app/ThreadWorker.h"
#include "app/Viewer.h"
#include "common/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkShellData.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

namespace {

const QString kSlab =
    QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_standard_case--Slab_standard_case.ifc");

// What the window shows of the file it opened, and what it said on the way.
struct Shown
{
  QStringList texts; // dialog titles and messages, in order
  int tabs = 0;
  std::size_t entities = 0;
  std::size_t triangles = 0;
  std::size_t trees = 0;
  std::size_t databases = 0;

  bool operator==(const Shown& o) const
  {
    return texts == o.texts && tabs == o.tabs && entities == o.entities && triangles == o.triangles &&
           trees == o.trees && databases == o.databases;
  }
};

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
  return out << "[" << s.texts.join('|').toStdString() << "] tabs " << s.tabs << " entities " << s.entities
             << " triangles " << s.triangles << " trees " << s.trees << " databases " << s.databases;
}

// The window is made as the program makes it: in the source-tree mode, its dialogs shown.
class EarlyFileLoadTest : public MainWindowTestBase
{
protected:
  // Opens the file in a new window, handing it the early import first when there is one,
  // and accepts every dialog as it comes up.
  Shown openInNewWindow(const QString& path, std::unique_ptr<EarlyFileLoad> early = nullptr)
  {
    window.reset();
    window = std::make_unique<HfnViewerMainWindow>(kPxmExplorerMode);
    window->setEarlyLoad(std::move(early));
    Shown shown;
    {
      ModalCloser closer;
      window->openFile(path);
      EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 20000));
      QCoreApplication::processEvents();
      shown.texts = closer.texts();
    }
    shown.tabs = window->fileTabs()->count();
    shown.databases = hxSkGetFactory().getDatabases().size();
    const HxSkDatabaseId db = window->viewer()->activeDatabase();
    if (shown.tabs == 0 || db.isNull())
      return shown;
    shown.trees = db.openObject()->getPXMTreeStorages().size();
    for (const HxSkModelId& model : db.openObject()->getModels())
      for (const HxSkEntityId& entity : model.openObject()->getEntities()) {
        ++shown.entities;
        for (const HxSkGeometryDataId& geometry : entity.openObject()->getGeometryDataList())
          if (const auto shell = geometry.openAsShell(); !shell.isNull())
            shown.triangles += shell->getFacesCount();
      }
    return shown;
  }

  static std::unique_ptr<EarlyFileLoad> startEarly(const QString& path)
  {
    return EarlyFileLoad::startFor({QStringLiteral("HFNViewer"), path}, true);
  }
};

// The early import is taken over, not repeated: the file is gone by the time the window
// opens it, and the window still shows what it held, exactly as a window that imported it
// itself, with the same dialog. The stored options the dialog offers are the import's.
TEST_F(EarlyFileLoadTest, TheWindowTakesOverTheImportMadeWithTheOptionsItsDialogOffers)
{
  struct Case
  {
    const char* name;
    QList<QPair<const char*, QVariant>> stored;
  };
  const Case cases[] = {
      {"nothing stored", {}},
      {"options stored",
       {{"deviation", 0.123456789},
        {"minpercircle", 12u},
        {"threadscount", 9u},
        {"default_color", qulonglong(0x00336699)},
        {"usecustombg", true},
        {"need_collect_pxm_prop", true},
        {"loading_with_validation", true}}},
      {"dialog turned off", {{"dontshow", true}, {"deviation", 50.0}}},
  };
  for (const Case& c : cases) {
    ViewerSettings().clear();
    for (const auto& [key, value] : c.stored)
      ViewerSettings().setValue(QStringLiteral("settings/import_params/ifc/") + key, value);
    const QString path = dir.filePath(QStringLiteral("model.ifc"));
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(kSlab, path));
    const Shown imported = openInNewWindow(path);
    ASSERT_EQ(imported.tabs, 1) << c.name << ": " << imported;
    EXPECT_GT(imported.triangles, 0u) << c.name;

    std::unique_ptr<EarlyFileLoad> early = startEarly(path);
    ASSERT_NE(early, nullptr) << c.name;
    EXPECT_NO_THROW(early->finish()) << c.name;
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(openInNewWindow(path, std::move(early)), imported) << c.name;
  }
}

// Options changed after the early import began make the open import anew with them, and
// the early import's database is not left behind.
TEST_F(EarlyFileLoadTest, AnOpenWithOtherOptionsImportsAnew)
{
  ViewerSettings().setValue("settings/import_params/ifc/deviation", 50.0);
  const Shown coarse = openInNewWindow(kSlab);
  ViewerSettings().setValue("settings/import_params/ifc/deviation", 0.5);
  std::unique_ptr<EarlyFileLoad> early = startEarly(kSlab);
  ASSERT_NE(early, nullptr);
  ViewerSettings().setValue("settings/import_params/ifc/deviation", 50.0);
  const Shown shown = openInNewWindow(kSlab, std::move(early));
  EXPECT_EQ(shown, coarse);
  EXPECT_EQ(shown.databases, 1u);

  // The early import was the finer one it was asked for.
  ViewerSettings().setValue("settings/import_params/ifc/deviation", 0.5);
  const Shown fine = openInNewWindow(kSlab, startEarly(kSlab));
  EXPECT_LT(coarse.triangles, fine.triangles);
}

// A file that cannot be imported gives the message a window's own open gives, before any
// dialog asks for its options, and leaves nothing open.
TEST_F(EarlyFileLoadTest, AFileThatCannotBeImportedGivesTheSameMessage)
{
  const QString missing = dir.filePath(QStringLiteral("missing.ifc"));
  const QString noise = dir.filePath(QStringLiteral("noise.ifc"));
  QFile file(noise);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("\x8f\x02\xd7\x11\x00\xfe\x5a\x93", 8));
  file.close();
  for (const QString& path : {missing, noise}) {
    const Shown own = openInNewWindow(path);
    ASSERT_EQ(own.texts.size(), 1) << own;
    EXPECT_TRUE(own.texts.last().startsWith("Error: Can't load the file")) << own;
    EXPECT_EQ(own.tabs, 0);
    EXPECT_EQ(openInNewWindow(path, startEarly(path)), own);
  }
}

// Only a run that opens files starts an import, and only for its first file when that is
// an IFC file; another file opened first leaves the early import waiting for its own open.
TEST_F(EarlyFileLoadTest, StartsOnlyForTheFirstFileOfARunWhenItIsAnIfcFile)
{
  const struct
  {
    QStringList arguments;
    bool starts;
  } cases[] = {
      {{"--version", kSlab}, false}, {{"--help"}, false},         {{"--no-such-option", kSlab}, false}, {{}, false},
      {{"plan.stl", kSlab}, false},  {{kSlab, "plan.stl"}, true},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<EarlyFileLoad> early = EarlyFileLoad::startFor(QStringList{"HFNViewer"} + c.arguments, true);
    EXPECT_EQ(early != nullptr, c.starts) << c.arguments.join(' ').toStdString();
    if (early) {
      EXPECT_EQ(early->filePath(), kSlab);
    }
  }

  const QString stl = QStringLiteral(HFN_SOURCE_DIR "/viewer/resources/samples/sample.stl");
  ViewerSettings().setValue("settings/import_params/stl/flag", 8 | 3);
  window = std::make_unique<HfnViewerMainWindow>(kPxmExplorerMode);
  window->setEarlyLoad(startEarly(kSlab));
  open(stl);
  ModalCloser closer;
  window->openFile(kSlab);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 20000));
  QCoreApplication::processEvents();
  EXPECT_EQ(closer.texts(), QStringList{"IFC import parameters"});
  EXPECT_EQ(window->fileTabs()->count(), 2);
}

// Where the system starts no thread, the first file is not imported ahead (the window's open
// imports it) and the window's open says it cannot load the file, instead of waiting for a
// thread that never started; once threads start again, the file opens as before.
TEST_F(EarlyFileLoadTest, AnOpenWithoutAThreadSaysSoAndTheWindowGoesOn)
{
  const Shown own = openInNewWindow(kSlab);
  ASSERT_EQ(own.tabs, 1) << own;
  Shown refused;
  {
    const RefusedThreadStarts refusal(0);
    EXPECT_EQ(startEarly(kSlab), nullptr);
    refused = openInNewWindow(kSlab);
    EXPECT_GT(refusal.refused(), 0);
  }
  EXPECT_EQ(refused.texts,
            (QStringList{"IFC import parameters", QStringLiteral("Error: ") + ThreadWorker::kCannotStartText}));
  EXPECT_EQ(refused.tabs, 0);
  EXPECT_EQ(refused.databases, 0u);
  EXPECT_EQ(openInNewWindow(kSlab, startEarly(kSlab)), own);
}

// The program's own event loop runs while the window, made as the program makes it and not
// shown yet, opens a command-line file: accepting or cancelling its import dialog, or a file
// that fails, never ends the program; closing the window does, with code 0.
TEST_F(EarlyFileLoadTest, TheImportDialogOfACommandLineFileNeverEndsTheProgram)
{
  const QString truncated = writeFile(QStringLiteral("cut.ifc"), QByteArray("ISO-10303-21;\nHEADER;\nFILE_DESC"));
  const struct
  {
    const char* name;
    QString path;
    bool accept;
    bool early;
    int tabs;
  } cases[] = {
      {"accepted", kSlab, true, false, 1},
      {"accepted, imported ahead", kSlab, true, true, 1},
      {"cancelled, imported ahead", kSlab, false, true, 0},
      {"a file that fails", truncated, true, false, 0},
  };
  constexpr int kWentOn = 7;
  for (const auto& c : cases) {
    window = std::make_unique<HfnViewerMainWindow>(kPxmExplorerMode);
    window->setEarlyLoad(c.early ? startEarly(c.path) : nullptr);
    ApplicationStartup::endWithMainWindow(*qApp, *window);
    ASSERT_FALSE(window->isVisible());
    ModalCloser closer(c.accept);
    QTimer::singleShot(0, window.get(), [&] { window->openFile(c.path); });
    // Well after the dialog was answered and the load ended, the test ends the loop itself.
    QTimer check;
    QElapsedTimer idle, run;
    idle.start();
    run.start();
    QObject::connect(&check, &QTimer::timeout, [&] {
      if (window->isLoading() || closer.texts().isEmpty() || QApplication::activeModalWidget())
        idle.restart();
      else if (idle.elapsed() > 500)
        QCoreApplication::exit(kWentOn);
      if (run.elapsed() > 30000)
        QCoreApplication::exit(-1);
    });
    check.start(20);
    EXPECT_EQ(QCoreApplication::exec(), kWentOn) << c.name;
    // Its next shot would end the loop below with kWentOn before the close had ended it.
    check.stop();
    EXPECT_FALSE(closer.texts().isEmpty()) << c.name;
    EXPECT_EQ(window->fileTabs()->count(), c.tabs) << c.name;

    window->show();
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kWentOn); });
    // Only a safety net: a loaded machine may take seconds to show and close the window.
    guard.start(30000);
    EXPECT_EQ(QCoreApplication::exec(), 0) << c.name << ": closing the window ends the program";
    window.reset();
  }
  qApp->setQuitOnLastWindowClosed(true);
}

} // namespace

/*
 * Brings the SDK up before and down after a main-window test, and lets the test make the window,
 * load a file and write one.
 */
#include "MainWindowTestSupport.h"

#include "lumiste/HxSkFactory.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

void MainWindowTestBase::SetUp()
{
  ViewerTest::SetUp();
  hxSkInitialize();
}

void MainWindowTestBase::TearDown()
{
  // The window goes first, while the SDK is still up.
  window.reset();
  hxSkUninitialize();
}

void MainWindowTestBase::createWindow()
{
  window = std::make_unique<HfnViewerMainWindow>(kSceneExplorerMode);
}

void MainWindowTestBase::open(const QString& path)
{
  // Stands before openFile, so a dialog raised during the load is covered as well.
  ModalCloser closer;
  window->openFile(path);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 20000));
  QCoreApplication::processEvents();
  ASSERT_TRUE(closer.texts().isEmpty()) << closer.texts().join('|').toStdString();
}

QString MainWindowTestBase::writeFile(const QString& name, const QByteArray& bytes)
{
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  EXPECT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
  return path;
}

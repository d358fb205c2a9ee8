#pragma once

#include "ViewerTestSupport.h"

#include "app/HfnViewerMainWindow.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A test around the main window in scene explorer mode: the SDK is set up for each test
// and a temporary folder holds its files. The test makes the window once its settings
// are in place.
class MainWindowTestBase : public ViewerTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  void createWindow();
  // Opens the file and waits for it to load; no dialog or message may come up.
  void open(const QString& path);
  // Writes the bytes to a file of that name in the test's folder; the file's path.
  QString writeFile(const QString& name, const QByteArray& bytes);

  QTemporaryDir dir;
  std::unique_ptr<HfnViewerMainWindow> window;
};

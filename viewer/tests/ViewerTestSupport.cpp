#include "ViewerTestSupport.h"

#include "app/ViewerSettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// Runs before main(): QSettings reads XDG_CONFIG_HOME once per process.
struct IsolatedEnvironment
{
  QTemporaryDir configHome;
  IsolatedEnvironment()
  {
    setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
};

IsolatedEnvironment& environment()
{
  static IsolatedEnvironment env;
  return env;
}

const bool kEnvironmentReady = (environment(), true);

QApplication& application()
{
  static int argc = 1;
  static char name[] = "viewer_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

} // namespace

void ViewerTest::SetUp()
{
  (void)kEnvironmentReady;
  application();
  ViewerSettings().clear();
}

QString ViewerTest::testDataPath(const QString& name)
{
  return QStringLiteral(HFN_TEST_DATA_DIR "/") + name;
}

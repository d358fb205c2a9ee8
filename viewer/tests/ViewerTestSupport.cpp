#include "ViewerTestSupport.h"

#include "app/ViewerResources.h"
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
  initViewerResources();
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

#include <QDialog>
#include <QMessageBox>
#include <QTimer>

ModalCloser::ModalCloser(bool accept) : m_accept(accept), m_timer(new QTimer)
{
  QObject::connect(m_timer, &QTimer::timeout, [this] { poll(); });
  m_timer->start(10);
}

ModalCloser::~ModalCloser()
{
  delete m_timer;
}

void ModalCloser::poll()
{
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal)
    return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    m_texts << box->text();
    box->accept();
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    m_texts << dialog->windowTitle();
    m_accept ? dialog->accept() : dialog->reject();
  }
}

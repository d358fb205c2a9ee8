#include "ViewerTestSupport.h"

#include "app/ApplicationStartup.h"
#include "app/ViewerResources.h"
#include "common/ViewerSettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Mesa unloads its DRI driver when the application's display closes after the tests,
// and the blocks the driver keeps for its lifetime then look leaked, with no name left
// to match a suppression by. Pinning the driver keeps them reachable until the end.
class KeepGlDriversLoaded : public ::testing::Environment
{
public:
  void TearDown() override { dl_iterate_phdr(&pin, nullptr); }

private:
  static int pin(dl_phdr_info* info, size_t, void*)
  {
    const char* name = info->dlpi_name;
    const size_t length = name ? std::strlen(name) : 0;
    if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0)
      dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
  }
};

::testing::Environment* const kKeepGlDriversLoaded = ::testing::AddGlobalTestEnvironment(new KeepGlDriversLoaded);
#endif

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

QApplication* s_application = nullptr;

QApplication& application()
{
  static int argc = 1;
  static char name[] = "viewer_tests";
  static char* argv[] = {name, nullptr};
  // The windows are made as the program makes them.
  if (!s_application) {
    ApplicationStartup::useRasterWindowSurfaces();
    s_application = new QApplication(argc, argv);
  }
  initViewerResources();
  return *s_application;
}

// The application ends with the tests, not among the static objects at exit: its clean-up
// routines use Qt's own globals, which may be gone by then (a crash after the last test
// that showed a GL view inside the main window).
class EndApplication : public ::testing::Environment
{
public:
  void TearDown() override
  {
    delete s_application;
    s_application = nullptr;
  }
};

::testing::Environment* const kEndApplication = ::testing::AddGlobalTestEnvironment(new EndApplication);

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

ModalCloser::ModalCloser(QMessageBox::StandardButton answer) : ModalCloser(true)
{
  m_answer = answer;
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
    if (QAbstractButton* button = box->button(m_answer))
      button->click();
    else
      box->accept();
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    m_texts << dialog->windowTitle();
    m_accept ? dialog->accept() : dialog->reject();
  }
}

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkModel.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGridOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"
#include "view/HxSkUIBaseView.h"

HxSkEntityId appendCubeShell(HxSkEntityContainer& model, const wchar_t* name, double lo, double hi)
{
  const HxSkEntityId e = model.appendEntity(name);
  std::vector<HxGePoint3d> v;
  for (int k = 0; k < 8; ++k)
    v.emplace_back(k & 1 ? hi : lo, k & 2 ? hi : lo, k & 4 ? hi : lo);
  e.openObject(HxSk::kForWrite)->appendShell(v, {4, 0, 2, 3, 1, 4, 4, 5, 7, 6, 4, 0, 1, 5, 4,
                                                 4, 2, 6, 7, 3, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5});
  return e;
}

std::unique_ptr<HxSkUIBaseView> makeSetUpView(const HxSkDatabaseId& database)
{
  auto view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
  view->setOptions(HxSkUIGeneralOptions(), HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
  view->resize(400, 300);
  view->setupDevice();
  return view;
}

QTreeWidgetItem* childStartingWith(QTreeWidgetItem* item, const QString& text)
{
  for (int i = 0; item && i < item->childCount(); ++i)
    if (item->child(i)->text(0).startsWith(text))
      return item->child(i);
  return nullptr;
}

#include "view/draggers/HxSkUISelectDragger.h"

HxSkEntityId selectionRectangleOf(const HxSkUIBaseView& view)
{
  const HxSkModelId overlay = view.selectDragger() ? view.selectDragger()->frameOverlay().model() : HxSkModelId();
  return overlay.isNull() ? HxSkEntityId() : overlay.openObject()->findEntity(HxString(L"$SELECTION_ENTITY"));
}

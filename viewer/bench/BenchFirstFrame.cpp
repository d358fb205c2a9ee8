// bench_first_frame [--splash] [--shaded] FILE: opens the file in the main window as the program
// does (an import dialog is accepted as soon as it shows; with --splash, after the splash's
// time, the file's import started before it as the program starts it) and prints, per step of
// the way to the first drawn frame and to the whole model drawn, the wall times (from the
// process's start, which counts loading the program and its libraries, and from the import
// dialog's OK), the CPU times (the whole process's and the GUI thread's own) and the resident
// memory. With --shaded the model, once drawn as the file opens, is then shaded as Ctrl+5
// shades it, up to the whole model drawn shaded: the peak a user looking at it shaded meets;
// a model that opens shaded is drawn in wireframe (Ctrl+1) first.
// HFN_BENCH_EACH_PAINT=1 marks each paint of the shading; HFN_BENCH_CLOSE_MS=N closes the tab
// N ms after the shading was asked for and prints how long the close waited and took;
// HFN_BENCH_QUIT=1 closes the main window instead, as a quit does.
#include "app/ApplicationStartup.h"
#include "app/EarlyFileLoad.h"
#include "app/HfnViewerMainWindow.h"
#include "app/ThreadWorker.h"
#include "app/ViewerResources.h"
#include "common/ViewerSettings.h"
#include "kit/HxProcessHeap.h"
#include "kit/HxStaticData.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "view/HxSkUIBaseView.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QElapsedTimer s_clock;
// Seconds the process had lived when s_clock started, and s_clock's time at the dialog's OK.
double s_ageAtClockStart = 0;
double s_acceptedAt = -1;

// How long this process has lived: now since boot less its start since boot (/proc).
double processAge()
{
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name may hold spaces: fields are counted from after its closing bracket.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field;)
    ++i;
  unsigned long long startTicks = 0;
  fields >> startTicks;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

double sinceStart()
{
  return s_ageAtClockStart + double(s_clock.nsecsElapsed()) * 1e-9;
}

double processCpu()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double threadCpu()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The process's resident and peak resident memory in MiB, from /proc.
std::pair<double, double> residentMiB()
{
  std::ifstream status("/proc/self/status");
  double rss = 0, peak = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0)
      rss = std::stod(line.substr(6)) / 1024.0;
    else if (line.rfind("VmHWM:", 0) == 0)
      peak = std::stod(line.substr(6)) / 1024.0;
  }
  return {rss, peak};
}

// One line a step: wall since the process started and since the dialog's OK (once it was
// pressed), process CPU, the GUI thread's CPU when asked from it, and the resident memory now
// and at its peak.
void mark(const char* step, bool guiThread = true)
{
  const auto [rss, peak] = residentMiB();
  const double wall = sinceStart();
  char afterOk[24] = "             ";
  if (s_acceptedAt >= 0)
    std::snprintf(afterOk, sizeof afterOk, "ok+ %7.3f  ", wall - s_acceptedAt);
  char gui[24] = "             ";
  if (guiThread)
    std::snprintf(gui, sizeof gui, "gui %7.3f  ", threadCpu());
  std::printf("%-28s wall %7.3f  %scpu %7.3f  %srss %6.1f  peak %6.1f MiB\n", step, wall, afterOk, processCpu(), gui,
              rss, peak);
  std::fflush(stdout);
}

// Marks the start and end of the first paint of any view and the end of the paint that
// completes its drawing (a large model's first picture shows what is drawn first); with
// `shaded`, then switches the view to Gouraud shading, as Ctrl+5 does, and marks the paint
// that completes the shaded drawing; then ends the program.
class TimedApplication : public QApplication
{
public:
  TimedApplication(int& argc, char** argv, bool shaded) : QApplication(argc, argv), m_shaded(shaded) {}

  bool notify(QObject* receiver, QEvent* event) override
  {
    auto* painted = event->type() == QEvent::Paint ? qobject_cast<HxSkUIBaseView*>(receiver) : nullptr;
    if (painted)
      m_view = painted;
    // The whole model's frame may be shown outside a paint, from the view's timer.
    HxSkUIBaseView* view = m_view;
    if (!view || m_done || (!painted && !m_moreBefore))
      return QApplication::notify(receiver, event);
    if (!m_paints)
      mark("first view paint start");
    const bool done = QApplication::notify(receiver, event);
    if (!m_view)
      return done;
    m_moreBefore = view->hasMoreToDraw();
    if (!painted && m_moreBefore)
      return done;
    if (painted)
      ++m_paints;
    if (m_paints == 1 && painted)
      mark("first view paint end");
    if (m_shadedSince) {
      if (std::getenv("HFN_BENCH_EACH_PAINT"))
        mark("shaded paint");
      if (!view->hasMoreToDraw() && m_paints > m_shadedSince) {
        mark("whole model drawn shaded");
        finish();
      }
    } else if (view->hasDrawn() && (!m_wireframeSince || (!view->hasMoreToDraw() && m_paints > m_wireframeSince))) {
      if (m_paints > 1)
        mark(m_wireframeSince ? "whole model drawn in wireframe" : "whole model drawn");
      if (m_shaded && !m_wireframeSince && isShaded(*view)) {
        // A 3D model opens shaded: it is drawn in wireframe first (Ctrl+1), so that the
        // shading is asked of a view that does not show it yet, as a user's Ctrl+5 is.
        m_wireframeSince = m_paints;
        view->setRenderMode(HxSkGsView::kWireframe);
        mark("wireframe asked");
      } else if (m_shaded) {
        m_shadedSince = m_paints;
        view->setRenderMode(HxSkGsView::kGouraudShaded);
        mark("shading asked");
        if (const char* close = std::getenv("HFN_BENCH_CLOSE_MS"))
          QTimer::singleShot(std::atoi(close), this, [this, asked = sinceStart() + std::atoi(close) / 1000.0] {
            // Without a window manager no window is active: the main window is found
            // among the top-level ones.
            HfnViewerMainWindow* window = nullptr;
            for (QWidget* w : topLevelWidgets())
              if (!window)
                window = qobject_cast<HfnViewerMainWindow*>(w);
            const double waited = sinceStart() - asked;
            QElapsedTimer clock;
            clock.start();
            if (!window) {
              std::printf("no main window to close the tab of\n");
              finish();
              return;
            }
            // Where the drawing stood: steps left to build, its frame yet to show, or shown.
            const char* stage = "after the drawing";
            if (m_view && m_view->hasMoreToDraw())
              stage = m_view->deviceId().openObject()->hasMoreToDraw() ? "while building" : "in the last frame";
            std::printf("asked %s\n", stage);
            const bool quit = std::getenv("HFN_BENCH_QUIT") != nullptr;
            if (quit)
              window->close();
            else
              window->closeFileTab(0);
            std::printf("the %s waited %.3f s and took %.3f s\n", quit ? "quit" : "close", waited,
                        clock.elapsed() / 1000.0);
            mark("tab closed");
            finish();
          });
      } else {
        finish();
      }
    }
    return done;
  }

private:
  void finish()
  {
    m_done = true;
    QTimer::singleShot(0, this, &QApplication::quit);
  }

  static bool isShaded(HxSkUIBaseView& view)
  {
    HxSkSmartPtr<HxSkGsView> active = view.getActiveSkViewPtr();
    return active && active->getRenderMode() == HxSkGsView::kGouraudShaded;
  }

  const bool m_shaded;
  QPointer<HxSkUIBaseView> m_view;
  bool m_moreBefore = false; // the view had more to draw after the last event it was given
  int m_paints = 0;
  int m_wireframeSince = 0; // the paints counted when the wireframe was asked for
  int m_shadedSince = 0;    // the paints counted when the shading was asked for
  bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
  bool splash = false, shaded = false;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    const std::string option = argv[first];
    if (option == "--splash")
      splash = true;
    else if (option == "--shaded")
      shaded = true;
    else
      break;
  }
  if (first + 1 != argc) {
    std::fprintf(stderr, "usage: bench_first_frame [--splash] [--shaded] FILE\n");
    return 2;
  }
  const char* const file = argv[first];
  s_clock.start();
  s_ageAtClockStart = processAge();
  HxProcessHeap::limitArenas(ApplicationStartup::kHeapArenas);
  ApplicationStartup::useRasterWindowSurfaces();
  initViewerResources();
  // As the program starts: the file's import begins, then the splash shows its time.
  std::unique_ptr<EarlyFileLoad> early;
  if (splash) {
    early = EarlyFileLoad::startFor({QString::fromLocal8Bit(argv[0]), QString::fromLocal8Bit(file)}, true);
    int splashArgc = 1;
    ApplicationStartup::showSplash(splashArgc, argv);
    mark("splash done", false);
  }
  TimedApplication app(argc, argv, shaded);
  QApplication::setOrganizationName(QStringLiteral("Harrowfen"));
  QApplication::setApplicationName(QStringLiteral("HFN Viewer"));
  hxSkInitialize();
  {
    HfnViewerMainWindow window;
    window.setEarlyLoad(std::move(early));
    window.showMaximized();
    mark("window shown");
    QObject::connect(ThreadWorker::instance(), &ThreadWorker::resultSg, [] { mark("worker done", false); });
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("FileTabs"));
    QObject::connect(tabs, &QTabWidget::currentChanged, [] { mark("file tab current"); });
    // The importer's own steps, as the file page shows them.
    QObject::connect(&app, &QApplication::aboutToQuit, [tabs] {
      auto* view = tabs->currentWidget() ? tabs->currentWidget()->findChild<HxSkUIBaseView*>() : nullptr;
      if (!view)
        return;
      const HxSkUIDatabaseInfo info = view->getDatabaseInfo();
      std::printf("import steps (ms): loading %lld composing %lld geometry %lld model tree %lld vectorization %lld\n",
                  (long long)info.getLoadingTime(), (long long)info.getComposingEntitiesTime(),
                  (long long)info.getTessellationTime(), (long long)info.getPXMCreationTime(),
                  (long long)info.m_vectorization);
    });
    // The import dialog is accepted as soon as it shows, as a user pressing OK at once.
    QTimer accepter;
    QObject::connect(&accepter, &QTimer::timeout, [&accepter] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
      if (!buttons || !buttons->button(QDialogButtonBox::Ok))
        return;
      accepter.stop();
      mark("import dialog shown");
      s_acceptedAt = sinceStart();
      buttons->button(QDialogButtonBox::Ok)->click();
      mark("import accepted");
    });
    accepter.start(5);
    QTimer::singleShot(0, &window, [&] {
      mark("open");
      window.openFile(QString::fromLocal8Bit(file));
      mark("load started");
    });
    app.exec();
    mark("end");
  }
  hxSkUninitialize();
  hxCleanUpStaticData();
  return 0;
}

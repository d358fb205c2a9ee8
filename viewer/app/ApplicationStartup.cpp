#include "app/ApplicationStartup.h"

#include "app/CommandLine.h"
#include "app/DisplayConnection.h"
#include "app/EarlyFileLoad.h"
#include "common/ErrorText.h"
#include "app/HfnViewerMainWindow.h"
#include "common/HighDpiResolver.h"
#include "app/ViewerResources.h"
#include "kit/HxProcessHeap.h"
#include "kit/HxStaticData.h"
#include "lumiste/HxSkFactory.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace ApplicationStartup {

namespace {

QPixmap splashPixmap()
{
  QPixmap pixmap(QStringLiteral(":/images/splash.png"));
  QPainter painter(&pixmap);
  painter.setPen(Qt::white);
  const QRect corner = pixmap.rect().adjusted(0, 0, -12, -10);
  painter.drawText(corner, Qt::AlignRight | Qt::AlignBottom, CommandLine::versionText());
  return pixmap;
}

void printText(const QString& text, FILE* stream)
{
  std::fputs(qPrintable(text), stream);
  if (!text.endsWith(QLatin1Char('\n')))
    std::fputc('\n', stream);
}

// Help and version go to standard output; a command-line error to standard error.
int printAnswer(const CommandLine& commandLine)
{
  const bool failed = commandLine.action() == CommandLine::Action::Fail;
  printText(commandLine.text(), failed ? stderr : stdout);
  return failed ? 1 : 0;
}

// Without a display only a command line that asks for text can be answered; a
// core application object is enough for the parser's help text.
bool answeredWithoutWindow(int& argc, char** argv, int& exitCode)
{
  QCoreApplication core(argc, argv);
  CommandLine commandLine;
  commandLine.parse(QCoreApplication::arguments());
  if (commandLine.action() == CommandLine::Action::Run)
    return false;
  exitCode = printAnswer(commandLine);
  return true;
}

QtMessageHandler s_qtMessages = nullptr;

// A help or version run prints what was asked for and no notices of the window system
// (such as Qt's XDG_RUNTIME_DIR one); critical and fatal messages still go out.
void seriousMessagesOnly(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  if ((type == QtCriticalMsg || type == QtFatalMsg) && s_qtMessages)
    s_qtMessages(type, context, text);
}

QStringList argumentList(int argc, char** argv)
{
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

} // namespace

QByteArray qtOptionValue(int argc, char** argv, const char* name)
{
  const QByteArray single = QByteArray("-") + name;
  for (int i = 1; i + 1 < argc; ++i)
    if (single == argv[i] || "-" + single == argv[i])
      return argv[i + 1];
  return QByteArray();
}

QByteArray platformName(int argc, char** argv)
{
  QByteArray platform = qtOptionValue(argc, argv, "platform");
  if (platform.isEmpty())
    platform = qgetenv("QT_QPA_PLATFORM");
  // "xcb:option=value" and "wayland;xcb" name the platform first.
  platform = platform.split(';').first().split(':').first();
  return platform.isEmpty() ? QByteArray("xcb") : platform;
}

bool displayAvailable(int argc, char** argv)
{
  const QByteArray platform = platformName(argc, argv);
  if (platform == "xcb")
    return !qtOptionValue(argc, argv, "display").isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY");
  if (platform.startsWith("wayland"))
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  return true; // offscreen, minimal, eglfs and the like need no display server
}

void useRasterWindowSurfaces()
{
  QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

ScreenProbe probeScreen(int& argc, char** argv)
{
  QApplication probe(argc, argv);
  ScreenProbe result;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    result.dpiX = screen->physicalDotsPerInchX();
    result.dpiY = screen->physicalDotsPerInchY();
    result.size = screen->size();
  }
  return result;
}

void showSplash(int& argc, char** argv)
{
  QApplication app(argc, argv);
  QSplashScreen splash(splashPixmap());
  splash.show();
  QEventLoop loop;
  // A coarse timer may end up to a twentieth early or late: the splash shows its full time.
  QTimer::singleShot(kSplashMilliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

bool enableHighDpi(const ScreenProbe& probe)
{
  if (probe.dpiX <= HighDpiResolver::kHighDpiThreshold || probe.dpiY <= HighDpiResolver::kHighDpiThreshold)
    return false;
  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
  QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
  HighDpiResolver::setResolution(probe.dpiX);
  return true;
}

void endWithMainWindow(QApplication& app, HfnViewerMainWindow& window)
{
  app.setQuitOnLastWindowClosed(false);
  // Queued: the window ends its close before the loop ends.
  QObject::connect(&window, &HfnViewerMainWindow::closedSg, &app, &QCoreApplication::quit, Qt::QueuedConnection);
}

int run(int argc, char** argv)
{
  HxProcessHeap::limitArenas(kHeapArenas);
  useRasterWindowSurfaces();
  int exitCode = 0;
  if (!displayAvailable(argc, argv) && answeredWithoutWindow(argc, argv, exitCode))
    return exitCode;
  if (CommandLine::asksForText(argumentList(argc, argv)))
    s_qtMessages = qInstallMessageHandler(seriousMessagesOnly);

  initViewerResources();
  const DisplayConnection display(argc, argv);
  enableHighDpi(probeScreen(argc, argv));
  // The probe took Qt's own options out of the arguments. The first file's import needs no
  // window: it runs while the splash shows, and the window's open of the file takes it over.
  const HxDataExplorerMode explorerMode = kPxmExplorerMode;
  std::unique_ptr<EarlyFileLoad> early =
      EarlyFileLoad::startFor(argumentList(argc, argv), explorerMode == kPxmExplorerMode);
  showSplash(argc, argv);

  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Harrowfen"));
  QApplication::setApplicationName(QStringLiteral("HFN Viewer"));
  QApplication::setApplicationVersion(CommandLine::versionText());
  hxSkInitialize();

  CommandLine commandLine;
  commandLine.parse(QApplication::arguments());
  switch (commandLine.action()) {
  case CommandLine::Action::ShowHelp:
  case CommandLine::Action::ShowVersion:
  case CommandLine::Action::Fail: exitCode = printAnswer(commandLine); break;
  case CommandLine::Action::Run: {
    // A failure while the window is built ends the program with the viewer's message.
    const ErrorText::Outcome outcome = ErrorText::runCatching([&] {
      auto window = std::make_unique<HfnViewerMainWindow>(explorerMode);
      window->setEarlyLoad(std::move(early));
      endWithMainWindow(app, *window);
      window->showMaximized();
      for (const QString& file : commandLine.files())
        window->openFile(file);
      // A close asked for while a file's dialog ran came before the loop could end on it.
      if (window->isVisible())
        exitCode = app.exec();
    });
    if (!outcome.ok) {
      printText(ErrorText::message(outcome), stderr);
      exitCode = 1;
    }
    break;
  }
  }
  early.reset();
  hxSkUninitialize();
  hxCleanUpStaticData();
  return exitCode;
}

} // namespace ApplicationStartup

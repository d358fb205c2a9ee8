#include "app/ApplicationStartup.h"

#include "app/CommandLine.h"
#include "app/ErrorText.h"
#include "app/HfnViewerMainWindow.h"
#include "app/HighDpiResolver.h"
#include "app/ViewerResources.h"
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

} // namespace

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
  QTimer::singleShot(kSplashMilliseconds, &loop, &QEventLoop::quit);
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

int run(int argc, char** argv)
{
  initViewerResources();
  enableHighDpi(probeScreen(argc, argv));
  showSplash(argc, argv);

  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Harrowfen"));
  QApplication::setApplicationName(QStringLiteral("HFN Viewer"));
  QApplication::setApplicationVersion(CommandLine::versionText());
  hxSkInitialize();

  CommandLine commandLine;
  commandLine.parse(QApplication::arguments());
  int exitCode = 0;
  switch (commandLine.action()) {
  case CommandLine::Action::ShowHelp:
  case CommandLine::Action::ShowVersion:
    printText(commandLine.text(), stdout);
    break;
  case CommandLine::Action::Fail:
    printText(commandLine.text(), stderr);
    exitCode = 1;
    break;
  case CommandLine::Action::Run: {
    // A failure while the window is built ends the program with the viewer's message.
    const ErrorText::Outcome outcome = ErrorText::runCatching([&] {
      auto window = std::make_unique<HfnViewerMainWindow>();
      window->showMaximized();
      for (const QString& file : commandLine.files())
        window->openFile(file);
      exitCode = app.exec();
    });
    if (!outcome.ok) {
      printText(ErrorText::message(outcome), stderr);
      exitCode = 1;
    }
    break;
  }
  }
  hxSkUninitialize();
  hxCleanUpStaticData();
  return exitCode;
}

} // namespace ApplicationStartup

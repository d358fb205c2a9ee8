#pragma once

#include <QByteArray>
#include <QSize>

class HfnViewerMainWindow;
class QApplication;

// The program's start-up and shut-down, in their order:
//  0. the heap's arenas are bounded, before any thread starts; the windows' surfaces are made
//     raster; a connection of the program's own to the X display is held until the end;
//  1. a first application object only reads the screen's physical resolution and size;
//  2. a second one shows the splash with the version for two seconds, while the first file
//     named on the command line is imported on a thread of its own;
//  3. above 110 dpi both ways, Qt's high-DPI scaling and pixmaps are turned on;
//  4. the real application object, the Lumiste SDK and the command line;
//  5. the main window (its Viewer sets up the kit and the modules), the files named on
//     the command line, the event loop;
//  6. the main window goes (modules released), then the SDK, then the kit's static data.
// Without a display, help and version (and a command-line error) are answered at once:
// the splash could not connect anywhere.
namespace ApplicationStartup {

struct ScreenProbe
{
  double dpiX = 0.0;
  double dpiY = 0.0;
  QSize size;
};

constexpr int kSplashMilliseconds = 2000;
// The importer's threads, the metafile builders, the scene graph's workers and a software GL's
// rasterizers would each take a heap arena of their own. Eight keep the viewer's threads as
// fast, and let memory one of them frees serve the others.
constexpr int kHeapArenas = 8;

// Makes the windows' own surfaces raster, before the first application object: the GL driver
// (a software one maps some 50 MiB of code and tables that stay mapped) is then opened by the
// first view's GL widget, a native window of its own, and not by the splash and the main
// window as they are made, while the first file is imported beside them.
void useRasterWindowSurfaces();
ScreenProbe probeScreen(int& argc, char** argv);
void showSplash(int& argc, char** argv);
// Turns on high-DPI scaling when both resolutions exceed the threshold; answers whether.
bool enableHighDpi(const ScreenProbe& probe);
// Whether the window system Qt would use has somewhere to connect: the platform named by
// "-platform" or QT_QPA_PLATFORM (xcb by default) and its display variable or "-display".
bool displayAvailable(int argc, char** argv);
// The platform Qt would use ("xcb" unless "-platform" or QT_QPA_PLATFORM names another).
QByteArray platformName(int argc, char** argv);
// The value after a Qt option given with one or two dashes ("-display :1"), or empty.
QByteArray qtOptionValue(int argc, char** argv, const char* name);
// The program ends when its main window closes and at no other time. Qt's own end, at the
// last visible window closed, would also come when a dialog closes while the window is not
// shown yet, or a quit posted during a dialog's loop reaches the program's.
void endWithMainWindow(QApplication& app, HfnViewerMainWindow& window);
int run(int argc, char** argv);

} // namespace ApplicationStartup

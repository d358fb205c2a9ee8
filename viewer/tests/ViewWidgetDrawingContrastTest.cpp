// A drawing in light colours opened through the main window with the default settings: its
// yellow and cyan lines and texts read on the background the view shows them on. The suite's
// name puts it into the run under a real display, where the frames are read.
#include "MainWindowTestSupport.h"

#include "app/HfnViewerMainWindow.h"
#include "common/ViewerSettings.h"
#include "view/HxSkUIBaseView.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// A yellow (colour 2) and a cyan (colour 4) text, each over a line of its colour.
const QByteArray kLightDrawing = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                 "0\nTEXT\n8\n0\n62\n2\n10\n0\n20\n10\n40\n6\n1\nYELLOW LABEL\n"
                                 "0\nLINE\n8\n0\n62\n2\n10\n0\n20\n8\n11\n60\n21\n8\n"
                                 "0\nTEXT\n8\n0\n62\n4\n10\n0\n20\n0\n40\n6\n1\nCYAN ROOM NAME\n"
                                 "0\nLINE\n8\n0\n62\n4\n10\n0\n20\n-2\n11\n60\n21\n-2\n"
                                 "0\nENDSEC\n0\nEOF\n";

double luminance(QRgb c)
{
  const auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Yellow's hue (red and green alike, well above blue) and cyan's (green and blue above red).
bool yellowish(QRgb c)
{
  return std::abs(qRed(c) - qGreen(c)) < 40 && std::min(qRed(c), qGreen(c)) > qBlue(c) + 40;
}

bool cyanish(QRgb c)
{
  return std::abs(qGreen(c) - qBlue(c)) < 40 && std::min(qGreen(c), qBlue(c)) > qRed(c) + 40;
}

class ViewWidgetDrawingContrastTest : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    // The import dialog's own settings left as they come: only the dialog is not shown.
    ViewerSettings().setValue("settings/import_params/dwg/flag", 4);
  }

  struct Shown
  {
    QRgb background = 0;
    double yellow = 0.0, cyan = 0.0; // each colour's best contrast against the background
    QRgb brightestYellow = 0;
    int yellowPixels = 0, cyanPixels = 0;
  };

  // The light drawing opened in a new window and read back from its view; false where no
  // frame can be read.
  bool openAndRead(Shown& shown)
  {
    createWindow();
    open(writeFile(QStringLiteral("light-colours.dxf"), kLightDrawing));
    window->resize(900, 600);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    HxSkUIBaseView* view = window->currentView();
    EXPECT_NE(view, nullptr);
    if (!view)
      return false;
    view->setupDevice();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !view->context() || !view->context()->isValid())
      return false;
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->hasDrawn(); }, 10000));
    view->updateGL();
    const QImage frame = view->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    shown.background = frame.pixel(1, 1);
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) {
        const QRgb c = frame.pixel(x, y);
        if (yellowish(c)) {
          shown.yellow = std::max(shown.yellow, contrast(c, shown.background));
          if (qRed(c) + qGreen(c) > qRed(shown.brightestYellow) + qGreen(shown.brightestYellow))
            shown.brightestYellow = c;
          ++shown.yellowPixels;
        } else if (cyanish(c)) {
          shown.cyan = std::max(shown.cyan, contrast(c, shown.background));
          ++shown.cyanPixels;
        }
      }
    EXPECT_GT(shown.yellowPixels, 50) << "the yellow text and line are drawn";
    EXPECT_GT(shown.cyanPixels, 50) << "the cyan text and line are drawn";
    window.reset();
    return true;
  }
};

} // namespace

// Each colour's best drawn pixel stands at 3:1 or more against the view's background (on the
// white a drawing opens on, yellow stood at 1.07:1 and cyan at 1.26:1). On a background the
// user chose, black, the background is kept and the colours that read there are drawn as the
// file gives them.
TEST_F(ViewWidgetDrawingContrastTest, YellowAndCyanLinesAndTextsReadOnTheBackground)
{
  Shown white;
  if (!openAndRead(white))
    GTEST_SKIP() << "frames are read back only from a window system's GL surface";
  EXPECT_EQ(white.background & 0xFFFFFFu, 0xFFFFFFu) << "a drawing opens on white";
  EXPECT_GE(white.yellow, 3.0) << "yellow against the background";
  EXPECT_GE(white.cyan, 3.0) << "cyan against the background";

  ViewerSettings().setValue("settings/appearance/bgcolor", 0u);
  Shown black;
  ASSERT_TRUE(openAndRead(black));
  EXPECT_EQ(black.background & 0xFFFFFFu, 0u) << "the user's background";
  EXPECT_EQ(black.brightestYellow & 0xFFFFFFu, 0xFFFF00u) << "yellow as the file gives it";
  EXPECT_GE(black.cyan, 3.0);
}

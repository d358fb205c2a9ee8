// Text as the device draws it through SrGL2 into an offscreen GL context: letters a few
// pixels tall keep every stroke, and letters zoomed large keep hard edges.
#include "DeviceFrameTest.h"

#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr unsigned kSize = 512;

// Black text on white, a drawing unit a pixel: the view shows x and y from 0 to 512.
class DeviceTextDrawTest : public DeviceFrameTest<::testing::Test>
{
protected:
  void SetUp() override
  {
    if (!openFrame(kSize, 0xFFFFFF))
      GTEST_SKIP() << "no offscreen GL: " << m_glError;
    view.openObject(HxSk::kForWrite)->setView({256, 256, 10}, {256, 256, 0}, {0, 1, 0}, kSize, kSize);
  }

  // A black text from its baseline's start, its capitals `height` pixels tall.
  void addText(const wchar_t* string, double x, double baseline, double height)
  {
    const HxSkEntityId entity = model.openObject(HxSk::kForWrite)->appendEntity(L"text");
    auto e = entity.openObject(HxSk::kForWrite);
    e->appendText(string, {x, baseline, 0}, height);
    e->setColor(HxSkColorDef(0, 0, 0));
  }

  // How dark a pixel is, 0 white to 255 black; rows from the top, y from the bottom.
  int ink(unsigned x, unsigned row) const
  {
    const auto p = pixel(x, row);
    return 255 - (p[0] + p[1] + p[2]) / 3;
  }
  static unsigned rowOf(double y) { return unsigned(double(kSize) - y); }

  // The runs of columns with ink from x0 to x1, between two heights about the baseline.
  unsigned inkedRuns(unsigned x0, unsigned x1, double baseline, double below, double above) const
  {
    unsigned runs = 0;
    bool inside = false;
    for (unsigned x = x0; x <= x1 && x < kSize; ++x) {
      bool inked = false;
      for (unsigned row = rowOf(baseline + above); row <= rowOf(baseline - below) && row < kSize; ++row)
        inked = inked || ink(x, row) > 64;
      runs += inked && !inside ? 1 : 0;
      inside = inked;
    }
    return runs;
  }
};

// Strokes of a pixel or less: the stems of "i", "l" and "j" and the bar of "-" at 5 to 10
// pixels of capital height (D09's body text opens at about 6), each line at ten positions a
// tenth of a pixel apart across and up.
// A filled outline alone covers no pixel centre where its stroke falls between two: every
// letter must leave ink.
TEST_F(DeviceTextDrawTest, ThinStrokesOfSmallLettersCoverPixels)
{
  struct Line
  {
    double height, shift, x, baseline;
  };
  std::vector<Line> lines;
  for (int h = 5; h <= 10; ++h)
    for (int tenth = 0; tenth < 10; ++tenth) {
      const int n = int(lines.size());
      const Line line{double(h), tenth / 10.0, 8.0 + 100.0 * (n % 5), 4.0 + 18.0 * (n / 5)};
      addText(L"i  l  -  j  i  -", line.x + line.shift, line.baseline + line.shift, line.height);
      lines.push_back(line);
    }
  draw();
  for (const Line& line : lines) {
    SCOPED_TRACE(::testing::Message() << line.height << " px at +" << line.shift);
    EXPECT_EQ(inkedRuns(unsigned(line.x), unsigned(line.x) + 90, line.baseline + line.shift, 0.3 * line.height,
                        1.05 * line.height),
              6u);
  }
}

// Zoomed large, a letter's edges stay hard: across a stem of "I" 200 pixels tall, black
// meets white within a pixel or two on each side.
TEST_F(DeviceTextDrawTest, LargeLettersKeepHardEdges)
{
  addText(L"I", 40.0, 20.0, 200.0);
  draw();
  const unsigned row = rowOf(120.0);
  unsigned black = 0, between = 0;
  for (unsigned x = 0; x < kSize; ++x) {
    const int value = ink(x, row);
    black += value > 230 ? 1 : 0;
    between += value > 25 && value <= 230 ? 1 : 0;
  }
  EXPECT_GT(black, 20u) << "the stem";
  EXPECT_LE(between, 4u) << "the stem's two edges";
}

} // namespace

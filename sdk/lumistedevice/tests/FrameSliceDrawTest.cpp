// The whole model's frame drawn a slice at a time: the slices leave the frame update draws,
// and start it again when the camera changed between them or another frame took the buffers.
#include "DeviceFrameTest.h"

#include "lumiste/HxSkLumiste.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kSize = 96;
constexpr std::uint32_t kBackground = 0x402010;
// A slice of a nanosecond draws one draw of the frame.
constexpr std::chrono::nanoseconds kOneDraw{1};

// A grid of cubes in colours of their own, every third half transparent, before a wall: a
// frame of many draws, whose transparent ones are drawn in passes of their own. Every case
// runs with the device's lists drawn as they are and through the scene graph.
class FrameSliceDrawTest : public DeviceFrameTest<::testing::TestWithParam<bool>>
{
protected:
  void SetUp() override
  {
    if (!openFrame(kSize, kBackground, GetParam()))
      GTEST_SKIP() << "no offscreen GL: " << m_glError;
    auto m = model.openObject(HxSk::kForWrite);
    for (int i = 0; i < 36; ++i) {
      const double x = 2.0 * (i % 6), z = 2.0 * (i / 6);
      HxSkEntityId cube = m->appendEntity(L"cube");
      auto c = cube.openObject(HxSk::kForWrite);
      c->appendShell({{x, 0, z},
                      {x + 1, 0, z},
                      {x + 1, 1, z},
                      {x, 1, z},
                      {x, 0, z + 1},
                      {x + 1, 0, z + 1},
                      {x + 1, 1, z + 1},
                      {x, 1, z + 1}},
                     {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4, 4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7});
      c->setColor(HxSkColorDef(std::uint8_t(40 + 6 * i), std::uint8_t(250 - 5 * i), std::uint8_t(20 + 3 * i)));
      if (i % 3 == 0)
        c->setTransparency(HxSkTransparencyDef(0.5));
    }
    HxSkEntityId wall = m->appendEntity(L"wall");
    auto w = wall.openObject(HxSk::kForWrite);
    w->appendMesh(2, 2, {{0, 3, 0}, {11, 3, 0}, {0, 3, 11}, {11, 3, 11}});
    w->setColor(HxSkColorDef(0, 0, 255));
    lookFrom(-10);
  }

  void lookFrom(double y)
  {
    auto v = view.openObject(HxSk::kForWrite);
    v->setView({5.5, y, 5.5}, {5.5, 0.5, 5.5}, {0, 0, 1}, 13, 13);
    v->setRenderMode(HxSkGsView::kGouraudShaded);
  }

  // The frame update draws, read back.
  std::vector<std::uint8_t> wholeFrame()
  {
    draw();
    return m_pixels;
  }
  // Slices until the frame is whole; the slices counted, and the frames started.
  std::vector<std::uint8_t> slicedFrame(int& slices, int& started, int most = 100000)
  {
    m_gl->makeCurrent();
    bool whole = false;
    for (; !whole && slices < most; ++slices)
      whole = device.openObject(HxSk::kForWrite)->drawFrameSlice(kOneDraw, [&] { startFrame(++started); });
    return read();
  }
  // The buffers readied as a view readies them, after a colour no frame draws was left there.
  static void startFrame(int)
  {
    glClearColor(float(0x10) / 255.f, float(0x20) / 255.f, float(0x40) / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void fillMagenta()
  {
    m_gl->makeCurrent();
    glClearColor(1.f, 0.f, 1.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  std::vector<std::uint8_t> read()
  {
    std::vector<std::uint8_t> pixels(std::size_t(m_size) * m_size * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(m_size), GLsizei(m_size), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  static int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
  {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
      n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
  }
  static int background(const std::vector<std::uint8_t>& a)
  {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
      n += a[i] == 0x10 && a[i + 1] == 0x20 && a[i + 2] == 0x40;
    return n;
  }
};

TEST_P(FrameSliceDrawTest, TheSlicesOfAFrameLeaveTheFrameAnUpdateDraws)
{
  const std::vector<std::uint8_t> whole = wholeFrame();
  // The cubes and the wall cover most of the view, not all of it.
  ASSERT_GT(background(whole), 0);
  ASSERT_LT(background(whole), int(kSize * kSize) / 2);
  fillMagenta();
  int slices = 0, started = 0;
  // Part way, the frame is not yet what the update drew.
  const std::vector<std::uint8_t> partWay = slicedFrame(slices, started, 3);
  EXPECT_EQ(slices, 3);
  EXPECT_GT(differing(partWay, whole), 0) << "three draws drew the whole frame";
  const std::vector<std::uint8_t> sliced = slicedFrame(slices, started);
  EXPECT_GT(slices, 10) << "a frame of many draws, a draw a slice";
  EXPECT_EQ(started, 1);
  EXPECT_EQ(differing(sliced, whole), 0);
  // The next slice begins a frame anew.
  fillMagenta();
  int again = 0;
  started = 0;
  EXPECT_EQ(differing(slicedFrame(again, started), whole), 0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(again, slices);
}

TEST_P(FrameSliceDrawTest, AFrameWhoseCameraChangedBetweenItsSlicesStartsAgain)
{
  int slices = 0, started = 0;
  slicedFrame(slices, started, 4);
  lookFrom(-14);
  const std::vector<std::uint8_t> sliced = slicedFrame(slices, started);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(differing(sliced, wholeFrame()), 0);
}

TEST_P(FrameSliceDrawTest, AFrameDrawnOverBetweenTheSlicesStartsAgain)
{
  int slices = 0, started = 0;
  slicedFrame(slices, started, 4);
  const std::vector<std::uint8_t> whole = wholeFrame();
  fillMagenta();
  const std::vector<std::uint8_t> sliced = slicedFrame(slices, started);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(differing(sliced, whole), 0);
}

INSTANTIATE_TEST_SUITE_P(ListsAndSceneGraph, FrameSliceDrawTest, ::testing::Bool());

} // namespace

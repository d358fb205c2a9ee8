#include <gtest/gtest.h>

#include "gl/HxGlWindowContext.h"

#include <GL/gl.h>
#include <X11/Xlib.h>

#include <array>

// Onscreen rendering needs an X server (Xvfb in CI runs started with xvfb-run).
class HxGlWindowContextX11Test : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
      GTEST_SKIP() << "no X display";
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 32, 32, 0, 0, 0);
    XMapWindow(m_display, m_window);
    XSync(m_display, False);
  }
  void TearDown() override
  {
    if (!m_display)
      return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
  }

  Display* m_display = nullptr;
  Window m_window = 0;
};

TEST_F(HxGlWindowContextX11Test, RendersIntoTheWindowsOwnContext)
{
  hfn::gl::HxGlNativeWindow window{m_display, m_window};
  std::string error;
  auto context = hfn::gl::HxGlWindowContext::attach(&window, nullptr, true, 32, 32, &error);
  ASSERT_TRUE(context) << error;
  EXPECT_TRUE(context->ownsContext());
  EXPECT_NE(context->createdContext(), nullptr);
  EXPECT_FALSE(context->checkDims(64, 32)) << "a new size is noted";
  EXPECT_TRUE(context->checkDims(64, 32));
  glViewport(0, 0, 32, 32);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::array<unsigned char, 4> pixel{};
  glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel, (std::array<unsigned char, 4>{0, 0, 255, 255}));
  context->present();
}

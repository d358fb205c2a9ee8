/*
 * Attaches to a real X11 window, clears it to blue and reads a pixel back. gtest is included ahead
 * of the X11 headers, whose macros such as None and Bool can clash with its declarations.
 */
#include <gtest/gtest.h>

#include "gl/HxGlWindowContext.h"

#include <GL/gl.h>
#include "HxX11TestWindow.h"

#include <array>

class HxGlWindowContextX11Test : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A skip in SetUp also keeps the test body from running.
    if (!m_x11.display())
      GTEST_SKIP() << "no X display";
    m_display = m_x11.display();
    m_window = m_x11.window();
  }

  HxX11TestWindow m_x11{32, 32};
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
  // Only the recorded size changes; the window stays 32 by 32.
  EXPECT_FALSE(context->checkDims(64, 32)) << "a new size is noted";
  EXPECT_TRUE(context->checkDims(64, 32));
  glViewport(0, 0, 32, 32);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::array<unsigned char, 4> pixel{};
  // Read before present(), since a swap leaves the back buffer's content undefined.
  glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel, (std::array<unsigned char, 4>{0, 0, 255, 255}));
  context->present();
}

/*
 * Checks offscreen contexts by clearing their frame buffers and reading pixels back, and window
 * contexts by what they report and forward. The offscreen drawing tests need a working surfaceless
 * EGL display; the window test needs none, as it either fails before EGL is reached or goes
 * through a fake context. create() leaves its context current, so GL calls can follow it directly.
 */
#include "gl/HxEglOffscreenContext.h"
#include "gl/HxGlWindowContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace hfn::gl;

TEST(HxEglOffscreenContext, DrawsIntoItsFrameBufferAndReadsBack)
{
  std::string error;
  auto context = HxEglOffscreenContext::create(8, 4, &error);
  ASSERT_TRUE(context) << error;
  EXPECT_NE(context->frameBuffer(), 0u);
  EXPECT_TRUE(context->hasSize(8, 4));
  EXPECT_FALSE(context->hasSize(4, 8));
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The scissor limits the second clear to the pixel at 0, 0, so its neighbour keeps the first
  // colour and a shifted read would show.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // Two RGBA pixels of 4 bytes each: green from the second clear, then red from the first.
  std::array<unsigned char, 8> pixels{};
  glReadPixels(0, 0, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(pixels, (std::array<unsigned char, 8>{0, 255, 0, 255, 255, 0, 0, 255}));
}

TEST(HxEglOffscreenContext, DestroyingOneLeavesTheCallersContextCurrent)
{
  auto kept = HxEglOffscreenContext::create(4, 4);
  auto dropped = HxEglOffscreenContext::create(4, 4);
  ASSERT_TRUE(kept && dropped);
  // create() left `dropped` current, so `kept` is made current again before drawing.
  ASSERT_TRUE(kept->makeCurrent());
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The destructor makes `dropped` current to free its buffers and must then bring `kept` back.
  dropped.reset();
  EXPECT_EQ(eglGetCurrentContext(), kept->nativeContext());
  std::array<unsigned char, 4> pixel{};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel, (std::array<unsigned char, 4>{0, 0, 255, 255})) << "the kept frame buffer is still bound";
  kept.reset();
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT) << "the current context was the one destroyed";
}

// One context draws pictures of any size in turn, each into its frame buffer made that size;
// a size the driver cannot give fails with the reason, and the next one draws again.
TEST(HxEglOffscreenContext, DrawsPicturesOfEverySizeInTurnIntoOneFrameBuffer)
{
  std::string error;
  auto context = HxEglOffscreenContext::create(1, 1, &error);
  ASSERT_TRUE(context) << error;
  // Each size differs from the one before it, so each resize allocates anew; 1u << 20 is 1048576
  // pixels a side, and 3 by 5 after it shows the recovery.
  const struct
  {
    unsigned width, height;
    bool made;
  } cases[] = {{8, 4, true}, {3, 5, true}, {8, 4, true}, {1u << 20, 1u << 20, false}, {3, 5, true}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.width) + " by " + std::to_string(c.height);
    ASSERT_EQ(context->resize(c.width, c.height, &error), c.made) << what << ": " << error;
    if (!c.made) {
      EXPECT_EQ(error, "offscreen frame buffer of " + what + " pixels incomplete");
      continue;
    }
    EXPECT_TRUE(context->hasSize(c.width, c.height)) << what;
    // The last pixel of the frame buffer is green, the one beyond it left unread.
    glViewport(0, 0, GLsizei(c.width), GLsizei(c.height));
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(c.width) - 1, GLint(c.height) - 1, 1, 1);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::array<unsigned char, 8> pixels{};
    // For 3 by 5 this reads from 1, 4: the red pixel there and the green one at 2, 4. A width
    // below 2 would start outside the frame buffer.
    glReadPixels(GLint(c.width) - 2, GLint(c.height) - 1, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels, (std::array<unsigned char, 8>{255, 0, 0, 255, 0, 255, 0, 255})) << what;
  }
}

TEST(HxEglOffscreenContext, RefusesAnEmptySize)
{
  std::string error;
  EXPECT_FALSE(HxEglOffscreenContext::create(0, 16, &error));
  EXPECT_EQ(error, "empty offscreen size");
}

TEST(HxGlWindowContext, NeedsAWindowOrAGivenContext)
{
  std::string error;
  // With neither a window nor a context, attach() fails before it makes any EGL call.
  EXPECT_FALSE(HxGlWindowContext::attach(nullptr, nullptr, true, 4, 4, &error));
  EXPECT_FALSE(error.empty());

  struct Given : HxGlExternalContext
  {
    int current = 0, swaps = 0;
    bool makeCurrent() override { return ++current > 0; }
    void swapBuffers() override { ++swaps; }
  } given;
  auto context = HxGlWindowContext::attach(nullptr, &given, false, 4, 4, &error);
  ASSERT_TRUE(context);
  EXPECT_FALSE(context->ownsContext());
  EXPECT_EQ(context->createdContext(), nullptr);
  EXPECT_TRUE(context->checkDims(100, 100)); // the viewer's context is never resized here
  context->present();
  // The one makeCurrent() came from attach(); present() only swaps.
  EXPECT_EQ(given.current, 1);
  EXPECT_EQ(given.swaps, 1);
}

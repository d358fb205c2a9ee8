// Pixel formats from the renderers' attribute lists: the EGL config attributes each list
// stands for, the lists refused, and a pixel buffer of a format's config on the surfaceless
// display with the size and the depth and stencil bits asked for.
#include "gl/HxEglDisplay.h"
#include "gl/NSOpenGLPixelBuffer.h"
#include "gl/NSOpenGLPixelFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hfn::gl {
namespace {

// The value of `attribute` in an EGL_NONE ended list, if it is there.
std::optional<EGLint> valueOf(const std::vector<EGLint>& list, EGLint attribute)
{
  // The list holds name and value pairs, so stepping by two keeps a value from being taken for a
  // name. The bound i + 1 < size leaves out the closing EGL_NONE, which has no value: in a list of
  // three entries only the pair at 0 is looked at.
  for (std::size_t i = 0; i + 1 < list.size(); i += 2)
    if (list[i] == attribute)
      return list[i + 1];
  return std::nullopt;
}

TEST(NSOpenGLPixelFormat, EachAttributeListStandsForItsConfig)
{
  struct Case
  {
    const char* what;
    std::vector<unsigned> attributes;
    // An empty optional expects the attribute to be absent from the config list, which is not the
    // same as present with the value 0.
    std::optional<EGLint> surfaceType, depth, stencil;
    bool doubleBuffer;
  };
  // The last case puts NSOpenGLPFADoubleBuffer behind the first 0 and still expects a
  // single-buffered format, so reading has to stop at the first terminator.
  const Case cases[] = {
      {"pixel buffer",
       {NSOpenGLPFAPixelBuffer, NSOpenGLPFADepthSize, 24, NSOpenGLPFAStencilSize, 8, 0},
       EGL_PBUFFER_BIT,
       24,
       8,
       false},
      {"double-buffered window",
       {NSOpenGLPFAWindow, NSOpenGLPFADepthSize, 24, NSOpenGLPFAStencilSize, 8, NSOpenGLPFADoubleBuffer, 0},
       EGL_WINDOW_BIT,
       24,
       8,
       true},
      {"window of both drawables",
       {NSOpenGLPFAWindow, NSOpenGLPFAPixelBuffer, 0},
       EGL_WINDOW_BIT | EGL_PBUFFER_BIT,
       std::nullopt,
       std::nullopt,
       false},
      {"nothing after the end",
       {NSOpenGLPFAWindow, 0, NSOpenGLPFADoubleBuffer, 0},
       EGL_WINDOW_BIT,
       std::nullopt,
       std::nullopt,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NSOpenGLPixelFormat format(c.attributes.data());
    ASSERT_TRUE(format.isValid());
    const std::vector<EGLint>& config = format.configAttributes();
    // An assertion and not an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(config.empty());
    EXPECT_EQ(config.back(), EGL_NONE);
    EXPECT_EQ(valueOf(config, EGL_RENDERABLE_TYPE), EGL_OPENGL_BIT);
    EXPECT_EQ(valueOf(config, EGL_ALPHA_SIZE), 8);
    EXPECT_EQ(valueOf(config, EGL_SURFACE_TYPE), c.surfaceType);
    EXPECT_EQ(valueOf(config, EGL_DEPTH_SIZE), c.depth);
    EXPECT_EQ(valueOf(config, EGL_STENCIL_SIZE), c.stencil);
    EXPECT_EQ(format.doubleBuffer(), c.doubleBuffer);
  }
}

TEST(NSOpenGLPixelFormat, AnUnknownAttributeOrAMissingSizeIsRefused)
{
  // 77 is the attribute the first list is refused for. In the second the terminating 0 stands
  // where the depth size belongs, and must not pass for a depth of zero.
  for (const std::vector<unsigned>& attributes :
       {std::vector<unsigned>{NSOpenGLPFAWindow, 77, 0}, std::vector<unsigned>{NSOpenGLPFADepthSize, 0}}) {
    std::string error;
    const NSOpenGLPixelFormat format(attributes.data(), &error);
    EXPECT_FALSE(format.isValid());
    EXPECT_TRUE(format.configAttributes().empty());
    EXPECT_FALSE(error.empty());
    // The display is not checked first, so a refused format has to give null even where
    // surfaceless() answers EGL_NO_DISPLAY.
    EXPECT_EQ(format.chooseConfig(HxEglDisplay::surfaceless()), nullptr);
  }
}

TEST(NSOpenGLPixelBuffer, HasTheSizeAndTheDepthAndStencilBitsOfItsFormat)
{
  std::string error;
  const EGLDisplay display = HxEglDisplay::surfaceless(&error);
  // A machine without such a display skips the test, as the pixel buffer cannot be tried there.
  if (display == EGL_NO_DISPLAY)
    GTEST_SKIP() << "no surfaceless EGL display: " << error;
  const unsigned attributes[] = {NSOpenGLPFAPixelBuffer, NSOpenGLPFADepthSize, 24, NSOpenGLPFAStencilSize, 8, 0};
  const NSOpenGLPixelFormat format(attributes);
  const EGLConfig config = format.chooseConfig(display, &error);
  ASSERT_NE(config, nullptr) << error;
  // Both start at 0, so a query that fails and writes nothing also fails the comparisons below.
  EGLint depth = 0, stencil = 0;
  eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &depth);
  eglGetConfigAttrib(display, config, EGL_STENCIL_SIZE, &stencil);
  // EGL treats the depth and stencil sizes asked for as minimums, so a config with 32 depth bits
  // would be a right answer too.
  EXPECT_GE(depth, 24);
  EXPECT_GE(stencil, 8);

  const std::unique_ptr<NSOpenGLPixelBuffer> buffer =
      NSOpenGLPixelBuffer::initWithFormat(display, format, 5, 3, &error);
  ASSERT_TRUE(buffer) << error;
  EGLint width = 0, height = 0;
  eglQuerySurface(display, buffer->surface(), EGL_WIDTH, &width);
  eglQuerySurface(display, buffer->surface(), EGL_HEIGHT, &height);
  // Width and height differ, so a mix-up of the two would show here.
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
}

} // namespace
} // namespace hfn::gl

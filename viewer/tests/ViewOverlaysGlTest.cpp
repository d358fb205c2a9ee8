// The figures drawn over the device's frame put back every GL state they change: the render
// module keeps its GL state from frame to frame and would draw the next frame wrong.
#include "ViewerTestSupport.h"
#include "view/ViewOverlays.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_0>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The surface is declared before the context, so it is destroyed after it and the context does not
// outlive the surface it is current on.
struct GlContext
{
  QOffscreenSurface surface;
  QOpenGLContext context;
  QOpenGLFunctions_2_0* gl = nullptr;

  // Asks for a compatibility profile because fixed-function states checked here, such as the alpha
  // test, lighting and pixel zoom, do not exist in a core profile. On false there is nothing to
  // test with, and the caller skips the test instead of failing it.
  bool make()
  {
    QSurfaceFormat format;
    format.setVersion(2, 0);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setStencilBufferSize(8);
    format.setDepthBufferSize(24);
    context.setFormat(format);
    surface.setFormat(format);
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
      return false;
    gl = context.versionFunctions<QOpenGLFunctions_2_0>();
    return gl && gl->initializeOpenGLFunctions();
  }
};

class ViewOverlaysGlTest : public ViewerTest
{};

TEST_F(ViewOverlaysGlTest, DrawingOverTheFrameLeavesTheGlStateAsItFoundIt)
{
  GlContext c;
  if (!c.make())
    GTEST_SKIP() << "no GL context on this platform";
  // Declared after the context, so its GL objects are deleted while that context still exists.
  QOpenGLFramebufferObject target(QSize(640, 480), QOpenGLFramebufferObject::CombinedDepthStencil);
  QOpenGLFunctions_2_0& gl = *c.gl;

  // The states drawOverFrame sets, each given another value first.
  const struct
  {
    GLenum capability;
    bool on;
  } kCapabilities[] = {{GL_DEPTH_TEST, true}, {GL_STENCIL_TEST, true}, {GL_SCISSOR_TEST, true},
                       {GL_ALPHA_TEST, true}, {GL_LIGHTING, false},    {GL_FOG, true},
                       {GL_TEXTURE_2D, true}, {GL_TEXTURE_3D, false},  {GL_COLOR_LOGIC_OP, false},
                       {GL_BLEND, false}};
  for (const auto& s : kCapabilities)
    s.on ? gl.glEnable(s.capability) : gl.glDisable(s.capability);
  // Four different factors, so a restore that swaps source with destination or colour with alpha
  // shows up.
  gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
  gl.glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
  gl.glPixelZoom(2.0f, 3.0f);
  const struct
  {
    GLenum name;
    GLint value;
  } kUnpack[] = {
      {GL_UNPACK_ALIGNMENT, 1}, {GL_UNPACK_ROW_LENGTH, 5}, {GL_UNPACK_SKIP_ROWS, 2}, {GL_UNPACK_SKIP_PIXELS, 3}};
  for (const auto& u : kUnpack)
    gl.glPixelStorei(u.name, u.value);
  // While a buffer is bound here, GL takes the pointer given to a pixel upload as an offset into
  // that buffer. Code that draws pixels from memory therefore has to unbind it first and bind it
  // again afterwards.
  GLuint unpackBuffer = 0;
  gl.glGenBuffers(1, &unpackBuffer);
  gl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, unpackBuffer);
  ASSERT_TRUE(target.bind());

  ViewOverlays overlays;
  ASSERT_TRUE(ViewOverlays::hasRoom(QSize(640, 480)));
  overlays.drawOverFrame(QSize(640, 480), 1.0, HxGeMatrix3d(), 30.0);

  for (const auto& s : kCapabilities)
    EXPECT_EQ(bool(gl.glIsEnabled(s.capability)), s.on) << std::hex << s.capability;
  const struct
  {
    GLenum name;
    GLint value;
  } kIntegers[] = {{GL_BLEND_SRC_RGB, GL_SRC_ALPHA},
                   {GL_BLEND_DST_RGB, GL_ONE_MINUS_SRC_ALPHA},
                   {GL_BLEND_SRC_ALPHA, GL_ONE},
                   {GL_BLEND_DST_ALPHA, GL_ZERO},
                   {GL_PIXEL_UNPACK_BUFFER_BINDING, GLint(unpackBuffer)},
                   {GL_DRAW_FRAMEBUFFER_BINDING, GLint(target.handle())},
                   {GL_CURRENT_PROGRAM, 0}};
  for (const auto& i : kIntegers) {
    // No expected value is negative, so a query that fails and leaves this untouched cannot pass.
    GLint value = -1;
    gl.glGetIntegerv(i.name, &value);
    EXPECT_EQ(value, i.value) << std::hex << i.name;
  }
  for (const auto& u : kUnpack) {
    GLint value = -1;
    gl.glGetIntegerv(u.name, &value);
    EXPECT_EQ(value, u.value) << std::hex << u.name;
  }
  GLboolean mask[4] = {};
  gl.glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && !mask[1] && mask[2] && !mask[3]);
  GLfloat zoom[2] = {};
  gl.glGetFloatv(GL_ZOOM_X, &zoom[0]);
  gl.glGetFloatv(GL_ZOOM_Y, &zoom[1]);
  EXPECT_EQ(zoom[0], 2.0f);
  EXPECT_EQ(zoom[1], 3.0f);
  // GL keeps an error until it is read, so this one check covers the setup, the drawing and the
  // queries above.
  EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));

  target.release();
  gl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  gl.glDeleteBuffers(1, &unpackBuffer);
}

} // namespace

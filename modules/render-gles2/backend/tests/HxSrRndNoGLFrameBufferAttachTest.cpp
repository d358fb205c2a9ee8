#include "GlTestContext.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "framebuffer/HxSrRndNoGLFrameBuffer.h"
#include "gl/GLES2Loader.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>

using FB = HxSrRndNoGLFrameBuffer;

namespace {

// Texture units for the tests: always unit 7.
class TestSamplers : public HxSrRndNoGLSamplersManager
{
public:
  bool activateTextureUnitForGen(std::uint32_t& texture, std::uint32_t target) override
  {
    glActiveTexture(GL_TEXTURE7);
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    ++generated;
    return true;
  }
  bool activateTextureUnitForDraw(std::uint32_t texture, int, int, std::uint32_t target) override
  {
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(target, texture);
    return true;
  }
  void deactivateTextureUnit() override { glActiveTexture(GL_TEXTURE0); }
  int generated = 0;
};

std::array<std::uint8_t, 4> pixelAt(const FB::ColorBufIntermediate& colors, std::uint32_t width, int x, int y)
{
  const std::size_t at = (std::size_t(y) * width + std::size_t(x)) * 4;
  return {colors.pixels[at], colors.pixels[at + 1], colors.pixels[at + 2], colors.pixels[at + 3]};
}

GLint boundFrameBuffer()
{
  GLint name = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
  return name;
}

} // namespace

class HxSrRndNoGLFrameBufferAttachTest : public GlTestContext
{
protected:
  void SetUp() override
  {
    GlTestContext::SetUp();
    ASSERT_TRUE(GLES2_Extensions_Initialize(&sink, true));
    frameContext.width = 16;
    frameContext.height = 8;
    frameContext.frameBuffer = s_context->frameBuffer();
    frameContext.samplersManager = &samplers;
    frameBuffer.m_context = context.get();
  }

  RecordingSink sink;
  TestSamplers samplers;
  HxSmartPtr<HxSrGL2LocalContext> context = HxRxObjectImpl<HxGLES2LocalContextImpl, HxSrGL2LocalContext>::createObject();
  HxSrRndNoGLFrameBufferContext frameContext;
  FB frameBuffer;
};

TEST_F(HxSrRndNoGLFrameBufferAttachTest, AttachDrawReadBackAndDetach)
{
  FB::ColorBufferSet colors;
  colors.set(FB::strictScheme(4), 1, 0);
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {FB::kRenderBuffer, 0}, {}), 1);
  const GLint outside = boundFrameBuffer();
  EXPECT_EQ(frameBuffer.activeBundle(), FB::kNoBundle);
  ASSERT_TRUE(frameBuffer.attach(frameContext, 0, false));
  EXPECT_EQ(frameBuffer.activeBundle(), 0u);
  EXPECT_NE(frameContext.frameBuffer, s_context->frameBuffer());
  EXPECT_EQ(GLuint(boundFrameBuffer()), frameContext.frameBuffer);

  glViewport(0, 0, 16, 8);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(15, 7, 1, 1);
  glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  FB::ColorBufIntermediate colorsRead;
  ASSERT_TRUE(colorsRead.init(frameContext, context.get()));
  EXPECT_EQ(pixelAt(colorsRead, 16, 0, 0), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(colorsRead, 16, 15, 7), (std::array<std::uint8_t, 4>{255, 0, 255, 255}));
  FB::DepthBufIntermediate depth;
  EXPECT_TRUE(depth.init(frameContext, context.get()));
  EXPECT_FLOAT_EQ(depth.depths[0], 1.0f);

  frameBuffer.detach();
  EXPECT_EQ(boundFrameBuffer(), outside);
  EXPECT_EQ(frameContext.frameBuffer, s_context->frameBuffer());
  EXPECT_EQ(frameBuffer.activeBundle(), FB::kNoBundle);
  EXPECT_EQ(samplers.generated, 1);
  frameBuffer.destroy();
  EXPECT_FALSE(frameBuffer.isCreated());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, ABundleOfTwoFloatTargetsDrawsIntoBoth)
{
  FB::ColorBufferSet colors;
  colors.set(FB::predefinedScheme(FB::kFloatRGBAScheme), 0x3, 0);
  ASSERT_GE(frameBuffer.configure(context.get(), colors, {}, {}), 1);
  ASSERT_EQ(frameBuffer.m_formats[0], 18);
  ASSERT_TRUE(frameBuffer.attach(frameContext, 0, false));
  GLint drawBuffers[2] = {};
  glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffers[0]);
  glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffers[1]);
  EXPECT_EQ(drawBuffers[0], GL_COLOR_ATTACHMENT0);
  EXPECT_EQ(drawBuffers[1], GL_COLOR_ATTACHMENT1);
  GLint clamp = -1;
  glGetIntegerv(GL_CLAMP_FRAGMENT_COLOR, &clamp);
  EXPECT_EQ(clamp, GL_FALSE) << "float targets keep values outside 0..1";
  glClearColor(2.0f, -1.0f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  float pixel[4] = {};
  glReadBuffer(GL_COLOR_ATTACHMENT1);
  glReadPixels(3, 3, 1, 1, GL_RGBA, GL_FLOAT, pixel);
  EXPECT_FLOAT_EQ(pixel[0], 2.0f);
  EXPECT_FLOAT_EQ(pixel[1], -1.0f);
  frameBuffer.detach();
  glGetIntegerv(GL_CLAMP_FRAGMENT_COLOR, &clamp);
  EXPECT_NE(clamp, GL_FALSE);
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, IncompleteFrameBufferIsReportedAndDetached)
{
  FB::ColorBufferSet colors;
  colors.set(FB::strictScheme(8), 1, 0); // a stencil format cannot be a colour target
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {}, {}), 1);
  const GLint outside = boundFrameBuffer();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(frameBuffer.attach(frameContext, 0, false));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.rfind("OpenGL FBO incomplete: status: ", 0), 0u) << printed;
  EXPECT_NE(printed.find(", ct: 8, cd: 0, cs: 0\n"), std::string::npos) << printed;
  EXPECT_EQ(boundFrameBuffer(), outside);
  EXPECT_EQ(frameContext.frameBuffer, s_context->frameBuffer());
  glGetError();
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, MisuseThrowsOrRefuses)
{
  try {
    frameBuffer.attach(frameContext, 0, false);
    FAIL() << "an unconfigured frame buffer attached";
  } catch (const HxError& error) {
    EXPECT_EQ(int(error.code()), 255);
  }
  EXPECT_FALSE(frameBuffer.isCreated());

  FB::ColorBufferSet colors;
  colors.set(FB::strictScheme(4), 1, 0);
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {}, {}), 1);
  FB withDepth;
  withDepth.m_context = context.get();
  ASSERT_EQ(withDepth.configure(context.get(), colors, {FB::kTextureBuffer, 1}, {}), 1);
  ASSERT_TRUE(frameBuffer.attach(frameContext, 0, false));
  frameBuffer.detach();
  ASSERT_TRUE(withDepth.attach(frameContext, 0, false));
  withDepth.detach();
  const FB::ExchangingTexturePair depthPair{-1, -1};
  EXPECT_FALSE(frameBuffer.exchangeTexture(withDepth, &depthPair, 1, false)) << "no depth texture on this side";
  const std::uint32_t mine = frameBuffer.m_attachmentTextures[0], theirs = withDepth.m_attachmentTextures[0];
  EXPECT_TRUE(frameBuffer.exchangeTexture(withDepth, 0u, 0u, true));
  EXPECT_EQ(frameBuffer.m_attachmentTextures[0], theirs);
  EXPECT_EQ(withDepth.m_attachmentTextures[0], mine);
  EXPECT_EQ(frameBuffer.m_setupBundles, 0u) << "the bundle is set up again at its next attach";
  EXPECT_TRUE(frameBuffer.attach(frameContext, 0, false));
  frameBuffer.detach();
}

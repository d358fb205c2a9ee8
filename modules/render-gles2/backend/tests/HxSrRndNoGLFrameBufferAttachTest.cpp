/*
 * Runs HxSrRndNoGLFrameBuffer against a real GL context and checks both the pixels and the
 * bindings it leaves behind. A test describes its attachments in a ColorBufferSet, passes it to
 * configure, then attaches a bundle, clears it, reads it back and detaches. The shared
 * frameContext carries the size, the samplers manager and the name of the buffer now bound: attach
 * writes the new name into it and detach puts the former one back. Configure has to come before
 * attach, and the read-back calls work on whatever is bound at that moment. Further tests cover
 * failed attaches, nesting, texture exchange and image dumps.
 */
#include "GlTestContext.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "framebuffer/HxSrRndNoGLFrameBuffer.h"
#include "framebuffer/HxSrRndNoGLNestFrameBuffer.h"
#include "gl/GLES2Loader.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "textures/HxSrVisTextureManager.h"

#include <unistd.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using FB = HxSrRndNoGLFrameBuffer;

namespace {

// Texture units for the tests: always unit 7.
class TestSamplers : public HxSrRndNoGLSamplersManager
{
public:
  // The new texture stays bound on unit 7, ready for the caller to give it storage. The count lets
  // a test see how many textures the frame buffer asked for.
  bool activateTextureUnitForGen(std::uint32_t& texture, std::uint32_t target) override
  {
    glActiveTexture(GL_TEXTURE7);
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    ++generated;
    return true;
  }
  // The two unnamed int arguments are ignored, because this manager works with a single unit.
  bool activateTextureUnitForDraw(std::uint32_t texture, int, int, std::uint32_t target) override
  {
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(target, texture);
    return true;
  }
  void deactivateTextureUnit() override { glActiveTexture(GL_TEXTURE0); }
  int generated = 0;
};

// The rendition's state set as the frame buffer sees it: the local context only.
class TestStateSet : public HxSrRndNoGLMultiBufOperation
{
public:
  // The context is kept as a plain pointer and is not owned, so it has to outlive this object.
  explicit TestStateSet(HxSrRndLocalContext* context) : m_local(context) {}
  HxSrRndLocalContext* localContext() const override { return m_local; }
  void resendStencilState() override {}

private:
  HxSrRndLocalContext* m_local;
};

// Rows are stepped by scanlineLength, so padding at the end of a row does no harm. The four bytes
// come back in the texture's own order: opaque red is 255, 0, 0, 255 in an RGBA texture but 0, 0,
// 255, 255 in a BGRA one. Formats with another pixel size do not fit.
std::array<std::uint8_t, 4> pixelAt(const HxSrVisTexture& texture, std::uint32_t x, std::uint32_t y)
{
  const std::uint8_t* at = texture.data() + std::size_t(y) * texture.scanlineLength() + std::size_t(x) * 4;
  return {at[0], at[1], at[2], at[3]};
}

// Fills the 16 by 8 target with base, then recolours just its last pixel, (15, 7). Two different
// colours reveal a read-back that is flipped, shifted or cut short, which a uniform fill would
// hide.
void clearWithCorner(const std::array<float, 4>& base, const std::array<float, 4>& corner)
{
  glViewport(0, 0, 16, 8);
  glClearColor(base[0], base[1], base[2], base[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(15, 7, 1, 1);
  glClearColor(corner[0], corner[1], corner[2], corner[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  // glClear obeys the scissor box, so leaving the test enabled would confine later clears to that
  // one pixel.
  glDisable(GL_SCISSOR_TEST);
}

// The pixels are packed without row padding. For a width of 16, pixel (15, 7) starts at (7 * 16 +
// 15) * 4 = 508, the last four of 512 bytes.
std::array<std::uint8_t, 4> pixelAt(const FB::ColorBufIntermediate& colors, std::uint32_t width, int x, int y)
{
  const std::size_t at = (std::size_t(y) * width + std::size_t(x)) * 4;
  return {colors.pixels[at], colors.pixels[at + 1], colors.pixels[at + 2], colors.pixels[at + 3]};
}

// Asks GL itself, so a test can compare the real binding with the name recorded in frameContext.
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
    // The extension loader follows the base SetUp, since looking up GL functions needs a current
    // context.
    ASSERT_TRUE(GLES2_Extensions_Initialize(&sink, true));
    frameContext.width = 16;
    frameContext.height = 8;
    // The surface's own buffer is the starting point that a detach has to come back to.
    frameContext.frameBuffer = s_context->frameBuffer();
    frameContext.samplersManager = &samplers;
    frameBuffer.m_context = context.get();
  }

  RecordingSink sink;
  TestSamplers samplers;
  HxSmartPtr<HxSrGL2LocalContext> context =
      HxRxObjectImpl<HxGLES2LocalContextImpl, HxSrGL2LocalContext>::createObject();
  HxSrRndNoGLFrameBufferContext frameContext;
  // Declared last and therefore destroyed first, while the context, the samplers and frameContext
  // still exist.
  FB frameBuffer;
};

TEST_F(HxSrRndNoGLFrameBufferAttachTest, AttachDrawReadBackAndDetach)
{
  FB::ColorBufferSet colors;
  colors.set(FB::strictScheme(4), 1, 0);
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {FB::kRenderBuffer, 0}, {}), 1);
  // Taken before the attach, so the binding after detach can be compared with what GL really had
  // rather than with an assumed name.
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
  // The depth bit is left out here, so the depth values checked below come from the first clear,
  // which used GL's initial clear depth of 1.0.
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
  // One texture for the colour attachment; the depth part was requested as a render buffer and
  // takes none from the samplers manager.
  EXPECT_EQ(samplers.generated, 1);
  frameBuffer.destroy();
  EXPECT_FALSE(frameBuffer.isCreated());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, ABundleOfTwoFloatTargetsDrawsIntoBoth)
{
  FB::ColorBufferSet colors;
  // Mask 0x3 names attachments 0 and 1, and both go into bundle 0, so a single attach has to
  // enable two draw buffers.
  colors.set(FB::predefinedScheme(FB::kFloatRGBAScheme), 0x3, 0);
  ASSERT_GE(frameBuffer.configure(context.get(), colors, {}, {}), 1);
  ASSERT_EQ(frameBuffer.m_formats[0], 18);
  ASSERT_TRUE(frameBuffer.attach(frameContext, 0, false));
  GLint drawBuffers[2] = {};
  glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffers[0]);
  glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffers[1]);
  EXPECT_EQ(drawBuffers[0], GL_COLOR_ATTACHMENT0);
  EXPECT_EQ(drawBuffers[1], GL_COLOR_ATTACHMENT1);
  // Starts at -1 so that a query that wrote nothing could not pass for GL_FALSE, which is 0.
  GLint clamp = -1;
  glGetIntegerv(GL_CLAMP_FRAGMENT_COLOR, &clamp);
  EXPECT_EQ(clamp, GL_FALSE) << "float targets keep values outside 0..1";
  // 2.0 and -1.0 lie outside the range of a normalised target and would come back as 1.0 and 0.0
  // if anything clamped them.
  glClearColor(2.0f, -1.0f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  float pixel[4] = {};
  // Reading the second attachment shows that the clear reached it too, not just the one read by
  // default.
  glReadBuffer(GL_COLOR_ATTACHMENT1);
  glReadPixels(3, 3, 1, 1, GL_RGBA, GL_FLOAT, pixel);
  EXPECT_FLOAT_EQ(pixel[0], 2.0f);
  EXPECT_FLOAT_EQ(pixel[1], -1.0f);
  frameBuffer.detach();
  // Clamping is context state rather than part of the frame buffer, so detach has to undo it or
  // later drawing would go on unclamped.
  glGetIntegerv(GL_CLAMP_FRAGMENT_COLOR, &clamp);
  EXPECT_NE(clamp, GL_FALSE);
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, IncompleteFrameBufferIsReportedAndDetached)
{
  FB::ColorBufferSet colors;
  colors.set(FB::strictScheme(8), 1, 0); // a stencil format cannot be a colour target
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {}, {}), 1);
  const GLint outside = boundFrameBuffer();
  // The report goes to standard output. The capture is closed before any check on it, so that
  // gtest's own messages are not swallowed.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(frameBuffer.attach(frameContext, 0, false));
  const std::string printed = testing::internal::GetCapturedStdout();
  // rfind with position 0 matches at the very start or not at all, which makes it a prefix test.
  EXPECT_EQ(printed.rfind("OpenGL FBO incomplete: status: ", 0), 0u) << printed;
  EXPECT_NE(printed.find(", ct: 8, cd: 0, cs: 0\n"), std::string::npos) << printed;
  EXPECT_EQ(boundFrameBuffer(), outside);
  EXPECT_EQ(frameContext.frameBuffer, s_context->frameBuffer());
  // Takes the error flag that the rejected attachment may have raised, so it does not linger in
  // the context.
  glGetError();
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, DowngradeableAttachWalksItsFormatList)
{
  // Counts the failure reports in the captured text, one for each failed attach. Searching on from
  // at + 1 steps past the current match, without which the loop would not end.
  const auto failures = [](const std::string& printed) {
    std::size_t count = 0;
    for (std::size_t at = printed.find("OpenGL FBO incomplete"); at != std::string::npos;
         at = printed.find("OpenGL FBO incomplete", at + 1))
      ++count;
    return count;
  };
  // A stencil format is no colour target: attach fails in it, then succeeds in the list's next format.
  FB::ColorBufferSet colors;
  colors.set(FB::strictScheme(8), 1, 0);
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {}, {}), 1);
  // The list begins with the format already in place. The attach in 8 fails and prints one report,
  // the next entry 4 succeeds, and so the count is 1 and m_formats[0] ends as 4. kNoFormat closes
  // the list.
  const FB::Format list[] = {8, 4, FB::kNoFormat};
  testing::internal::CaptureStdout();
  EXPECT_TRUE(frameBuffer.downgradeableAttach(context.get(), frameContext, list, 0, false));
  EXPECT_EQ(failures(testing::internal::GetCapturedStdout()), 1u);
  EXPECT_EQ(frameBuffer.m_formats[0], 4);
  EXPECT_EQ(frameBuffer.activeBundle(), 0u);
  frameBuffer.detach();
  glGetError();

  // Without a colour format there is nothing to downgrade: one failed attach ends the walk (it
  // used to step past the list's end).
  FB depthOnly;
  depthOnly.m_context = context.get();
  ASSERT_NE(depthOnly.configure(context.get(), FB::ColorBufferSet{}, {FB::kTextureBuffer, 1}, {}), 0);
  frameContext.width = 0; // an empty attachment is never complete
  const std::vector<FB::Format> rgba{4, FB::kNoFormat};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(depthOnly.downgradeableAttach(context.get(), frameContext, rgba.data(), 0, false));
  EXPECT_EQ(failures(testing::internal::GetCapturedStdout()), 1u);
  EXPECT_EQ(depthOnly.activeBundle(), FB::kNoBundle);
  glGetError();
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, ANestedBundleGivesWayToTheOneBoundBefore)
{
  // Two bundles of one attachment each: colours cleared while nested land in the nested one.
  FB::ColorBufferSet colors;
  // Masks 0x1 and 0x2 put attachment 0 into bundle 0 and attachment 1 into bundle 1.
  colors.set(FB::strictScheme(4), 0x1, 0).set(FB::strictScheme(4), 0x2, 1);
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {}, {}), 1);
  const GLint outside = boundFrameBuffer();
  const auto clearTo = [](float red) {
    glViewport(0, 0, 16, 8);
    glClearColor(red, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  // Each bundle holds its one attachment as its first colour attachment.
  const auto red = [] {
    std::uint8_t pixel[4] = {};
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return int(pixel[0]);
  };

  ASSERT_TRUE(frameBuffer.attach(frameContext, 0, false));
  clearTo(1.0f);
  {
    // The constructor attaches bundle 1 and remembers bundle 0; leaving the block brings bundle 0
    // back. The braces are therefore part of the test.
    HxSrRndNoGLNestFrameBuffer nested(frameBuffer, frameContext, 1);
    ASSERT_TRUE(nested.attached());
    EXPECT_EQ(nested.previousBundle(), 0u);
    EXPECT_EQ(frameBuffer.activeBundle(), 1u);
    clearTo(0.0f);
    EXPECT_EQ(red(), 0);
  }
  EXPECT_EQ(frameBuffer.activeBundle(), 0u);
  EXPECT_EQ(GLuint(boundFrameBuffer()), frameContext.frameBuffer);
  // Bundle 0 was cleared to full red before the nest. Had the nested clear landed there, this
  // would read 0.
  EXPECT_EQ(red(), 255) << "the nested clear went to the nested bundle only";
  frameBuffer.detach();
  EXPECT_EQ(boundFrameBuffer(), outside) << "detaching after the nest still finds the surface's buffer";

  // Not bound before: the nest leaves it unbound.
  {
    // With nothing attached beforehand the remembered bundle is kNoBundle, so the end of the block
    // has to detach instead of attaching an earlier bundle.
    HxSrRndNoGLNestFrameBuffer nested(frameBuffer, frameContext, 0);
    EXPECT_EQ(nested.previousBundle(), FB::kNoBundle);
    EXPECT_EQ(frameBuffer.activeBundle(), 0u);
  }
  EXPECT_EQ(frameBuffer.activeBundle(), FB::kNoBundle);
  EXPECT_EQ(boundFrameBuffer(), outside);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, MisuseThrowsOrRefuses)
{
  try {
    frameBuffer.attach(frameContext, 0, false);
    // FAIL returns from the test and throws no HxError, so the handler below cannot mistake it for
    // the expected exception.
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
  // Both are attached once first, because the textures to swap come from the samplers manager,
  // which reaches the frame buffer through attach's frame context.
  ASSERT_TRUE(frameBuffer.attach(frameContext, 0, false));
  frameBuffer.detach();
  ASSERT_TRUE(withDepth.attach(frameContext, 0, false));
  withDepth.detach();
  // The pair -1, -1 stands for the depth textures of both sides. withDepth was configured with one
  // and frameBuffer was not, so the exchange is refused.
  const FB::ExchangingTexturePair depthPair{-1, -1};
  EXPECT_FALSE(frameBuffer.exchangeTexture(withDepth, &depthPair, 1, false)) << "no depth texture on this side";
  // The names are saved before the swap; afterwards they could no longer show which side each
  // texture came from.
  const std::uint32_t mine = frameBuffer.m_attachmentTextures[0], theirs = withDepth.m_attachmentTextures[0];
  EXPECT_TRUE(frameBuffer.exchangeTexture(withDepth, 0u, 0u, true));
  EXPECT_EQ(frameBuffer.m_attachmentTextures[0], theirs);
  EXPECT_EQ(withDepth.m_attachmentTextures[0], mine);
  // The GL frame buffer still refers to the old texture after a swap, so the set-up mark has to be
  // dropped for the next attach to connect the new one.
  EXPECT_EQ(frameBuffer.m_setupBundles, 0u) << "the bundle is set up again at its next attach";
  EXPECT_TRUE(frameBuffer.attach(frameContext, 0, false));
  frameBuffer.detach();
}

using Rgba = std::array<std::uint8_t, 4>;

TEST_F(HxSrRndNoGLFrameBufferAttachTest, ColourAttachmentReadIntoAndReplacedFromTextures)
{
  FB::ColorBufferSet colors;
  colors.set(FB::strictScheme(4), 1, 0);
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {}, {}), 1);
  ASSERT_TRUE(frameBuffer.attach(frameContext, 0, false));
  clearWithCorner({1, 0, 0, 1}, {0, 0, 1, 1});

  const auto read = frameBuffer.activeColorBufferTexture(0);
  // The overload without a target texture creates one itself, in RGBA8 and with the size of the
  // context.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->format(), HxSrVisTexture::kRGBA8);
  EXPECT_EQ(read->width(), 16u);
  EXPECT_EQ(pixelAt(*read, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*read, 15, 7), (Rgba{0, 0, 255, 255}));
  // A desktop context reads in the texture's own layout, whatever the attachment's format.
  const auto bgra = HxSrVisTextureManager::createTexture(HxSrVisTexture::kBGRA8, 16, 8, 4);
  EXPECT_EQ(frameBuffer.activeColorBufferTexture(bgra.get(), 0).get(), bgra.get());
  EXPECT_EQ(pixelAt(*bgra, 0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(*bgra, 15, 7), (Rgba{255, 0, 0, 255}));
  EXPECT_FALSE(frameBuffer.activeColorBufferTexture(3)) << "attachment 3 is not in use";

  std::vector<std::uint8_t> fill(16 * 8 * 4);
  for (std::size_t i = 0; i < fill.size(); i += 4)
    fill[i] = 10, fill[i + 1] = 20, fill[i + 2] = 30, fill[i + 3] = 255;
  const auto image =
      HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kRGBA8, 16, 8, 4, fill.data(), nullptr, true);
  // The replacement happens while the bundle is attached, and the next read-back already has to
  // show it.
  frameBuffer.setActiveColorBufferTexture(frameContext, image.get(), 0);
  FB::ColorBufIntermediate after;
  after.init(frameContext, context.get());
  EXPECT_EQ(pixelAt(after, 16, 15, 7), (Rgba{10, 20, 30, 255}));

  const auto black = HxSrVisTextureManager::createTexture(HxSrVisTexture::kRGBA8, 16, 8, 4);
  std::fill(black->data(), black->data() + black->dataSize(), 0);
  // Two calls that must change nothing: attachment 3 is not in use, and the second call has no
  // samplers manager. A black image makes an unwanted replacement visible against 10, 20, 30.
  frameBuffer.setActiveColorBufferTexture(frameContext, black.get(), 3);
  // A copy, so that frameContext itself keeps its samplers manager for the calls that follow.
  HxSrRndNoGLFrameBufferContext withoutSamplers = frameContext;
  withoutSamplers.samplersManager = nullptr;
  frameBuffer.setActiveColorBufferTexture(withoutSamplers, black.get(), 0);
  after.init(frameContext, context.get());
  EXPECT_EQ(pixelAt(after, 16, 0, 0), (Rgba{10, 20, 30, 255})) << "neither replaced the image";
  EXPECT_EQ(frameBuffer.m_width, 16u);
  frameBuffer.detach();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, DumpsTheBoundBuffersAsImages)
{
  // The static read and dump functions receive no frame buffer object, just frameContext, and find
  // the local context through this state set. It has to live until the last of those calls.
  TestStateSet stateSet(context.get());
  frameContext.stateSet = &stateSet;
  FB::ColorBufferSet colors;
  colors.set(FB::strictScheme(4), 1, 0);
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {FB::kRenderBuffer, 0}, {}), 1);
  ASSERT_TRUE(frameBuffer.attach(frameContext, 0, false));
  clearWithCorner({1, 0, 0, 1}, {1, 0, 0, 1});
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  FB::DepthBufIntermediate depth;
  ASSERT_TRUE(FB::getActiveDepthBufferData(frameContext, depth));
  EXPECT_FLOAT_EQ(depth.depths.at(5), 1.0f);

  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char folder[] = "/tmp/fbdumpXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string colorFile = std::string(folder) + "/color.bmp", depthFile = std::string(folder) + "/depth.bmp";
  ASSERT_TRUE(FB::dumpActiveColorBufferData(frameContext, HxString(colorFile.c_str())));
  ASSERT_TRUE(FB::dumpActiveDepthBufferData(frameContext, HxString(depthFile.c_str())));
  frameBuffer.detach();
  auto bytesOf = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const std::string color = bytesOf(colorFile), depthImage = bytesOf(depthFile);
  // The files and then the folder go before the checks below, because a failing ASSERT leaves the
  // test at once. rmdir works on an empty folder, hence the order.
  std::remove(colorFile.c_str());
  std::remove(depthFile.c_str());
  rmdir(folder);
  // A 54-byte header is followed by three bytes per pixel. A row takes 16 * 3 = 48 bytes, already
  // a multiple of four, so BMP adds no padding and the file has 54 + 384 = 438 bytes.
  ASSERT_EQ(color.size(), 54u + 16u * 8u * 3u);
  EXPECT_EQ(color.substr(0, 2), "BM");
  // The explicit length is needed because the bytes begin with zeros; without it the string would
  // end before its first character.
  EXPECT_EQ(color.substr(54, 3), std::string("\x00\x00\xFF", 3)) << "blue, green, red of a red pixel";
  ASSERT_EQ(depthImage.size(), color.size());
  EXPECT_EQ(static_cast<unsigned char>(depthImage[54]), 255u) << "the far plane shows white";
}

TEST_F(HxSrRndNoGLFrameBufferAttachTest, KeptContentsReachAFloatTargetInItsOwnLayout)
{
  FB::ColorBufferSet colors;
  colors.set(FB::strictScheme(4), 1, 0);
  ASSERT_EQ(frameBuffer.configure(context.get(), colors, {}, {}), 1);
  // This buffer stays attached during the loop, as its contents are what the float target has to
  // take over.
  ASSERT_TRUE(frameBuffer.attach(frameContext, 0, false));
  clearWithCorner({1, 0, 0, 1}, {0, 0, 1, 1});

  for (bool native : {false, true}) {
    FB floatTarget;
    floatTarget.m_context = context.get();
    FB::ColorBufferSet floats;
    floats.set(FB::strictScheme(18), 1, 0);
    ASSERT_EQ(floatTarget.configure(context.get(), floats, {}, {}), 1);
    // An ES context takes uploads only in the target's own layout.
    floatTarget.m_nativeContext = native;
    // The last argument asks attach to keep the contents of the buffer bound so far. No clear
    // follows, so the pixels read below can come from nowhere else.
    ASSERT_TRUE(floatTarget.attach(frameContext, 0, true)) << native;
    float pixel[4] = {};
    // The corner must be blue and the origin red. Checking both catches a flipped copy as well as
    // red and blue changing places.
    glReadPixels(15, 7, 1, 1, GL_RGBA, GL_FLOAT, pixel);
    EXPECT_FLOAT_EQ(pixel[2], 1.0f) << native;
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, pixel);
    EXPECT_FLOAT_EQ(pixel[0], 1.0f) << native;
    EXPECT_FLOAT_EQ(pixel[2], 0.0f) << native;
    // Detaching hands the binding back to frameBuffer, so the second pass copies from the same
    // source as the first.
    floatTarget.detach();
    floatTarget.destroy();
  }
  frameBuffer.detach();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

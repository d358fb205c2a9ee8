/*
 * Checks the parts of HxSrRndNoGLFrameBuffer that decide rather than draw: format lists, downgrade
 * chains, bundle masks and the choice of buffers in configure. FakeLocalContext stands in for the
 * driver, with a set of extension names that a test fills before it calls configure. The outcome
 * is then read from the return value and the public fields: 0 means refused, 1 means granted as
 * asked, and 2 means granted with a fallback. Format lists end in kNoFormat, whose value is 30.
 * The last two tests fill the read-back structures by hand and check their conversions.
 */
#include "FakeLocalContext.h"
#include "framebuffer/HxSrRndNoGLFrameBuffer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using FB = HxSrRndNoGLFrameBuffer;

namespace {

// A null list gives an empty result just as an empty list does, so the tests compare with nullptr
// directly where that difference counts.
std::vector<FB::Format> listOf(const FB::Format* list)
{
  std::vector<FB::Format> result;
  for (; list && *list != FB::kNoFormat; ++list)
    result.push_back(*list);
  return result;
}

// The size is asked for first and the chain is then written into exactly that much room. Both
// calls must pass the same terminator flag, or the write would run past the vector.
std::vector<FB::Format> chain(FB::Format start, FB::DowngradeScheme scheme)
{
  std::vector<FB::Format> result(FB::downgradeSchemeSize(start, scheme, false));
  FB::downgradeScheme(result.data(), start, scheme, false);
  return result;
}

const std::set<std::string> kAllTextures = {"GL_ARB_texture_rg", "GL_ARB_texture_float", "GL_ARB_depth_texture",
                                            "GL_EXT_packed_depth_stencil", "GL_EXT_texture_snorm"};

} // namespace

TEST(HxSrRndNoGLFrameBufferFormats, SchemesAndChains)
{
  EXPECT_EQ(listOf(FB::strictScheme(29)), (std::vector<FB::Format>{29}));
  EXPECT_EQ(FB::strictScheme(29)[1], FB::kNoFormat);
  // The valid formats end at 29. The terminator 30 and negative numbers have no list, and the
  // answer is null rather than an empty list.
  EXPECT_EQ(FB::strictScheme(30), nullptr);
  EXPECT_EQ(FB::strictScheme(-1), nullptr);
  EXPECT_EQ(FB::predefinedScheme(FB::kNoScheme), nullptr);
  EXPECT_EQ(listOf(FB::predefinedScheme(5)), (std::vector<FB::Format>{4}));
  // The cast gives the largest unsigned number, far beyond the schemes, and it still yields the
  // plain list of format 4 instead of null.
  EXPECT_EQ(listOf(FB::predefinedScheme(unsigned(-1))), (std::vector<FB::Format>{4}));
  EXPECT_EQ(listOf(FB::predefinedScheme(FB::kSectionScheme)), (std::vector<FB::Format>{26, 13, 22, 2, 4}));

  struct Case
  {
    FB::Format start;
    std::vector<FB::Format> expand;
    std::vector<FB::Format> reduce;
  };
  // A chain begins with its own start format, even where nothing can follow: expanding 6 gives
  // just 6. The two schemes can part at once, as 16 goes on to 17 when channels expand but to 19
  // when precision is reduced.
  const Case cases[] = {
      {0, {0, 2, 4}, {0, 4}},
      {5, {5, 6}, {5, 6, 4}},
      {6, {6}, {6, 4}},
      {11, {11, 10, 9}, {11, 10, 9}},
      {16, {16, 17, 18, 21}, {16, 19, 12, 0, 4}},
      {21, {21}, {21, 14, 4}},
      {26, {26, 28, 29, 25, 4}, {26, 12, 0, 4}},
      {27, {27, 29, 25, 4}, {27, 15, 1, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chain(c.start, FB::kExpandChannels), c.expand) << c.start;
    EXPECT_EQ(chain(c.start, FB::kReducePrecision), c.reduce) << c.start;
  }
  // The terminator counts towards the size: 16, 17, 18, 21 and the closing 30 make five.
  EXPECT_EQ(FB::downgradeSchemeSize(16, FB::kExpandChannels, true), 5u);
  FB::Format written[5] = {};
  FB::downgradeScheme(written, 16, FB::kExpandChannels, true);
  EXPECT_EQ(std::vector<FB::Format>(written, written + 5), (std::vector<FB::Format>{16, 17, 18, 21, 30}));
  // Starting from the terminator gives no formats at all, so the size is 0, or 1 when the
  // terminator itself is wanted.
  EXPECT_EQ(FB::downgradeSchemeSize(30, FB::kExpandChannels, false), 0u);
  EXPECT_EQ(FB::downgradeSchemeSize(30, FB::kExpandChannels, true), 1u);
  // Starts as 0, which is a valid format, so the check shows that 30 was really written.
  FB::Format terminator = 0;
  FB::downgradeScheme(&terminator, 30, FB::kReducePrecision, true);
  EXPECT_EQ(terminator, 30);
}

TEST(HxSrRndNoGLFrameBufferFormats, DowngradeSchemeHelperHoldsTheChainItsFunctionsWrite)
{
  struct Case
  {
    FB::Format start;
    FB::DowngradeScheme scheme;
    bool terminator;
    std::vector<FB::Format> formats;
  };
  const Case cases[] = {
      {16, FB::kExpandChannels, true, {16, 17, 18, 21, 30}},
      {16, FB::kReducePrecision, false, {16, 19, 12, 0, 4}},
      {21, FB::kReducePrecision, true, {21, 14, 4, 30}},
      {30, FB::kExpandChannels, true, {30}},
      {30, FB::kExpandChannels, false, {}},
  };
  for (const Case& c : cases) {
    const FB::DowngradeSchemeHelper helper(c.start, c.scheme, c.terminator);
    // The range runs over size() elements, so the comparison also proves that size() includes the
    // terminator when one was asked for.
    EXPECT_EQ(std::vector<FB::Format>(helper.formats(), helper.formats() + helper.size()), c.formats) << c.start;
  }
}

TEST(HxSrRndNoGLFrameBufferFormats, ClassificationAndSupport)
{
  struct Case
  {
    FB::Format format;
    int type;
    int channels;
  };
  // The terminator 30 gives 0 for both values. Type 0 alone does not single it out, since formats
  // 8, 1 and 5 share it; its empty channel value does.
  for (const Case c : {Case{8, 0, 15}, Case{10, 8, 1}, Case{18, 10, 15}, Case{22, 1, 1}, Case{20, 6, 3}, Case{1, 0, 8},
                       Case{5, 0, 7}, Case{30, 0, 0}}) {
    EXPECT_EQ(FB::classifyTextureFormat(c.format), c.type) << c.format;
    EXPECT_EQ(FB::classifyTextureColor(c.format), c.channels) << c.format;
  }
  // Without any extension, format 4 is still available and the terminator counts as supported,
  // while format 10 has to wait for the depth texture extension.
  FakeLocalContext bare;
  EXPECT_TRUE(FB::isTextureFormatSupported(&bare, 4));
  EXPECT_TRUE(FB::isTextureFormatSupported(&bare, 30));
  EXPECT_FALSE(FB::isTextureFormatSupported(&bare, 10));
  FakeLocalContext depth;
  depth.extensions = {"GL_ARB_depth_texture"};
  EXPECT_TRUE(FB::isTextureFormatSupported(&depth, 10)) << "extensions 7 and 9 share one string";
  // A null context is answered with false. The shader extension added next is enough for the plain
  // query, but not when the second argument is true.
  EXPECT_FALSE(FB::isCubeMapSupported(nullptr, false));
  depth.extensions.insert("GL_EXT_gpu_shader4");
  EXPECT_TRUE(FB::isCubeMapSupported(&depth, false));
  EXPECT_FALSE(FB::isCubeMapSupported(&depth, true));
}

TEST(HxSrRndNoGLFrameBufferConfig, BundlesCombineAndSpread)
{
  using Set = FB::ColorBufferSet;
  // Bundle n becomes bit 4 + n, so 0 and 1 give 0x10 + 0x20 = 0x30, and the eights add nothing. An
  // 8 in first place gives 0 whatever follows. A combined value can be extended: 0x30 with bundle
  // 2 gives 0x70.
  EXPECT_EQ(Set::combineBundles(0, 1, 8, 8), 0x30u);
  EXPECT_EQ(Set::combineBundles(8, 1, 2, 3), 0u);
  EXPECT_EQ(Set::combineBundles(0x30, 2), 0x70u);
  Set request;
  // Attachment 0 takes the combined value 0x30 and so belongs to bundles 0 and 1, while attachment
  // 1 belongs to bundle 1 alone. Bundle 0 therefore gets mask 0x1 and bundle 1 gets 0x1 + 0x2 =
  // 0x3.
  request.set(FB::strictScheme(4), 0x1, 0x30).set(FB::strictScheme(4), 0x2, 1);
  std::uint8_t masks[8] = {};
  FB::computeFrameBuffersConfig(masks, request);
  EXPECT_EQ(masks[0], 0x1);
  EXPECT_EQ(masks[1], 0x3);
  EXPECT_EQ(masks[2], 0x0);

  // Assignments in order: the second clears attachment 1 with its null list, the third (null
  // list past the first two) is passed over and leaves attachment 0 alone.
  Set many;
  many.set({{FB::strictScheme(4), 0x3, FB::kNoBundle},
            {nullptr, 0x2, 0},
            {nullptr, 0x1, 0},
            {FB::strictScheme(18), 0x4, 1}});
  EXPECT_EQ(many.entries[0].formats, FB::strictScheme(4));
  // The request named kNoBundle for this attachment, and it still ends up in bundle 0.
  EXPECT_EQ(many.entries[0].bundle, 0u);
  EXPECT_FALSE(many.entries[1].inUse());
  EXPECT_EQ(many.entries[2].formats, FB::strictScheme(18));
  EXPECT_EQ(many.entries[2].bundle, 1u);

  Set invalid;
  // Entry 0 without a bundle takes over the whole set: validate moves it to bundle 0 and clears
  // the others, including entry 1, whose own bundle 0 was valid.
  invalid.entries[0] = {FB::strictScheme(4), FB::kNoBundle};
  invalid.entries[1] = {FB::strictScheme(4), 0};
  invalid.entries[2] = {FB::strictScheme(4), FB::kNoBundle};
  invalid.validate();
  EXPECT_EQ(invalid.entries[0].bundle, 0u);
  EXPECT_FALSE(invalid.entries[1].inUse());
  EXPECT_FALSE(invalid.entries[2].inUse());
}

TEST(HxSrRndNoGLFrameBufferConfig, ChoosesFormatsAndDepthStencilKinds)
{
  FakeLocalContext context;
  context.extensions = kAllTextures;
  // Two arrays with equal contents but different addresses, so attachment 2 must reach the same
  // format as the other two although its list is not the same pointer.
  const FB::Format floats[] = {18, 21, 4, 30};
  const FB::Format sameFloats[] = {18, 21, 4, 30};
  FB::ColorBufferSet request;
  request.set(floats, 0x3, 0).set(sameFloats, 0x4, 0);
  FB frameBuffer;
  // Without this extension, formats 18 and 21 drop out and the walk stops at 4, the last entry
  // before the terminator.
  context.extensions.erase("GL_ARB_texture_float");
  EXPECT_EQ(frameBuffer.configure(&context, request, {}, {}), 2) << "18 and 21 unsupported: fall back to 4";
  EXPECT_EQ(frameBuffer.m_formats[0], 4);
  EXPECT_EQ(frameBuffer.m_formats[1], 4);
  const int askedAfterTwo = context.questions;
  EXPECT_EQ(frameBuffer.m_formats[2], 4);
  EXPECT_EQ(context.questions, askedAfterTwo);
  EXPECT_NE(frameBuffer.m_extensions, nullptr);

  // The stencil request stands before the depth request here, whereas configure takes depth first;
  // the call below swaps them. In both, 0 asks for nothing, 1 for a render buffer and 2 for a
  // texture.
  struct DepthCase
  {
    const char* name;
    std::set<std::string> extensions;
    std::int32_t stencil, depth;
    int result, depthType, stencilType;
    bool packed;
  };
  // A packed buffer serves depth and stencil together, so asking for one brings the other. In the
  // fifth row the stencil texture even turns the requested depth render buffer into a texture. In
  // the fourth row no depth is possible, yet the colour attachment remains and the result is 2,
  // not 0.
  const DepthCase cases[] = {
      {"depth render buffer", {"GL_ARB_depth_texture"}, 0, 1, 1, 1, 0, false},
      {"depth render buffer, packed", {"GL_EXT_packed_depth_stencil"}, 0, 1, 1, 1, 1, true},
      {"depth texture, packed fallback", {"GL_EXT_packed_depth_stencil"}, 0, 2, 2, 1, 1, true},
      {"depth texture, nothing", {}, 0, 2, 2, 0, 0, false},
      {"stencil and depth textures", {"GL_ARB_depth_texture", "GL_EXT_packed_depth_stencil"}, 2, 1, 1, 2, 2, true},
      {"stencil render buffer", {}, 1, 0, 1, 0, 1, false},
  };
  for (const DepthCase& c : cases) {
    FakeLocalContext local;
    local.extensions = c.extensions;
    FB::ColorBufferSet colors;
    colors.set(FB::strictScheme(4), 1, 0);
    FB target;
    EXPECT_EQ(target.configure(&local, colors, {c.depth, 0}, {c.stencil}), c.result) << c.name;
    EXPECT_EQ(target.m_depthType, c.depthType) << c.name;
    EXPECT_EQ(target.m_stencilType, c.stencilType) << c.name;
    EXPECT_EQ(target.m_packedDepthStencil, c.packed) << c.name;
  }

  FakeLocalContext depthOnly;
  depthOnly.extensions = {"GL_ARB_depth_texture"};
  FB shadow;
  // Depth without any colour attachment is a valid request, and the 0 after the buffer kind leads
  // to the short depth texture.
  EXPECT_EQ(shadow.configure(&depthOnly, FB::ColorBufferSet(), {FB::kTextureBuffer, 0}, {}), 1);
  EXPECT_TRUE(shadow.m_shortDepthTexture);
  FB stencilOnly;
  // Nothing is left to attach here: no colour, no depth, and no extension in this context that
  // would provide the stencil part.
  EXPECT_EQ(stencilOnly.configure(&depthOnly, FB::ColorBufferSet(), {}, {FB::kRenderBuffer}), 0);
  EXPECT_EQ(FB().configure(nullptr, request, {}, {}), 0);
}

TEST(HxSrRndNoGLFrameBufferConfig, CubeMapsAndDowngrades)
{
  FakeLocalContext context;
  context.extensions = kAllTextures;
  context.extensions.insert("GL_EXT_gpu_shader4");
  FB faces;
  // kNoBundle gives each face a bundle of its own, so bundle i holds just attachment i; for face 5
  // the mask is 0x20.
  FB::CubeMapColorBufferSet perFace{FB::strictScheme(4), FB::kNoBundle};
  EXPECT_EQ(faces.configure(&context, perFace, {FB::kRenderBuffer, 0}, {}), 1);
  EXPECT_TRUE(faces.m_cubeMap);
  for (unsigned i = 0; i < 6; ++i)
    EXPECT_EQ(faces.m_bundleAttachments[i], 1u << i);
  EXPECT_EQ(faces.m_depthType, FB::kRenderBuffer);

  FB layered;
  // Naming a bundle puts the whole cube map into one layered attachment, which needs the geometry
  // shader extension. Bundle 0 then has mask 1, and no second format is set.
  FB::CubeMapColorBufferSet whole{FB::strictScheme(4), 0};
  EXPECT_EQ(layered.configure(&context, whole, {FB::kRenderBuffer, 0}, {}), 0) << "no geometry shader extension";
  FakeLocalContext withGeometry;
  withGeometry.extensions = context.extensions;
  withGeometry.extensions.insert("GL_ARB_geometry_shader4");
  EXPECT_EQ(layered.configure(&withGeometry, whole, {FB::kRenderBuffer, 0}, {}), 1);
  EXPECT_EQ(layered.m_bundleAttachments[0], 1u);
  EXPECT_EQ(layered.m_formats[1], FB::kNoFormat);
  // The request was for a render buffer, but the layered cube map gets a depth texture instead.
  EXPECT_EQ(layered.m_depthType, FB::kTextureBuffer);

  FB downgrade;
  FB::ColorBufferSet request;
  request.set(FB::strictScheme(18), 0x3, 0);
  ASSERT_EQ(downgrade.configure(&context, request, {}, {}), 1);
  // Format 5 is not available in this context and the list ends after it, so the call returns 0
  // and the formats stay as they were.
  const FB::Format unsupported[] = {5, 30};
  EXPECT_EQ(downgrade.downgradeColorScheme(&context, 18, unsupported), 0);
  EXPECT_EQ(downgrade.m_formats[0], 18);
  // Here 5 is skipped and 21 is taken. Both attachments had format 18, so both change together.
  const FB::Format fallback[] = {5, 21, 30};
  EXPECT_EQ(downgrade.downgradeColorScheme(&context, 18, fallback), 2);
  EXPECT_EQ(downgrade.m_formats[0], 21);
  EXPECT_EQ(downgrade.m_formats[1], 21);
  // With no attachment to change there is nothing to fail, and the result is 1 rather than 0.
  EXPECT_EQ(downgrade.downgradeColorScheme(&context, 7, fallback), 1) << "no attachment has format 7";
}

TEST(HxSrRndNoGLFrameBufferReadBack, IntermediateConversions)
{
  FB::StencilBufIntermediate stencil;
  stencil.values = {5};
  // Each argument is a bit mask for one channel. The value 5 has bits 1 and 4 set: it shares a bit
  // with 1, 3 and 255, giving 255, and none with 0 or with the 2 used below, giving 0.
  EXPECT_EQ(stencil.asColorPixels(1, 3, 0, 255), (std::vector<std::uint8_t>{255, 255, 0, 255}));
  EXPECT_EQ(stencil.asColorPixels(2, 2, 2, 2), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  FB::DepthBufIntermediate depth;
  depth.depths = {1.0f, 0.0f, 0.5f};
  // The scale is 4294967295, so 0.5 gives 2147483647.5 and the fraction is dropped. A float cannot
  // hold that scale and rounds it up to 4294967296, so the product needs a wider type.
  EXPECT_EQ(depth.produceUInt32Array(), (std::vector<std::uint32_t>{4294967295u, 0u, 2147483647u}));
}

TEST(HxSrRndNoGLFrameBufferReadBack, IntermediatesAsTextures)
{
  HxSrRndNoGLFrameBufferContext context;
  // The structures hold bare values without a size; the texture's dimensions come from this
  // context, and 3 by 1 matches the twelve bytes below.
  context.width = 3;
  context.height = 1;
  FB::ColorBufIntermediate colors;
  colors.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const auto colorTexture = colors.asColorTexture(context);
  ASSERT_TRUE(colorTexture);
  EXPECT_EQ(colorTexture->format(), HxSrVisTexture::kRGBA8);
  // The texture points into the vector, so colors must outlive it and must not be resized while it
  // is in use.
  EXPECT_EQ(colorTexture->data(), colors.pixels.data()) << "wraps the pixels without copying them";
  FB::ColorBufIntermediate unread;
  const auto blank = unread.asColorTexture(context);
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->width(), 3u);
  EXPECT_NE(blank->data(), nullptr) << "a texture of the context's size even without pixels";

  FB::StencilBufIntermediate stencil;
  stencil.values = {5, 0, 255};
  const auto stencilTexture = stencil.asStencilTexture(context);
  ASSERT_TRUE(stencilTexture);
  EXPECT_EQ(stencilTexture->format(), HxSrVisTexture::kR8);
  EXPECT_EQ(stencilTexture->data(), stencil.values.data());
  const auto shown = stencil.asColorTexture(context, 1, 3, 0, 255);
  ASSERT_TRUE(shown);
  // One stencil byte grows into four colour bytes, so this texture needs storage of its own,
  // unlike the one above.
  EXPECT_NE(shown->data(), stencil.values.data());
  // The middle value is 0 and matches no mask, yet its last byte is 255: with 255 as the last
  // argument the pixel comes out opaque all the same.
  EXPECT_EQ(std::vector<std::uint8_t>(shown->data(), shown->data() + 12),
            (std::vector<std::uint8_t>{255, 255, 0, 255, 0, 0, 0, 255, 255, 255, 0, 255}));

  FB::DepthBufIntermediate depth;
  depth.depths = {1.0f, 0.0f, 0.5f};
  const auto depthTexture = depth.asDepthTexture(context);
  ASSERT_TRUE(depthTexture);
  EXPECT_EQ(depthTexture->format(), HxSrVisTexture::kDepth32);
  HxSrVisTexture::TextureColor color;
  depthTexture->getColor(0, 0, color);
  // Depth 1.0 must fill the whole 32-bit range, which is the same scaling as in
  // produceUInt32Array.
  EXPECT_EQ(color.uint(0), 4294967295u);
  depthTexture->getColor(1, 0, color);
  EXPECT_EQ(color.uint(0), 0u);
  const auto depthShown = depth.asColorTexture(context);
  ASSERT_TRUE(depthShown);
  EXPECT_EQ(depthShown->format(), HxSrVisTexture::kRGBA8);
  // Four bytes make a pixel, so index 0 is the first byte for depth 1.0 and index 4 the first byte
  // for depth 0.0.
  EXPECT_EQ(depthShown->data()[0], 255);
  EXPECT_EQ(depthShown->data()[4], 0);
}

// The GL rendition driven by a scripted device: frames read back with pixel probes.

#include "ContextRenditionClient.h"
#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "HxSrRndNoGLBufferArenas.h"
#include "HxSrRndNoGLPendingBuffers.h"
#include "HxSrRndNoGLWorkInFlight.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "traversal/HxSrRndSgTraverser.h"
#include "ViewportShading.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgRootNode.h"
#include "tasks/HxSrRndSgTaskExecutor.h"
#include "tasks/HxSrRndSgTasksQueue.h"
#include "streams/HxSrRndSgStream.h"
#include "gs/HxGsFiler.h"
#include "kit/HxChunkHeap.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxThreads.h"
#include "persistence/HxSrVisRenderDataInvoke.h"
#include "srvis/HxSrRndLocalRenditionClient.h"
#include "srvis/HxSrVisExtensionObject.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <functional>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <GL/glext.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const Pixel kGrey{64, 64, 64, 255};

// An L of window pixels, (8, 8) to (56, 24) and (8, 24) to (24, 56), as a clip region: a
// strip of two triangles for each arm.
HxSrVisViewportRegionDef lClipRegion()
{
  HxSrVisViewportRegionDef region;
  region.counts = {4, 4};
  region.points = {8, 8, 56, 8, 8, 24, 56, 24, 8, 24, 24, 24, 8, 56, 24, 56};
  return region;
}

// The real GL context, able to pretend that its frame buffer is incomplete, counting draws.
class TestContext : public HxGLES2LocalContextImpl
{
public:
  Enum noglCheckFramebufferStatus(Enum target) const override
  {
    // The first frame buffer asked about is the surface; `overlaysIncomplete` fails the others.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (surface < 0)
      surface = bound;
    if (incomplete || (overlaysIncomplete && bound != surface))
      return GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    if (bound != surface && failedChecks > 0) {
      --failedChecks;
      return GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    }
    return HxGLES2LocalContextImpl::noglCheckFramebufferStatus(target);
  }
  void glesSafeDrawArrays(Enum mode, int first, int count) override
  {
    ++draws;
    ranges.emplace_back(first, count);
    modes.push_back(mode);
    HxGLES2LocalContextImpl::glesSafeDrawArrays(mode, first, count);
  }
  void noglBufferData(Enum target, SizeIPtr size, const void* data, Enum usage) const override
  {
    uploads.push_back(target);
    HxGLES2LocalContextImpl::noglBufferData(target, size, data, usage);
  }
  void* noglBufferDataMapped(Enum target, SizeIPtr size, const void* data) const override
  {
    if (s_noBufferStorage)
      return GLFunctions::noglBufferDataMapped(target, size, data);
    uploads.push_back(target);
    return HxGLES2LocalContextImpl::noglBufferDataMapped(target, size, data);
  }
  // Contexts pretend to have no buffer storage while it is set.
  static inline bool s_noBufferStorage = false;
  bool noglBufferDataPinned(std::uint32_t name, SizeIPtr size, void* block) const override
  {
    if (s_refusesPin && s_refusesPin(std::uint64_t(size)))
      return false;
    const bool made = HxGLES2LocalContextImpl::noglBufferDataPinned(name, size, block);
    if (made)
      pinned[name] = block;
    return made;
  }
  // Contexts refuse to pin a block of the bytes it answers true for while it is set (a GL short
  // of memory for it).
  static inline std::function<bool(std::uint64_t)> s_refusesPin;
  // The blocks buffers were made over, by buffer name.
  mutable std::map<std::uint32_t, void*> pinned;
  void* noglFenceSync() const override
  {
    void* sync = HxGLES2LocalContextImpl::noglFenceSync();
    fences.push_back(sync);
    return sync;
  }
  void noglClientWaitSync(void* sync) const override
  {
    waits.push_back(sync);
    HxGLES2LocalContextImpl::noglClientWaitSync(sync);
  }
  void noglDeleteSync(void* sync) const override
  {
    deletedFences.push_back(sync);
    HxGLES2LocalContextImpl::noglDeleteSync(sync);
  }
  // Contexts name this renderer while it is set.
  static inline const char* s_renderer = nullptr;
  const std::uint8_t* noglGetString(Enum name) const override
  {
    if (name == GL_RENDERER && s_renderer)
      return reinterpret_cast<const std::uint8_t*>(s_renderer);
    return HxGLES2LocalContextImpl::noglGetString(name);
  }
  struct RangeDraw
  {
    std::uint32_t start, end;
    int count;
    std::uintptr_t offset;
  };
  void noglDrawRangeElements(Enum mode, std::uint32_t start, std::uint32_t end, int count, Enum type,
                             const void* indices) const override
  {
    rangeDraws.push_back({start, end, count, reinterpret_cast<std::uintptr_t>(indices)});
    HxGLES2LocalContextImpl::noglDrawRangeElements(mode, start, end, count, type, indices);
  }
  mutable std::vector<RangeDraw> rangeDraws;
  bool isExtensionSupported(const char* extension) const override
  {
    for (const std::string& hidden : s_hiddenExtensions)
      if (hidden == extension)
        return false;
    return HxGLES2LocalContextImpl::isExtensionSupported(extension);
  }
  // Extensions the contexts deny having.
  static inline std::vector<std::string> s_hiddenExtensions;
  bool incomplete = false;
  mutable std::vector<void*> fences, waits, deletedFences;
  // Contexts made while it is set fail every frame buffer but the surface.
  static inline bool s_overlaysIncomplete = false;
  bool overlaysIncomplete = s_overlaysIncomplete;
  // Contexts made while it is set fail that many of the first checks after the surface's.
  static inline int s_failedChecks = 0;
  mutable int failedChecks = s_failedChecks;
  mutable GLint surface = -1;
  int draws = 0;
  mutable std::vector<Enum> uploads;
  std::vector<std::pair<int, int>> ranges;
  std::vector<Enum> modes;
};

using RenditionClient = ContextRenditionClient<TestContext>;

// A device whose blending mode the test chooses (2: order-independent transparency).
class BlendingClient : public HxRenderHarnessClient
{
public:
  using HxRenderHarnessClient::HxRenderHarnessClient;
  int blendingMode() const override { return mode; }
  int antiAliasingMode() const override { return antiAliasing; }
  int mode = 0;
  int antiAliasing = 0;
};

std::vector<float> square(float x0, float y0, float x1, float y1)
{
  return {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y0, 0, x1, y1, 0, x0, y1, 0};
}

// A metafile of one flat-coloured square in window pixels.
void fillSquare(HxSrVisFlatMetafileContainer& c, float x0, float y0, float x1, float y1, std::uint8_t r, std::uint8_t g,
                std::uint8_t b)
{
  RecordWriter w(c);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(x0, y0, x1, y1));
  w.color(r, g, b).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
}

// A view of the 64-pixel window: window pixels to normalised device coordinates.
HxSrVisViewParamsDef windowPixelView()
{
  HxSrVisViewParamsDef vp;
  vp.matrices[2](0, 0) = vp.matrices[2](1, 1) = 2.0 / 64;
  vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
  vp.origin = HxGePoint3d(0, 0, 10);
  vp.axes[2] = HxGeVector3d(0, 0, 1);
  return vp;
}

// A device that asks for partial updates.
class PartialUpdateClient : public BlendingClient
{
public:
  using BlendingClient::BlendingClient;
  bool usePartialUpdate() const override { return partial; }
  bool getDirectRenderBuffer(std::uint8_t** data, unsigned* width, unsigned* height, unsigned* layout,
                             unsigned* alignment, std::uint64_t* bytes) override
  {
    return !bufferRefused && BlendingClient::getDirectRenderBuffer(data, width, height, layout, alignment, bytes);
  }
  bool partial = false;
  bool bufferRefused = false;
};

class GlRenditionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    rendition->setupClientContext(&renditionClient, nullptr);
    HxSrVisSurfaceDef surface;
    surface.backgroundColor = 0x404040; // grey, red in the low byte
    rendition->onSurfaceChanged(surface);
    device.run("viewport+ 1\nmetafile+ 20\nlist 1 0 20");
    viewWindowPixels(1);
    fillSquare(*device.container(20), 0, 0, 32, 32, 255, 0, 0);
  }
  // The viewport shows the window's pixels.
  void viewWindowPixels(std::uint64_t viewport)
  {
    rendition->onViewportViewParamsModified(viewport, windowPixelView());
  }
  void TearDown() override { rendition->destroyContext(); }

  Pixel probe(int x, int y) const
  {
    auto p = client.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  void update()
  {
    device.run("update");
    ASSERT_TRUE(renditionClient.context);
    ASSERT_TRUE(client.readBack());
  }

  PartialUpdateClient client{64, 64};
  RenditionClient renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  HxRenderHarnessScriptedDevice device{*rendition, client};
};

// Stipple textures and shadow maps take their sizes from these: a context that takes textures
// of any size and up to its own largest side is not held to powers of two and 2048 texels.
TEST_F(GlRenditionTest, ClientSettingsTellWhatTheContextsTexturesAndIndexesAllow)
{
  update();
  HxSrVisRendition::ClientSettings settings;
  rendition->obtainClientSettings(settings);
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  ASSERT_GT(largest, 0);
  EXPECT_EQ(settings.maxTextureSize, std::uint32_t(largest));
  // Textures of any size (fully, and at all) and 32-bit indexes: core on desktop GL, and on the
  // ES of the test machine.
  constexpr std::uint32_t kAnySizeFull = 0x1, kAnySize = 0x2, kUintIndexes = 0x800;
  EXPECT_EQ(settings.featureFlags & (kAnySizeFull | kAnySize | kUintIndexes), kAnySizeFull | kAnySize | kUintIndexes);
}

// The client learns what the context is: its five strings as GL gives them, the texture units
// a fragment shader samples and the lights the shaders take; a negative lights limit is flagged.
TEST_F(GlRenditionTest, ClientSettingsNameTheContextAndItsLimits)
{
  HxSrVisRendition::ClientSettings settings;
  rendition->obtainClientSettings(settings);
  EXPECT_FALSE(settings.obtained) << "nothing is known before the context is made";
  EXPECT_EQ(settings.limits[0], 8u);
  EXPECT_EQ(settings.limits[1], 4u);
  client.defineProperty(L"LightSourcesLimit", HxRxVariantValue(std::int32_t(-3)));
  update();
  rendition->obtainClientSettings(settings);
  EXPECT_TRUE(settings.obtained);
  using Info = HxSrVisRendition::ClientInfo;
  const std::pair<Info::String, GLenum> strings[] = {{Info::kVendor, GL_VENDOR},
                                                     {Info::kRenderer, GL_RENDERER},
                                                     {Info::kVersion, GL_VERSION},
                                                     {Info::kShadingLanguageVersion, GL_SHADING_LANGUAGE_VERSION},
                                                     {Info::kExtensions, GL_EXTENSIONS}};
  for (const auto& [index, name] : strings) {
    const char* expected = reinterpret_cast<const char*>(glGetString(name));
    ASSERT_NE(expected, nullptr) << name;
    EXPECT_STREQ(settings.clientInfo.infoStrings[index].c_str(), expected) << name;
  }
  GLint fragmentUnits = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &fragmentUnits);
  EXPECT_EQ(settings.limits[0], std::uint32_t(fragmentUnits));
  EXPECT_GE(settings.limits[1], 2u);
  EXPECT_LE(settings.limits[1], 3u) << "within the limit's magnitude";
  EXPECT_TRUE(settings.featureFlags & 0x200) << "the limit was given negative";
}

// The device's colour converter swaps red and blue; it leaves the background alone.
class RedBlueSwap : public HxColorConverterCallback
{
public:
  std::uint32_t convert(std::uint32_t c) const override
  {
    return (c & 0xFF00FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
  }
  bool convertBackgroundColors() const override { return false; }
};

// What the metafiles draw, and the viewport's border, pass through the converter the device
// offers; without it they are drawn as they are again.
TEST_F(GlRenditionTest, TheDevicesColourConverterReachesTheMetafilesAndTheBorder)
{
  HxSmartPtr<RedBlueSwap> converter = HxRxObjectImpl<RedBlueSwap>::createObject();
  HxSrVisViewportClipDef border;
  border.border = true;
  border.borderColor = 0xFF0000FF; // red
  border.borderWeight = 3;
  border.borderRegion.counts = {5};
  border.borderRegion.points = {40, 40, 60, 40, 60, 60, 40, 60, 40, 40};
  rendition->onViewportClipModified(1, border);
  client.defineProperty(L"ColorConverter",
                        HxRxVariantValue(std::int64_t(reinterpret_cast<std::intptr_t>(converter.get()))));
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  const HxSrRndNoGLRenderConfig& config = *rendition->reader().renderConfig();
  EXPECT_EQ(config.colorConverter.get(), converter.get()) << "held by the reader's settings";
  EXPECT_FALSE(config.convertHighlightColors) << "the converter's own answer";
  EXPECT_TRUE(near(probe(12, 12), kBlue)) << "the red square";
  EXPECT_TRUE(near(probe(40, 50), kBlue)) << "the red border";
  EXPECT_TRUE(near(probe(50, 50), kGrey)) << "the background is not converted";

  client.defineProperty(L"ColorConverter", HxRxVariantValue(std::int64_t(0)));
  rendition->onPartialUpdateInvalidRects(0, HxArray<HxGsDCRect>(), true);
  update();
  EXPECT_TRUE(near(probe(12, 12), kRed));
  EXPECT_TRUE(near(probe(40, 50), kRed));
  EXPECT_FALSE(config.colorConverter) << "the reader lets go of the converter";
}

TEST_F(GlRenditionTest, FrameShowsTheMetafilesOverlaysAndBorder)
{
  device.run("overlay+ 5 1\nmetafile+ 21\nlist 1 5 21");
  fillSquare(*device.container(21), 16, 16, 48, 48, 0, 0, 255);
  HxSrVisViewportClipDef border;
  border.border = true;
  border.borderColor = 0xFF00FF00;
  border.borderWeight = 3;
  border.borderRegion.counts = {5};
  border.borderRegion.points = {4, 4, 60, 4, 60, 60, 4, 60, 4, 4};
  rendition->onViewportClipModified(1, border);
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "main overlay";
  EXPECT_TRUE(near(probe(24, 24), kBlue)) << "the later overlay goes over the main one";
  EXPECT_TRUE(near(probe(40, 40), kBlue));
  EXPECT_TRUE(near(probe(54, 20), kGrey)) << "background";
  EXPECT_TRUE(near(probe(50, 4), kGreen)) << "border";
  EXPECT_TRUE(near(probe(60, 30), kGreen));
  EXPECT_TRUE(near(probe(50, 8), kGrey)) << "the border is 3 pixels wide";

  device.run("overlay-hide 5");
  border.border = false;
  rendition->onViewportClipModified(1, border);
  update();
  EXPECT_TRUE(near(probe(24, 24), kRed)) << "a hidden overlay is not drawn";
  EXPECT_TRUE(near(probe(50, 4), kGrey));
}

// The border is drawn along its own polygons, the clip along its boundary: a border outside
// the boundary shows, the boundary gets no line.
TEST_F(GlRenditionTest, TheBorderFollowsItsOwnPolygonsAndTheClipItsBoundary)
{
  HxSrVisViewportClipDef clip;
  clip.clip = true;
  clip.clipRegion.counts = {4};
  clip.clipRegion.points = {0, 0, 32, 0, 0, 64, 32, 64};
  clip.border = true;
  clip.borderColor = 0xFF00FF00;
  clip.borderWeight = 3;
  clip.borderRegion.counts = {5};
  clip.borderRegion.points = {40, 20, 60, 20, 60, 44, 40, 44, 40, 20};
  rendition->onViewportClipModified(1, clip);
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "inside the boundary";
  EXPECT_FALSE(near(probe(48, 10), kRed)) << "outside the boundary";
  EXPECT_TRUE(near(probe(40, 32), kGreen)) << "the border, outside the boundary";
  EXPECT_TRUE(near(probe(50, 20), kGreen));
  EXPECT_FALSE(near(probe(32, 10), kGreen)) << "no line along the boundary";
  EXPECT_FALSE(near(probe(50, 32), kGreen)) << "inside the border";
}

// The GL's compiler is given back after every frame that built a program; a later frame that
// needs another (fog's) builds it and draws with it.
TEST_F(GlRenditionTest, AFrameGivesTheCompilerBackAndALaterOneBuildsWhatItNeeds)
{
  HxSrGL2ScShadersRuntime& runtime = *rendition->metafileGetShadersRuntime();
  auto programs = [&runtime] {
    std::size_t count = 0;
    runtime.traversePrograms([&count](HxSrGL2ScShadersCollection::ProgramDefNode&) { return ++count > 0; });
    return count;
  };
  update();
  const std::size_t built = programs();
  EXPECT_GT(built, 0u);
  EXPECT_FALSE(runtime.holdsCompiler());
  EXPECT_TRUE(near(probe(10, 10), kRed));

  rendition->rsViewportSettings(0)->setOption(15, true); // draw fog
  HxSrVisFogDef fog;
  fog.flags = 1;
  fog.color[0] = fog.color[1] = fog.color[2] = 255;
  fog.nearDistance = 0;
  fog.farDistance = 20;
  rendition->onViewportFogChanged(1, fog);
  update();
  EXPECT_GT(programs(), built) << "fog built a program after the release";
  EXPECT_FALSE(runtime.holdsCompiler());
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_TRUE(near(probe(10, 10), {255, 127, 127, 255})) << "half way: half fog";
  EXPECT_TRUE(near(probe(50, 50), kGrey));
}

// Window rectangles count rows downward from the top of the 64-pixel surface.
HxArray<HxGsDCRect> windowRects(std::initializer_list<std::array<int, 4>> rects)
{
  HxArray<HxGsDCRect> result;
  for (const auto& r : rects)
    result.push_back(HxGsDCRect{{r[0], r[1]}, {r[2], r[3]}});
  return result;
}

// Each overlay keeps its picture in its own frame buffer: a partial update redraws the invalid
// rectangles of the overlays that have them and composes the others from what they drew before.
TEST_F(GlRenditionTest, PartialUpdatesRedrawOnlyInvalidRectanglesOverKeptOverlayPictures)
{
  client.partial = true;
  device.run("overlay+ 5 1\nmetafile+ 21\nlist 1 5 21");
  fillSquare(*device.container(21), 32, 32, 64, 64, 0, 0, 255);
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed));
  EXPECT_TRUE(near(probe(50, 50), kBlue)) << "the later overlay";
  EXPECT_TRUE(near(probe(50, 10), kGrey));

  // Both metafiles change colour; only overlay 0 says where, and overlay 5 nothing.
  HxSrVisFlatMetafileContainer& main = *device.container(20);
  main.freeBuffer();
  main.clearSrVisFlatContainer();
  fillSquare(main, 0, 0, 32, 32, 0, 255, 0);
  HxSrVisFlatMetafileContainer& upper = *device.container(21);
  upper.freeBuffer();
  upper.clearSrVisFlatContainer();
  fillSquare(upper, 32, 32, 64, 64, 255, 255, 255);
  // Pixels 0..16 of the bottom rows, and 40..48 across the upper overlay's square.
  rendition->onPartialUpdateInvalidRects(0, windowRects({{0, 48, 16, 64}, {40, 16, 48, 24}}), false);
  rendition->onPartialUpdateInvalidRects(5, HxArray<HxGsDCRect>(), false);
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_TRUE(near(probe(8, 8), kGreen)) << "redrawn inside its rectangle";
  EXPECT_TRUE(near(probe(24, 24), kRed)) << "outside every rectangle the surface is left as it was";
  EXPECT_TRUE(near(probe(44, 44), kBlue)) << "the upper overlay is composed from its kept picture";
  EXPECT_TRUE(near(probe(50, 50), kBlue));

  // An overlay invalid as a whole makes the whole surface invalid.
  rendition->onPartialUpdateInvalidRects(5, HxArray<HxGsDCRect>(), true);
  update();
  EXPECT_TRUE(near(probe(56, 40), kWhite)) << "the upper overlay redrawn";
  EXPECT_TRUE(near(probe(24, 24), kRed)) << "the main overlay's picture, redrawn only in its rectangles";
  EXPECT_TRUE(near(probe(8, 8), kGreen));
}

// A partial update draws inside the invalid rectangles and the viewport's clip only, the
// rectangles showing the background where nothing is drawn now: into the overlay's own buffer,
// and straight onto the surface when "SingleOverlayMutation" lets the only overlay draw there.
TEST_F(GlRenditionTest, APartialUpdateDrawsInsideItsRectanglesAndClipOnEitherPath)
{
  struct Row
  {
    bool single, clipped;
    Pixel insideClipOutsideRects, outsideBoth;
  };
  for (const Row row : {Row{false, false, kRed, kRed}, Row{true, false, kRed, kRed}, Row{false, true, kRed, kGrey},
                        Row{true, true, kRed, kGrey}}) {
    SCOPED_TRACE(std::string(row.single ? "onto the surface" : "into the overlay's buffer") +
                 (row.clipped ? ", clipped" : ""));
    client.defineProperty(L"SingleOverlayMutation", HxRxVariantValue(row.single));
    HxSrVisViewportClipDef clip;
    clip.clip = row.clipped;
    clip.clipRegion = lClipRegion();
    rendition->onViewportClipModified(1, clip);
    HxSrVisFlatMetafileContainer& main = *device.container(20);
    main.freeBuffer();
    main.clearSrVisFlatContainer();
    fillSquare(main, 0, 0, 64, 64, 255, 0, 0);
    client.partial = false;
    update();
    client.partial = true;

    main.freeBuffer();
    main.clearSrVisFlatContainer();
    fillSquare(main, 0, 0, 16, 16, 0, 255, 0);
    fillSquare(main, 40, 40, 64, 64, 0, 0, 255);
    rendition->onPartialUpdateInvalidRects(0, windowRects({{0, 32, 32, 64}}), false);
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    EXPECT_TRUE(near(probe(12, 12), kGreen)) << "drawn inside the rectangle and the clip";
    EXPECT_TRUE(near(probe(20, 20), kGrey)) << "inside both, what the frame before drew there is gone";
    EXPECT_TRUE(near(probe(28, 28), kGrey)) << "inside the rectangle, in the L's notch when clipped";
    EXPECT_TRUE(near(probe(50, 12), row.insideClipOutsideRects)) << "outside the rectangle: kept";
    EXPECT_TRUE(near(probe(50, 50), row.outsideBoth)) << "the blue square lies outside the rectangle: not drawn";
  }
}

// An L-shaped clip: the viewport draws inside it only, and a partial update inside both the
// clip and its rectangles.
TEST_F(GlRenditionTest, AClippingViewportDrawsOnlyInsideItsPolygons)
{
  HxSrVisFlatMetafileContainer& main = *device.container(20);
  main.freeBuffer();
  main.clearSrVisFlatContainer();
  fillSquare(main, 0, 0, 64, 64, 255, 0, 0);
  HxSrVisViewportClipDef clip;
  clip.clip = true;
  clip.clipRegion = lClipRegion();
  rendition->onViewportClipModified(1, clip);
  client.partial = true;
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_TRUE(near(probe(12, 12), kRed));
  EXPECT_TRUE(near(probe(50, 12), kRed));
  EXPECT_TRUE(near(probe(12, 50), kRed));
  EXPECT_TRUE(near(probe(40, 40), kGrey)) << "the notch of the L";
  EXPECT_TRUE(near(probe(28, 28), kGrey));
  EXPECT_TRUE(near(probe(4, 4), kGrey));
  EXPECT_TRUE(near(probe(60, 60), kGrey));

  main.freeBuffer();
  main.clearSrVisFlatContainer();
  fillSquare(main, 0, 0, 64, 64, 0, 255, 0);
  rendition->onPartialUpdateInvalidRects(0, windowRects({{0, 32, 32, 64}}), false);
  update();
  EXPECT_TRUE(near(probe(12, 12), kGreen)) << "inside the clip and the rectangle";
  EXPECT_TRUE(near(probe(28, 28), kGrey)) << "inside the rectangle, in the notch";
  EXPECT_TRUE(near(probe(50, 12), kRed)) << "inside the clip, outside the rectangle";

  clip.clip = false;
  rendition->onViewportClipModified(1, clip);
  rendition->onPartialUpdateInvalidRects(0, HxArray<HxGsDCRect>(), true);
  update();
  EXPECT_TRUE(near(probe(40, 40), kGreen)) << "without the clip flag the polygons only shape the border";
}

// A viewport reaching past the window's right edge is drawn into the part of the window it
// covers, under the device's correction of its view to that part; it is not stretched over
// the window from where it starts.
TEST_F(GlRenditionTest, AViewportPartlyOutsideTheWindowDrawsOnlyItsPartInside)
{
  rendition->onViewportVisibilityChanged(1, false);
  HxSrVisViewportDef def;
  def.flags = ViewportRec::kVisible;
  def.corners[0] = 0.5;
  def.corners[2] = 1.5;
  rendition->onViewportAdded(2, def);
  // Viewport pixels to the viewport's clip space, then its left half (the part in the window)
  // to the whole of the drawn rectangle.
  HxSrVisViewParamsDef vp = windowPixelView();
  vp.matrices[3](0, 0) = 2;
  vp.matrices[3](0, 3) = 1;
  rendition->onViewportViewParamsModified(2, vp);
  device.run("metafile+ 21\nlist 2 0 21");
  fillSquare(*device.container(21), 0, 0, 16, 64, 0, 0, 255);
  fillSquare(*device.container(21), 40, 0, 56, 64, 0, 255, 0); // off the window
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_TRUE(near(probe(20, 30), kGrey)) << "left of the viewport";
  EXPECT_TRUE(near(probe(36, 30), kBlue));
  EXPECT_TRUE(near(probe(44, 30), kBlue));
  EXPECT_TRUE(near(probe(52, 30), kGrey)) << "the square keeps its width";
  EXPECT_TRUE(near(probe(62, 30), kGrey)) << "what lies off the window is not drawn";
}

TEST_F(GlRenditionTest, OverlaysWithoutACompleteFrameBufferAreDrawnOntoTheSurface)
{
  device.run("overlay+ 5 1\nmetafile+ 21\nlist 1 5 21");
  fillSquare(*device.container(21), 16, 16, 48, 48, 0, 0, 255);
  TestContext::s_overlaysIncomplete = true;
  update();
  TestContext::s_overlaysIncomplete = false;
  ASSERT_TRUE(renditionClient.context->overlaysIncomplete);
  EXPECT_FALSE(client.errors().empty()) << "the device is told";
  EXPECT_TRUE(near(probe(10, 10), kRed));
  EXPECT_TRUE(near(probe(24, 24), kBlue)) << "still over the main overlay";
  EXPECT_TRUE(near(probe(54, 20), kGrey));
}

// An extension object whose render data is one metafile, and which queues a slow job each time
// it is drawn.
class SquareObject : public HxSrVisExtensionObject
{
public:
  HxRxObjectPtr draw(const HxSrVisExtensionObjectInvocation& invocation, HxSrVisExtensionObjectMtContext* mt) override
  {
    drawnIn.emplace_back(invocation.viewportId, invocation.overlayId);
    if (mt) {
      ++queued;
      mt->queue(&SquareObject::slowJob, reinterpret_cast<std::uintptr_t>(this));
    }
    return HxRxObjectPtr(this);
  }
  void renderData(HxRxObject* data, HxSrVisRenderDataInvoke& sink) override
  {
    EXPECT_EQ(data, this);
    sink.incomeMetafile(std::uint64_t(reinterpret_cast<std::uintptr_t>(metafile)));
  }
  void detached(HxSrVisRendition*) override { ++detachments; }
  static void slowJob(std::uint64_t self)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto* object = reinterpret_cast<SquareObject*>(std::uintptr_t(self));
    object->workerThread = hxGetCurrentThreadId();
    ++object->done;
  }
  HxSrVisMetafileContainer* metafile = nullptr;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> drawnIn;
  int queued = 0;
  std::atomic<int> done{0};
  std::atomic<unsigned> workerThread{0};
  int detachments = 0;
};

TEST_F(GlRenditionTest, ExtensionObjectsDrawTheirRenderDataWhereAMetafileNamesThem)
{
  device.run("metafile+ 21");
  fillSquare(*device.container(21), 32, 32, 64, 64, 0, 0, 255);
  HxSmartPtr<SquareObject> object = HxRxObjectImpl<SquareObject>::createObject();
  object->metafile = device.container(21);
  rendition->onExtensionObjectAdded(7, object.get());
  {
    RecordWriter w(*device.container(20));
    w.withU64(kMrExtensionObject, 7).withU64(kMrExtensionObject, 99); // 99: not known
  }
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "the metafile itself";
  EXPECT_TRUE(near(probe(50, 50), kBlue)) << "the object's render data";
  EXPECT_EQ(object->drawnIn, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 0}}));

  rendition->onExtensionObjectVisibilityChanged(7, false);
  update();
  EXPECT_TRUE(near(probe(50, 50), kGrey)) << "a hidden object draws nothing";
  rendition->onExtensionObjectVisibilityChanged(7, true);
  update();
  EXPECT_TRUE(near(probe(50, 50), kBlue));

  // The last object deleted: what it queued has run before the deletion returns.
  const int queued = object->queued;
  ASSERT_EQ(queued, 2) << "one job per drawing, on the worker the thread-pool service gave";
  rendition->onExtensionObjectDeleted(7);
  EXPECT_EQ(object->done.load(), queued);
  EXPECT_EQ(object->detachments, 1);
  EXPECT_NE(object->workerThread.load(), hxGetCurrentThreadId()) << "queued work runs on the worker";
  update();
  EXPECT_TRUE(near(probe(50, 50), kGrey)) << "a deleted object draws nothing";
}

// Rows of three RGB pixels take 9 bytes, padded to 12.
TEST_F(GlRenditionTest, SnapshotsReadRgbRowsPaddedToFourBytes)
{
  update();
  std::vector<std::uint8_t> pixels(24, 0xAB);
  rendition->querySnapshot(pixels.data(), 30, 10, 3, 2);
  const std::vector<std::uint8_t> row = {255, 0, 0, 255, 0, 0, 64, 64, 64};
  EXPECT_TRUE(std::equal(row.begin(), row.end(), pixels.begin())) << "red, red, then the grey background";
  EXPECT_TRUE(std::equal(row.begin(), row.end(), pixels.begin() + 12)) << "the second row after the padding";
  EXPECT_EQ(pixels[9], 0xAB) << "padding is left alone";
  std::vector<std::uint8_t> untouched(4, 0xAB);
  rendition->querySnapshot(untouched.data(), 0, 0, 0, 1);
  rendition->querySnapshot(nullptr, 0, 0, 1, 1);
  EXPECT_EQ(untouched, std::vector<std::uint8_t>(4, 0xAB)) << "an empty rectangle reads nothing";
}

TEST_F(GlRenditionTest, AClientWithItsOwnBufferReceivesTheFrame)
{
  device.run("update");
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "read back by the frame itself";
  EXPECT_TRUE(near(probe(50, 50), kGrey));
}

TEST_F(GlRenditionTest, ViewportFogReachesThePlayer)
{
  HxSrRndRenderSettings& settings = *rendition->rsViewportSettings(0);
  settings.setOption(15, true); // draw fog
  HxSrVisFogDef fog;
  fog.flags = 1;
  fog.color[0] = fog.color[1] = fog.color[2] = 255; // white, fully opaque where full
  fog.nearDistance = 0;
  fog.farDistance = 20;
  rendition->onViewportFogChanged(1, fog);
  update();
  EXPECT_TRUE(near(probe(10, 10), {255, 127, 127, 255})) << "half way: half fog";
  EXPECT_TRUE(near(probe(50, 50), kGrey)) << "no fog background asked for";
  fog.flags = 3;
  fog.color[3] = 128;
  rendition->onViewportFogChanged(1, fog);
  update();
  // Blended over the grey; the overlay's buffer stays opaque where the grey covered it.
  EXPECT_TRUE(near(probe(50, 50), {160, 160, 160, 255})) << "the fog background over the grey";
  settings.setOption(15, false);
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "settings that do not draw fog";
  EXPECT_TRUE(near(probe(50, 50), kGrey)) << "nor its background";
  settings.setOption(15, true);
  fog.flags = 0;
  rendition->onViewportFogChanged(1, fog);
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed));
}

TEST_F(GlRenditionTest, IncompleteFrameBufferSkipsTheFrameAndSaysSo)
{
  update();
  ASSERT_TRUE(near(probe(10, 10), kRed));
  const int drawn = renditionClient.context->draws;
  EXPECT_GT(drawn, 0);
  renditionClient.context->incomplete = true;
  fillSquare(*device.container(20), 0, 0, 32, 32, 0, 255, 0); // drawn over the red one
  update();
  EXPECT_EQ(renditionClient.context->draws, drawn) << "nothing is drawn into another target";
  EXPECT_EQ(rendition->skippedFrames(), 1u);
  ASSERT_EQ(client.errors().size(), 1u);
  EXPECT_EQ(client.errors()[0], "The frame buffer is incomplete: the frame is skipped.");
  renditionClient.context->incomplete = false;
  update();
  EXPECT_TRUE(near(probe(10, 10), kGreen)) << "the next complete frame draws again";
}

TEST_F(GlRenditionTest, BufferObjectsOfADeletedMetafileAreFreedAtTheNextUpdate)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  update();
  const std::uint32_t name = device.container(20)->array(0).bufferName();
  ASSERT_NE(name, 0u) << "the vertices went into a buffer object";
  EXPECT_TRUE(near(probe(10, 10), kRed));
  device.run("list 1 0\nmetafile- 20");
  EXPECT_EQ(rendition->pendingBuffers().size(), 1u);
  update();
  EXPECT_EQ(rendition->pendingBuffers().size(), 0u);
  EXPECT_FALSE(glIsBuffer(name));

  device.run("metafile+ 22\nlist 1 0 22");
  fillSquare(*device.container(22), 0, 0, 32, 32, 255, 0, 0);
  update();
  ASSERT_NE(device.container(22)->array(0).bufferName(), 0u);
  rendition->destroyContext();
  EXPECT_EQ(device.container(22)->array(0).bufferName(), 0u) << "the stream forgets the buffer";
  EXPECT_EQ(rendition->pendingBuffers().size(), 0u) << "no name of the old context waits for the next one";
}

// A buffer a stream gives up while a frame is drawn (as the scene graph's workers do with the
// members of the unions they make) is deleted once the frame is out, not in the next one.
TEST_F(GlRenditionTest, BuffersGivenUpDuringAFrameGoAtItsEnd)
{
  update();
  GLuint name = 0;
  glGenBuffers(1, &name);
  glBindBuffer(GL_ARRAY_BUFFER, name);
  glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  rendition->onDeviceUpdateBegin(&client);
  rendition->pendingBuffers().post({name});
  rendition->onDeviceUpdateEnd(&client, true);
  EXPECT_EQ(rendition->pendingBuffers().size(), 0u);
  EXPECT_FALSE(glIsBuffer(name));
}

// Buffers given up while the scene graph's workers run go as the tasks that might still read
// their bytes end: a name posted at a ticket goes once the oldest running task's ticket has
// reached it; one posted without a ticket waits for every name to go.
TEST_F(GlRenditionTest, GivenUpBuffersGoOnceNoTaskThatBeganBeforeCanReadThem)
{
  update();
  auto made = [] {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return name;
  };
  const GLuint early = made(), late = made(), held = made();
  HxSrRndNoGLPendingBuffers pending;
  pending.post({early}, 3);
  pending.post({late}, 5);
  pending.post({held});
  const GLFunctions* gl = renditionClient.context.get();
  pending.releaseBefore(gl, 2);
  EXPECT_EQ(pending.size(), 3u) << "a task older than both still runs";
  pending.releaseBefore(gl, 4);
  EXPECT_FALSE(glIsBuffer(early));
  EXPECT_TRUE(glIsBuffer(late));
  EXPECT_EQ(pending.size(), 2u);
  pending.releaseBefore(gl, 5);
  EXPECT_FALSE(glIsBuffer(late)) << "the oldest running task began after it was given up";
  EXPECT_TRUE(glIsBuffer(held));
  pending.releaseBefore(gl, 1000);
  EXPECT_TRUE(glIsBuffer(held)) << "a name without a ticket";
  pending.release(gl);
  EXPECT_FALSE(glIsBuffer(held));
  EXPECT_EQ(pending.size(), 0u);
}

TEST_F(GlRenditionTest, DevicePropertiesAreReadAtEveryUpdate)
{
  client.defineProperty(L"AntiAliasLevelExt", HxRxVariantValue(0.5));
  client.defineProperty(L"SSAOLoops", HxRxVariantValue(int(12)));
  client.defineProperty(L"FXAAEnable", HxRxVariantValue(true));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(64)));
  update();
  const HxSrRndNoGLDeviceProperties& p = rendition->deviceProperties();
  EXPECT_DOUBLE_EQ(p.antiAliasLevelExt, 1.0) << "read only with AntiAliasLevel";
  EXPECT_EQ(p.ssaoLoops, 32u) << "read only with SSAOEnable";
  EXPECT_EQ(p.staticVboLimit, 0u) << "read only with VBOLevel";
  EXPECT_TRUE(p.fxaaEnable);
  client.defineProperty(L"AntiAliasLevel", HxRxVariantValue(0.25));
  client.defineProperty(L"SSAOEnable", HxRxVariantValue(false));
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  update();
  EXPECT_DOUBLE_EQ(p.antiAliasLevel, 0.25);
  EXPECT_DOUBLE_EQ(p.antiAliasLevelExt, 0.5);
  EXPECT_EQ(p.ssaoLoops, 12u);
  EXPECT_EQ(p.staticVboLimit, 64u);
  EXPECT_EQ(p.lineweightCacheLimit, 16u) << "absent: unchanged";
  client.removeProperty(L"SSAOLoops");
  client.defineProperty(L"FXAAEnable", HxRxVariantValue(false));
  update();
  EXPECT_EQ(p.ssaoLoops, 12u) << "a property that goes away leaves its value";
  EXPECT_FALSE(p.fxaaEnable);
}

TEST_F(GlRenditionTest, StreamingBuffersCarryClientArraysAndIndexes)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(1)));
  {
    RecordWriter w(*device.container(20));
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {32, 32, 0, 64, 32, 0, 64, 64, 0, 32, 64, 0});
    const auto i = w.indexes({0, 1, 2, 0, 2, 3});
    w.color(0, 0, 255).enableArray(kArrVertexes, v).drawElements(kPrimTriangles, 6, i);
    w.color(0, 255, 0).type(kMrVPoint).put(50.5f).put(10.5f).put(0.f);
  }
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed));
  EXPECT_TRUE(near(probe(50, 50), kBlue)) << "indexed from the streaming buffers";
  EXPECT_TRUE(near(probe(50, 10), kGreen)) << "a single point beside them";
  EXPECT_EQ(device.container(20)->array(0).bufferName(), 0u) << "no static buffer is kept with the stream";
  const auto& uploads = renditionClient.context->uploads;
  EXPECT_NE(std::find(uploads.begin(), uploads.end(), std::uint32_t(GL_ARRAY_BUFFER)), uploads.end());
  EXPECT_NE(std::find(uploads.begin(), uploads.end(), std::uint32_t(GL_ELEMENT_ARRAY_BUFFER)), uploads.end());
  rendition->destroyContext();
}

TEST_F(GlRenditionTest, SwitchingStaticBuffersOffGivesThemBack)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  update();
  const std::uint32_t name = device.container(20)->array(0).bufferName();
  ASSERT_NE(name, 0u);
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(0)));
  update();
  EXPECT_EQ(device.container(20)->array(0).bufferName(), 0u);
  EXPECT_FALSE(glIsBuffer(name)) << "deleted in the same update";
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "drawn from client memory";
}

// Many small draws after the red square, on a context that has not drawn yet.
void fillSpecks(HxSrVisFlatMetafileContainer& c, int draws, int vertices)
{
  RecordWriter w(c);
  const auto specks = w.floats(HxSrVisArrayWrapper::kVertexes, std::vector<float>(3 * std::size_t(vertices), 60.5f));
  w.color(0, 255, 0).enableArray(kArrVertexes, specks);
  for (int d = 0; d < draws; ++d)
    w.drawArrays(kPrimTriangles, 0, vertices);
}

// Limits the process's address space to what it maps now and `room` more while it lives.
class AddressSpaceRoom
{
public:
  explicit AddressSpaceRoom(std::uint64_t room)
  {
    getrlimit(RLIMIT_AS, &m_before);
    std::ifstream in("/proc/self/statm");
    std::uint64_t pages = 0;
    in >> pages;
    rlimit limited = m_before;
    limited.rlim_cur = rlim_t(pages * std::uint64_t(sysconf(_SC_PAGESIZE)) + room);
    m_set = setrlimit(RLIMIT_AS, &limited) == 0;
  }
  ~AddressSpaceRoom() { setrlimit(RLIMIT_AS, &m_before); }
  bool set() const { return m_set; }

private:
  rlimit m_before{};
  bool m_set = false;
};

// A software GL's draws wait, step by step, for the step before the last, its steps sized by
// the room the process had when the context first drew, and kept so.
TEST_F(GlRenditionTest, DrawsWaitForTheStepBeforeTheLast)
{
  device.run("list 1 0");
  update();
  ASSERT_EQ(rendition->reader().verticesInFlight(), 0u) << "not chosen before the first draw";
  constexpr std::uint64_t kRoom = std::uint64_t(128) << 20;
  constexpr int kVertices = 3 * 1024;
  // About four and a half steps of vertices in all.
  const std::uint64_t expectedStep = HxSrRndNoGLWorkInFlight::stepFor("llvmpipe", kRoom);
  const int draws = int(9 * expectedStep / 2 / kVertices);
  fillSpecks(*device.container(20), draws, kVertices);
  device.run("list 1 0 20");
  {
    const AddressSpaceRoom room(kRoom);
    ASSERT_TRUE(room.set());
    update();
  }
  const std::uint64_t step = rendition->reader().verticesInFlight();
  EXPECT_LE(step, expectedStep) << "sized by the room left";
  EXPECT_GE(step, HxSrRndNoGLWorkInFlight::kSmallestStep);
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "what is drawn does not change";
  const TestContext& context = *renditionClient.context;
  const std::uint64_t drawn = 6 + std::uint64_t(draws) * kVertices;
  ASSERT_GE(context.fences.size(), drawn / (step + kVertices)) << "a fence after every whole step";
  ASSERT_LE(context.fences.size(), drawn / step);
  EXPECT_NE(context.fences[0], nullptr) << "the context has fences";
  EXPECT_EQ(context.waits, std::vector<void*>(context.fences.begin(), context.fences.end() - 1))
      << "each step waits for the one before";
  update();
  EXPECT_EQ(rendition->reader().verticesInFlight(), step) << "kept with more room";
  rendition->destroyContext();
  std::vector<void*> deleted = context.deletedFences, made = context.fences;
  std::sort(deleted.begin(), deleted.end());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(deleted, made) << "every fence goes, the last with the context";
}

// A hardware GL keeps its queue in the device's memory: nothing waits.
TEST_F(GlRenditionTest, HardwareDrawsAreNotFenced)
{
  TestContext::s_renderer = "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)";
  fillSpecks(*device.container(20), 64, 3 * 1024);
  update();
  TestContext::s_renderer = nullptr;
  EXPECT_EQ(rendition->reader().verticesInFlight(), HxSrRndNoGLWorkInFlight::kUnbounded);
  EXPECT_TRUE(near(probe(10, 10), kRed));
  EXPECT_TRUE(renditionClient.context->fences.empty());
  EXPECT_TRUE(renditionClient.context->waits.empty());
}

// Small metafiles place their arrays one after another in one shared buffer, which outlives
// each of them until the last goes.
TEST_F(GlRenditionTest, SmallMetafilesShareABufferThatGoesWithTheLastOfThem)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  device.run("metafile+ 22\nlist 1 0 20 22");
  fillSquare(*device.container(22), 32, 32, 64, 64, 0, 0, 255);
  update();
  const HxSrVisArrayWrapper& red = device.container(20)->array(0);
  const HxSrVisArrayWrapper& blue = device.container(22)->array(0);
  const std::uint32_t name = red.bufferName();
  ASSERT_NE(name, 0u);
  EXPECT_EQ(blue.bufferName(), name) << "one buffer for both";
  EXPECT_GE(blue.bufferOffset(), red.bufferOffset() + red.byteSize()) << "placed after the red square's";
  EXPECT_TRUE(near(probe(10, 10), kRed));
  EXPECT_TRUE(near(probe(50, 50), kBlue)) << "drawn from its own place in the shared buffer";

  device.run("list 1 0 22\nmetafile- 20");
  EXPECT_EQ(rendition->pendingBuffers().size(), 0u) << "the blue square still draws from it";
  update();
  EXPECT_TRUE(glIsBuffer(name));
  EXPECT_TRUE(near(probe(50, 50), kBlue));
  EXPECT_FALSE(near(probe(10, 10), kRed));
  device.run("list 1 0\nmetafile- 22");
  EXPECT_EQ(rendition->pendingBuffers().size(), 1u);
  update();
  EXPECT_FALSE(glIsBuffer(name)) << "gone with the last of them";
}

// Containers whose index lists have the same bytes draw them from one place in the shared
// buffer, each through its own vertices, until the last of them goes.
TEST_F(GlRenditionTest, ContainersOfOneIndexListDrawItFromOnePlace)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  auto indexedSquare = [](HxSrVisFlatMetafileContainer& c, float x0, float y0, float x1, float y1, std::uint8_t g,
                          std::uint8_t b) {
    RecordWriter w(c);
    const auto quad = w.floats(HxSrVisArrayWrapper::kVertexes, {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0});
    const auto order = w.indexes({0, 1, 2, 0, 2, 3});
    w.color(0, g, b).enableArray(kArrVertexes, quad).drawElements(kPrimTriangles, 6, order);
  };
  device.run("metafile+ 22\nlist 1 0 20 22");
  indexedSquare(*device.container(20), 32, 32, 64, 64, 0, 255);
  indexedSquare(*device.container(22), 0, 32, 32, 64, 255, 0);
  update();
  const HxSrVisArrayWrapper& first = device.container(20)->array(2);
  const HxSrVisArrayWrapper& second = device.container(22)->array(1);
  ASSERT_EQ(first.type(), HxSrVisArrayWrapper::kIndexes);
  ASSERT_EQ(second.type(), HxSrVisArrayWrapper::kIndexes);
  const std::uint32_t name = first.bufferName();
  ASSERT_NE(name, 0u);
  EXPECT_EQ(second.bufferName(), name);
  EXPECT_EQ(second.bufferOffset(), first.bufferOffset()) << "the first list's place serves the second";
  EXPECT_EQ(second.bufferIndexEnd(), 4u);
  EXPECT_TRUE(near(probe(10, 10), kRed));
  EXPECT_TRUE(near(probe(50, 50), kBlue));
  EXPECT_TRUE(near(probe(10, 50), kGreen)) << "the second square through its own vertices";

  device.run("list 1 0 22\nmetafile- 20");
  EXPECT_EQ(rendition->pendingBuffers().size(), 0u) << "the second square still draws from it";
  update();
  EXPECT_TRUE(near(probe(10, 50), kGreen));
  EXPECT_FALSE(near(probe(50, 50), kBlue));
  device.run("list 1 0\nmetafile- 22");
  EXPECT_EQ(rendition->pendingBuffers().size(), 1u);
  update();
  EXPECT_FALSE(glIsBuffer(name)) << "gone with the last of them";
}

TEST_F(GlRenditionTest, ALongIndexedListIsDrawnInPiecesThatNameTheVerticesTheyRead)
{
  // A blue square of 40 x 30 cells, two triangles each, after the red one: 7,200 indices whose
  // rows of cells read rows of vertices further on as the list goes.
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  constexpr int kColumns = 40, kRows = 30;
  std::vector<float> grid;
  for (int y = 0; y <= kRows; ++y)
    for (int x = 0; x <= kColumns; ++x)
      grid.insert(grid.end(), {32 + 32.f * x / kColumns, 32 + 32.f * y / kRows, 0});
  std::vector<std::uint32_t> order;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) {
      const std::uint32_t a = y * (kColumns + 1) + x, b = a + 1, c = b + kColumns + 1, d = a + kColumns + 1;
      order.insert(order.end(), {a, b, c, a, c, d});
    }
  HxSrVisFlatMetafileContainer& container = *device.container(20);
  {
    RecordWriter w(container);
    const auto vertices = w.floats(HxSrVisArrayWrapper::kVertexes, grid);
    const auto indices = w.indexes(order);
    w.color(0, 0, 255).enableArray(kArrVertexes, vertices).drawElements(kPrimTriangles, int(order.size()), indices);
  }
  for (int frame = 0; frame < 2; ++frame) {
    update();
    const TestContext& context = *renditionClient.context;
    EXPECT_TRUE(near(probe(10, 10), kRed)) << "frame " << frame;
    EXPECT_TRUE(near(probe(50, 50), kBlue)) << "frame " << frame;
    EXPECT_TRUE(near(probe(33, 63), kBlue)) << "frame " << frame << ": the last row of cells";
    const std::size_t pieces = (order.size() + HxSrVisArrayWrapper::kIndexPiece - 1) / HxSrVisArrayWrapper::kIndexPiece;
    ASSERT_EQ(context.rangeDraws.size(), pieces) << "frame " << frame;
    const std::uintptr_t base = context.rangeDraws.front().offset;
    std::size_t at = 0;
    for (const TestContext::RangeDraw& draw : context.rangeDraws) {
      ASSERT_EQ(draw.offset, base + at * sizeof(std::uint32_t)) << "the pieces follow each other";
      const auto begin = order.begin() + std::ptrdiff_t(at), end = begin + draw.count;
      EXPECT_EQ(draw.start, *std::min_element(begin, end)) << "piece at " << at;
      EXPECT_EQ(draw.end, *std::max_element(begin, end)) << "piece at " << at;
      if (draw.count == int(HxSrVisArrayWrapper::kIndexPiece)) {
        EXPECT_LE(draw.end - draw.start + 1, std::uint32_t(draw.count)) << "a whole piece: no wider than its indices";
      }
      at += std::size_t(draw.count);
    }
    EXPECT_EQ(at, order.size()) << "frame " << frame << ": every index drawn once";
    context.rangeDraws.clear();
  }
  EXPECT_NE(container.array(2).pieceRanges(), nullptr);
  rendition->destroyContext();
  EXPECT_EQ(container.array(2).pieceRanges(), nullptr) << "gone with the buffer";
}

TEST_F(GlRenditionTest, ArraysOfAMetafileShareOneStaticBuffer)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  HxSrVisFlatMetafileContainer& container = *device.container(20);
  {
    RecordWriter w(container); // after the red square: an indexed blue one, a green one beside colours
    const auto quad = w.floats(HxSrVisArrayWrapper::kVertexes, {32, 32, 0, 64, 32, 0, 64, 64, 0, 32, 64, 0});
    const auto order = w.indexes({0, 1, 2, 0, 2, 3});
    w.color(0, 0, 255).enableArray(kArrVertexes, quad).drawElements(kPrimTriangles, 6, order);
    const auto corner = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 32, 32, 64));
    const auto shades = w.bytes(HxSrVisArrayWrapper::kColors, std::vector<std::uint8_t>(6 * 4, 255));
    w.color(0, 255, 0)
        .enableArray(kArrVertexes, corner)
        .enableArray(kArrColors, shades)
        .drawArrays(kPrimTriangles, 0, 6);
  }
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed));
  EXPECT_TRUE(near(probe(50, 50), kBlue)) << "indexed from its place in the shared buffer";
  EXPECT_TRUE(near(probe(10, 50), kGreen)) << "a later array from its place";
  ASSERT_EQ(container.numArrays(), 5u);
  const std::uint32_t name = container.array(0).bufferName();
  ASSERT_NE(name, 0u);
  std::uint32_t end = 0;
  for (std::uint32_t i = 0; i < container.numArrays(); ++i) {
    const HxSrVisArrayWrapper& array = container.array(i);
    EXPECT_EQ(array.bufferName(), name) << "array " << i;
    EXPECT_EQ(array.bufferOffset() % 16, 0u) << "array " << i;
    EXPECT_GE(array.bufferOffset(), end) << "array " << i << " overlaps the one before";
    end = array.bufferOffset() + array.byteSize();
  }
  EXPECT_EQ(container.array(2).bufferIndexEnd(), 4u) << "the indices' bound is found at the upload";
  const std::size_t uploads = renditionClient.context->uploads.size();
  update();
  EXPECT_EQ(renditionClient.context->uploads.size(), uploads) << "the next frame uploads nothing";
  EXPECT_TRUE(near(probe(50, 50), kBlue));

  device.run("list 1 0\nmetafile- 20");
  EXPECT_EQ(rendition->pendingBuffers().size(), 1u) << "the shared name is given back once";
  update();
  EXPECT_FALSE(glIsBuffer(name));
}

} // namespace

#include "textures/HxSrVisTextureManager.h"

namespace {

TEST_F(GlRenditionTest, DeviceTexturesReachTexturedGeometry)
{
  // A 2 x 2 BGRA image from the device: blue, green / red, white (first row stored first).
  const std::uint8_t bgra[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  HxSrVisTextureDef def;
  def.texture = HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kBGRA8, 2, 2, 4, bgra, nullptr, false);
  ASSERT_TRUE(def.texture);
  rendition->onTextureAdded(5, def);
  // The same image, filtered between its texels.
  def.flags = HxSrVisTextureDef::kLinearFilter;
  rendition->onTextureAdded(6, def);
  auto texturedSquare = [this](std::uint64_t texture) {
    HxSrVisFlatMetafileContainer& c = *device.container(20);
    c.freeBuffer();
    c.clearSrVisFlatContainer();
    RecordWriter w(c);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    const auto t = w.floats(HxSrVisArrayWrapper::kTexCoords, {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1});
    w.color(255, 255, 255).enableArray(kArrVertexes, v).enableArray(kArrDiffuseTexCoords, t);
    w.type(kMrInitTexture).put(texture).put(std::uint8_t(0)).drawArrays(kPrimTriangles, 0, 6);
    w.type(kMrUninitTexture);
  };
  texturedSquare(5);
  update();
  EXPECT_TRUE(near(probe(10, 10), kBlue));
  EXPECT_TRUE(near(probe(50, 10), kGreen));
  EXPECT_TRUE(near(probe(10, 50), kRed));
  EXPECT_TRUE(near(probe(50, 50), {255, 255, 255, 255}));
  const Pixel sharp = probe(32, 10);
  EXPECT_TRUE(near(sharp, kBlue) || near(sharp, kGreen)) << "between two texels: one of them";
  texturedSquare(6);
  update();
  const Pixel blended = probe(32, 10);
  EXPECT_GT(blended[1], 60) << "green and blue mixed";
  EXPECT_GT(blended[2], 60);
  EXPECT_TRUE(near(probe(1, 1), kBlue, 8)) << "a texel's own colour at its centre";
  texturedSquare(5);
  HxSrRndNoGLMetafileReaderCallback::TextureBinding binding;
  rendition->metafileGetTextureBinding(HxSrRndNoGLMetafileReaderCallback::kDiffuse, 5, binding);
  ASSERT_NE(binding.name, 0u);
  rendition->onTextureDeleted(5);
  EXPECT_EQ(rendition->pendingTextures(), std::vector<std::uint32_t>{binding.name})
      << "the device may delete it while another context is current";
  EXPECT_TRUE(glIsTexture(binding.name));
  update();
  EXPECT_FALSE(glIsTexture(binding.name)) << "deleted at the next update";
  EXPECT_TRUE(rendition->pendingTextures().empty());
  EXPECT_TRUE(near(probe(10, 10), {255, 255, 255, 255})) << "an unknown texture leaves the geometry untextured";
}

// A texture the device can resolve again is not kept beside its GL copy; one it cannot
// resolve is kept for as long as its record lives. A channel sampled later gets pixels either way.
TEST_F(GlRenditionTest, AnUploadedTextureIsLetGoWhenTheDeviceCanResolveItAgain)
{
  struct Row
  {
    const char* name;
    bool deviceResolver;
    long refsAfterUpload;
  };
  const std::vector<Row> rows = {{"no resolver of the device's: kept", false, 2},
                                 {"a resolver of the device's: let go", true, 1}};
  const std::uint8_t blue[4] = {255, 0, 0, 255}, red[4] = {0, 0, 255, 255};
  using Callback = HxSrRndNoGLMetafileReaderCallback;
  update();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HxSmartPtr<HxSrVisTexture> texture =
        HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kBGRA8, 1, 1, 4, blue, nullptr, false);
    HxSmartPtr<HxSrVisTexture> again =
        HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kBGRA8, 1, 1, 4, red, nullptr, false);
    {
      HxSrVisTextureDef def;
      def.texture = texture;
      if (r.deviceResolver)
        def.resolver = HxSrVisTextureResolver::createSimplePreserver(again.get());
      rendition->onTextureAdded(7, def);
    }
    EXPECT_EQ(texture->numRefs(), 2) << "ours and the record's";
    Callback::TextureBinding diffuse, opacity;
    rendition->metafileGetTextureBinding(Callback::kDiffuse, 7, diffuse);
    EXPECT_NE(diffuse.name, 0u);
    EXPECT_EQ(texture->numRefs(), r.refsAfterUpload);
    rendition->metafileGetTextureBinding(Callback::kOpacity, 7, opacity);
    EXPECT_NE(opacity.name, 0u);
    rendition->onTextureDeleted(7);
    EXPECT_EQ(texture->numRefs(), 1);
  }
}

// The device's flags say what a channel's texture already is: an inverted texture is drawn
// inverted, a normal map is not taken for heights again, an opacity texture may keep its colours.
TEST_F(GlRenditionTest, TextureFlagsShapeWhatEachChannelUploads)
{
  using Callback = HxSrRndNoGLMetafileReaderCallback;
  using Def = HxSrVisTextureDef;
  struct Row
  {
    const char* name;
    Callback::TextureType type;
    std::uint16_t flags;
    std::array<int, 4> rgba; // -1: not checked
  };
  const std::vector<Row> rows = {
      {"diffuse as it is", Callback::kDiffuse, 0, {200, 10, 30, 100}},
      {"diffuse inverted", Callback::kDiffuse, Def::kNegate, {55, 245, 225, 100}},
      {"opacity reduced to its alpha", Callback::kOpacity, 0, {100, 100, 100, 100}},
      {"opacity kept whole", Callback::kOpacity, Def::kRawOpacity, {200, 10, 30, 100}},
      {"bump already a normal map", Callback::kBumpMap, Def::kNormalMap, {200, 10, 30, 100}},
  };
  // RGBA 200, 10, 30, 100 in every texel of a 2 x 2 image, stored BGRA.
  std::uint8_t bgra[16];
  for (int i = 0; i < 4; ++i) {
    bgra[i * 4] = 30;
    bgra[i * 4 + 1] = 10;
    bgra[i * 4 + 2] = 200;
    bgra[i * 4 + 3] = 100;
  }
  update();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HxSrVisTextureDef def;
    def.flags = r.flags;
    def.texture = HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kBGRA8, 2, 2, 4, bgra, nullptr, false);
    ASSERT_TRUE(def.texture);
    rendition->onTextureAdded(9, def);
    Callback::TextureBinding binding;
    rendition->metafileGetTextureBinding(r.type, 9, binding);
    ASSERT_NE(binding.name, 0u);
    std::uint8_t texel[16] = {};
    glBindTexture(GL_TEXTURE_2D, binding.name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(texel[c], r.rgba[std::size_t(c)], 1) << "channel " << c;
    rendition->onTextureDeleted(9);
  }
}

} // namespace

namespace {

// The wrap modes handed to the reader with a material are the ones the context samples: mirrored
// repeat falls back to repeat, edge clamping to plain clamping, border clamping to edge clamping.
TEST(GlRenditionTextureWraps, AWrapModeTheContextLacksFallsBackToTheNearestItHas)
{
  const std::vector<std::string> mirrored = {"GL_ARB_texture_mirrored_repeat", "GL_IBM_texture_mirrored_repeat"};
  const std::vector<std::string> edge = {"GL_EXT_texture_edge_clamp", "GL_SGIS_texture_edge_clamp"};
  const std::vector<std::string> border = {"GL_ARB_texture_border_clamp", "GL_SGIS_texture_border_clamp"};
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case
  {
    const char* name;
    std::vector<std::string> hidden;
    std::array<std::uint32_t, 4> wraps; // repeat, clamp to edge, clamp to border, mirrored repeat
  };
  const Case cases[] = {
      {"all", {}, {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER, GL_MIRRORED_REPEAT}},
      {"no border clamp", border, {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT}},
      {"no mirrored repeat", mirrored, {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER, GL_REPEAT}},
      {"none", join(join(mirrored, edge), border), {GL_REPEAT, GL_CLAMP, GL_CLAMP, GL_REPEAT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestContext::s_hiddenExtensions = c.hidden;
    PartialUpdateClient client{16, 16};
    RenditionClient renditionClient;
    HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
    HxRenderHarnessScriptedDevice device{*rendition, client};
    rendition->setupClientContext(&renditionClient, nullptr);
    device.run("viewport+ 1\nupdate");
    const HxSrRndNoGLMetafileReaderCallback::MtlCfgCtx* wraps = nullptr;
    rendition->metafileGetMaterial(0, &wraps);
    ASSERT_TRUE(wraps);
    const std::array<std::uint32_t, 4> given = {wraps->wraps[0], wraps->wraps[1], wraps->wraps[2], wraps->wraps[3]};
    EXPECT_EQ(given, c.wraps);
    rendition->destroyContext();
  }
  TestContext::s_hiddenExtensions.clear();
}

TEST_F(GlRenditionTest, NestedMetafilesAreTakenByTheirDeviceIds)
{
  device.run("metafile+ 21");
  fillSquare(*device.container(21), 40, 40, 60, 60, 0, 0, 255);
  {
    RecordWriter w(*device.container(20));
    w.pushTranslation(-30, 0).withU64(kMrMetafile, 21).type(kMrPopMatrix).withU64(kMrMetafile, 99);
  }
  update();
  EXPECT_TRUE(client.errors().empty());
  EXPECT_TRUE(near(probe(10, 10), kRed));
  EXPECT_TRUE(near(probe(15, 50), kBlue)) << "the nested square, moved";
  EXPECT_TRUE(near(probe(50, 50), kGrey)) << "not at its own place";
}

// Metafile 21 plays itself, and 22 and 23 play each other: a device's cycle of nested
// metafiles is drawn to a depth and then cut, instead of recursing until the stack runs out.
TEST_F(GlRenditionTest, ACycleOfNestedMetafilesIsCut)
{
  device.run("metafile+ 21\nmetafile+ 22\nmetafile+ 23");
  fillSquare(*device.container(21), 40, 40, 60, 60, 0, 0, 255);
  RecordWriter(*device.container(21)).withU64(kMrMetafile, 21);
  fillSquare(*device.container(22), 40, 0, 60, 20, 0, 0, 255);
  RecordWriter(*device.container(22)).withU64(kMrMetafile, 23);
  RecordWriter(*device.container(23)).withU64(kMrMetafile, 22);
  RecordWriter(*device.container(20)).withU64(kMrMetafile, 21).withU64(kMrMetafile, 22);
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed));
  EXPECT_TRUE(near(probe(50, 50), kBlue)) << "drawn before the cut";
  EXPECT_TRUE(near(probe(50, 10), kBlue));
  const std::string cut = "Nested metafiles are cut at a depth of 64: they may name each other in a cycle.";
  EXPECT_EQ(std::count(client.warnings().begin(), client.warnings().end(), cut), 1) << "once in the frame";
}

} // namespace

namespace {

TEST_F(GlRenditionTest, DefaultCullingFollowsDiscardBackFaces)
{
  HxSrVisFlatMetafileContainer& c = *device.container(20);
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  {
    RecordWriter w(c);
    // Clockwise seen from the viewer: a back face.
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0, 0, 32, 0, 32, 0, 0});
    w.color(255, 0, 0).enableArray(kArrVertexes, v).withU8(kMrCullFace, kCullDefault).drawArrays(kPrimTriangles, 0, 3);
  }
  // Without the property back faces are discarded by default.
  update();
  EXPECT_TRUE(near(probe(5, 5), kGrey)) << "no property";
  struct Row
  {
    bool discard;
    Pixel color;
  };
  for (const Row r : {Row{false, kRed}, Row{true, kGrey}}) {
    client.defineProperty(L"DiscardBackFaces", HxRxVariantValue(r.discard));
    update();
    EXPECT_EQ(rendition->reader().renderConfig()->defaultFaceCulling, r.discard ? 1u : 0u) << r.discard;
    EXPECT_TRUE(near(probe(5, 5), r.color)) << r.discard;
  }
}

} // namespace

namespace {

TEST_F(GlRenditionTest, HighlightBranchMarkersSplitTheDraws)
{
  HxSrVisStateBranchDef branch;
  branch.markers = {2};
  rendition->onStateBranchAdded(100, branch);
  HxSrVisFlatMetafileContainer& c = *device.container(20);
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  {
    RecordWriter w(c);
    std::vector<float> points;
    for (int i = 0; i < 100; ++i)
      points.insert(points.end(), {float(i % 64) + 0.5f, float(i / 64) + 0.5f, 0});
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, points);
    const auto m = w.markers({{1, 0}, {2, 50}, {3, 80}});
    w.color(255, 255, 255).enableArray(kArrVertexes, v).type(kMrEnableMarkerArray).put(std::uint8_t(0)).put(m);
    w.drawArrays(kPrimPoints, 0, 100);
  }
  // The display stream names the highlight branch before the metafile.
  const std::uint64_t words[] = {HxSrRndBaseLocalRendition::kCodeHighlightBranch, 100, 20};
  rendition->onMetafileOrderChanged(1, 0, 0, 1, words, 3);
  update();
  ASSERT_TRUE(renditionClient.context);
  EXPECT_EQ(renditionClient.context->ranges, (std::vector<std::pair<int, int>>{{0, 50}, {50, 30}, {80, 20}}))
      << "the highlighting changes at the markers the branch lists";
}

} // namespace

namespace {

// A 64 x 64 device whose one selection style is the one `fill` makes of a default style.
class SelectionStyleClient : public HxRenderHarnessClient
{
public:
  explicit SelectionStyleClient(std::function<void(HxSrVisSelectionStyle&)> fill)
      : HxRenderHarnessClient(64, 64), m_fill(std::move(fill))
  {}
  bool getSelectionStyle(unsigned index, HxSrVisSelectionStyle& style) const override
  {
    if (index > 0)
      return false;
    style = HxSrVisSelectionStyle();
    m_fill(style);
    return true;
  }

private:
  std::function<void(HxSrVisSelectionStyle&)> m_fill;
};

// The device's metafile of that id, emptied for new records.
HxSrVisFlatMetafileContainer& emptied(HxRenderHarnessScriptedDevice& device, std::uint64_t id)
{
  HxSrVisFlatMetafileContainer& c = *device.container(id);
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  return c;
}

// Presents a frame to another device of the same rendition and reads it back.
void presentTo(HxSrRndNoGLLocalRendition& rendition, HxRenderHarnessClient& client)
{
  HxRenderHarnessScriptedDevice device(rendition, client);
  device.run("update");
  ASSERT_TRUE(client.readBack());
}

Pixel pixelOf(const HxRenderHarnessClient& client, int x, int y)
{
  const auto p = client.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Metafile 20 highlighted, a blue metafile 21 over the upper right quarter not.
void highlightFirstOfTwo(HxSrRndNoGLLocalRendition& rendition, HxRenderHarnessScriptedDevice& device)
{
  device.run("metafile+ 21");
  fillSquare(*device.container(21), 32, 32, 64, 64, 0, 0, 255);
  const std::uint64_t words[] = {HxSrRndBaseLocalRendition::kCodeHighlightOn, 20,
                                 HxSrRndBaseLocalRendition::kCodeHighlightOff, 21};
  rendition.onMetafileOrderChanged(1, 0, 0, 1, words, 4);
}

// A device that draws with visual styles.
class VisualStyleClient : public HxRenderHarnessClient
{
public:
  using HxRenderHarnessClient::HxRenderHarnessClient;
  bool useVisualStyles() const override { return true; }
};

// A 3D style whose faces are drawn in one colour (packed, red in the low byte).
HxSrVisVisualStyle monoFacesStyle(std::uint32_t rgb)
{
  HxSrVisVisualStyle s;
  const std::int32_t ints[][2] = {{0, 2},  {1, 2},  {2, 3},  {3, 0},  {7, 2},  {8, 0},  {11, 0}, {12, 0},
                                  {14, 0}, {17, 1}, {18, 0}, {19, 0}, {21, 0}, {22, 0}, {25, 0}, {27, 0}};
  for (auto [n, v] : ints)
    s.property(std::uint32_t(n)).set(v, true);
  for (std::uint32_t n : {4u, 5u, 13u, 16u})
    s.property(n).set(0.0, true);
  for (std::uint32_t n : {9u, 10u, 15u, 20u})
    s.property(n).setColor(0, true);
  s.property(6).setColor(0xFF000000u | rgb, true);
  s.property(28).set(false, true);
  return s;
}

// A list pass of the viewport's settings draws the list again under the pass's settings, which
// the reader enters and leaves as a render state; a by-object pass draws each metafile under it.
TEST_F(GlRenditionTest, ListAndObjectPassesDrawUnderTheirSettings)
{
  HxSrVisFlatMetafileContainer& c = emptied(device, 20);
  {
    RecordWriter w(c);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 32));
    w.withU8(kMrGeomMarker, 3).color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed));

  auto pass = std::make_shared<HxSrRndRenderSettings>(0, kRSReactorsSkip);
  pass->setOption(19, true); // faces colour override
  pass->setColor(HxSrRndRenderSettings::kFacesColor, {HxSrRndRenderSettings::kColorSourceRgba, 0xFF00FF00u});
  rendition->rsViewportSettings(0)->setNextPass(HxSrRndRenderSettings::kMultiPassByList, pass, kRSReactorsSkip);
  update();
  EXPECT_TRUE(near(probe(10, 10), kGreen)) << "the pass drew over the list";
  EXPECT_TRUE(near(probe(50, 50), kGrey));

  // The same settings as a by-object pass: each metafile is drawn under it.
  rendition->rsViewportSettings(0)->setNextPass(HxSrRndRenderSettings::kMultiPassByList, nullptr, kRSReactorsSkip);
  rendition->rsViewportSettings(0)->setNextPass(HxSrRndRenderSettings::kMultiPassByObject, pass, kRSReactorsSkip);
  update();
  EXPECT_TRUE(near(probe(10, 10), kGreen)) << "the metafile drawn under its by-object pass";
}

// Settings that override the width of edges widen the edge lines of the metafiles, and only
// those: lines drawn as faces keep their own width.
TEST_F(GlRenditionTest, TheSettingsEdgeWidthOverrideWidensEdgeLines)
{
  HxSrVisFlatMetafileContainer& c = emptied(device, 20);
  {
    RecordWriter w(c);
    const auto edge = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 16.5f, 0, 60, 16.5f, 0});
    const auto face = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 48.5f, 0, 60, 48.5f, 0});
    w.color(255, 0, 0).withU8(kMrGeomMarker, 9).enableArray(kArrVertexes, edge).drawArrays(kPrimLines, 0, 2);
    w.withU8(kMrGeomMarker, 3).enableArray(kArrVertexes, face).drawArrays(kPrimLines, 0, 2);
  }
  update();
  EXPECT_TRUE(near(probe(32, 16), kRed));
  EXPECT_TRUE(near(probe(32, 18), kGrey)) << "thin without the override";

  HxSrRndRenderSettings& settings = *rendition->rsViewportSettings(0);
  settings.setOption(29, true); // edges width override
  settings.setIntValue(HxSrRndRenderSettings::kEdgesWidth, 5);
  update();
  EXPECT_TRUE(near(probe(32, 18), kRed)) << "the edge is 5 pixels wide";
  EXPECT_TRUE(near(probe(32, 48), kRed));
  EXPECT_TRUE(near(probe(32, 50), kGrey)) << "lines drawn as faces keep their width";
}

// A metafile's style record draws what follows in that style's settings until its pop; an
// unknown style draws in the settings in force, and its pop leaves them.
TEST_F(GlRenditionTest, AMetafilesVisualStyleDrawsItsFacesWithTheStylesSettings)
{
  rendition->onVisualStyleAdded(5, monoFacesStyle(0x00FF00));
  HxSrVisFlatMetafileContainer& c = emptied(device, 20);
  {
    RecordWriter w(c);
    const auto low = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 32));
    const auto high = w.floats(HxSrVisArrayWrapper::kVertexes, square(32, 32, 64, 64));
    const auto left = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 32, 32, 64));
    w.withU8(kMrGeomMarker, 3).color(255, 0, 0);
    w.withU64(kMrVisualStyle, 5).enableArray(kArrVertexes, low).drawArrays(kPrimTriangles, 0, 6);
    w.withU64(kMrVisualStyle, ~std::uint64_t(0)).enableArray(kArrVertexes, high).drawArrays(kPrimTriangles, 0, 6);
    w.withU64(kMrVisualStyle, 77).withU64(kMrVisualStyle, ~std::uint64_t(0));
    w.enableArray(kArrVertexes, left).drawArrays(kPrimTriangles, 0, 6);
  }
  // The same whether the colour modifiers run in software or in the shaders.
  for (bool shaders : {false, true}) {
    SCOPED_TRACE(shaders ? "modifiers in the shaders" : "modifiers in software");
    VisualStyleClient styled(64, 64);
    styled.defineProperty(L"UseColorModifiersShader", HxRxVariantValue(shaders));
    presentTo(*rendition, styled);
    EXPECT_TRUE(near(pixelOf(styled, 10, 10), kGreen)) << "faces under the style";
    EXPECT_TRUE(near(pixelOf(styled, 50, 50), kRed)) << "faces after its pop";
    EXPECT_TRUE(near(pixelOf(styled, 10, 50), kRed)) << "an unknown style changes nothing";
    EXPECT_EQ(rendition->visualStyles().stackDepth(), 0u);
  }

  // A device without visual styles draws the metafile's own colours.
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed));
}

// A style a metafile leaves pushed lasts to the end of the viewport: every frame starts from the
// viewport's own settings.
TEST_F(GlRenditionTest, AVisualStyleLeftPushedEndsWithTheViewport)
{
  rendition->onVisualStyleAdded(5, monoFacesStyle(0x00FF00));
  device.run("metafile+ 21\nlist 1 0 21 20");
  HxSrVisFlatMetafileContainer& first = *device.container(21);
  {
    RecordWriter w(first);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 32));
    w.withU8(kMrGeomMarker, 3).color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
    w.withU64(kMrVisualStyle, 5);
  }
  HxSrVisFlatMetafileContainer& second = emptied(device, 20);
  {
    RecordWriter w(second);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(32, 32, 64, 64));
    w.withU8(kMrGeomMarker, 3).color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  VisualStyleClient styled(64, 64);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    presentTo(*rendition, styled);
    EXPECT_TRUE(near(pixelOf(styled, 10, 10), kRed)) << "drawn before the push";
    EXPECT_TRUE(near(pixelOf(styled, 50, 50), kGreen)) << "the next metafile is drawn in the style";
    EXPECT_EQ(rendition->visualStyles().stackDepth(), 0u);
  }
}

// A selection style that draws highlighted faces, then colours them green in a pass of their
// own: the colour comes from the render settings the style pushes for that pass.
TEST_F(GlRenditionTest, AStylesOwnSettingsColourItsHighlightedFaces)
{
  highlightFirstOfTwo(*rendition, device);
  SelectionStyleClient styled([](HxSrVisSelectionStyle& style) {
    for (int pair : {0, 2}) {
      style.subStyles[pair].faceFlags = HxSrVisSelectionStyle::kEnabled;
      HxSrVisSelectionStyle::SubStyle& colouring = style.subStyles[pair + 1];
      colouring.faceFlags = HxSrVisSelectionStyle::kEnabled | HxSrVisSelectionStyle::kColored;
      colouring.faceColor = 0x00FF00;
      colouring.faceLevel = 0;
    }
  });
  presentTo(*rendition, styled);
  EXPECT_TRUE(near(pixelOf(styled, 10, 10), kGreen)) << "highlighted faces take the style's colour";
  EXPECT_TRUE(near(pixelOf(styled, 50, 50), kBlue)) << "unhighlighted faces keep their own";
}

TEST_F(GlRenditionTest, HighlightedGeometryIsDrawnAsTheDevicesStyleAllows)
{
  highlightFirstOfTwo(*rendition, device);
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "the fallback style draws highlighted faces";
  EXPECT_TRUE(near(probe(50, 50), kBlue));

  // A style that draws highlighted lines but no highlighted faces.
  SelectionStyleClient styled(
      [](HxSrVisSelectionStyle& style) { style.subStyles[0].lineFlags = style.subStyles[2].lineFlags = 1; });
  presentTo(*rendition, styled);
  EXPECT_TRUE(near(pixelOf(styled, 10, 10), kGrey)) << "this style draws no highlighted faces";
  EXPECT_TRUE(near(pixelOf(styled, 50, 50), kBlue)) << "unhighlighted faces are drawn";
}

} // namespace

namespace {

TEST_F(GlRenditionTest, FadedMetafilesBlendTowardsTheBackground)
{
  device.run("metafile+ 21");
  fillSquare(*device.container(21), 32, 32, 64, 64, 0, 0, 255);
  HxSrVisViewportFadingDef fading;
  fading.fading = 0x404040 | (7 << 24); // intensity 64 for every kind, every kind enabled
  rendition->onViewportFadingModified(1, fading);
  const std::uint64_t words[] = {HxSrRndBaseLocalRendition::kCodeFadeOn,  2, 20,
                                 HxSrRndBaseLocalRendition::kCodeFadeOff, 2, 21};
  rendition->onMetafileOrderChanged(1, 0, 0, 1, words, 6);
  for (const bool combined : {false, true}) {
    SCOPED_TRACE(combined ? "one program that u_Fading switches" : "fading programs");
    client.defineProperty(L"CombinedShadersStrategy", HxRxVariantValue(combined));
    update();
    // Amount 255 - 64 = 191 of the grey background over the red.
    EXPECT_TRUE(near(probe(10, 10), {112, 48, 48, 255}));
    EXPECT_TRUE(near(probe(50, 50), kBlue)) << "fading ends with its code";
  }
}

} // namespace

namespace {

// A background the device replaces gives back the buffer objects it was drawn from, as a
// deleted metafile does.
TEST_F(GlRenditionTest, AReplacedBackgroundGivesBackItsBufferObjects)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  auto makeBackground = [] {
    auto background = std::make_shared<HxSrVisFlatMetafileContainer>();
    RecordWriter w(*background);
    const auto v =
        w.floats(HxSrVisArrayWrapper::kVertexes, {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, -1, 1, 0});
    w.color(0, 255, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
    return background;
  };
  device.run("list 1 0\nmetafile- 20"); // the background alone fills its buffer
  const auto first = makeBackground();
  rendition->onViewportBackgroundChanged(1, first);
  update();
  const std::uint32_t name = first->array(0).bufferName();
  ASSERT_NE(name, 0u) << "the background's vertices went into a buffer object";
  const auto second = makeBackground();
  rendition->onViewportBackgroundChanged(1, second);
  EXPECT_EQ(first->array(0).bufferName(), 0u) << "the replaced background forgets its buffer";
  EXPECT_EQ(rendition->pendingBuffers().size(), 1u) << "its buffer waits to be deleted";
  update();
  EXPECT_EQ(rendition->pendingBuffers().size(), 0u);
  EXPECT_NE(second->array(0).bufferName(), 0u);
  EXPECT_TRUE(near(probe(10, 50), kGreen)) << "the new background is drawn";
}

TEST_F(GlRenditionTest, TheViewportBackgroundIsDrawnBehindItsMetafiles)
{
  auto background = std::make_shared<HxSrVisFlatMetafileContainer>();
  {
    RecordWriter w(*background);
    // The left half of the viewport, in its normalised coordinates.
    const auto v =
        w.floats(HxSrVisArrayWrapper::kVertexes, {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, -1, 1, 0});
    w.color(0, 255, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  rendition->onViewportBackgroundChanged(1, background);
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "the metafile goes over the background";
  EXPECT_TRUE(near(probe(10, 50), kGreen));
  EXPECT_TRUE(near(probe(50, 50), kGrey));
}

// A viewport's backgrounds lie under all of its overlays: an upper overlay shows what the one
// beneath drew around its own geometry, whether the background is drawn straight into the frame,
// kept for faces to sample, or is the fog's.
TEST_F(GlRenditionTest, AnUpperOverlayDrawsNoBackgroundOverTheOneBeneath)
{
  auto background = std::make_shared<HxSrVisFlatMetafileContainer>();
  {
    RecordWriter w(*background);
    const auto v =
        w.floats(HxSrVisArrayWrapper::kVertexes, {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, -1, 1, 0});
    w.color(0, 255, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  HxSrVisFogDef fog;
  fog.flags = 3; // fog with its background
  fog.color[0] = fog.color[1] = fog.color[2] = 255;
  fog.color[3] = 128;
  fog.farDistance = 20;
  device.run("overlay+ 5 1 0x1\nmetafile+ 21\nlist 1 5 21");
  fillSquare(emptied(device, 21), 40, 40, 56, 56, 0, 0, 255);
  struct Case
  {
    const char* name;
    bool background, sampled, fog;
  };
  for (const Case& c : {Case{"background", true, false, false}, Case{"sampled background", true, true, false},
                        Case{"fog background", false, false, true}}) {
    SCOPED_TRACE(c.name);
    rendition->onViewportBackgroundChanged(1, c.background ? background : nullptr);
    rendition->rsViewportSettings(0)->setOption(21, c.sampled); // faces may sample the background
    rendition->rsViewportSettings(0)->setOption(15, c.fog);     // draw fog
    rendition->onViewportFogChanged(1, c.fog ? fog : HxSrVisFogDef());
    device.run("overlay-hide 5");
    update();
    const Pixel square = probe(10, 10), beside = probe(10, 50);
    device.run("overlay-show 5");
    update();
    EXPECT_TRUE(near(probe(10, 10), square)) << "the main overlay's square";
    EXPECT_TRUE(near(probe(10, 50), beside)) << "the main overlay's background";
    EXPECT_GT(probe(48, 48)[2], 200) << "the upper overlay's square";
  }
}

// Settings that ask for the background texture let faces show the background under them (here a
// green left half and a blue right half); without them the faces keep their own colour, and
// edges never take the background.
TEST_F(GlRenditionTest, FacesShowTheBackgroundUnderThemWhenTheSettingsAskForIt)
{
  auto background = std::make_shared<HxSrVisFlatMetafileContainer>();
  {
    RecordWriter w(*background);
    const auto left =
        w.floats(HxSrVisArrayWrapper::kVertexes, {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, -1, 1, 0});
    const auto right =
        w.floats(HxSrVisArrayWrapper::kVertexes, {0, -1, 0, 1, -1, 0, 1, 1, 0, 0, -1, 0, 1, 1, 0, 0, 1, 0});
    w.color(0, 255, 0).enableArray(kArrVertexes, left).drawArrays(kPrimTriangles, 0, 6);
    w.color(0, 0, 255).enableArray(kArrVertexes, right).drawArrays(kPrimTriangles, 0, 6);
  }
  rendition->onViewportBackgroundChanged(1, background);
  HxSrVisFlatMetafileContainer& c = emptied(device, 20);
  {
    RecordWriter w(c);
    const auto face = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 32));
    const auto edge = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 40.5f, 0, 64, 40.5f, 0});
    w.withU8(kMrGeomMarker, 3).color(255, 0, 0).enableArray(kArrVertexes, face).drawArrays(kPrimTriangles, 0, 6);
    w.withU8(kMrGeomMarker, 9).enableArray(kArrVertexes, edge).drawArrays(kPrimLines, 0, 2);
  }
  HxSrRndRenderSettings& settings = *rendition->rsViewportSettings(0);
  settings.setOption(11, true); // draw backgrounds
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "faces keep their colour without the request";
  EXPECT_TRUE(near(probe(50, 10), kRed));
  EXPECT_TRUE(near(probe(10, 50), kGreen)) << "the background drawn straight into the frame";

  settings.setOption(21, true); // background texture
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    update();
    EXPECT_TRUE(near(probe(10, 10), kGreen)) << "the face shows the background's left half";
    EXPECT_TRUE(near(probe(50, 10), kBlue)) << "and its right half";
    EXPECT_TRUE(near(probe(10, 40), kRed)) << "edges keep their colour";
    EXPECT_TRUE(near(probe(10, 50), kGreen)) << "the background itself still reaches the frame";
    EXPECT_TRUE(near(probe(50, 50), kBlue));
    EXPECT_EQ(rendition->reader().samplers().unitsInUse(), 0u) << "the background's unit ends with the frame";
  }

  settings.setOption(21, false);
  update();
  EXPECT_TRUE(near(probe(10, 10), kRed)) << "the request ends with the settings";
  EXPECT_TRUE(near(probe(50, 50), kBlue));
}

} // namespace

namespace {

// Rows of column x whose pixel is white.
int whiteRun(const HxRenderHarnessClient& client, int x)
{
  int rows = 0;
  for (int y = 0; y < 64; ++y) {
    const auto p = client.pixel(x, y);
    rows += p[0] > 200 && p[1] > 200 && p[2] > 200;
  }
  return rows;
}

TEST_F(GlRenditionTest, ThickLinesAreAsWideAsTheirLineweight)
{
  struct Case
  {
    const char* what;
    std::int16_t pixels;
    HxSrVisGeomPrim mode;
    std::vector<float> points;
    int width;
  };
  // Horizontal lines through the middle of the window, in window pixels.
  const Case cases[] = {
      {"a 10-pixel line", 10, kPrimLines, {4, 32, 0, 60, 32, 0}, 10},
      {"a 2-vertex strip", 6, kPrimLineStrip, {4, 32, 0, 60, 32, 0}, 6},
      {"a 3-vertex strip", 8, kPrimLineStrip, {4, 32, 0, 30, 32, 0, 60, 32, 0}, 8},
      {"a thin line", 1, kPrimLines, {4, 32.5f, 0, 60, 32.5f, 0}, 1},
      {"a 5-vertex strip", 10, kPrimLineStrip, {4, 32, 0, 18, 32, 0, 32, 32, 0, 46, 32, 0, 60, 32, 0}, 10},
  };
  // Widened on the CPU, then by the geometry shader (core in desktop GL 3.2).
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(0u));
  for (const unsigned usage : {0u, 1u})
    for (const Case& c : cases) {
      SCOPED_TRACE(usage ? "geometry shader" : "CPU");
      client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(usage));
      HxSrVisFlatMetafileContainer& m = *device.container(20);
      m.freeBuffer();
      m.clearSrVisFlatContainer();
      {
        RecordWriter w(m);
        const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, c.points);
        w.type(kMrLineweight).put(std::uint8_t(2)).put(c.pixels);
        w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(c.mode, 0, int(c.points.size() / 3));
      }
      rendition->onMetafileOrderChanged(1, 0, 0, 0, nullptr, 0);
      const std::uint64_t words[] = {20};
      rendition->onMetafileOrderChanged(1, 0, 0, 0, words, 1);
      update();
      EXPECT_EQ(whiteRun(client, 20), c.width) << c.what;
      EXPECT_EQ(whiteRun(client, 40), c.width) << c.what;
      EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    }
  const std::uint32_t gs = rendition->reader().geometryShaderState().flags();
  EXPECT_TRUE(gs & HxSrRndNoGLGeometryShaderState::kSupported) << "the geometry-shader path ran";
  EXPECT_FALSE(gs & HxSrRndNoGLGeometryShaderState::kHolders) << "and gave the shader back";
}

// Arrays in static buffers let their client copy go once uploaded; what reads them on the
// processor (lines widened there, saving, a context going) reads them back, and every frame
// draws as with the copy kept.
TEST_F(GlRenditionTest, UploadedArraysLetTheirClientCopyGoAndAreReadBackWhereRead)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(0u));
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(0u));
  device.run("metafile+ 22\nlist 1 0 20 22");
  {
    RecordWriter w(*device.container(22));
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 32, 0, 60, 32, 0});
    w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(10));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
  }
  const HxSrVisArrayWrapper& square = device.container(20)->array(0);
  const HxSrVisArrayWrapper& line = device.container(22)->array(0);
  const std::vector<float> squareValues(square.dataAs<float>(), square.dataAs<float>() + square.count());
  auto squareIsBack = [&] {
    return !square.dataReleased() &&
           std::vector<float>(square.dataAs<float>(), square.dataAs<float>() + square.count()) == squareValues;
  };
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame ? "the next frame" : "the first frame");
    update();
    EXPECT_TRUE(near(probe(10, 10), kRed));
    EXPECT_EQ(whiteRun(client, 40), 10) << "the line widened on the processor from its bytes read back";
    EXPECT_NE(square.bufferName(), 0u);
    EXPECT_TRUE(square.dataReleased()) << "the square's vertices live in their buffer only";
    EXPECT_FALSE(line.dataReleased()) << "the widened line's vertices are read on the processor: kept";
  }
  {
    const HxSrVisArrayWrapper::BufferReaderScope readsBuffers(&rendition->reader());
    std::vector<float> back(square.count());
    ASSERT_TRUE(square.readBytes(0, square.byteSize(), back.data()));
    EXPECT_EQ(back, squareValues) << "the buffer holds the very bytes";
  }

  HxGsFiler filer;
  ASSERT_TRUE(rendition->saveRenditionState(filer));
  EXPECT_TRUE(squareIsBack()) << "saved from its bytes read back";

  device.run("metafile+ 24\nlist 1 0 24");
  fillSquare(*device.container(24), 0, 0, 32, 32, 0, 255, 0);
  const HxSrVisArrayWrapper& green = device.container(24)->array(0);
  const std::vector<float> greenValues(green.dataAs<float>(), green.dataAs<float>() + green.count());
  update();
  ASSERT_TRUE(green.dataReleased());
  rendition->destroyContext();
  EXPECT_FALSE(green.dataReleased()) << "read back before its buffer went with the context";
  EXPECT_EQ(std::vector<float>(green.dataAs<float>(), green.dataAs<float>() + green.count()), greenValues);
  update();
  EXPECT_TRUE(near(probe(10, 10), kGreen)) << "drawn again in the new context";
}

// A triangle at one point covers no pixel and is not drawn, from client memory or from its
// static buffer; a triangle of three points is, and the square after the empty one too.
TEST_F(GlRenditionTest, ATriangleAtOnePointIsLeftOutOfTheDraws)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  device.run("metafile+ 22\nmetafile+ 24\nlist 1 0 22 24");
  {
    RecordWriter w(*device.container(22));
    const auto empty = w.floats(HxSrVisArrayWrapper::kVertexes, {40, 40, 0, 40, 40, 0, 40, 40, 0});
    w.color(0, 0, 255).enableArray(kArrVertexes, empty).drawArrays(kPrimTriangles, 0, 3).disableArray(kArrVertexes);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 32));
    w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
  }
  {
    RecordWriter w(*device.container(24));
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {40, 40, 0, 60, 40, 0, 40, 60, 0});
    w.color(0, 255, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 3).disableArray(kArrVertexes);
  }
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame ? "from the static buffers" : "the first frame");
    // The context is made at the first update.
    const int before = renditionClient.context ? renditionClient.context->draws : 0;
    update();
    EXPECT_EQ(renditionClient.context->draws - before, 2) << "the square and the triangle of three points";
    EXPECT_TRUE(near(probe(10, 10), kRed));
    EXPECT_TRUE(near(probe(44, 44), kGreen));
    EXPECT_FALSE(device.container(24)->array(0).dataReleased()) << "one triangle's positions keep their copy";
    EXPECT_TRUE(device.container(22)->array(1).dataReleased());
  }
}

TEST_F(GlRenditionTest, ConnectedSegmentsOfALineListMeetInTheirJoin)
{
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(0u));
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(0u));
  struct Case
  {
    const char* what;
    float secondStart;
    std::uint8_t secondRed; // the red of the second segment's first vertex
    int rows;               // white rows of column 42, beside the corner at (40, 20)
  };
  // A right angle of two 8-pixel segments with butt ends and miter joins.
  for (const Case& c :
       {Case{"joined: the miter fills the outer corner", 20, 255, 34}, Case{"apart: two butt ends", 21, 255, 29},
        Case{"another colour at the corner: apart", 20, 250, 30}}) {
    HxSrVisFlatMetafileContainer& m = emptied(device, 20);
    {
      RecordWriter w(m);
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {10, 20, 0, 40, 20, 0, 40, c.secondStart, 0, 40, 50, 0});
      const auto k = w.bytes(HxSrVisArrayWrapper::kColors,
                             {255, 255, 255, 255, 255, 255, 255, 255, c.secondRed, 255, 255, 255, 255, 255, 255, 255});
      w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(8));
      w.type(kMrLinestyle).put(std::uint8_t(0)).put(std::uint8_t(0)).put(std::uint8_t(0));
      w.withU8(kMrEnableShading, 0).enableArray(kArrVertexes, v).enableArray(kArrColors, k);
      w.drawArrays(kPrimLines, 0, 4);
    }
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    EXPECT_EQ(whiteRun(client, 42), c.rows) << c.what;
    EXPECT_EQ(whiteRun(client, 20), 8) << c.what;
  }
}

// A strip drawn with adjacency through the geometry shader (ends and joins not both round)
// keeps its first and last segments and fills its corners as the CPU widening does: 8 pixels,
// butt ends, a straight joint 15 pixels on (or none) and then a right angle, turning either
// way. Column 42 crosses the last segment beside the corner: the miter's square corner adds 4
// rows to its 30, the diamond's tip 3, the bevel's triangle 1.
TEST_F(GlRenditionTest, StyledStripsThroughTheGeometryShaderKeepEverySegmentAndJoin)
{
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(0u));
  struct Strip
  {
    const char* what;
    std::vector<float> points;
  };
  const Strip strips[] = {{"turning up", {10, 20, 0, 25, 20, 0, 40, 20, 0, 40, 50, 0}},
                          {"turning down", {10, 44, 0, 25, 44, 0, 40, 44, 0, 40, 14, 0}},
                          {"three points turning up", {10, 20, 0, 40, 20, 0, 40, 50, 0}}};
  struct Join
  {
    const char* what;
    std::uint8_t style;
    int cornerRows;
  };
  const Join joins[] = {{"miter", 0, 34}, {"bevel", 1, 31}, {"diamond", 3, 33}};
  for (const Strip& strip : strips)
    for (const Join& join : joins) {
      HxSrVisFlatMetafileContainer& m = emptied(device, 20);
      {
        RecordWriter w(m);
        const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, strip.points);
        w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(8));
        w.type(kMrLinestyle).put(std::uint8_t(0)).put(std::uint8_t(0)).put(join.style);
        w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLineStrip, 0, int(strip.points.size() / 3));
      }
      for (const unsigned usage : {0u, 1u}) {
        SCOPED_TRACE(std::string(strip.what) + ", " + join.what + (usage ? ", geometry shader" : ", CPU"));
        client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(usage));
        update();
        EXPECT_TRUE(client.errors().empty()) << client.errors().front();
        EXPECT_EQ(whiteRun(client, 15), 8) << "the first segment";
        EXPECT_EQ(whiteRun(client, 30), 8) << "the second segment";
        EXPECT_EQ(whiteRun(client, 42), join.cornerRows) << "the last segment beside the corner";
      }
    }
  EXPECT_TRUE(rendition->reader().geometryShaderState().flags() & HxSrRndNoGLGeometryShaderState::kSupported);
}

// In a window twice as wide as it is high, an 8-pixel line is 8 pixels across whichever way it
// runs, widened on the CPU or by the geometry shader.
TEST(GlRenditionWideWindow, ThickLinesKeepTheirWidthWhicheverWayTheyRun)
{
  PartialUpdateClient client{128, 64};
  RenditionClient renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  HxRenderHarnessScriptedDevice device{*rendition, client};
  rendition->setupClientContext(&renditionClient, nullptr);
  device.run("viewport+ 1\nmetafile+ 20\nlist 1 0 20");
  HxSrVisViewParamsDef view = windowPixelView();
  view.matrices[2](0, 0) = 2.0 / 128;
  rendition->onViewportViewParamsModified(1, view);
  {
    RecordWriter w(*device.container(20));
    const auto across = w.floats(HxSrVisArrayWrapper::kVertexes, {16, 32, 0, 112, 32, 0});
    const auto down = w.floats(HxSrVisArrayWrapper::kVertexes, {64, 4, 0, 64, 28, 0});
    w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(8));
    w.color(255, 255, 255).enableArray(kArrVertexes, across).drawArrays(kPrimLines, 0, 2);
    w.enableArray(kArrVertexes, down).drawArrays(kPrimLines, 0, 2);
  }
  const auto white = [&client](int x, int y) {
    const auto p = client.pixel(x, y);
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  };
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(0u));
  for (const unsigned usage : {0u, 1u}) {
    SCOPED_TRACE(usage ? "geometry shader" : "CPU");
    client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(usage));
    device.run("update");
    ASSERT_TRUE(client.readBack());
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    int rows = 0, columns = 0;
    for (int y = 0; y < 64; ++y)
      rows += white(32, y);
    for (int x = 0; x < 128; ++x)
      columns += white(x, 16);
    EXPECT_EQ(rows, 8) << "the line across the window";
    EXPECT_EQ(columns, 8) << "the line down it";
  }
  EXPECT_TRUE(rendition->reader().geometryShaderState().flags() & HxSrRndNoGLGeometryShaderState::kSupported);
  rendition->destroyContext();
}

TEST_F(GlRenditionTest, RoundJoinsOfStyledLinesAreRoundDots)
{
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(0u));
  // A right angle of two 8-pixel segments with butt ends and round joins, the corner at (40, 20)
  // dark red, so that the dot shows whose colour it takes.
  HxSrVisFlatMetafileContainer& m = emptied(device, 20);
  {
    RecordWriter w(m);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {10, 20, 0, 40, 20, 0, 40, 50, 0});
    const auto k = w.bytes(HxSrVisArrayWrapper::kColors, {255, 255, 255, 255, 128, 0, 0, 255, 255, 255, 255, 255});
    w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(8));
    w.type(kMrLinestyle).put(std::uint8_t(0)).put(std::uint8_t(0)).put(std::uint8_t(2));
    w.withU8(kMrEnableShading, 0).enableArray(kArrVertexes, v).enableArray(kArrColors, k);
    w.drawArrays(kPrimLineStrip, 0, 3);
  }
  const auto reddish = [this](int x, int y) {
    const auto p = client.pixel(x, y);
    return p[0] > 100 && p[1] < 60 && p[2] < 60;
  };
  // Point sprites where "LineweightOptimization" allows them, else discs of triangles.
  int rows[2] = {};
  for (const unsigned optimization : {3u, 0u}) {
    SCOPED_TRACE(optimization ? "sprites" : "discs");
    client.defineProperty(L"LineweightOptimization", HxRxVariantValue(optimization));
    update();
    auto& modes = renditionClient.context->modes;
    modes.clear();
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    EXPECT_EQ(std::count(modes.begin(), modes.end(), GL_POINTS), optimization ? 1 : 0);
    // Column 43 crosses the dot beside the vertical segment's body: round, so it adds fewer
    // rows than the miter's square corner (34 rows) and more than butt ends (30 rows).
    std::vector<int> lit;
    for (int y = 0; y < 64; ++y)
      if (client.pixel(43, y)[0] > 100)
        lit.push_back(y);
    ASSERT_FALSE(lit.empty());
    EXPECT_GT(int(lit.size()), 30);
    EXPECT_LT(int(lit.size()), 34);
    EXPECT_NE(reddish(43, lit.front()), reddish(43, lit.back())) << "the dot takes the corner's colour";
    rows[optimization ? 0 : 1] = int(lit.size());
  }
  EXPECT_EQ(rows[0], rows[1]) << "sprites and discs are the same dot";
}

// Styled thick lines are widened in the drawing plane: an 8-pixel line from x 16 to 48 along
// row 32 with each end style, and a right angle at (40, 20) with each join style, probed where
// the styles differ.
TEST_F(GlRenditionTest, StyledLinesTakeTheirEndAndJoinStyles)
{
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(0u));
  struct Probe
  {
    int x, y;
    bool lit;
  };
  struct Case
  {
    const char* what;
    std::uint8_t end, join;
    std::vector<float> points;
    std::vector<Probe> probes;
    HxSrVisGeomPrim mode = kPrimLineStrip;
    int rowsAt24 = 8; // lit rows of column 24
  };
  const std::vector<float> straight = {16, 32, 0, 48, 32, 0};
  const std::vector<float> corner = {16, 20, 0, 40, 20, 0, 40, 50, 0};
  const std::vector<float> square = {16, 16, 0, 48, 16, 0, 48, 48, 0, 16, 48, 0};
  const Case cases[] = {
      {"butt ends", 0, 0, straight, {{14, 32, false}, {13, 29, false}, {12, 28, false}, {18, 29, true}}},
      {"square ends", 1, 0, straight, {{14, 32, true}, {13, 29, true}, {12, 28, true}, {50, 35, true}}},
      {"round ends", 2, 0, straight, {{14, 32, true}, {13, 29, true}, {12, 28, false}, {51, 35, false}}},
      {"diamond ends", 3, 0, straight, {{14, 32, true}, {13, 29, false}, {12, 28, false}, {49, 32, true}}},
      {"a miter join", 0, 0, corner, {{41, 18, true}, {43, 16, true}, {38, 22, true}}},
      {"a bevel join", 0, 1, corner, {{41, 18, true}, {43, 16, false}, {38, 22, true}}},
      {"a round join", 0, 2, corner, {{41, 18, true}, {43, 16, false}, {38, 22, true}}},
      // A loop is closed: its first corner takes the join, not two ends.
      {"a closed loop", 0, 0, square, {{13, 13, true}, {50, 13, true}, {13, 50, true}}, kPrimLineLoop, 16},
      {"an open strip", 0, 0, square, {{13, 13, false}, {50, 13, true}, {13, 50, false}}, kPrimLineStrip, 16},
  };
  for (const unsigned optimization : {3u, 0u})
    for (const Case& c : cases) {
      SCOPED_TRACE(optimization ? "round dots as sprites" : "round dots as discs");
      client.defineProperty(L"LineweightOptimization", HxRxVariantValue(optimization));
      HxSrVisFlatMetafileContainer& m = emptied(device, 20);
      {
        RecordWriter w(m);
        const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, c.points);
        w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(8));
        w.type(kMrLinestyle).put(std::uint8_t(0)).put(c.end).put(c.join);
        w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(c.mode, 0, int(c.points.size() / 3));
      }
      update();
      EXPECT_TRUE(client.errors().empty()) << client.errors().front();
      EXPECT_EQ(whiteRun(client, 24), c.rowsAt24) << c.what;
      for (const Probe& probe : c.probes)
        EXPECT_EQ(client.pixel(probe.x, probe.y)[0] > 200, probe.lit) << c.what << " at " << probe.x << ", " << probe.y;
    }
}

// Round thick lines come out the same whichever way they are widened: strips with round caps on
// the processor, quads widened by the lineweight vertex shader, or GL wide lines with round dots.
TEST_F(GlRenditionTest, RoundThickLinesAreTheSameOnEveryPath)
{
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(0u));
  HxSrVisFlatMetafileContainer& m = emptied(device, 20);
  {
    RecordWriter w(m);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {8, 32, 0, 32, 32, 0, 56, 32, 0});
    w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(10));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLineStrip, 0, 3);
  }
  struct Case
  {
    const char* what;
    unsigned optimization;
    unsigned mode; // a draw of the path
  };
  const Case cases[] = {
      {"strips", 0u, GL_TRIANGLE_STRIP},
      {"shader-widened quads", 1u, 0},
      {"wide lines", 3u, GL_LINES},
  };
  for (const Case& c : cases) {
    client.defineProperty(L"LineweightOptimization", HxRxVariantValue(c.optimization));
    update();
    auto& modes = renditionClient.context->modes;
    modes.clear();
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    if (c.mode) {
      EXPECT_NE(std::find(modes.begin(), modes.end(), c.mode), modes.end()) << c.what;
    }
    // Smoothed wide lines drawn without blending light the pixels their rims touch.
    const int rim = c.mode == GL_LINES ? 1 : 0;
    for (const int x : {20, 32}) {
      EXPECT_GE(whiteRun(client, x), 10) << c.what;
      EXPECT_LE(whiteRun(client, x), 10 + rim) << c.what;
    }
    // Half a chord of 3.6 pixels each side, as near as a half circle of ten points gives it.
    EXPECT_NEAR(whiteRun(client, 4), 7, 1) << c.what << ": a round cap past the end";
    EXPECT_EQ(whiteRun(client, 2), 0) << c.what;
  }
}

// In a perspective view a lineweight stays a number of window pixels: a line half a unit from
// the eye, where a unit covers two pixels, is as wide as at any other depth.
TEST_F(GlRenditionTest, ThickLinesInAPerspectiveViewKeepTheirWidthInPixels)
{
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(0u));
  HxSrVisViewParamsDef perspective = windowPixelView();
  perspective.matrices[2] = HxGeMatrix3d();
  perspective.matrices[2](0, 0) = perspective.matrices[2](1, 1) = 1.0 / 32;
  perspective.matrices[2](2, 2) = 0;
  perspective.matrices[2](3, 2) = 1; // w = z
  perspective.matrices[2](3, 3) = 0;
  rendition->onViewportViewParamsModified(1, perspective);
  HxSrVisFlatMetafileContainer& m = emptied(device, 20);
  {
    RecordWriter w(m);
    // Window pixels 8 to 56 along row 32.
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {-12, 0, 0.5f, 12, 0, 0.5f});
    w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(10));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
  }
  client.defineProperty(L"LineweightCacheLimit", HxRxVariantValue(2u));
  for (const unsigned optimization : {0u, 1u, 3u << 2}) {
    SCOPED_TRACE(optimization == 0 ? "strips" : optimization == 1 ? "shader-widened quads" : "cached quads");
    client.defineProperty(L"LineweightOptimization", HxRxVariantValue(optimization));
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    EXPECT_EQ(whiteRun(client, 20), 10);
    EXPECT_EQ(whiteRun(client, 40), 10);
  }

  // A segment of no length is a dot of the lineweight, at window pixel (32, 32).
  HxSrVisFlatMetafileContainer& dot = emptied(device, 20);
  {
    RecordWriter w(dot);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0.5f, 0, 0, 0.5f});
    w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(10));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
  }
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(1u));
  update();
  EXPECT_EQ(whiteRun(client, 32), 10) << "a dot of shader-widened quads";
}

TEST_F(GlRenditionTest, LinesWidenedOnTheProcessorKeepTheirVertexArrays)
{
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(0u));
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(0u));
  // A 2 x 2 BGRA texture: blue, green / red, white.
  const std::uint8_t bgra[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  HxSrVisTextureDef def;
  def.texture = HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kBGRA8, 2, 2, 4, bgra, nullptr, false);
  ASSERT_TRUE(def.texture);
  rendition->onTextureAdded(5, def);
  HxSrVisFlatMetafileContainer& m = emptied(device, 20);
  {
    RecordWriter w(m);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 32, 0, 60, 32, 0});
    const auto t = w.floats(HxSrVisArrayWrapper::kTexCoords, {0, 0, 1, 0});
    // Butt ends and miter joins: the styled line is widened on the processor.
    w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(8));
    w.type(kMrLinestyle).put(std::uint8_t(0)).put(std::uint8_t(0)).put(std::uint8_t(0));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).enableArray(kArrDiffuseTexCoords, t);
    w.type(kMrInitTexture).put(std::uint64_t(5)).put(std::uint8_t(0)).drawArrays(kPrimLines, 0, 2);
    w.type(kMrUninitTexture);
  }
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_TRUE(near(probe(6, 32), kBlue)) << "the texture's left column at the start";
  EXPECT_TRUE(near(probe(58, 32), kGreen)) << "and its right column at the end";
  rendition->onTextureDeleted(5);
}

// Rows of column x that are neither the grey background nor white.
int blendedRun(const HxRenderHarnessClient& client, int x)
{
  int rows = 0;
  for (int y = 0; y < 64; ++y) {
    const int red = client.pixel(x, y)[0];
    rows += red > 72 && red < 248;
  }
  return rows;
}

// A strip of eight vertices across the middle of the window, round ends and joins.
void roundStrip(HxSrVisFlatMetafileContainer& m, std::int16_t pixels)
{
  m.freeBuffer();
  m.clearSrVisFlatContainer();
  RecordWriter w(m);
  std::vector<float> strip;
  for (int x = 4; x <= 60; x += 8)
    strip.insert(strip.end(), {float(x), 32, 0});
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, strip);
  w.type(kMrLineweight).put(std::uint8_t(2)).put(pixels);
  w.type(kMrLinestyle).put(std::uint8_t(0)).put(std::uint8_t(2)).put(std::uint8_t(2));
  w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLineStrip, 0, int(strip.size() / 3));
}

TEST_F(GlRenditionTest, CachedLinesAreWidenedOnceAndFollowTheLineweight)
{
  HxSrVisFlatMetafileContainer& m = *device.container(20);
  // Cache first, for draws of four vertices or more.
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(3u << 2));
  client.defineProperty(L"LineweightCacheLimit", HxRxVariantValue(4u));
  roundStrip(m, 6);
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_EQ(whiteRun(client, 20), 6) << "the cached strip is as wide as its lineweight";
  EXPECT_EQ(whiteRun(client, 40), 6);
  const auto cached = rendition->reader().lineweightCache().storageSize(&m);
  EXPECT_EQ(cached.first, 1u);

  // Another lineweight in the same record plays the same quads wider.
  const std::int16_t wider = 10;
  m.writeTo(2, &wider, sizeof wider);
  update();
  EXPECT_EQ(whiteRun(client, 20), 10);
  EXPECT_EQ(rendition->reader().lineweightCache().storageSize(&m), cached) << "nothing built again";

  // A draw under the limit is drawn the ordinary way.
  client.defineProperty(L"LineweightCacheLimit", HxRxVariantValue(100u));
  roundStrip(m, 6);
  update();
  EXPECT_EQ(whiteRun(client, 20), 6);
  EXPECT_EQ(rendition->reader().lineweightCache().storageSize(&m), cached);

  // A stream the scene graph gives up on a worker thread keeps its cached lines until the
  // device thread next updates: the reader may be playing on that thread meanwhile.
  auto* stream = static_cast<HxSrRndSgStream*>(device.container(20));
  std::thread worker([&] { rendition->sceneGraph().rendererConnection().unregisterStream(stream); });
  worker.join();
  EXPECT_EQ(rendition->reader().lineweightCache().storageSize(&m), cached) << "untouched off the device thread";
  device.run("list 1 0");
  update();
  EXPECT_EQ(rendition->reader().lineweightCache().storageSize(&m).first, 0u);
}

// A device that says nothing of the cache has long thick lines cached once the geometry shader
// declined them, unless they are smoothed (the quads would lose the smoothing); one that gives
// the optimisation without the cache limit changes nothing, and one that gives both sets the cache.
TEST_F(GlRenditionTest, TheLineweightCacheKeepsItsSettingUntilADeviceGivesBothProperties)
{
  HxSrVisFlatMetafileContainer& m = *device.container(20);
  const auto sixteenVertexStrip = [&m] {
    m.freeBuffer();
    m.clearSrVisFlatContainer();
    RecordWriter w(m);
    std::vector<float> strip;
    for (int x = 2; x < 64; x += 4)
      strip.insert(strip.end(), {float(x), 32, 0});
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, strip);
    w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(6));
    w.type(kMrLinestyle).put(std::uint8_t(0)).put(std::uint8_t(2)).put(std::uint8_t(2));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLineStrip, 0, 16);
  };
  struct Step
  {
    const char* name;
    std::vector<std::pair<const wchar_t*, unsigned>> properties;
    bool smoothed;
    unsigned mode;
    std::size_t cached;
  };
  const Step steps[] = {
      {"smoothed lines: never cached", {}, true, 1, 0},
      {"no property: after the geometry shader", {}, false, 1, 1},
      {"the optimisation alone", {{L"LineweightOptimization", 0}}, false, 1, 1},
      {"both: never", {{L"LineweightOptimization", 0}, {L"LineweightCacheLimit", 4}}, false, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    client.antiAliasing = step.smoothed ? 1 : 0;
    for (const auto& [name, value] : step.properties)
      client.defineProperty(name, HxRxVariantValue(value));
    sixteenVertexStrip();
    rendition->reader().clearLineweightCache(&m);
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    EXPECT_EQ(rendition->reader().renderConfig()->lineweightCacheMode, step.mode);
    EXPECT_EQ(rendition->reader().lineweightCache().storageSize(&m).first, step.cached);
    if (!step.smoothed) {
      EXPECT_EQ(whiteRun(client, 20), 6) << "as wide as its lineweight either way";
    }
  }
}

TEST_F(GlRenditionTest, CachedLinesKeepTheirVertexColours)
{
  HxSrVisFlatMetafileContainer& m = *device.container(20);
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(3u << 2));
  client.defineProperty(L"LineweightCacheLimit", HxRxVariantValue(4u));
  m.freeBuffer();
  m.clearSrVisFlatContainer();
  RecordWriter w(m);
  std::vector<float> strip;
  std::vector<std::uint8_t> colours;
  for (int x = 4; x <= 60; x += 8) {
    strip.insert(strip.end(), {float(x), 32, 0});
    colours.insert(colours.end(), {std::uint8_t(x < 32 ? 255 : 0), 0, std::uint8_t(x < 32 ? 0 : 255), 255});
  }
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, strip);
  const auto c = w.bytes(HxSrVisArrayWrapper::kColors, colours);
  w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(6));
  w.type(kMrLinestyle).put(std::uint8_t(0)).put(std::uint8_t(2)).put(std::uint8_t(2));
  w.color(255, 255, 255).withU8(kMrEnableShading, 0);
  w.enableArray(kArrVertexes, v).enableArray(kArrColors, c).drawArrays(kPrimLineStrip, 0, int(strip.size() / 3));
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_EQ(rendition->reader().lineweightCache().storageSize(&m).first, 1u) << "coloured lines are cached too";
  auto run = [&](int x, int channel) {
    int rows = 0;
    for (int y = 0; y < 64; ++y) {
      const auto p = client.pixel(x, y);
      rows += p[channel] > 200 && p[2 - channel] < 40 && p[1] < 40;
    }
    return rows;
  };
  EXPECT_EQ(run(12, 0), 6) << "red where the vertices are red";
  EXPECT_EQ(run(52, 2), 6) << "blue where they are blue";
}

// Buffer objects the current context holds, among the first names it hands out.
int liveBuffers()
{
  int live = 0;
  for (GLuint name = 1; name < 4096; ++name)
    live += glIsBuffer(name) == GL_TRUE;
  return live;
}

TEST_F(GlRenditionTest, ShaderWidenedLinesGiveBackTheBufferObjectsMadeForThem)
{
  client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(0u));
  client.defineProperty(L"LineweightCacheLimit", HxRxVariantValue(4u));
  HxSrVisFlatMetafileContainer& m = *device.container(20);

  // Quads widened for one frame only keep no buffer object from frame to frame.
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(1u));
  roundStrip(m, 6);
  update();
  update();
  const int settled = liveBuffers();
  update();
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_EQ(whiteRun(client, 20), 6);
  EXPECT_EQ(rendition->reader().lineweightCache().storageSize(&m).first, 0u) << "not cached";
  EXPECT_EQ(liveBuffers(), settled) << "no buffer object is left behind by each frame";

  // Cached quads keep theirs while their stream lives, and give them back with it.
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(3u << 2));
  update();
  ASSERT_EQ(rendition->reader().lineweightCache().storageSize(&m).first, 1u);
  EXPECT_EQ(whiteRun(client, 20), 6);
  const int withCache = liveBuffers();
  device.run("list 1 0\nmetafile- 20");
  const std::size_t released = rendition->pendingBuffers().size();
  EXPECT_GT(released, 1u) << "the stream's vertices and the cached quads' arrays";
  update();
  EXPECT_EQ(rendition->pendingBuffers().size(), 0u);
  EXPECT_EQ(liveBuffers(), withCache - int(released)) << "every one of them deleted";
}

// A red face over the middle of the window with the depth test on, and a white round strip of
// lineweight 6 lying on it, `behind` a little further from the viewer.
void stripOnFace(HxSrVisFlatMetafileContainer& m, float behind)
{
  m.freeBuffer();
  m.clearSrVisFlatContainer();
  RecordWriter w(m);
  w.withU8(kMrEnableOpt, kAttrNoDepthTest).withU8(kMrDisableOpt, kAttrNoDepthTest);
  const auto face = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 16, 64, 48));
  w.color(255, 0, 0).enableArray(kArrVertexes, face).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
  std::vector<float> strip;
  for (int x = 4; x <= 60; x += 8)
    strip.insert(strip.end(), {float(x), 32, behind});
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, strip);
  w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(6));
  w.type(kMrLinestyle).put(std::uint8_t(0)).put(std::uint8_t(2)).put(std::uint8_t(2));
  w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLineStrip, 0, int(strip.size() / 3));
}

TEST_F(GlRenditionTest, LineweightDepthOffsetLiftsShaderWidenedLinesOffTheirFace)
{
  struct Case
  {
    const char* path;
    unsigned optimization, geometryShader;
  };
  rendition->rsViewportSettings(0)->setOption(10, false); // drawn in 3D, with the depth test
  // A depth range of 2000 units, so that the line's radius of 3 units stays inside it.
  HxSrVisViewParamsDef deep = windowPixelView();
  deep.matrices[2](2, 2) = 1.0 / 1000;
  rendition->onViewportViewParamsModified(1, deep);
  // Optimization 1 alone: round lines become quads widened by the vertex shader each frame.
  for (const Case& c : {Case{"cached", 3u << 2, 0u}, Case{"geometry shader", 0u, 1u}, Case{"shader quads", 1u, 0u}}) {
    for (bool offset : {false, true}) {
      SCOPED_TRACE(std::string(c.path) + (offset ? ", offset" : ", no offset"));
      client.defineProperty(L"LineweightOptimization", HxRxVariantValue(c.optimization));
      client.defineProperty(L"LineweightCacheLimit", HxRxVariantValue(4u));
      client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(c.geometryShader));
      client.defineProperty(L"LineweightDepthOffset", HxRxVariantValue(offset));
      stripOnFace(*device.container(20), 0.5f);
      update();
      EXPECT_TRUE(client.errors().empty()) << client.errors().front();
      EXPECT_EQ(whiteRun(client, 20), offset ? 6 : 0);
    }
  }
}

TEST_F(GlRenditionTest, ThickPointsAreRoundDotsOfTheLineweight)
{
  HxSrVisFlatMetafileContainer& m = *device.container(20);
  m.freeBuffer();
  m.clearSrVisFlatContainer();
  {
    RecordWriter w(m);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {20, 32, 0, 44, 32, 0});
    // An enumerated lineweight: 6 pixels at the viewport's scale of 1, without a table.
    w.type(kMrLineweight).put(std::uint8_t(0)).put(std::int16_t(6));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimPoints, 0, 2);
  }
  // Point sprites, then discs where "LineweightOptimization" does not allow sprites (as for a
  // lineweight beyond the GL point-size limit).
  for (const unsigned optimization : {3u, 0u}) {
    SCOPED_TRACE(optimization ? "sprites" : "discs");
    client.defineProperty(L"LineweightOptimization", HxRxVariantValue(optimization));
    update();
    auto& modes = renditionClient.context->modes;
    modes.clear();
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    EXPECT_EQ(whiteRun(client, 20), 6) << "a dot as wide as the lineweight";
    EXPECT_EQ(whiteRun(client, 44), 6);
    EXPECT_EQ(whiteRun(client, 17), 4) << "and round: narrower at its rim";
    EXPECT_EQ(whiteRun(client, 32), 0);
    // One batch of sprites, or a round-capped strip for each point.
    EXPECT_EQ(std::count(modes.begin(), modes.end(), optimization ? GL_POINTS : GL_TRIANGLE_STRIP),
              optimization ? 1 : 2);
  }

  // A viewport that does not ask for round points draws plain points.
  HxSrVisViewportLineStyleDef square;
  square.lineStyle = 0x01020200;
  rendition->onViewportLineStylesModified(1, square);
  update();
  EXPECT_EQ(whiteRun(client, 20), 1);
}

// Two white lines 4 pixels wide across the window, at rows 32 and 12.
void twoWideLines(HxSrVisFlatMetafileContainer& m)
{
  m.freeBuffer();
  m.clearSrVisFlatContainer();
  RecordWriter w(m);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 32, 0, 60, 32, 0, 4, 12, 0, 60, 12, 0});
  w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(4));
  w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 4);
}

TEST_F(GlRenditionTest, AntiAliasedLinesFadeTowardsTheirRims)
{
  twoWideLines(*device.container(20));
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(1u));
  client.defineProperty(L"AntiAliasLevel", HxRxVariantValue(1.5));
  update();
  EXPECT_EQ(blendedRun(client, 30), 0) << "the device does not ask for anti-aliasing";
  EXPECT_EQ(whiteRun(client, 30), 8);

  client.antiAliasing = 1;
  update();
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_GE(blendedRun(client, 30), 4) << "both rims of both lines have pixels between line and background";
  EXPECT_GE(whiteRun(client, 30), 2) << "the lines' middles stay white";

  rendition->onViewportAntiAliasingChanged(1, 2);
  update();
  EXPECT_EQ(blendedRun(client, 30), 0) << "the viewport does not ask for it";
}

// A device whose selection style anti-aliases highlighted lines by its width in pixels.
class AntiAliasedHighlightClient : public HxRenderHarnessClient
{
public:
  explicit AntiAliasedHighlightClient(std::uint32_t lineWidth) : HxRenderHarnessClient(64, 64), width(lineWidth)
  {
    defineProperty(L"GeometryShaderUsage", HxRxVariantValue(1u));
    // No anti-aliasing level for the viewport's lines; a soft fall-off for highlighted ones.
    defineProperty(L"AntiAliasLevel", HxRxVariantValue(0.0));
    defineProperty(L"AntiAliasHltLevelExt", HxRxVariantValue(0.5));
  }
  bool getSelectionStyle(unsigned index, HxSrVisSelectionStyle& style) const override
  {
    if (index > 0)
      return false;
    // The first pass of each pair only: a second pass would draw the lines over themselves.
    style = HxSrVisSelectionStyle();
    for (HxSrVisSelectionStyle::SubStyle* sub : {&style.subStyles[0], &style.subStyles[2]}) {
      sub->lineFlags = sub->faceFlags = HxSrVisSelectionStyle::kEnabled;
      sub->width = width;
    }
    return true;
  }
  std::uint32_t width;
};

// Highlighted lines are anti-aliased by the style's width while the device and the viewport draw
// plain lines; unhighlighted lines stay hard.
TEST_F(GlRenditionTest, HighlightedLinesAreAntiAliasedByTheStylesWidth)
{
  twoWideLines(*device.container(20));
  const std::uint64_t highlighted[] = {HxSrRndBaseLocalRendition::kCodeHighlightOn, 20};
  const std::uint64_t plain[] = {HxSrRndBaseLocalRendition::kCodeHighlightOff, 20};
  struct Case
  {
    const char* name;
    std::uint32_t width;
    const std::uint64_t* words;
    bool blended;
  };
  for (const Case& c : {Case{"a style without width", 0, highlighted, false},
                        Case{"a style with width", 2, highlighted, true}, Case{"not highlighted", 2, plain, false}}) {
    SCOPED_TRACE(c.name);
    AntiAliasedHighlightClient styled(c.width);
    HxRenderHarnessScriptedDevice styledDevice(*rendition, styled);
    rendition->onMetafileOrderChanged(1, 0, 0, 1, c.words, 2);
    styledDevice.run("update");
    ASSERT_TRUE(styled.readBack());
    EXPECT_TRUE(styled.errors().empty()) << styled.errors().front();
    if (c.blended)
      EXPECT_GE(blendedRun(styled, 30), 4) << "both rims of both lines are blended";
    else
      EXPECT_EQ(blendedRun(styled, 30), 0);
    EXPECT_GE(whiteRun(styled, 30), 2);
  }
}

} // namespace

namespace {

// Pixels that are neither the grey background nor the white shape.
int blended(const HxRenderHarnessClient& client)
{
  int count = 0;
  for (int x = 0; x < 64; ++x)
    count += blendedRun(client, x);
  return count;
}

// The only contents of `c`: a white triangle whose long edge is a staircase at a slant.
void slantedTriangle(HxSrVisFlatMetafileContainer& c)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 4, 0, 60, 4, 0, 4, 44, 0});
  w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 3);
}

// Anti-aliasing follows "FXAAEnable" in viewports drawn in three dimensions and "FXAA2dEnable"
// in flat ones.
TEST_F(GlRenditionTest, FxaaSoftensEdgesOfViewportsThatAskForIt)
{
  slantedTriangle(*device.container(20));
  update();
  EXPECT_EQ(blended(client), 0) << "hard edges without FXAA";
  EXPECT_TRUE(near(probe(10, 10), Pixel{255, 255, 255, 255}));

  struct Case
  {
    const char* what;
    bool threeD, enable, enable2d, softened;
  };
  const Case cases[] = {
      {"3D viewport, FXAAEnable", true, true, false, true},
      {"3D viewport, FXAA2dEnable alone", true, false, true, false},
      {"flat viewport, FXAA2dEnable", false, false, true, true},
      {"flat viewport, FXAAEnable alone", false, true, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    setViewportShading(*rendition, 1, k.threeD, k.threeD);
    client.defineProperty(L"FXAAEnable", HxRxVariantValue(k.enable));
    client.defineProperty(L"FXAA2dEnable", HxRxVariantValue(k.enable2d));
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    if (k.softened)
      EXPECT_GT(blended(client), 10) << "the slanted edge is blended";
    else
      EXPECT_EQ(blended(client), 0);
    EXPECT_TRUE(near(probe(10, 10), Pixel{255, 255, 255, 255})) << "inside stays white";
    EXPECT_TRUE(near(probe(56, 56), kGrey)) << "the background stays";
  }

  setViewportShading(*rendition, 1, true, true);
  client.defineProperty(L"FXAAEnable", HxRxVariantValue(true));
  rendition->onViewportAntiAliasingChanged(1, 1);
  update();
  EXPECT_EQ(blended(client), 0) << "a viewport without screen-space anti-aliasing";
}

// An overlay's kept picture holds its effects: a partial update that switches an effect on or
// off draws the overlay again whole, and the surface takes all of it. The only overlay draws
// straight onto the surface under "SingleOverlayMutation" while it has no effect.
TEST_F(GlRenditionTest, SwitchingAnEffectRedrawsTheWholeOverlayUnderPartialUpdates)
{
  slantedTriangle(*device.container(20));
  client.partial = true;
  setViewportShading(*rendition, 1, true, true);
  update();
  const OverlayRec& overlay = *rendition->findOverlay(0);
  for (bool single : {false, true}) {
    SCOPED_TRACE(single ? "single overlay mutation" : "overlays in buffers");
    client.defineProperty(L"SingleOverlayMutation", HxRxVariantValue(single));
    // Each frame invalidates only a corner far from the slanted edge.
    for (bool on : {true, false, true, false}) {
      SCOPED_TRACE(on ? "switched on" : "switched off");
      client.defineProperty(L"FXAAEnable", HxRxVariantValue(on));
      rendition->onPartialUpdateInvalidRects(0, windowRects({{56, 0, 64, 16}}), false);
      update();
      EXPECT_TRUE(client.errors().empty()) << client.errors().front();
      if (on)
        EXPECT_GT(blended(client), 10) << "the edge is softened all along";
      else
        EXPECT_EQ(blended(client), 0) << "no softened pixel is left from the kept picture";
      EXPECT_TRUE(near(probe(10, 10), Pixel{255, 255, 255, 255}));
      EXPECT_TRUE(near(probe(56, 56), kGrey));
      EXPECT_EQ(bool(overlay.overlayFlags & OverlayRec::kOwnBuffer), on);
      EXPECT_EQ(bool(overlay.overlayFlags & OverlayRec::kSingle), !on)
          << "the only overlay draws straight onto the surface without effects";
    }
  }
}

// Two viewports of one overlay that anti-alias under partial updates each keep what they drew
// in a texture of their own: the filter reads past the edges of the invalid rectangles into the
// viewport's own earlier drawing, so a partial update gives the picture of a whole frame.
TEST_F(GlRenditionTest, AntiAliasedViewportsKeepTheirOwnDrawingForPartialUpdates)
{
  constexpr std::uint16_t kPerViewport = HxSrRndNoGLLocalRendition::kOverlayPerViewportAntiAliasing;
  client.defineProperty(L"FXAAEnable", HxRxVariantValue(true));
  slantedTriangle(*device.container(20));
  setViewportShading(*rendition, 1, true, true);
  device.run("viewport+ 2\nmetafile+ 22\nlist 2 0 22");
  viewWindowPixels(2);
  setViewportShading(*rendition, 2, true, true);
  fillSquare(*device.container(22), 40, 40, 56, 56, 0, 255, 0);
  auto picture = [&] {
    std::vector<Pixel> pixels;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        pixels.push_back(probe(x, y));
    return pixels;
  };
  update();
  const OverlayRec& overlay = *rendition->findOverlay(0);
  EXPECT_FALSE(overlay.overlayFlags & kPerViewport) << "whole frames filter in the overlay's texture";
  const std::vector<Pixel> whole = picture();
  ASSERT_GT(blended(client), 10) << "the slanted edge is softened";
  // The first partial update makes the viewports' textures: the overlay is drawn whole into them.
  client.partial = true;
  // Across the slanted edge and inside the triangle; across the green square's corner.
  for (const std::array<int, 4>& rect : {std::array<int, 4>{16, 8, 48, 40}, std::array<int, 4>{36, 36, 52, 52}}) {
    rendition->onPartialUpdateInvalidRects(0, windowRects({rect}), false);
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    EXPECT_EQ(picture(), whole) << "after redrawing " << rect[0] << "," << rect[1] << " to " << rect[2] << ","
                                << rect[3];
    EXPECT_TRUE(overlay.overlayFlags & kPerViewport);
  }
  // What a viewport no longer draws is gone from its own texture inside the rectangles.
  HxSrVisFlatMetafileContainer& square = *device.container(22);
  square.freeBuffer();
  square.clearSrVisFlatContainer();
  rendition->onPartialUpdateInvalidRects(0, windowRects({{36, 4, 60, 28}}), false);
  update();
  EXPECT_TRUE(near(probe(48, 48), kGrey)) << "the green square is not drawn any more";
  EXPECT_TRUE(overlay.overlayFlags & kPerViewport);

  device.run("viewport-hide 2");
  update();
  EXPECT_FALSE(overlay.overlayFlags & kPerViewport) << "one anti-aliased viewport filters in the overlay's texture";
}

} // namespace

namespace {

// Half-transparent red and blue squares (x0, y0, x1, y1), blending on, drawn in the order asked.
void transparentSquares(RecordWriter& w, const std::array<float, 4>& red, const std::array<float, 4>& blue,
                        bool redFirst)
{
  const auto r = w.floats(HxSrVisArrayWrapper::kVertexes, square(red[0], red[1], red[2], red[3]));
  const auto b = w.floats(HxSrVisArrayWrapper::kVertexes, square(blue[0], blue[1], blue[2], blue[3]));
  w.type(kMrEnableOpt).put(std::uint8_t(kAttrBlending));
  for (int i = 0; i < 2; ++i) {
    const bool drawRed = (i == 0) == redFirst;
    w.color(drawRed ? 255 : 0, 0, drawRed ? 0 : 255, 128).enableArray(kArrVertexes, drawRed ? r : b);
    w.drawArrays(kPrimTriangles, 0, 6);
  }
}

class OitRenditionTest : public GlRenditionTest
{
protected:
  // Half-transparent red over 8..40 and blue over 24..56, in either order; the overlap's colour.
  std::array<std::uint8_t, 4> overlap(bool redFirst)
  {
    HxSrVisFlatMetafileContainer& c = *device.container(20);
    c.freeBuffer();
    c.clearSrVisFlatContainer();
    {
      RecordWriter w(c);
      transparentSquares(w, {8, 8, 40, 40}, {24, 24, 56, 56}, redFirst);
    }
    device.run("update");
    EXPECT_TRUE(client.readBack());
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    return client.pixel(32, 32);
  }
};

bool close(const std::array<std::uint8_t, 4>& a, const std::array<std::uint8_t, 4>& b, int tolerance)
{
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(a[i]) - int(b[i])) > tolerance)
      return false;
  return true;
}

// Transparency is ordered independently in viewports drawn in three dimensions.
TEST_F(OitRenditionTest, TwoTransparentQuadsBlendToOneColourInEitherOrder)
{
  client.mode = 1;
  const auto plainRedFirst = overlap(true), plainBlueFirst = overlap(false);
  EXPECT_FALSE(close(plainRedFirst, plainBlueFirst, 8)) << "plain blending depends on the order";

  client.mode = 2;
  const auto flatRedFirst = overlap(true), flatBlueFirst = overlap(false);
  EXPECT_FALSE(close(flatRedFirst, flatBlueFirst, 8)) << "a flat viewport blends in drawing order";
  EXPECT_EQ(rendition->overlayEffectBuffers(0), 0u);

  setViewportShading(*rendition, 1, true, true);
  const auto redFirst = overlap(true), blueFirst = overlap(false);
  EXPECT_TRUE(close(redFirst, blueFirst, 2))
      << int(redFirst[0]) << "," << int(redFirst[2]) << " against " << int(blueFirst[0]) << "," << int(blueFirst[2]);
  EXPECT_GT(redFirst[0], 64) << "red shows in the overlap";
  EXPECT_GT(redFirst[2], 64) << "so does blue";
  const auto background = client.pixel(60, 4);
  EXPECT_TRUE(close(background, {64, 64, 64, 255}, 2)) << "the background stays";
  const auto redAlone = client.pixel(12, 12);
  EXPECT_TRUE(close(redAlone, {160, 32, 32, 255}, 6))
      << "half red over grey: " << int(redAlone[0]) << "," << int(redAlone[1]) << "," << int(redAlone[2]);
}

// A frame without transparency keeps nothing of the blended colours of the frame before, and
// the frame after it blends again.
TEST_F(OitRenditionTest, AnOpaqueFrameBetweenTransparentOnesShowsOnlyItsOwnColours)
{
  client.mode = 2;
  setViewportShading(*rendition, 1, true, true);
  const auto blended = overlap(true);
  EXPECT_GT(blended[0], 64);
  EXPECT_GT(blended[2], 64);

  HxSrVisFlatMetafileContainer& c = *device.container(20);
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  fillSquare(c, 28, 28, 36, 36, 0, 255, 0);
  device.run("update");
  ASSERT_TRUE(client.readBack());
  EXPECT_TRUE(close(client.pixel(32, 32), {0, 255, 0, 255}, 2)) << "the opaque square";
  for (const auto& [x, y] : {std::pair{12, 12}, std::pair{26, 26}, std::pair{50, 50}}) {
    const auto p = client.pixel(x, y);
    EXPECT_TRUE(close(p, {64, 64, 64, 255}, 2))
        << "background at " << x << "," << y << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }
  EXPECT_EQ(rendition->overlayEffectBuffers(0), unsigned(HxSrRndNoGLOverlayEffectBuffers::kTransparency));

  EXPECT_TRUE(close(overlap(true), blended, 2)) << "transparency blends again";
}

// The targets of transparency, of four to eight bytes a pixel, are held only while there are
// blended draws: the opaque draws go straight into the overlay's buffer, and blended draws that
// turn up make the targets. Either way a frame is the picture the targets make.
TEST_F(OitRenditionTest, BlendedTargetsAreHeldOnlyWhileThereAreBlendedDraws)
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  auto picture = [&] {
    std::vector<std::array<std::uint8_t, 4>> pixels;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        pixels.push_back(client.pixel(x, y));
    return pixels;
  };
  auto opaqueFrame = [&] {
    HxSrVisFlatMetafileContainer& c = *device.container(20);
    c.freeBuffer();
    c.clearSrVisFlatContainer();
    fillSquare(c, 4, 4, 40, 30, 255, 0, 0);
    fillSquare(c, 20, 16, 60, 56, 0, 200, 0);
    update();
    return picture();
  };
  auto blendedFrame = [&] {
    overlap(true);
    return picture();
  };
  auto held = [&] {
    unsigned roles = 0;
    for (Effects::Role role : {Effects::kOpaque, Effects::kAccumulation, Effects::kRevealage})
      roles |= rendition->overlayHoldsEffectTarget(0, role) ? 1u << role : 0u;
    return roles;
  };
  constexpr unsigned kNone = 0;
  constexpr unsigned kAll = 1u << Effects::kAccumulation | 1u << Effects::kRevealage;
  setViewportShading(*rendition, 1, true, true);
  const auto plain = opaqueFrame();
  EXPECT_EQ(rendition->overlayEffectBuffers(0), 0u);

  client.mode = 2;
  EXPECT_EQ(opaqueFrame(), plain) << "opaque draws straight into the buffer: the picture of plain blending";
  EXPECT_EQ(held(), kNone) << "nothing blended: no target made";

  const auto appeared = blendedFrame();
  const std::array<std::uint8_t, 4> overlap = appeared[32 * 64 + 32];
  EXPECT_GT(overlap[0], 64) << "red shows in the overlap";
  EXPECT_GT(overlap[2], 64) << "so does blue";
  EXPECT_EQ(held(), kAll) << "the blended draws went through the targets";
  EXPECT_EQ(blendedFrame(), appeared) << "a frame drawn through the targets from the first";
  EXPECT_EQ(held(), kAll) << "kept while the blended draws last";

  EXPECT_EQ(opaqueFrame(), plain) << "the opaque draws alone";
  EXPECT_EQ(held(), kAll) << "the frame before blended: the targets are still held";
  EXPECT_EQ(opaqueFrame(), plain) << "straight into the buffer again";
  EXPECT_EQ(held(), kNone) << "all gone after a frame without blended draws";
  EXPECT_EQ(blendedFrame(), appeared) << "blended draws coming back";
  EXPECT_EQ(held(), kAll);
}

// Blended draws that turn up in a partial update of a clipped viewport are drawn again through
// the targets inside the same rectangles and clip: the picture the targets give from the first.
TEST_F(OitRenditionTest, BlendedDrawsTurningUpInAPartialUpdateKeepToItsRectanglesAndClip)
{
  client.mode = 2;
  setViewportShading(*rendition, 1, true, true);
  HxSrVisViewportClipDef clip;
  clip.clip = true;
  clip.clipRegion = lClipRegion();
  rendition->onViewportClipModified(1, clip);
  client.partial = true;
  HxSrVisFlatMetafileContainer& c = *device.container(20);
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  fillSquare(c, 0, 0, 64, 64, 0, 255, 0);
  update();
  ASSERT_TRUE(near(probe(12, 12), kGreen));
  EXPECT_EQ(rendition->overlayEffectBuffers(0), 0u) << "opaque draws alone";

  c.freeBuffer();
  c.clearSrVisFlatContainer();
  {
    RecordWriter w(c);
    transparentSquares(w, {8, 8, 40, 40}, {24, 24, 56, 56}, true);
  }
  std::vector<std::vector<Pixel>> pictures;
  for (int i = 0; i < 2; ++i) {
    rendition->onPartialUpdateInvalidRects(0, windowRects({{0, 32, 32, 64}}), false);
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    std::vector<Pixel> picture;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        picture.push_back(probe(x, y));
    pictures.push_back(picture);
  }
  EXPECT_EQ(pictures[0], pictures[1]) << "drawn again through the targets, as the frame after";
  EXPECT_TRUE(rendition->overlayHoldsEffectTarget(0, HxSrRndNoGLOverlayEffectBuffers::kAccumulation));
  const Pixel red = probe(12, 12);
  EXPECT_GT(red[0], 96) << "half red over the background inside the clip and the rectangle";
  EXPECT_LT(red[1], 96) << "nothing of the green before";
  EXPECT_TRUE(near(probe(28, 28), kGrey)) << "inside the rectangle, in the notch";
  EXPECT_TRUE(near(probe(50, 12), kGreen)) << "inside the clip, outside the rectangle";
}

// Viewports of one overlay are put into its buffer in their order, each with its effects done:
// a later viewport covers the transparency of an earlier one where they overlap.
TEST_F(OitRenditionTest, ALaterViewportCoversTheTransparencyOfAnEarlierOne)
{
  client.mode = 2;
  setViewportShading(*rendition, 1, true, true);
  device.run("viewport+ 2\nmetafile+ 22\nlist 2 0 22");
  viewWindowPixels(2);
  fillSquare(*device.container(22), 28, 28, 36, 36, 0, 255, 0);
  const auto redFirst = overlap(true), blueFirst = overlap(false);
  EXPECT_TRUE(close(redFirst, {0, 255, 0, 255}, 2)) << "the later viewport on top";
  EXPECT_TRUE(close(blueFirst, redFirst, 2));
  const auto beside = client.pixel(26, 26);
  EXPECT_GT(beside[0], 64) << "the earlier viewport's transparency beside it";
  EXPECT_GT(beside[2], 64);
  EXPECT_EQ(rendition->overlayEffectBuffers(0), unsigned(HxSrRndNoGLOverlayEffectBuffers::kTransparency));
}

// Transparency is resolved when the overlay is composed, from what its buffer keeps: a partial
// update redraws its rectangles to the picture of a whole frame and leaves the rest as it was,
// with anti-aliasing or without, and a frame with nothing invalid composes the same picture.
TEST_F(OitRenditionTest, PartialUpdatesKeepThePictureOfTransparencyComposedWithTheOverlay)
{
  client.mode = 2;
  setViewportShading(*rendition, 1, true, true);
  client.partial = true;
  HxSrVisFlatMetafileContainer& c = *device.container(20);
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  {
    RecordWriter w(c);
    transparentSquares(w, {8, 8, 40, 40}, {24, 24, 56, 56}, true);
  }
  auto picture = [&] {
    std::vector<Pixel> pixels;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        pixels.push_back(probe(x, y));
    return pixels;
  };
  for (const bool fxaa : {false, true}) {
    SCOPED_TRACE(fxaa ? "anti-aliased" : "plain");
    client.defineProperty(L"FXAAEnable", HxRxVariantValue(fxaa));
    update();
    const std::vector<Pixel> whole = picture();
    const Pixel overlap = whole[32 * 64 + 32];
    ASSERT_GT(overlap[0], 64) << "red shows in the overlap";
    ASSERT_GT(overlap[2], 64) << "so does blue";
    for (const std::array<int, 4>& rect : {std::array<int, 4>{16, 16, 48, 48}, std::array<int, 4>{0, 32, 32, 64}}) {
      rendition->onPartialUpdateInvalidRects(0, windowRects({rect}), false);
      update();
      EXPECT_TRUE(client.errors().empty()) << client.errors().front();
      EXPECT_EQ(picture(), whole) << "after redrawing " << rect[0] << "," << rect[1] << " to " << rect[2] << ","
                                  << rect[3];
    }
    update();
    EXPECT_EQ(picture(), whole) << "nothing invalid";
  }
}

// Viewports of one overlay that anti-alias the same area: each filters only what it draws, so
// an empty one over the other leaves its picture as it is.
TEST_F(OitRenditionTest, AnAntiAliasedViewportOverAnotherDoesNotComposeItAgain)
{
  client.defineProperty(L"FXAAEnable", HxRxVariantValue(true));
  setViewportShading(*rendition, 1, true, true);
  device.run("viewport+ 2\nmetafile+ 22\nlist 2 0 22");
  viewWindowPixels(2);
  setViewportShading(*rendition, 2, true, true);
  for (const int blending : {2, 1}) {
    SCOPED_TRACE(blending);
    client.mode = blending;
    device.run("viewport-hide 2");
    overlap(true);
    const Pixel alone = probe(12, 12), both = probe(32, 32);
    device.run("viewport-show 2");
    overlap(true);
    EXPECT_TRUE(near(probe(12, 12), alone)) << "half red over grey, once";
    EXPECT_TRUE(near(probe(32, 32), both));
  }
}

// A viewport that asks for transparency and anti-aliasing draws both: its transparent quads
// blend alike in either order and the slanted edge of its opaque triangle is softened.
TEST_F(OitRenditionTest, TransparencyAndAntiAliasingCombine)
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  client.mode = 2;
  setViewportShading(*rendition, 1, true, true);
  auto frame = [&](bool redFirst) {
    HxSrVisFlatMetafileContainer& c = *device.container(20);
    c.freeBuffer();
    c.clearSrVisFlatContainer();
    {
      RecordWriter w(c);
      const auto slanted = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 4, 0, 60, 4, 0, 4, 28, 0});
      w.color(255, 255, 255).enableArray(kArrVertexes, slanted).drawArrays(kPrimTriangles, 0, 3);
      transparentSquares(w, {8, 36, 30, 60}, {20, 36, 42, 60}, redFirst);
    }
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    int softened = 0;
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 32; ++y) {
        const int r = client.pixel(x, y)[0];
        softened += r > 72 && r < 248;
      }
    return std::make_pair(client.pixel(25, 48), softened);
  };
  EXPECT_EQ(frame(true).second, 0) << "a hard edge without anti-aliasing";

  client.defineProperty(L"FXAAEnable", HxRxVariantValue(true));
  const auto [redFirst, softened] = frame(true);
  const auto blueFirst = frame(false).first;
  EXPECT_TRUE(close(redFirst, blueFirst, 2))
      << int(redFirst[0]) << "," << int(redFirst[2]) << " against " << int(blueFirst[0]) << "," << int(blueFirst[2]);
  EXPECT_GT(redFirst[0], 64) << "red shows in the overlap";
  EXPECT_GT(redFirst[2], 64) << "so does blue";
  EXPECT_GT(softened, 10) << "the slanted edge is blended";
  EXPECT_EQ(rendition->overlayEffectBuffers(0), unsigned(Effects::kTransparency | Effects::kAntiAliasing));
}

} // namespace

namespace {

// Lit pixels of the row of a line at y 32.5 from x 4 to 60, and the number of gaps along it.
std::pair<int, int> litAndGaps(const HxRenderHarnessClient& client)
{
  int lit = 0, gaps = 0;
  bool previous = false;
  for (int x = 0; x < 64; ++x) {
    int brightest = 0;
    for (int y = 30; y < 35; ++y)
      brightest = std::max(brightest, int(client.pixel(x, y)[0]));
    const bool on = brightest > 200;
    lit += on;
    gaps += previous && !on && x < 60;
    previous = on;
  }
  return {lit, gaps};
}

TEST_F(GlRenditionTest, LinetypesStippleLinesAlongTheirLength)
{
  auto drawLine = [&](std::uint8_t linetype) {
    HxSrVisFlatMetafileContainer& c = *device.container(20);
    c.freeBuffer();
    c.clearSrVisFlatContainer();
    {
      RecordWriter w(c);
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 32.5f, 0, 30, 32.5f, 0, 60, 32.5f, 0});
      w.withU8(kMrLStipple, linetype);
      w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLineStrip, 0, 3);
    }
    update();
    return litAndGaps(client);
  };
  const auto solid = drawLine(0);
  EXPECT_EQ(solid.first, 56) << "solid from x 4 to 60";
  EXPECT_EQ(solid.second, 0);
  const auto dashed = drawLine(1);
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_GT(dashed.first, 56 / 2) << "dashes longer than the gaps";
  EXPECT_LT(dashed.first, 56 * 3 / 4);
  EXPECT_GE(dashed.second, 2) << "the dashes run on across the strip's middle vertex";
}

// Writes the records of metafile `c` anew.
void rewrite(HxSrVisFlatMetafileContainer& c, const std::function<void(RecordWriter&)>& records)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  records(w);
}

TEST_F(GlRenditionTest, ThickLinesKeepTheirVertexColours)
{
  // A strip red at its first two vertices and green at its last, in a white colour record.
  for (const unsigned usage : {0u, 1u}) {
    SCOPED_TRACE(usage ? "geometry shader" : "CPU");
    client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(usage));
    rewrite(*device.container(20), [](RecordWriter& w) {
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 32, 0, 32, 32, 0, 60, 32, 0});
      const auto colours = w.bytes(HxSrVisArrayWrapper::kColors, {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255});
      w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(6));
      w.color(255, 255, 255).withU8(kMrEnableShading, 0);
      w.enableArray(kArrVertexes, v).enableArray(kArrColors, colours).drawArrays(kPrimLineStrip, 0, 3);
    });
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    EXPECT_TRUE(near(probe(12, 32), kRed, 8)) << "between the red vertices";
    EXPECT_TRUE(near(probe(12, 30), kRed, 8)) << "across the width too";
    const Pixel end = probe(58, 32);
    EXPECT_GT(end[1], 200) << "towards the green vertex";
    EXPECT_LT(end[0], 40);
  }
}

TEST_F(GlRenditionTest, ThickLinesKeepTheirLinetype)
{
  auto drawLine = [&](unsigned usage, std::uint8_t linetype) {
    client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(usage));
    rewrite(*device.container(20), [&](RecordWriter& w) {
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 32, 0, 32, 32, 0, 60, 32, 0});
      w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(6));
      w.withU8(kMrLStipple, linetype);
      w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLineStrip, 0, 3);
    });
    update();
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    return litAndGaps(client);
  };
  // Widened on the processor, then by the geometry shader.
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(0u));
  for (const unsigned usage : {0u, 1u}) {
    SCOPED_TRACE(usage ? "geometry shader" : "CPU");
    const auto solid = drawLine(usage, 0);
    EXPECT_EQ(solid.second, 0);
    const auto dashed = drawLine(usage, 1);
    EXPECT_GE(dashed.second, 2) << "gaps along the line, across its middle vertex";
    EXPECT_GT(dashed.first, solid.first / 2) << "dashes longer than the gaps";
    EXPECT_LT(dashed.first, solid.first - 8);
    for (int x = 5; x < 60; ++x)
      if (int run = whiteRun(client, x); run > 0) {
        EXPECT_EQ(run, 6) << "a dash as wide as the lineweight, x " << x;
        break;
      }
  }
}

} // namespace

namespace {

// A device whose selection style stipples highlighted lines.
class StippledHighlightClient : public HxRenderHarnessClient
{
public:
  StippledHighlightClient() : HxRenderHarnessClient(64, 64) {}
  bool getSelectionStyle(unsigned index, HxSrVisSelectionStyle& style) const override
  {
    if (index > 0)
      return false;
    style = HxSrVisSelectionStyle();
    for (HxSrVisSelectionStyle::SubStyle* sub : {&style.subStyles[0], &style.subStyles[2]})
      sub->lineFlags = HxSrVisSelectionStyle::kEnabled | HxSrVisSelectionStyle::kStipple;
    return true;
  }
};

// A frame of metafile 20 as `words` order it, on a device whose style stipples lines.
void updateStyled(HxSrRndNoGLLocalRendition& rendition, StippledHighlightClient& styled, const std::uint64_t words[2])
{
  HxRenderHarnessScriptedDevice styledDevice(rendition, styled);
  rendition.onMetafileOrderChanged(1, 0, 0, 1, words, 2);
  styledDevice.run("update");
  ASSERT_TRUE(styled.readBack());
  EXPECT_TRUE(styled.errors().empty()) << styled.errors().front();
}

TEST_F(GlRenditionTest, AStippledStyleDashesHighlightedSolidLines)
{
  rewrite(*device.container(20), [](RecordWriter& w) {
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 32.5f, 0, 60, 32.5f, 0});
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
  });
  const std::uint64_t highlighted[] = {HxSrRndBaseLocalRendition::kCodeHighlightOn, 20};
  const std::uint64_t plain[] = {HxSrRndBaseLocalRendition::kCodeHighlightOff, 20};
  struct Case
  {
    const char* name;
    const std::uint64_t* words;
    bool dashed;
  };
  for (const Case& k : {Case{"highlighted", highlighted, true}, Case{"not highlighted", plain, false}}) {
    SCOPED_TRACE(k.name);
    StippledHighlightClient styled;
    updateStyled(*rendition, styled, k.words);
    const auto [lit, gaps] = litAndGaps(styled);
    if (k.dashed) {
      EXPECT_GE(gaps, 5) << "three on, three off along the line";
      EXPECT_LT(lit, 56 * 3 / 4);
    } else {
      EXPECT_EQ(lit, 56);
      EXPECT_EQ(gaps, 0);
    }
  }
}

TEST_F(GlRenditionTest, AStippledStyleFillsHighlightedThickLinesWithItsPatternInWindowSpace)
{
  rewrite(*device.container(20), [](RecordWriter& w) {
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 32, 0, 60, 32, 0});
    w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(8));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
  });
  const std::uint64_t highlighted[] = {HxSrRndBaseLocalRendition::kCodeHighlightOn, 20};
  StippledHighlightClient styled;
  updateStyled(*rendition, styled, highlighted);
  // Inside the band (rows 28 to 35, x 8 to 55) the highlight fill tile of 4 x 4 pixels shows,
  // the same every 4 pixels across and up whatever the line's direction.
  int lit = 0, repeating = 0;
  for (int y = 28; y < 32; ++y)
    for (int x = 8; x < 52; ++x) {
      const bool on = styled.pixel(x, y)[0] > 200;
      lit += on;
      repeating += on == (styled.pixel(x + 4, y)[0] > 200) && on == (styled.pixel(x, y + 4)[0] > 200);
    }
  EXPECT_EQ(repeating, 4 * 44);
  EXPECT_GT(lit, 0);
  EXPECT_LT(lit, 4 * 44 / 2) << "fewer lit pixels than left out in this tile";
}

} // namespace

namespace {

// A device whose selection style highlights faces, in a second pass when asked to.
class SecondPassClient : public BlendingClient
{
public:
  explicit SecondPassClient(bool secondPass) : BlendingClient(64, 64), m_secondPass(secondPass) {}
  bool usePartialUpdate() const override { return partial || BlendingClient::usePartialUpdate(); }
  bool partial = false;
  bool getSelectionStyle(unsigned index, HxSrVisSelectionStyle& style) const override
  {
    if (index > 0)
      return false;
    style = HxSrVisSelectionStyle();
    for (int pair : {0, 2}) {
      style.subStyles[pair].faceFlags = HxSrVisSelectionStyle::kEnabled;
      if (m_secondPass)
        style.subStyles[pair + 1].faceFlags = HxSrVisSelectionStyle::kEnabled;
    }
    return true;
  }

private:
  bool m_secondPass;
};

// A square at depth `z` (nearer when smaller) drawn with the depth test on.
void depthTestedSquare(HxSrVisFlatMetafileContainer& c, float x0, float x1, float z, std::uint8_t r, std::uint8_t g)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  std::vector<float> v = square(x0, 16, x1, 48);
  for (std::size_t i = 2; i < v.size(); i += 3)
    v[i] = z;
  w.withU8(kMrEnableOpt, kAttrNoDepthTest).withU8(kMrDisableOpt, kAttrNoDepthTest);
  const auto array = w.floats(HxSrVisArrayWrapper::kVertexes, v);
  w.color(r, g, 0).enableArray(kArrVertexes, array).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
}

TEST_F(GlRenditionTest, TheSecondHighlightingPassShowsHighlightedFacesThroughOccluders)
{
  device.run("metafile+ 21");
  depthTestedSquare(*device.container(21), 24, 56, -0.5f, 0, 255); // green, in front
  depthTestedSquare(*device.container(20), 8, 40, 0.5f, 255, 0);   // red, behind, highlighted
  const std::uint64_t words[] = {HxSrRndBaseLocalRendition::kCodeHighlightOff, 21,
                                 HxSrRndBaseLocalRendition::kCodeHighlightOn, 20};
  rendition->onMetafileOrderChanged(1, 0, 0, 1, words, 4);
  for (bool secondPass : {false, true}) {
    SCOPED_TRACE(secondPass ? "with a second pass" : "first pass only");
    SecondPassClient styled(secondPass);
    HxRenderHarnessScriptedDevice styledDevice(*rendition, styled);
    styledDevice.run("update");
    ASSERT_TRUE(styled.readBack());
    EXPECT_TRUE(styled.errors().empty()) << styled.errors().front();
    const auto at = [&](int x, int y) {
      const auto p = styled.pixel(x, y);
      return Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(at(12, 32), kRed));
    EXPECT_TRUE(near(at(50, 32), kGreen));
    EXPECT_TRUE(near(at(32, 32), secondPass ? kRed : kGreen)) << "where the two overlap";
  }
}

// A rendition of its own whose device highlights in a second pass, with one viewport that
// shows the window's pixels.
struct SecondPassRun
{
  SecondPassRun()
  {
    rendition->setupClientContext(&renditionClient, nullptr);
    HxSrVisSurfaceDef surface;
    surface.backgroundColor = 0x404040;
    rendition->onSurfaceChanged(surface);
    device.run("viewport+ 1\nmetafile+ 20\nmetafile+ 21\nmetafile+ 22\nlist 1 0 20");
    rendition->onViewportViewParamsModified(1, windowPixelView());
  }
  ~SecondPassRun() { rendition->destroyContext(); }
  // The list's one entry replaced by `words`.
  void order(std::initializer_list<std::uint64_t> words)
  {
    const std::vector<std::uint64_t> list(words);
    rendition->onMetafileOrderChanged(1, 0, 0, 1, list.data(), std::uint32_t(list.size()));
  }
  Pixel at(int x, int y) const
  {
    const auto p = client.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
  }

  SecondPassClient client{true};
  RenditionClient renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  HxRenderHarnessScriptedDevice device{*rendition, client};
};

// Under a style that tests depth, highlighted faces behind an occluder are tested against each
// other only: the nearer shows where they overlap, whatever their order. A style that does not
// test depth draws them in their order. Frames in turn, the viewport's settings changed in place
// between them, as a change of shading changes them.
TEST(GlRenditionHighlighting, ADepthTestingSecondPassTestsHighlightedFacesAgainstEachOtherOnly)
{
  using R = HxSrRndBaseLocalRendition;
  SecondPassRun run;
  depthTestedSquare(*run.device.container(21), 4, 60, -0.5f, 0, 255); // green, in front of both
  depthTestedSquare(*run.device.container(22), 24, 56, 0.2f, 0, 0);   // black, nearer, drawn first
  depthTestedSquare(*run.device.container(20), 8, 40, 0.5f, 255, 0);  // red, farther
  run.order({R::kCodeHighlightOff, 21, R::kCodeHighlightOn, 22, 20});
  struct Case
  {
    std::uint32_t depthFlags; // bit 3 asks the second pass for depth testing; 4 and 12 both test less or equal
    Pixel overlap;
  };
  for (const Case& k : {Case{0xC, kBlack}, Case{0x4, kRed}, Case{0xC, kBlack}}) {
    SCOPED_TRACE(k.depthFlags);
    HxSrRndRenderSettings& settings = *run.rendition->rsViewportSettings(0);
    settings.setOption(10, false); // no draw order: depths decide what lies in front
    settings.setOption(43, true);  // depth test, as the highlighting style's settings inherit it
    settings.setIntValue(HxSrRndRenderSettings::kDepthFlags, k.depthFlags);
    run.device.run("update");
    ASSERT_TRUE(run.client.readBack());
    EXPECT_TRUE(run.client.errors().empty()) << run.client.errors().front();
    EXPECT_TRUE(near(run.at(6, 32), kGreen)) << "the occluder alone";
    EXPECT_TRUE(near(run.at(12, 32), kRed));
    EXPECT_TRUE(near(run.at(50, 32), kBlack));
    EXPECT_TRUE(near(run.at(32, 32), k.overlap)) << "where the two overlap";
  }
}

// A highlighted face behind a face that lets three quarters through is drawn by the second
// pass after the transparency is resolved, untinted, whether the viewport's transparency
// waits in its overlay's buffer or is composed as the viewport is drawn (the overlay's buffer
// incomplete).
TEST(GlRenditionHighlighting, TheSecondHighlightingPassGoesOverResolvedTransparency)
{
  using R = HxSrRndBaseLocalRendition;
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  for (const bool inOverlayBuffer : {true, false}) {
    SCOPED_TRACE(inOverlayBuffer ? "in the overlay's buffer" : "composed with the viewport");
    // The overlay's buffer is the first frame buffer checked; it tries two kinds of depth.
    TestContext::s_failedChecks = inOverlayBuffer ? 0 : 2;
    SecondPassRun run;
    run.client.mode = 2;
    setViewportShading(*run.rendition, 1, true, true);
    {
      RecordWriter w(*run.device.container(21));
      std::vector<float> v = square(4, 8, 60, 56);
      for (std::size_t i = 2; i < v.size(); i += 3)
        v[i] = -0.5f;
      w.withU8(kMrEnableOpt, kAttrNoDepthTest).withU8(kMrDisableOpt, kAttrNoDepthTest);
      w.withU8(kMrEnableOpt, kAttrBlending);
      const auto array = w.floats(HxSrVisArrayWrapper::kVertexes, v);
      w.color(0, 0, 255, 64).enableArray(kArrVertexes, array).drawArrays(kPrimTriangles, 0, 6);
    }
    depthTestedSquare(*run.device.container(20), 16, 48, 0.5f, 255, 0); // red, behind the pane, highlighted
    run.order({R::kCodeHighlightOn, 20, R::kCodeHighlightOff, 21});
    run.device.run("update");
    TestContext::s_failedChecks = 0;
    ASSERT_TRUE(run.client.readBack());
    EXPECT_EQ(run.client.errors().empty(), inOverlayBuffer) << "an incomplete buffer is reported";
    EXPECT_EQ(run.rendition->overlayHoldsEffectTarget(0, Effects::kOpaque), !inOverlayBuffer);
    EXPECT_TRUE(near(run.at(32, 32), kRed)) << "not tinted by the pane in front";
    const Pixel pane = run.at(8, 32);
    EXPECT_GT(pane[2], pane[0]) << "grey tinted blue beside it";
    EXPECT_GT(pane[2], 80);
    if (!inOverlayBuffer)
      continue;
    // A partial update across the square's edge redraws its rectangle to the same picture.
    const auto picture = [&] {
      std::vector<Pixel> pixels;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          pixels.push_back(run.at(x, y));
      return pixels;
    };
    run.client.partial = true;
    run.device.run("update");
    ASSERT_TRUE(run.client.readBack());
    const std::vector<Pixel> whole = picture();
    run.rendition->onPartialUpdateInvalidRects(0, windowRects({{8, 24, 40, 56}}), false);
    run.device.run("update");
    ASSERT_TRUE(run.client.readBack());
    EXPECT_EQ(picture(), whole);
  }
}

} // namespace

namespace {

// One rendition with its device, drawing through scene graphs when asked: the squares of
// the scene below, each metafile's extents its square's.
struct SceneGraphRun
{
  explicit SceneGraphRun(bool sceneGraph)
  {
    client.useSceneGraph(sceneGraph);
    client.partial = sceneGraph;
    rendition->setupClientContext(&renditionClient, nullptr);
    HxSrVisSurfaceDef surface;
    surface.backgroundColor = 0x404040;
    rendition->onSurfaceChanged(surface);
    // The first update decides whether the overlay references keep scene graphs.
    device.run("update\nviewport+ 1\nmetafile+ 20 0 0 0 32 32 0\nmetafile+ 21 16 16 0 48 48 0\n"
               "metafile+ 22 100 100 0 120 120 0\nmetafile+ 23 40 0 0 60 20 0");
    rendition->onViewportViewParamsModified(1, windowPixelView());
    fillSquare(*device.container(20), 0, 0, 32, 32, 255, 0, 0);
    fillSquare(*device.container(21), 16, 16, 48, 48, 0, 0, 255);
    fillSquare(*device.container(22), 100, 100, 120, 120, 0, 255, 0);
    fillSquare(*device.container(23), 40, 0, 60, 20, 0, 255, 0);
  }
  ~SceneGraphRun() { rendition->destroyContext(); }

  std::vector<Pixel> frame(const std::string& script)
  {
    device.run(script + "\nupdate");
    EXPECT_TRUE(client.readBack());
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    std::vector<Pixel> probes;
    for (int y = 4; y < 64; y += 8)
      for (int x = 4; x < 64; x += 8)
        probes.push_back(at(x, y));
    return probes;
  }
  // Waits for the scene graph's workers, which go on balancing after a frame has been drawn:
  // what a test reads of the streams then is what the frame left, not a worker's half-step.
  void settle() { rendition->sceneGraph().tasksQueue().waitQueueProcessing(); }
  Pixel at(int x, int y) const
  {
    const auto p = client.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  // The device ids of the streams the last solve of the main overlay's scene graph played,
  // a union's members in its place; a stream the device does not know shows as -1.
  std::vector<std::int64_t> solved() const
  {
    const OverlayRef& ref = *rendition->viewports()[0]->overlayRefs.at(0);
    std::vector<std::int64_t> ids;
    if (!ref.sceneGraph)
      return ids;
    std::uint32_t count = 0;
    const std::uint64_t* words = ref.sceneGraph->getRenderStream(&count);
    std::vector<std::uint64_t> streams;
    for (std::uint32_t i = 0; i < count; ++i)
      if (words[i] > HxSrRndSgSceneGraph::kLargestCode)
        ref.sceneGraph->memberStreams(words[i], streams);
    for (std::uint64_t stream : streams)
      ids.push_back(device.metafileIdOf(reinterpret_cast<const HxSrVisMetafileContainer*>(stream)));
    return ids;
  }

  PartialUpdateClient client{64, 64};
  RenditionClient renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  HxRenderHarnessScriptedDevice device{*rendition, client};
};

// The same edits of the same list, drawn from the list and through the overlay's scene graph,
// give the same frames, also once the scene graph has joined streams into unions.
// Stands in for the scene graph's balancing, which then joins nothing: a task queued with
// this executor as its data holds its worker until it is let go (the first to begin until
// `released` reaches 1, the second until 2); the others end at once.
struct HeldTask : HxSrRndSgTaskExecutor
{
  mutable std::atomic<int> entered{0};
  std::atomic<int> released{0};
  bool checkDependency(HxSrRndSgTask*, HxSrRndSgTaskDep::TaskDependency) const override { return false; }
  int isReadyToRun(HxSrRndSgTask*, HxSrRndSgSceneGraphGlobal*) const override { return 1; }
  int setup(HxSrRndSgTaskSnapshot&, const HxSrRndSgRootTreePtr&) const override { return 1; }
  void execute(HxSrRndSgTaskSnapshot& snapshot) const override
  {
    if (snapshot.data != this)
      return;
    const int turn = ++entered;
    while (released < turn)
      std::this_thread::yield();
  }
};

struct BareTreeNode : HxSrRndSgRootNode
{
  BareTreeNode() : HxSrRndSgRootNode(2) {}
  HxSrRndSgRootNode* parentNode() const override { return nullptr; }
  HxSrRndSgRootNode* childNode(unsigned) const override { return nullptr; }
};

// While balancing runs from frame to frame its workers are never all idle: a mapped stream's
// buffer given up meanwhile goes at the end of the first frame after every task that began
// before it was given up has ended, though a later task still runs.
TEST(GlRenditionSceneGraph, BuffersGivenUpWhileTasksRunGoOnceTheTasksBeforeThemEnd)
{
  SceneGraphRun run(true);
  constexpr int32_t kType = HxSrRndSgTask::kTreeBalancing;
  const HxSrRndSgTaskExecutor* const installed = HxSrRndSgTaskExecutor::getImplementor(kType).executor;
  HeldTask held;
  HxSrRndSgTaskExecutor::installImplementor(kType, &held);
  struct Restore
  {
    const HxSrRndSgTaskExecutor* executor;
    ~Restore() { HxSrRndSgTaskExecutor::installImplementor(kType, executor); }
  } const restore{installed};
  run.client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
  run.client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
  run.frame("list 1 0 20 21 22 23");
  run.settle();
  ASSERT_TRUE(run.rendition->reader().mappedAny()) << "a worker may read its streams' bytes from mappings";
  HxSrRndSgSceneGraphGlobal& manager = run.rendition->sceneGraph();
  manager.globalSettings().m_maxThreads = 2;
  HxSrRndSgTasksQueue& queue = manager.tasksQueue();
  BareTreeNode first, second;
  HxSrRndSgRender firstRender, secondRender;
  first.attachToNode(&firstRender);
  second.attachToNode(&secondRender);
  auto waitFor = [](const std::function<bool()>& condition) {
    for (int i = 0; i < 20000 && !condition(); ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    return condition();
  };
  queue.appendTask({&first, 0, nullptr}, kType, &held);
  queue.beginQueueProcessing();
  EXPECT_TRUE(waitFor([&] { return held.entered == 1; }));
  // A stream's buffer given up, as a worker gives up those of the members it joined.
  GLuint name = 0;
  glGenBuffers(1, &name);
  glBindBuffer(GL_ARRAY_BUFFER, name);
  glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  run.rendition->pendingBuffers().post({name}, queue.nextTaskTicket());
  // A second task begins after it, and is still running when the first has ended.
  queue.appendTask({&second, 0, nullptr}, kType, &held);
  queue.beginQueueProcessing();
  EXPECT_TRUE(waitFor([&] { return held.entered == 2; }));
  const uint64_t secondTicket = queue.nextTaskTicket() - 1;
  run.frame("");
  EXPECT_TRUE(glIsBuffer(name)) << "the first task began before the buffer was given up";
  held.released = 1;
  EXPECT_TRUE(waitFor([&] { return queue.oldestRunningTicket() == secondTicket; }));
  run.frame("");
  EXPECT_FALSE(glIsBuffer(name)) << "only a task that began after it was given up runs";
  held.released = 2;
  run.settle();
  first.detachRender(&firstRender);
  second.detachRender(&secondRender);
}

TEST(GlRenditionSceneGraph, DrawsTheFramesTheListDraws)
{
  SceneGraphRun list(false), graph(true);
  ASSERT_FALSE(list.rendition->sceneGraphInUse());
  ASSERT_TRUE(graph.rendition->sceneGraphInUse());
  using Ids = std::vector<std::int64_t>;
  struct Step
  {
    const char* script;
    Ids solved;
    Pixel at24, at50_10;
  };
  const Step steps[] = {
      {"list 1 0 20 21 22 23", {20, 21, 23}, kBlue, kGreen},
      {"list 1 0 21 20 22 23", {21, 20, 23}, kRed, kGreen}, // the order decides what lies on top
      {"metafile-hide 23", {21, 20, 23}, kRed, kGrey},      // solved, but the presentation skips it
      {"metafile-show 23\nlist 1 0 21 23", {21, 23}, kBlue, kGreen},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.script);
    const std::vector<Pixel> fromList = list.frame(step.script);
    const std::vector<Pixel> fromGraph = graph.frame(step.script);
    ASSERT_EQ(fromList.size(), fromGraph.size());
    for (std::size_t i = 0; i < fromList.size(); ++i)
      EXPECT_TRUE(near(fromList[i], fromGraph[i])) << "probe " << i;
    // Metafile 22 lies outside the view: it comes only as a member of a union that the view
    // sees; the others come in the list's order, a union's members in their place.
    std::vector<std::int64_t> solved = graph.solved();
    solved.erase(std::remove(solved.begin(), solved.end(), 22), solved.end());
    EXPECT_EQ(solved, step.solved);
    EXPECT_TRUE(near(graph.at(24, 24), step.at24));
    EXPECT_TRUE(near(graph.at(50, 10), step.at50_10));
  }
}

// In scene-graph mode the streams' static arrays hold their bytes once: in their buffer's
// mapping, which every thread reads as plain memory. The frames, the unions (also a stale one's
// members drawn again on their own) and the picks are those of the list with its client copies;
// the context's going gives every array its bytes back. A context without buffer storage keeps
// the copies.
TEST(GlRenditionSceneGraph, StaticArraysAreHeldOnceInTheirMappedBuffersForEveryThread)
{
  using Bytes = std::map<std::pair<const void*, std::uint32_t>, std::vector<std::uint8_t>>;
  for (const bool storage : {true, false}) {
    SCOPED_TRACE(storage ? "buffers mapped" : "no buffer storage");
    TestContext::s_noBufferStorage = !storage;
    SceneGraphRun list(false), graph(true);
    for (SceneGraphRun* run : {&list, &graph}) {
      run->client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
      run->client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
    }
    // What the streams' arrays held in buffers read on a thread of their own, as the scene
    // graph's workers read them; how many of them read their mapping.
    int mapped = 0;
    auto readElsewhere = [&] {
      Bytes read;
      mapped = 0;
      std::thread([&] {
        graph.rendition->metafiles().forEachWithMadeStreams([&](const HxSrRndContainerRegistry::Entry& entry) {
          for (std::uint32_t i = 0; entry.container && i < entry.container->numArrays(); ++i) {
            const HxSrVisArrayWrapper& array = entry.container->array(i);
            if (!array.bufferName())
              continue;
            const auto* bytes = array.dataAs<std::uint8_t>();
            read[{&array, i}].assign(bytes, bytes + array.byteSize());
            mapped += array.dataMapped();
          }
        });
      }).join();
      return read;
    };
    // The same arrays' bytes as their buffers hold them.
    auto inBuffers = [&](const Bytes& arrays) {
      Bytes held;
      for (const auto& [key, bytes] : arrays) {
        const auto& array = *static_cast<const HxSrVisArrayWrapper*>(key.first);
        std::vector<std::uint8_t>& into = held[key];
        into.resize(array.byteSize());
        EXPECT_TRUE(graph.rendition->reader().readBuffer(array.bufferName(), array.bufferOffset(), array.byteSize(),
                                                         into.data()));
      }
      return held;
    };
    const char* const steps[] = {"list 1 0 20 21 22 23", "list 1 0 21 20 22 23", "list 1 0 21 23",
                                 "list 1 0 23 20 21 22"};
    Bytes before;
    for (const char* step : steps) {
      SCOPED_TRACE(step);
      const std::vector<Pixel> fromList = list.frame(step);
      const std::vector<Pixel> fromGraph = graph.frame(step);
      for (std::size_t i = 0; i < fromList.size(); ++i)
        EXPECT_TRUE(near(fromList[i], fromGraph[i])) << "probe " << i;
      graph.settle();
      before = readElsewhere();
      EXPECT_EQ(mapped, storage ? int(before.size()) : 0);
      EXPECT_EQ(before, inBuffers(before));
    }
    // A frame that joins streams draws them by themselves, and their data goes as it ends:
    // the next frame draws them from the union stream, whose arrays the buffers then hold.
    graph.rendition->onViewportViewParamsModified(1, windowPixelView());
    graph.frame("");
    graph.settle();
    before = readElsewhere();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(mapped, storage ? int(before.size()) : 0);
    EXPECT_EQ(before, inBuffers(before));
    ASSERT_GT(graph.rendition->viewports()[0]->overlayRefs.at(0)->sceneGraph->numUnions(), 0u);
    // The copies the arrays had go at the next update without a worker running.
    graph.frame("");
    std::uint64_t held = 0;
    for (const auto& [key, bytes] : before)
      held += bytes.size();
    EXPECT_EQ(graph.rendition->uploadedCopyBytes(), storage ? 0u : held);
    graph.client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(3u));
    graph.frame("");
    for (const auto& [at, id] : {std::pair<int, std::uint64_t>{10, 20}, {40, 21}, {60, 0}}) {
      HxArray<std::uint64_t> picked;
      graph.rendition->getSelectedObject(1, at, 64 - at, picked, nullptr);
      EXPECT_EQ(std::vector<std::uint64_t>(picked.begin(), picked.end()),
                id ? std::vector<std::uint64_t>{id} : std::vector<std::uint64_t>{})
          << "at " << at;
    }

    // Their bytes come back before the buffers go with the context.
    before = readElsewhere();
    graph.rendition->destroyContext();
    for (const auto& [key, bytes] : before) {
      const auto& array = *static_cast<const HxSrVisArrayWrapper*>(key.first);
      EXPECT_FALSE(array.dataMapped());
      EXPECT_EQ(
          std::vector<std::uint8_t>(array.dataAs<std::uint8_t>(), array.dataAs<std::uint8_t>() + array.byteSize()),
          bytes);
    }
    const std::vector<Pixel> fromList = list.frame("list 1 0 20 21 22 23");
    const std::vector<Pixel> fromGraph = graph.frame("list 1 0 20 21 22 23");
    for (std::size_t i = 0; i < fromList.size(); ++i)
      EXPECT_TRUE(near(fromList[i], fromGraph[i])) << "drawn again in the new context: probe " << i;
    // As after every frame above: the unions its balancing joins are read once it has settled.
    graph.settle();
    const Bytes again = readElsewhere();
    EXPECT_EQ(mapped, storage ? int(again.size()) : 0) << "and mapped again";
  }
  TestContext::s_noBufferStorage = false;
}

// A square of `cells` x `cells` quads, two triangles each: more vertex bytes than an arena shares.
void fillMeshSquare(HxSrVisFlatMetafileContainer& c, float x0, float y0, float x1, float y1, int cells)
{
  std::vector<float> v;
  const float dx = (x1 - x0) / cells, dy = (y1 - y0) / cells;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const std::vector<float> quad = square(x0 + i * dx, y0 + j * dy, x0 + (i + 1) * dx, y0 + (j + 1) * dy);
      v.insert(v.end(), quad.begin(), quad.end());
    }
  RecordWriter w(c);
  const auto vertices = w.floats(HxSrVisArrayWrapper::kVertexes, v);
  w.color(255, 0, 0)
      .enableArray(kArrVertexes, vertices)
      .drawArrays(kPrimTriangles, 0, int(v.size() / 3))
      .disableArray(kArrVertexes);
}

// Both runs with static buffers and metafile 24, a mesh square of `cells` x `cells` quads, in
// the list; the scene graph's frames, one that joins the streams and the next ones that draw
// their union, are each the list's frame.
void drawMeshUntilUnion(SceneGraphRun& list, SceneGraphRun& graph, int cells)
{
  for (SceneGraphRun* run : {&list, &graph}) {
    run->client.defineProperty(L"VBOLevel", HxRxVariantValue(int(2)));
    run->client.defineProperty(L"StaticVBOLimit", HxRxVariantValue(int(0)));
    run->device.run("metafile+ 24 0 0 0 32 32 0");
    fillMeshSquare(*run->device.container(24), 0, 0, 32, 32, cells);
  }
  const std::vector<Pixel> fromList = list.frame("list 1 0 24 21 22 23");
  for (const char* script : {"list 1 0 24 21 22 23", "", ""}) {
    const std::vector<Pixel> fromGraph = graph.frame(script);
    for (std::size_t i = 0; i < fromList.size(); ++i)
      EXPECT_TRUE(near(fromList[i], fromGraph[i])) << "probe " << i;
    graph.settle();
    graph.rendition->onViewportViewParamsModified(1, windowPixelView());
  }
}

// Where a software GL draws client memory in place, a union's large arrays are their own
// buffers' store: drawn from the bytes the scene graph made, which every thread goes on
// reading, with no copy made or given back. The frames are the list's, the bytes come back
// before the context goes, and a block goes with its buffer. A GL without pinned memory, or a
// hardware one, copies them into its own buffers.
TEST(GlRenditionSceneGraph, LargeArraysAreDrawnFromTheirOwnBytesWhereTheGlReadsClientMemory)
{
  struct Case
  {
    const char* name;
    const char* renderer;
    bool hidesPinnedMemory;
    bool pinned;
  };
  const Case cases[] = {{"software GL", nullptr, false, true},
                        {"no pinned memory", nullptr, true, false},
                        {"hardware GL", "Radeon RX 7600", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestContext::s_renderer = c.renderer;
    TestContext::s_hiddenExtensions.assign(c.hidesPinnedMemory ? 1 : 0, "GL_AMD_pinned_memory");
    SceneGraphRun list(false), graph(true);
    drawMeshUntilUnion(list, graph, 64);
    std::vector<const HxSrVisArrayWrapper*> arrays;
    std::uint64_t bytes = 0;
    graph.rendition->metafiles().forEachWithMadeStreams([&](const HxSrRndContainerRegistry::Entry& entry) {
      for (std::uint32_t i = 0; entry.id == HxSrRndContainerRegistry::kMadeStreamId && i < entry.container->numArrays();
           ++i)
        if (entry.container->array(i).bufferName()) {
          arrays.push_back(&entry.container->array(i));
          bytes += arrays.back()->byteSize();
        }
    });
    ASSERT_GT(bytes, HxSrRndNoGLBufferArenas::kLargestShared) << "the union does not fit an arena";
    const TestContext& context = *graph.renditionClient.context;
    std::vector<std::vector<std::uint8_t>> values;
    for (const HxSrVisArrayWrapper* array : arrays) {
      EXPECT_TRUE(array->dataMapped());
      const auto pinned = context.pinned.find(array->bufferName());
      EXPECT_EQ(pinned != context.pinned.end() && pinned->second == array->data(), c.pinned);
      const auto* at = array->dataAs<std::uint8_t>();
      values.emplace_back(at, at + array->byteSize());
      std::vector<std::uint8_t> held(array->byteSize()), elsewhere;
      EXPECT_TRUE(graph.rendition->reader().readBuffer(array->bufferName(), array->bufferOffset(), array->byteSize(),
                                                       held.data()));
      std::thread([&] {
        elsewhere.assign(array->dataAs<std::uint8_t>(), array->dataAs<std::uint8_t>() + array->byteSize());
      }).join();
      EXPECT_EQ(held, values.back());
      EXPECT_EQ(elsewhere, values.back());
    }
    EXPECT_EQ(context.pinned.empty(), !c.pinned);
    EXPECT_EQ(graph.rendition->uploadedCopyBytes(), 0u);

    // Their bytes come back before the buffers go with the context.
    graph.rendition->destroyContext();
    for (std::size_t k = 0; k < arrays.size(); ++k) {
      EXPECT_FALSE(arrays[k]->dataMapped());
      const auto* at = arrays[k]->dataAs<std::uint8_t>();
      EXPECT_EQ(std::vector<std::uint8_t>(at, at + arrays[k]->byteSize()), values[k]);
    }
  }
  TestContext::s_renderer = nullptr;
  TestContext::s_hiddenExtensions.clear();
}

// Where the GL pins a union's largest arrays but one, that one goes into a buffer of its own
// with its own bytes, not those of the array that asked for the upload.
TEST(GlRenditionSceneGraph, AnArrayTheGlRefusesToPinGoesUpWithItsOwnBytes)
{
  // The union's colours (a word a vertex) lie between an arena's share and its positions.
  constexpr int kCells = 128;
  constexpr std::uint64_t kColorBytes = std::uint64_t(kCells) * kCells * 6 * 4;
  static_assert(kColorBytes > HxSrRndNoGLBufferArenas::kLargestShared, "the colours fit no arena");
  // Held by the refusal too, which outlives a test that fails halfway.
  const auto refusals = std::make_shared<int>(1);
  TestContext::s_refusesPin = [refusals](std::uint64_t bytes) {
    const bool refused = *refusals > 0 && bytes > HxSrRndNoGLBufferArenas::kLargestShared && bytes < 2 * kColorBytes;
    *refusals -= refused ? 1 : 0;
    return refused;
  };
  SceneGraphRun list(false), graph(true);
  drawMeshUntilUnion(list, graph, kCells);
  EXPECT_EQ(*refusals, 0) << "a pin was refused";
  const TestContext& context = *graph.renditionClient.context;
  EXPECT_FALSE(context.pinned.empty()) << "the other large arrays are pinned";
  graph.rendition->metafiles().forEachWithMadeStreams([&](const HxSrRndContainerRegistry::Entry& entry) {
    for (std::uint32_t i = 0; entry.id == HxSrRndContainerRegistry::kMadeStreamId && i < entry.container->numArrays();
         ++i) {
      const HxSrVisArrayWrapper& array = entry.container->array(i);
      if (!array.bufferName())
        continue;
      std::vector<std::uint8_t> held(array.byteSize());
      ASSERT_TRUE(graph.rendition->reader().readBuffer(array.bufferName(), array.bufferOffset(), array.byteSize(),
                                                       held.data()));
      const auto* at = array.dataAs<std::uint8_t>();
      EXPECT_EQ(held, std::vector<std::uint8_t>(at, at + array.byteSize())) << "array " << i;
    }
  });
  TestContext::s_refusesPin = nullptr;
}

// A pinned buffer owns its block, which goes back to the heap once the buffer is deleted.
TEST_F(GlRenditionTest, APinnedBlockGoesWithItsBuffer)
{
  update();
  const TestContext& context = *renditionClient.context;
  constexpr std::size_t kBytes = std::size_t(1) << 20;
  const std::size_t mappedBefore = HxChunkHeap::mappedBytes();
  void* block = HxChunkHeap::allocate(kBytes);
  ASSERT_NE(block, nullptr);
  std::memset(block, 7, kBytes);
  std::uint32_t name = 0;
  context.noglGenBuffers(1, &name);
  ASSERT_TRUE(context.noglBufferDataPinned(name, kBytes, block));
  std::uint8_t back[4] = {};
  context.noglBindBuffer(GL_ARRAY_BUFFER, name);
  ASSERT_TRUE(context.noglGetBufferSubData(GL_ARRAY_BUFFER, kBytes - 4, 4, back));
  context.noglBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 4), std::vector<std::uint8_t>(4, 7));
  // Written through the block, read through the buffer: one store.
  static_cast<std::uint8_t*>(block)[kBytes - 1] = 9;
  context.noglBindBuffer(GL_ARRAY_BUFFER, name);
  ASSERT_TRUE(context.noglGetBufferSubData(GL_ARRAY_BUFFER, kBytes - 1, 1, back));
  context.noglBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(back[0], 9);
  if (HxChunkHeap::cutsChunks()) {
    EXPECT_GE(HxChunkHeap::mappedBytes(), mappedBefore + kBytes);
  }
  context.noglDeleteBuffers(1, &name);
  if (HxChunkHeap::cutsChunks()) {
    EXPECT_EQ(HxChunkHeap::mappedBytes(), mappedBefore) << "the block went with the buffer";
  }
}

// With the scene graph's flattening on, a flat viewport is solved without the ordered
// traversal: each stream comes after its draw order, which the shaders turn into depth inside
// the scene graph's range, so the list's order still decides what lies on top.
TEST(GlRenditionSceneGraph, AFlattenedFlatDrawingKeepsTheListsOrderByDepth)
{
  SceneGraphRun list(false), graph(true);
  graph.rendition->sceneGraph().globalSettings().m_flatteningLevel = 1;
  ASSERT_TRUE(graph.rendition->sceneGraph().globalSettings().m_flags & 0x100);
  const auto drawOrders = [&graph] {
    const OverlayRef& ref = *graph.rendition->viewports()[0]->overlayRefs.at(0);
    std::uint32_t count = 0;
    const std::uint64_t* words = ref.sceneGraph ? ref.sceneGraph->getRenderStream(&count) : nullptr;
    return std::count(words, words + count, std::uint64_t(HxSrRndSgRenderStreamTraverser::kDrawOrder));
  };
  struct Step
  {
    const char* script;
    Pixel at24;
  };
  const Step steps[] = {{"list 1 0 20 21 22 23", kBlue}, {"list 1 0 21 20 22 23", kRed}, {"list 1 0 23 21", kBlue}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.script);
    const std::vector<Pixel> fromList = list.frame(step.script);
    const std::vector<Pixel> fromGraph = graph.frame(step.script);
    for (std::size_t i = 0; i < fromList.size(); ++i)
      EXPECT_TRUE(near(fromList[i], fromGraph[i])) << "probe " << i;
    EXPECT_TRUE(near(graph.at(24, 24), step.at24)) << "where the squares overlap";
    EXPECT_GE(drawOrders(), 2) << "every stream the view sees comes with its draw order";
    // The range sent holds every order value of the drawing.
    const OverlayRef& ref = *graph.rendition->viewports()[0]->overlayRefs.at(0);
    float range[2];
    ref.sceneGraph->flattenRange(range);
    const std::vector<float>& sent =
        graph.rendition->reader().uniforms()->floats(HxSrGL2ScGeneratedShaders::u_FlattenRange);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], range[0]);
    EXPECT_EQ(sent[1], range[1]);
  }

  // Without a flattening level the flat view is solved in order again, with no draw orders.
  graph.rendition->sceneGraph().globalSettings().m_flatteningLevel = 0;
  graph.frame("list 1 0 21 20");
  EXPECT_EQ(drawOrders(), 0);
  EXPECT_TRUE(near(graph.at(24, 24), kRed));
}

// Under a style that tests depth, the second pass puts a flattened drawing's highlighted
// metafiles over the draws that come after them in the list; without it they stay below.
TEST(GlRenditionSceneGraph, AFlattenedDrawingsSecondHighlightingPassIsNotHiddenByLaterDraws)
{
  for (bool secondPass : {false, true}) {
    SCOPED_TRACE(secondPass ? "with a second pass" : "first pass only");
    SceneGraphRun graph(true);
    graph.rendition->sceneGraph().globalSettings().m_flatteningLevel = 1;
    HxSrRndRenderSettings& settings = *graph.rendition->rsViewportSettings(0);
    settings.setOption(43, true); // depth test, as the highlighting style's settings inherit it
    settings.setIntValue(HxSrRndRenderSettings::kDepthFlags, 0x8);
    graph.frame("list 1 0 20 21");
    ASSERT_TRUE(near(graph.at(24, 24), kBlue)) << "the later square lies on top";
    graph.rendition->onMetafileHighlightingChanged(20, true);
    SecondPassClient styled(secondPass);
    styled.useSceneGraph(true);
    HxRenderHarnessScriptedDevice styledDevice(*graph.rendition, styled);
    styledDevice.run("update");
    ASSERT_TRUE(styled.readBack());
    EXPECT_TRUE(styled.errors().empty()) << styled.errors().front();
    ASSERT_TRUE(graph.rendition->viewports()[0]->overlayRefs.at(0)->sceneGraph);
    const auto at = [&](int x, int y) {
      const auto p = styled.pixel(x, y);
      return Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(at(8, 8), kRed));
    EXPECT_TRUE(near(at(40, 40), kBlue));
    EXPECT_TRUE(near(at(24, 24), secondPass ? kRed : kBlue)) << "where the two overlap";
  }
}

// A metafile's transform property places it where the scene graph draws it; without the
// property it is back where its records put it.
TEST(GlRenditionSceneGraph, ATransformPropertyMovesTheMetafile)
{
  SceneGraphRun graph(true);
  graph.frame("list 1 0 20");
  EXPECT_TRUE(near(graph.at(10, 10), kRed));
  HxSrVisPropertyDef moved;
  moved.type = HxSrVisPropertyDef::kTransform;
  moved.matrix = HxGeMatrix3d::translation(HxGeVector3d(32, 32, 0));
  graph.rendition->onMetafilePropertyAttached(20, moved);
  graph.frame("");
  EXPECT_TRUE(near(graph.at(10, 10), kGrey));
  EXPECT_TRUE(near(graph.at(40, 40), kRed));
  graph.rendition->onMetafilePropertyDetached(20, HxSrVisPropertyDef::kTransform);
  graph.frame("");
  EXPECT_TRUE(near(graph.at(10, 10), kRed));
  EXPECT_TRUE(near(graph.at(40, 40), kGrey));
}

// The owner a metafile is picked as through the scene graph.
void attachOwner(HxSrVisRendition& rendition, std::uint64_t metafile, std::uint64_t owner)
{
  HxSrVisPropertyDef def;
  def.type = HxSrVisPropertyDef::kOwner;
  def.id = owner;
  rendition.onMetafilePropertyAttached(metafile, def);
}

// A pick on the GPU over a union names the member drawn at the pixel, at every level.
TEST(GlRenditionSceneGraph, GpuPicksOverAUnionNameItsMembers)
{
  for (const unsigned level : {1u, 2u, 3u}) {
    SCOPED_TRACE(level);
    SceneGraphRun graph(true);
    graph.client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(level));
    graph.frame("list 1 0 20 21 22 23");
    // The workers join the union once the frame is drawn.
    graph.settle();
    ASSERT_GT(graph.rendition->viewports()[0]->overlayRefs.at(0)->sceneGraph->numUnions(), 0u);
    const std::pair<int, std::uint64_t> picks[] = {{10, 20}, {40, 21}, {60, 0}};
    for (const auto& [at, id] : picks) {
      HxArray<std::uint64_t> ids;
      graph.rendition->getSelectedObject(1, at, 64 - at, ids, nullptr);
      const std::vector<std::uint64_t> got(ids.begin(), ids.end());
      EXPECT_EQ(got, id ? std::vector<std::uint64_t>{id} : std::vector<std::uint64_t>{}) << "at " << at;
    }
  }
}

// A pick keeps the selection pass it drew while nothing changes. The workers joining the streams
// it played into a union between two picks is a change: the streams' data goes, and with it the
// marker ranges that name the part of a stream drawn at each pixel, so the next pick draws anew.
TEST(GlRenditionSceneGraph, APickAfterTheWorkersJoinedTheStreamsDrawnNamesThePartAtThePixel)
{
  // The device's scheduler holds the workers back until it lets them begin.
  struct Gate : HxSrRndSgSceneGraphTaskScheduler
  {
    bool open = false;
    void addRef() override {}
    void release() override {}
    bool beginProcessing() override { return open; }
    void endProcessing(double) override {}
    int checkTaskKind(int) override { return kTake; }
    void taskDone(int, bool) override {}
  };
  for (const unsigned level : {2u, 3u}) {
    SCOPED_TRACE(level);
    Gate gate;
    SceneGraphRun graph(true);
    graph.client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(level));
    graph.client.defineProperty(L"SceneGraphScheduler", HxRxVariantValue(int64_t(reinterpret_cast<uintptr_t>(&gate))));
    // Metafile 20 holds two parts side by side in one draw, each under a selection marker.
    HxSrVisFlatMetafileContainer& c = *graph.device.container(20);
    c.freeBuffer();
    c.clearSrVisFlatContainer();
    {
      RecordWriter w(c);
      std::vector<float> parts = square(0, 0, 16, 32);
      const std::vector<float> right = square(16, 0, 32, 32);
      parts.insert(parts.end(), right.begin(), right.end());
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, parts);
      const auto m = w.markers({{0x501, 0}, {0x502, 6}});
      w.color(255, 0, 0).enableArray(kArrVertexes, v).type(kMrEnableMarkerArray).put(std::uint8_t(0)).put(m);
      w.drawArrays(kPrimTriangles, 0, 12).disableArray(kArrVertexes);
    }
    graph.frame("list 1 0 20 21 22 23");
    auto markerAt = [&](int x, int y) {
      HxArray<std::uint64_t> ids;
      std::uint64_t marker = 0;
      graph.rendition->getSelectedObject(1, x, 64 - y, ids, &marker);
      return marker;
    };
    const HxSrRndSgSceneGraph& joined = *graph.rendition->viewports()[0]->overlayRefs.at(0)->sceneGraph;
    EXPECT_EQ(markerAt(8, 8), 0x501u);
    ASSERT_EQ(joined.numUnions(), 0u) << "the pass drew the streams themselves";
    // Between the picks the workers run to the end outside any drawing: they join the streams
    // and purge the members' data at once.
    gate.open = true;
    graph.rendition->sceneGraph().updateManagingState(HxSrRndSgSceneGraphGlobal::kIdle,
                                                      HxSrRndSgSceneGraphGlobal::kStartAndWait);
    ASSERT_GT(joined.numUnions(), 0u);
    EXPECT_EQ(markerAt(24, 8), 0x502u) << "the right part";
    EXPECT_EQ(markerAt(8, 8), 0x501u) << "the left part";
  }
}

// Through the scene graph a pick gives ids of the scene graph's streams, not the device's
// metafile ids: a metafile of its own gives its owner; a member of an exploded block reference
// gives the reference's owner and the owner of the block it instantiates, in that order; a
// metafile without an owner gives its metafile id; a metafile drawn only inside another gives
// the other's id first.
TEST(GlRenditionSceneGraph, GpuPicksGiveTheIdsOfThePathDrawnAtThePixel)
{
  for (const unsigned level : {1u, 2u, 3u}) {
    SCOPED_TRACE(level);
    SceneGraphRun graph(true);
    graph.client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(level));
    graph.device.run("metafile+ 24 0 0 0 64 64 0");
    auto* reference = static_cast<HxSrRndSgStream*>(static_cast<HxSrVisMetafileContainer*>(graph.device.container(24)));
    reference->setDisplayFlags(reference->displayFlags() | HxSrRndSgStream::kBlockReference);
    {
      RecordWriter w(*reference);
      w.pushTranslation(0, 0).withU64(kMrMetafile, 21).type(kMrPopMatrix);
    }
    // Metafile 23 draws metafile 25, which is only ever drawn inside another (display flag 0x8).
    graph.device.run("metafile+ 25 54 2 0 60 8 0");
    fillSquare(*graph.device.container(25), 54, 2, 60, 8, 0, 0, 255);
    graph.device.container(25)->setDisplayFlags(graph.device.container(25)->displayFlags() | 0x8);
    {
      RecordWriter w(*graph.device.container(23));
      w.withU64(kMrMetafile, 25);
    }
    attachOwner(*graph.rendition, 20, 120);
    attachOwner(*graph.rendition, 21, 121);
    attachOwner(*graph.rendition, 24, 124);
    attachOwner(*graph.rendition, 23, 123);
    graph.frame("list 1 0 20 24 23 22");
    ASSERT_TRUE(near(graph.at(40, 40), kBlue)) << "the block drawn";
    ASSERT_TRUE(near(graph.at(57, 5), kBlue)) << "the nested metafile drawn over its parent";
    struct Pick
    {
      int x, y; // y from the bottom, as the squares are drawn
      std::vector<std::uint64_t> ids;
    };
    // The nested metafile is named after the one it is drawn in.
    const Pick picks[] = {{10, 10, {120}}, {40, 40, {124, 121}}, {50, 10, {123}}, {57, 5, {123, 25}}, {62, 62, {}}};
    for (const Pick& pick : picks) {
      HxArray<std::uint64_t> ids;
      graph.rendition->getSelectedObject(1, pick.x, 64 - pick.y, ids, nullptr);
      EXPECT_EQ(std::vector<std::uint64_t>(ids.begin(), ids.end()), pick.ids) << "at " << pick.x << "," << pick.y;
    }
  }
}

} // namespace

TEST_F(GlRenditionTest, AFrameTheDevicesBufferCannotTakeIsReported)
{
  const std::string refused = "The frame could not be taken into the device's buffer.";
  auto reported = [&] {
    for (const std::string& w : client.warnings())
      if (w == refused)
        return true;
    return false;
  };
  update();
  EXPECT_FALSE(reported());
  client.bufferRefused = true;
  device.run("update");
  EXPECT_TRUE(reported());
}

// An overlay with view parameters of its own draws its metafiles with its own camera; the main
// overlay keeps the viewport's, and dropping the override brings the viewport's back.
TEST_F(GlRenditionTest, AnOverlayWithItsOwnCameraDrawsWithIt)
{
  device.run("overlay+ 5 1\nmetafile+ 21\nlist 1 5 21");
  fillSquare(*device.container(21), 16, 16, 32, 32, 0, 0, 255);
  HxSrVisViewParamsDef shifted = windowPixelView();
  shifted.matrices[2](0, 3) += 2.0 * 24 / 64; // 24 pixels to the right
  rendition->onOverlayViewParamsOverride(1, 5, true, shifted);
  update();
  EXPECT_TRUE(near(probe(48, 24), kBlue)) << "the square where the overlay's camera shows it";
  EXPECT_TRUE(near(probe(24, 24), kRed)) << "the main overlay under the viewport's camera";
  rendition->onOverlayViewParamsOverride(1, 5, false, shifted);
  update();
  EXPECT_TRUE(near(probe(24, 24), kBlue));
  EXPECT_FALSE(near(probe(48, 24), kBlue));
}

// Overlays composed onto the surface with their own effect buffers and, when the device asks for
// it, at the depths they drew.

#include "ContextRenditionClient.h"
#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "ViewportShading.h"
#include "kit/HxRxObjectImpl.h"

namespace {

// A square at depth `z` (nearer when smaller) in window pixels, drawn with the depth test on.
void depthSquare(RecordWriter& w, float x0, float y0, float x1, float y1, float z, std::uint8_t r, std::uint8_t g,
                 std::uint8_t b, std::uint8_t a = 255)
{
  std::vector<float> v = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y0, z, x1, y1, z, x0, y1, z};
  const auto array = w.floats(HxSrVisArrayWrapper::kVertexes, v);
  w.color(r, g, b, a).enableArray(kArrVertexes, array).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
}

void depthTested(RecordWriter& w)
{
  w.withU8(kMrEnableOpt, kAttrNoDepthTest).withU8(kMrDisableOpt, kAttrNoDepthTest);
}

// A device whose blending mode the test chooses (2: order-independent transparency).
class BlendingClient : public HxRenderHarnessClient
{
public:
  using HxRenderHarnessClient::HxRenderHarnessClient;
  int blendingMode() const override { return mode; }
  int mode = 0;
};

class OverlayCompositionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    rendition->setupClientContext(&renditionClient, nullptr);
    HxSrVisSurfaceDef surface;
    surface.backgroundColor = 0x404040;
    rendition->onSurfaceChanged(surface);
    HxSrVisViewParamsDef vp;
    vp.matrices[2](0, 0) = vp.matrices[2](1, 1) = 2.0 / 64;
    vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
    vp.origin = HxGePoint3d(0, 0, 10);
    vp.axes[2] = HxGeVector3d(0, 0, 1);
    device.run("viewport+ 1");
    rendition->onViewportViewParamsModified(1, vp);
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
    ASSERT_TRUE(client.errors().empty()) << client.errors().front();
  }

  BlendingClient client{64, 64};
  ContextRenditionClient<HxGLES2LocalContextImpl> renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  HxRenderHarnessScriptedDevice device{*rendition, client};
};

// The main overlay: a red square over the left half, at middle depth. Metafile 21: a blue
// square behind it and a green one in front of it, both reaching past it.
void mergeScene(HxRenderHarnessScriptedDevice& device)
{
  device.run("metafile+ 20\nlist 1 0 20\nmetafile+ 21");
  {
    RecordWriter w(*device.container(20));
    depthTested(w);
    depthSquare(w, 0, 0, 32, 64, 0.0f, 255, 0, 0);
  }
  RecordWriter w(*device.container(21));
  depthTested(w);
  depthSquare(w, 16, 8, 48, 24, 0.6f, 0, 0, 255);   // behind the main overlay
  depthSquare(w, 16, 40, 48, 56, -0.6f, 0, 255, 0); // in front of it
}

TEST_F(OverlayCompositionTest, MergedOverlaysAreHiddenBehindNearerMainGeometryAndShowWhereNearer)
{
  struct Case
  {
    const char* name;
    int mergeMode;
    const char* overlayFlags;
    Pixel behind; // where overlay 5's far square overlaps the main overlay
  };
  // 0x7: visible, with a depth buffer, merged. Without the merge bit or the device's mode an
  // overlay goes over everything before it.
  mergeScene(device);
  int overlay = 5;
  for (const Case& c : {Case{"merged", 1, "0x7", kRed}, Case{"mode off", 0, "0x7", kBlue},
                        Case{"overlay not merged", 1, "0x3", kBlue}}) {
    SCOPED_TRACE(c.name);
    client.defineProperty(L"DepthBufferMergeMode", HxRxVariantValue(std::int32_t(c.mergeMode)));
    // A fresh overlay each time: the device's lists outlive removed overlays.
    const std::string id = std::to_string(++overlay);
    device.run("overlay+ " + id + " 1 " + c.overlayFlags + "\nlist 1 " + id + " 21");
    update();
    EXPECT_TRUE(near(probe(8, 16), kRed)) << "main overlay alone";
    EXPECT_TRUE(near(probe(24, 16), c.behind)) << "overlay 5 behind main geometry";
    EXPECT_TRUE(near(probe(40, 16), kBlue)) << "overlay 5 alone";
    EXPECT_TRUE(near(probe(24, 48), kGreen)) << "overlay 5 in front of main geometry";
    EXPECT_TRUE(near(probe(56, 32), Pixel{64, 64, 64, 255})) << "background";
    device.run("overlay- " + id);
  }
}

// The depths merged are those the overlays drew, whatever screen-space effect they draw with.
TEST_F(OverlayCompositionTest, MergeModeBitOneShowsTheMergedDepths)
{
  client.defineProperty(L"DepthBufferMergeMode", HxRxVariantValue(std::int32_t(3)));
  mergeScene(device);
  device.run("overlay+ 5 1 0x7\nlist 1 5 21");
  setViewportShading(*rendition, 1, true, false);
  struct Case
  {
    const char* name;
    int blending;
    bool fxaa;
  };
  for (const Case& c : {Case{"no effect", 0, false}, Case{"transparency", 2, false}, Case{"anti-aliasing", 0, true}}) {
    SCOPED_TRACE(c.name);
    client.mode = c.blending;
    client.defineProperty(L"FXAAEnable", HxRxVariantValue(c.fxaa));
    update();
    // Window depth (z + 1) / 2 of the nearest surface drawn, in the red channel.
    EXPECT_NEAR(probe(8, 16)[0], 128, 3) << "main overlay at z 0";
    EXPECT_NEAR(probe(40, 16)[0], 204, 3) << "overlay 5's far square at z 0.6";
    EXPECT_NEAR(probe(24, 48)[0], 51, 3) << "overlay 5's near square at z -0.6";
    // Transparency without blended draws holds no target of its own.
    EXPECT_EQ(rendition->overlayEffectBuffers(5) != 0, c.fxaa);
  }
}

// Half-transparent red over x0..x0+20 and blue over x0+8..x0+28 (rows 8..40), in the order asked.
void transparentPair(HxSrVisFlatMetafileContainer& c, float x0, bool redFirst)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  w.type(kMrEnableOpt).put(std::uint8_t(kAttrBlending));
  for (int i = 0; i < 2; ++i) {
    const bool red = (i == 0) == redFirst;
    const float left = red ? x0 : x0 + 8;
    depthSquare(w, left, 8, left + 20, 40, 0.0f, red ? 255 : 0, 0, red ? 0 : 255, 128);
  }
}

TEST_F(OverlayCompositionTest, OnlyOverlaysThatDrawTransparencyOrderIndependentlyHoldItsBuffers)
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  client.mode = 2;
  setViewportShading(*rendition, 1, true, true);
  // The main overlay (with a depth buffer) on the left, a flat overlay on the right.
  device.run("metafile+ 20\nlist 1 0 20\noverlay+ 5 1 0x1\nmetafile+ 21\nlist 1 5 21");
  std::array<std::uint8_t, 4> main[2], flat[2];
  for (bool redFirst : {true, false}) {
    transparentPair(*device.container(20), 4, redFirst);
    transparentPair(*device.container(21), 34, redFirst);
    update();
    main[redFirst] = client.pixel(18, 24);
    flat[redFirst] = client.pixel(48, 24);
  }
  auto differ = [](const std::array<std::uint8_t, 4>& a, const std::array<std::uint8_t, 4>& b) {
    int most = 0;
    for (int i = 0; i < 3; ++i)
      most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
  };
  EXPECT_LE(differ(main[0], main[1]), 2) << "the main overlay blends in either order alike";
  EXPECT_GT(main[1][0], 64) << "red shows in the overlap";
  EXPECT_GT(main[1][2], 64) << "so does blue";
  EXPECT_GT(differ(flat[0], flat[1]), 8) << "the flat overlay blends in drawing order";
  EXPECT_EQ(rendition->overlayEffectBuffers(0), unsigned(Effects::kTransparency));
  EXPECT_EQ(rendition->overlayEffectBuffers(5), 0u) << "an overlay without the effect holds no buffers";

  // Plain blending: the buffers go at the next frame.
  client.mode = 1;
  update();
  EXPECT_EQ(rendition->overlayEffectBuffers(0), 0u);
}

// An upper overlay that draws effects covers only what it draws: the overlay beneath shows
// around its geometry.
TEST_F(OverlayCompositionTest, AnUpperOverlayWithEffectsShowsTheOneBeneathAroundItsGeometry)
{
  setViewportShading(*rendition, 1, true, true);
  device.run("metafile+ 20\nlist 1 0 20\noverlay+ 5 1 0x3\nmetafile+ 21\nlist 1 5 21");
  {
    RecordWriter w(*device.container(20));
    depthSquare(w, 0, 0, 32, 64, 0.0f, 255, 0, 0);
  }
  transparentPair(*device.container(21), 34, true);
  struct Case
  {
    const char* name;
    int blending;
    bool fxaa;
  };
  for (const Case& c : {Case{"transparency", 2, false}, Case{"anti-aliasing", 0, true}}) {
    SCOPED_TRACE(c.name);
    client.mode = c.blending;
    client.defineProperty(L"FXAAEnable", HxRxVariantValue(c.fxaa));
    update();
    EXPECT_NE(rendition->overlayEffectBuffers(5), 0u);
    EXPECT_TRUE(near(probe(16, 24), kRed)) << "the main overlay beneath";
    EXPECT_TRUE(near(probe(16, 56), kRed));
    EXPECT_TRUE(near(probe(56, 56), Pixel{64, 64, 64, 255})) << "the background";
    const Pixel upper = probe(50, 24);
    EXPECT_GT(upper[2], 100) << "the upper overlay's blue";
  }
}

// A viewport drawn over an earlier one that composed its own transparency: the earlier one's
// blending stays where the later one does not reach, and the later one covers it where it does,
// with or without transparency of its own.
TEST_F(OverlayCompositionTest, AViewportOverAnEarlierOneWithTransparencyCoversOnlyItsOwnArea)
{
  HxSrVisViewportDef right;
  right.flags = 0x8; // visible
  right.corners[0] = 0.5;
  rendition->onViewportAdded(2, right);
  HxSrVisViewParamsDef vp;
  vp.matrices[2](0, 0) = 2.0 / 32;
  vp.matrices[2](1, 1) = 2.0 / 64;
  vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
  vp.origin = HxGePoint3d(0, 0, 10);
  vp.axes[2] = HxGeVector3d(0, 0, 1);
  rendition->onViewportViewParamsModified(2, vp);
  setViewportShading(*rendition, 1, true, true);
  setViewportShading(*rendition, 2, true, true);
  device.run("metafile+ 20\nlist 1 0 20\nmetafile+ 22\nlist 2 0 22");
  {
    RecordWriter w(*device.container(20));
    w.type(kMrEnableOpt).put(std::uint8_t(kAttrBlending));
    depthSquare(w, 4, 8, 24, 40, 0.0f, 255, 0, 0, 128);
    depthSquare(w, 12, 8, 60, 40, 0.0f, 0, 0, 255, 128); // reaching under viewport 2
  }
  for (const int blending : {2, 0}) {
    SCOPED_TRACE(blending);
    client.mode = blending;
    {
      device.container(22)->freeBuffer();
      static_cast<HxSrVisFlatMetafileContainer*>(device.container(22))->clearSrVisFlatContainer();
      RecordWriter w(*device.container(22));
      w.type(kMrEnableOpt).put(std::uint8_t(kAttrBlending));
      depthSquare(w, 0, 0, 16, 64, 0.0f, 0, 255, 0, 255); // its left half, opaque
    }
    update();
    EXPECT_EQ(rendition->overlayEffectBuffers(0),
              blending == 2 ? unsigned(HxSrRndNoGLOverlayEffectBuffers::kTransparency) : 0u);
    const Pixel blended = probe(18, 24);
    EXPECT_GT(blended[0], 64) << "the earlier viewport's red shows through its blue";
    EXPECT_GT(blended[2], 64);
    EXPECT_TRUE(near(probe(40, 24), kGreen)) << "the later viewport covers the earlier one";
    EXPECT_TRUE(near(probe(56, 50), Pixel{64, 64, 64, 255})) << "the later viewport's background";
  }
}

// The blended passes test against the depth of the opaque draws: transparency behind an opaque
// face is hidden, in front of it it blends.
TEST_F(OverlayCompositionTest, OrderIndependentTransparencyIsHiddenBehindOpaqueGeometry)
{
  client.mode = 2;
  setViewportShading(*rendition, 1, true, true);
  device.run("metafile+ 20\nlist 1 0 20");
  {
    RecordWriter w(*device.container(20));
    depthTested(w);
    depthSquare(w, 8, 8, 40, 56, 0.0f, 255, 0, 0);
    w.type(kMrEnableOpt).put(std::uint8_t(kAttrBlending));
    depthSquare(w, 24, 8, 56, 24, 0.5f, 0, 0, 255, 128);   // behind the red square
    depthSquare(w, 24, 40, 56, 56, -0.5f, 0, 0, 255, 128); // in front of it
  }
  update();
  EXPECT_TRUE(near(probe(16, 32), kRed));
  EXPECT_TRUE(near(probe(32, 16), kRed)) << "hidden behind the opaque square";
  const Pixel front = probe(32, 48);
  EXPECT_NEAR(front[0], 128, 8) << "blended in front of it";
  EXPECT_NEAR(front[2], 128, 8);
  EXPECT_EQ(rendition->overlayEffectBuffers(0), unsigned(HxSrRndNoGLOverlayEffectBuffers::kTransparency));
}

// A device that asks for partial updates.
class PartialClient : public HxRenderHarnessClient
{
public:
  using HxRenderHarnessClient::HxRenderHarnessClient;
  bool usePartialUpdate() const override { return true; }
};

TEST(OverlayDepthMerge, PartialUpdatesMergeOnlyInsideTheInvalidRectangles)
{
  PartialClient client(64, 64);
  client.defineProperty(L"DepthBufferMergeMode", HxRxVariantValue(std::int32_t(1)));
  ContextRenditionClient<HxGLES2LocalContextImpl> renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  rendition->setupClientContext(&renditionClient, nullptr);
  {
    HxRenderHarnessScriptedDevice device(*rendition, client);
    device.run("viewport+ 1");
    HxSrVisViewParamsDef vp;
    vp.matrices[2](0, 0) = vp.matrices[2](1, 1) = 2.0 / 64;
    vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
    rendition->onViewportViewParamsModified(1, vp);
    mergeScene(device);
    device.run("overlay+ 5 1 0x7\nlist 1 5 21\nupdate");
    ASSERT_TRUE(client.readBack());
    auto probe = [&](int x, int y) {
      auto p = client.pixel(x, y);
      return Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(probe(24, 16), kRed));

    // The main square turns yellow; only a band across the middle, cutting through the
    // blocks of points, is invalid.
    HxSrVisFlatMetafileContainer& main = *device.container(20);
    main.freeBuffer();
    main.clearSrVisFlatContainer();
    {
      RecordWriter w(main);
      depthTested(w);
      depthSquare(w, 0, 0, 32, 64, 0.0f, 255, 255, 0);
    }
    HxArray<HxGsDCRect> band;
    band.push_back(HxGsDCRect{{18, 0}, {38, 64}});
    rendition->onPartialUpdateInvalidRects(0, band, false);
    rendition->onPartialUpdateInvalidRects(5, HxArray<HxGsDCRect>(), false);
    device.run("update");
    ASSERT_TRUE(client.readBack());
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    const Pixel yellow{255, 255, 0, 255};
    EXPECT_TRUE(near(probe(20, 16), yellow)) << "redrawn, still in front of overlay 5";
    EXPECT_TRUE(near(probe(36, 16), kBlue)) << "overlay 5 alone, composed from its kept picture";
    EXPECT_TRUE(near(probe(20, 48), kGreen)) << "overlay 5 still in front where nearer";
    EXPECT_TRUE(near(probe(17, 16), kRed)) << "left of the band the surface is kept";
    EXPECT_TRUE(near(probe(38, 48), kGreen)) << "right of the band";
  }
  rendition->destroyContext();
}

} // namespace

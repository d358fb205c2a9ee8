// Local renderers and viewers over the GL rendition: the host-driven frame equals the
// device-driven one; border overrides, metafile-order edits and the redirection.

#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessRenditionClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrGL2ModuleObject.h"
#include "HxSrRndLocalRendererImpl.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <memory>

namespace {

using Module = HxRxMacModule<HxSrGL2ModuleObject>;

HxSrVisViewParamsDef pixelView()
{
  HxSrVisViewParamsDef vp;
  vp.matrices[2](0, 0) = vp.matrices[2](1, 1) = 2.0 / 64;
  vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
  return vp;
}

// Two coloured squares and a triangle of per-vertex colours.
void scene(HxSrVisFlatMetafileContainer& c)
{
  RecordWriter w(c);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes,
                          {0, 0, 0, 40, 0, 0, 40, 40, 0, 0, 0, 0, 40, 40, 0, 0, 40, 0, 20, 20, 0, 64, 20, 0, 40, 64, 0});
  std::vector<std::uint8_t> colors(9 * 4, 255);
  for (int i = 6; i < 9; ++i)
    colors[std::size_t(i) * 4 + 1] = 0;
  const auto c4 = w.bytes(HxSrVisArrayWrapper::kColors, colors);
  w.color(0, 128, 255).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  w.withU8(kMrEnableShading, 0).enableArray(kArrColors, c4).drawArrays(kPrimTriangles, 6, 3);
}

struct Fixture : ::testing::Test
{
  void SetUp() override { module.reset(Module::createModule(nullptr, HxString(L"SrGL2"))); }

  std::unique_ptr<Module> module;
  HxSrVisSurfaceDef surface = [] {
    HxSrVisSurfaceDef s;
    s.backgroundColor = 0x203040;
    return s;
  }();
};

std::vector<std::uint8_t> frameOf(HxRenderHarnessClient& client)
{
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (std::uint8_t b : client.pixel(x, y))
        pixels.push_back(b);
  return pixels;
}

TEST_F(Fixture, HostDrivenViewerDrawsTheDeviceDrivenFrame)
{
  // The device's way: a scripted device over a rendition of the module.
  HxRenderHarnessRenditionClient deviceSide(module.get());
  HxRenderHarnessClient deviceClient(64, 64);
  HxSmartPtr<HxSrVisRendition> rendition = module->createRendition(&deviceSide);
  ASSERT_TRUE(rendition);
  std::vector<std::uint8_t> byDevice;
  {
    HxRenderHarnessScriptedDevice device(*rendition, deviceClient);
    rendition->onSurfaceChanged(surface);
    device.run("viewport+ 1\nmetafile+ 20\nlist 1 0 20");
    rendition->onViewportViewParamsModified(1, pixelView());
    scene(*device.container(20));
    device.run("update");
    ASSERT_TRUE(deviceClient.readBack());
    byDevice = frameOf(deviceClient);
    dynamic_cast<HxSrRndBaseLocalRendition&>(*rendition).destroyContext();
  }

  // The host's way: a local viewer, fed the same events.
  HxRenderHarnessRenditionClient hostSide(module.get());
  HxRenderHarnessClient hostClient(64, 64);
  HxSmartPtr<HxSrRndLocalViewer> viewer = module->createLocalViewer(&hostSide, nullptr);
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->viewer(), viewer.get());
  viewer->attachWindowContext(&hostClient);
  HxSrVisRendition& r = *viewer->rendition();
  r.onSurfaceChanged(surface);
  HxSrVisViewportDef vp;
  vp.flags = 0x8;
  r.onViewportAdded(1, vp);
  auto* container = new HxSrVisMetafileContainer();
  container->setDisplayFlags(0x1); // as the device makes its metafiles
  scene(*container);
  HxSrVisMetafileDef def;
  def.metafile = container;
  def.id = 20;
  r.onMetafileAdded(20, def);
  viewer->appendViewportMetafileOrderElement(1, 0, 20);
  r.onViewportViewParamsModified(1, pixelView());
  viewer->update(&hostClient);
  ASSERT_TRUE(hostClient.readBack());
  const std::vector<std::uint8_t> byHost = frameOf(hostClient);
  EXPECT_TRUE(near(Pixel{byHost[4 * (10 * 64 + 10)], byHost[4 * (10 * 64 + 10) + 1], byHost[4 * (10 * 64 + 10) + 2],
                         byHost[4 * (10 * 64 + 10) + 3]},
                   {0, 128, 255, 255}));
  EXPECT_EQ(byHost, byDevice) << "the same frame, pixel for pixel";
  EXPECT_TRUE(viewer->detachWindowContext());
  EXPECT_FALSE(viewer->detachWindowContext()) << "nothing left to detach";
  // A new window context continues with the same records.
  HxRenderHarnessClient again(64, 64);
  viewer->attachWindowContext(&again);
  viewer->update(&again);
  ASSERT_TRUE(again.readBack());
  EXPECT_EQ(frameOf(again), byDevice);
  EXPECT_TRUE(viewer->detachWindowContext());
}

TEST_F(Fixture, BorderOverridesLastOneFrameAndFollowTheActiveViewport)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxRenderHarnessClient client(64, 64);
  HxSmartPtr<HxSrRndLocalViewer> viewer = module->createLocalViewer(&side, nullptr);
  viewer->attachWindowContext(&client);
  HxSrVisRendition& r = *viewer->rendition();
  r.onSurfaceChanged(surface);
  HxSrVisViewportDef left, right;
  left.flags = right.flags = 0x8;
  left.corners[2] = 0.5;
  right.corners[0] = 0.5;
  r.onViewportAdded(1, left);
  r.onViewportAdded(2, right);
  // An empty metafile order binds the main overlay into each viewport.
  r.onMetafileOrderChanged(1, 0, 0, 0, nullptr, 0);
  r.onMetafileOrderChanged(2, 0, 0, 0, nullptr, 0);
  HxSrVisViewportClipDef clip;
  clip.counts = {2};
  clip.points = {2, 10.5f, 30, 10.5f};
  r.onViewportClipModified(1, clip);
  clip.points = {34, 10.5f, 62, 10.5f};
  r.onViewportClipModified(2, clip);
  viewer->setViewportBorderProps(HxSrRndLocalRenderer::kAllViewportBorders, {1, 0xFF0000FF, 1});
  viewer->setViewportBorderProps(HxSrRndLocalRenderer::kActiveViewportBorder, {1, 0xFF00FF00, 1});
  for (std::uint32_t t = 0; t < 4; ++t)
    EXPECT_EQ(viewer->getViewportBorderProps(HxSrRndLocalRenderer::ViewportBorderType(t)).m_mode, 1);
  EXPECT_EQ(viewer->setActiveViewport(2), 1);
  EXPECT_EQ(viewer->setActiveViewport(7), -1) << "unknown: the active viewport stays";
  EXPECT_EQ(viewer->activeViewportId(), 2u);
  viewer->update(&client);
  ASSERT_TRUE(client.readBack());
  EXPECT_TRUE(near(Pixel{client.pixel(15, 10)[0], client.pixel(15, 10)[1], client.pixel(15, 10)[2], 255},
                   {255, 0, 0, 255}));
  EXPECT_TRUE(near(Pixel{client.pixel(50, 10)[0], client.pixel(50, 10)[1], client.pixel(50, 10)[2], 255},
                   {0, 255, 0, 255})) << "the active viewport's border";
  auto* host = dynamic_cast<HxSrRndLocalRenditionHost*>(
      static_cast<HxSrRndLocalRendererBase<HxSrRndLocalViewer>*>(static_cast<HxSrRndLocalViewerImpl*>(viewer.get()))
          ->localRendition());
  ASSERT_TRUE(host);
  EXPECT_FALSE(host->viewportClip(1)->border) << "after the frame the device's border is back";
  EXPECT_EQ(host->viewportClip(1)->borderColor, 0xFF000000u);
  viewer->detachWindowContext();
}

TEST_F(Fixture, MetafileOrderEditsGoThroughTheRenditionFace)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxSmartPtr<HxSrRndLocalRenderer> renderer = module->createLocalRenderer(&side, nullptr);
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->viewer(), nullptr);
  HxSrVisRendition& r = *renderer->rendition();
  r.onViewportAdded(1, HxSrVisViewportDef());
  for (std::uint64_t id : {20, 21, 22}) {
    HxSrVisMetafileDef def;
    def.metafile = new HxSrVisMetafileContainer();
    def.id = id;
    r.onMetafileAdded(id, def);
  }
  renderer->appendViewportMetafileOrderElement(1, 0, 20);
  renderer->appendViewportMetafileOrderElement(1, 0, 21);
  renderer->prependViewportMetafileOrderElement(1, 0, 22);
  auto order = [&] {
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 0; i < renderer->getViewportMetafileOrderLength(1, 0); ++i)
      ids.push_back(renderer->getViewportMetafileOrderElement(1, 0, i));
    return ids;
  };
  EXPECT_EQ(order(), (std::vector<std::int64_t>{22, 20, 21}));
  EXPECT_EQ(renderer->findViewportMetafileOrderElement(1, 0, 21), 2);
  renderer->modifyViewportMetafileOrderElement(1, 0, 20);
  renderer->deleteViewportMetafileOrderElement(1, 0, 22);
  EXPECT_EQ(order(), (std::vector<std::int64_t>{20, 21}));
  renderer->deleteViewportMetafileOrderElement(1, 0, 22); // absent: nothing is sent
  renderer->deleteViewportMetafileOrderElement(9, 0, 20); // unknown viewport
  EXPECT_EQ(order(), (std::vector<std::int64_t>{20, 21}));
  EXPECT_EQ(renderer->getViewportMetafileOrderElement(1, 0, 5), -1);
  EXPECT_EQ(renderer->getViewportMetafileOrderLength(1, 3), 0);
  EXPECT_EQ(renderer->findViewportMetafileOrderElement(9, 0, 20), -1);
  EXPECT_NE(renderer->getMetafileData(21), nullptr);
  EXPECT_EQ(renderer->getMetafileData(99), nullptr);
}

TEST(LocalRenderer, RedirectionWithoutTargetsIsHarmless)
{
  HxSmartPtr<HxSrRndLocalViewerImpl> viewer = HxRxObjectImpl<HxSrRndLocalViewerImpl>::createObject();
  HxSrVisRendition& r = *viewer->rendition();
  r.onViewportAdded(1, HxSrVisViewportDef());
  r.onDeviceUpdateBegin(nullptr);
  EXPECT_EQ(r.queryProgramId(), ~std::uint64_t(0));
  EXPECT_FALSE(r.isWithinDeviceUpdate());
  EXPECT_FALSE(r.isContextCreated());
  EXPECT_EQ(viewer->activeViewportId(), ~std::uint64_t(0));
  EXPECT_FALSE(viewer->detachWindowContext());
  viewer->update(nullptr);
}

TEST_F(Fixture, UpdateInsideADeviceUpdateIsRefused)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxRenderHarnessClient client(64, 64);
  HxSmartPtr<HxSrRndLocalViewer> viewer = module->createLocalViewer(&side, nullptr);
  viewer->attachWindowContext(&client);
  viewer->rendition()->onDeviceUpdateBegin(&client);
  try {
    viewer->update(&client);
    ADD_FAILURE() << "no error";
  } catch (const HxError& e) {
    EXPECT_EQ(long(e.code()), 296);
  }
  viewer->rendition()->onDeviceUpdateEnd(&client, false);
  EXPECT_FALSE(viewer->rendition()->isWithinDeviceUpdate());
  viewer->detachWindowContext();
}

} // namespace

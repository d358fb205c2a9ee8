// Local renderers and viewers over the GL rendition: the host-driven frame equals the
// device-driven one; border overrides, metafile-order edits and the redirection.

#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessRenditionClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrGL2ModuleObject.h"
#include "HxSrRndLocalRendererImpl.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "geometry/HxSrVisMatrixMath.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "streams/HxSrRndSgStream.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "tasks/HxSrRndSgTasksQueue.h"
#include "writer/HxSrVisMutex.h"

#include <EGL/egl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// Defined in CameraViewParams.cpp and declared here by hand, without a shared header, so the
// signatures have to be changed in both places.
const HxSrVisViewParamsDef* cameraViewParams(const HxSrVisCamera* camera);
std::uint8_t cameraFlags(const HxSrVisCamera* camera);

namespace {

using Module = HxRxMacModule<HxSrGL2ModuleObject>;

// Window pixels as world units: x' = x * 2/64 - 1, so 0 becomes -1, 32 becomes 0 and 64 becomes 1,
// and the same for y. The tests rely on this to give vertices and probed pixels the same numbers.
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
  // Vertices 0 to 5 are the two triangles of one square from 0 to 40; 6 to 8 are the triangle (20,
  // 20), (64, 20), (40, 64).
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0,  40, 0,  0,  40, 40, 0,  0, 0,  0,  40, 40,
                                                           0, 0, 40, 0,  20, 20, 0,  64, 20, 0, 40, 64, 0});
  // Four bytes for each of the nine vertices. The last three get byte 1, the green one, set to 0
  // (indexes 25, 29 and 33), which turns the triangle magenta.
  std::vector<std::uint8_t> colors(9 * 4, 255);
  for (int i = 6; i < 9; ++i)
    colors[std::size_t(i) * 4 + 1] = 0;
  const auto c4 = w.bytes(HxSrVisArrayWrapper::kColors, colors);
  // The square takes the current colour because the colour array is enabled after it is drawn. The
  // array still covers all nine vertices, as the second draw starts at vertex 6 and counts from
  // the array's beginning.
  w.color(0, 128, 255).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  w.withU8(kMrEnableShading, 0).enableArray(kArrColors, c4).drawArrays(kPrimTriangles, 6, 3);
}

// The base of the fixtures with a module. Members of a derived fixture are destroyed before those
// of its base, so viewers and renderers held there go before the module that created them.
struct Fixture : ::testing::Test
{
  void SetUp() override { module.reset(Module::createModule(nullptr, HxString(L"SrGL2"))); }

  // A viewer in the client's window with one visible viewport (id 1) in window pixels.
  HxSmartPtr<HxSrRndLocalViewer> openViewer(HxRenderHarnessRenditionClient& side, HxRenderHarnessClient& client)
  {
    HxSmartPtr<HxSrRndLocalViewer> viewer = module->createLocalViewer(&side, nullptr);
    viewer->attachWindowContext(&client);
    HxSrVisRendition& r = *viewer->rendition();
    r.onSurfaceChanged(surface);
    HxSrVisViewportDef vp;
    // 0x8 is the viewport's visible flag.
    vp.flags = 0x8;
    r.onViewportAdded(1, vp);
    // The viewport has to exist before its view is sent, since the view event names it by id.
    r.onViewportViewParamsModified(1, pixelView());
    return viewer;
  }

  std::unique_ptr<Module> module;
  HxSrVisSurfaceDef surface = [] {
    HxSrVisSurfaceDef s;
    // The low byte is red: a cleared pixel of this background reads back as (0x40, 0x30, 0x20).
    s.backgroundColor = 0x203040;
    return s;
  }();
};

// Flattens the 64 by 64 frame row by row with four bytes a pixel, so pixel (x, y) starts at 4 * (y
// * 64 + x); for (10, 10) that is 2600.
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
    // The script has to create metafile 20 before its container can be fetched and filled below,
    // and the filled container has to be there before the update draws.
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
  // Two blank frames would be equal as well, so one pixel inside the square is first checked for
  // its colour.
  EXPECT_TRUE(near(Pixel{byHost[4 * (10 * 64 + 10)], byHost[4 * (10 * 64 + 10) + 1], byHost[4 * (10 * 64 + 10) + 2],
                         byHost[4 * (10 * 64 + 10) + 3]},
                   {0, 128, 255, 255}));
  EXPECT_EQ(byHost, byDevice) << "the same frame, pixel for pixel";
  EXPECT_TRUE(viewer->detachWindowContext());
  EXPECT_FALSE(viewer->detachWindowContext()) << "nothing left to detach";
  HxSrRndBaseLocalRendition& base = *static_cast<HxSrRndLocalViewerImpl&>(*viewer).localRendition();
  EXPECT_TRUE(base.hasContextData()) << "saved while the window is away";
  // A new window context continues with the same records.
  HxRenderHarnessClient again(64, 64);
  // Nothing is sent again after the window's return: the same frame must come from what was saved
  // at the detaching.
  viewer->attachWindowContext(&again);
  EXPECT_FALSE(base.hasContextData()) << "given back";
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
  // Corner 2 is the right edge and corner 0 the left one, as fractions of the window: at 64 pixels
  // the viewports meet at x = 32.
  left.corners[2] = 0.5;
  right.corners[0] = 0.5;
  r.onViewportAdded(1, left);
  r.onViewportAdded(2, right);
  // An empty metafile order binds the main overlay into each viewport.
  r.onMetafileOrderChanged(1, 0, 0, 0, nullptr, 0);
  r.onMetafileOrderChanged(2, 0, 0, 0, nullptr, 0);
  HxSrVisViewportClipDef clip;
  // One contour of two points, a horizontal line at y = 10.5, the centre of pixel row 10 that is
  // probed below.
  clip.borderRegion.counts = {2};
  clip.borderRegion.points = {2, 10.5f, 30, 10.5f};
  r.onViewportClipModified(1, clip);
  clip.borderRegion.points = {34, 10.5f, 62, 10.5f};
  r.onViewportClipModified(2, clip);
  // The general setting comes before the one for the active viewport: it reaches every border
  // type, as the loop below confirms, and would otherwise replace the green of the active one.
  viewer->setViewportBorderProps(HxSrRndLocalRenderer::kAllViewportBorders, {1, 0xFF0000FF, 1});
  viewer->setViewportBorderProps(HxSrRndLocalRenderer::kActiveViewportBorder, {1, 0xFF00FF00, 1});
  for (std::uint32_t t = 0; t < 4; ++t)
    EXPECT_EQ(viewer->getViewportBorderProps(HxSrRndLocalRenderer::ViewportBorderType(t)).m_mode, 1);
  // The answer is the index: viewport 2 was added second, so it is 1.
  EXPECT_EQ(viewer->setActiveViewport(2), 1);
  EXPECT_EQ(viewer->setActiveViewport(7), -1) << "unknown: the active viewport stays";
  EXPECT_EQ(viewer->activeViewportId(), 2u);
  viewer->update(&client);
  ASSERT_TRUE(client.readBack());
  EXPECT_TRUE(
      near(Pixel{client.pixel(15, 10)[0], client.pixel(15, 10)[1], client.pixel(15, 10)[2], 255}, {255, 0, 0, 255}));
  EXPECT_TRUE(
      near(Pixel{client.pixel(50, 10)[0], client.pixel(50, 10)[1], client.pixel(50, 10)[2], 255}, {0, 255, 0, 255}))
      << "the active viewport's border";
  // The rendition is also the host object, reached by a cast across its bases.
  auto* host = dynamic_cast<HxSrRndLocalRenditionHost*>(
      static_cast<HxSrRndLocalRendererBase<HxSrRndLocalViewer>*>(static_cast<HxSrRndLocalViewerImpl*>(viewer.get()))
          ->localRendition());
  ASSERT_TRUE(host);
  // The override belongs to the frame: the clip definitions sent above had no border and no
  // colour, and that is what the host must hold again.
  EXPECT_FALSE(host->viewportClip(1)->border) << "after the frame the device's border is back";
  EXPECT_EQ(host->viewportClip(1)->borderColor, 0u);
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
  // Two appends and one prepend: 20, then 20 21, then 22 20 21.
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
  // Modifying an element keeps its place; the order read back afterwards has changed by the
  // deletion of 22 alone.
  renderer->modifyViewportMetafileOrderElement(1, 0, 20);
  renderer->deleteViewportMetafileOrderElement(1, 0, 22);
  EXPECT_EQ(order(), (std::vector<std::int64_t>{20, 21}));
  renderer->deleteViewportMetafileOrderElement(1, 0, 22); // absent: nothing is sent
  renderer->deleteViewportMetafileOrderElement(9, 0, 20); // unknown viewport
  EXPECT_EQ(order(), (std::vector<std::int64_t>{20, 21}));
  // Out of range and unknown are answered, not refused: -1 for an element or a position, 0 for a
  // length, null for a metafile.
  EXPECT_EQ(renderer->getViewportMetafileOrderElement(1, 0, 5), -1);
  EXPECT_EQ(renderer->getViewportMetafileOrderLength(1, 3), 0);
  EXPECT_EQ(renderer->findViewportMetafileOrderElement(9, 0, 20), -1);
  EXPECT_NE(renderer->getMetafileData(21), nullptr);
  EXPECT_EQ(renderer->getMetafileData(99), nullptr);
}

// The host's reactor: every batch recorded, answering as told.
struct Reactor : HxSrRndLocalRenderer::SelectionReactor
{
  std::int32_t onSelected(std::uint64_t viewportId, std::uint64_t overlayId,
                          const std::vector<HxSrRndLocalRenderer::SelectionResult>& results, std::uint32_t last,
                          std::uint64_t batch, const HxSrRndLocalRenderer::SelectionInfo&,
                          HxSrRndLocalRenderer*) override
  {
    viewports.push_back(viewportId);
    EXPECT_EQ(overlayId, 0u);
    // `last` is an index, not a count, so a batch holds at least one result: with none, size() - 1
    // would wrap to a huge value.
    EXPECT_EQ(last, results.size() - 1);
    EXPECT_EQ(batch, 0u);
    for (const auto& r : results)
      ids.push_back(r.m_metafileId);
    // `ids` holds the metafile ids alone; the full records keep the group ids too.
    records.insert(records.end(), results.begin(), results.end());
    // 1 ends the selection; 0 and other values let it go on.
    return answer;
  }
  std::vector<std::uint64_t> ids;
  std::vector<HxSrRndLocalRenderer::SelectionResult> records;
  std::vector<std::uint64_t> viewports;
  std::int32_t answer = 0;
};

// Metafiles 20 (visible), 21 (hidden), 22 (visible), 23 (visible, highlighted), drawn in the
// order 22, a pushed matrix, 20, 21, 23.
struct SelectionFixture : Fixture
{
  void SetUp() override
  {
    Fixture::SetUp();
    // `create` is virtual and needs the module, so it is called here after the base SetUp and not
    // from a constructor, where the override of a derived fixture would not be reached.
    renderer = create();
    HxSrVisRendition& r = *renderer->rendition();
    r.onViewportAdded(1, HxSrVisViewportDef());
    for (std::uint64_t id : {20, 21, 22, 23}) {
      HxSrVisMetafileDef def;
      def.metafile = new HxSrRndSgStream();
      // Display flag 0x1 is visible and 0x2 highlighted; 21 gets neither.
      def.metafile->setDisplayFlags(id == 21 ? 0x0 : 0x1);
      def.id = id;
      r.onMetafileAdded(id, def);
    }
    // Word 3 announces a matrix of 16 words. Its off-diagonal words are all 20, so a walk that
    // took matrix words for ids would report metafile 20 twelve extra times.
    std::vector<std::uint64_t> order = {22, 3};
    for (int i = 0; i < 16; ++i)
      order.push_back(i % 5 == 0 ? 1 : 20); // matrix words that look like ids
    order.insert(order.end(), {20, 21, 23});
    // The event replaces a stretch of the order: at position 0, removing none, it inserts the 21
    // words.
    r.onMetafileOrderChanged(1, 0, 0, 0, order.data(), std::uint32_t(order.size()));
    HxSrRndLocalRenderer::SelectionInfo set;
    set.m_flags = HxSrRndLocalRenderer::SelectionInfo::kSetHighlight;
    renderer->highlightMetafile(23, set);
  }
  std::vector<std::uint64_t> selectAll(std::uint32_t flags, std::int32_t answer = 0, std::uint64_t viewport = 1)
  {
    Reactor reactor;
    reactor.answer = answer;
    EXPECT_EQ(renderer->selectAll(viewport, 0, &reactor, flags), 0u) << "only selections in a rectangle count batches";
    for (std::uint64_t id : reactor.viewports)
      EXPECT_EQ(id, viewport) << "reported as the viewport asked for";
    return reactor.ids;
  }
  bool highlighted(std::uint64_t id) { return renderer->getMetafileData(id)->displayFlags() & 0x2; }
  virtual HxSmartPtr<HxSrRndLocalRenderer> create() { return module->createLocalRenderer(&side, nullptr); }

  HxRenderHarnessRenditionClient side{nullptr};
  // The renderer is declared after the client it was created with, so it is destroyed first.
  HxSmartPtr<HxSrRndLocalRenderer> renderer;
};

// The same metafiles under a viewer, whose active viewport is viewport 1.
struct ViewerSelectionFixture : SelectionFixture
{
  HxSmartPtr<HxSrRndLocalRenderer> create() override
  {
    // Kept a second time under its own type, because the base fixture knows it just as a renderer.
    viewer = module->createLocalViewer(&side, nullptr);
    return viewer;
  }
  HxSrVisPropertyDef property(HxSrVisPropertyDef::PropertyType type, std::uint64_t id)
  {
    HxSrVisPropertyDef def;
    def.type = type;
    def.id = id;
    return def;
  }
  HxSmartPtr<HxSrRndLocalViewer> viewer;
};

TEST_F(ViewerSelectionFixture, HighlightAllReachesEveryMetafileAndDropsTheBranches)
{
  HxSrVisRendition& r = *renderer->rendition();
  r.onStateBranchAdded(44, HxSrVisStateBranchDef());
  // 22 enters the walk with a highlighting branch that exists, so the call has to detach the
  // property from the metafile and delete the branch itself.
  r.onMetafilePropertyAttached(22, property(HxSrVisPropertyDef::kHighlightBranch, 44));
  viewer->highlightAll(true, true);
  // 21 is hidden and still gets the highlight: visibility is not among the flags that refuse it.
  for (std::uint64_t id : {20, 21, 22, 23})
    EXPECT_TRUE(highlighted(id)) << id;
  EXPECT_EQ(renderer->getMetafileHlBranch(22), -1) << "its highlighting branch is detached";
  EXPECT_EQ(renderer->getStateBranchOwner(44), 0u);
  EXPECT_TRUE(static_cast<HxSrRndLocalViewerImpl&>(*viewer).localRendition()->stateBranches().empty());
  // 0x2 keeps it highlighted and 0x08 is one of the refusing flags, so clearing the rest must
  // leave it as it is.
  renderer->getMetafileData(21)->setDisplayFlags(0x1 | 0x2 | 0x08); // takes no highlight from the viewer
  viewer->highlightAll(false, false);
  EXPECT_FALSE(highlighted(20) || highlighted(22) || highlighted(23));
  EXPECT_TRUE(highlighted(21));
}

TEST_F(ViewerSelectionFixture, HighlightByOwnerReachesOnlyThatOwnersMetafiles)
{
  HxSrVisRendition& r = *renderer->rendition();
  r.onMetafilePropertyAttached(20, property(HxSrVisPropertyDef::kOwner, 700));
  r.onMetafilePropertyAttached(22, property(HxSrVisPropertyDef::kOwner, 700));
  // Branch 9 was never added. The number in the property is enough for the viewer to leave 22
  // alone.
  r.onMetafilePropertyAttached(22, property(HxSrVisPropertyDef::kHighlightBranch, 9)); // its branch decides
  EXPECT_EQ(viewer->highlightByOwnerId(700, true, false), 4u) << "every metafile is looked at";
  EXPECT_TRUE(highlighted(20));
  EXPECT_FALSE(highlighted(22));
  EXPECT_FALSE(highlighted(21)) << "another owner";
  // Owner 0 matches 21 and 23. 21 is not highlighted already, so 23 alone changes, while 20 with
  // owner 700 keeps its highlight.
  EXPECT_EQ(viewer->highlightByOwnerId(0, false, true), 4u) << "the drawing order holds all four";
  EXPECT_FALSE(highlighted(23)) << "owner 0 reaches the metafiles without one";
  EXPECT_TRUE(highlighted(20));
  // With one viewport, index 3 names none, so the walk in order has no order to follow and 20
  // keeps its highlight.
  viewer->setActiveViewportIndex(3); // no active viewport: nothing in order
  EXPECT_EQ(viewer->highlightByOwnerId(700, false, true), 0u);
  EXPECT_TRUE(highlighted(20));
}

// The device deletes 20 but keeps the drawing order that names it: the walks in order skip
// the word that names no metafile.
TEST_F(ViewerSelectionFixture, WalksInOrderPassOverAMetafileDeletedFromUnderTheOrder)
{
  renderer->rendition()->onMetafileDeleted(20);
  viewer->highlightAll(true, true);
  for (std::uint64_t id : {21, 22, 23})
    EXPECT_TRUE(highlighted(id)) << id;
  // Owner 0 fits the three that are left, as no owner was attached to them, so the call also
  // clears what the walk before it set.
  EXPECT_EQ(viewer->highlightByOwnerId(0, false, true), 3u) << "the three metafiles left";
  for (std::uint64_t id : {21, 22, 23})
    EXPECT_FALSE(highlighted(id)) << id;
  // The walk over the overlay meets the stale word too and must come back normally.
  EXPECT_TRUE(viewer->recomputeSceneDepth(1));
  EXPECT_EQ(selectAll(0), (std::vector<std::uint64_t>{22, 23}));
}

TEST_F(ViewerSelectionFixture, LayersSwitchForEveryViewportOrForTheActiveOne)
{
  HxSrVisRendition& r = *renderer->rendition();
  const auto& layers = static_cast<HxSrRndLocalViewerImpl&>(*viewer).localRendition()->layers();
  HxSrVisLayerDef shown;
  shown.flags = 0x1;
  r.onLayerAdded(8, shown);
  r.onLayerAdded(7, shown);
  // Added as 8 then 7 and listed as 7 then 8: the list goes by id. The 99 put into the vector
  // beforehand must be gone.
  std::vector<std::uint64_t> ids{99};
  viewer->getLayersList(ids);
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{7, 8}));
  auto visibleIn = [&](std::uint64_t viewport) { return layers.at(7).propsIn(viewport) & 0x1; };

  viewer->toggleLayer(7, true);
  EXPECT_FALSE(visibleIn(1));
  EXPECT_TRUE(layers.at(7).flags & 0x1) << "the layer itself stays shown";
  viewer->toggleLayer(7, true);
  EXPECT_TRUE(visibleIn(1));
  EXPECT_TRUE(layers.at(7).vpDepSpecs.empty()) << "a setting equal to the layer's goes";

  // Now the layer is hidden with flags 0x0, so the setting 0x1 for viewport 1 differs and is kept,
  // while viewport 2 falls back to the layer.
  viewer->disableLayer(7, false);
  viewer->enableLayer(7, true); // shown in viewport 1 alone
  EXPECT_TRUE(visibleIn(1));
  EXPECT_FALSE(visibleIn(2));
  // Switching for every viewport rewrites the override of viewport 1 as well: it is 0x1 after the
  // enabling and 0x0 after the disabling. Were it left alone, the layer would stay visible there.
  viewer->enableLayer(7, false);
  viewer->disableLayer(7, false);
  EXPECT_FALSE(visibleIn(1)) << "hidden in the viewport with its own setting too";
  EXPECT_TRUE(layers.at(8).flags & 0x1) << "other layers untouched";

  viewer->toggleLayer(99, false); // a missing layer: nothing
  // Index 5 is past the single viewport, so the switch finds none to keep a setting for and 8 gets
  // no override.
  viewer->setActiveViewportIndex(5);
  viewer->toggleLayer(8, true); // no active viewport: nothing
  EXPECT_EQ(layers.size(), 2u);
  EXPECT_TRUE(layers.at(8).vpDepSpecs.empty());
}

TEST_F(ViewerSelectionFixture, LayerDefinitionsAreTheOnesTheRenditionKeeps)
{
  HxSrVisRendition& r = *renderer->rendition();
  struct Row
  {
    std::uint64_t id;
    std::uint16_t flags;
  };
  // 8 carries a second bit, 0x2, beside the visible one, to show that switching touches the
  // visible bit alone: 0x3 becomes 0x2.
  const Row rows[] = {{7, 0x1}, {8, 0x3}, {12, 0x0}};
  for (const Row& row : rows) {
    HxSrVisLayerDef def;
    def.flags = row.flags;
    r.onLayerAdded(row.id, def);
  }
  for (const Row& row : rows) {
    const HxSrVisLayerDef* def = viewer->getLayerDef(row.id);
    ASSERT_NE(def, nullptr) << row.id;
    EXPECT_EQ(def->flags, row.flags) << row.id;
  }
  viewer->disableLayer(8, false);
  EXPECT_EQ(viewer->getLayerDef(8)->flags, 0x2) << "switching shows in the kept definition";
  // 0 and 9 lie before and between the ids held, 99 after them.
  for (std::uint64_t missing : {0, 9, 99})
    EXPECT_EQ(viewer->getLayerDef(missing), nullptr) << missing;
  r.onLayerDeleted(7);
  EXPECT_EQ(viewer->getLayerDef(7), nullptr);
}

TEST_F(ViewerSelectionFixture, LayerNamesComeFromTheLayersNameProperty)
{
  HxSrVisRendition& r = *renderer->rendition();
  // The id of a name property is 0; its value is the text.
  auto named = [&](const wchar_t* text) {
    HxSrVisPropertyDef def = property(HxSrVisPropertyDef::kName, 0);
    def.text = HxString(text);
    return def;
  };
  for (std::uint64_t id : {7, 8, 12})
    r.onLayerAdded(id, HxSrVisLayerDef());
  r.onLayerPropertyAttached(7, named(L"Walls"));
  r.onLayerPropertyAttached(8, named(L"Doors"));
  // An owner attached after the name must not replace it: properties of different types stand side
  // by side.
  r.onLayerPropertyAttached(8, property(HxSrVisPropertyDef::kOwner, 40));
  r.onLayerPropertyAttached(12, property(HxSrVisPropertyDef::kOwner, 41)); // no name
  struct Row
  {
    std::uint64_t id;
    const wchar_t* name;
  };
  for (const Row& row : {Row{7, L"Walls"}, Row{8, L"Doors"}, Row{12, L""}, Row{99, L""}})
    EXPECT_TRUE(viewer->getLayerName(row.id) == HxString(row.name)) << row.id;

  r.onLayerPropertyAttached(7, named(L"Outer walls"));
  EXPECT_TRUE(viewer->getLayerName(7) == HxString(L"Outer walls")) << "a new name replaces the old";
  r.onLayerPropertyDetached(8, HxSrVisPropertyDef::kName);
  EXPECT_TRUE(viewer->getLayerName(8).isEmpty());
  // Deleting and adding again under the same id shows that the name went with the layer and was
  // not merely hidden.
  r.onLayerDeleted(7);
  r.onLayerAdded(7, HxSrVisLayerDef());
  EXPECT_TRUE(viewer->getLayerName(7).isEmpty()) << "a deleted layer's properties go with it";
}

TEST_F(ViewerSelectionFixture, ViewExtentsPreferTheOverrideAndFollowTheSelectionSibling)
{
  HxSrVisRendition& r = *renderer->rendition();
  auto& impl = static_cast<HxSrRndLocalViewerImpl&>(*viewer);
  HxSrRndBaseLocalRendition& rendition = *impl.localRendition();
  const HxGeExtents3d computed({0, 0, 0}, {4, 4, 4}), overriding({-1, -2, -3}, {1, 2, 3});
  HxSrVisExtentsDef extents;
  extents.extents[0] = computed;
  // Slot 0 alone is valid here, so the computed extents are the answer; slot 1 is filled next and
  // takes over.
  r.onOverlayExtentsOverride(1, 0, extents);
  auto same = [](const HxGeExtents3d& a, const HxGeExtents3d& b) {
    return a.minPoint().isEqualTo(b.minPoint()) && a.maxPoint().isEqualTo(b.maxPoint());
  };
  EXPECT_TRUE(same(impl.viewExtents(rendition.findViewport(1)), computed));
  extents.extents[1] = overriding;
  r.onOverlayExtentsOverride(1, 0, extents);
  EXPECT_TRUE(same(impl.viewExtents(rendition.findViewport(1)), overriding));

  HxSrVisViewportDef sibling, sharing;
  // 0x4 marks the camera sibling and 0x1 the viewport that is answered through it.
  sibling.flags = 0x4;
  sharing.flags = 0x1;
  r.onViewportAdded(2, sharing);
  r.onViewportAdded(3, sibling);
  EXPECT_FALSE(impl.viewExtents(rendition.findViewport(3)).isValidExtents()) << "no main overlay yet";
  // An invalid slot 1 makes the sibling answer with its computed extents, which differ from the
  // overriding ones that viewport 1 still holds.
  extents.extents[1] = HxGeExtents3d();
  r.onOverlayExtentsOverride(3, 0, extents);
  EXPECT_TRUE(same(impl.viewExtents(rendition.findViewport(2)), computed)) << "through its sibling";
  EXPECT_FALSE(impl.viewExtents(nullptr).isValidExtents());
}

// Selection in a viewport that shares its camera works in the camera's sibling; a resize is
// the surface's new rectangle.
TEST_F(ViewerSelectionFixture, TheActiveSelectionViewportFollowsTheCameraSiblingAndResizeSetsTheSurface)
{
  HxSrVisRendition& r = *renderer->rendition();
  auto& impl = static_cast<HxSrRndLocalViewerImpl&>(*viewer);
  HxSrVisViewportDef sibling, sharing;
  sibling.flags = 0x4;
  sharing.flags = 0x1;
  r.onViewportAdded(2, sharing);
  r.onViewportAdded(3, sibling);
  // Indexes 0, 1 and 2 are viewports 1, 2 and 3. Viewport 2 shares its camera and is answered by
  // 3; an index past the end and a negative one give the id of no viewport, all bits set.
  const struct
  {
    std::int32_t index;
    std::uint64_t expected;
  } cases[] = {{0, 1}, {1, 3}, {2, 3}, {3, ~std::uint64_t(0)}, {-1, ~std::uint64_t(0)}};
  for (const auto& c : cases) {
    viewer->setActiveViewportIndex(c.index);
    EXPECT_EQ(viewer->activeSelectionViewportId(), c.expected) << c.index;
  }
  const HxGsDCRect window{{0, 0}, {320, 200}};
  viewer->resize(window);
  const HxGsDCRect& surface = impl.localRendition()->surfaceDef().deviceRect;
  EXPECT_EQ(surface.m_max.x, 320);
  EXPECT_EQ(surface.m_max.y, 200);
  EXPECT_EQ(surface.m_min.x, 0);
}

TEST_F(SelectionFixture, SelectAllReportsSelectableMetafilesInDrawingOrder)
{
  using Info = HxSrRndLocalRenderer::SelectionInfo;
  using Ids = std::vector<std::uint64_t>;
  EXPECT_EQ(selectAll(0), (Ids{22, 20, 23})) << "hidden metafiles and matrix words are passed over";
  // `kNotHighlightedOnly` is a choice within the highlight filter: with both flags the highlighted
  // 23 drops out, with the filter alone it is the one left.
  EXPECT_EQ(selectAll(Info::kHighlightFilter | Info::kNotHighlightedOnly), (Ids{22, 20}));
  EXPECT_EQ(selectAll(Info::kHighlightFilter), (Ids{23})) << "only highlighted ones";
  // Answer 1 ends the walk at the first batch, so 22, first in the drawing order, is all that is
  // reported.
  EXPECT_EQ(selectAll(0, 1), (Ids{22})) << "the reactor stops the walk";
  EXPECT_EQ(selectAll(0, 2), (Ids{22, 20, 23})) << "any other answer goes on";
  Reactor reactor;
  EXPECT_EQ(renderer->selectAll(9, 0, &reactor, 0), 0u);
  EXPECT_EQ(renderer->selectAll(1, 4, &reactor, 0), 0u);
  EXPECT_TRUE(reactor.ids.empty()) << "an unknown viewport or overlay reports nothing";
}

TEST_F(SelectionFixture, HighlightingIsSetClearedOrToggled)
{
  using Info = HxSrRndLocalRenderer::SelectionInfo;
  Info toggle;
  toggle.m_flags = Info::kToggleHighlight | Info::kSetHighlight; // toggling wins
  EXPECT_FALSE(highlighted(20));
  renderer->highlightMetafile(20, toggle);
  EXPECT_TRUE(highlighted(20));
  renderer->highlightMetafile(20, toggle);
  EXPECT_FALSE(highlighted(20)) << "two toggles give the first state back";
  // 23 starts highlighted by the fixture. Empty flags are a request to clear, not a request to do
  // nothing.
  renderer->highlightMetafile(23, Info());
  EXPECT_FALSE(highlighted(23)) << "without the set flag the highlight is cleared";
  renderer->highlightMetafile(99, toggle); // not held: nothing happens
}

// Group 5 holds 20 and 22 (99 is no metafile); group 6 holds the hidden 21.
TEST_F(SelectionFixture, GroupsHighlightHideAndAnswerForTheirMetafiles)
{
  using Info = HxSrRndLocalRenderer::SelectionInfo;
  HxSrVisRendition& r = *renderer->rendition();
  r.onGroupAdded(5);
  r.onGroupAdded(6);
  // 99 names no metafile: attaching it and highlighting the group must pass over it and still
  // reach 22 behind it.
  const std::uint64_t members[] = {20, 99, 22}, hidden[] = {21};
  r.onGroupMetafilesAttached(5, members, 3);
  r.onGroupMetafilesAttached(6, hidden, 1);
  Info set;
  set.m_flags = Info::kSetHighlight;
  renderer->highlightMetafilesGroup(5, set);
  EXPECT_TRUE(highlighted(20) && highlighted(22));
  EXPECT_FALSE(highlighted(21));
  // The clearing request for a missing group must not spill over to the metafiles of group 5.
  renderer->highlightMetafilesGroup(7, Info()); // no such group
  EXPECT_TRUE(highlighted(20));
  renderer->highlightMetafilesGroup(5, Info());
  EXPECT_FALSE(highlighted(20) || highlighted(22));

  r.onGroupMetafilesVisibilityChanged(5, false);
  // Hiding 20 and 22 leaves 23 as the one visible metafile, since 21 was hidden from the start.
  EXPECT_EQ(selectAll(0), (std::vector<std::uint64_t>{23})) << "the group's metafiles are hidden";
  r.onGroupMetafilesVisibilityChanged(5, true);
  EXPECT_EQ(selectAll(0), (std::vector<std::uint64_t>{22, 20, 23}));

  // A batch of scene-graph hits: a group with a selectable metafile is named, one without
  // leaves an empty slot, and a batch holding an unselectable metafile is dropped whole.
  auto* impl = dynamic_cast<HxSrRndLocalRendererImpl*>(renderer.get());
  ASSERT_TRUE(impl);
  HxSrRndBaseLocalRendition& rendition = *impl->localRendition();
  Reactor reactor;
  renderer->selectAll(9, 0, &reactor, 0); // an empty walk that leaves this reactor in place
  HxSrRndSgSelection::Result path[3];
  path[0].group = rendition.findGroup(5);
  path[1].group = rendition.findGroup(6);
  path[2].stream = static_cast<const HxSrRndSgStream*>(renderer->getMetafileData(23));
  // The second argument is the index of the last path element, 2 for three, and the answer 1 lets
  // the selection go on.
  EXPECT_EQ(impl->selected(path, 2, 0, HxSrRndSgSelection::Info()), 1);
  using Result = HxSrRndLocalRenderer::SelectionResult;
  // Each record is a metafile id and a group id. Group 5 has visible members and is named, group 6
  // has just the hidden 21 and gives {0, 0}, and the stream gives its own id 23.
  EXPECT_EQ(reactor.records, (std::vector<Result>{{0, 5}, {0, 0}, {23, 0}}));
  path[2].stream = static_cast<const HxSrRndSgStream*>(renderer->getMetafileData(21));
  EXPECT_EQ(impl->selected(path, 2, 0, HxSrRndSgSelection::Info()), 1) << "dropped, and the selection goes on";
  // Still the three records from before: the hidden 21 at the end of the path held back the valid
  // group at its start too.
  EXPECT_EQ(reactor.records.size(), 3u);

  // An empty list stands for all members.
  r.onGroupMetafilesDetached(5, nullptr, 0);
  renderer->highlightMetafilesGroup(5, set);
  EXPECT_FALSE(highlighted(20) || highlighted(22)) << "every member left the group";
  r.onGroupDeleted(5);
  EXPECT_EQ(rendition.findGroup(5), nullptr);
}

// Metafile 20 has its own owner and highlighting branch; 22 gets its owner from group 5.
TEST_F(SelectionFixture, PropertiesOfMetafilesAndGroupsAreQueried)
{
  HxSrVisRendition& r = *renderer->rendition();
  auto property = [](HxSrVisPropertyDef::PropertyType type, std::uint64_t id) {
    HxSrVisPropertyDef def;
    def.type = type;
    def.id = id;
    return def;
  };
  r.onMetafilePropertyAttached(20, property(HxSrVisPropertyDef::kOwner, 700));
  // An attached property with id 0 is not the same as no property: the queries below answer 0 for
  // the first and -1 for the second.
  r.onMetafilePropertyAttached(20, property(HxSrVisPropertyDef::kHighlightBranch, 0));
  r.onMetafilePropertyAttached(99, property(HxSrVisPropertyDef::kOwner, 1)); // no such metafile
  r.onGroupAdded(5);
  const std::uint64_t members[] = {20, 22};
  r.onGroupMetafilesAttached(5, members, 2);
  // The group's properties serve as a fallback for its members: 22 has no owner and takes 800,
  // while 20 keeps 700 until its own is detached.
  r.onGroupPropertyAttached(5, property(HxSrVisPropertyDef::kOwner, 800));
  r.onGroupPropertyAttached(5, property(HxSrVisPropertyDef::kVisibilityBranch, 44));

  EXPECT_EQ(renderer->getMetafileOwner(20), 700u) << "its own owner wins over the group's";
  EXPECT_EQ(renderer->getMetafileOwner(22), 800u) << "the group's owner";
  EXPECT_EQ(renderer->getMetafileOwner(23), 0u);
  EXPECT_EQ(renderer->getMetafileOwner(99), 0u);
  EXPECT_EQ(renderer->getMetafileHlBranch(20), 0) << "a property that names no branch";
  EXPECT_EQ(renderer->getMetafileHlBranch(23), -1) << "no such property";
  EXPECT_EQ(renderer->getMetafileVsBranch(22), 44);
  EXPECT_EQ(renderer->getMetafileVsBranch(99), -1);
  EXPECT_EQ(renderer->getGroupOwner(5), 800u);
  EXPECT_EQ(renderer->getGroupOwner(6), 0u);
  EXPECT_EQ(renderer->getGroupVsBranch(5), 44);
  // Groups answer differently from metafiles here: 0 without the property, and -1 if the group
  // does not exist.
  EXPECT_EQ(renderer->getGroupHlBranch(5), 0) << "a group without the property";
  EXPECT_EQ(renderer->getGroupHlBranch(6), -1) << "no such group";

  r.onMetafilePropertyDetached(20, HxSrVisPropertyDef::kOwner);
  r.onGroupPropertyDetached(5, HxSrVisPropertyDef::kVisibilityBranch);
  EXPECT_EQ(renderer->getMetafileOwner(20), 800u) << "back to the group's owner";
  EXPECT_EQ(renderer->getMetafileVsBranch(22), -1);
  EXPECT_EQ(renderer->getGroupVsBranch(5), 0);
}

// A walk whose selector highlights what it meets: events sent during the walk do not block it.
TEST_F(SelectionFixture, WalksGoByIdOrByDrawingOrderAndStopWhenTheSelectorSaysSo)
{
  struct Collect : HxSrRndLocalRendererImpl::MetafilesSelector
  {
    bool metafileCallback(HxSrVisMetafileContainer* container, HxSrRndLocalRendererBase<HxSrRndLocalRenderer>& r, bool,
                          std::uint64_t, std::uint64_t) override
    {
      const std::uint64_t id = r.localRendition()->metafilePtrToMetafileId(container);
      ids.push_back(id);
      HxSrRndLocalRenderer::SelectionInfo set;
      set.m_flags = HxSrRndLocalRenderer::SelectionInfo::kSetHighlight;
      r.highlightMetafile(id, set);
      // False ends the walk, and the metafile that ended it is counted: with a limit of 2 the walk
      // answers 2.
      return ids.size() < limit;
    }
    std::vector<std::uint64_t> ids;
    std::size_t limit = 99;
  };
  auto& impl = dynamic_cast<HxSrRndLocalRendererImpl&>(*renderer);
  Collect byId;
  // A walk by id takes no notice of viewport and overlay, so 0 and 0 do, and it reaches the hidden
  // 21 too.
  EXPECT_EQ(impl.traverseMetafilesList(&byId, false, 0, 0), 4u);
  EXPECT_EQ(byId.ids, (std::vector<std::uint64_t>{20, 21, 22, 23}));
  EXPECT_TRUE(highlighted(21));
  Collect inOrder;
  inOrder.limit = 2;
  EXPECT_EQ(impl.traverseMetafilesList(&inOrder, true, 1, 0), 2u);
  EXPECT_EQ(inOrder.ids, (std::vector<std::uint64_t>{22, 20}));
  EXPECT_EQ(impl.traverseMetafilesList(nullptr, true, 1, 0), 0u);
}

// A viewport that shares its camera (0x1) selects through the last camera sibling (0x4).
TEST_F(SelectionFixture, ACameraSharingViewportSelectsThroughItsSibling)
{
  HxSrVisRendition& r = *renderer->rendition();
  HxSrVisViewportDef sibling, sharing;
  sibling.flags = 0x4;
  sharing.flags = 0x1;
  r.onViewportAdded(2, sibling);
  r.onViewportAdded(3, sharing);
  // The sibling's order begins with the hidden 21, so 20 alone is reported. Viewport 1's order
  // would have given 22, 20 and 23, and viewport 3 was sent none of its own.
  const std::uint64_t order[] = {21, 20};
  r.onMetafileOrderChanged(2, 0, 0, 0, order, 2);
  EXPECT_EQ(selectAll(0, 0, 3), (std::vector<std::uint64_t>{20}));
  EXPECT_EQ(selectAll(0, 0, 2), (std::vector<std::uint64_t>{20}));
}

// Squares of 10 pixels drawn through the main overlay's scene graph: 30 at the bottom left,
// 31 to its right, 32 at the top left, and 33, hidden, over 30. World units are pixels with
// rows counted up from the bottom; selection rectangles count rows down from the top.
struct SceneGraphSelectionFixture : Fixture
{
  void SetUp() override
  {
    Fixture::SetUp();
    // Set before the viewer meets the client, so that its first frame is already drawn through the
    // scene graph.
    client.useSceneGraph(true);
    viewer = module->createLocalViewer(&side, nullptr);
    viewer->attachWindowContext(&client);
    HxSrVisRendition& r = *viewer->rendition();
    // The events are wrapped in one device update, as a device sends them, and its end gives the
    // frame that the tests read back and select in.
    r.onDeviceUpdateBegin(&client);
    HxSrVisSurfaceDef window = surface;
    window.deviceRect.m_max.x = window.deviceRect.m_max.y = 64;
    r.onSurfaceChanged(window);
    HxSrVisViewportDef vp;
    vp.flags = 0x8;
    r.onViewportAdded(1, vp);
    HxSrVisViewParamsDef view = pixelView();
    // From clip to screen: 32 times the value plus 32, so -1 becomes pixel 0 and 1 becomes pixel
    // 64.
    view.matrices[0] = HxSrVisMatrixMath::scaling(32, 32, 1);
    view.matrices[0](0, 3) = view.matrices[0](1, 3) = 32;
    r.onViewportViewParamsModified(1, view);
    square(30, 5, 5, true);
    square(31, 20, 5, true);
    square(32, 5, 45, true);
    square(33, 5, 5, false);
    const std::uint64_t order[] = {30, 31, 32, 33};
    r.onMetafileOrderChanged(1, 0, 0, 0, order, 4);
    r.onDeviceUpdateEnd(&client, true);
  }
  void square(std::uint64_t id, float x, float y, bool visible)
  {
    auto* stream = new HxSrRndSgStream();
    stream->setDisplayFlags(visible ? 0x1 : 0x0);
    RecordWriter w(*stream);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes,
                            {x, y, 0, x + 10, y, 0, x + 10, y + 10, 0, x, y, 0, x + 10, y + 10, 0, x, y + 10, 0});
    w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
    HxSrVisMetafileDef def;
    def.metafile = stream;
    // With the extents given, the scene graph does not have to measure the stream; other tests
    // leave them out on purpose.
    def.extents = HxGeExtents3d({x, y, 0}, {x + 10, y + 10, 0});
    def.id = id;
    viewer->rendition()->onMetafileAdded(id, def);
  }
  std::vector<std::uint64_t> select(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                                    std::int32_t mode, std::uint32_t flags = 0, std::int32_t answer = 0)
  {
    Reactor reactor;
    reactor.answer = answer;
    HxGsDCRect rect;
    rect.m_min.x = x0, rect.m_min.y = y0, rect.m_max.x = x1, rect.m_max.y = y1;
    HxSrRndLocalRenderer::SelectionInfo info;
    info.m_mode = mode;
    info.m_flags = flags;
    // The batch count is kept beside the ids, because one batch can carry several ids when the hit
    // is nested.
    batches = viewer->select(1, 0, rect, info, &reactor);
    // The spatial tree, not the drawing order, decides the order of the batches.
    std::sort(reactor.ids.begin(), reactor.ids.end());
    return reactor.ids;
  }

  HxRenderHarnessRenditionClient side{nullptr};
  HxRenderHarnessClient client{64, 64};
  // Declared after the clients it works with, so that it is destroyed before them.
  HxSmartPtr<HxSrRndLocalViewer> viewer;
  std::uint32_t batches = 0; // of the last selection
};

TEST_F(SceneGraphSelectionFixture, TheSceneGraphDrawsTheOverlay)
{
  ASSERT_TRUE(client.readBack());
  // The probed points are inside square 30 (5 to 15), inside square 32 (45 to 55 high) and outside
  // all of the squares.
  const auto red = client.pixel(10, 10), top = client.pixel(10, 50), empty = client.pixel(40, 40);
  EXPECT_TRUE(near({red[0], red[1], red[2], red[3]}, {255, 0, 0, 255}));
  EXPECT_TRUE(near({top[0], top[1], top[2], top[3]}, {255, 0, 0, 255}));
  EXPECT_FALSE(near({empty[0], empty[1], empty[2], empty[3]}, {255, 0, 0, 255}));
}

TEST_F(SceneGraphSelectionFixture, ARectangleSelectsWhatLiesInsideOrCrossesItAsTheModeSays)
{
  using Ids = std::vector<std::uint64_t>;
  using Info = HxSrRndLocalRenderer::SelectionInfo;
  // The squares are alike: the scene graph joins them into a union, and a selection still
  // names the metafiles, never the union. Its workers join them beside the frame and may
  // still be at it on a busy machine.
  const HxSrRndBaseLocalRendition& base = *dynamic_cast<HxSrRndLocalViewerImpl&>(*viewer).localRendition();
  base.sceneGraph().tasksQueue().waitQueueProcessing();
  // Without a union the test would pass for the wrong reason, so there has to be at least one.
  ASSERT_GT(base.viewports()[0]->overlayRefs.at(0)->sceneGraph->numUnions(), 0u);
  // Rows 47 to 64 from the top are y 0 to 17 from the bottom. Square 30 spans 5 to 15 both ways
  // and lies wholly inside; mode 1 asks for just that.
  EXPECT_EQ(select(0, 47, 17, 64, 1), (Ids{30})) << "the hidden square over it is never reported";
  EXPECT_EQ(select(0, 0, 17, 20, 1), (Ids{32})) << "rows count down: the top of the window";
  // Mode 0 takes crossings as well: up to x = 25 the rectangle cuts square 31, which spans 20 to
  // 30.
  EXPECT_EQ(select(0, 47, 25, 64, 0), (Ids{30, 31})) << "touching: 31 crosses the rectangle";
  EXPECT_EQ(batches, 2u) << "one batch per metafile without a report-once flag";
  EXPECT_EQ(select(0, 47, 25, 64, 1), (Ids{30})) << "wholly inside: 31 does not count";
  EXPECT_EQ(select(40, 0, 60, 20, 0), Ids{});
  // The size alone is checked, since the spatial tree decides which of the two comes first.
  EXPECT_EQ(select(0, 47, 25, 64, 0, 0, 1).size(), 1u) << "the reactor stops the selection";

  Info set;
  set.m_flags = Info::kSetHighlight;
  viewer->highlightMetafile(31, set);
  EXPECT_EQ(select(0, 47, 25, 64, 0, Info::kHighlightFilter | Info::kNotHighlightedOnly), (Ids{30}));
  EXPECT_EQ(select(0, 47, 25, 64, 0, Info::kHighlightFilter), (Ids{31}));

  // The device's edits of the drawing order reach the scene graph.
  HxSrVisRendition& r = *viewer->rendition();
  // Position 1, one word removed, none inserted: that takes 31 out of 30, 31, 32, 33.
  r.onMetafileOrderChanged(1, 0, 1, 1, nullptr, 0);
  EXPECT_EQ(select(0, 47, 25, 64, 0), (Ids{30})) << "31 left the order";
  const std::uint64_t again[] = {31};
  // Put back at the front, not at its old place, which the walk of the order below shows.
  r.onMetafileOrderChanged(1, 0, 0, 0, again, 1);
  EXPECT_EQ(select(0, 47, 25, 64, 0), (Ids{30, 31})) << "put back";
  Reactor all;
  viewer->selectAll(1, 0, &all, 0);
  EXPECT_EQ(all.ids, (Ids{31, 30, 32})) << "the scene graph's drawing order, the hidden 33 passed over";
  // Deleted without any edit of the drawing order; the scene graph has to drop it by itself.
  r.onMetafileDeleted(30);
  EXPECT_EQ(select(0, 47, 25, 64, 0), (Ids{31})) << "a deleted metafile leaves the scene graph";
  ASSERT_NE(viewer->getViewportData(1), nullptr);
  EXPECT_TRUE(viewer->getViewportData(1)->flags & 0x8) << "visible";
  EXPECT_EQ(viewer->getViewportData(2), nullptr);

  Reactor reactor;
  EXPECT_EQ(viewer->select(9, 0, HxGsDCRect(), Info(), &reactor), 0u);
  EXPECT_EQ(viewer->select(1, 4, HxGsDCRect(), Info(), &reactor), 0u);
  EXPECT_TRUE(reactor.ids.empty()) << "an unknown viewport or overlay selects nothing";
}

// Layer 7 is hidden, layer 8 visible. 31 lies on layer 7 through its group; 30 has its own
// visible layer 8 in the same group, which outranks the group's hidden layer.
// The order the host edits is the scene graph's, not the part of it the last frame drew.
TEST_F(SceneGraphSelectionFixture, OrderEditsCountTheSceneGraphsStreams)
{
  using Ids = std::vector<std::int64_t>;
  auto order = [&] {
    Ids ids;
    for (std::int64_t i = 0; i < viewer->getViewportMetafileOrderLength(1, 0); ++i)
      ids.push_back(viewer->getViewportMetafileOrderElement(1, 0, i));
    return ids;
  };
  // The hidden 33 counts as an element, though no frame draws it.
  EXPECT_EQ(order(), (Ids{30, 31, 32, 33}));
  EXPECT_EQ(viewer->findViewportMetafileOrderElement(1, 0, 32), 2);
  // Each deletion with the insertion after it is a move: 31 goes to the end, then 33 to the front.
  viewer->deleteViewportMetafileOrderElement(1, 0, 31);
  viewer->appendViewportMetafileOrderElement(1, 0, 31);
  EXPECT_EQ(order(), (Ids{30, 32, 33, 31}));
  viewer->deleteViewportMetafileOrderElement(1, 0, 33);
  viewer->prependViewportMetafileOrderElement(1, 0, 33);
  EXPECT_EQ(order(), (Ids{33, 30, 32, 31}));
}

// 34 only plays 35 (a square at x 40 to 50) by its metafile id: the scene graph measures and
// picks it through the rendition's ids.
TEST_F(SceneGraphSelectionFixture, NestedMetafilesAreFoundByTheirMetafileIds)
{
  HxSrVisRendition& r = *viewer->rendition();
  square(35, 40, 5, true);
  auto* outer = new HxSrRndSgStream();
  outer->setDisplayFlags(0x1);
  // The stream has no geometry of its own: one record names metafile 35 by its id.
  RecordWriter(*outer).withU64(kMrMetafile, 35);
  HxSrVisMetafileDef def;
  def.metafile = outer;
  def.id = 34;
  r.onMetafileAdded(34, def); // no extents: the scene graph measures them
  const std::uint64_t order[] = {34};
  // Position 4 is behind the fixture's four metafiles. 35 is left out of the order, so it can be
  // met through 34 alone.
  r.onMetafileOrderChanged(1, 0, 4, 0, order, 1);
  // Rows 44 to 64 are y 0 to 20, around the square at x 40 to 50 and y 5 to 15.
  EXPECT_EQ(select(35, 44, 60, 64, 1), (std::vector<std::uint64_t>{34, 35})) << "the nested hit and its parent";
  EXPECT_EQ(batches, 1u) << "one batch: the path of the hit";
  // 34 was added after the fixture's frame, so another device update is needed to draw it.
  r.onDeviceUpdateBegin(&client);
  r.onDeviceUpdateEnd(&client, true);
  ASSERT_TRUE(client.readBack());
  const auto nested = client.pixel(45, 10);
  EXPECT_TRUE(near({nested[0], nested[1], nested[2], nested[3]}, {255, 0, 0, 255}));
}

// 36 and 37 are block references that each draw block 35 (never in the order itself) twice:
// the scene graph explodes them into members of their own, which a walk of the order reports
// as the references that hold them, each once.
TEST_F(SceneGraphSelectionFixture, AWalkOfTheOrderNamesExplodedBlocksByTheirReferences)
{
  HxSrVisRendition& r = *viewer->rendition();
  square(35, 40, 5, true);
  for (std::uint64_t id : {36u, 37u}) {
    auto* reference = new HxSrRndSgStream();
    reference->setDisplayFlags(0x1 | HxSrRndSgStream::kBlockReference);
    RecordWriter w(*reference);
    // Each reference plays the block at two heights, and 37 lies 5 units to the right of 36. The
    // matrix is popped each time, so the second shift does not add to the first: 36 gives squares
    // at y 5 and 20.
    for (double dy : {0.0, 15.0})
      w.pushTranslation(double(id - 36) * 5, dy).withU64(kMrMetafile, 35).type(kMrPopMatrix);
    HxSrVisMetafileDef def;
    def.metafile = reference;
    def.id = id;
    r.onMetafileAdded(id, def);
  }
  const std::uint64_t order[] = {36, 37};
  r.onMetafileOrderChanged(1, 0, 4, 0, order, 2);
  r.onDeviceUpdateBegin(&client);
  r.onDeviceUpdateEnd(&client, true);
  const HxSrRndBaseLocalRendition& base = *dynamic_cast<HxSrRndLocalViewerImpl&>(*viewer).localRendition();
  // The exploding may still be running on the workers, so the queue has to be empty before the
  // walk.
  base.sceneGraph().tasksQueue().waitQueueProcessing();
  Reactor all;
  viewer->selectAll(1, 0, &all, 0);
  std::sort(all.ids.begin(), all.ids.end());
  // 35 is not named, though its geometry is what is drawn, and 33 is hidden.
  EXPECT_EQ(all.ids, (std::vector<std::uint64_t>{30, 31, 32, 36, 37}));
}

// 38 plays itself beside a square of its own: the scene graph measures, draws and selects it
// to a depth and then stops, instead of recursing until the stack runs out.
TEST_F(SceneGraphSelectionFixture, AMetafileThatPlaysItselfIsMeasuredDrawnAndSelected)
{
  HxSrVisRendition& r = *viewer->rendition();
  auto* stream = new HxSrRndSgStream();
  stream->setDisplayFlags(0x1);
  HxSrVisMetafileDef def;
  def.metafile = stream;
  def.id = 38;
  // Added while still empty: id 38 is known to the rendition before the stream records a call to
  // it.
  r.onMetafileAdded(38, def); // no extents: the scene graph measures them
  {
    RecordWriter w(*stream);
    const auto v =
        w.floats(HxSrVisArrayWrapper::kVertexes, {40, 45, 0, 50, 45, 0, 50, 55, 0, 40, 45, 0, 50, 55, 0, 40, 55, 0});
    w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6).withU64(kMrMetafile, 38);
  }
  const std::uint64_t order[] = {38};
  r.onMetafileOrderChanged(1, 0, 4, 0, order, 1);
  r.onDeviceUpdateBegin(&client);
  r.onDeviceUpdateEnd(&client, true);
  ASSERT_TRUE(client.readBack());
  const auto drawn = client.pixel(45, 50);
  EXPECT_TRUE(near({drawn[0], drawn[1], drawn[2], drawn[3]}, {255, 0, 0, 255}));
  // How often 38 appears in the path depends on the depth at which the recursion stops, so the
  // test just asks for a hit. Rows 5 to 25 are y 39 to 59, around its square at 45 to 55.
  EXPECT_FALSE(select(35, 5, 60, 25, 0).empty());
}

// While the scene graph reports hits, the selected overlay reference is the rendition's
// current one, as during its presentation; afterwards the one before is back.
TEST_F(SceneGraphSelectionFixture, ASelectionMakesItsReferenceCurrentUntilItEnds)
{
  struct Watcher : Reactor
  {
    std::int32_t onSelected(std::uint64_t viewportId, std::uint64_t overlayId,
                            const std::vector<HxSrRndLocalRenderer::SelectionResult>& results, std::uint32_t last,
                            std::uint64_t batch, const HxSrRndLocalRenderer::SelectionInfo& info,
                            HxSrRndLocalRenderer* renderer) override
    {
      // The reference is noted before the base records the batch, while the selection is still
      // running.
      current.push_back(rendition->currentOverlayRef());
      return Reactor::onSelected(viewportId, overlayId, results, last, batch, info, renderer);
    }
    const HxSrRndBaseLocalRendition* rendition = nullptr;
    std::vector<const OverlayRef*> current;
  } watcher;
  const HxSrRndBaseLocalRendition& base = *dynamic_cast<HxSrRndLocalViewerImpl&>(*viewer).localRendition();
  watcher.rendition = &base;
  const OverlayRef* ref = base.viewports()[0]->overlayRefs.at(0).get();
  // Outside a frame and a selection there is no current reference, which makes null the value to
  // be restored.
  ASSERT_EQ(base.currentOverlayRef(), nullptr);
  HxGsDCRect rect;
  rect.m_min.x = 0, rect.m_min.y = 47, rect.m_max.x = 25, rect.m_max.y = 64;
  EXPECT_EQ(viewer->select(1, 0, rect, HxSrRndLocalRenderer::SelectionInfo(), &watcher), 2u);
  // Two batches, one each for 30 and 31, and both see the overlay reference that is being selected
  // in.
  EXPECT_EQ(watcher.current, (std::vector<const OverlayRef*>{ref, ref}));
  EXPECT_EQ(base.currentOverlayRef(), nullptr);
}

// A worker that applies a union holds the scene graph's streams lock while it registers the
// union's stream with the rendition. The rendition's teardown walks its registry under the
// registry's lock: it must not wait for the streams lock there, or both wait for ever.
TEST_F(SceneGraphSelectionFixture, TeardownNeverWaitsForTheStreamsLockUnderTheRegistrysLock)
{
  const HxSrRndBaseLocalRendition& base = *dynamic_cast<HxSrRndLocalViewerImpl&>(*viewer).localRendition();
  HxSrRndSgSceneGraphGlobal& manager = base.sceneGraph();
  // The workers must be idle first, so that the thread below is the one holder of the streams
  // lock.
  manager.tasksQueue().waitQueueProcessing();
  // The locks lock as they do while workers run; this thread stands in for a worker.
  HxSrRndSgMtContext& context = manager.mtContext();
  context.setLockMask(~0u);
  context.setFlags(std::uint8_t(context.flags() | HxSrVisMtContext::kLockingOn));
  // The promise makes the order certain: the teardown starts when the worker already holds the
  // streams lock.
  std::promise<void> holding;
  std::thread worker([&] {
    const HxSrVisAutoLock streams(manager.streamsLock());
    holding.set_value();
    // Meanwhile the teardown reaches the registry and the streams lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // This lookup needs the registry while the streams lock is held. If the teardown waited for
    // the streams lock with the registry locked, neither thread could go on, and the test would
    // hang instead of failing.
    EXPECT_TRUE(base.metafileIdToMetafilePtr(30));
  });
  holding.get_future().wait();
  // Drops the fixture's reference and so starts the teardown on this thread.
  viewer = HxSmartPtr<HxSrRndLocalViewer>();
  worker.join();
}

TEST_F(SceneGraphSelectionFixture, MetafilesOnHiddenLayersAreNeitherDrawnNorSelected)
{
  HxSrVisRendition& r = *viewer->rendition();
  HxSrVisLayerDef visible;
  visible.flags = 0x1;
  // A default layer definition has no visible flag, so layer 7 starts hidden.
  r.onLayerAdded(7, HxSrVisLayerDef());
  r.onLayerAdded(8, visible);
  r.onGroupAdded(2);
  const std::uint64_t members[] = {30, 31};
  r.onGroupMetafilesAttached(2, members, 2);
  HxSrVisPropertyDef layer;
  layer.type = HxSrVisPropertyDef::kLayer;
  layer.id = 7;
  r.onGroupPropertyAttached(2, layer);
  layer.id = 8;
  r.onMetafilePropertyAttached(30, layer);
  r.onDeviceUpdateBegin(&client);
  r.onDeviceUpdateEnd(&client, true);
  ASSERT_TRUE(client.readBack());
  // (10, 10) is inside square 30 and (25, 10) inside 31, so the frame and the selection are
  // checked against the same two squares.
  const auto own = client.pixel(10, 10), grouped = client.pixel(25, 10);
  EXPECT_TRUE(near({own[0], own[1], own[2], own[3]}, {255, 0, 0, 255}));
  EXPECT_FALSE(near({grouped[0], grouped[1], grouped[2], grouped[3]}, {255, 0, 0, 255}));
  EXPECT_EQ(select(0, 47, 25, 64, 0), (std::vector<std::uint64_t>{30}));

  // Shown in this viewport only: the viewport's override of the layer's properties.
  r.onLayerVpDepPropsOverride(7, 1, true, 0x1);
  EXPECT_EQ(select(0, 47, 25, 64, 0), (std::vector<std::uint64_t>{30, 31}));
}

TEST_F(SceneGraphSelectionFixture, SceneDepthIsRecomputedFromTheVisibleMetafiles)
{
  HxSrVisRendition& r = *viewer->rendition();
  HxSrVisExtentsDef stale;
  // Far larger than the scene, so that a result left over from before cannot be taken for a
  // computed one.
  stale.extents[0] = HxGeExtents3d({-100, -100, -100}, {100, 100, 100});
  r.onOverlayExtentsOverride(1, 0, stale);
  auto scene = [&] { return viewer->getOverlayExtents(1, 0)->extents[0]; };
  auto expectScene = [&](const HxGePoint3d& lo, const HxGePoint3d& hi) {
    EXPECT_TRUE(scene().minPoint().isEqualTo(lo) && scene().maxPoint().isEqualTo(hi))
        << scene().minPoint().x << "," << scene().minPoint().y << " " << scene().maxPoint().x << ","
        << scene().maxPoint().y;
  };
  EXPECT_TRUE(viewer->recomputeSceneDepth(1));
  // The union of 30 (5 to 15 both ways), 31 (x 20 to 30) and 32 (y 45 to 55).
  expectScene({5, 5, 0}, {30, 55, 0}); // the hidden square 33 lies inside anyway
  viewer->getMetafileData(32)->setDisplayFlags(0x0);
  EXPECT_TRUE(viewer->recomputeSceneDepth(1));
  // Without 32 the top falls from 55 to 15: the extents are computed anew and can shrink.
  expectScene({5, 5, 0}, {30, 15, 0});
  viewer->getMetafileData(30)->setDisplayFlags(0x0);
  viewer->getMetafileData(31)->setDisplayFlags(0x0);
  EXPECT_TRUE(viewer->recomputeSceneDepth(1));
  expectScene({5, 5, 0}, {30, 15, 0}); // nothing visible: the extents stay
  EXPECT_TRUE(viewer->recomputeSceneDepth(9)) << "a missing viewport changes nothing";
}

TEST_F(SelectionFixture, AnOverlayWithoutASceneGraphSelectsNothingInARectangle)
{
  Reactor reactor;
  HxGsDCRect all;
  // No window was attached and no frame drawn, so the overlay has no scene graph to search; a
  // rectangle over 64 by 64 pixels makes sure that its size is not the reason.
  all.m_max.x = all.m_max.y = 64;
  EXPECT_EQ(renderer->select(1, 0, all, HxSrRndLocalRenderer::SelectionInfo(), &reactor), 0u);
  EXPECT_TRUE(reactor.ids.empty());
}

TEST_F(Fixture, CamerasAndExtentsFollowTheViewportOrTheOverlaysOverride)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxSmartPtr<HxSrRndLocalRenderer> renderer = module->createLocalRenderer(&side, nullptr);
  HxSrVisRendition& r = *renderer->rendition();
  r.onViewportAdded(1, HxSrVisViewportDef());
  r.onViewportViewParamsModified(1, pixelView());
  r.onOverlayAdded(5, HxSrVisOverlayDef());
  HxSrVisViewParamsDef own = pixelView();
  // One scale is changed to 0.5 so the overlay's view can be told from the viewport's 2/64 by a
  // single number.
  own.matrices[2](0, 0) = 0.5;
  r.onOverlayViewParamsOverride(1, 5, true, own);
  const HxSrVisViewParamsDef* main = cameraViewParams(renderer->getCamera(1, 0));
  ASSERT_NE(main, nullptr);
  EXPECT_DOUBLE_EQ(main->matrices[2](0, 0), 2.0 / 64) << "the viewport's view";
  const HxSrVisViewParamsDef* overridden = cameraViewParams(renderer->getCamera(1, 5));
  ASSERT_NE(overridden, nullptr);
  EXPECT_DOUBLE_EQ(overridden->matrices[2](0, 0), 0.5) << "the overlay's own view";
  // The same view is sent along with the end of the override and must be disregarded.
  r.onOverlayViewParamsOverride(1, 5, false, own);
  EXPECT_DOUBLE_EQ(cameraViewParams(renderer->getCamera(1, 5))->matrices[2](0, 0), 2.0 / 64)
      << "back to the viewport's once the override ends";
  EXPECT_EQ(renderer->getCamera(2, 0), nullptr);
  EXPECT_EQ(renderer->getCamera(1, 9), nullptr);

  HxSrVisExtentsDef extents;
  extents.extents[0] = HxGeExtents3d(HxGePoint3d(1, 2, 3), HxGePoint3d(4, 5, 6));
  r.onOverlayExtentsOverride(1, 5, extents);
  const HxSrVisExtentsDef* held = renderer->getOverlayExtents(1, 5);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->extents[0].maxPoint(), HxGePoint3d(4, 5, 6));
  EXPECT_EQ(renderer->getOverlayExtents(3, 5), nullptr);
}

// Layer, extension-object, overlay-view and partial-update events reach the wrapped rendition.
TEST_F(Fixture, AnOverlayCameraFollowsTheViewportWhileItsOverridingViewIsTheViewports)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxSmartPtr<HxSrRndLocalViewer> viewer = module->createLocalViewer(&side, nullptr);
  HxSrVisRendition& r = *viewer->rendition();
  HxSrVisViewParamsDef view = pixelView();
  // A view from 10 units above the target, with unit axes, gives each row below a base to change
  // in one point.
  view.axes[0] = {1, 0, 0};
  view.axes[1] = {0, 1, 0};
  view.axes[2] = {0, 0, 1};
  view.origin = {0, 0, 10};
  view.secondPoint = {0, 0, 0};
  r.onViewportAdded(1, HxSrVisViewportDef());
  r.onViewportViewParamsModified(1, view);
  r.onOverlayAdded(5, HxSrVisOverlayDef());
  // 0x2 is the camera flag that says it follows its owner.
  auto follows = [&] { return (cameraFlags(viewer->getCamera(1, 5)) & 0x2) != 0; };
  struct Row
  {
    const char* change;
    std::function<void(HxSrVisViewParamsDef&)> apply;
    bool follows;
  };
  // The projection and the axis lengths do not count, but directions, position and target do: (0,
  // 0, 3) points the same way as (0, 0, 1), while (-1, 0, 0) is the opposite of (1, 0, 0).
  const Row rows[] = {
      {"the same view", [](HxSrVisViewParamsDef&) {}, true},
      {"another projection only", [](HxSrVisViewParamsDef& v) { v.matrices[2](0, 0) = 0.5; }, true},
      {"longer axes",
       [](HxSrVisViewParamsDef& v) {
         v.axes[2] = {0, 0, 3};
       },
       true},
      {"a reversed axis",
       [](HxSrVisViewParamsDef& v) {
         v.axes[0] = {-1, 0, 0};
       },
       false},
      {"another position",
       [](HxSrVisViewParamsDef& v) {
         v.origin = {0, 0, 11};
       },
       false},
      {"another target",
       [](HxSrVisViewParamsDef& v) {
         v.secondPoint = {1, 0, 0};
       },
       false},
  };
  for (const Row& row : rows) {
    // Every row starts from the viewport's view again, so the changes do not add up.
    HxSrVisViewParamsDef own = view;
    row.apply(own);
    r.onOverlayViewParamsOverride(1, 5, true, own);
    EXPECT_EQ(follows(), row.follows) << row.change;
  }
  // Sets the mark first; the ending event then carries an empty view, which differs from the
  // viewport's and would clear the mark if it were compared.
  r.onOverlayViewParamsOverride(1, 5, true, view);
  r.onOverlayViewParamsOverride(1, 5, false, HxSrVisViewParamsDef());
  EXPECT_TRUE(follows()) << "ending the override leaves the mark";
  EXPECT_FALSE(cameraFlags(viewer->getCamera(1, 0)) & 0x2) << "the main overlay is not marked";
  r.onOverlayViewParamsOverride(2, 5, true, view); // no such viewport: nothing
  EXPECT_EQ(viewer->getCamera(2, 5), nullptr);
}

TEST(LocalRenderer, RedirectionPassesEveryEventOn)
{
  struct Recording : HxSrVisRendition
  {
    // The recorder lives on the stack, so counting references must do nothing.
    void addRef() override {}
    void release() override {}
    bool isContextCreated() const override { return false; }
    void makeCurrentContext(HxSrVisRenderClient*) override {}
    void finalizeCurrentContext(HxSrVisRenderClient*) override {}
    void onLayerFadingChanged(std::uint64_t, bool) override { calls.push_back("layer fading"); }
    void onLayerPropertyAttached(std::uint64_t, const HxSrVisPropertyDef&) override
    {
      calls.push_back("layer property attached");
    }
    void onLayerPropertyDetached(std::uint64_t, HxSrVisPropertyDef::PropertyType) override
    {
      calls.push_back("layer property detached");
    }
    void onLayerVpDepPropsOverride(std::uint64_t, std::uint64_t, bool, std::uint16_t) override
    {
      calls.push_back("layer viewport props");
    }
    void onExtensionObjectAdded(std::uint64_t, HxRxObject*) override { calls.push_back("object added"); }
    void onExtensionObjectDeleted(std::uint64_t) override { calls.push_back("object deleted"); }
    void onExtensionObjectVisibilityChanged(std::uint64_t, bool) override { calls.push_back("object visibility"); }
    void onOverlayViewParamsOverride(std::uint64_t, std::uint64_t, bool, const HxSrVisViewParamsDef&) override
    {
      calls.push_back("overlay view");
    }
    void onPartialUpdateList(std::uint64_t, std::uint64_t, const std::uint64_t*, std::uint32_t) override
    {
      calls.push_back("partial list");
    }
    void onPartialUpdateDirectInvocation(HxSrVisDirectRenderPartialUpdateInvocation*,
                                         HxSrVisRenderDataDirectAccessor*) override
    {
      calls.push_back("direct invocation");
    }
    void querySnapshot(std::uint8_t*, std::int64_t, std::int64_t, std::int64_t, std::int64_t) override
    {
      calls.push_back("snapshot");
    }
    std::vector<std::string> calls;
  } target;
  // The using declaration makes `setTargets` public for the test.
  struct Redirection : HxSrVisRenditionRedir
  {
    void addRef() override {}
    void release() override {}
    using HxSrVisRenditionRedir::setTargets;
  } redirection;
  // Both targets are the same recorder, so an event that went to both would show up twice in the
  // list.
  redirection.setTargets(&target, &target);
  redirection.onLayerFadingChanged(1, true);
  redirection.onLayerVpDepPropsOverride(1, 2, true, 3);
  redirection.onLayerPropertyAttached(1, HxSrVisPropertyDef());
  redirection.onLayerPropertyDetached(1, HxSrVisPropertyDef::kName);
  redirection.onExtensionObjectAdded(4, nullptr);
  redirection.onExtensionObjectVisibilityChanged(4, false);
  redirection.onExtensionObjectDeleted(4);
  redirection.onOverlayViewParamsOverride(1, 5, true, HxSrVisViewParamsDef());
  redirection.onPartialUpdateList(1, 5, nullptr, 0);
  redirection.onPartialUpdateDirectInvocation(nullptr, nullptr);
  redirection.querySnapshot(nullptr, 0, 0, 1, 1);
  // The list checks order and number as well as names: eleven calls, each recorded once.
  EXPECT_EQ(target.calls,
            (std::vector<std::string>{"layer fading", "layer viewport props", "layer property attached",
                                      "layer property detached", "object added", "object visibility", "object deleted",
                                      "overlay view", "partial list", "direct invocation", "snapshot"}));
}

TEST(LocalRenderer, RedirectionWithoutTargetsIsHarmless)
{
  // Created without a rendition host, so events have nowhere to go and queries answer with
  // defaults: all bits set for an id, false for a state.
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
    // Reached when no exception came; without it a missing refusal would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const HxError& e) {
    EXPECT_EQ(long(e.code()), 296);
  }
  // The device update opened above is still running and has to be closed by the test, since the
  // refused call left it alone.
  viewer->rendition()->onDeviceUpdateEnd(&client, false);
  EXPECT_FALSE(viewer->rendition()->isWithinDeviceUpdate());
  viewer->detachWindowContext();
}

TEST_F(Fixture, CoordinateSpaceTransformsFollowTheViewportsCamera)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxSmartPtr<HxSrRndLocalRenderer> renderer = module->createLocalRenderer(&side, nullptr);
  HxSrVisRendition& r = *renderer->rendition();
  HxSrVisSurfaceDef surface64;
  surface64.deviceRect.m_max.x = surface64.deviceRect.m_max.y = 64;
  r.onSurfaceChanged(surface64);
  r.onViewportAdded(1, HxSrVisViewportDef());
  // World to eye: a shift; eye to clip: half scale with a depth offset of 0.25; clip to
  // screen: 32 pixels a unit about the centre of the 64-pixel surface.
  HxSrVisViewParamsDef vp;
  vp.matrices[1] = HxGeMatrix3d::translation(HxGeVector3d(-10, -20, -30));
  vp.matrices[2] = HxSrVisMatrixMath::scaling(0.5, 0.5, 0.5);
  vp.matrices[2](2, 3) = 0.25;
  vp.matrices[0] = HxSrVisMatrixMath::scaling(32, 32, 1);
  vp.matrices[0](0, 3) = vp.matrices[0](1, 3) = 32;
  r.onViewportViewParamsModified(1, vp);

  using CS = HxSrRndLocalRenderer;
  struct Row
  {
    std::uint64_t viewport, overlay;
    CS::CoordinatesSystem source, target;
    bool native;
    HxGePoint3d in, out;
  };
  // World (12, 22, 34) less the shift is eye (2, 2, 4). Halved, with 0.25 added to the depth, it
  // is clip (1, 1, 2.25), and 32 * 1 + 32 gives 64 for x and y. The native depth keeps the 0.25.
  const HxGePoint3d world(12, 22, 34), eye(2, 2, 4);
  // Window rows count from the top: y = 64 - 32 * (-y_clip) - 32; depth less the offset.
  const HxGePoint3d window(64, 64, 2), native(64, 64, 2.25);
  // The rows go through both directions, so the inverse is checked too. A source equal to the
  // target, an unknown overlay and an unknown viewport give the identity: the point comes back as
  // it went in.
  const Row rows[] = {
      {1, 0, CS::kWorldSpace, CS::kScreenSpace, false, world, window},
      {1, 0, CS::kWorldSpace, CS::kScreenSpace, true, world, native},
      {1, 0, CS::kEyeSpace, CS::kScreenSpace, false, eye, window},
      {1, 0, CS::kScreenSpace, CS::kWorldSpace, false, window, world},
      {1, 0, CS::kScreenSpace, CS::kEyeSpace, true, native, eye},
      {1, 0, CS::kWorldSpace, CS::kEyeSpace, false, world, eye},
      {1, 0, CS::kEyeSpace, CS::kWorldSpace, false, eye, world},
      {1, 0, CS::kWorldSpace, CS::kWorldSpace, false, world, world},
      {1, 3, CS::kWorldSpace, CS::kScreenSpace, false, world, world}, // no such overlay
      {9, 0, CS::kWorldSpace, CS::kScreenSpace, false, world, world}, // no such viewport
  };
  for (const Row& row : rows) {
    const HxGePoint3d out =
        renderer->coordinateSpaceTransform(row.viewport, row.overlay, row.source, row.target, row.native)
            .transformPoint(row.in);
    EXPECT_NEAR(out.x, row.out.x, 1e-9) << row.source << " to " << row.target << " native " << row.native;
    EXPECT_NEAR(out.y, row.out.y, 1e-9) << row.source << " to " << row.target << " native " << row.native;
    EXPECT_NEAR(out.z, row.out.z, 1e-9) << row.source << " to " << row.target << " native " << row.native;
  }
}

TEST_F(Fixture, StateBranchOwnersAndNestedBranches)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxSmartPtr<HxSrRndLocalRenderer> renderer = module->createLocalRenderer(&side, nullptr);
  auto* impl = dynamic_cast<HxSrRndLocalRendererImpl*>(renderer.get());
  ASSERT_TRUE(impl);
  HxSrRndBaseLocalRendition& r = *impl->localRendition();
  HxSrVisStateBranchDef parent;
  // 3 and 4 get the same owner further down, so the order of this list decides which of them is
  // found.
  parent.childIds = {2, 3, 4};
  r.onStateBranchAdded(1, parent);
  for (std::uint64_t id : {2, 3, 4})
    r.onStateBranchAdded(id, HxSrVisStateBranchDef());
  r.onStateBranchPropertyAttached(1, HxSrRndBaseLocalRendition::kPropertyOwner, 50);
  r.onStateBranchPropertyAttached(3, HxSrRndBaseLocalRendition::kPropertyOwner, 70);
  r.onStateBranchPropertyAttached(4, HxSrRndBaseLocalRendition::kPropertyOwner, 70);
  EXPECT_EQ(renderer->getStateBranchOwner(1), 50u);
  EXPECT_EQ(renderer->getStateBranchOwner(9), 0u);
  EXPECT_EQ(renderer->getNestedStateBranch(1, 70), 3) << "the first child in the definition's order";
  // Branch 2 has no owner and therefore answers to owner 0.
  EXPECT_EQ(renderer->getNestedStateBranch(1, 0), 2);
  EXPECT_EQ(renderer->getNestedStateBranch(1, 80), -1);
  EXPECT_EQ(renderer->getNestedStateBranch(9, 70), -1);
  HxSrVisStateBranchDef modified;
  modified.markers = {5, 6};
  // The flags say which parts were sent: not the children, but the markers. The empty child list
  // in the definition must therefore not replace the one that is held.
  r.onStateBranchModified(1, modified, false, true);
  const HxSrVisStateBranchDef* def = renderer->getStateBranchDef(1);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->markers, (std::vector<std::uint64_t>{5, 6}));
  EXPECT_EQ(def->childIds, (std::vector<std::uint64_t>{2, 3, 4})) << "the children were not sent again";
  EXPECT_EQ(renderer->getStateBranchDef(9), nullptr);
}

// A green square in window pixels, counting its builds.
class SquareTransient : public HxSrRndLocalTransient
{
public:
  void buildMetafile(HxSrVisMetafileBuilder& builder, HxSrRndLocalRenderer&) override
  {
    // The count is how tests tell a metafile that was kept from one built again.
    ++builds;
    HxSrVisColorRGBA green;
    green.green = green.alpha = 255;
    builder.setColor(green);
    // Two triangles of a square from 44 to 60; its centre (52, 52) is the pixel probed later, and
    // 60 the extents' maximum.
    const HxGePoint3d square[] = {{44, 44, 0}, {60, 44, 0}, {60, 60, 0}, {44, 44, 0}, {60, 60, 0}, {44, 60, 0}};
    builder.wcsGeometry()->triangle(6, square, HxSrVisGeometryDraw::kTriangles);
  }
  int builds = 0;
};

HxSmartPtr<SquareTransient> transient(std::uint16_t flags)
{
  HxSmartPtr<SquareTransient> t = HxRxObjectImpl<SquareTransient>::createObject();
  t->flags = flags;
  return t;
}

TEST_F(Fixture, TransientsAreDrawnOverTheMainOverlayUntilDetached)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxRenderHarnessClient client(64, 64);
  HxSmartPtr<HxSrRndLocalViewer> viewer = openViewer(side, client);
  auto* impl = dynamic_cast<HxSrRndLocalViewerImpl*>(viewer.get());
  // Asking with false does not create the manager; the first call with true does, and the next one
  // returns the same object.
  EXPECT_EQ(impl->transientManager(false), nullptr);
  HxSrRndLocalTransientManagerImpl* manager = impl->transientManager(true);
  EXPECT_EQ(impl->transientManager(true), manager);
  auto square = transient(0);
  HxSrRndLocalTransientManager& host = *manager; // what a host holds
  host.attachTransient(1, square.get());
  auto probe = [&] {
    viewer->update(&client);
    EXPECT_TRUE(client.readBack());
    auto p = client.pixel(52, 52);
    return Pixel{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(near(probe(), kGreen));
  EXPECT_EQ(square->builds, 1);
  EXPECT_TRUE(near(probe(), kGreen)) << "kept between frames";
  EXPECT_EQ(square->builds, 1) << "a valid transient is not built again";
  HxGeExtents3d extents;
  manager->getExtents(1, extents);
  EXPECT_NEAR(extents.maxPoint().x, 60, 1e-9);
  manager->detachTransient(square.get());
  EXPECT_TRUE(near(probe(), {0x40, 0x30, 0x20, 255})) << "the background again";
  // Detaching clears the transient's pointer to the manager, so the transient is not left pointing
  // at one it no longer belongs to.
  EXPECT_EQ(square->manager, nullptr);
  viewer->detachWindowContext();
}

// A window that notes what the viewer's main overlay spans each time the frame asks its size.
struct ExtentsProbingClient : HxRenderHarnessClient
{
  using HxRenderHarnessClient::HxRenderHarnessClient;
  int outputWindowWidth() const override
  {
    if (const HxSrVisExtentsDef* extents = viewer ? viewer->getOverlayExtents(1, 0) : nullptr)
      seenMaxX.push_back(extents->extents[0].maxPoint().x);
    // The probe adds to the query and does not change its answer: the real width is passed on.
    return HxRenderHarnessClient::outputWindowWidth();
  }
  // Null until the test sets it, so that the frames and events before that leave no samples.
  HxSrRndLocalViewer* viewer = nullptr;
  // Mutable, as the samples are taken in a const query.
  mutable std::vector<double> seenMaxX;
};

TEST_F(Fixture, TransientsWidenTheMainOverlaysSceneForTheFrameOf3DViews)
{
  HxRenderHarnessRenditionClient side(module.get());
  ExtentsProbingClient client(64, 64);
  HxSmartPtr<HxSrRndLocalViewer> viewer = openViewer(side, client);
  HxSrVisRendition& r = *viewer->rendition();
  ASSERT_NE(viewer->getOverlayExtents(1, 0), nullptr);
  HxSrVisExtentsDef scene;
  // The scene ends at x = 10 and the transient at 60, so the value seen during the frame tells
  // whether the two were united.
  scene.extents[0] = HxGeExtents3d(HxGePoint3d(0, 0, 0), HxGePoint3d(10, 10, 0));
  r.onOverlayExtentsOverride(1, 0, scene);
  auto square = transient(0);
  dynamic_cast<HxSrRndLocalViewerImpl*>(viewer.get())->transientManager(true)->attachTransient(1, square.get());
  client.viewer = viewer.get();
  auto frameSaw60 = [&] {
    client.seenMaxX.clear();
    viewer->update(&client);
    // Checked after every frame: the widened extents are for the frame alone and must not stay in
    // the overlay.
    EXPECT_EQ(viewer->getOverlayExtents(1, 0)->extents[0].maxPoint().x, 10.0) << "restored after the frame";
    // Asks for one sample of 60 at least, since the window's size may also be queried while the
    // extents are not widened.
    return std::count(client.seenMaxX.begin(), client.seenMaxX.end(), 60.0) > 0;
  };
  EXPECT_FALSE(frameSaw60()) << "a 2D view keeps its scene";
  viewer->setRenderMode(1, 5);
  EXPECT_TRUE(frameSaw60()) << "a 3D view's scene takes in the transient";
  viewer->detachWindowContext();
}

TEST(LocalTransientManager, TransientsAreBuiltOncePerViewportOrSharedOrEveryUpdate)
{
  struct Row
  {
    const char* name;
    std::uint16_t flags;
    std::vector<int> buildsPerUpdate; // after each of three updates, the second after an invalidate
  };
  // Two viewports hold the transient. Static: two builds, two more after the invalidation, none at
  // the third update. Shared: one metafile serves both, so 1 and then 2. Dynamic: two at each
  // update, 6 in all.
  const Row rows[] = {
      {"static: once per viewport, again after invalidating", 0, {2, 4, 4}},
      {"shared: once for both viewports", HxSrRndLocalTransient::kShared, {1, 2, 2}},
      {"dynamic: every viewport at every update", HxSrRndLocalTransient::kDynamic, {2, 4, 6}},
  };
  HxSmartPtr<HxSrRndLocalRendererImpl> renderer = HxRxObjectImpl<HxSrRndLocalRendererImpl>::createObject();
  // A rendition without GL is enough, because building transients draws nothing.
  HxSmartPtr<HxSrRndBaseLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A manager per row, so that no viewport entry or pending change is carried into the next one.
    HxSrRndLocalTransientManagerImpl manager;
    auto t = transient(row.flags);
    manager.attachTransient(1, t.get());
    manager.attachTransient(2, t.get());
    manager.attachTransient(2, t.get()); // twice: nothing
    EXPECT_TRUE(manager.update(*renderer, *rendition));
    EXPECT_EQ(t->builds, row.buildsPerUpdate[0]);
    // Marks the transient in both viewports, so the static one is built twice again.
    manager.invalidateTransient(t.get());
    manager.update(*renderer, *rendition);
    EXPECT_EQ(t->builds, row.buildsPerUpdate[1]);
    EXPECT_EQ(manager.update(*renderer, *rendition), bool(row.flags & HxSrRndLocalTransient::kDynamic))
        << "nothing to do answers false";
    EXPECT_EQ(t->builds, row.buildsPerUpdate[2]);
  }
  HxSrRndLocalTransientManagerImpl manager;
  HxGeExtents3d untouched(HxGePoint3d(1, 2, 3), HxGePoint3d(4, 5, 6));
  // Viewport 7 has no transient. Neither call may create an entry for it, or the update further
  // down would find something to report.
  manager.invalidate(7);
  manager.getExtents(7, untouched);
  EXPECT_EQ(untouched.maxPoint(), HxGePoint3d(4, 5, 6)) << "a viewport without transients adds nothing";
  manager.detachAll();
  EXPECT_FALSE(manager.update(*renderer, *rendition)) << "no entry is left behind";

  // A static transient leaving a viewport takes nothing from a dynamic one there.
  auto still = transient(0), moving = transient(HxSrRndLocalTransient::kDynamic);
  manager.attachTransient(3, still.get());
  manager.attachTransient(3, moving.get());
  manager.update(*renderer, *rendition);
  manager.detachTransient(3, still.get());
  // Three updates in all: the dynamic transient is built at each, 3 times; the static one at the
  // first alone. If the detaching had lowered the count of dynamic transients, the rebuilding
  // would have stopped.
  manager.update(*renderer, *rendition);
  EXPECT_TRUE(manager.update(*renderer, *rendition));
  EXPECT_EQ(moving->builds, 3) << "still rebuilt at every update";
  EXPECT_EQ(still->builds, 1);
}

TEST_F(Fixture, ViewerRenderModesLightShadedViewportsAndSetTheBackground)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxRenderHarnessClient client(64, 64);
  HxSmartPtr<HxSrRndLocalViewer> viewer = openViewer(side, client);
  HxSrVisRendition& r = *viewer->rendition();
  // Half the light's strength from straight ahead, no ambient light.
  HxSrVisLightDef light;
  // The light shines along -z and the normals point along +z, straight at it, so a white face gets
  // the full 0.5: 255 * 0.5 is about 128.
  light.direction = HxGeVector3d(0, 0, -1);
  light.values[0] = light.values[1] = light.values[2] = 0.5f;
  light.values[4] = 1;
  light.flags = 1;
  r.onViewportDefaultLightsChanged(1, true, &light, 1);
  auto* container = new HxSrVisMetafileContainer();
  container->setDisplayFlags(0x1);
  {
    RecordWriter w(*container);
    const auto v =
        w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0, 64, 0, 0, 64, 64, 0, 0, 0, 0, 64, 64, 0, 0, 64, 0});
    std::vector<float> normals;
    for (int i = 0; i < 6; ++i)
      normals.insert(normals.end(), {0, 0, 1});
    const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normals);
    // The records ask for lighting themselves; the render mode decides whether the viewport grants
    // it.
    w.color(255, 255, 255).withU8(kMrEnableOpt, kAttrLighting).enableArray(kArrVertexes, v);
    w.enableArray(kArrPrimaryNormals, n).drawArrays(kPrimTriangles, 0, 6);
  }
  HxSrVisMetafileDef def;
  def.metafile = container;
  def.id = 20;
  r.onMetafileAdded(20, def);
  viewer->appendViewportMetafileOrderElement(1, 0, 20);
  auto centre = [&] {
    viewer->update(&client);
    EXPECT_TRUE(client.readBack());
    auto p = client.pixel(32, 32);
    return Pixel{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(near(centre(), kWhite)) << "a 2D viewport draws no lighting";
  viewer->setRenderMode(1, 4);
  EXPECT_TRUE(near(centre(), {128, 128, 128, 255})) << "smooth shading lights the face";
  viewer->setRenderMode(1, 1);
  EXPECT_TRUE(near(centre(), kWhite)) << "a wireframe draws no lighting";

  // The known modes are 0 to 6; each must read back as it was set.
  for (std::int32_t mode = 0; mode <= 6; ++mode) {
    viewer->setRenderMode(1, mode);
    EXPECT_EQ(viewer->renderMode(1), mode);
  }
  // The loop ended at 6, so that is the mode 7 must leave in place.
  viewer->setRenderMode(1, 7);
  EXPECT_EQ(viewer->renderMode(1), 6) << "an unknown mode changes nothing";
  EXPECT_EQ(viewer->renderMode(9), -1);

  viewer->setBackgroundColor(0x0000FF);
  EXPECT_EQ(viewer->backgroundColor(), 0x0000FFu);
  // The white face covers the whole window and has to go before the background can be seen at its
  // centre.
  r.onMetafileDeleted(20);
  EXPECT_TRUE(near(centre(), kRed)) << "the new background";
  viewer->detachWindowContext();
}

TEST_F(Fixture, ANewBackgroundRedrawsTheViewportsWithNoOtherEvent)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxRenderHarnessClient client(64, 64);
  HxSmartPtr<HxSrRndLocalViewer> viewer = openViewer(side, client);
  HxSrVisRendition& r = *viewer->rendition();
  auto* container = new HxSrVisMetafileContainer();
  container->setDisplayFlags(0x1);
  scene(*container);
  HxSrVisMetafileDef def;
  def.metafile = container;
  def.id = 20;
  r.onMetafileAdded(20, def);
  viewer->appendViewportMetafileOrderElement(1, 0, 20);
  auto probe = [&](int x, int y) {
    viewer->update(&client);
    EXPECT_TRUE(client.readBack());
    auto p = client.pixel(x, y);
    return Pixel{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(near(probe(10, 10), {0, 128, 255, 255}));
  // Colours hold red in the low byte: 0x0000FF is red and 0xFF0000 blue.
  const struct
  {
    std::uint32_t background;
    Pixel expected;
  } cases[] = {{0x0000FF, kRed}, {0x00FF00, kGreen}, {0xFF0000, kBlue}};
  // (60, 4) is outside the square (0 to 40) and the triangle (y from 20), so it shows the
  // background, while (10, 10) shows that the geometry was drawn again as well.
  for (const auto& c : cases) {
    viewer->setBackgroundColor(c.background);
    EXPECT_TRUE(near(probe(60, 4), c.expected)) << std::hex << c.background;
    EXPECT_TRUE(near(probe(10, 10), {0, 128, 255, 255})) << "the square drawn again over it";
  }
  viewer->resize(HxGsDCRect{{0, 0}, {64, 64}});
  EXPECT_TRUE(near(probe(60, 4), kBlue)) << "a resize keeps the background";
  viewer->detachWindowContext();
}

// A window pixel and the viewport picked there.
struct PickRow
{
  std::int64_t x, y; // rows from the top
  std::int64_t viewport;
};

TEST_F(Fixture, PickedViewportIsTheLastVisibleOneUnderThePixel)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxRenderHarnessClient client(64, 64);
  HxSmartPtr<HxSrRndLocalViewer> viewer = openViewer(side, client);
  HxSrVisRendition& r = *viewer->rendition();
  HxSrVisViewportDef upperRight;
  upperRight.flags = 0x8;
  // Corners as fractions from the bottom left: viewport 2 takes x and y from 32 to 64, which is
  // rows 0 to 32 counted from the top.
  upperRight.corners[0] = upperRight.corners[1] = 0.5;
  r.onViewportAdded(2, upperRight);
  HxSrVisViewportDef sibling; // shares a camera: never picked
  sibling.flags = 0x8 | 0x4;
  r.onViewportAdded(3, sibling);
  viewer->update(&client); // the window's size
  // (48, 10) lies in viewports 1, 2 and 3. The last one would be 3, but its 0x4 rules it out, so 2
  // is picked. (48, 50) is below viewport 2, and the last two points are outside the window.
  const PickRow rows[] = {{48, 10, 2}, {48, 50, 1}, {10, 10, 1}, {100, 10, -1}, {10, -5, -1}};
  for (const PickRow& row : rows)
    EXPECT_EQ(viewer->pickViewport(row.x, row.y), row.viewport) << row.x << ", " << row.y;
  r.onViewportVisibilityChanged(2, false);
  EXPECT_EQ(viewer->pickViewport(48, 10), 1) << "a hidden viewport is passed over";
  viewer->detachWindowContext();
}

// A viewer's own records, for checks on what its operations leave in the rendition.
ViewportRec* viewportRecord(HxSrRndLocalViewer& viewer, std::uint64_t id)
{
  return static_cast<HxSrRndLocalViewerImpl&>(viewer).localRendition()->findViewport(id);
}

// A top view of the window's square, one world unit per pixel.
HxSrVisViewParamsDef topView()
{
  HxSrVisViewParamsDef vp;
  vp.axes[0] = {1, 0, 0};
  vp.axes[1] = {0, 1, 0};
  vp.axes[2] = {0, 0, 1};
  vp.origin = {32, 32, 10};
  vp.secondPoint = {32, 32, 0};
  // A field 64 units wide on a 64-pixel window, hence one unit a pixel.
  vp.values[0] = vp.values[1] = 64;
  vp.values[2] = 50;
  return vp;
}

struct NavigationFixture : Fixture
{
  // Viewports 1 and 2 show one view together; viewport 3 keeps its own.
  void open()
  {
    viewer = openViewer(side, client);
    HxSrVisRendition& r = *viewer->rendition();
    HxSrVisViewportDef shared;
    shared.flags = 0x8 | 0x1;
    // `openViewer` made viewport 1 with its own view; it is removed and added again to get the
    // sharing flag 0x1.
    r.onViewportDeleted(1);
    r.onViewportAdded(1, shared);
    r.onViewportAdded(2, shared);
    HxSrVisViewportDef own;
    own.flags = 0x8;
    r.onViewportAdded(3, own);
    for (std::uint64_t id : {1, 2, 3})
      r.onViewportViewParamsModified(id, topView());
    viewer->update(&client); // the window's size
  }
  const HxSrVisViewParamsDef& view(std::uint64_t id) { return viewportRecord(*viewer, id)->viewParams; }

  HxRenderHarnessRenditionClient side{module.get()};
  HxRenderHarnessClient client{64, 64};
  HxSmartPtr<HxSrRndLocalViewer> viewer;
};

TEST_F(NavigationFixture, PanningASharedViewMovesEveryViewportThatSharesIt)
{
  open();
  const HxSrVisViewParamsDef before = view(1);
  viewer->pan(16, 0);
  const HxGeVector3d moved = view(1).origin - before.origin;
  // The sign is left open; the test fixes the distance: 16 pixels are 16 units in this view.
  EXPECT_NEAR(std::abs(moved.x), 16.0, 1e-9) << "a pixel is a world unit";
  EXPECT_NEAR(moved.y, 0.0, 1e-9);
  EXPECT_NEAR(moved.z, 0.0, 1e-9);
  // Position and target shift by the same vector, so a pan does not turn the view.
  EXPECT_TRUE((view(1).secondPoint - before.secondPoint).isEqualTo(moved)) << "the target moves along";
  EXPECT_TRUE(view(2).origin.isEqualTo(view(1).origin)) << "the viewport sharing the view follows";
  EXPECT_TRUE(view(3).origin.isEqualTo(before.origin)) << "a viewport with its own view stays";

  viewer->zoom(2.0f);
  // The factor multiplies the field: 64 * 2 = 128.
  EXPECT_NEAR(view(1).values[0], 128.0, 1e-9);
  EXPECT_NEAR(view(2).values[0], 128.0, 1e-9);
  viewer->translate(HxGeVector3d(0, 0, 5));
  EXPECT_NEAR(view(2).secondPoint.z, before.secondPoint.z + 5, 1e-9);

  // Viewport 3 has its own view, so what happens to it must not reach viewport 1.
  viewer->setActiveViewport(3);
  viewer->rotate(0, 0, 0.5, true);
  EXPECT_FALSE(view(3).axes[0].isEqualTo(before.axes[0])) << "rolled about the view direction";
  EXPECT_TRUE(view(1).axes[0].isEqualTo(before.axes[0]));
  viewer->detachWindowContext();
}

// A viewport flagged to follow (0x4) moves with the navigation of the last viewport sharing
// the view (0x1), and with no other.
TEST_F(NavigationFixture, AFollowingViewportMovesWithTheLastSharedViewsNavigation)
{
  open();
  HxSrVisViewportDef follower;
  follower.flags = 0x8 | 0x4;
  viewer->rendition()->onViewportAdded(4, follower);
  viewer->rendition()->onViewportViewParamsModified(4, topView());
  // Viewports 1 and 2 share the view; 2 was added later and is therefore the one that 4 follows.
  viewer->setActiveViewport(2);
  viewer->pan(16, 0);
  const HxGeVector3d moved = view(4).origin - topView().origin;
  EXPECT_NEAR(std::abs(moved.x), 16.0, 1e-9);
  EXPECT_TRUE(view(2).origin.isEqualTo(view(4).origin)) << "the two move alike";

  const HxSrVisViewParamsDef panned = view(4);
  // The second half turns it round: viewport 3 is navigated and 4 must keep the field it had.
  viewer->setActiveViewport(3);
  viewer->zoom(2.0f);
  EXPECT_NEAR(view(3).values[0], 128.0, 1e-9);
  EXPECT_NEAR(view(4).values[0], panned.values[0], 1e-9) << "another viewport's navigation leaves it";
  viewer->detachWindowContext();
}

TEST_F(NavigationFixture, OrbitLeavesSharedViewsAndEmptyDragsAlone)
{
  open();
  const HxSrVisViewParamsDef before = view(1);
  // Viewport 1 is active after opening, and it shares its view.
  viewer->orbit(0, 20, HxSrRndLocalViewer::kOrbitFree, 1.0f);
  EXPECT_TRUE(view(1).origin.isEqualTo(before.origin)) << "a shared view is not orbited";

  viewer->setActiveViewport(3);
  // Horizontal mode drops the 20 of dy, and with dx 0 nothing is left of the drag.
  viewer->orbit(0, 20, HxSrRndLocalViewer::kOrbitHorizontal, 1.0f);
  EXPECT_TRUE(view(3).origin.isEqualTo(before.origin)) << "only the vertical part of the drag";
  // Vertical mode drops dx and keeps dy, which is enough to move the position.
  viewer->orbit(20, 20, HxSrRndLocalViewer::kOrbitVertical, 1.0f);
  EXPECT_FALSE(view(3).origin.isEqualTo(before.origin));
  EXPECT_NEAR(view(3).origin.distanceTo(view(3).secondPoint), 10.0, 1e-9) << "the orbit keeps its distance";
  viewer->detachWindowContext();
}

TEST_F(NavigationFixture, WithoutAnActiveViewportNavigationChangesNothing)
{
  open();
  // Three viewports are there, so index 7 names none, and each call has to return before it
  // touches a camera.
  viewer->setActiveViewportIndex(7);
  viewer->pan(10, 10);
  viewer->zoom(3.0f);
  viewer->zoom(5, 5, 3.0f);
  viewer->zoomExtents(1.0f);
  for (std::uint64_t id : {1, 2, 3}) {
    EXPECT_TRUE(view(id).origin.isEqualTo(topView().origin)) << id;
    EXPECT_EQ(view(id).values[0], 64.0) << id;
  }
  viewer->markViewportModified(99, true, true); // a missing viewport: nothing
  viewer->detachWindowContext();
}

TEST_F(NavigationFixture, ARenderModeReachesTheViewportsSharingTheView)
{
  open();
  // Viewports 1 and 2 carry flag 0x1 and viewport 3 does not; that flag decides who takes over the
  // mode.
  viewer->setRenderMode(1, 5);
  EXPECT_EQ(viewer->renderMode(2), 5);
  EXPECT_EQ(viewer->renderMode(3), 0) << "a viewport with its own view keeps its mode";
  viewer->detachWindowContext();
}

TEST_F(NavigationFixture, SectionPlanesAreKeptAndTransformedPerViewport)
{
  open();
  EXPECT_EQ(viewer->sectionPlanesNumber(1), 0u);
  viewer->removeSectionPlane(1); // none there: nothing
  // The three parts are origin, normal and extra values; the last must come through a transform
  // unchanged.
  HxSrVisSectionPlane a{{1, 2, 3}, {0, 0, 1}, {7, 8, 9}};
  HxSrVisSectionPlane b{{0, 0, 0}, {1, 0, 0}, {}};
  viewer->addSectionPlane(1, a);
  viewer->addSectionPlane(1, b);
  viewer->addSectionPlane(42, a); // a missing viewport
  ASSERT_EQ(viewer->sectionPlanesNumber(1), 2u);
  EXPECT_EQ(viewer->sectionPlanesNumber(2), 0u);
  EXPECT_EQ(viewer->sectionPlanesNumber(42), 0u);
  // Index 2 equals the number of planes, the first one out of range.
  EXPECT_EQ(viewer->getSectionPlane(1, 2), nullptr);
  EXPECT_EQ(viewer->getSectionPlane(42, 0), nullptr);

  // Scale x by 2 and move by (10, 20, 30): points take both, normals only the scale.
  HxGeMatrix3d m;
  // Point (1, 2, 3) becomes (2 * 1 + 10, 2 + 20, 3 + 30) = (12, 22, 33), and the normal (1, 0, 0)
  // becomes (2, 0, 0).
  m(0, 0) = 2;
  m(0, 3) = 10, m(1, 3) = 20, m(2, 3) = 30;
  viewer->transformSectionPlanes(1, m);
  const HxSrVisSectionPlane* p = viewer->getSectionPlane(1, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::vector<float>(p->origin, p->origin + 3), (std::vector<float>{12, 22, 33}));
  EXPECT_EQ(std::vector<float>(p->normal, p->normal + 3), (std::vector<float>{0, 0, 1}));
  EXPECT_EQ(std::vector<float>(p->extra, p->extra + 3), (std::vector<float>{7, 8, 9}));
  const HxSrVisSectionPlane* q = viewer->getSectionPlane(1, 1);
  EXPECT_EQ(std::vector<float>(q->normal, q->normal + 3), (std::vector<float>{2, 0, 0})) << "not renormalised";

  viewer->removeSectionPlane(1);
  EXPECT_EQ(viewer->sectionPlanesNumber(1), 1u);
  // 12 is the origin of the first plane after the transform, so it was the second plane that went.
  EXPECT_EQ(viewer->getSectionPlane(1, 0)->origin[0], 12.0f) << "the last one goes";
  viewer->detachWindowContext();
}

TEST_F(Fixture, PickingHonoursAViewportsClipBoundary)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxRenderHarnessClient client(64, 64);
  HxSmartPtr<HxSrRndLocalViewer> viewer = openViewer(side, client);
  HxSrVisRendition& r = *viewer->rendition();
  viewer->update(&client);
  // Window pixels from the bottom: a two-point contour (nothing), the lower left triangle and
  // a strip over the top band.
  HxSrVisViewportClipDef clip;
  clip.clip = true;
  // Nine points in all, 2 + 3 + 4, as 18 coordinates. The triangle is (0, 0), (32, 0), (0, 32) and
  // the band covers y 48 to 64.
  clip.clipRegion.counts = {2, 3, 4};
  clip.clipRegion.points = {0, 0, 64, 64, 0, 0, 32, 0, 0, 32, 0, 48, 64, 48, 0, 64, 64, 64};
  r.onViewportClipModified(1, clip);
  // Row 59 is about y = 5, inside the triangle. (30, 34) is about y = 30, along the two-point
  // contour, which encloses nothing, so it gives -1. The two points in row 5 are in the band; (50,
  // 30) lies between triangle and band.
  const PickRow rows[] = {{5, 59, 1}, {30, 34, -1}, {40, 40, -1}, {60, 5, 1}, {5, 5, 1}, {50, 30, -1}};
  for (const PickRow& row : rows)
    EXPECT_EQ(viewer->pickViewport(row.x, row.y), row.viewport) << row.x << ", " << row.y;

  clip.clipRegion.counts = {2, 3, 40}; // more points than the boundary holds: the band is not read
  r.onViewportClipModified(1, clip);
  // Contours before the oversized count still work: the triangle keeps its point, while the
  // band's, picked before, now gives -1.
  EXPECT_EQ(viewer->pickViewport(5, 59), 1);
  EXPECT_EQ(viewer->pickViewport(5, 5), -1);

  clip.clip = false; // a boundary that does not clip leaves the whole viewport
  r.onViewportClipModified(1, clip);
  EXPECT_EQ(viewer->pickViewport(50, 30), 1);
  viewer->detachWindowContext();
}

} // namespace

TEST_F(Fixture, RenditionHostCarriesOneReferenceToItsRendition)
{
  // Without a rendition there is nothing to host, and the answer is null.
  EXPECT_EQ(module->createRenditionHost(nullptr), nullptr);
  HxRenderHarnessRenditionClient renditionClient(module.get());
  HxSmartPtr<HxSrVisRendition> rendition = module->createRendition(&renditionClient);
  ASSERT_TRUE(rendition);
  // Counts are compared as differences, so the test does not depend on how many references the
  // module holds itself.
  const long before = rendition->numRefs();
  HxSrRndLocalRenditionHost* host = module->createRenditionHost(rendition.get());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->rendition(), rendition.get());
  EXPECT_EQ(rendition->numRefs(), before + 1);
  // The host's reference is given back by hand through its rendition; the count then is what it
  // was before.
  host->rendition()->release();
  EXPECT_EQ(rendition->numRefs(), before);
}

TEST_F(Fixture, AViewerUpdatedWithoutARenderClientDrawsNothingAndStaysUsable)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxSmartPtr<HxSrRndLocalViewer> viewer = module->createLocalViewer(&side, nullptr);
  ASSERT_TRUE(viewer);
  viewer->rendition()->onViewportAdded(1, HxSrVisViewportDef());
  // An update without a client must not leave a device update open or create a context, which the
  // two checks after it confirm.
  viewer->update(nullptr);
  EXPECT_FALSE(viewer->rendition()->isWithinDeviceUpdate());
  EXPECT_FALSE(viewer->rendition()->isContextCreated());
  HxRenderHarnessClient client(64, 64);
  viewer->update(&client);
  EXPECT_TRUE(viewer->rendition()->isContextCreated()) << "a later update with a client draws as before";
}

// Outside an update the version check still reaches the rendition's own context: it is made
// current for the check even when another one (or none) is current.
TEST_F(Fixture, TheRendererVersionCheckMakesTheRenditionsContextCurrent)
{
  HxRenderHarnessRenditionClient side(module.get());
  HxRenderHarnessClient client(16, 16);
  HxSmartPtr<HxSrVisRendition> rendition = module->createRendition(&side);
  ASSERT_TRUE(rendition);
  // An empty update is enough to create the context that the check needs.
  rendition->onDeviceUpdateBegin(&client);
  rendition->onDeviceUpdateEnd(&client, false);
  ASSERT_TRUE(rendition->isContextCreated());
  // Read before the context is released: with none current, eglGetCurrentDisplay gives
  // EGL_NO_DISPLAY.
  const EGLDisplay display = eglGetCurrentDisplay();
  ASSERT_NE(display, EGL_NO_DISPLAY);
  // Leaves the thread with no current context, so the check cannot succeed by using one that
  // happened to be current.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  EXPECT_EQ(module->checkRendererVersion(&client, 0, rendition.get()), 2);
  dynamic_cast<HxSrRndBaseLocalRendition&>(*rendition).destroyContext();
}

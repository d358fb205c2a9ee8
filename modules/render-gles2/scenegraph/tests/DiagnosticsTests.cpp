// Diagnostic overlays: the frame-rate text, the statistics block, tree boxes by depth.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SceneGenerator.h"
#include "SceneGraphTestUtil.h"
#include "diagnostics/HxSrRndSgDiagnostics.h"
#include "ViewportCamera.h"
#include "format/HxSrVisMetafileParser.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "roots/HxSrRndSgRoot.h"

namespace {

namespace D = hxSrRndSgDiagnostics;

// Counts what a metafile draws.
struct Counter : HxSrVisMetafilePlaybackCallback
{
  // All three counts start at zero, so drawn() hands back the totals of one playback alone.
  size_t triangles = 0, lines = 0, points = 0;
  bool metafilePlayMetafile(uint64_t) override { return true; }
  // Transforms are ignored because the tests compare how many primitives are drawn, not where they
  // lie.
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  // The comma operator counts the primitive first and then yields true, so no callback here ever
  // returns false.
  bool metafileTriangleProc(const HxGePoint3d*) override { return ++triangles, true; }
  bool metafileLineProc(const HxGePoint3d*) override { return ++lines, true; }
  bool metafilePointProc(const HxGePoint3d*) override { return ++points, true; }
};
Counter drawn(const HxSrRndSgRender* render)
{
  Counter c;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&c);
  playback.play(render->m_stream, false, false);
  return c;
}

// The colours of the Color records of a render's stream, as words whose lowest byte is red.
std::set<uint32_t> colorsOf(const HxSrRndSgRender* render)
{
  std::set<uint32_t> out;
  HxSrVisMetafileParser parser;
  parser.initialize(render->m_stream, HxSrVisMetafileParser::kScheme0);
  // The parser marks the end of the stream with a step of type kMrNumTypes, so an empty stream
  // gives an empty set.
  for (auto* step = &parser.nextStep(HxSrVisMetafileParser::kNextRecord); step->recType != kMrNumTypes;
       step = &parser.nextStep(HxSrVisMetafileParser::kNextRecord)) {
    if (step->recType != kMrColor)
      continue;
    uint32_t color = 0;
    // The four components are read one item at a time, the first into the lowest byte: 0x10, 0x00,
    // 0xff, 0x40 become 0x40ff0010.
    for (int byte = 0; byte < 4; ++byte)
      color |= uint32_t(*parser.nextStep(HxSrVisMetafileParser::kNextItem).data) << (8 * byte);
    out.insert(color);
  }
  return out;
}

TEST(Diagnostics, ColourSchemeRemapMovesBytesOfEveryColour)
{
  struct Case
  {
    int b0, b1, b2, b3;
    uint32_t color, remapped;
  };
  // Argument i names the source byte for byte i of the result. With {0, 2, 1, 3} the two middle
  // bytes swap, so 0x40ff0010 becomes 0x4000ff10. The row {1, 1, 1, 1} settles the direction: byte
  // 1, 0xab, is copied to all four places.
  const Case cases[] = {{0, 1, 2, 3, 0x40ff0010, 0x40ff0010},
                        {0, 2, 1, 3, 0x40ff0010, 0x4000ff10},
                        {0, 2, 1, 3, 0xc0ff00ff, 0xc000ffff},
                        {3, 2, 1, 0, 0x11223344, 0x44332211},
                        {1, 1, 1, 1, 0x0000ab00, 0xabababab}};
  for (const Case& c : cases) {
    HxSrRndSgTreeVisualSettings s;
    // All six colours start out equal, so one expected value shows whether the remap missed any of
    // them.
    s.nodeColorFrom = s.nodeColorTo = s.renderColorFrom = s.renderColorTo = s.unionColorFrom = s.unionColorTo = c.color;
    s.remapColorScheme(c.b0, c.b1, c.b2, c.b3);
    for (uint32_t v :
         {s.nodeColorFrom, s.nodeColorTo, s.renderColorFrom, s.renderColorTo, s.unionColorFrom, s.unionColorTo})
      EXPECT_EQ(v, c.remapped) << std::hex << c.color << " " << c.b1 << c.b2;
  }
}

TEST(Diagnostics, FrameRateTextAndLevelColours)
{
  // A frame time of zero has no rate and must give a text of zero instead of a division by it;
  // otherwise the rate is the reciprocal, 1 / 0.02 = 50.
  EXPECT_EQ(D::fpsText(0.0), "0.00 fps");
  EXPECT_EQ(D::fpsText(0.02), "50.00 fps");
  struct Case
  {
    uint32_t from, to, level, levels, color;
  };
  // Each byte moves by level / levels of the way, alpha included. Level 1 of 3 from 0x00 to 0xff
  // gives 0x55, and from 0xff down to 0x00 it gives 0xaa. Level 0 is the first colour and level 3
  // of 3 exactly the last.
  const Case cases[] = {{0xff000000, 0xff0000ff, 1, 3, 0xff000055},
                        {0xff000000, 0xff0000ff, 3, 3, 0xff0000ff},
                        {0xff0000ff, 0xff000000, 1, 3, 0xff0000aa},
                        {0x00000000, 0xffffffff, 0, 3, 0x00000000}};
  for (const Case& c : cases)
    EXPECT_EQ(D::levelColor(c.from, c.to, c.level, c.levels), c.color) << c.level;
}

// A renderer connection whose scene graphs are seen through one camera.
struct CameraConnection : HxSrRndSgRendererConnection, ViewportCamera
{
  // The id is ignored: whichever scene graph asks gets the same camera.
  HxSrVisCamera* getSceneGraphCamera(uint64_t) override { return &camera; }
};

struct DiagnosticsTest : ::testing::Test, SceneGraphFixture
{
  DiagnosticsTest() { manager.setRendererConnection(&connection); }
  // The connection is a member of this class, so it is destroyed before the manager in the fixture
  // base. Taking it out here keeps the manager from holding a dangling pointer during its own
  // teardown.
  ~DiagnosticsTest() override { manager.setRendererConnection(nullptr); }
  CameraConnection connection;
};

TEST_F(DiagnosticsTest, BoxesAreDrawnByTheirDimensions)
{
  struct Case
  {
    HxGeExtents3d box;
    size_t lines, points;
  };
  // A solid box has 12 edges. Without depth it shrinks to the 4 sides of a rectangle, with one
  // dimension left to a single line, and with none to a point, so no edge is drawn twice.
  const Case cases[] = {{HxGeExtents3d({0, 0, 0}, {1, 1, 1}), 12, 0},
                        {HxGeExtents3d({0, 0, 0}, {1, 1, 0}), 4, 0},
                        {HxGeExtents3d({0, 0, 0}, {1, 0, 0}), 1, 0},
                        {HxGeExtents3d({2, 2, 2}, {2, 2, 2}), 0, 1}};
  for (const Case& c : cases) {
    HxSrRndSgRender* render = nullptr;
    {
      // The builder lives only in this block; the render it makes outlives it and is released by
      // the test below.
      HxSrRndSgAuxRenderBuilder aux(graph);
      D::drawExtents(aux.builder(), c.box);
      render = aux.makeRender();
    }
    const Counter n = drawn(render);
    EXPECT_EQ(n.lines, c.lines);
    EXPECT_EQ(n.points, c.points);
    EXPECT_FALSE(render->isOrdered());
    sgReleaseTreeStructureVisualization(graph->root(HxSrRndSgSceneGraph::kMainRoot), render);
  }
}

TEST_F(DiagnosticsTest, OverlaysOfAScene)
{
  std::vector<uint64_t> ids;
  for (const HxGeExtents3d& b : generateBoxes(300, 100, 3))
    ids.push_back(id(addStream(b)));
  graph->appendStreams(ids.data(), uint32_t(ids.size()));
  const std::vector<std::string> lines = D::statisticsLines(graph);
  // This has to be an assertion that stops the test, because fixed positions of the list are read
  // next.
  ASSERT_EQ(lines.size(), 20u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the number after it open.
  EXPECT_EQ(lines[0].rfind("Tree renders: ", 0), 0u);
  EXPECT_EQ(lines[17], "Num. streams: 300");

  HxSrRndSgRoot* root = graph->root(HxSrRndSgSceneGraph::kMainRoot);
  HxSrRndSgRender* tree = sgBuildTreeStructureVisualization(root, HxSrRndSgTreeVisualSettings());
  // The node count is read from the statistics, so they are brought up to date first.
  root->updateStats();
  EXPECT_GE(drawn(tree).lines, 12u * root->stats().nodes); // every node box, and the nodes' render boxes
  sgReleaseTreeStructureVisualization(root, tree);

  HxSrRndSgFontVisualSettings font;
  // The highest byte is alpha, so this is a half transparent black, enough for the background
  // rectangle to be drawn as two triangles.
  font.backgroundColor = 0x80000000;
  HxSrRndSgRender* stats = sgBuildStatisticsVisualization(graph, font);
  EXPECT_EQ(drawn(stats).triangles, 2u); // the background; no font, no text
  HxGeExtents3d e;
  ASSERT_TRUE(manager.getExtents(stats->m_stream, e));
  sgReleaseStatisticsVisualization(graph, stats);
  font.backgroundColor = 0x00ffffff; // no alpha: no background
  HxSrRndSgRender* fps = sgBuildFPSVisualization(graph, font);
  EXPECT_EQ(drawn(fps).triangles, 0u);
  sgReleaseFPSVisualization(graph, fps);
}

TEST_F(DiagnosticsTest, ASolveThatRebuildsOverlaysDrawsThemAfterTheScene)
{
  const uint64_t ids[] = {id(addStream()), id(addStream())};
  graph->appendStreams(ids, 2);
  // Solves with overlays rebuilt and returns the words of the render stream as a copy, so a later
  // solve cannot alter a result already taken.
  auto solve = [&] {
    HxSrRndSgQuery* query = new HxSrRndSgQuery();
    query->addRef();
    EXPECT_EQ(graph->solveSceneGraph(query, HxSrRndSgSceneGraph::kOrderingQuery | HxSrRndSgSceneGraph::kRebuildOverlays,
                                     nullptr),
              1);
    query->release();
    uint32_t n = 0;
    const uint64_t* words = graph->getRenderStream(&n);
    return std::vector<uint64_t>(words, words + n);
  };
  // The two lowest flags ask for the frame-rate and the statistics overlay; clearing them below
  // must make the next solve drop both renders.
  manager.globalSettings().m_flags |= 0x3;
  std::vector<uint64_t> words = solve();
  ASSERT_NE(graph->fpsRender(), nullptr);
  ASSERT_NE(graph->statsRender(), nullptr);
  EXPECT_EQ(std::count(words.begin(), words.end(), id(graph->fpsRender()->m_stream)), 1);
  EXPECT_EQ(std::count(words.begin(), words.end(), id(graph->statsRender()->m_stream)), 1);
  EXPECT_EQ(std::count(words.begin(), words.end(), ids[0]), 1);

  manager.globalSettings().m_flags &= ~0x3u;
  words = solve();
  EXPECT_EQ(graph->fpsRender(), nullptr);
  EXPECT_EQ(graph->statsRender(), nullptr);
  // The render stream mixes codes with stream ids, and ids are the words above kLargestCode. Two
  // are left, those of the scene's own streams.
  EXPECT_EQ(std::count_if(words.begin(), words.end(), [](uint64_t w) { return w > HxSrRndSgSceneGraph::kLargestCode; }),
            2);
}

// Each root kind builds its structure overlay with the statistics once its tree flags ask
// for it, offers it to every solve and drops it when the flags are switched off again.
TEST_F(DiagnosticsTest, RootsDrawTheirStructureWhenTheirFlagsAskForIt)
{
  using G = HxSrRndSgSceneGraphGlobalSettings;
  struct Case
  {
    uint32_t kind, treeFlags;
    uint32_t firstColor, lastColor; // the colour pair of the boxes drawn
  };
  // The trees ask for their overlay with 2 on top of 1, the collector with 4 on top of 1. The
  // spatial index has the octree's colours with the two middle bytes swapped. The collector's pair
  // is one colour twice, so its level makes no difference.
  const Case cases[] = {{G::kOctree, 3, 0x40ff0000, 0xc0ff00ff},
                        {G::kKdTree, 3, 0xff00ff00, 0xff0000ff},
                        {G::kSpatialIndex, 3, 0x4000ff00, 0xc000ffff},
                        {G::kCollector, 5, 0x80c6c6c6, 0x80c6c6c6}};
  const std::vector<HxGeExtents3d> boxes = generateBoxes(200, 100, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The root kind is a global setting and has to be set before the scene graph that shall use it
    // is created.
    manager.globalSettings().m_rootTreeType0 = c.kind;
    HxSrRndSgSceneGraph* scene = manager.createSceneGraph();
    std::vector<uint64_t> ids;
    for (const HxGeExtents3d& b : boxes)
      ids.push_back(id(addStream(b)));
    scene->appendStreams(ids.data(), uint32_t(ids.size()));
    HxSrRndSgRoot* root = scene->root(HxSrRndSgSceneGraph::kMainRoot);
    auto solve = [&] {
      HxSrRndSgRef<HxSrRndSgQuery> query(new HxSrRndSgQuery());
      EXPECT_EQ(scene->solveSceneGraph(
                    query.get(), HxSrRndSgSceneGraph::kOrderingQuery | HxSrRndSgSceneGraph::kRebuildOverlays, nullptr),
                1);
      uint32_t n = 0;
      const uint64_t* words = scene->getRenderStream(&n);
      // A set is enough here, since only the presence of an id is asked for.
      return std::set<uint64_t>(words, words + n);
    };
    HxSrRndSgRootConfig config;
    auto setTreeFlags = [&](uint32_t flags) {
      // Only the flags differ between calls, so a change in the overlay comes from them and not
      // from the other values.
      config.setValues(flags, 30, 20, 0.0001, 1.2, 10.0);
      scene->applyRootsConfig(config);
    };
    solve();
    EXPECT_EQ(root->treeVisualization(), nullptr); // not asked for

    setTreeFlags(c.treeFlags);
    solve();
    const HxSrRndSgRender* overlay = root->treeVisualization();
    ASSERT_NE(overlay, nullptr);
    EXPECT_GT(drawn(overlay).lines, 0u);
    EXPECT_EQ(solve().count(id(overlay->m_stream)), 1u) << "offered with the scene";
    // Boxes from the first colour of the pair towards the second, by level: the top node
    // is level 1; renders of the collector sit at level 0.
    const std::set<uint32_t> colors = colorsOf(overlay);
    // A root may report no levels; at least 1 keeps levelColor from scaling by zero.
    const uint32_t levels = std::max<uint32_t>(root->stats().levels, 1);
    EXPECT_EQ(colors.count(D::levelColor(c.firstColor, c.lastColor, c.kind == G::kCollector ? 0 : 1, levels)), 1u);
    // No box may have a colour off the scale. Both ends count, hence the loop up to and including
    // levels.
    for (uint32_t color : colors) {
      bool onScale = false;
      for (uint32_t level = 0; level <= levels; ++level)
        onScale |= color == D::levelColor(c.firstColor, c.lastColor, level, levels);
      EXPECT_TRUE(onScale) << std::hex << color << " of " << levels << " levels";
    }

    // The id is saved now because the overlay is dropped by the solve below and must not be read
    // after it.
    const uint64_t shown = id(overlay->m_stream);
    // Keeping flag 1 alone shows that it does not ask for an overlay by itself.
    setTreeFlags(1);
    EXPECT_EQ(solve().count(shown), 0u);
    EXPECT_EQ(root->treeVisualization(), nullptr);
    manager.releaseSceneGraph(scene);
  }
}

} // namespace

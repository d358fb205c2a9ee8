// Diagnostic overlays: the frame-rate text, the statistics block, tree boxes by depth.

#include <gtest/gtest.h>

#include <algorithm>

#include "SceneGenerator.h"
#include "SceneGraphTestUtil.h"
#include "diagnostics/HxSrRndSgDiagnostics.h"
#include "ViewportCamera.h"
#include "playback/HxSrVisMetafilePlayback.h"

namespace {

namespace D = hxSrRndSgDiagnostics;

// Counts what a metafile draws.
struct Counter : HxSrVisMetafilePlaybackCallback
{
  size_t triangles = 0, lines = 0, points = 0;
  bool metafilePlayMetafile(uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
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

TEST(Diagnostics, FrameRateTextAndLevelColours)
{
  EXPECT_EQ(D::fpsText(0.0), "0.00 fps");
  EXPECT_EQ(D::fpsText(0.02), "50.00 fps");
  struct Case
  {
    uint32_t from, to, level, levels, color;
  };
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
  HxSrVisCamera* getSceneGraphCamera(uint64_t) override { return &camera; }
};

struct DiagnosticsTest : ::testing::Test, SceneGraphFixture
{
  DiagnosticsTest() { manager.setRendererConnection(&connection); }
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
  const Case cases[] = {{HxGeExtents3d({0, 0, 0}, {1, 1, 1}), 12, 0},
                        {HxGeExtents3d({0, 0, 0}, {1, 1, 0}), 4, 0},
                        {HxGeExtents3d({0, 0, 0}, {1, 0, 0}), 1, 0},
                        {HxGeExtents3d({2, 2, 2}, {2, 2, 2}), 0, 1}};
  for (const Case& c : cases) {
    HxSrRndSgRender* render = nullptr;
    {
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
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0].rfind("Tree renders: ", 0), 0u);
  EXPECT_EQ(lines[17], "Num. streams: 300");

  HxSrRndSgRoot* root = graph->root(HxSrRndSgSceneGraph::kMainRoot);
  HxSrRndSgRender* tree = sgBuildTreeStructureVisualization(root, HxSrRndSgTreeVisualSettings());
  root->updateStats();
  EXPECT_GE(drawn(tree).lines, 12u * root->stats().nodes); // every node box, and the nodes' render boxes
  sgReleaseTreeStructureVisualization(root, tree);

  HxSrRndSgFontVisualSettings font;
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
  EXPECT_EQ(std::count_if(words.begin(), words.end(), [](uint64_t w) { return w > HxSrRndSgSceneGraph::kLargestCode; }),
            2);
}

} // namespace

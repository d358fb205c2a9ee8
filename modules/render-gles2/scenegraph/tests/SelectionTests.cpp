// Picking: which metafiles a selection reports under each selection mode and flag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "SceneGraphTestUtil.h"
#include "format/HxSrVisMetaRecType.h"
#include "queries/HxSrRndSgVolumes.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "traversal/HxSrRndSgSelector.h"

namespace {

struct Triangle
{
  HxGePoint3d a, b, c;
};
// A triangle of edge 1 at (x, y, z), wholly inside the pick box when x and y lie in 0..4.
Triangle tri(double x, double y, double z)
{
  return {{x, y, z}, {x + 1, y, z}, {x, y + 1, z}};
}

struct Reports : HxSrRndSgSelection
{
  int selected(const Result* path, uint32_t last, uint64_t marker, const Info&) override
  {
    hits.push_back({path[0].stream, marker});
    EXPECT_EQ(last, 0u);
    return answer;
  }
  std::vector<std::pair<const HxSrRndSgStream*, uint64_t>> hits;
  int answer = 1;
};

struct SelectionTest : ::testing::Test, SceneGraphFixture
{
  SelectionTest()
  {
    // The collector offers renders in drawing order, so reports come in that order.
    manager.globalSettings().m_rootTreeType0 = HxSrRndSgSceneGraphGlobalSettings::kCollector;
    manager.releaseSceneGraph(graph);
    graph = manager.createSceneGraph();
  }
  // A stream of triangles; a marker before the triangle at the same index when not 0.
  HxSrRndSgStream* metafile(const std::vector<Triangle>& tris, const std::vector<uint64_t>& markers = {})
  {
    HxSrRndSgStream* s = unattached(tris, markers);
    const uint64_t ids[] = {id(s)};
    graph->appendStreams(ids, 1);
    return s;
  }
  // The same stream, not in the scene graph; a block reference calling the nested streams
  // each shifted along x comes after its own triangles.
  HxSrRndSgStream* unattached(const std::vector<Triangle>& tris, const std::vector<uint64_t>& markers = {},
                              const std::vector<std::pair<HxSrRndSgStream*, double>>& calls = {})
  {
    HxSrRndSgStream* s = addStream(HxGeExtents3d({-10, -10, -10}, {10, 10, 10}));
    std::vector<float> v;
    for (const Triangle& t : tris)
      for (const HxGePoint3d& p : {t.a, t.b, t.c})
        v.insert(v.end(), {float(p.x), float(p.y), float(p.z)});
    s->appendArray();
    s->array(0).setArray(HxSrVisArrayWrapper::kVertexes, v.data(), uint32_t(v.size()), HxSrVisArrayWrapper::kDs32);
    StreamBuilder b(*s);
    b.type(kMrEnableArray).put(uint8_t(0)).put(uint32_t(0));
    for (size_t i = 0; i < tris.size(); ++i) {
      if (i < markers.size() && markers[i])
        b.type(kMrSelectionMarker).put(markers[i]);
      b.type(kMrDrawArrays).put(uint8_t(4)).put(int32_t(3 * i)).put(int32_t(3));
    }
    for (const auto& call : calls) {
      b.type(kMrPushMatrix).put(uint8_t(1)).put(HxGeMatrix3d::translation({call.second, 0, 0}));
      b.type(kMrMetafile).put(id(call.first));
      b.type(kMrPopMatrix);
    }
    if (!calls.empty())
      s->setDisplayFlags(HxSrRndSgStream::kVisible | HxSrRndSgStream::kBlockReference);
    return s;
  }
  // Picks with the box 0..4 x 0..4 x -20..20, distances measured down from z = 10.
  int pick(uint32_t mode, uint32_t flags)
  {
    auto* query = new HxSrRndSgQuery(new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, -20}, {4, 4, 20})), nullptr);
    auto q = HxSrRndSgRef<HxSrRndSgQuery>::adopt(query);
    query->addRef();
    auto* calc = new HxSrRndSgPlanarDistCalc();
    calc->setup({0, 0, 10}, -HxGeVector3d::kZAxis);
    query->setDistCalc(calc);
    HxSrRndSgSelection::Info info;
    info.mode = mode;
    info.flags = flags;
    info.renderMode = 2;
    HxSrRndSgSelector selector(query, info, &reports);
    selector.addRef(); // on the stack: never deleted through its count
    return graph->solveSceneGraph(&selector);
  }
  // A group whose owner property makes its streams selected as a whole.
  HxSrRndSgStreamPropsGroup* ownedGroup(std::initializer_list<HxSrRndSgStream*> members)
  {
    auto& props = manager.streamPropsManager();
    HxSrRndSgStreamPropsGroup* group = props.createPropertyGroup();
    props.setGroupIdProperty(group, HxSrRndSgStreamProps::kPropOwner, 42, true);
    for (HxSrRndSgStream* s : members)
      props.groupStreamAttach(group, s);
    return group;
  }
  using Hits = std::vector<std::pair<const HxSrRndSgStream*, uint64_t>>;
  Reports reports;
};

TEST_F(SelectionTest, WhollyInsideModeSkipsMetafilesThatCrossTheWindow)
{
  metafile({tri(1, 1, 0), tri(3.5, 1, 0)}); // one inside, one crossing: hit state 0x3
  HxSrRndSgStream* inside = metafile({tri(1, 1, 0), tri(2, 2, 1)});
  EXPECT_EQ(pick(1, 0), 1);
  EXPECT_EQ(reports.hits, (Hits{{inside, 0}}));
}

TEST_F(SelectionTest, TouchingModeReportsEveryHitUntilTheReactorStops)
{
  HxSrRndSgStream* a = metafile({tri(8, 8, 0), tri(3.5, 3.5, 0)});
  metafile({tri(8, 8, 0)});
  HxSrRndSgStream* c = metafile({tri(1, 1, 0)});
  EXPECT_EQ(pick(0, 0), 1);
  EXPECT_EQ(reports.hits, (Hits{{a, 0}, {c, 0}}));

  reports.hits.clear();
  reports.answer = 0;
  EXPECT_EQ(pick(0, 0), 0);
  EXPECT_EQ(reports.hits, (Hits{{a, 0}}));
}

TEST_F(SelectionTest, ReportOnceStopsAtTheFirstHit)
{
  HxSrRndSgStream* a = metafile({tri(1, 1, 0)});
  metafile({tri(2, 2, 0)});
  EXPECT_EQ(pick(0, HxSrRndSgSelection::kReportOnce), 0);
  EXPECT_EQ(reports.hits, (Hits{{a, 0}}));
}

TEST_F(SelectionTest, KeptHitsAreReportedOnceAtCompletion)
{
  metafile({tri(1, 1, 5)});                           // distance 5
  HxSrRndSgStream* nearer = metafile({tri(2, 2, 8)}); // distance 2
  HxSrRndSgStream* last = metafile({tri(1, 2, 6)});   // distance 4
  EXPECT_EQ(pick(0, HxSrRndSgSelection::kReportOnce | HxSrRndSgSelection::kNearest), 1);
  EXPECT_EQ(reports.hits, (Hits{{nearer, 0}}));
  reports.hits.clear();
  EXPECT_EQ(pick(0, HxSrRndSgSelection::kReportOnce | HxSrRndSgSelection::kLatest), 1);
  EXPECT_EQ(reports.hits, (Hits{{last, 0}}));
}

TEST_F(SelectionTest, MarkersSplitAMetafileIntoSeparateHits)
{
  // Geometry before the first marker is never reported; markers 7 and 9 both are.
  HxSrRndSgStream* s = metafile({tri(1, 1, 0), tri(1, 1, 0), tri(2, 2, 0), tri(3, 1, 0)}, {0, 7, 0, 9});
  EXPECT_EQ(pick(1, HxSrRndSgSelection::kMarkers), 1);
  EXPECT_EQ(reports.hits, (Hits{{s, 7}, {s, 9}}));
}

TEST_F(SelectionTest, APickWithoutAQueryIsRefused)
{
  metafile({tri(1, 1, 0)});
  HxSrRndSgSelector selector(nullptr, HxSrRndSgSelection::Info(), &reports);
  selector.addRef();
  EXPECT_EQ(thrownCode([&] { graph->solveSceneGraph(&selector); }), long(kSgMissingObject));
}

} // namespace

namespace {

struct GroupReports : HxSrRndSgSelection
{
  int selected(const Result* path, uint32_t, uint64_t, const Info&) override
  {
    hits.push_back(*path);
    return 1;
  }
  std::vector<Result> hits;
};

TEST_F(SelectionTest, StreamsOfAnOwnedGroupAreReportedOnceAsTheGroup)
{
  HxSrRndSgStream* first = metafile({tri(1, 1, 0)});
  HxSrRndSgStream* second = metafile({tri(2, 2, 0)});
  HxSrRndSgStream* alone = metafile({tri(3, 3, 0)});
  HxSrRndSgStreamPropsGroup* group = ownedGroup({first, second});
  GroupReports groupReports;
  auto* query = new HxSrRndSgQuery(new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, -20}, {4, 4, 20})), nullptr);
  auto q = HxSrRndSgRef<HxSrRndSgQuery>::adopt(query);
  query->addRef();
  HxSrRndSgSelection::Info info;
  info.renderMode = 2;
  for (uint32_t flags : {0u, uint32_t(HxSrRndSgSelection::kIgnoreGroups)}) {
    groupReports.hits.clear();
    info.flags = flags;
    HxSrRndSgSelector selector(query, info, &groupReports);
    selector.addRef();
    EXPECT_EQ(graph->solveSceneGraph(&selector), 1);
    std::vector<const void*> groups;
    std::vector<const HxSrRndSgStream*> reported;
    for (const auto& r : groupReports.hits) {
      groups.push_back(r.group);
      reported.push_back(r.stream);
    }
    if (flags == 0) {
      EXPECT_EQ(reported, (std::vector<const HxSrRndSgStream*>{first, alone}));
      EXPECT_EQ(groups, (std::vector<const void*>{group, nullptr}));
    } else {
      EXPECT_EQ(reported, (std::vector<const HxSrRndSgStream*>{first, second, alone}));
    }
  }
}

// Reports every hit with its whole path, innermost first.
struct PathReports : HxSrRndSgSelection
{
  int selected(const Result* path, uint32_t last, uint64_t, const Info&) override
  {
    std::vector<const HxSrRndSgStream*> streams;
    for (uint32_t i = 0; i <= last; ++i)
      streams.push_back(path[i].stream);
    hits.push_back(streams);
    return 1;
  }
  std::vector<std::vector<const HxSrRndSgStream*>> hits;
};

TEST_F(SelectionTest, MembersOfExplodedBlocksArePickedWherePlacedAndReportTheirBlock)
{
  // The second nested triangle lies at x 21 and is placed back into the box by its call;
  // the first is placed out of it.
  HxSrRndSgStream* out = unattached({tri(1, 1, 0)});
  HxSrRndSgStream* in = unattached({tri(21, 1, 0)});
  manager.setExtents(out, HxGeExtents3d({1, 1, 0}, {2, 2, 0}));
  manager.setExtents(in, HxGeExtents3d({21, 1, 0}, {22, 2, 0}));
  HxSrRndSgStream* block = unattached({tri(2, 2, 0)}, {}, {{out, 20}, {in, -20}});
  const uint64_t ids[] = {id(block)};
  graph->appendStreams(ids, 1);
  size_t members = 0;
  for (HxSrRndSgRender* r = graph->drawingOrder().first(); r; r = r->m_orderNext)
    ++members;
  ASSERT_EQ(members, 3u);

  auto* query = new HxSrRndSgQuery(new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, -20}, {4, 4, 20})), nullptr);
  auto q = HxSrRndSgRef<HxSrRndSgQuery>::adopt(query);
  query->addRef();
  using Path = std::vector<const HxSrRndSgStream*>;
  auto picked = [&](uint32_t flags) {
    HxSrRndSgSelection::Info info;
    info.renderMode = 2;
    info.flags = flags;
    PathReports reported;
    HxSrRndSgSelector selector(query, info, &reported);
    selector.addRef();
    EXPECT_EQ(graph->solveSceneGraph(&selector), 1);
    return reported.hits;
  };
  EXPECT_EQ(picked(0), (std::vector<Path>{{in, block}, {block}}));
  // Selected whole, the block is reported once for all its members.
  EXPECT_EQ(picked(HxSrRndSgSelection::kBlocksWhole), (std::vector<Path>{{block}}));

  // In an owned group, the block's members select the group, once: the stream grouped
  // with the block is not reported on its own.
  HxSrRndSgStream* other = metafile({tri(3, 3, 0)});
  ownedGroup({block, other});
  const std::vector<Path> grouped = picked(0);
  ASSERT_EQ(grouped.size(), 1u);
  EXPECT_EQ(grouped[0].back(), block);
}

TEST_F(SelectionTest, AStreamPurgedIntoItsUnionIsPickedFromTheUnionStream)
{
  HxSrRndSgStream* member = metafile({tri(1, 1, 0)});
  HxSrRndSgStream* other = metafile({tri(8, 8, 0)}); // outside the pick box
  HxSrRndSgStream* unionStream = addStream();
  HxSrVisMetafileSelector joiner(manager.metafileWritersPool(), manager.metafileDataPackOptions());
  const HxBaseMetafileContainer* members[] = {member, other};
  joiner.join(members, 2, unionStream);
  HxSrRndSgUnion u;
  u.m_stream = unionStream;
  u.m_sceneGraph = graph;
  u.m_renderFlags = HxSrRndSgRender::kUnordered | HxSrRndSgRender::kUnion;
  HxSrRndSgRender* render = hxSrRndSgFindExpand(member, &manager)->renderIn(graph);
  HxSrRndSgRender* otherRender = hxSrRndSgFindExpand(other, &manager)->renderIn(graph);
  u.appendGrouppedRender(render);
  u.appendGrouppedRender(otherRender);
  manager.requestRenderStreamPurge(render);
  manager.requestRenderStreamPurge(otherRender);
  ASSERT_EQ(member->size(), 0u);

  // Offered on their own, each plays its part of the union stream only.
  auto* query = new HxSrRndSgQuery(new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, -20}, {4, 4, 20})), nullptr);
  HxSrRndSgSelection::Info info;
  info.mode = 0;
  info.renderMode = 2;
  HxSrRndSgSelector selector(query, info, &reports);
  selector.addRef(); // on the stack: never deleted through its count
  ASSERT_EQ(selector.beginTraversing(graph), 1);
  EXPECT_EQ(selector.entrance(otherRender), 1);
  EXPECT_EQ(selector.entrance(render), 1);
  selector.completeTraversing(graph);
  EXPECT_EQ(reports.hits, (Hits{{member, 0}}));

  u.removeGrouppedRender(render);
  u.removeGrouppedRender(otherRender);
  u.m_stream = nullptr;
}

// A block selected whole plays what it calls as part of itself; a called stream whose data
// went into its union is played from the union stream.
TEST_F(SelectionTest, ABlockSelectedWholeIsHitThroughACalledStreamPurgedIntoItsUnion)
{
  HxSrRndSgStream* called = metafile({tri(1, 1, 0)});
  HxSrRndSgStream* other = metafile({tri(8, 8, 0)}); // outside the pick box
  HxSrRndSgStream* unionStream = addStream();
  HxSrVisMetafileSelector joiner(manager.metafileWritersPool(), manager.metafileDataPackOptions());
  const HxBaseMetafileContainer* members[] = {called, other};
  joiner.join(members, 2, unionStream);
  HxSrRndSgUnion u;
  u.m_stream = unionStream;
  u.m_sceneGraph = graph;
  u.m_renderFlags = HxSrRndSgRender::kUnordered | HxSrRndSgRender::kUnion;
  HxSrRndSgRender* calledRender = hxSrRndSgFindExpand(called, &manager)->renderIn(graph);
  HxSrRndSgRender* otherRender = hxSrRndSgFindExpand(other, &manager)->renderIn(graph);
  u.appendGrouppedRender(calledRender);
  u.appendGrouppedRender(otherRender);
  manager.requestRenderStreamPurge(calledRender);
  manager.requestRenderStreamPurge(otherRender);
  ASSERT_EQ(called->size(), 0u);

  // The block's own triangle lies outside the box; it is kept whole, not exploded.
  HxSrRndSgStream* block = unattached({tri(8, 8, 0)}, {}, {{called, 0}});
  block->setDisplayFlags(HxSrRndSgStream::kVisible);
  HxSrRndSgRender* blockRender = graph->appendAuxiliaryStream(block);

  auto* query = new HxSrRndSgQuery(new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, -20}, {4, 4, 20})), nullptr);
  HxSrRndSgSelection::Info info;
  info.mode = 0;
  info.flags = HxSrRndSgSelection::kBlocksWhole;
  info.renderMode = 2;
  HxSrRndSgSelector selector(query, info, &reports);
  selector.addRef(); // on the stack: never deleted through its count
  ASSERT_EQ(selector.beginTraversing(graph), 1);
  EXPECT_EQ(selector.entrance(blockRender), 1);
  selector.completeTraversing(graph);
  EXPECT_EQ(reports.hits, (Hits{{block, 0}}));

  u.removeGrouppedRender(calledRender);
  u.removeGrouppedRender(otherRender);
  u.m_stream = nullptr;
}

} // namespace

namespace {
// Layers nest under the traverser that runs the selection: what a layer meets goes to that
// outermost traverser, a copy selects the same metafile afresh, and a group selected as a whole
// by an enclosing layer counts as selected in the layers nested in it.
TEST(SelectionTraverserLayer, NestedLayersReachTheOutermostAndShareWhatTheyHaveSelected)
{
  struct Outermost : HxSrRndSgSelectionTraverserLayer
  {
    Outermost() : HxSrRndSgSelectionTraverserLayer(nullptr, nullptr, 1, nullptr) { addRef(); }
    int entrance(HxSrRndSgRender*) override { return ++met, 1; }
    int met = 0;
  } outer;
  auto* stream = reinterpret_cast<const HxSrRndSgStream*>(uintptr_t(0x100));
  const int groupA = 0, groupB = 0;
  outer.processedGroups.insert(&groupA);
  auto inner = HxSrRndSgRef<HxSrRndSgTraverser>::adopt(outer.copy(nullptr, nullptr, &outer));
  auto* layer = static_cast<HxSrRndSgSelectionTraverserLayer*>(inner.get());
  layer->reset(stream, &groupB);
  layer->marker = 7;
  layer->hitState = 2;
  layer->processedGroups.insert(&groupB);
  EXPECT_EQ(layer->parentLayer(), &outer);
  EXPECT_TRUE(layer->isGroupProcessed(&groupA)) << "selected by the enclosing layer";
  EXPECT_TRUE(layer->isGroupProcessed(&groupB));
  EXPECT_FALSE(outer.isGroupProcessed(&groupB)) << "not by the nested one";
  HxSrRndSgRender render;
  EXPECT_EQ(layer->entrance(&render), 1);
  EXPECT_EQ(outer.met, 1);

  auto again = HxSrRndSgRef<HxSrRndSgTraverser>::adopt(layer->copy(nullptr, nullptr, layer));
  auto* copied = static_cast<HxSrRndSgSelectionTraverserLayer*>(again.get());
  EXPECT_EQ(copied->stream, stream);
  EXPECT_EQ(copied->group, &groupB);
  EXPECT_EQ(copied->marker, 0u);
  EXPECT_EQ(copied->hitState, 0u);
  EXPECT_TRUE(copied->processedGroups.empty());
  EXPECT_EQ(copied->top(), &outer);
  EXPECT_EQ(copied->entrance(&render), 1);
  EXPECT_EQ(outer.met, 2);
}
} // namespace

// Intersection lines computed as tasks: crossing boxes of different objects get a line
// render, boxes of one object none, and the lines go with either source.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "SceneGraphTestUtil.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "balancing/HxSrRndSgTreeBalancingPerformer.h"
#include "intersections/HxSrRndSgIntersectionsPerformer.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "queries/HxSrRndSgQuery.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "writer/HxSrVisMetafileWriter.h"
#include "writer/HxSrVisMetafileWritersPool.h"

namespace {

using R = HxSrRndSgRender;
constexpr uint16_t kKinds = 0x800;

struct Segments : HxSrVisMetafilePlaybackCallback {
  size_t count = 0;
  bool metafilePlayMetafile(uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileTriangleProc(const HxGePoint3d*) override { return true; }
  bool metafileLineProc(const HxGePoint3d*) override { return ++count, true; }
};

struct IntersectionsTest : ::testing::Test, SceneGraphFixture {
  IntersectionsTest() { manager.globalSettings().m_maxThreads = 0; }
  ~IntersectionsTest() override { manager.tasksQueue().finalize(); }

  // A stream of the twelve surface triangles of a box, of the object id given: joined
  // from a built metafile (a composite stream), or written straight into the stream.
  R* box(const HxGePoint3d& lo, const HxGePoint3d& hi, uint64_t object, bool composite = true) {
    auto c = [&](int i) { return HxGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<HxGePoint3d> t;
    for (const auto& q : faces)
      for (int k : {0, 1, 2, 0, 2, 3}) t.push_back(c(q[k]));
    HxSrRndSgStream* s = addStream(HxGeExtents3d(lo, hi), HxSrRndSgStream::kVisible | kKinds);
    if (composite) {
      HxSmartPtr<HxSrVisMetafileBuilder> b = HxSrVisMetafileBuilder::createObject();
      b->beginMetafileBuilding(nullptr, 0, 0, false);
      b->setGeometryMarker(kGeomType3dFacets);
      b->wcsGeometry()->triangle(uint32_t(t.size()), t.data(), HxSrVisGeometryDraw::kTriangles);
      b->setGeometryMarker(kGeomTypeUnspecified);
      HxSrVisMetafileDef def;
      b->endMetafileBuilding(def, true);
      const HxBaseMetafileContainer* sources[] = {def.metafile.get()};
      selector.join(sources, 1, s);
    } else {
      HxSrVisMetafileWriter w;
      w.beginWriting(s, false);
      auto* e = w.getPackEntry(2, nullptr, kWrCreateEntry);
      w.setGeometryMarker(e, kGeomType3dFacets);
      w.addVertexes(e, uint32_t(t.size()), t.data(), nullptr, 0x20);
      w.releasePackEntry(e);
      w.completeWriting(true);
    }
    s->setDisplayFlags(HxSrRndSgStream::kVisible | kKinds);
    manager.streamPropsManager().setIdProperty(hxSrRndSgFindExpand(s, &manager)->m_props,
                                               HxSrRndSgStreamProps::kPropOwner, object, true);
    const uint64_t ids[] = {id(s)};
    graph->appendStreams(ids, 1);
    return hxSrRndSgFindExpand(s, &manager)->renderIn(graph);
  }
  void generate(R* a) {
    auto filter = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(
        HxSrRndSgTraverseFilter::generateIntersectionsFilter(kKinds, true));
    sgGenerateIntersections(a, filter.get());
    manager.tasksQueue().beginQueueProcessing();
  }
  static R* lineBetween(R* a, R* b) {
    if (!a->m_intersections) return nullptr;
    auto it = a->m_intersections->m_partners.find(b);
    return it == a->m_intersections->m_partners.end() ? nullptr : it->second;
  }

  HxSrVisMetafileWritersPool pool{nullptr, 2};
  HxSrVisWrDataPackSettings settings;
  HxSrVisMetafileSelector selector{pool, settings};
};

TEST_F(IntersectionsTest, CrossingBoxesOfTwoObjectsGetOneLineRender) {
  R* a = box({0, 0, 0}, {2, 2, 2}, 1);
  R* b = box({1, 1, 1}, {3, 3, 3}, 2);
  R* apart = box({10, 10, 10}, {11, 11, 11}, 3);
  generate(a);
  ASSERT_NE(a->m_intersections, nullptr);
  ASSERT_NE(b->m_intersections, nullptr);
  EXPECT_EQ(a->m_intersections->m_triangles, 12);
  // The pair is computed once, by whichever came later; its lines sit with that one.
  R* line = lineBetween(a, b) ? lineBetween(a, b) : lineBetween(b, a);
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->isOrdered());
  Segments segments;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&segments);
  playback.play(line->m_stream, false, false);
  EXPECT_GT(segments.count, 0u);
  EXPECT_EQ(lineBetween(a, apart), nullptr);
  EXPECT_EQ(lineBetween(apart, a), nullptr);
  EXPECT_EQ(graph->drawingOrder().first()->m_stream, a->m_stream);  // the lines are not in the order

  // Either source leaving takes the lines along.
  const uint64_t gone[] = {id(b->m_stream)};
  graph->removeStreams(gone, 1);
  EXPECT_TRUE(a->m_intersections->m_partners.empty());
}

TEST_F(IntersectionsTest, BoxesOfOneObjectOrWithoutTheKindsGetNoLines) {
  R* a = box({0, 0, 0}, {2, 2, 2}, 7);
  R* b = box({1, 1, 1}, {3, 3, 3}, 7);
  R* c = box({1, 0, 0}, {3, 2, 2}, 8);
  c->m_stream->setDisplayFlags(HxSrRndSgStream::kVisible);  // lacks the kinds
  generate(a);
  EXPECT_EQ(lineBetween(a, b), nullptr);
  EXPECT_EQ(lineBetween(b, a), nullptr);
  EXPECT_EQ(c->m_intersections, nullptr);
}

TEST_F(IntersectionsTest, IntersectionsFilterDecisions) {
  R* a = box({0, 0, 0}, {2, 2, 2}, 1);
  struct Case {
    uint16_t kinds;
    bool generate;
    uint16_t streamFlags;
    int accepted;
    bool queued;
  };
  const Case cases[] = {
      {kKinds, true, HxSrRndSgStream::kVisible | kKinds, 1, true},    // carries the kinds: queued, drawn
      {kKinds, true, HxSrRndSgStream::kVisible, 1, false},            // lacks them: drawn as it is
      {kKinds, false, HxSrRndSgStream::kVisible | kKinds, 0, false},  // carries them: rejected
      {kKinds, false, HxSrRndSgStream::kVisible, 1, false},
      {0, false, HxSrRndSgStream::kVisible, 0, false},  // no kinds: nothing passes
      {0, true, HxSrRndSgStream::kVisible, 1, true},    // no kinds: everything is queued
  };
  manager.tasksQueue().beginQueueProcessing();  // what attaching the box queued
  for (const Case& c : cases) {
    auto filter = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(
        HxSrRndSgTraverseFilter::generateIntersectionsFilter(c.kinds, c.generate));
    a->m_stream->setDisplayFlags(c.streamFlags);
    EXPECT_EQ(filter->accept(a), c.accepted) << c.kinds << " " << c.generate << " " << c.streamFlags;
    EXPECT_EQ(manager.tasksQueue().numQueued(), c.queued ? 1u : 0u) << c.kinds << " " << c.generate;
    manager.tasksQueue().beginQueueProcessing();
    manager.detachRenderIntersections(a);
  }
}

TEST_F(IntersectionsTest, ACameraSolveWithTheIntersectionsFilterQueuesTheLinesOfWhatItDraws) {
  R* a = box({0, 0, 0}, {2, 2, 2}, 1);
  R* b = box({1, 1, 1}, {3, 3, 3}, 2);
  R* plain = box({1, 0, 0}, {3, 2, 2}, 3);
  plain->m_stream->setDisplayFlags(HxSrRndSgStream::kVisible);
  auto filter = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(
      HxSrRndSgTraverseFilter::generateIntersectionsFilter(kKinds, true));
  auto solve = [&] { return solvedStreams(graph, filter.get()); };
  EXPECT_EQ(solve(), (std::set<uint64_t>{id(a->m_stream), id(b->m_stream), id(plain->m_stream)}));
  EXPECT_GT(manager.tasksQueue().numQueued(), 0u);
  manager.tasksQueue().beginQueueProcessing();
  R* line = lineBetween(a, b) ? lineBetween(a, b) : lineBetween(b, a);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(plain->m_intersections, nullptr);
  // Drawn again, the lines are drawn too and nothing more is queued.
  EXPECT_EQ(solve(), (std::set<uint64_t>{id(a->m_stream), id(b->m_stream), id(plain->m_stream), id(line->m_stream)}));
  EXPECT_EQ(manager.tasksQueue().numQueued(), 0u);
}

TEST_F(IntersectionsTest, MembersWhoseDataWentIntoAUnionStillGetTheirLines) {
  HxSrRndSgTreeBalancingPerformer::install();
  R* a = box({0, 0, 0}, {2, 2, 2}, 1, false);
  R* a2 = box({0, 0, 3}, {2, 2, 4}, 1, false);  // the same object: joins a
  manager.tasksQueue().beginQueueProcessing();
  ASSERT_NE(a->m_union, nullptr);
  ASSERT_EQ(a->m_union, a2->m_union);
  ASSERT_EQ(a->m_stream->size(), 0u);  // drawn from the union only
  R* b = box({1, 1, 1}, {3, 3, 3}, 2, false);
  manager.tasksQueue().beginQueueProcessing();
  generate(b);
  R* line = lineBetween(a, b) ? lineBetween(a, b) : lineBetween(b, a);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(lineBetween(a2, b), nullptr);
  EXPECT_EQ(lineBetween(b, a2), nullptr);
  EXPECT_EQ(a->m_stream->size(), 0u);  // the task read the union's copy

  // Composite streams join as well, but keep their own data: the union could not give
  // it back.
  R* c = box({5, 0, 0}, {6, 1, 1}, 3);
  R* c2 = box({5, 0, 2}, {6, 1, 3}, 3);
  manager.tasksQueue().beginQueueProcessing();
  ASSERT_NE(c->m_union, nullptr);
  EXPECT_EQ(c->m_union, c2->m_union);
  EXPECT_GT(c->m_stream->size(), 0u);
  EXPECT_FALSE(c->expand()->m_flags & HxSrRndSgExpand::kPurged);
}

}  // namespace

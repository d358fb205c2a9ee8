// Intersection lines computed as tasks: crossing boxes of different objects get a line
// render, boxes of one object none, and the lines go with either source.

#include <gtest/gtest.h>

#include <functional>

#include "SceneGraphTestUtil.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "intersections/HxSrRndSgIntersectionsPerformer.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "selector/HxSrVisMetafileSelector.h"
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

  // A stream of the twelve surface triangles of a box, of the object id given.
  R* box(const HxGePoint3d& lo, const HxGePoint3d& hi, uint64_t object) {
    HxSmartPtr<HxSrVisMetafileBuilder> b = HxSrVisMetafileBuilder::createObject();
    b->beginMetafileBuilding(nullptr, 0, 0, false);
    b->setGeometryMarker(3);
    auto c = [&](int i) { return HxGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : faces) {
      const HxGePoint3d t[6] = {c(q[0]), c(q[1]), c(q[2]), c(q[0]), c(q[2]), c(q[3])};
      b->wcsGeometry()->triangle(6, t, HxSrVisGeometryDraw::kTriangles);
    }
    b->setGeometryMarker(0);
    HxSrVisMetafileDef def;
    b->endMetafileBuilding(def, true);
    HxSrRndSgStream* s = addStream(HxGeExtents3d(lo, hi), HxSrRndSgStream::kVisible | kKinds);
    const HxBaseMetafileContainer* sources[] = {def.metafile.get()};
    selector.join(sources, 1, s);
    s->setDisplayFlags(HxSrRndSgStream::kVisible | kKinds);
    manager.streamPropsManager().setIdProperty(hxSrRndSgFindExpand(s, &manager)->m_props,
                                               HxSrRndSgStreamProps::kPropOwner, object, true);
    const uint64_t ids[] = {id(s)};
    graph->appendStreams(ids, 1);
    return hxSrRndSgFindExpand(s, &manager)->renderIn(graph);
  }
  void generate(R* a) {
    sgGenerateIntersections(a, kKinds);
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

}  // namespace

// Extents and triangle counts measured by playing streams.

#include <gtest/gtest.h>

#include "MetafileTestUtil.h"
#include "SceneGraphTestUtil.h"
#include "format/HxSrVisMetaRecType.h"
#include "graph/HxSrRndSgExtentsCalculator.h"

namespace {

// Records: a point, an optional translated push around one triangle, an optional pop.
void write(HxSrVisMetafileContainer& c, bool triangle, bool push, int extraPops) {
  // One triangle with corners at the origin, at 1 in x and at 1 in y.
  const float v[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // The array is stored even if no triangle is asked for. Undrawn vertices must not widen the box,
  // which the case of a lone point relies on.
  c.appendArray();
  c.array(0).setArray(HxSrVisArrayWrapper::kVertexes, v, 9, HxSrVisArrayWrapper::kDs32);
  StreamBuilder b(c);
  // The point comes before any push, so it stays untransformed and is the minimum corner in each
  // case measured.
  b.type(kMrVPoint).put(-1.f).put(-2.f).put(-3.f);
  if (push) {
    HxGeMatrix3d m = HxGeMatrix3d::translation({10, 0, 0});
    b.type(kMrPushMatrix).put(uint8_t(1)).put(m);
  }
  if (triangle) {
    b.type(kMrEnableArray).put(uint8_t(0)).put(uint32_t(0));
    b.type(kMrDrawArrays).put(uint8_t(4)).put(int32_t(0)).put(int32_t(3));
  }
  if (push) b.type(kMrPopMatrix);
  // These pops have no push to match and make the stream malformed.
  for (int i = 0; i < extraPops; ++i) b.type(kMrPopMatrix);
}

TEST(ExtentsCalculator, BoxesAndCountsUnderTransforms) {
  struct Case {
    bool triangle, push;
    int extraPops;
    bool ok;
    double maxX;
    uint64_t triangles;
  };
  // The largest x is the triangle's 1, or 1 + 10 = 11 under the push. With the point alone it is
  // the point's own -1.
  const Case cases[] = {{true, false, 0, true, 1, 1},
                        {true, true, 0, true, 11, 1},
                        {false, false, 0, true, -1, 0},  // a point alone: a degenerate box
                        {true, false, 1, false, 0, 0}};  // a pop without its push is refused
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.triangle << c.push << c.extraPops);
    HxSrVisMetafileContainer stream;
    write(stream, c.triangle, c.push, c.extraPops);
    HxSrRndSgExtentsCalculator calc(nullptr, false);
    HxGeExtents3d box;
    // The odd start value shows that a refused stream leaves the count untouched, while a lone
    // point overwrites it with 0.
    uint64_t triangles = 99;
    EXPECT_EQ(calc.getExtents(&stream, box, triangles), c.ok);
    if (!c.ok) {
      EXPECT_EQ(triangles, 99u);
      continue;
    }
    EXPECT_EQ(box.minPoint(), HxGePoint3d(-1, -2, -3));
    EXPECT_EQ(box.maxPoint().x, c.maxX);
    EXPECT_EQ(triangles, c.triangles);
    uint64_t counted = 0;
    // The return value tells whether there are triangles at all, so a stream with only a point
    // gives false here although its extents were found.
    EXPECT_EQ(calc.getNumberOfTriangles(&stream, counted), c.triangles > 0);
    EXPECT_EQ(counted, c.triangles);
  }
  HxSrVisMetafileContainer empty;
  HxSrRndSgExtentsCalculator calc(nullptr, false);
  HxGeExtents3d box;
  uint64_t triangles = 5;
  // Nothing is drawn, so there is no box; a single point would already be enough for one.
  EXPECT_FALSE(calc.getExtents(&empty, box, triangles));
}

TEST(ExtentsCalculator, TheManagerMeasuresStreamsWithoutExtents) {
  SceneGraphFixture scene;
  HxSrRndSgStream* s = scene.addStream(HxGeExtents3d());  // no extents given
  // The records must be in place before the stream is appended and measured, as its given extents
  // say nothing.
  write(*s, true, true, 0);
  const uint64_t ids[] = {scene.id(s)};
  scene.graph->appendStreams(ids, 1);
  HxGeExtents3d box;
  ASSERT_TRUE(scene.manager.getExtents(s, box));
  // The corner is the triangle's, moved by 10 in x: 10 + 1, 1 and 0. The point lies below it in
  // every coordinate.
  EXPECT_EQ(box.maxPoint(), HxGePoint3d(11, 1, 0));
  EXPECT_EQ(hxSrRndSgFindExpand(s, &scene.manager)->renderIn(scene.graph)->m_treeId,
            HxSrRndSgSceneGraph::kMainRoot);
}

}  // namespace

namespace {

// Resolves display id 77 to one container and nothing else.
struct OneIdConnection : HxSrRndSgRendererConnection {
  HxSrVisMetafileContainer* target = nullptr;
  HxSrVisMetafileContainer* displayIdToMetafilePtr(uint64_t id) override { return id == 77 ? target : nullptr; }
};

TEST(ExtentsCalculator, NestedIdsResolveThroughTheConnectionAndUnknownOnesFail) {
  HxSrVisMetafileContainer nested;
  write(nested, true, false, 0);
  OneIdConnection connection;
  connection.target = &nested;
  // The same outer stream is measured with an id the connection knows and one it answers with
  // null; a single unresolved call fails the whole measurement.
  for (uint64_t id : {77u, 78u}) {
    HxSrVisMetafileContainer outer;
    {
      StreamBuilder b(outer);
      // The outer push also applies inside the nested metafile, lifting its triangle from z = 0 to
      // 30 and its point from -3 to 27.
      b.type(kMrPushMatrix).put(uint8_t(1)).put(HxGeMatrix3d::translation({0, 0, 30}));
      b.type(kMrMetafile).put(id);
      b.type(kMrPopMatrix);
    }
    HxSrRndSgExtentsCalculator calc(&connection, false);
    HxGeExtents3d box;
    uint64_t triangles = 0;
    EXPECT_EQ(calc.getExtents(&outer, box, triangles), id == 77);
    if (id == 77) {
      EXPECT_EQ(box.maxPoint().z, 30.0);
      EXPECT_EQ(triangles, 1u);
    }
  }
}

}  // namespace

// The spatial index's view of a traversal: the query as the index's shape, and the visitor
// that offers the renders of the index's entities to the traverser.

#include <gtest/gtest.h>

#include <vector>

#include "SceneGraphTestUtil.h"
#include "queries/HxSrRndSgVolumes.h"
#include "roots/HxSrRndSgSpatialIndexAdaptors.h"
#include "streams/HxSrRndSgRecords.h"
#include "traversal/HxSrRndSgTraverseFilter.h"
#include "traversal/HxSrRndSgTraverser.h"

namespace {

// Answers its entrances from a script and notes the renders offered.
class ScriptedTraverser : public HxSrRndSgTraverser
{
public:
  explicit ScriptedTraverser(std::vector<int> answers)
      : HxSrRndSgTraverser(nullptr, nullptr, 2, nullptr), m_answers(std::move(answers))
  {
    // The traverser is a local object in the tests; holding a reference to itself keeps the count
    // from reaching zero when a user of it lets go.
    addRef();
  }
  // These tests run one traverser on one thread of visits and ask for no copies.
  HxSrRndSgTraverser* copy(HxSrRndSgQuery*, HxSrRndSgTraverseFilter*, HxSrRndSgTraverser*) const override
  {
    return nullptr;
  }
  int entrance(HxSrRndSgRender* render) override
  {
    offered.push_back(render);
    // The render is noted first, so the first call uses answer 0, and the script starts again
    // after its end. The script must not be empty, since its size is the divisor.
    return m_answers[(offered.size() - 1) % m_answers.size()];
  }
  std::vector<HxSrRndSgRender*> offered;

private:
  std::vector<int> m_answers;
};

struct SpatialIndexAdaptorsTest : ::testing::Test, SceneGraphFixture
{
  SpatialIndexAdaptorsTest()
  {
    // Three unit boxes in a row along x; expands[i] belongs to the i-th stream, and the order
    // check of the test below relies on that.
    for (int i = 0; i < 3; ++i) {
      HxSrRndSgStream* s = addStream(HxGeExtents3d({double(i), 0, 0}, {i + 1.0, 1, 1}));
      const uint64_t id = SceneGraphFixture::id(s);
      graph->appendStreams(&id, 1);
      expands.push_back(hxSrRndSgFindExpand(s, &manager));
    }
  }
  std::vector<HxSrRndSgExpand*> expands;
};

TEST_F(SpatialIndexAdaptorsTest, EntrancesDecideWhetherTheVisitsGoOn)
{
  struct Row
  {
    const char* name;
    std::vector<int> answers;
    bool rejectAll;
    size_t offered;
    int result;
  };
  // In the second row the loop still makes a third visit, but after the answer 0 the visitor
  // offers nothing more, which leaves two renders and the result 0. In the last row no entrance is
  // called, so no script answer reaches the result.
  const std::vector<Row> rows = {
      {"every render taken", {1}, false, 3, 1},
      {"stopped by the second entrance", {1, 0}, false, 2, 0},
      {"answers other than 0 go on; the last one stands", {2, 3, 4}, false, 3, 4},
      {"rejected by a filter: back to 1", {2}, true, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ScriptedTraverser traverser(r.answers);
    // The temporary owner of the filter is gone at the end of the statement, so the traverser goes
    // on with the reference it took in setFilter.
    if (r.rejectAll)
      traverser.setFilter(
          HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(HxSrRndSgTraverseFilter::generateRejectionFilter()).get());
    HxSrRndSgSpatialIndexTraverserAdaptor visitor(&traverser, graph);
    for (HxSrRndSgExpand* e : expands)
      visitor.visit(e, false);
    EXPECT_EQ(traverser.offered.size(), r.offered);
    EXPECT_EQ(visitor.result(), r.result);
    for (size_t i = 0; i < traverser.offered.size(); ++i)
      EXPECT_EQ(traverser.offered[i], expands[i]->renderIn(graph));
  }
}

TEST_F(SpatialIndexAdaptorsTest, TheQueryAcceptsTheBoxesItMeetsAndHoldsItWhileItWraps)
{
  HxSrRndSgRef<HxSrRndSgQuery> query(
      new HxSrRndSgQuery(new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, 0}, {2, 2, 2})), nullptr));
  // The count is compared with this starting value, because the query already has an owner before
  // the adaptor wraps it.
  const uint32_t alone = query->numRefs();
  {
    const HxSrRndSgSpatialIndexQueryAdaptor shape(query.get());
    EXPECT_EQ(query->numRefs(), alone + 1);
    EXPECT_TRUE(shape.intersects(HxGeExtents3d({1, 1, 1}, {3, 3, 3}), false, 1e-10)) << "meets it";
    EXPECT_TRUE(shape.intersects(HxGeExtents3d({-1, -1, -1}, {3, 3, 3}), false, 1e-10)) << "holds it";
    EXPECT_FALSE(shape.intersects(HxGeExtents3d({5, 5, 5}, {6, 6, 6}), false, 1e-10)) << "apart";
    // The box lies wholly in the query's 0..2 cube and still gets false: the adaptor never claims
    // containment.
    EXPECT_FALSE(shape.contains(HxGeExtents3d({0.5, 0.5, 0.5}, {1, 1, 1}), false, 1e-10)) << "never asked";
  }
  EXPECT_EQ(query->numRefs(), alone);
}

} // namespace

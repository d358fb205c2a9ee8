// Tree roots queried from four workers answer as they answer one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>

#include "CollectingTraverser.h"
#include "SceneGenerator.h"
#include "SceneGraphTestUtil.h"
#include "queries/HxSrRndSgVolumes.h"
#include "tasks/HxSrRndSgMtQueue.h"
#include "traversal/HxSrRndSgTraverser.h"

namespace {

// One batch of box queries shared by the workers. They only read root and boxes, claim indices
// from next, and each writes only the answers slot it claimed, so the slots need no lock.
struct Queries {
  const HxSrRndSgRoot* root = nullptr;
  std::vector<HxGeExtents3d> boxes;
  std::vector<std::set<const HxSrRndSgStream*>> answers;
  std::atomic<size_t> next{0};

  // self carries the Queries pointer that run() hands to setupJob, so the object must outlive the
  // job.
  static void job(uint64_t self) {
    Queries& q = *reinterpret_cast<Queries*>(self);
    // The atomic increment hands each index to exactly one worker. A worker stops on the first
    // index past the end, so next finishes above boxes.size() and has to be reset before another
    // run.
    for (size_t i; (i = q.next++) < q.boxes.size();) {
      HxSrRndSgQuery query(new HxSrRndSgAABBShape(q.boxes[i]), nullptr);
      query.addRef();
      CollectingTraverser collector(&query);
      q.root->traverse(&collector);
      q.answers[i] = std::move(collector.seen);
    }
  }
  std::vector<std::set<const HxSrRndSgStream*>> run(HxSrRndSgSceneGraphGlobal& manager, uint32_t workers) {
    HxSrRndSgMtQueue queue;
    queue.setMtContext(&manager.mtContext());
    queue.setNumThreadsManage(workers);
    // All slots must exist before the job starts, since the workers index into the vector and
    // nothing may resize it under them. This also drops the answers of the previous run.
    answers.assign(boxes.size(), {});
    next = 0;
    queue.setupJob(job, reinterpret_cast<uint64_t>(this));
    queue.runJob(false);
    // Without this wait the copy returned below could be taken while workers are still filling
    // slots.
    queue.waitCompletion();
    return answers;
  }
};

class TreeWorkers : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TreeWorkers, FourWorkersGetTheSingleThreadedAnswers) {
  SceneGraphFixture scene;
  // The fixture already holds a graph, so the root type is set first and the graph then created
  // again to get a tree of the kind under test.
  scene.manager.globalSettings().m_rootTreeType0 = GetParam();
  scene.manager.releaseSceneGraph(scene.graph);
  scene.graph = scene.manager.createSceneGraph();
  std::vector<uint64_t> ids;
  for (const HxGeExtents3d& box : generateBoxes(3000, 100, 23)) ids.push_back(SceneGraphFixture::id(scene.addStream(box)));
  scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
  // Removals leave node extents to be recomputed by the first traversal that reads them.
  std::vector<uint64_t> gone(ids.begin(), ids.begin() + 700);
  scene.graph->removeStreams(gone.data(), uint32_t(gone.size()));

  Queries queries;
  queries.root = scene.graph->root(HxSrRndSgSceneGraph::kMainRoot);
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> pos(-100, 80);
  for (int i = 0; i < 400; ++i) {
    const HxGePoint3d p(pos(rng), pos(rng), pos(rng));
    queries.boxes.emplace_back(p, p + HxGeVector3d(20, 20, 20));
  }
  // The four workers must go first: they then meet the nodes whose extents the removals left
  // stale. A single-threaded run before them would have settled those nodes.
  const auto multi = queries.run(scene.manager, 4);
  const auto single = queries.run(scene.manager, 0);
  EXPECT_EQ(multi, single);
  size_t hits = 0;
  for (const auto& a : single) hits += a.size();
  // Equal but empty answers would pass the comparison above, so the 400 boxes must average more
  // than one hit each.
  EXPECT_GT(hits, 400u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TreeWorkers,
                         ::testing::Values(HxSrRndSgSceneGraphGlobalSettings::kOctree,
                                           HxSrRndSgSceneGraphGlobalSettings::kKdTree));

}  // namespace

// Time of one box query over 10,000 generated boxes: the tree roots against the
// collector, which scans every render.

#include <benchmark/benchmark.h>

#include <random>

#include "../tests/CollectingTraverser.h"
#include "../tests/SceneGenerator.h"
#include "../tests/SceneGraphTestUtil.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {

void query(benchmark::State& state) {
  SceneGraphFixture scene;
  // The fixture already has a graph when the setting changes, so that graph is released and a new
  // one created to pick up the root type.
  scene.manager.globalSettings().m_rootTreeType0 = uint32_t(state.range(0));
  scene.manager.releaseSceneGraph(scene.graph);
  scene.graph = scene.manager.createSceneGraph();
  std::vector<uint64_t> ids;
  for (const HxGeExtents3d& box : generateBoxes(10000, 100, 11)) ids.push_back(SceneGraphFixture::id(scene.addStream(box)));
  scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
  const HxSrRndSgRoot* root = scene.graph->root(HxSrRndSgSceneGraph::kMainRoot);

  std::mt19937 rng(3);
  // The low corner stops at 90 so that the 10-unit box stays within -100 to 100.
  std::uniform_real_distribution<double> pos(-100, 90);
  size_t hits = 0;
  for (auto _ : state) {
    const HxGePoint3d p(pos(rng), pos(rng), pos(rng));
    HxSrRndSgQuery q(new HxSrRndSgAABBShape(HxGeExtents3d(p, p + HxGeVector3d(10, 10, 10))), nullptr);
    // The query lives on the stack and its count starts at zero. This extra reference keeps a
    // balanced addRef and release elsewhere from reaching zero and deleting it.
    q.addRef();
    CollectingTraverser collector(&q);
    root->traverse(&collector);
    hits += collector.seen.size();
  }
  // Hits are divided by the iterations: 5,000 hits in 1,000 queries show as 5.
  state.counters["hits/query"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}

}  // namespace

// 0 the collector (a scan), 2 the octree, 3 the kd-tree.
BENCHMARK(query)->ArgName("kind")->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

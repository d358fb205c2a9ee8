// Time per frame of the camera solve over generated scenes of boxes spread evenly in a
// cube of 200 units a side; the view sees a fixed share of them.

#include <benchmark/benchmark.h>

#include "../tests/SceneGenerator.h"
#include "../tests/SceneGraphTestUtil.h"

namespace {

void solve(benchmark::State& state, uint32_t flags) {
  SceneGraphFixture scene;
  GeneratedCamera camera;
  std::vector<uint64_t> ids;
  for (const HxGeExtents3d& box : generateBoxes(size_t(state.range(0)), 100, 11))
    ids.push_back(SceneGraphFixture::id(scene.addStream(box)));
  scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
  auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(camera.buildQuery());
  uint32_t words = 0;
  for (auto _ : state) {
    scene.graph->solveSceneGraph(query.get(), flags, nullptr);
    benchmark::DoNotOptimize(scene.graph->getRenderStream(&words));
  }
  state.counters["words"] = words;
}

void BM_OrderedCameraSolve(benchmark::State& state) {
  solve(state, HxSrRndSgSceneGraph::kOrderingQuery | HxSrRndSgSceneGraph::kInjectDrawOrders);
}
void BM_UnorderedCameraSolve(benchmark::State& state) { solve(state, 0); }

}  // namespace

BENCHMARK(BM_OrderedCameraSolve)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnorderedCameraSolve)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

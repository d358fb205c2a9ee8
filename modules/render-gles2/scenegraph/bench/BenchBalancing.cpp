// Time to balance a generated scene into unions, as the tree nodes queue it, on the
// calling thread and on four workers. Streams draw one triangle each, in two colours.

#include <benchmark/benchmark.h>

#include "../tests/SceneGenerator.h"
#include "../tests/SceneGraphTestUtil.h"
#include "balancing/HxSrRndSgTreeBalancingPerformer.h"
#include "modifiers/HxSrRndSgStreamModifiersPerformer.h"

namespace {

void balance(benchmark::State& state, uint32_t threads) {
  HxSrRndSgTreeBalancingPerformer::install();
  HxSrRndSgStreamModifiersPerformer::install();
  const auto boxes = generateBoxes(size_t(state.range(0)), 100, 5);
  size_t unions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SceneGraphFixture scene;
    scene.manager.globalSettings().m_maxThreads = threads;
    std::vector<uint64_t> ids;
    for (size_t i = 0; i < boxes.size(); ++i)
      ids.push_back(SceneGraphFixture::id(triangleStream(scene, boxes[i], uint8_t(i % 2 ? 9 : 200))));
    scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
    state.ResumeTiming();
    HxSrRndSgTasksQueue& queue = scene.manager.tasksQueue();
    queue.beginQueueProcessing();
    queue.waitQueueProcessing();
    state.PauseTiming();
    unions = scene.graph->numUnions();
    queue.finalize();
    state.ResumeTiming();
  }
  state.counters["unions"] = double(unions);
}

void BM_BalancingOneThread(benchmark::State& state) { balance(state, 0); }
void BM_BalancingFourWorkers(benchmark::State& state) { balance(state, 4); }

}  // namespace

BENCHMARK(BM_BalancingOneThread)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalancingFourWorkers)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

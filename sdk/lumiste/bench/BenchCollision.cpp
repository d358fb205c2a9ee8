// Collision of two wavy 100,000-triangle meshes that cross each other along many curves.
#include "lumiste/HxSkLumiste.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr std::uint32_t kRows = 251, kColumns = 201; // 250 x 200 cells, two triangles each

// A sheet 20 by 25 units whose height stays within 0.5 of zero. The phase shifts its waves along
// x, so sheets of two phases cut through each other.
std::vector<HxGePoint3d> wavyGrid(double phase)
{
  std::vector<HxGePoint3d> points;
  // Rows outside and columns inside, to match the kRows, kColumns order in which appendMesh is
  // given the points.
  for (std::uint32_t r = 0; r < kRows; ++r)
    for (std::uint32_t c = 0; c < kColumns; ++c)
      points.emplace_back(c * 0.1, r * 0.1, 0.5 * std::sin(c * 0.05 + phase) * std::cos(r * 0.07));
  return points;
}

struct Scene
{
  Scene()
  {
    hxSkInitialize();
    auto db = hxSkGetFactory().createDatabase().openObject(HxSk::kForWrite);
    model = db->createModel(L"Bench");
    auto m = model.openObject(HxSk::kForWrite);
    for (double phase : {0.0, 1.0})
      m->appendEntity(L"mesh").openObject(HxSk::kForWrite)->appendMesh(kRows, kColumns, wavyGrid(phase));
    view = db->createGsDevice(L"Bench").openObject(HxSk::kForWrite)->createView().openObject(HxSk::kForWrite);
    view->addModel(model);
  }
  HxSkModelId model;
  HxSkSmartPtr<HxSkGsView> view;
};

void run(benchmark::State& state, bool calculateDistance)
{
  // Built once, on the first call, and shared by both benchmarks. It stands before the loop, so no
  // iteration times the building.
  static Scene scene;
  HxSkCollisionOptions options;
  options.setCalculateDistance(calculateDistance);
  for (auto _ : state)
  {
    // New for each iteration, so the size tested below counts this collision's pairs alone.
    std::vector<HxSkCollidedPair> pairs;
    if (scene.view->collide(scene.model, pairs, options) != eHxSkOk || pairs.size() != 1)
      state.SkipWithError("the two meshes should collide once");
    benchmark::DoNotOptimize(pairs);
  }
}

void BM_CollideTwoMeshesFirstHit(benchmark::State& state) { run(state, false); }
void BM_CollideTwoMeshesWithDistance(benchmark::State& state) { run(state, true); }

} // namespace

BENCHMARK(BM_CollideTwoMeshesFirstHit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollideTwoMeshesWithDistance)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// The mesh kernel's two costly steps on growing input: ear-cutting a star profile whose every
// other point is reflex, and the difference of two overlapping sphere meshes.
#include <benchmark/benchmark.h>

#include "geometry/MeshBoolean.h"
#include "geometry/Triangulator.h"

#include <cmath>

namespace {

using namespace ifcimport;

void triangulateStar(benchmark::State& state)
{
  const auto points = static_cast<std::size_t>(state.range(0));
  Region star;
  for (std::size_t i = 0; i < points; ++i) {
    const double angle = 2 * kPi * static_cast<double>(i) / static_cast<double>(points);
    const double radius = i % 2 ? 0.9 : 1.0;
    star.outer.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  std::vector<MadeCorner> made;
  for (auto _ : state)
    benchmark::DoNotOptimize(triangulate(star, made));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(triangulateStar)->RangeMultiplier(4)->Range(2000, 128000)->Unit(benchmark::kMillisecond)->Complexity();

// A sphere of `around` segments round and half as many up, `around * around` triangles.
Mesh sphere(unsigned around, double radius, Vec3 centre)
{
  Mesh mesh;
  const unsigned up = around / 2;
  for (unsigned k = 0; k <= up; ++k)
    for (unsigned i = 0; i < around; ++i) {
      const double phi = -kPi / 2 + kPi * k / up, theta = 2 * kPi * i / around;
      mesh.points.push_back(
          centre + Vec3{std::cos(phi) * std::cos(theta), std::cos(phi) * std::sin(theta), std::sin(phi)} * radius);
    }
  for (unsigned k = 0; k < up; ++k)
    for (unsigned i = 0; i < around; ++i) {
      const unsigned a = k * around + i, b = k * around + (i + 1) % around;
      const unsigned c = (k + 1) * around + (i + 1) % around, d = (k + 1) * around + i;
      mesh.triangles.push_back({a, b, c});
      mesh.triangles.push_back({a, c, d});
    }
  return mesh;
}

// The second argument picks the polygons sorted through the trees: 0 only those near the
// other operand's surface, 1 all of them (the tree-against-tree boolean, for comparison).
void subtractSpheres(benchmark::State& state)
{
  const auto around = static_cast<unsigned>(state.range(0));
  const BooleanScope scope = state.range(1) ? BooleanScope::Everything : BooleanScope::NearSurface;
  const Mesh a = sphere(around, 1.0, {}), b = sphere(around, 0.5, {0.8, 0, 0});
  for (auto _ : state)
    benchmark::DoNotOptimize(booleanOf(a, b, BooleanOp::Difference, scope));
  state.SetComplexityN(static_cast<std::int64_t>(a.triangles.size() + b.triangles.size()));
}
BENCHMARK(subtractSpheres)->ArgsProduct({{24, 48, 84, 168}, {0}})->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(subtractSpheres)->ArgsProduct({{24, 48, 84}, {1}})->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();

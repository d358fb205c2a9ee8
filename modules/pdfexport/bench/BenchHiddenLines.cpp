// Hidden-line removal of a field of boxes: each box's edges against every face.
#include "gi/HxGiHLRemover.h"
#include "kit/HxRxObjectImpl.h"

#include <benchmark/benchmark.h>

namespace {
// A square field of boxes a side, each 8 units wide on a pitch of 10 and rising with its
// column, so that boxes in front cover part of those behind.
void addBoxes(HxGiHLRemover& remover, int side)
{
  static const int kFaces[] = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                               4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
  for (int row = 0; row < side; ++row)
    for (int column = 0; column < side; ++column) {
      const double x = column * 10.0, y = row * 10.0 + column * 3.0, z0 = row * 2.0, z1 = z0 + 8.0;
      const HxGePoint3d box[] = {{x, y, z0},     {x + 8, y, z0},     {x + 8, y + 8, z0},  {x, y + 8, z0},
                                 {x, y + 4, z1}, {x + 8, y + 4, z1}, {x + 8, y + 12, z1}, {x, y + 12, z1}};
      remover.addFaces(8, box, int(std::size(kFaces)), kFaces);
      for (int face = 0; face < 6; ++face) {
        const int* f = kFaces + face * 5 + 1;
        const HxGePoint3d outline[] = {box[f[0]], box[f[1]], box[f[2]], box[f[3]], box[f[0]]};
        remover.addPolyline(5, outline, 0);
      }
    }
}

void BM_HiddenLineBoxes(benchmark::State& state)
{
  const int side = int(state.range(0));
  size_t pieces = 0;
  for (auto _ : state) {
    HxGiHLRemoverPtr pRemover = HxRxObjectImpl<HxGiHLRemover>::createObject();
    HxGiHLRemover& remover = *pRemover;
    addBoxes(remover, side);
    pieces = remover.visiblePieces().size();
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["boxes"] = double(side * side);
  state.counters["pieces"] = double(pieces);
}
BENCHMARK(BM_HiddenLineBoxes)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();

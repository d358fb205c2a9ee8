// Reading speed of a large IFC4X1 file through the IFC core and the schema
// module, in MB/s of file text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ifchub/HxIfcModelFile.h"

namespace
{
std::string fileText(const char* path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void readLargeFile(benchmark::State& state)
{
  const std::string text = fileText(HFN_BENCH_IFC);
  if (text.empty())
  {
    state.SkipWithError("the benchmark file is missing");
    return;
  }
  std::size_t instances = 0;
  for (auto _ : state)
  {
    HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::openBuffer(text);
    if (!opened.model)
    {
      state.SkipWithError("the benchmark file could not be read");
      return;
    }
    instances = opened.model->instanceCount();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["instances"] = static_cast<double>(instances);
}
BENCHMARK(readLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK_MAIN();

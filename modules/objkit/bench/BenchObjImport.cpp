// Import speed and peak memory of a large OBJ file through the ObjKit module, loaded by
// name as the viewer loads it, and through the scene database's import (the viewer's
// road: the toolkit, then one shell per group in the scene), beside tinyobjloader on the
// same file when it is built in.
// The file (a 1000 x 1000 grid: about 1 M vertices with normals, 2 M triangles) is
// written on the first run and kept.
#include <benchmark/benchmark.h>

#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkLumiste.h"
#include "objtoolkit/HxObjKitModule.h"
#include "ProcessStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

#ifdef HFN_BENCH_TINYOBJ
#include <tiny_obj_loader.h>
#endif

namespace {
const int kGrid = 1000;

std::uint64_t fileSize(const char* path)
{
  struct stat info;
  return stat(path, &info) == 0 ? std::uint64_t(info.st_size) : 0;
}

// A gently waved grid: vertex and normal lines, then two triangles per cell as v//n corners.
void writeGrid(const char* path)
{
  const std::string part = std::string(path) + ".part";
  FILE* out = std::fopen(part.c_str(), "w");
  if (!out)
    return;
  const int side = kGrid + 1;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      std::fprintf(out, "v %.6f %.6f %.6f\n", x * 0.001, y * 0.001, ((x * 7 + y * 13) % 101) * 1e-5);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      std::fprintf(out, "vn %.6f %.6f %.6f\n", 0.0, ((x + y) % 17) * 1e-3, 1.0);
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      const int a = y * side + x + 1, b = a + 1, c = a + side, d = c + 1;
      std::fprintf(out, "f %d//%d %d//%d %d//%d\nf %d//%d %d//%d %d//%d\n", a, a, b, b, d, d, a, a, d, d, c, c);
    }
  if (std::fclose(out) == 0)
    std::rename(part.c_str(), path);
}

const char* benchFile()
{
  if (fileSize(HFN_BENCH_OBJ) == 0)
    writeGrid(HFN_BENCH_OBJ);
  return HFN_BENCH_OBJ;
}

// Peak resident growth over one call, from a reset of the kernel's high-water mark.
template <class F>
double peakGrowthMb(F&& call)
{
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = processStatusKb("VmRSS:");
  call();
  return (processStatusKb("VmHWM:") - before) / 1024.0;
}

void report(benchmark::State& state, const char* path, double peakMb)
{
  const double fileMb = fileSize(path) / (1024.0 * 1024.0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize(path)));
  state.counters["file_MB"] = fileMb;
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_file"] = fileMb > 0 ? peakMb / fileMb : 0.0;
}

void objKitImport(benchmark::State& state)
{
  const char* path = benchFile();
  HxRxModulePtr pModule = hxrxDynamicLinker()->loadModule(L"ObjKit", false);
  if (pModule.isNull()) {
    state.SkipWithError("the ObjKit module could not be loaded");
    return;
  }
  auto& toolkit = *static_cast<ObjKit::HxObjKitModule*>(pModule.get());
  double peakMb = 0;
  for (auto _ : state) {
    HxResult result = kOk;
    peakMb = std::max(peakMb, peakGrowthMb([&] {
                        HxSmartPtr<ObjKit::HxObjImport> pImporter = toolkit.createObjImporter();
                        result = pImporter->importFile(HxString(path), nullptr);
                      }));
    if (result != kOk) {
      state.SkipWithError("the benchmark file could not be imported");
      return;
    }
  }
  report(state, path, peakMb);
}
BENCHMARK(objKitImport)->Unit(benchmark::kMillisecond)->Iterations(3);

void sceneImport(benchmark::State& state)
{
  const char* path = benchFile();
  if (hxSkInitialize() != eHxSkOk) {
    state.SkipWithError("the scene SDK could not be initialised");
    return;
  }
  const std::string narrow(path);
  const HxString wide(std::wstring(narrow.begin(), narrow.end()).c_str());
  double peakMb = 0;
  for (auto _ : state) {
    HxSkResult result = eHxSkOk;
    peakMb = std::max(peakMb, peakGrowthMb([&] {
                        HxSkDatabaseId db = hxSkGetFactory().importFile(wide, nullptr, nullptr, &result);
                        if (!db.isNull())
                          hxSkGetFactory().removeDatabase(db);
                      }));
    if (result != eHxSkOk) {
      state.SkipWithError("the scene import failed");
      break;
    }
  }
  hxSkUninitialize();
  report(state, path, peakMb);
}
BENCHMARK(sceneImport)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef HFN_BENCH_TINYOBJ
void tinyObjLoaderImport(benchmark::State& state)
{
  const char* path = benchFile();
  double peakMb = 0;
  for (auto _ : state) {
    bool loaded = false;
    peakMb = std::max(peakMb, peakGrowthMb([&] {
                        tinyobj::attrib_t attrib;
                        std::vector<tinyobj::shape_t> shapes;
                        std::vector<tinyobj::material_t> materials;
                        std::string warnings, errors;
                        loaded = tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, path);
                      }));
    if (!loaded) {
      state.SkipWithError("tinyobjloader could not read the benchmark file");
      return;
    }
  }
  report(state, path, peakMb);
}
BENCHMARK(tinyObjLoaderImport)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
} // namespace

BENCHMARK_MAIN();

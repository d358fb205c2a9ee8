// Importing the large IFC4X1 file of the reading benchmark with each modeler: parse,
// geometry and total times, peak memory and the triangle count.
#include <benchmark/benchmark.h>

#include "document/IfcImporter.h"

#include "lumiste/HxSkLumiste.h"

#include <sys/resource.h>

#include <chrono>

namespace {

// ru_maxrss is the high-water mark of the whole process, in kilobytes on Linux, and never falls:
// if one run peaks at 900 MB, a later one that needs 400 still reports at least 900. Compare peaks
// of separately started runs.
double peakMegabytes()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void importLargeFile(benchmark::State& state)
{
  hxSkInitialize();
  HxSkIfcImportParams params;
  params.setModelerType(static_cast<std::uint8_t>(state.range(0)));
  params.setThreadsCount(static_cast<std::uint16_t>(state.range(1)));
  params.setEnableMultithreading(state.range(1) > 1);
  // Kept outside the loop so that the triangle and product counts of the last import can be read
  // after it.
  ifcimport::IfcImportReport report;
  double loadMs = 0, composeMs = 0, geometryMs = 0, totalMs = 0;
  for (auto _ : state)
  {
    const auto start = std::chrono::steady_clock::now();
    HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    try
    {
      report = ifcimport::IfcImporter(params).run(HFN_BENCH_IFC, *db.openObject(HxSk::kForWrite), nullptr);
    }
    catch (const HxSkError& e)
    {
      state.SkipWithError(e.what());
      break;
    }
    // The database is removed before the clock is read, so total_ms includes creating and freeing
    // it.
    hxSkGetFactory().removeDatabase(db);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    loadMs += static_cast<double>(report.loadingMs);
    composeMs += static_cast<double>(report.composingMs);
    geometryMs += static_cast<double>(report.geometryMs);
  }
  // At least one, so that a run without a counted iteration does not divide by zero.
  const double runs = std::max<double>(1.0, static_cast<double>(state.iterations()));
  // read_ms is a part of parse_ms, so the two must not be added up; time outside these steps shows
  // in total_ms alone.
  state.counters["parse_ms"] = (loadMs + composeMs) / runs;
  state.counters["read_ms"] = loadMs / runs;
  state.counters["geometry_ms"] = geometryMs / runs;
  state.counters["total_ms"] = totalMs / runs;
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["triangles"] = static_cast<double>(report.scene.triangles);
  state.counters["products"] = static_cast<double>(report.scene.entities);
  hxSkUninitialize();
}
// Modeler (0 mesh kernel, 2 solid kernel, 1 ACIS) by thread count.
BENCHMARK(importLargeFile)
  ->ArgsProduct({{0, 2, 1}, {1, 6}})
  ->Unit(benchmark::kMillisecond)
  ->Iterations(2);

} // namespace

BENCHMARK_MAIN();

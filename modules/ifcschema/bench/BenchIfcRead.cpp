// Reading and writing a large IFC4X1 file through the IFC core and the schema
// module.
//
//   bench_ifc_read [FILE] [--once] [benchmark flags]
//
// Reads FILE (by default the file made at build time from the samples) once
// and prints where the time went (tokenize, create, fields, inverses, free),
// the memory held after reading and the peak. With --once that is all;
// without, it writes the model once and the Google Benchmark loops over
// reading and writing follow.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "ifchub/HxIfcModelFile.h"
#include "sdai/HxSpfWriter.h"

namespace
{
std::string g_path = HFN_BENCH_IFC;

std::string fileText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

double peakMegabytes()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

double residentMegabytes()
{
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r"))
  {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(statm);
  }
  return megabytes(double(resident) * double(sysconf(_SC_PAGESIZE)));
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One read with its phases, and without `readOnly` one write.
int readOnce(bool readOnly)
{
  const auto start = std::chrono::steady_clock::now();
  HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::open(g_path);
  const double total = secondsSince(start);
  if (!opened.model)
  {
    std::fprintf(stderr, "%s could not be read: %s\n", g_path.c_str(),
                 opened.errors.empty() ? "" : opened.errors.back().message.c_str());
    return 1;
  }
  struct stat status{};
  const double fileBytes = stat(g_path.c_str(), &status) == 0 ? double(status.st_size) : 0.0;
  const double heldAfterReading = residentMegabytes();
  const HxDAI::HxSpfReadTimes& t = opened.times;
  std::printf("file       %.1f MB, %zu instances, %zu problems\n", megabytes(fileBytes),
              opened.model->instanceCount(), opened.errors.size());
  std::printf("tokenize   %.3f s\ncreate     %.3f s\nfields     %.3f s\ninverses   %.3f s\n", t.tokenize,
              t.create, t.fields, t.inverses);
  std::printf("read       %.3f s (%.1f MB/s), %.0f MB held after reading\n", total, megabytes(fileBytes) / total,
              heldAfterReading);

  if (!readOnly)
  {
    const auto writeStart = std::chrono::steady_clock::now();
    HxDAI::HxSpfWriter writer;
    const std::size_t written = writer.write(*opened.model, opened.header).size();
    const double writeTime = secondsSince(writeStart);
    std::printf("write      %.3f s (%.1f MB/s)\n", writeTime, megabytes(double(written)) / writeTime);
  }

  const auto freeStart = std::chrono::steady_clock::now();
  opened = HxIfc::HxIfcOpenResult();
  std::printf("free       %.3f s\n", secondsSince(freeStart));
  std::printf("peak       %.0f MB (%.1fx the file)\n", peakMegabytes(), peakMegabytes() / megabytes(fileBytes));
  return 0;
}

void readFile(benchmark::State& state)
{
  const std::string text = fileText(g_path);
  std::size_t instances = 0;
  for (auto _ : state)
  {
    HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::openBuffer(text);
    if (!opened.model)
    {
      state.SkipWithError("the file could not be read");
      return;
    }
    instances = opened.model->instanceCount();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["instances"] = static_cast<double>(instances);
}
BENCHMARK(readFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void writeFile(benchmark::State& state)
{
  HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::open(g_path);
  if (!opened.model)
  {
    state.SkipWithError("the file could not be read");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state)
  {
    HxDAI::HxSpfWriter writer;
    bytes += writer.write(*opened.model, opened.header).size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(writeFile)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  bool once = false;
  for (int i = 1; i < argc; ++i)
  {
    if (std::strcmp(argv[i], "--once") == 0)
      once = true;
    else
      g_path = argv[i];
  }
  if (const int failed = readOnce(once))
    return failed;
  if (!once)
    benchmark::RunSpecifiedBenchmarks();
  return 0;
}

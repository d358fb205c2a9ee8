// Reading and writing a large IFC4X1 file through the IFC core and the schema
// module.
//
//   bench_ifc_read [FILE] [--once | --write] [--threads=N] [--from-memory] [benchmark flags]
//
// Reads FILE (by default the file made at build time from the samples) once,
// on N reading threads (by default the reader's choice), and prints where the
// time went (tokenize, create, fields, inverses, free), the CPU time beside the
// wall time, the memory held after reading and the peak. With --once that is all;
// otherwise it writes the model once to a file, with what that adds to the peak,
// and without --write the Google Benchmark loops over reading and writing follow.
// With --from-memory the file's text is read before the clock starts and the
// read is timed from the text in memory, as peers that are handed a buffer are.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "ifchub/HxIfcModelFile.h"
#include "kit/HxAllocArena.h"
#include "sdai/HxSpfReader.h"
#include "sdai/HxSpfWriter.h"

namespace {
std::string g_path = HFN_BENCH_IFC;
unsigned g_threads = 0;
bool g_fromMemory = false;

// Sees nothing: it only lets the read take a thread count.
class NoObserver : public HxDAI::HxSpfRecordObserver
{
public:
  void beginRecords(std::size_t) override {}
  void recordRead(std::size_t, const HxDAI::ApplicationInstance*, const HxDAI::HxSpfRecord&) override {}
};

std::string fileText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double megabytes(double bytes)
{
  return bytes / (1024.0 * 1024.0);
}

double peakMegabytes()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

double residentMegabytes()
{
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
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

// User and system time of every thread of the process so far.
double cpuSeconds()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The model written to a file of its own, with the time and what the writing
// added to the peak.
int writeOnce(const HxDAI::Model& model, const HxDAI::HxSpfHeader& header)
{
  char path[] = "/tmp/bench_ifc_write_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    std::perror("mkstemp");
    return 1;
  }
  close(fd);
  const double peakBefore = peakMegabytes();
  const double cpuStart = cpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  HxDAI::HxSpfWriter writer;
  const bool written = writer.writeFile(model, header, path);
  const double seconds = secondsSince(start);
  const double cpu = cpuSeconds() - cpuStart;
  struct stat status
  {};
  const double bytes = stat(path, &status) == 0 ? double(status.st_size) : 0.0;
  std::remove(path);
  if (!written) {
    std::fprintf(stderr, "the model could not be written\n");
    return 1;
  }
  std::printf("write      %.3f s (%.1f MB/s), cpu %.3f s (%.1f MB/s), the peak %.0f MB before, %.0f MB after\n",
              seconds, megabytes(bytes) / seconds, cpu, megabytes(bytes) / cpu, peakBefore, peakMegabytes());
  return 0;
}

// One read with its phases, and without `readOnly` one write.
int readOnce(bool readOnly)
{
  NoObserver observer;
  std::string text = g_fromMemory ? fileText(g_path) : std::string();
  const double cpuStart = cpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  HxIfc::HxIfcOpenResult opened = g_fromMemory ? HxIfc::HxIfcModelFile::openBuffer(std::move(text), g_threads)
                                               : HxIfc::HxIfcModelFile::open(g_path, observer, g_threads);
  const double total = secondsSince(start);
  const double cpu = cpuSeconds() - cpuStart;
  if (!opened.model) {
    std::fprintf(stderr, "%s could not be read: %s\n", g_path.c_str(),
                 opened.errors.empty() ? "" : opened.errors.back().message.c_str());
    return 1;
  }
  struct stat status
  {};
  const double fileBytes = stat(g_path.c_str(), &status) == 0 ? double(status.st_size) : 0.0;
  const double heldAfterReading = residentMegabytes();
  const HxDAI::HxSpfReadTimes& t = opened.times;
  std::printf("file       %.1f MB, %zu instances, %zu problems\n", megabytes(fileBytes), opened.model->instanceCount(),
              opened.errors.size());
  std::printf("tokenize   %.3f s\ncreate     %.3f s\nfields     %.3f s\ninverses   %.3f s\n", t.tokenize, t.create,
              t.fields, t.inverses);
  std::printf("read       %.3f s (%.1f MB/s), %.0f MB held after reading (%zu arena chunks)\n", total,
              megabytes(fileBytes) / total, heldAfterReading, HxAllocArenaScope::chunksInUse());
  std::printf("cpu        %.3f s (%.2fx the wall time)\n", cpu, cpu / total);

  if (!readOnly && writeOnce(*opened.model, opened.header) != 0)
    return 1;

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
  for (auto _ : state) {
    HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::openBuffer(text);
    if (!opened.model) {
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
  if (!opened.model) {
    state.SkipWithError("the file could not be read");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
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
  bool writeOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--once") == 0)
      once = true;
    else if (std::strcmp(argv[i], "--write") == 0)
      writeOnly = true;
    else if (std::strcmp(argv[i], "--from-memory") == 0)
      g_fromMemory = true;
    else if (std::strncmp(argv[i], "--threads=", 10) == 0)
      g_threads = unsigned(std::strtoul(argv[i] + 10, nullptr, 10));
    else
      g_path = argv[i];
  }
  if (const int failed = readOnce(once))
    return failed;
  if (!once && !writeOnly)
    benchmark::RunSpecifiedBenchmarks();
  return 0;
}

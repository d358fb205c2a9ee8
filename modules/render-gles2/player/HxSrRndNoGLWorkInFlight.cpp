/*
 * Measures how much memory the process may still take and turns such a figure into the number of
 * vertices issued between two fences. The headroom is the least of three readings, and one that
 * cannot be had counts as kUnbounded, so it drops out of the minimum. The step is then sized from
 * the headroom for renderers known by name as software; the others get no fences.
 */
#include "HxSrRndNoGLWorkInFlight.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

namespace {

// A null text becomes an empty one, which matches no software renderer. The unsigned char matters
// because tolower is undefined for negative values.
std::string lowered(const char* text)
{
  std::string out(text ? text : "");
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// "MemAvailable:  123456 kB" from /proc/meminfo; unknown as the largest value.
std::uint64_t availableMemory()
{
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  // Words are read in threes, which works as the lines up to MemAvailable carry a unit.
  while (in >> key >> kilobytes >> unit)
    if (key == "MemAvailable:")
      return kilobytes * 1024;
  return HxSrRndNoGLWorkInFlight::kUnbounded;
}

std::uint64_t numberIn(const std::string& path)
{
  std::ifstream in(path);
  std::string word;
  // A limit file may hold the word "max" instead of a number, meaning no limit.
  if (!(in >> word) || word.empty() || !std::isdigit(static_cast<unsigned char>(word[0])))
    return HxSrRndNoGLWorkInFlight::kUnbounded;
  return std::stoull(word);
}

std::uint64_t roomUnder(const std::string& limitFile, const std::string& usedFile)
{
  const std::uint64_t limit = numberIn(limitFile);
  const std::uint64_t used = numberIn(usedFile);
  if (limit == HxSrRndNoGLWorkInFlight::kUnbounded || used == HxSrRndNoGLWorkInFlight::kUnbounded)
    return HxSrRndNoGLWorkInFlight::kUnbounded;
  // Usage can exceed the limit; the difference would then wrap round to a huge room.
  return limit > used ? limit - used : 0;
}

// What the memory control group of the process leaves it (v2's memory.max, v1's limit).
std::uint64_t controlGroupRoom()
{
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  std::uint64_t room = HxSrRndNoGLWorkInFlight::kUnbounded;
  while (std::getline(in, line)) {
    // "0::/a" leads to /sys/fs/cgroup/a.
    if (line.rfind("0::", 0) == 0) {
      const std::string folder = "/sys/fs/cgroup" + line.substr(3);
      room = std::min(room, roomUnder(folder + "/memory.max", folder + "/memory.current"));
    } else if (const std::size_t at = line.find(":memory:"); at != std::string::npos) {
      // The 8 characters skipped are ":memory:", so "5:memory:/a" leaves "/a".
      const std::string folder = "/sys/fs/cgroup/memory" + line.substr(at + 8);
      room = std::min(room, roomUnder(folder + "/memory.limit_in_bytes", folder + "/memory.usage_in_bytes"));
    }
  }
  return room;
}

// What the address-space limit (ulimit -v) leaves the process beyond what it maps now.
std::uint64_t addressSpaceRoom()
{
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return HxSrRndNoGLWorkInFlight::kUnbounded;
  std::ifstream in("/proc/self/statm");
  std::uint64_t pages = 0;
  if (!(in >> pages))
    return HxSrRndNoGLWorkInFlight::kUnbounded;
  // The first number in statm is the total mapped size in pages.
  const std::uint64_t mapped = pages * std::uint64_t(sysconf(_SC_PAGESIZE));
  return std::uint64_t(limit.rlim_cur) > mapped ? std::uint64_t(limit.rlim_cur) - mapped : 0;
}

} // namespace

bool HxSrRndNoGLWorkInFlight::isSoftware(const char* renderer)
{
  const std::string name = lowered(renderer);
  static const char* const kSoftware[] = {"llvmpipe", "softpipe", "lavapipe", "swrast", "software"};
  return std::any_of(std::begin(kSoftware), std::end(kSoftware),
                     [&](const char* word) { return name.find(word) != std::string::npos; });
}

std::uint64_t HxSrRndNoGLWorkInFlight::stepFor(const char* renderer, std::uint64_t headroom)
{
  if (!isSoftware(renderer))
    return kUnbounded;
  // 256 MiB of headroom gives 16 MiB of binning and a step of 131072. From 512 MiB up the cap of
  // 32 MiB holds the step at 262144, and below 32 MiB kSmallestStep takes over.
  const std::uint64_t binning = std::min(headroom / kHeadroomShare, kLargestBinning);
  const std::uint64_t step = binning / (2 * kBinnedBytesPerVertex);
  return std::max(step, kSmallestStep);
}

std::uint64_t HxSrRndNoGLWorkInFlight::measuredHeadroom()
{
  return std::min({availableMemory(), controlGroupRoom(), addressSpaceRoom()});
}

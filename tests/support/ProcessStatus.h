#pragma once
// A field of the process's status in kB (VmRSS: the resident set, VmHWM: its peak since the
// last reset, RssAnon: its anonymous part), for the benchmarks' memory figures.

#include <cstring>
#include <fstream>
#include <string>

inline long processStatusKb(const char* field)
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, std::strlen(field), field) == 0)
      return std::stol(line.substr(std::strlen(field) + 1));
  return 0;
}

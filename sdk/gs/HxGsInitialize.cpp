#include "gs/HxGsInitialize.h"

#include <atomic>

namespace
{
std::atomic<int> g_initCount{0};
}

void hxgsInitialize()
{
  ++g_initCount;
}

void hxgsUninitialize()
{
  if (g_initCount > 0)
    --g_initCount;
}

int hxgsInitCount()
{
  return g_initCount;
}

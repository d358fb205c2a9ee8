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
  // One atomic step from test to decrement: two threads must not both take the last count.
  int count = g_initCount.load();
  while (count > 0 && !g_initCount.compare_exchange_weak(count, count - 1))
  {
  }
}

int hxgsInitCount()
{
  return g_initCount;
}

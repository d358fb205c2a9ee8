/*
 * Keeps a nesting count and two borrowed service pointers under one mutex: the outermost
 * hxInitialize stores the pointers, and the hxUninitialize that brings the count back to 0 clears
 * them.
 */
#include "db/HxDbInitialize.h"

#include <mutex>

namespace {

std::mutex g_mutex;
int g_count = 0;
HxRxSystemServices* g_systemServices = nullptr;
HxDbBaseHostAppServices* g_hostApp = nullptr;

} // namespace

void hxInitialize(HxRxSystemServices* pSystemServices, HxDbBaseHostAppServices* pHostApp)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  // Nested calls only raise the count; their arguments are ignored.
  if (g_count++ == 0)
  {
    g_systemServices = pSystemServices;
    g_hostApp = pHostApp;
  }
}

void hxUninitialize()
{
  std::lock_guard<std::mutex> lock(g_mutex);
  // An unmatched call leaves the count at 0 rather than making it negative.
  if (g_count > 0 && --g_count == 0)
  {
    g_systemServices = nullptr;
    g_hostApp = nullptr;
  }
}

bool hxIsInitialized()
{
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_count > 0;
}

HxRxSystemServices* hxDbSystemServices()
{
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_systemServices;
}

HxDbBaseHostAppServices* hxDbHostAppServices()
{
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_hostApp;
}

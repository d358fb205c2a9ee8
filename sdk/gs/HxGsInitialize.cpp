#include "gs/HxGsInitialize.h"

#include "gi/HxGiInitialize.h"
#include "gs/HxAbstractViewPE.h"
#include "gs/HxGsBlockReferenceNode.h"

#include <mutex>

namespace {
std::mutex g_initMutex;
int g_initCount = 0;
} // namespace

// The first initialisation registers the graphics interface's classes, the view class and its
// camera extension and the cache node classes, and the last uninitialisation removes them; the
// lock keeps a concurrent first use from seeing the count before the classes exist.
void hxgsInitialize()
{
  std::lock_guard<std::mutex> lock(g_initMutex);
  if (g_initCount == 0) {
    hxgiInitialize();
    hxgsRegisterViewPE();
    HxGsEntityNode::rxInit();
    HxGsBlockReferenceNode::rxInit();
  }
  ++g_initCount;
}

void hxgsUninitialize()
{
  std::lock_guard<std::mutex> lock(g_initMutex);
  if (g_initCount == 0)
    return;
  if (--g_initCount == 0) {
    HxGsBlockReferenceNode::rxUninit();
    HxGsEntityNode::rxUninit();
    hxgsUnregisterViewPE();
    hxgiUninitialize();
  }
}

int hxgsInitCount()
{
  std::lock_guard<std::mutex> lock(g_initMutex);
  return g_initCount;
}

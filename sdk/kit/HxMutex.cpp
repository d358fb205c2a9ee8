#include "kit/HxMutex.h"

HxMutex::HxMutex() = default;
HxMutex::~HxMutex() = default;

void HxMutex::lock()
{
  m_mutex.lock();
}

void HxMutex::unlock()
{
  m_mutex.unlock();
}

bool HxMutex::tryLock()
{
  return m_mutex.try_lock();
}

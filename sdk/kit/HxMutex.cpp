/*
 * Forwards locking to a recursive mutex, and makes lazy mutexes without a lock.
 */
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

HxMutexPtr::~HxMutexPtr()
{
  delete m_pMutex.load();
}

HxMutex* HxMutexPtr::get()
{
  HxMutex* pMutex = m_pMutex.load();
  if (pMutex)
    return pMutex;
  HxMutex* pNew = new HxMutex;
  // When this fails, it loads the winning thread's pointer into pMutex, returned below.
  if (m_pMutex.compare_exchange_strong(pMutex, pNew))
    return pNew;
  delete pNew; // another thread made it first
  return pMutex;
}

/*
 * Binding takes a counted reference on the sub-context, so shouldLock can still ask it once the
 * context is gone, when it gets null and answers false.
 */
#include "writer/HxSrVisMutex.h"

#include "writer/HxSrVisMtContext.h"

std::recursive_mutex HxSrVisMutexImpl::s_mtCreationMutex;

HxSrVisMutexImpl::HxSrVisMutexImpl(HxSrVisMtContext* context, uint32_t id) { bind(context, id); }

HxSrVisMutexImpl::~HxSrVisMutexImpl() {
  clear();
  if (m_subContext) m_subContext->release();
}

void HxSrVisMutexImpl::bind(HxSrVisMtContext* context, uint32_t id) {
  if (m_subContext) m_subContext->release();
  m_subContext = nullptr;
  if (!context) return;
  m_subContext = context->subContext(id);
  m_subContext->addRef();
}

bool HxSrVisMutexImpl::shouldLock() const {
  if (!m_subContext) return false;
  const HxSrVisMtContext* context = m_subContext->context();
  return context && context->locksId(m_subContext->id());
}

std::recursive_mutex& HxSrVisMutexImpl::create() const {
  std::recursive_mutex* mutex = m_mutex.load(std::memory_order_acquire);
  if (mutex) return *mutex;
  std::lock_guard<std::recursive_mutex> guard(s_mtCreationMutex);
  // Look again under the guard: another thread may have stored a mutex since the first load, and a
  // second one would let both threads in at once.
  mutex = m_mutex.load(std::memory_order_acquire);
  if (!mutex) {
    mutex = new std::recursive_mutex();
    m_mutex.store(mutex, std::memory_order_release);
  }
  return *mutex;
}

void HxSrVisMutexImpl::clear() {
  delete m_mutex.exchange(nullptr, std::memory_order_acq_rel);
}

// Worker threads of the kit's thread-pool service running one job.
#include "tasks/HxSrRndSgMtQueue.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <system_error>

#include "kit/HxThreads.h"
#include "tasks/HxSrRndSgMtContext.h"

namespace {
using Unconditional = std::unique_lock<std::recursive_mutex>;

// The first empty element at or below last, or -1.
int firstEmpty(const std::vector<HxApcThreadPtr>& v, size_t last) {
  // The bound is inclusive, and the size check lets callers pass size() to search the whole
  // vector.
  for (size_t i = 0; i <= last && i < v.size(); ++i)
    if (!v[i]) return int(i);
  return -1;
}
}  // namespace

HxSrRndSgMtQueue::~HxSrRndSgMtQueue() {
  // Workers are started with a plain pointer to this queue, so a run must have ended before the
  // queue is destroyed.
  m_lock.clear();
  m_retiredThreads.clear();
  m_runningThreads.clear();
  m_freeThreads.clear();
}

void HxSrRndSgMtQueue::setMtContext(HxSrRndSgMtContext* context) {
  m_context = context;
  m_lock.bind(context, kLockId);
}

void HxSrRndSgMtQueue::setNumThreadsManage(uint32_t count) {
  HxSrVisAutoLock lock(m_lock);
  // Raising the count can meet slots left from a larger count. With 4 slots, a count lowered to 2
  // during a run and then raised to 3, the vectors stay at 4 and no thread is spawned.
  if (count > m_managedCount) {
    // Slots still waiting for their release keep their threads.
    const size_t size = std::max<size_t>(count, m_slotCount);
    m_freeThreads.resize(size);
    m_runningThreads.resize(size);
    for (; m_slotCount < count; ++m_slotCount) spawnNextThread(m_slotCount);
    m_managedCount = count;
  } else if (count < m_managedCount) {
    // While workers run, just the new count is recorded; the last one to finish releases the
    // surplus slots.
    m_managedCount = count;
    if (m_runningCount == 0) completeFreeThreads();
  }
}

uint32_t HxSrRndSgMtQueue::numThreadsRunning() const {
  HxSrVisAutoLock lock(m_lock);
  return m_runningCount;
}

void HxSrRndSgMtQueue::setupJob(Func func, uint64_t arg) {
  HxSrVisAutoLock lock(m_lock);
  m_job = {func, arg};
}

void HxSrRndSgMtQueue::setupFinalizer(Func func, uint64_t arg) {
  HxSrVisAutoLock lock(m_lock);
  m_finalizer = {func, arg};
}

void HxSrRndSgMtQueue::threadJob(SetFunc& out) const {
  HxSrVisAutoLock lock(m_lock);
  out = m_job;
}

void HxSrRndSgMtQueue::spawnNextThread(uint32_t slot) {
  HxRxThreadPoolService* service = m_context ? m_context->threadPool() : nullptr;
  if (!service) return;
  // A thread the system cannot start leaves its slot empty: the jobs go to the others, or run
  // on the caller's thread where none started.
  HxApcThreadPtr thread;
  try {
    thread = service->newThread();
  } catch (const std::system_error&) {
    return;
  } catch (const std::bad_alloc&) {
    return;
  }
  // The thread goes into the first hole up to the slot, which may be one that an earlier failed
  // start left empty.
  const int i = firstEmpty(m_freeThreads, slot);
  if (i >= 0) m_freeThreads[size_t(i)] = thread;
}

// Must be called with no worker running, since it cuts both vectors. With 4 slots and 2 managed,
// the threads at indices 2 and 3 move to the retired list.
void HxSrRndSgMtQueue::completeFreeThreads() {
  if (m_managedCount >= m_slotCount) return;
  for (auto* v : {&m_freeThreads, &m_runningThreads})
    for (size_t i = m_managedCount; i < v->size(); ++i)
      if ((*v)[i]) m_retiredThreads.push_back((*v)[i]);
  m_freeThreads.resize(m_managedCount);
  m_runningThreads.resize(m_managedCount);
  m_slotCount = m_managedCount;
}

// The job is copied under the lock but called outside threadJob(), so workers can run it side by
// side.
void HxSrRndSgMtQueue::executeThreadOp() {
  SetFunc job;
  threadJob(job);
  if (job.func) job.func(job.arg);
}

void HxSrRndSgMtQueue::runJob(bool oneThread) {
  // Locked unconditionally, because the conditional locks are off until the first worker is
  // registered. Holding it through the start loop also keeps a quick worker from deregistering
  // early: otherwise the count could go from 1 to 0 and the finaliser run before the second worker
  // had started.
  Unconditional lock(m_lock.create());
  // Slots without threads (no thread-pool service) would leave the job unrun: it runs
  // here as without workers.
  const bool anyThread = m_runningCount > 0 || std::any_of(m_freeThreads.begin(), m_freeThreads.end(),
                                                           [](const HxApcThreadPtr& t) { return bool(t); });
  if (m_managedCount == 0 || !anyThread) {
    lock.unlock();
    executeThreadOp();
    if (m_finalizer.func) m_finalizer.func(m_finalizer.arg);
    return;
  }
  // An exception still pending from an earlier run is thrown here, before any worker of the new
  // run starts.
  infiltrateExceptions();
  for (size_t i = 0; i < m_freeThreads.size(); ++i) {
    HxApcThreadPtr thread = m_freeThreads[i];
    if (!thread) continue;
    // Registration comes before the start because the first one switches the conditional locks on,
    // and the worker relies on them when it reads the job. It also empties the free slot, so the
    // local pointer is what the next call uses.
    registerThreadRun(thread->getId());
    thread->asyncProcCall(threadEntryPoint, reinterpret_cast<uint64_t>(this));
    if (oneThread) break;
  }
}

void HxSrRndSgMtQueue::waitCompletion() {
  Unconditional lock(m_lock.create());
  // Idle threads too: one that has just deregistered may still be ending its call (and
  // storing its exception).
  std::vector<HxApcThreadPtr> threads;
  for (const auto* v : {&m_runningThreads, &m_freeThreads, &m_retiredThreads})
    for (const HxApcThreadPtr& t : *v)
      if (t) threads.push_back(t);
  // The workers need this lock to deregister, so waiting with it held would deadlock. The copied
  // pointers keep the threads alive meanwhile.
  lock.unlock();
  for (const HxApcThreadPtr& t : threads) t->wait(true);
  lock.lock();
  infiltrateExceptions();
  // Retired threads have ended their calls; the last references go with `threads`, here.
  if (m_runningCount == 0) m_retiredThreads.clear();
}

// The first thread found with an exception is set aside until the others have been dealt with,
// because its rethrow leaves this method. Free threads are searched before retired ones.
void HxSrRndSgMtQueue::infiltrateExceptions() {
  HxApcThread* first = nullptr;
  for (const auto* v : {&m_freeThreads, &m_retiredThreads})
    for (const HxApcThreadPtr& t : *v) {
      if (!t || !t->isHoldException()) continue;
      if (!first)
        first = t.get();
      else
        t->reThrowException(false, true);
    }
  if (first) first->reThrowException(true, true);
}

void HxSrRndSgMtQueue::setLocking(bool on) {
  if (!m_context) return;
  // The other flag bits are preserved, among them the one recording that the service was already
  // looked up.
  const uint8_t flags = m_context->flags();
  m_context->setLockMask(on ? 0xFFFFFFFFu : 0u);
  m_context->setFlags(on ? uint8_t(flags | HxSrVisMtContext::kLockingOn) : uint8_t(flags & ~HxSrVisMtContext::kLockingOn));
}

// Moves the thread from the free to the running vector. Both have the same size and a thread sits
// in one of them at a time, which is why an empty slot can be found.
void HxSrRndSgMtQueue::registerThreadRun(unsigned id) {
  auto it = std::find_if(m_freeThreads.begin(), m_freeThreads.end(),
                         [id](const HxApcThreadPtr& t) { return t && t->getId() == id; });
  if (it == m_freeThreads.end()) return;
  const int slot = firstEmpty(m_runningThreads, m_runningThreads.size());
  if (slot < 0) return;
  m_runningThreads[size_t(slot)] = *it;
  *it = HxApcThreadPtr();
  if (m_runningCount++ == 0) setLocking(true);
}

void HxSrRndSgMtQueue::registerThreadFree(unsigned id) {
  auto it = std::find_if(m_runningThreads.begin(), m_runningThreads.end(),
                         [id](const HxApcThreadPtr& t) { return t && t->getId() == id; });
  if (it == m_runningThreads.end()) return;
  const int slot = firstEmpty(m_freeThreads, m_freeThreads.size());
  if (slot >= 0) m_freeThreads[size_t(slot)] = *it;
  *it = HxApcThreadPtr();
  // The last worker runs the finaliser on its own thread, with the queue's recursive mutex held
  // and conditional locking already off. Slots given up during the run are released after that.
  if (--m_runningCount == 0) {
    setLocking(false);
    if (m_finalizer.func) m_finalizer.func(m_finalizer.arg);
    completeFreeThreads();
  }
}

void HxSrRndSgMtQueue::threadEntryPoint(uint64_t queue) {
  reinterpret_cast<HxSrRndSgMtQueue*>(queue)->wrapThreadExecution();
}

void HxSrRndSgMtQueue::wrapThreadExecution() {
  try {
    executeThreadOp();
  } catch (...) {
    // A failed worker has to deregister too, or the running count would never reach 0 and the
    // finaliser would not run. The rethrow then hands the exception to the thread object, where
    // waitCompletion() finds it.
    Unconditional lock(m_lock.create());
    registerThreadFree(hxGetCurrentThreadId());
    throw;
  }
  Unconditional lock(m_lock.create());
  registerThreadFree(hxGetCurrentThreadId());
}

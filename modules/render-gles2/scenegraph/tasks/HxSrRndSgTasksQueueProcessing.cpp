// The tasks queue's processing runs: beginning, the worker loop, stopping and waiting.
#include <algorithm>

#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "tasks/HxSrRndSgMtContext.h"
#include "tasks/HxSrRndSgQueueLock.h"
#include "tasks/HxSrRndSgTaskExecutor.h"
#include "tasks/HxSrRndSgTasksQueue.h"

namespace {
constexpr uint32_t kAllTypes = 0xFFFFFFFFu;
constexpr uint32_t kNoReportBit = 0x80000000u;
using Perf = HxSrRndSgPerformanceCounters;
} // namespace

void HxSrRndSgTasksQueue::beginQueueProcessing()
{
  bool oneTask = false;
  {
    HxSrVisAutoLock lock(m_lock);
    if (!m_queue.first())
      return;
    if (m_scheduler && !m_scheduler->beginProcessing())
      return;
    if (m_workers.numThreadsRunning() == 0) {
      uint32_t threads = m_settings ? m_settings->m_maxThreads : 0;
      threads = std::min(threads, m_context ? m_context->numCPUThreads() : 0u);
      if (threads != m_workers.numSlots())
        m_workers.setNumThreadsManage(threads);
      if (threads < 2) {
        m_event = HxApcEventPtr();
      } else if (!m_event) {
        if (HxRxThreadPoolService* pool = m_context->threadPool())
          m_event = pool->newEvent();
      }
      std::lock_guard<std::mutex> timing(m_timingLock);
      if (m_settings && m_settings->m_owner) {
        Perf& perf = m_settings->m_owner->performanceCounters();
        perf.counter(Perf::kBalancing).accumulated = 0.0;
        perf.startTiming(Perf::kBalancing);
      }
      m_processingStart = std::chrono::steady_clock::now();
    }
    oneTask = m_queue.first() == m_queue.last();
  }
  m_workers.runJob(oneTask);
}

void HxSrRndSgTasksQueue::stopQueueProcessing(bool cancelRunning)
{
  {
    HxSrVisAutoLock lock(m_lock);
    m_stop = true;
    if (cancelRunning)
      for (HxSrRndSgTask* t = m_queue.first(); t; t = t->queueNext) {
        uint32_t expected = HxSrRndSgTask::kRunning;
        t->state.compare_exchange_strong(expected, HxSrRndSgTask::kAborted);
      }
  }
  {
    std::lock_guard<std::mutex> hold(m_applyingLock);
    m_stopping = true;
  }
  m_applyingGoes.notify_all();
  struct ClearStop
  {
    HxSrRndSgTasksQueue* q;
    ~ClearStop()
    {
      {
        std::lock_guard<std::mutex> hold(q->m_applyingLock);
        q->m_stopping = false;
      }
      HxSrVisAutoLock lock(q->m_lock);
      q->m_stop = false;
    }
  } clearStop{this};
  m_workers.waitCompletion();
}

void HxSrRndSgTasksQueue::waitQueueProcessing()
{
  m_workers.waitCompletion();
}

void HxSrRndSgTasksQueue::holdApplying(bool held)
{
  {
    std::lock_guard<std::mutex> hold(m_applyingLock);
    if (m_applyingHeld == held)
      return;
    m_applyingHeld = held;
  }
  m_applyingGoes.notify_all();
}

bool HxSrRndSgTasksQueue::holdsApplying() const
{
  std::lock_guard<std::mutex> hold(m_applyingLock);
  return m_applyingHeld && !m_stopping;
}

void HxSrRndSgTasksQueue::waitWhileApplyingHeld()
{
  std::unique_lock<std::mutex> hold(m_applyingLock);
  const auto goes = [this] { return !m_applyingHeld || m_stopping; };
  if (goes())
    return;
  // The copies of arrays the rendition's thread retired meanwhile can go while this worker
  // waits: its task read the arrays to make its changes, and applying them reads none.
  const auto countHeld = [this](int change) {
    std::lock_guard<std::mutex> tickets(m_ticketsLock);
    m_ticketsHeld += change;
  };
  countHeld(1);
  m_applyingGoes.wait(hold, goes);
  countHeld(-1);
}

void HxSrRndSgTasksQueue::hostThreadProcFunc(uint64_t arg)
{
  if (arg)
    reinterpret_cast<HxSrRndSgTasksQueue*>(arg)->clientThreadProc();
}

void HxSrRndSgTasksQueue::hostThreadFinalizeProcFunc(uint64_t arg)
{
  if (arg)
    reinterpret_cast<HxSrRndSgTasksQueue*>(arg)->clientThreadFinalizeProc();
}

void HxSrRndSgTasksQueue::clientThreadFinalizeProc()
{
  // The next processing may begin on the rendition's thread while this worker finishes,
  // when the scene-graph locks are off again: the timing has a lock of its own.
  std::lock_guard<std::mutex> timing(m_timingLock);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_processingStart).count();
  double total = elapsed;
  if (m_settings && m_settings->m_owner) {
    Perf& perf = m_settings->m_owner->performanceCounters();
    perf.stopTiming(Perf::kBalancing);
    total = perf.counter(Perf::kBalancing).shown;
  }
  if (m_scheduler)
    m_scheduler->endProcessing(total);
}

// Runs one pending task: its snapshot, which copies stream properties, is taken under the
// manager's streams lock and the tree's structural lock, the executor runs without locks,
// and its actions are applied under the streams lock and both tree locks, taken in that
// order as the rendition's thread takes them, each step only while nothing aborted the
// task. Entered and left with the queue lock held.
void HxSrRndSgTasksQueue::runTask(HxSrRndSgTask* task, HxSrRndSgQueueLock& queueLock)
{
  struct Ticket
  {
    HxSrRndSgTasksQueue* q;
    uint64_t ticket;
    ~Ticket() { q->returnTicket(ticket); }
  } const ticket{this, takeTicket()};
  task->setState(HxSrRndSgTask::kRunning);
  const HxSrRndSgRootTreePtr tree = task->treePtr();
  queueLock.unlock();
  auto stillRunning = [&] {
    HxSrVisAutoLock lock(m_lock);
    return task->getState() == HxSrRndSgTask::kRunning;
  };
  HxSrRndSgQueueLock streams(tree.sceneGraph ? &tree.sceneGraph->manager()->streamsLock() : nullptr);
  HxSrRndSgQueueLock structural(tree.getStructuralMutex());
  streams.lock();
  structural.lock();
  HxSrRndSgTaskSnapshot snapshot;
  bool applied = false;
  if (stillRunning() && m_snapshots.initializeTask(snapshot, tree, task)) {
    structural.unlock();
    streams.unlock();
    if (stillRunning()) {
      processTask(snapshot);
      // Applying attaches unions and purges their members' data, which takes the streams lock.
      // A hold that came while this worker waited for the locks is kept too.
      while (true) {
        waitWhileApplyingHeld();
        streams.lock();
        structural.lock();
        if (!holdsApplying())
          break;
        structural.unlock();
        streams.unlock();
      }
      bool executed = false;
      {
        HxSrVisAutoLock lock(m_lock);
        uint32_t expected = HxSrRndSgTask::kRunning;
        executed = task->state.compare_exchange_strong(expected, HxSrRndSgTask::kExecuted);
      }
      if (executed) {
        HxSrRndSgQueueLock informational(tree.getInformationalMutex());
        informational.lock();
        m_snapshots.finalizeTask(snapshot, true);
        applied = true;
      }
      // Under the structural lock still, so that the node stays.
      if (applied && snapshot.workLeft)
        appendTask(tree, task->type, nullptr);
    }
  }
  structural.unlock();
  streams.unlock();
  if (!applied)
    m_snapshots.finalizeTask(snapshot, false);
  queueLock.lock();
  task->setState(HxSrRndSgTask::kDone);
}

uint64_t HxSrRndSgTasksQueue::nextTaskTicket() const
{
  std::lock_guard<std::mutex> hold(m_ticketsLock);
  return m_nextTicket;
}

uint64_t HxSrRndSgTasksQueue::oldestRunningTicket() const
{
  std::lock_guard<std::mutex> hold(m_ticketsLock);
  return m_runningTickets.empty() ? m_nextTicket : *std::min_element(m_runningTickets.begin(), m_runningTickets.end());
}

bool HxSrRndSgTasksQueue::mayReadArrays() const
{
  if (numThreadsRunning() == 0)
    return false;
  std::lock_guard<std::mutex> hold(m_applyingLock);
  if (!m_applyingHeld)
    return true;
  std::lock_guard<std::mutex> tickets(m_ticketsLock);
  return m_runningTickets.size() > m_ticketsHeld;
}

uint64_t HxSrRndSgTasksQueue::takeTicket()
{
  std::lock_guard<std::mutex> hold(m_ticketsLock);
  m_runningTickets.push_back(m_nextTicket);
  return m_nextTicket++;
}

void HxSrRndSgTasksQueue::returnTicket(uint64_t ticket)
{
  std::lock_guard<std::mutex> hold(m_ticketsLock);
  const auto it = std::find(m_runningTickets.begin(), m_runningTickets.end(), ticket);
  if (it != m_runningTickets.end())
    m_runningTickets.erase(it);
}

void HxSrRndSgTasksQueue::clientThreadProc()
{
  HxSrRndSgQueueLock queueLock(&m_lock);
  queueLock.lock();
  ++m_workersInLoop;
  struct Leave
  {
    HxSrRndSgTasksQueue* q;
    HxSrRndSgQueueLock& lock;
    ~Leave()
    {
      lock.lock();
      --q->m_workersInLoop;
      // Whoever waits looks again: this worker will not wake it any more.
      if (q->m_event)
        q->m_event->set();
    }
  } leave{this, queueLock};

  uint32_t mask = kAllTypes;
  while (!m_stop) {
    HxSrRndSgTask* task = findPendingTask(mask);
    if (task && m_scheduler && task->type >= 0) {
      const int kind = hxSrRndSgTaskKind(task->type);
      switch (m_scheduler->checkTaskKind(kind)) {
      case HxSrRndSgSceneGraphTaskScheduler::kTake: mask |= kNoReportBit; break;
      case HxSrRndSgSceneGraphTaskScheduler::kTakeAndReport: mask &= ~kNoReportBit; break;
      case HxSrRndSgSceneGraphTaskScheduler::kSkipKind:
        if (task->type < 31)
          mask &= ~(1u << task->type);
        continue;
      default: task = nullptr; mask = 0;
      }
    }
    if (task) {
      const int kind = hxSrRndSgTaskKind(task->type);
      if (task->getState() == HxSrRndSgTask::kPending)
        runTask(task, queueLock);
      if (!(mask & kNoReportBit) && m_scheduler)
        m_scheduler->taskDone(kind, true);
      ensureLinks(task);
      detachQueueTask(task);
      if (m_event)
        m_event->set();
      continue;
    }
    if (!m_event || mask == 0 || (mask == kAllTypes && !m_queue.first()) || !hasUnfilteredTasks(mask))
      break;
    ++m_waitingWorkers;
    if (m_waitingWorkers < m_workersInLoop) {
      m_event->reset();
      HxApcEventPtr event = m_event;
      queueLock.unlock();
      event->wait();
      queueLock.lock();
      --m_waitingWorkers;
      if (!m_queue.first())
        break;
    } else {
      --m_waitingWorkers;
      m_event->set();
      break;
    }
  }
  queueLock.unlock();
}

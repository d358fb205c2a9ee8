#pragma once
// The scene graph's queue of background tasks. Tasks belong to tree nodes, depend on
// each other through links, and are taken one at a time by the workers of the worker
// queue (or run on the calling thread without workers). A worker runs a task's executor
// on a snapshot of its node without scene-graph locks and applies the recorded actions
// under the tree's locks. Cancellation travels along the links; a client may install a
// scheduler that decides which kinds of tasks run.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/HxSrRndSgPrefetchableList.h"
#include "core/HxSrRndSgPrefetcher.h"
#include "kit/HxApc.h"
#include "kit/HxRxObject.h"
#include "tasks/HxSrRndSgMtQueue.h"
#include "tasks/HxSrRndSgTask.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"

class HxSrRndSgMtContext;
class HxSrRndSgQueueLock;
struct HxSrRndSgSceneGraphGlobalSettings;

// A client's say in the processing of tasks.
class HxSrRndSgSceneGraphTaskScheduler : public HxRxObject
{
public:
  enum KindAnswer : int
  {
    kTake = 0,
    kTakeAndReport = 1,
    kSkipKind = 2
  }; // anything else ends the pass
  // False: do not begin now.
  virtual bool beginProcessing() = 0;
  // The last worker of a run has finished, after seconds of processing in all.
  virtual void endProcessing(double seconds) = 0;
  virtual int checkTaskKind(int kind) = 0;
  virtual void taskDone(int kind, bool completed) = 0;
};

class HxSrRndSgTasksQueue
{
public:
  enum DequeueType : uint32_t
  {
    kRemove = 0,
    kCancel = 1
  };
  static constexpr uint32_t kLockId = 2;
  struct TaskRefsPair
  {
    HxSrRndSgTaskRef ends[2];
  };
  using TaskPairwisePrefetcher = HxSrRndSgPrefetcher<TaskRefsPair, 64>;
  using TaskPrefetcher = HxSrRndSgPrefetcher<HxSrRndSgTask, 64>;
  using QueueAccessor =
      HxSrRndSgListMembersAccessor<HxSrRndSgTask, &HxSrRndSgTask::queuePrev, &HxSrRndSgTask::queueNext>;
  using TaskList = HxSrRndSgPrefetchableList<HxSrRndSgTask, TaskPrefetcher, QueueAccessor>;

  HxSrRndSgTasksQueue();
  ~HxSrRndSgTasksQueue();
  HxSrRndSgTasksQueue(const HxSrRndSgTasksQueue&) = delete;
  HxSrRndSgTasksQueue& operator=(const HxSrRndSgTasksQueue&) = delete;
  // Removes every task and waits for the workers.
  void finalize();

  void setMtContext(HxSrRndSgMtContext* context, HxSrRndSgSceneGraphGlobalSettings* settings);
  HxSrRndSgTaskSnapshotsManager& snapshotsManager() { return m_snapshots; }
  // Takes a reference; null removes the installed one.
  void installExternalTasksScheduler(HxSrRndSgSceneGraphTaskScheduler* scheduler);
  HxSrRndSgSceneGraphTaskScheduler* externalTasksScheduler() const { return m_scheduler; }

  // A pending task of that type at the node (the node's unrun one, with the new data, if
  // it has one); null without a node.
  HxSrRndSgTask* appendTask(const HxSrRndSgRootTreePtr& tree, int32_t type, void* data);
  // Records that task depends on the task of its type at the tree's node (a placeholder
  // stands in when there is none).
  void setDependency(HxSrRndSgTask* task, const HxSrRndSgRootTreePtr& tree, uint16_t flags);
  // Removes or cancels the node's tasks of a type (-1 every type); true when any went.
  bool dequeueTasks(HxSrRndSgRootNode* node, int32_t type, DequeueType how, int32_t dependency);
  // The same for a scene graph's tasks (null: every task).
  bool dequeueTasks(HxSrRndSgSceneGraph* graph, DequeueType how, int32_t dependency);

  void beginQueueProcessing();
  // Stops the workers after their current task (running tasks aborted when asked) and
  // waits for them; pending tasks stay queued.
  void stopQueueProcessing(bool cancelRunning);
  // Waits for the workers; rethrows a worker's exception.
  void waitQueueProcessing();
  // While held, a worker that has made a task's changes waits before it puts them into the
  // graph (a stop lets it go on): a frame drawn in several pieces sees one graph throughout.
  void holdApplying(bool held);
  // Whether applying is held now (and no stop lets the workers go on).
  bool holdsApplying() const;

  HxSrRndSgTask* resumeQueueTask(HxSrRndSgTask* task);
  void disconnectTask(HxSrRndSgTask* task);
  bool hasUnfilteredTasks(uint32_t mask) const;
  HxSrRndSgTask* findPendingTask(uint32_t mask);
  void processTask(HxSrRndSgTaskSnapshot& snapshot);

  // Inspection.
  HxSrRndSgTask* firstQueued() const { return m_queue.first(); }
  uint32_t numQueued() const;
  // Whether a worker still works on a task of the type that left its node (the node went):
  // its snapshot may hold renders that now sit in other nodes.
  bool holdsTaskWithoutNode(int32_t type) const;
  uint32_t numLinks(const HxSrRndSgTask* task) const;
  uint32_t numManagedThreads() const { return m_workers.numSlots(); }
  uint32_t numThreadsRunning() const { return m_workers.numThreadsRunning(); }
  // Tasks take tickets in the order they begin. What a running task took from a stream before
  // the stream was given up (the address of a mapped array's bytes) it may go on reading until
  // it ends, and no task that begins later can reach that stream: what was given up when the
  // next ticket was T may go once the oldest running task's ticket is T or later.
  uint64_t nextTaskTicket() const;
  // The ticket of the oldest task still running; the next ticket while none runs.
  uint64_t oldestRunningTicket() const;
  // Whether a worker may be reading streams' arrays: any running one may, save while applying is
  // held, when a task whose worker waits on the hold has made its changes and reads nothing
  // before it applies them.
  bool mayReadArrays() const;
  bool hasEvent() const { return bool(m_event); }
  // Held while looking for a task to run, which reads the shape of the task's tree.
  const HxSrVisMutexImpl& lock() const { return m_lock; }

private:
  struct LockLinksChain;
  HxSrRndSgTask* generatePlaceholder(const HxSrRndSgTask* like, const HxSrRndSgRootTreePtr& tree);
  HxSrRndSgTask* newTask(const HxSrRndSgRootTreePtr& tree, int32_t type, void* data, uint32_t state);
  void ensureLinks(HxSrRndSgTask* task);
  void breakLink(HxSrRndSgTaskRef* end);
  void breakAllLinks(HxSrRndSgTask* task);
  void moveLinks(HxSrRndSgTask* from, HxSrRndSgTask* to, bool onlyTracking);
  void detachFromNode(HxSrRndSgTask* task);
  void detachQueueTask(HxSrRndSgTask* task);
  void cancelLink(HxSrRndSgTaskRef* end, LockLinksChain& chain, int32_t dependency, bool resume);
  bool cancelQueueTask(HxSrRndSgTask* task, LockLinksChain* parent, int32_t dependency, bool resume);
  bool inChain(const LockLinksChain* chain, const HxSrRndSgTask* task) const;
  void clientThreadProc();
  void waitWhileApplyingHeld();
  void clientThreadFinalizeProc();
  void runTask(HxSrRndSgTask* task, HxSrRndSgQueueLock& queueLock);
  uint64_t takeTicket();
  void returnTicket(uint64_t ticket);
  static void hostThreadProcFunc(uint64_t arg);
  static void hostThreadFinalizeProcFunc(uint64_t arg);

  TaskPairwisePrefetcher m_links;
  TaskPrefetcher m_tasks;
  TaskList m_queue{&m_tasks}; // in processing order
  HxSrVisMutex<kLockId> m_lock;
  std::mutex m_timingLock; // the processing start and the balancing time
  HxSrRndSgMtQueue m_workers;
  HxSrRndSgMtContext* m_context = nullptr;
  HxSrRndSgSceneGraphGlobalSettings* m_settings = nullptr;
  HxSrRndSgTaskSnapshotsManager m_snapshots;
  HxSrRndSgSceneGraphTaskScheduler* m_scheduler = nullptr;
  HxApcEventPtr m_event;
  uint32_t m_waitingWorkers = 0;
  uint32_t m_workersInLoop = 0;
  bool m_stop = false;
  // The hold on applying, under a lock of its own: the workers wait on it without the queue's.
  mutable std::mutex m_applyingLock;
  std::condition_variable m_applyingGoes;
  bool m_applyingHeld = false;
  bool m_stopping = false;
  std::chrono::steady_clock::time_point m_processingStart;
  // The tickets, under a lock of their own: the rendition's thread reads them while workers run.
  mutable std::mutex m_ticketsLock;
  uint64_t m_nextTicket = 0;
  std::vector<uint64_t> m_runningTickets;
  // Of the running tasks, those whose workers wait on the hold on applying.
  uint32_t m_ticketsHeld = 0;
};

void hxSrRndSgReset(HxSrRndSgTasksQueue::TaskRefsPair& pair);

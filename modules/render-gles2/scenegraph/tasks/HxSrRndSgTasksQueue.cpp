// The tasks queue: appending, links, cancellation and the worker loop.
#include "tasks/HxSrRndSgTasksQueue.h"

#include <vector>

#include "core/HxSrRndSgError.h"
#include "core/HxSrRndSgIntrusiveList.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgRootNode.h"
#include "tasks/HxSrRndSgMtContext.h"
#include "tasks/HxSrRndSgQueueLock.h"
#include "tasks/HxSrRndSgTaskExecutor.h"

// Keeps tasks in two lists at once, the queue and the list of their tree node, and ties dependent
// tasks together with pairs of link ends, one end in each task's list. Appending reuses an
// unstarted task of the node or adds a new one; setDependency adds a pair, with a placeholder
// where the other task does not exist yet. Cancelling first gathers the dependents into a chain,
// then aborts or removes them. A running task is only marked and taken off its node, because its
// worker still uses the record. The private helpers rely on their callers holding m_lock.
struct HxSrRndSgTasksQueue::LockLinksChain
{
  // The chain runs through chainPrev and chainNext in the tasks themselves, so it needs no
  // allocation, but a task can be in one chain at a time.
  HxSrRndSgTask* first = nullptr;
  HxSrRndSgTask* last = nullptr;
  void append(HxSrRndSgTask* t)
  {
    t->chainPrev = last;
    t->chainNext = nullptr;
    (last ? last->chainNext : first) = t;
    last = t;
  }
  HxSrRndSgTask* popFront()
  {
    HxSrRndSgTask* t = first;
    if (!t)
      return nullptr;
    first = t->chainNext;
    (first ? first->chainPrev : last) = nullptr;
    t->chainPrev = t->chainNext = nullptr;
    return t;
  }
};

namespace {
constexpr uint32_t kAllTypes = 0xFFFFFFFFu;
// Marks the tasks a dequeue selected, so that records reused meanwhile are not taken.
constexpr uint16_t kSelectedForDequeue = 0x100;

// A negative type passes every mask and a type of 31 or more passes none. With mask 0x5, types 0
// and 2 pass and type 1 does not.
bool typeInMask(int32_t type, uint32_t mask)
{
  return type < 0 || (type < 31 && ((mask >> type) & 1u));
}

void linkAppend(HxSrRndSgTask* owner, HxSrRndSgTaskRef* end)
{
  hxSrRndSgListAppend(owner->firstLink, owner->lastLink, end, &HxSrRndSgTaskRef::prev, &HxSrRndSgTaskRef::next);
}
void linkUnlink(HxSrRndSgTask* owner, HxSrRndSgTaskRef* end)
{
  hxSrRndSgListUnlink(owner->firstLink, owner->lastLink, end, &HxSrRndSgTaskRef::prev, &HxSrRndSgTaskRef::next);
}
// The task in whose list an end lies.
HxSrRndSgTask* ownerOf(const HxSrRndSgTaskRef* end)
{
  // An end's task is the one it points to, not the one whose list holds it. The partner points
  // back, so its task is the owner.
  return end->partner->task;
}
} // namespace

void hxSrRndSgReset(HxSrRndSgTask& t)
{
  t.node = nullptr;
  // Clearing the whole word also drops kSelectedForDequeue, which is how a dequeue recognises a
  // record that was reset after it was selected.
  t.cancelFlags = 0;
  t.treeIndex = HxSrRndSgRootTreePtr::kNoTree;
  t.sceneGraph = nullptr;
  t.firstLink = t.lastLink = nullptr;
  t.nodePrev = t.nodeNext = t.queuePrev = t.queueNext = t.chainPrev = t.chainNext = nullptr;
  t.data = nullptr;
  t.type = -1;
  t.state.store(HxSrRndSgTask::kPlaceholder, std::memory_order_relaxed);
}

void hxSrRndSgReset(HxSrRndSgTasksQueue::TaskRefsPair& pair)
{
  pair = HxSrRndSgTasksQueue::TaskRefsPair();
}

HxSrRndSgRoot* HxSrRndSgRootTreePtr::getRoot() const
{
  return sceneGraph ? sceneGraph->rootAt(treeIndex) : nullptr;
}

bool HxSrRndSgRootTreePtr::supportsMt() const
{
  HxSrRndSgRoot* tree = getRoot();
  // A tree counts as usable by several threads when it has a structural sync object; without a
  // scene graph or root the answer is false.
  return tree && tree->mtSyncObject(HxSrRndSgRoot::kStructural);
}

const HxSrVisMutexImpl* HxSrRndSgRootTreePtr::getStructuralMutex() const
{
  HxSrRndSgRoot* tree = getRoot();
  return tree ? tree->mtSyncObject(HxSrRndSgRoot::kStructural) : nullptr;
}

const HxSrVisMutexImpl* HxSrRndSgRootTreePtr::getInformationalMutex() const
{
  HxSrRndSgRoot* tree = getRoot();
  return tree ? tree->mtSyncObject(HxSrRndSgRoot::kInformational) : nullptr;
}

HxSrRndSgTasksQueue::HxSrRndSgTasksQueue()
{
  m_workers.setupJob(&hostThreadProcFunc, reinterpret_cast<uint64_t>(this));
  m_workers.setupFinalizer(&hostThreadFinalizeProcFunc, reinterpret_cast<uint64_t>(this));
}

HxSrRndSgTasksQueue::~HxSrRndSgTasksQueue()
{
  // Teardown goes on whatever a worker left behind.
  try {
    // An exception leaving a destructor would end the program, so it is swallowed here and the
    // steps below still run.
    finalize();
  } catch (...) {}
  // Releases the scheduler's reference. This takes m_lock, so it has to come before the lock is
  // cleared.
  installExternalTasksScheduler(nullptr);
  m_lock.clear();
}

void HxSrRndSgTasksQueue::finalize()
{
  // Tasks held by a worker stay in the queue after this call, without node or links, which is why
  // the workers are waited for below.
  dequeueTasks(static_cast<HxSrRndSgSceneGraph*>(nullptr), kRemove, HxSrRndSgTaskDep::kAny);
  beginQueueProcessing();
  m_workers.waitCompletion();
  m_event = HxApcEventPtr();
}

void HxSrRndSgTasksQueue::setMtContext(HxSrRndSgMtContext* context, HxSrRndSgSceneGraphGlobalSettings* settings)
{
  m_context = context;
  m_settings = settings;
  m_lock.bind(context, kLockId);
  m_workers.setMtContext(context);
  m_snapshots.setMtContext(context, settings ? settings->m_owner : nullptr);
}

void HxSrRndSgTasksQueue::installExternalTasksScheduler(HxSrRndSgSceneGraphTaskScheduler* scheduler)
{
  HxSrVisAutoLock lock(m_lock);
  // Installing the same scheduler again must not touch its reference count.
  if (scheduler == m_scheduler)
    return;
  if (scheduler)
    scheduler->addRef();
  if (m_scheduler)
    m_scheduler->release();
  m_scheduler = scheduler;
}

// A task at the back of the queue and of the node's list.
HxSrRndSgTask* HxSrRndSgTasksQueue::newTask(const HxSrRndSgRootTreePtr& tree, int32_t type, void* data, uint32_t state)
{
  // Adds a record even when the node already has a task of this type; appendTask is where reuse
  // happens. The node must not be null, since its list is written below.
  HxSrRndSgTask* task = m_queue.append();
  task->node = tree.node;
  task->treeIndex = tree.treeIndex;
  task->sceneGraph = tree.sceneGraph;
  task->type = type;
  task->data = data;
  task->setState(state);
  hxSrRndSgListAppend(tree.node->m_firstTask, tree.node->m_lastTask, task, &HxSrRndSgTask::nodePrev,
                      &HxSrRndSgTask::nodeNext);
  return task;
}

HxSrRndSgTask* HxSrRndSgTasksQueue::appendTask(const HxSrRndSgRootTreePtr& tree, int32_t type, void* data)
{
  HxSrVisAutoLock lock(m_lock);
  if (!tree.node)
    return nullptr;
  // States below kRunning have not started, so such a task can take the new data. A placeholder
  // becomes pending here and keeps the links that others made to it. A task already running is
  // passed over, and a second one is queued beside it.
  for (HxSrRndSgTask* t = tree.node->m_firstTask; t; t = t->nodeNext) {
    if (t->type != type || t->getState() >= HxSrRndSgTask::kRunning)
      continue;
    t->data = data;
    t->setState(HxSrRndSgTask::kPending);
    return t;
  }
  return newTask(tree, type, data, HxSrRndSgTask::kPending);
}

HxSrRndSgTask* HxSrRndSgTasksQueue::generatePlaceholder(const HxSrRndSgTask* like, const HxSrRndSgRootTreePtr& tree)
{
  return newTask(tree, like->type, nullptr, HxSrRndSgTask::kPlaceholder);
}

void HxSrRndSgTasksQueue::setDependency(HxSrRndSgTask* task, const HxSrRndSgRootTreePtr& tree, uint16_t flags)
{
  HxSrVisAutoLock lock(m_lock);
  if (!task || !tree.node)
    return;
  HxSrRndSgTask* target = nullptr;
  // The first task of the same type that is not past kExecuted is the one depended on; when that
  // is the task itself, no link is made.
  for (HxSrRndSgTask* t = tree.node->m_firstTask; t && !target; t = t->nodeNext)
    if (t->type == task->type && t->getState() <= HxSrRndSgTask::kExecuted)
      target = t;
  if (target == task)
    return;
  if (!target)
    target = generatePlaceholder(task, tree);
  // At most one link is kept for the pair: asking again only replaces the flags.
  for (HxSrRndSgTaskRef* end = target->firstLink; end; end = end->next) {
    if (end->task == task) {
      end->flags = flags;
      return;
    }
  }
  TaskRefsPair* pair = m_links.take();
  HxSrRndSgTaskRef& toTarget = pair->ends[0];
  HxSrRndSgTaskRef& toTask = pair->ends[1];
  toTarget.task = target;
  toTarget.partner = &toTask;
  toTask.task = task;
  toTask.partner = &toTarget;
  // The flags go on the end in the target's list, the one pointing to the dependent task.
  // Cancellation therefore reads them from the end itself when it walks the target's links, while
  // findPendingTask, walking the dependent's links, reads them through the partner.
  toTask.flags = flags;
  linkAppend(task, &toTarget);
  linkAppend(target, &toTask);
}

void HxSrRndSgTasksQueue::breakLink(HxSrRndSgTaskRef* end)
{
  // Both pointers are read before the unlinking, because the pair goes back to its pool below.
  HxSrRndSgTaskRef* partner = end->partner;
  HxSrRndSgTask* referenced = end->task;
  linkUnlink(ownerOf(end), end);
  linkUnlink(referenced, partner);
  // Both ends lie in one TaskRefsPair, whose address is that of ends[0], the lower of the two.
  m_links.give(reinterpret_cast<TaskRefsPair*>(end < partner ? end : partner));
  // A placeholder exists only to hold links, so it goes with its last one. A caller must therefore
  // not use a placeholder it reached through the broken link.
  if (referenced->getState() == HxSrRndSgTask::kPlaceholder && !referenced->firstLink)
    detachQueueTask(referenced);
}

void HxSrRndSgTasksQueue::breakAllLinks(HxSrRndSgTask* task)
{
  // Restarts from the head each time, since breakLink removes the current end from this list.
  while (task->firstLink)
    breakLink(task->firstLink);
}

void HxSrRndSgTasksQueue::detachFromNode(HxSrRndSgTask* task)
{
  if (task->node)
    hxSrRndSgListUnlink(task->node->m_firstTask, task->node->m_lastTask, task, &HxSrRndSgTask::nodePrev,
                        &HxSrRndSgTask::nodeNext);
  task->node = nullptr;
  task->treeIndex = HxSrRndSgRootTreePtr::kNoTree;
}

void HxSrRndSgTasksQueue::disconnectTask(HxSrRndSgTask* task)
{
  // The task stays in the queue; only its links and its place at the node are undone.
  HxSrVisAutoLock lock(m_lock);
  breakAllLinks(task);
  detachFromNode(task);
}

void HxSrRndSgTasksQueue::detachQueueTask(HxSrRndSgTask* task)
{
  // Links and node list go first, while the record is still valid; after the removal from the
  // queue the task must not be touched.
  breakAllLinks(task);
  detachFromNode(task);
  m_queue.remove(task);
}

// Moves the ends of a task's list (only the cancelling, non-blocking ones when asked) to
// another task; their partners then reference it.
void HxSrRndSgTasksQueue::moveLinks(HxSrRndSgTask* from, HxSrRndSgTask* to, bool onlyTracking)
{
  for (HxSrRndSgTaskRef* end = from->firstLink; end;) {
    // Saved first, because the end is either given back or relinked into another list below.
    HxSrRndSgTaskRef* next = end->next;
    const bool tracking = (end->flags & HxSrRndSgTaskRef::kKindMask) == HxSrRndSgTaskRef::kCancels &&
                          end->task->getState() != HxSrRndSgTask::kPlaceholder;
    if (!onlyTracking || tracking) {
      // Moving this end would link the task to itself, so the link is dropped instead.
      if (end->task == to) {
        breakLink(end);
      } else {
        linkUnlink(from, end);
        linkAppend(to, end);
        // Keeps the rule ownerOf depends on: the partner's task is the owner of the list the end
        // lies in.
        end->partner->task = to;
        if (onlyTracking)
          end->partner->flags = 0;
      }
    }
    end = next;
  }
}

void HxSrRndSgTasksQueue::ensureLinks(HxSrRndSgTask* task)
{
  if (!task->node)
    return;
  bool any = false;
  for (HxSrRndSgTaskRef* end = task->firstLink; end && !any; end = end->next)
    any = (end->flags & HxSrRndSgTaskRef::kKindMask) == HxSrRndSgTaskRef::kCancels &&
          end->task->getState() != HxSrRndSgTask::kPlaceholder;
  if (!any)
    return;
  // The dependents that this task would cancel are handed to a placeholder at the same node. When
  // appendTask later turns it into a pending task of the type, they are still linked to it.
  HxSrRndSgTask* placeholder = generatePlaceholder(task, task->treePtr());
  moveLinks(task, placeholder, true);
}

HxSrRndSgTask* HxSrRndSgTasksQueue::resumeQueueTask(HxSrRndSgTask* task)
{
  HxSrVisAutoLock lock(m_lock);
  // appendTask takes m_lock again while it is held here, so the lock has to be re-entrant. The
  // result is null when the task has no node, and may be the task itself if it has not started;
  // the links then stay where they are.
  HxSrRndSgTask* fresh = appendTask(task->treePtr(), task->type, task->data);
  if (fresh && fresh != task)
    moveLinks(task, fresh, false);
  return fresh;
}

bool HxSrRndSgTasksQueue::inChain(const LockLinksChain* chain, const HxSrRndSgTask* task) const
{
  for (const HxSrRndSgTask* t = chain->first; t; t = t->chainNext)
    if (t == task)
      return true;
  return false;
}

void HxSrRndSgTasksQueue::cancelLink(HxSrRndSgTaskRef* end, LockLinksChain& chain, int32_t dependency, bool resume)
{
  // The chain check stops cycles and keeps a task reached by two paths from being entered twice.
  if (!(end->flags & HxSrRndSgTaskRef::kCancels) || inChain(&chain, end->task))
    return;
  // kAny follows every cancelling link; a particular dependency n is followed only when bit
  // kDependencyBase + n is set in the link's flags.
  if (dependency != HxSrRndSgTaskDep::kAny && !((end->flags >> (HxSrRndSgTaskRef::kDependencyBase + dependency)) & 1u))
    return;
  // Requeueing passes on only while each link on the way carries kResumeOnCancel; one link without
  // it ends it for the tasks beyond.
  cancelQueueTask(end->task, &chain, dependency, resume && (end->flags & HxSrRndSgTaskRef::kResumeOnCancel));
}

bool HxSrRndSgTasksQueue::cancelQueueTask(HxSrRndSgTask* task, LockLinksChain* chain, int32_t dependency, bool resume)
{
  if (resume)
    task->cancelFlags |= HxSrRndSgTask::kRequeueAfterCancel;
  else
    task->cancelFlags &= uint16_t(~HxSrRndSgTask::kRequeueAfterCancel);
  // Only the outermost call owns the chain. Nested calls add their task and its dependents and
  // return, so no link is broken while the lists are still being walked.
  const bool outermost = chain == nullptr;
  LockLinksChain local;
  LockLinksChain& c = outermost ? local : *chain;
  c.append(task);
  for (HxSrRndSgTaskRef* end = task->firstLink; end; end = end->next)
    cancelLink(end, c, dependency, resume);
  if (!outermost)
    return false;

  bool any = false;
  const auto dep = HxSrRndSgTaskDep::TaskDependency(dependency);
  while (HxSrRndSgTask* x = c.popFront()) {
    const bool requeue = (x->cancelFlags & HxSrRndSgTask::kRequeueAfterCancel) != 0;
    x->cancelFlags &= uint16_t(~HxSrRndSgTask::kRequeueAfterCancel);
    const uint32_t state = x->getState();
    if (state == HxSrRndSgTask::kRunning) {
      // When the executor answers true the task is left running, with its links and node
      // unchanged.
      if (HxSrRndSgTaskExecutor::getImplementor(x).executor->checkDependency(x, dep))
        continue;
      x->setState(HxSrRndSgTask::kAborted);
      // A task already taken off its node has nowhere to be queued again.
      if (requeue && x->node) {
        // The replacement inherits all links before the aborted task drops them, so its dependents
        // and the tasks it waits for stay connected. newTask is used directly, so an unstarted
        // task of the type already at the node is not reused.
        moveLinks(x, newTask(x->treePtr(), x->type, x->data, HxSrRndSgTask::kPending), false);
      } else if (x != task) {
        ensureLinks(x);
      }
      breakAllLinks(x);
      detachFromNode(x); // its worker finishes it and takes it off the queue
      // A pending task marked for requeueing matches neither branch: it has not run yet, so it
      // simply stays queued and does not count as cancelled.
      any = true;
    } else if ((state == HxSrRndSgTask::kPlaceholder || state == HxSrRndSgTask::kPending ||
                state == HxSrRndSgTask::kDone) &&
               !requeue) {
      if (HxSrRndSgTaskExecutor::getImplementor(x).executor->checkDependency(x, dep))
        continue;
      detachQueueTask(x);
      any = true;
    }
  }
  return any;
}

namespace {
// From taking a task to marking it done, a worker holds it: it applies or drops its
// results and gives it back itself.
bool heldByWorker(uint32_t state)
{
  return state == HxSrRndSgTask::kRunning || state == HxSrRndSgTask::kExecuted || state == HxSrRndSgTask::kAborted;
}
} // namespace

bool HxSrRndSgTasksQueue::dequeueTasks(HxSrRndSgRootNode* node, int32_t type, DequeueType how, int32_t dependency)
{
  HxSrVisAutoLock lock(m_lock);
  if (!node)
    return false;
  // The tasks are gathered first because removing or cancelling them changes the node's list, and
  // requeueing can add new ones that must not be dequeued too.
  std::vector<HxSrRndSgTask*> selected;
  for (HxSrRndSgTask* t = node->m_firstTask; t; t = t->nodeNext) {
    if (type != -1 && t->type != type)
      continue;
    t->cancelFlags |= kSelectedForDequeue;
    selected.push_back(t);
  }
  bool any = false;
  for (HxSrRndSgTask* t : selected) {
    if (!(t->cancelFlags & kSelectedForDequeue))
      continue; // gone meanwhile
    t->cancelFlags &= uint16_t(~kSelectedForDequeue);
    if (how == kRemove) {
      if (heldByWorker(t->getState())) {
        // A task a worker took is finished and given back by that worker; it only leaves
        // its node here.
        if (t->getState() == HxSrRndSgTask::kRunning)
          t->setState(HxSrRndSgTask::kAborted);
        breakAllLinks(t);
        detachFromNode(t);
      } else {
        detachQueueTask(t);
      }
      any = true;
    } else {
      // Cancelling for a particular dependency lets running tasks be queued again; cancelling with
      // kAny drops them for good.
      any |= cancelQueueTask(t, nullptr, dependency, dependency != HxSrRndSgTaskDep::kAny);
    }
  }
  return any;
}

bool HxSrRndSgTasksQueue::dequeueTasks(HxSrRndSgSceneGraph* graph, DequeueType how, int32_t dependency)
{
  HxSrVisAutoLock lock(m_lock);
  for (HxSrRndSgTask* t = m_queue.first(); t; t = t->queueNext)
    if (!graph || t->sceneGraph == graph)
      t->cancelFlags |= kSelectedForDequeue;
  // Dequeuing one task can give others back to their pool with it (its placeholders), so the
  // next selected task is looked up in the queue each time rather than kept from before.
  const auto nextSelected = [this] {
    for (HxSrRndSgTask* t = m_queue.first(); t; t = t->queueNext)
      if (t->cancelFlags & kSelectedForDequeue)
        return t;
    // The cast gives both returns of the lambda the same type, as its deduced return type
    // requires.
    return static_cast<HxSrRndSgTask*>(nullptr);
  };
  bool any = false;
  while (HxSrRndSgTask* t = nextSelected()) {
    // Cleared before the task is handled, so the search ends even though tasks held by a worker
    // stay in the queue.
    t->cancelFlags &= uint16_t(~kSelectedForDequeue);
    const uint32_t state = t->getState();
    if (how == kCancel) {
      any |= cancelQueueTask(t, nullptr, dependency, dependency != HxSrRndSgTaskDep::kAny);
    } else if (heldByWorker(state)) {
      if (state == HxSrRndSgTask::kRunning)
        t->setState(HxSrRndSgTask::kAborted);
      breakAllLinks(t);
      detachFromNode(t);
      any = true;
    } else {
      detachQueueTask(t);
      any = true;
    }
  }
  return any;
}

bool HxSrRndSgTasksQueue::hasUnfilteredTasks(uint32_t mask) const
{
  HxSrVisAutoLock lock(m_lock);
  // An empty mask must be answered here, since typeInMask would still let negative types through.
  // The full mask likewise skips the test, so types of 31 and above count as well.
  if (mask == 0)
    return false;
  if (mask == kAllTypes)
    return m_queue.first() != nullptr;
  for (HxSrRndSgTask* t = m_queue.first(); t; t = t->queueNext)
    if (typeInMask(t->type, mask))
      return true;
  return false;
}

HxSrRndSgTask* HxSrRndSgTasksQueue::findPendingTask(uint32_t mask)
{
  HxSrVisAutoLock lock(m_lock);
  HxSrRndSgSceneGraphGlobal* manager = m_settings ? m_settings->m_owner : nullptr;
  HxSrRndSgTask* chosen = nullptr;
  for (HxSrRndSgTask* t = m_queue.first(); t && !chosen; t = t->queueNext) {
    const uint32_t state = t->getState();
    if ((state != HxSrRndSgTask::kPending && state != HxSrRndSgTask::kDone) || !typeInMask(t->type, mask))
      continue;
    // A task in state kDone is returned without the link and readiness tests, which apply only to
    // tasks still to be run.
    if (state == HxSrRndSgTask::kPending) {
      bool blocked = false;
      // A task waits as long as a blocking link to another task exists, whatever that task's
      // state; it is freed when the link is broken or its flags change.
      for (HxSrRndSgTaskRef* end = t->firstLink; end && !blocked; end = end->next)
        blocked = (end->partner->flags & HxSrRndSgTaskRef::kKindMask) == HxSrRndSgTaskRef::kBlocking;
      if (blocked || HxSrRndSgTaskExecutor::getImplementor(t).executor->isReadyToRun(t, manager) != 1)
        continue;
    }
    chosen = t;
  }
  // The tasks looked at in vain go to the back, to be looked at last next time.
  if (chosen && chosen->queuePrev && chosen->queueNext)
    m_queue.rotateToFront(chosen);
  return chosen;
}

void HxSrRndSgTasksQueue::processTask(HxSrRndSgTaskSnapshot& snapshot)
{
  HxSrRndSgTaskExecutor::getImplementor(snapshot).executor->execute(snapshot);
}

bool HxSrRndSgTasksQueue::holdsTaskWithoutNode(int32_t type) const
{
  HxSrVisAutoLock lock(m_lock);
  // Tasks that left their node are no longer in any node's list, so the queue is the place to find
  // them.
  for (const HxSrRndSgTask* t = m_queue.first(); t; t = t->queueNext)
    if (t->type == type && !t->node && heldByWorker(t->getState()))
      return true;
  return false;
}

uint32_t HxSrRndSgTasksQueue::numQueued() const
{
  HxSrVisAutoLock lock(m_lock);
  uint32_t n = 0;
  for (HxSrRndSgTask* t = m_queue.first(); t; t = t->queueNext)
    ++n;
  return n;
}

uint32_t HxSrRndSgTasksQueue::numLinks(const HxSrRndSgTask* task) const
{
  HxSrVisAutoLock lock(m_lock);
  uint32_t n = 0;
  // Counts links in both directions: tasks this one depends on and tasks that depend on it.
  for (HxSrRndSgTaskRef* end = task->firstLink; end; end = end->next)
    ++n;
  return n;
}

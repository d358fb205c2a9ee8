// The executor table and the dependency helpers the performers call.
#include "tasks/HxSrRndSgTaskExecutor.h"

#include "core/HxSrRndSgError.h"
#include "roots/HxSrRndSgRootNode.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"
#include "tasks/HxSrRndSgTasksQueue.h"

namespace {
// The table is indexed by task type and starts with null pointers in each row, so looking up a
// type before installImplementor has filled its row fails with kSgMissingObject.
HxSrRndSgTaskExecutor::TableRow g_tasksExecTable[HxSrRndSgTask::kNumTypes];
constexpr uint16_t kTrackingLinkFlags = 6;  // cancelling, and resumed when running
}  // namespace

HxSrRndSgTaskExecutor::Context HxSrRndSgTaskExecutor::contextOf(HxSrRndSgTaskSnapshot& snapshot) {
  HxSrRndSgSceneGraphGlobal* manager = snapshot.manager ? snapshot.manager->sceneGraphManager() : nullptr;
  if (!manager) hxSrRndSgFail(kSgMissingObject);
  return {manager, &snapshot};
}

bool HxSrRndSgTaskExecutor::Context::isAborted() const {
  return snapshot && snapshot->task && snapshot->task->getState() == HxSrRndSgTask::kAborted;
}

const HxSrRndSgTaskExecutor::TableRow& HxSrRndSgTaskExecutor::getImplementor(int32_t type) {
  if (type < 0 || type >= HxSrRndSgTask::kNumTypes) hxSrRndSgFail(kSgInvalidIndex);
  const TableRow& row = g_tasksExecTable[type];
  // Checked on each lookup, so callers such as extractTaskTrackingFlags can use the executor
  // without a null test of their own.
  if (!row.executor) hxSrRndSgFail(kSgMissingObject);
  return row;
}

const HxSrRndSgTaskExecutor::TableRow& HxSrRndSgTaskExecutor::getImplementor(const HxSrRndSgTaskSnapshot& snapshot) {
  return getImplementor(snapshot.type);
}

void HxSrRndSgTaskExecutor::installImplementor(int32_t type, const HxSrRndSgTaskExecutor* executor) {
  if (type < 0 || type >= HxSrRndSgTask::kNumTypes) hxSrRndSgFail(kSgInvalidIndex);
  // Both pointers are set or cleared together, so a null executor puts the row back in its initial
  // state.
  g_tasksExecTable[type] = {executor, executor ? &m_TaskActionsApplier : nullptr};
}

void HxSrRndSgTaskExecutor::setupTaskDependency(HxSrRndSgTask* task, HxSrRndSgTask* otherTask,
                                                HxSrRndSgTasksQueue& queue) {
  queue.setDependency(task, otherTask->treePtr(), HxSrRndSgTaskRef::kBlocking);
}

void HxSrRndSgTaskExecutor::setupTaskDependency(HxSrRndSgTask* task, HxSrRndSgRootNode* node,
                                                HxSrRndSgTasksQueue& queue) {
  // The node is paired with the task's own tree index and scene graph, so it has to belong to the
  // tree the task was made for.
  queue.setDependency(task, {node, task->treeIndex, task->sceneGraph}, HxSrRndSgTaskRef::kBlocking);
}

void HxSrRndSgTaskExecutor::setupTaskDependency(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgRootNode* node,
                                                HxSrRndSgTasksQueue& queue) {
  // The snapshot must still carry its task: cloneTaskData sets it and reconstruct clears it.
  HxSrRndSgTask* task = snapshot.task;
  queue.setDependency(task, {node, task->treeIndex, task->sceneGraph},
                      uint16_t(extractTaskTrackingFlags(snapshot) | kTrackingLinkFlags));
}

uint16_t HxSrRndSgTaskExecutor::extractTaskTrackingFlags(const HxSrRndSgTaskSnapshot& snapshot) {
  const HxSrRndSgTaskExecutor* executor = getImplementor(snapshot).executor;
  uint16_t flags = 0;
  // Each kind the task does not survive sets one bit from 8 upwards. If only kind 0 is survived,
  // the result is 16 | 32 = 48, and with kTrackingLinkFlags the link carries 54; the two sets of
  // bits never overlap.
  for (int32_t kind = 0; kind < 3; ++kind)
    if (!executor->checkDependency(snapshot.task, HxSrRndSgTaskDep::TaskDependency(kind)))
      flags = uint16_t(flags | (8u << kind));
  return flags;
}

namespace {
HxSrRndSgTask* findInNode(const HxSrRndSgRootNode* node, uint32_t typeMask) {
  for (HxSrRndSgTask* t = node->m_firstTask; t; t = t->nodeNext) {
    const uint32_t state = t->getState();
    // The range test on the type keeps the shift defined for a 32-bit mask. The state test relies
    // on pending, running and executed being consecutive values.
    if (t->type >= 0 && t->type < 32 && ((typeMask >> t->type) & 1u) && state >= HxSrRndSgTask::kPending &&
        state <= HxSrRndSgTask::kExecuted)
      return t;
  }
  return nullptr;
}

HxSrRndSgTask* findBelow(const HxSrRndSgRootNode* node, uint32_t typeMask, uint32_t depth) {
  for (unsigned slot = 0; slot < node->numChildSlots(); ++slot) {
    const HxSrRndSgRootNode* child = node->childNode(slot);
    if (!child) continue;
    if (HxSrRndSgTask* t = findInNode(child, typeMask)) return t;
    // A child's whole subtree is searched before its next sibling. Depth 1 looks at direct
    // children only, and since recursion needs depth above 1, the unsigned count never wraps below
    // zero.
    if (depth > 1)
      if (HxSrRndSgTask* t = findBelow(child, typeMask, depth - 1)) return t;
  }
  return nullptr;
}
}  // namespace

HxSrRndSgTask* HxSrRndSgTaskExecutor::findNestedDependencyImpl(const HxSrRndSgTask* task, uint32_t typeMask,
                                                               uint32_t depth) {
  // The search starts at the children, so a matching task on the task's own node is not found.
  return task->node && depth > 0 ? findBelow(task->node, typeMask, depth) : nullptr;
}

void HxSrRndSgTaskExecutor::propagateChildNodesDependencyImpl(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgRootNode* node,
                                                              uint32_t level, uint32_t maxLevel,
                                                              HxSrRndSgTasksQueue& queue) {
  // The starting node itself gets no link. Starting at level 0 with maxLevel 2 links the children
  // and grandchildren, then stops.
  if (level >= maxLevel || !node) return;
  const uint16_t flags = uint16_t(extractTaskTrackingFlags(snapshot) | kTrackingLinkFlags);
  HxSrRndSgTask* task = snapshot.task;
  for (unsigned slot = 0; slot < node->numChildSlots(); ++slot) {
    HxSrRndSgRootNode* child = node->childNode(slot);
    if (!child) continue;
    queue.setDependency(task, {child, task->treeIndex, task->sceneGraph}, flags);
    propagateChildNodesDependencyImpl(snapshot, child, level + 1, maxLevel, queue);
  }
}

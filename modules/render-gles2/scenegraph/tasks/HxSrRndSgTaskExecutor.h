#pragma once
// The executor of one task type: whether a task survives a change, whether it may run,
// what of its node it needs copied, and the work itself, done on that copy. Executors
// hold no state; one instance of each serves every worker. Each type's performer
// installs its executor in the table.

#include <cstdint>

#include "tasks/HxSrRndSgTask.h"

class HxSrRndSgSceneGraphGlobal;
class HxSrRndSgTaskActionsApplier;
class HxSrRndSgTasksQueue;
struct HxSrRndSgTaskSnapshot;

class HxSrRndSgTaskExecutor {
 public:
  struct TableRow {
    const HxSrRndSgTaskExecutor* executor = nullptr;
    const HxSrRndSgTaskActionsApplier* applier = nullptr;
  };
  // What an executor knows while it executes.
  struct Context {
    HxSrRndSgSceneGraphGlobal* manager = nullptr;
    HxSrRndSgTaskSnapshot* snapshot = nullptr;
    // The task was aborted while it ran; the executor may return early.
    bool isAborted() const;
  };
  // The context of a snapshot being executed; a snapshot without its scene-graph
  // manager throws kSgMissingObject.
  static Context contextOf(HxSrRndSgTaskSnapshot& snapshot);

  virtual ~HxSrRndSgTaskExecutor() = default;
  // Whether a task survives a change of the given kind (false: it is cancelled).
  virtual bool checkDependency(HxSrRndSgTask* task, HxSrRndSgTaskDep::TaskDependency dependency) const = 0;
  // 1 when the task may run now.
  virtual int isReadyToRun(HxSrRndSgTask* task, HxSrRndSgSceneGraphGlobal* manager) const = 0;
  // Sets the capture flags and depth of the snapshot; 1 to go on.
  virtual int setup(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree) const = 0;
  // The work, on a worker, recording actions in the snapshot.
  virtual void execute(HxSrRndSgTaskSnapshot& snapshot) const = 0;

  // The row of a type; a type outside the table throws kSgInvalidIndex, a row without
  // executor kSgMissingObject.
  static const TableRow& getImplementor(int32_t type);
  static const TableRow& getImplementor(const HxSrRndSgTask* task) { return getImplementor(task->type); }
  static const TableRow& getImplementor(const HxSrRndSgTaskSnapshot& snapshot);
  // The performer of a type puts its executor here (null empties the row).
  static void installImplementor(int32_t type, const HxSrRndSgTaskExecutor* executor);
  // The applier every row pairs with its executor: the scene graph's own.
  static const HxSrRndSgTaskActionsApplier& m_TaskActionsApplier;

  // Dependency helpers for the performers.
  static void setupTaskDependency(HxSrRndSgTask* task, HxSrRndSgTask* otherTask, HxSrRndSgTasksQueue& queue);
  static void setupTaskDependency(HxSrRndSgTask* task, HxSrRndSgRootNode* node, HxSrRndSgTasksQueue& queue);
  static void setupTaskDependency(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgRootNode* node,
                                  HxSrRndSgTasksQueue& queue);
  // 8, 16, 32 for the dependency kinds 0, 1, 2 the snapshot's task does not survive.
  static uint16_t extractTaskTrackingFlags(const HxSrRndSgTaskSnapshot& snapshot);
  // The first task below the task's node, depth first in child-slot order, whose type
  // is in mask and whose state is pending, running or executed.
  static HxSrRndSgTask* findNestedDependencyImpl(const HxSrRndSgTask* task, uint32_t typeMask, uint32_t depth);
  static void propagateChildNodesDependencyImpl(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgRootNode* node,
                                                uint32_t level, uint32_t maxLevel, HxSrRndSgTasksQueue& queue);
};

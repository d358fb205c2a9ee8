#pragma once
// Background work items of the scene graph: a task belongs to a node of a spatial tree,
// has a type that picks its executor, a state changed atomically, and dependency links
// to the tasks it waits for or whose cancellation reaches it.

#include <atomic>
#include <cstdint>

class HxSrRndSgRoot;
class HxSrRndSgRootNode;
class HxSrRndSgSceneGraph;
class HxSrVisMutexImpl;
struct HxSrRndSgTask;

// A node of one of a scene graph's spatial trees.
struct HxSrRndSgRootTreePtr
{
  static constexpr uint8_t kNoTree = 255;

  HxSrRndSgRootNode* node = nullptr;
  uint8_t treeIndex = kNoTree;
  HxSrRndSgSceneGraph* sceneGraph = nullptr;

  HxSrRndSgRootNode* getNode() const { return node; }
  // The tree the node lies in, or null without one.
  HxSrRndSgRoot* getRoot() const;
  // Whether the tree has locks, so that tasks may work on it from other threads.
  bool supportsMt() const;
  // The tree's locks, or null without a tree that has them.
  const HxSrVisMutexImpl* getStructuralMutex() const;
  const HxSrVisMutexImpl* getInformationalMutex() const;
};

namespace HxSrRndSgTaskDep {
// The change a cancellation is for; kAny reaches every dependent task.
enum TaskDependency : int32_t
{
  kAny = -1,
  kStructure = 0,
  kContents = 1,
  kStreams = 2
};
} // namespace HxSrRndSgTaskDep

// One end of a dependency link.
struct HxSrRndSgTaskRef
{
  // Flags of the end in the depended-on task's list.
  enum Flags : uint16_t
  {
    kBlocking = 0x1, // the dependent task may not run while the link exists
    kCancels = 0x2,  // cancelling the depended-on task may cancel the dependent one
    kKindMask = 0x3,
    kResumeOnCancel = 0x4, // a running dependent task reached by the cancellation is queued again
    kDependencyBase = 3,   // bits 3, 4, 5: the cancellation travels for dependency kind 0, 1, 2
  };

  HxSrRndSgTask* task = nullptr;
  HxSrRndSgTaskRef* partner = nullptr;
  HxSrRndSgTaskRef* prev = nullptr;
  HxSrRndSgTaskRef* next = nullptr;
  uint16_t flags = 0;
};

struct HxSrRndSgTask
{
  enum TaskType : int32_t
  {
    kTreeBalancing = 0,
    kIntersections = 1,
    kStreamModifiers = 2,
    kNumTypes = 3
  };
  enum State : uint32_t
  {
    kPlaceholder = 0,
    kPending = 1,
    kRunning = 2,
    kExecuted = 3,
    kAborted = 4,
    kDone = 5
  };
  enum CancelFlags : uint16_t
  {
    kRequeueAfterCancel = 0x2
  };

  HxSrRndSgRootTreePtr treePtr() const { return {node, treeIndex, sceneGraph}; }
  uint32_t getState() const { return state.load(std::memory_order_acquire); }
  void setState(uint32_t s) { state.store(s, std::memory_order_release); }

  HxSrRndSgRootNode* node = nullptr;
  uint16_t cancelFlags = 0;
  uint8_t treeIndex = HxSrRndSgRootTreePtr::kNoTree;
  HxSrRndSgSceneGraph* sceneGraph = nullptr;
  HxSrRndSgTaskRef* firstLink = nullptr;
  HxSrRndSgTaskRef* lastLink = nullptr;
  HxSrRndSgTask* nodePrev = nullptr;
  HxSrRndSgTask* nodeNext = nullptr;
  HxSrRndSgTask* queuePrev = nullptr;
  HxSrRndSgTask* queueNext = nullptr;
  HxSrRndSgTask* chainPrev = nullptr;
  HxSrRndSgTask* chainNext = nullptr;
  void* data = nullptr;
  int32_t type = -1;
  std::atomic<uint32_t> state{kPlaceholder};
};

void hxSrRndSgReset(HxSrRndSgTask& task);

// The task kinds an external scheduler decides on: 0 and 1 for the first two types,
// 2 for every other.
inline int hxSrRndSgTaskKind(int32_t type)
{
  return type == 0 ? 0 : (type == 1 ? 1 : 2);
}

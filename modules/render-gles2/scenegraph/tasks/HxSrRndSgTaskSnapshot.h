#pragma once
// What a running task works on instead of the live scene graph: a copy of its node (and,
// as its executor asks, the parent, the children to a depth and the renders), and the
// list of actions its results are recorded as, applied afterwards under the tree's locks.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HxSrRndSgMutexedPrefetcher.h"
#include "core/HxSrRndSgPrefetcher.h"
#include "ge/HxGeExtents3d.h"
#include "tasks/HxSrRndSgRenderSnapshotFilter.h"
#include "tasks/HxSrRndSgTask.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStreamProps.h"
#include "transitions/HxSrRndSgStreamConnections.h"

class HxSrRndSgMtContext;
class HxSrRndSgSceneGraphGlobal;
class HxSrRndSgStream;
class HxSrRndSgTaskSnapshotsManager;
struct HxSrRndSgRender;
struct HxSrRndSgUnion;

// Render flag held from a render's arrival in a tree node until balancing has seen it.
constexpr uint16_t kSgRenderAwaitingBalancing = 0x10;

struct HxSrRndSgRenderSnapshot
{
  // Workers read the copied flags, never the live render's, which actions change meanwhile.
  bool isUnion() const
  {
    constexpr uint16_t kUnionBits = HxSrRndSgRender::kUnordered | HxSrRndSgRender::kUnion;
    return (renderFlags & kUnionBits) == kUnionBits;
  }

  HxSrRndSgRootNode* node = nullptr;
  uint16_t renderFlags = 0;
  uint8_t treeIndex = HxSrRndSgRootTreePtr::kNoTree;
  uint8_t modifiers = 0;
  HxSrRndSgSceneGraph* sceneGraph = nullptr;
  HxSrRndSgRender* render = nullptr;
  HxSrRndSgStream* stream = nullptr; // holds one reference
  uint16_t streamFlags = 0;          // the stream's flags word when it was copied
  // When the stream's data was purged into a union: that union's stream, which still
  // holds it (one reference).
  HxSrRndSgStream* mergedInto = nullptr;
  HxGeExtents3d extents;
  // The extents before the stream's transforms: what a union stream keeps, since it is drawn
  // with its first member's transforms.
  HxGeExtents3d ownExtents;
  float depthKey = 0.0f;
  HxSrRndSgStreamConnections connections; // the states the stream expects and leaves
  double joinRatio = 0.0;                 // set when balancing merges renders of equal weight
  // A copy of the expansion's own properties (given back through propsManager) and its
  // property group, so that workers compare renders without reading live records.
  HxSrRndSgStreamProps props;
  const void* propsGroup = nullptr;
  HxSrRndSgStreamPropsManager* propsManager = nullptr;
  // For a stream whose properties come from several nesting levels (a member of an exploded
  // block, a union): the layer ids of its levels, its group's layer ids and its visual-style
  // ids, as the rendition loads them to draw it. A union is drawn with its first member's
  // levels, so only renders whose levels agree may join one.
  struct LevelIds
  {
    std::vector<uint64_t> layers, groupLayers, styles;
    bool operator==(const LevelIds& o) const
    {
      return layers == o.layers && groupLayers == o.groupLayers && styles == o.styles;
    }
    bool operator!=(const LevelIds& o) const { return !(*this == o); }
  } levelIds;
  // Copies the expansion's own properties and notes its group and the ids of its levels
  // (the snapshot's stream is set first), letting go of what the snapshot held before.
  void cloneStreamProps(const HxSrRndSgExpand& expand, HxSrRndSgStreamPropsManager& manager);
  // Gives the copied properties back to their manager.
  void releaseStreamProps();
  // Moves the copied properties into target, whose former properties the snapshot gives
  // back with its own; false when the snapshot copied none.
  bool exchangeProps(HxSrRndSgStreamProps& target);
  uint16_t numMembers = 0; // a union's members
  uint16_t numStubs = 0;   // of which stubs
  // A union's members in member order, captured with the union.
  struct Member
  {
    const HxSrRndSgStream* stream = nullptr; // the id its geometry carries in the union stream
    double order = 0.0;
    bool stub = false;
    HxGeExtents3d extents;
  };
  std::vector<Member> members;
  // A copy of the render's intersections record (when captured), or one made by the task.
  std::unique_ptr<HxSrRndSgIntersect> intersections;
  HxSrRndSgRenderSnapshot* prev = nullptr;
  HxSrRndSgRenderSnapshot* next = nullptr;
};
void hxSrRndSgReset(HxSrRndSgRenderSnapshot& snapshot);

struct HxSrRndSgRootNodeShapshot
{
  HxSrRndSgRootTreePtr tree;
  HxSrRndSgRootNodeShapshot* parent = nullptr;
  HxSrRndSgRootNodeShapshot* prevSibling = nullptr;
  HxSrRndSgRootNodeShapshot* nextSibling = nullptr;
  HxSrRndSgRootNodeShapshot* firstChild = nullptr;
  HxSrRndSgRootNodeShapshot* lastChild = nullptr;
  HxSrRndSgRenderSnapshot* firstRender = nullptr;
  HxSrRndSgRenderSnapshot* lastRender = nullptr;
  uint32_t numRenders = 0;
  uint32_t numFlagged = 0; // captured renders carrying flag 0x10
  uint16_t numUnionsWithStubs = 0;
  uint16_t numChildren = 0;
};
void hxSrRndSgReset(HxSrRndSgRootNodeShapshot& snapshot);

struct HxSrRndSgTaskAction
{
  enum Type : uint32_t
  {
    kEmpty = 0,
    kResetRenderStatus = 1,
    kAppendUnion = 2,
    kMoveRenderToUnion = 3,
    kSubstituteStream = 4,
    kAddIntersection = 5,
    kNumTypes = 6
  };
  uint32_t type = kEmpty;
  HxSrRndSgRenderSnapshot* subject = nullptr;
  HxSrRndSgRenderSnapshot* target = nullptr;
  HxSrRndSgTaskAction* prev = nullptr;
  HxSrRndSgTaskAction* next = nullptr;
};
void hxSrRndSgReset(HxSrRndSgTaskAction& action);

struct HxSrRndSgTaskSnapshot
{
  enum CaptureFlags : uint16_t
  {
    kCaptureParent = 0x1,
    kCaptureChildren = 0x2,
    kCaptureIntersections = 0x4,
    kCaptureRenders = 0x8,
    kCaptureUnions = 0x10,
    kIncludeGrouped = 0x20,
  };

  HxSrRndSgTaskSnapshot() = default;
  ~HxSrRndSgTaskSnapshot();
  HxSrRndSgTaskSnapshot(const HxSrRndSgTaskSnapshot&) = delete;
  HxSrRndSgTaskSnapshot& operator=(const HxSrRndSgTaskSnapshot&) = delete;

  // Records an action at the end of the list (under the action pool's lock).
  HxSrRndSgTaskAction* recordAction(uint32_t type, HxSrRndSgRenderSnapshot* subject,
                                    HxSrRndSgRenderSnapshot* target = nullptr);
  uint32_t numActions() const;
  // Empties the snapshot: records back to their pools, type -1.
  void reconstruct();

  HxSrRndSgTask* task = nullptr;
  HxSrRndSgRootNodeShapshot* rootSnapshot = nullptr;
  void* data = nullptr;
  int32_t type = -1;
  uint16_t captureFlags = 0;
  uint16_t depthLimit = 0;
  HxSrRndSgTaskSnapshotsManager* manager = nullptr;
  HxSrRndSgTaskAction* firstAction = nullptr;
  HxSrRndSgTaskAction* lastAction = nullptr;
  // When set, chooses the renders copied from each node instead of the node's own list.
  HxSrRndSgRef<const HxSrRndSgRenderSnapshotFilter> filter;
  // The executor stopped with work left at the node: once its actions are applied, the node
  // gets another task of the same type.
  bool workLeft = false;
};

// Applies recorded actions to the live scene graph.
class HxSrRndSgTaskActionsApplier
{
public:
  virtual ~HxSrRndSgTaskActionsApplier() = default;
  // Applies every action in list order but those of unions whose members changed while the
  // task ran; clear gives them back afterwards.
  virtual void applyActions(HxSrRndSgTaskSnapshot& snapshot, bool clear) const;
  virtual void applyAction(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgTaskAction& action) const = 0;

private:
  // The unions left out and the members they would have taken.
  struct StaleJoins
  {
    std::vector<const HxSrRndSgRenderSnapshot*> unions, members;
    bool covers(const HxSrRndSgTaskAction& action) const;
  };
  static StaleJoins staleJoins(const HxSrRndSgTaskSnapshot& snapshot);
};

// Applies the scene graph's actions to the live graph, one member per action type.
class HxSrRndSgTaskActionsApplierImpl : public HxSrRndSgTaskActionsApplier
{
public:
  // A type outside the table throws kSgInvalidIndex.
  void applyAction(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgTaskAction& action) const override;

private:
  using Exec = void (HxSrRndSgTaskActionsApplierImpl::*)(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction&) const;
  static const Exec g_actionsExecTable[];

  void exec_EmptyAction(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction&) const {}
  // Clears the live render's in-task flag and hands it the subject's connections.
  void exec_ResetRenderStatus(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const;
  void exec_AppendUnion(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const;
  void exec_MoveRenderToUnion(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const;
  void exec_SubstituteStream(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const;
  void exec_AddIntersection(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const;
};

class HxSrRndSgTaskSnapshotsManager
{
public:
  static constexpr uint32_t kSnapshotsLockId = 13;
  static constexpr uint32_t kActionsLockId = 14;

  void setMtContext(HxSrRndSgMtContext* context, HxSrRndSgSceneGraphGlobal* manager);
  HxSrRndSgSceneGraphGlobal* sceneGraphManager() const { return m_manager; }

  // Fills the snapshot from the task, lets the executor choose what to capture and
  // copies the node; false when the executor declines.
  bool initializeTask(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree, HxSrRndSgTask* task);
  // Applies the actions when asked, then empties the snapshot.
  void finalizeTask(HxSrRndSgTaskSnapshot& snapshot, bool apply);
  void actionsApply(HxSrRndSgTaskSnapshot& snapshot);
  void cloneTaskData(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgTask* task);
  bool tuneTaskType(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree);
  void cloneRootNodeData(HxSrRndSgRootNodeShapshot& out, const HxSrRndSgRootTreePtr& tree,
                         HxSrRndSgTaskSnapshot& snapshot, int level);
  void cloneRenderData(HxSrRndSgRenderSnapshot& out, HxSrRndSgRender* render);
  // Copies one render of a node (with its members and intersections, as the flags ask).
  void captureRender(HxSrRndSgRootNodeShapshot& out, HxSrRndSgRender* render, uint16_t flags);
  void cloneUnionData(HxSrRndSgRenderSnapshot& out, const HxSrRndSgUnion* u);
  // The first word and the pair map of an intersection record (nothing for the record itself).
  static void cloneIntersectionData(HxSrRndSgIntersect& out, const HxSrRndSgIntersect& in);

  // For executors on workers: list operations under the snapshots lock.
  HxSrRndSgRenderSnapshot* safeRenderAppend(HxSrRndSgRootNodeShapshot& node);
  // Gives the render snapshot an intersections record when it has none.
  HxSrRndSgIntersect* safeCreateIntersections(HxSrRndSgRenderSnapshot& render);
  void safeRenderRemove(HxSrRndSgRootNodeShapshot& node, HxSrRndSgRenderSnapshot* render);

  // Pool access for the snapshot's own records.
  HxSrRndSgTaskAction* takeAction();
  void giveAction(HxSrRndSgTaskAction* action);
  void giveRootNode(HxSrRndSgRootNodeShapshot* node);
  // Records taken and not given back, over all pools.
  std::size_t numLiveRecords() const { return m_liveRecords.load(std::memory_order_relaxed); }

private:
  HxSrRndSgRenderSnapshot* takeRender();
  void giveRender(HxSrRndSgRenderSnapshot* render);
  HxSrRndSgRootNodeShapshot* takeRootNode();

  HxSrRndSgPrefetcher<HxSrRndSgRenderSnapshot, 128> m_renders;
  HxSrRndSgPrefetcher<HxSrRndSgRootNodeShapshot, 64> m_nodes;
  HxSrRndSgMutexedPrefetcher<HxSrRndSgPrefetcher<HxSrRndSgTaskAction, 128>, HxSrVisMutex<kActionsLockId>> m_actions;
  HxSrVisMutex<kSnapshotsLockId> m_snapshotsLock;
  HxSrRndSgSceneGraphGlobal* m_manager = nullptr;
  std::atomic<std::size_t> m_liveRecords{0};
};

#pragma once
// What the tree roots share: a node's own lists of renders and of unions (both linked
// through the renders' node links, the node kept in the render's root data) with their
// counts and the content bit kept up to the top, the two tree locks, and
// extents helpers that read a render's scene extents.

#include <cstdint>

#include "ge/HxGeExtents3d.h"
#include "writer/HxSrVisMutex.h"

class HxSrRndSgSceneGraph;
struct HxSrRndSgRender;
struct HxSrRndSgTask;
class HxSrRndSgTasksQueue;
struct HxSrRndSgUnion;
class HxSrRndSgTraverser;

// Moving flag held on a render while a tree moves it between nodes.
constexpr uint16_t kSgRenderMoving = 0x100;

class HxSrRndSgRootNode
{
public:
  // Appends the render to this node's list and stores the node in the render.
  void attachToNode(HxSrRndSgRender* render);
  // Unlinks the render from this node; its node becomes null and the node's planned
  // tasks are cancelled.
  void detachRender(HxSrRndSgRender* render);
  // Takes the render out of the node's counts and clears its node pointer.
  void disconnectRender(HxSrRndSgRender* render);
  // Queues tree balancing for the node unless the manager weighs no transitions.
  void requestBalancing(HxSrRndSgRender* render);
  // Puts a render of this node back after prev (first when prev is null).
  void moveAfter(HxSrRndSgRender* render, HxSrRndSgRender* prev);
  // A render whose extents changed but still fits: detached and attached again at its
  // place in the list, so that the node's planned tasks are cancelled and balancing is
  // requested anew.
  void reattachInPlace(HxSrRndSgRender* render);

  // Appends a union to this node's union list; one on its own awaits balancing.
  void attachUnionToNode(HxSrRndSgUnion* u);
  // Unlinks a union from this node; its node becomes null.
  void detachUnionFromNode(HxSrRndSgUnion* u);
  // Takes a union out of this node for a move to another (or back here); answers its
  // predecessor in the union list, which endUnionMovement needs.
  HxSrRndSgRender* beginUnionMovement(HxSrRndSgUnion* u);
  // Receives a moved union. Moved within one node, it keeps its place in the list.
  void endUnionMovement(HxSrRndSgUnion* u, const HxSrRndSgRootNode* oldNode, HxSrRndSgRender* oldPrev);
  // Moves every union of this node into target (a merge or a shrink empties this node).
  void moveUnionsTo(HxSrRndSgRootNode* target);
  // Gives the node's unions back to their scene graph, before the node goes.
  void detachUnions();
  // A grouped render of this node leaves its union: a stub keeps its place there, so that
  // the other members go on drawing from the union stream until balancing rewrites it.
  void installGrouppedRenderStub(HxSrRndSgRender* render);
  // Cancels the node's planned tasks that depend on the given kind of change.
  void updateTasks(HxSrRndSgSceneGraph* graph, int32_t dependency);
  static HxSrRndSgRootNode* nodeOf(const HxSrRndSgRender* render);
  // Sets or clears the render's awaiting-balancing flag, keeping its node's count.
  static void setAwaiting(HxSrRndSgRender* render, bool awaiting);

  HxSrRndSgRender* firstRender() const { return m_firstRender; }
  HxSrRndSgUnion* firstUnion() const { return m_firstUnion; }
  uint32_t numRenders() const { return m_numRenders; }
  int32_t numAwaiting() const { return m_numAwaiting; }
  int32_t numActive() const { return m_numActive; }
  uint16_t numUnions() const { return m_numUnions; }
  // Whether this node or one below holds an ungrouped render or a union.
  bool hasContent() const { return (m_nodeFlags & kNodeHasContent) != 0; }

  // Whether the traverser would meet nothing here nor below: only grouped members are left,
  // it does not visit members one by one, and no union above wants its members drawn.
  bool offersNothingTo(const HxSrRndSgTraverser* traverser) const;

  // A render of this node joined or left a union: its own content changes with it.
  void groupedActiveRender();
  void ungroupedActiveRender();
  // Marks this node and its ancestors as holding content, up to the first that does.
  void setContentUpward();
  // Clears the content of this node and its ancestors while nothing below holds any.
  void clearContentUpward();

  // The tree's shape as tasks see it: the parent, and children by slot (empty slots null).
  virtual HxSrRndSgRootNode* parentNode() const { return nullptr; }
  unsigned numChildSlots() const { return m_numChildSlots; }
  virtual HxSrRndSgRootNode* childNode(unsigned) const { return nullptr; }

  // Takes the node's tasks off the queue, before the node goes.
  void dropTasks(HxSrRndSgTasksQueue* queue);
  // The node's background tasks, kept by the tasks queue.
  HxSrRndSgTask* m_firstTask = nullptr;
  HxSrRndSgTask* m_lastTask = nullptr;

protected:
  void unlinkRender(HxSrRndSgRender* render);

  HxSrRndSgRootNode() = default;
  explicit HxSrRndSgRootNode(uint8_t numChildSlots) : m_numChildSlots(numChildSlots) {}
  HxSrRndSgRootNode(const HxSrRndSgRootNode&) = default;
  HxSrRndSgRootNode& operator=(const HxSrRndSgRootNode&) = default;
  ~HxSrRndSgRootNode() = default;

  enum NodeFlag : uint8_t
  {
    kNodeHasContent = 0x1
  };

  HxSrRndSgRender* m_firstRender = nullptr;
  HxSrRndSgRender* m_lastRender = nullptr;
  HxSrRndSgUnion* m_firstUnion = nullptr;
  HxSrRndSgUnion* m_lastUnion = nullptr;
  uint32_t m_numRenders = 0;
  // Renders and unions flagged as awaiting balancing; renders neither grouped nor unions;
  // unions. The last two make the node's own content.
  int32_t m_numAwaiting = 0;
  int32_t m_numActive = 0;
  uint16_t m_numUnions = 0;
  uint8_t m_nodeFlags = 0;
  // Length of the child-pointer array: 2 for the kd-tree, 8 for the octree.
  uint8_t m_numChildSlots = 0;

private:
  bool childHasContent() const;
  // Whether r is one of this node's unions; null, the place before the first, always is.
  bool listsUnion(const HxSrRndSgRender* r) const;
  void linkUnionAfter(HxSrRndSgUnion* u, HxSrRndSgRender* prev);
  void unlinkUnion(HxSrRndSgUnion* u);
};

// The two locks of a tree: structural (its shape changes) and informational (it is read),
// on lock ids 3 and 4 of the manager's MT context; and the queue that keeps its nodes' tasks.
class HxSrRndSgMtAwareTree
{
public:
  enum LockId : uint32_t
  {
    kStructuralLockId = 3,
    kInformationalLockId = 4
  };
  const HxSrVisMutexImpl* lock(uint32_t which) const { return which < 2 ? &m_locks[which] : nullptr; }
  void bindLocks(HxSrVisMtContext* context)
  {
    m_locks[0].bind(context, kStructuralLockId);
    m_locks[1].bind(context, kInformationalLockId);
  }
  void bindTasksQueue(HxSrRndSgTasksQueue* queue) { m_tasksQueue = queue; }
  // Workers weigh a task's readiness by its node's parents, children and level under the
  // queue's lock alone: the tree changes those of nodes tasks may reach under it as well.
  const HxSrVisMutexImpl* tasksLock() const;

protected:
  HxSrVisMutexImpl m_locks[2];
  HxSrRndSgTasksQueue* m_tasksQueue = nullptr;
};

namespace hxSrRndSgTree {
// The render's scene extents (invalid without an expansion).
HxGeExtents3d renderExtents(const HxSrRndSgRender* render);
HxGeExtents3d invalidExtents();
double coord(const HxGePoint3d& p, uint32_t axis);
// Whether box holds e on each axis within t.
bool contains(const HxGeExtents3d& box, const HxGeExtents3d& e, double t);
// Whether a traverser of unions draws the union as a whole: it is neither exploded nor
// waiting for modifiers, or the traverser forces unions.
bool drawsUnionWhole(const HxSrRndSgTraverser* traverser, const HxSrRndSgUnion* u);

// Sets the traverser's descending-for-union flag for the time of one node's traversal, so
// that the nodes below are entered for the members of a union that cannot be drawn whole.
class DescentForUnion
{
public:
  explicit DescentForUnion(HxSrRndSgTraverser* traverser) : m_traverser(traverser) {}
  ~DescentForUnion();
  DescentForUnion(const DescentForUnion&) = delete;
  DescentForUnion& operator=(const DescentForUnion&) = delete;
  // Sets the flag unless it is set already (then the node that set it clears it).
  void begin();

private:
  HxSrRndSgTraverser* m_traverser;
  bool m_set = false;
};

// Offers the node's renders to the traverser as a tree node does; filtered renders pass
// the traverser's filters first. Returns the first result that is not 1, else 1.
int offerRenders(HxSrRndSgTraverser* traverser, HxSrRndSgRender* first, int hint, bool filtered);
// Offers the node's unions to a traverser of unions; they always pass its filters. A union
// that cannot be drawn whole is not offered: its members are, and when the node has
// children descent starts the descent below for them.
int offerUnions(HxSrRndSgTraverser* traverser, HxSrRndSgUnion* first, int hint, bool hasChildren,
                DescentForUnion& descent);
} // namespace hxSrRndSgTree

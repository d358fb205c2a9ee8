// Render lists of tree nodes and the tree helpers.
#include "roots/HxSrRndSgRootNode.h"

#include "core/HxSrRndSgError.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgRecords.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"
#include "traversal/HxSrRndSgTraverser.h"

// Links the render at the tail, then brings the node's counts in line with the render's flags. A
// grouped render only lengthens the list: it adds nothing to the active count and does not mark
// the node as holding content.
void HxSrRndSgRootNode::attachToNode(HxSrRndSgRender* render)
{
  render->m_nodePrev = m_lastRender;
  render->m_nodeNext = nullptr;
  (m_lastRender ? m_lastRender->m_nodeNext : m_firstRender) = render;
  m_lastRender = render;
  render->m_rootData = this;
  ++m_numRenders;
  // A render on its own entering a node may join others there.
  const bool alone = !(render->m_renderFlags & HxSrRndSgRender::kGrouped);
  if (alone) {
    render->m_renderFlags |= kSgRenderAwaitingBalancing;
    if (!render->isUnion())
      ++m_numActive;
    setContentUpward();
  }
  // Tested after the flag may have been set above, so a fresh render and one that arrives already
  // flagged from another node are both counted exactly once.
  if (render->m_renderFlags & kSgRenderAwaitingBalancing)
    ++m_numAwaiting;
  if (alone)
    requestBalancing(render);
}

void HxSrRndSgRootNode::setAwaiting(HxSrRndSgRender* render, bool awaiting)
{
  const bool was = (render->m_renderFlags & kSgRenderAwaitingBalancing) != 0;
  // Only a real change may reach the node's count; setting the flag twice would otherwise count
  // the render twice.
  if (was == awaiting)
    return;
  if (awaiting)
    render->m_renderFlags |= kSgRenderAwaitingBalancing;
  else
    render->m_renderFlags &= uint16_t(~kSgRenderAwaitingBalancing);
  // A stub names its member's node but sits in no node's list.
  if (render->m_renderFlags & HxSrRndSgRender::kStub)
    return;
  if (HxSrRndSgRootNode* node = hxSrRndSgTreeNodeOf(render))
    node->m_numAwaiting += awaiting ? 1 : -1;
}

// Undoes the counting half of an attach; the render or union must be out of its list already. The
// awaiting flag itself stays on the render, so the node that takes it next counts it again.
void HxSrRndSgRootNode::disconnectRender(HxSrRndSgRender* render)
{
  if (render->m_renderFlags & kSgRenderAwaitingBalancing)
    --m_numAwaiting;
  if (render->isUnion()) {
    // Unlinking the union has already taken it out of the union count.
    if (m_numUnions == 0)
      clearContentUpward();
  } else if (!(render->m_renderFlags & HxSrRndSgRender::kGrouped)) {
    // A grouped render gave up its place in the active count when it joined its union, see
    // groupedActiveRender, so it must not be subtracted a second time here.
    if (--m_numActive == 0)
      clearContentUpward();
  }
  render->m_rootData = nullptr;
}

// The render stays in this node's list; it merely stops counting as content. If it was the last
// active one and no union or child holds content, the bit goes out here and further up.
void HxSrRndSgRootNode::groupedActiveRender()
{
  if (--m_numActive == 0)
    clearContentUpward();
}

void HxSrRndSgRootNode::ungroupedActiveRender()
{
  ++m_numActive;
  setContentUpward();
}

void HxSrRndSgRootNode::setContentUpward()
{
  // The climb may stop at the first marked node because the ancestors of a marked node are marked
  // too. Whoever hangs a marked subtree under an unmarked parent must restore that rule by calling
  // this on the parent.
  for (HxSrRndSgRootNode* n = this; n && !n->hasContent(); n = n->parentNode())
    n->m_nodeFlags |= kNodeHasContent;
}

void HxSrRndSgRootNode::clearContentUpward()
{
  for (HxSrRndSgRootNode* n = this; n && n->hasContent(); n = n->parentNode()) {
    // Checked again at each step up. A node with no active render but one union keeps its bit, and
    // its ancestors keep theirs without being looked at.
    if (n->m_numActive != 0 || n->m_numUnions != 0 || n->childHasContent())
      return;
    n->m_nodeFlags &= uint8_t(~kNodeHasContent);
  }
}

bool HxSrRndSgRootNode::offersNothingTo(const HxSrRndSgTraverser* traverser) const
{
  // A lone grouped member does not set the content bit, so a node may hold renders and still be
  // skipped. The two modes excepted here are those in which such members can matter.
  return !hasContent() &&
         !(traverser->flags() & (HxSrRndSgTraverser::kModeSingle | HxSrRndSgTraverser::kDescendingForUnion));
}

bool HxSrRndSgRootNode::childHasContent() const
{
  for (unsigned slot = 0, n = numChildSlots(); slot < n; ++slot)
    if (const HxSrRndSgRootNode* child = childNode(slot))
      if (child->hasContent())
        return true;
  return false;
}

void HxSrRndSgRootNode::requestBalancing(HxSrRndSgRender* render)
{
  HxSrRndSgSceneGraph* graph = render->m_sceneGraph;
  HxSrRndSgSceneGraphGlobal* manager = graph ? graph->manager() : nullptr;
  // With no graph, no manager or a weight function of 0 nothing is queued, yet the render keeps
  // its awaiting flag and stays in the node's awaiting count.
  if (!manager || manager->globalSettings().m_weightFunction == 0)
    return;
  manager->tasksQueue().appendTask({this, render->m_treeId, graph}, HxSrRndSgTask::kTreeBalancing, nullptr);
}

void HxSrRndSgRootNode::detachRender(HxSrRndSgRender* render)
{
  // Unlinking clears the node pointer, so the steps after it work on this node directly and not
  // through the render.
  unlinkRender(render);
  disconnectRender(render);
  // Work that was planned on the node's renders is stale now.
  updateTasks(render->m_sceneGraph, HxSrRndSgTaskDep::kContents);
}

void HxSrRndSgRootNode::installGrouppedRenderStub(HxSrRndSgRender* render)
{
  HxSrRndSgSceneGraph* graph = render ? render->m_sceneGraph : nullptr;
  if (!graph)
    hxSrRndSgFail(kSgMissingObject);
  graph->manager()->attachGrouppedRenderStub(render);
}

void HxSrRndSgRootNode::updateTasks(HxSrRndSgSceneGraph* graph, int32_t dependency)
{
  // Workers change the task list under the queue's lock only: the queue reads it.
  if (HxSrRndSgSceneGraphGlobal* manager = graph ? graph->manager() : nullptr)
    manager->tasksQueue().dequeueTasks(this, -1, HxSrRndSgTasksQueue::kCancel, dependency);
}

// Touches links and the union count only. The content bit, the awaiting count and the union's node
// pointer are left to the caller, which lets endUnionMovement relink a union without counting it
// twice. A null prev means the front of the list.
void HxSrRndSgRootNode::linkUnionAfter(HxSrRndSgUnion* u, HxSrRndSgRender* prev)
{
  HxSrRndSgRender* next = prev ? prev->m_nodeNext : m_firstUnion;
  u->m_nodePrev = prev;
  u->m_nodeNext = next;
  if (prev)
    prev->m_nodeNext = u;
  else
    m_firstUnion = u;
  if (next)
    next->m_nodePrev = u;
  else
    m_lastUnion = u;
  ++m_numUnions;
}

void HxSrRndSgRootNode::unlinkUnion(HxSrRndSgUnion* u)
{
  if (u->m_nodePrev)
    u->m_nodePrev->m_nodeNext = u->m_nodeNext;
  else
    m_firstUnion = static_cast<HxSrRndSgUnion*>(u->m_nodeNext);
  if (u->m_nodeNext)
    u->m_nodeNext->m_nodePrev = u->m_nodePrev;
  else
    m_lastUnion = static_cast<HxSrRndSgUnion*>(u->m_nodePrev);
  u->m_nodePrev = u->m_nodeNext = nullptr;
  --m_numUnions;
}

void HxSrRndSgRootNode::attachUnionToNode(HxSrRndSgUnion* u)
{
  // Joins the list before the content bit is raised, so the union count already backs the bit.
  linkUnionAfter(u, m_lastUnion);
  // A union never counts as active: its members' own renders stay in their nodes.
  if (!(u->m_renderFlags & HxSrRndSgRender::kGrouped)) {
    u->m_renderFlags |= kSgRenderAwaitingBalancing;
    setContentUpward();
  }
  if (u->m_renderFlags & kSgRenderAwaitingBalancing)
    ++m_numAwaiting;
  u->m_rootData = this;
  updateTasks(u->m_sceneGraph, HxSrRndSgTaskDep::kStreams);
}

void HxSrRndSgRootNode::detachUnionFromNode(HxSrRndSgUnion* u)
{
  // The unlinking has to come first: disconnectRender reads the union count to decide whether this
  // node still holds content. With the old count, the last union would leave the bit set.
  unlinkUnion(u);
  updateTasks(u->m_sceneGraph, HxSrRndSgTaskDep::kStreams);
  disconnectRender(u);
}

HxSrRndSgRender* HxSrRndSgRootNode::beginUnionMovement(HxSrRndSgUnion* u)
{
  // While it moves, members leaving on the way do not dissolve it.
  u->m_renderFlags |= kSgRenderMoving;
  // Read before detaching, since unlinking resets the union's links.
  HxSrRndSgRender* prev = u->m_nodePrev;
  detachUnionFromNode(u);
  return prev;
}

// Attaching appends, so a union that comes back to its own node is then put behind its old
// predecessor. Of A, B, C, moving B gives A, C, B after the attach and A, B, C after the relink.
// In a different node it stays at the end.
void HxSrRndSgRootNode::endUnionMovement(HxSrRndSgUnion* u, const HxSrRndSgRootNode* oldNode, HxSrRndSgRender* oldPrev)
{
  attachUnionToNode(u);
  u->m_renderFlags &= uint16_t(~kSgRenderMoving);
  // The old predecessor may have moved on meanwhile (its members moved and reshaped the tree).
  if (oldNode != this || u->m_nodePrev == oldPrev || !listsUnion(oldPrev))
    return;
  unlinkUnion(u);
  linkUnionAfter(u, oldPrev);
}

bool HxSrRndSgRootNode::listsUnion(const HxSrRndSgRender* r) const
{
  if (!r)
    return true; // the front of the list
  // Compares addresses and never reads through r, so an old predecessor that has left the list
  // simply gives false.
  for (const HxSrRndSgRender* x = m_firstUnion; x; x = x->m_nodeNext)
    if (x == r)
      return true;
  return false;
}

void HxSrRndSgRootNode::moveUnionsTo(HxSrRndSgRootNode* target)
{
  // Each round takes the first union until none is left. The target must be another node: a union
  // put back here would be found again.
  while (HxSrRndSgUnion* u = m_firstUnion) {
    HxSrRndSgRender* prev = beginUnionMovement(u);
    target->endUnionMovement(u, this, prev);
  }
}

void HxSrRndSgRootNode::detachUnions()
{
  while (HxSrRndSgUnion* u = m_firstUnion) {
    // The scene graph dissolves the union, which takes it out of this node.
    if (HxSrRndSgSceneGraph* graph = u->m_sceneGraph; graph && graph->holdsUnion(u))
      graph->destroyUnion(u);
    // If dissolving the union took it out, the front has changed and the loop goes on. Otherwise
    // it is detached by hand, without which the loop would meet the same union again.
    if (m_firstUnion != u)
      continue;
    detachUnionFromNode(u);
    u->m_treeId = HxSrRndSgRender::kNoTree;
  }
}

// Changes the list, the render count and the node pointer, but not the active or awaiting counts.
// moveAfter relies on this to reorder a render without disturbing them.
void HxSrRndSgRootNode::unlinkRender(HxSrRndSgRender* render)
{
  (render->m_nodePrev ? render->m_nodePrev->m_nodeNext : m_firstRender) = render->m_nodeNext;
  (render->m_nodeNext ? render->m_nodeNext->m_nodePrev : m_lastRender) = render->m_nodePrev;
  render->m_nodePrev = render->m_nodeNext = nullptr;
  render->m_rootData = nullptr;
  --m_numRenders;
}

void HxSrRndSgRootNode::moveAfter(HxSrRndSgRender* render, HxSrRndSgRender* prev)
{
  unlinkRender(render);
  // Looked up after the unlinking, so that the successor can never be the render being moved. prev
  // must belong to this node and differ from the render.
  HxSrRndSgRender* next = prev ? prev->m_nodeNext : m_firstRender;
  render->m_nodePrev = prev;
  render->m_nodeNext = next;
  (prev ? prev->m_nodeNext : m_firstRender) = render;
  (next ? next->m_nodePrev : m_lastRender) = render;
  render->m_rootData = this;
  ++m_numRenders;
}

void HxSrRndSgRootNode::reattachInPlace(HxSrRndSgRender* render)
{
  // Remembered first because detaching clears the links. For B in A, B, C the list runs through A,
  // C and A, C, B back to A, B, C.
  HxSrRndSgRender* prev = render->m_nodePrev;
  detachRender(render);
  attachToNode(render);
  moveAfter(render, prev);
}

HxSrRndSgRootNode* HxSrRndSgRootNode::nodeOf(const HxSrRndSgRender* render)
{
  return static_cast<HxSrRndSgRootNode*>(render->m_rootData);
}

namespace hxSrRndSgTree {

HxGeExtents3d renderExtents(const HxSrRndSgRender* render)
{
  const HxSrRndSgExpand* e = render ? render->expand() : nullptr;
  return e ? e->sceneExtents() : invalidExtents();
}

HxGeExtents3d invalidExtents()
{
  HxGeExtents3d e;
  // The minimum lies above the maximum, so the first real extents merged in replace both corners.
  e.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
  return e;
}

double coord(const HxGePoint3d& p, uint32_t axis)
{
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

bool contains(const HxGeExtents3d& box, const HxGeExtents3d& e, double t)
{
  // The tolerance widens the box on both sides: with t 0.1, a box from 0 to 10 accepts a maximum
  // of 10.05 but not 10.2. Inverted extents as invalidExtents gives them pass for a box of
  // ordinary size, so callers that care must test validity themselves.
  for (uint32_t a = 0; a < 3; ++a)
    if (coord(box.minPoint(), a) > coord(e.minPoint(), a) + t || coord(box.maxPoint(), a) < coord(e.maxPoint(), a) - t)
      return false;
  return true;
}

bool drawsUnionWhole(const HxSrRndSgTraverser* traverser, const HxSrRndSgUnion* u)
{
  return (traverser->flags() & HxSrRndSgTraverser::kUnionsAsUnions) ||
         (!(u->m_renderFlags & HxSrRndSgRender::kExplodedUnion) && !u->m_modifiers);
}

DescentForUnion::~DescentForUnion()
{
  if (m_set)
    m_traverser->clearFlags(HxSrRndSgTraverser::kDescendingForUnion);
}

void DescentForUnion::begin()
{
  // When a node higher up has set the flag, this object leaves m_set false and its destructor does
  // not clear it, so the flag lasts until that higher node is done.
  if (m_set || (m_traverser->flags() & HxSrRndSgTraverser::kDescendingForUnion))
    return;
  m_traverser->setFlags(HxSrRndSgTraverser::kDescendingForUnion);
  m_set = true;
}

namespace {
// A traverser of unions meets a grouped member only while its union cannot be drawn whole.
bool offeredApart(const HxSrRndSgTraverser* traverser, const HxSrRndSgRender* r)
{
  if (traverser->traverseMode() & HxSrRndSgTraverser::kModeSingle)
    return true;
  if (!(r->m_renderFlags & HxSrRndSgRender::kGrouped))
    return true;
  return r->m_union && !drawsUnionWhole(traverser, r->m_union);
}
} // namespace

// A result of 1 from entrance means go on; any other value ends the walk at once and travels up
// through the callers. With the hint at inside, the query is not asked about single renders.
int offerRenders(HxSrRndSgTraverser* traverser, HxSrRndSgRender* first, int hint, bool filtered)
{
  const HxSrRndSgQuery* query = traverser->query();
  for (HxSrRndSgRender* r = first; r;) {
    HxSrRndSgRender* next = r->m_nodeNext; // entrance may not move r, but stay safe
    if (offeredApart(traverser, r) &&
        (hint == HxSrRndSgShape::kInside ||
         query->intersectWith(r, HxSrRndSgShape::kIntersects) != HxSrRndSgShape::kOutside) &&
        (!filtered || traverser->filtersAccept(r))) {
      const int result = traverser->entrance(r);
      if (result != 1)
        return result;
    }
    r = next;
  }
  return 1;
}

int offerUnions(HxSrRndSgTraverser* traverser, HxSrRndSgUnion* first, int hint, bool hasChildren,
                DescentForUnion& descent)
{
  if (!first || !(traverser->traverseMode() & HxSrRndSgTraverser::kModeUnions))
    return 1;
  const HxSrRndSgQuery* query = traverser->query();
  for (HxSrRndSgRender* r = first; r;) {
    auto* u = static_cast<HxSrRndSgUnion*>(r);
    HxSrRndSgRender* next = r->m_nodeNext;
    r = next;
    // A union whose members are all stubs would only draw geometry that has left.
    if (u->counter(HxSrRndSgUnion::kMembers) == u->counter(HxSrRndSgUnion::kStubs))
      continue;
    // Such a union is passed over, not refused: its members are met in their own nodes. The
    // descent is begun only if there are children, as members in this very node are offered by
    // offerRenders.
    if (!drawsUnionWhole(traverser, u)) {
      if (hasChildren)
        descent.begin();
      continue;
    }
    if ((hint == HxSrRndSgShape::kInside ||
         query->intersectWith(u, HxSrRndSgShape::kIntersects) != HxSrRndSgShape::kOutside) &&
        traverser->filtersAccept(u)) {
      const int result = traverser->entrance(u);
      if (result != 1)
        return result;
    }
  }
  return 1;
}

} // namespace hxSrRndSgTree

const HxSrVisMutexImpl* HxSrRndSgMtAwareTree::tasksLock() const
{
  // Null for a tree that was given no queue, as when its graph has no manager.
  return m_tasksQueue ? &m_tasksQueue->lock() : nullptr;
}

void HxSrRndSgRootNode::dropTasks(HxSrRndSgTasksQueue* queue)
{
  // Removes the tasks, where updateTasks merely cancels them, and whatever they depend on, since
  // the node they name is about to go.
  if (queue)
    queue->dequeueTasks(this, -1, HxSrRndSgTasksQueue::kRemove, HxSrRndSgTaskDep::kAny);
}

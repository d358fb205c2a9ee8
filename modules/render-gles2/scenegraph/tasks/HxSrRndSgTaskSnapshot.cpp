// Task snapshots: copying a node for a task, recording actions and applying them.
#include "tasks/HxSrRndSgTaskSnapshot.h"

#include "core/HxSrRndSgError.h"
#include "core/HxSrRndSgIntrusiveList.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgRootNode.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "streams/HxSrRndSgMultiPropsContainer.h"
#include "srvis/HxSrVisPropertyDef.h"
#include "tasks/HxSrRndSgMtContext.h"
#include "tasks/HxSrRndSgTaskExecutor.h"

#include <algorithm>

namespace {
template <class T>
void append(T*& first, T*& last, T* item)
{
  // Works for any record type with prev and next members; both list ends are passed by reference
  // because the first item changes both.
  hxSrRndSgListAppend(first, last, item, &T::prev, &T::next);
}
} // namespace

void hxSrRndSgReset(HxSrRndSgRenderSnapshot& s)
{
  if (s.stream)
    s.stream->release();
  if (s.mergedInto)
    s.mergedInto->release();
  // This has to come before the assignment below, which clears propsManager, the only route by
  // which the copied properties go back. The two stream references are given up first for the same
  // reason: the assignment merely overwrites the pointers.
  s.releaseStreamProps();
  s = HxSrRndSgRenderSnapshot();
}

namespace {
// The distinct ids of one type over the levels, in the order the rendition loads them.
std::vector<uint64_t> loadedIds(const HxSrRndSgStreamPropsWrap& wrap, uint32_t type,
                                HxSrRndSgStreamProps::PropSource source)
{
  HxSrRndSgMultiPropsContainer<HxSrRndSgRenderSnapshot, int> ids;
  std::vector<uint64_t> out;
  for (unsigned i = 0, n = ids.loadPropertyData(wrap, type, source); i < n; ++i)
    out.push_back(ids.entry(i).newValue);
  return out;
}
} // namespace

void HxSrRndSgRenderSnapshot::cloneStreamProps(const HxSrRndSgExpand& expand, HxSrRndSgStreamPropsManager& manager)
{
  // Earlier copies go back through the manager that made them, so this precedes the change of
  // propsManager. It also empties levelIds, which therefore stay empty when the early return below
  // is taken.
  releaseStreamProps();
  propsManager = &manager;
  manager.cloneProperties(props, expand.m_props, 0xFFFF, HxSrRndSgStreamProps::kSourceNative);
  // The head of the property list may be cast to a group adaptor only when hasGroupLink confirms
  // it.
  propsGroup = expand.m_props.hasGroupLink()
                   ? static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(expand.m_props.m_head)->m_group
                   : nullptr;
  // The wrap reads this record's stream, so the stream must be set before this method is called,
  // as cloneRenderData does.
  const HxSrRndSgStreamPropsWrap wrap(manager, stream, &expand);
  if (!wrap.hasMultiProps())
    return;
  using P = HxSrRndSgStreamProps;
  levelIds.layers = loadedIds(wrap, HxSrVisPropertyDef::kLayer, P::kSourceNative);
  levelIds.groupLayers = loadedIds(wrap, HxSrVisPropertyDef::kLayer, P::kSourceGroup);
  levelIds.styles = loadedIds(wrap, HxSrVisPropertyDef::kVisualStyle, P::kSourceAny);
}

void HxSrRndSgRenderSnapshot::releaseStreamProps()
{
  if (propsManager)
    propsManager->clearProperties(props);
  levelIds = LevelIds();
}

bool HxSrRndSgRenderSnapshot::exchangeProps(HxSrRndSgStreamProps& target)
{
  if (!propsManager)
    return false;
  // The contents are swapped, not copied: the record is left with the target's former properties
  // and later clears them through its own propsManager. Both sides must therefore belong to the
  // same manager, which exec_AppendUnion checks first.
  std::swap(props, target);
  return true;
}

void hxSrRndSgReset(HxSrRndSgRootNodeShapshot& s)
{
  s = HxSrRndSgRootNodeShapshot();
}
void hxSrRndSgReset(HxSrRndSgTaskAction& a)
{
  a = HxSrRndSgTaskAction();
}

HxSrRndSgTaskSnapshot::~HxSrRndSgTaskSnapshot()
{
  reconstruct();
}

HxSrRndSgTaskAction* HxSrRndSgTaskSnapshot::recordAction(uint32_t actionType, HxSrRndSgRenderSnapshot* subject,
                                                         HxSrRndSgRenderSnapshot* target)
{
  if (!manager)
    hxSrRndSgFail(kSgMissingObject);
  HxSrRndSgTaskAction* action = manager->takeAction();
  action->type = actionType;
  action->subject = subject;
  action->target = target;
  // Actions are applied in the order they are recorded, so one that relies on another's result
  // must be recorded after it. The subject and target are plain pointers and must stay valid until
  // the actions are applied.
  append(firstAction, lastAction, action);
  return action;
}

uint32_t HxSrRndSgTaskSnapshot::numActions() const
{
  uint32_t n = 0;
  for (const HxSrRndSgTaskAction* a = firstAction; a; a = a->next)
    ++n;
  return n;
}

void HxSrRndSgTaskSnapshot::reconstruct()
{
  // Actions go back before the node snapshot, since they may point at render records inside it,
  // and the manager is cleared only after both have used it. Afterwards nothing is left to return,
  // so a second call, such as the destructor's, gives nothing back twice.
  if (firstAction && !manager)
    hxSrRndSgFail(kSgMissingObject);
  while (HxSrRndSgTaskAction* a = firstAction) {
    // The link is read before the record is given back, because the pool may reset or reuse it
    // from then on.
    firstAction = a->next;
    manager->giveAction(a);
  }
  lastAction = nullptr;
  if (rootSnapshot) {
    if (!manager)
      hxSrRndSgFail(kSgMissingObject);
    manager->giveRootNode(rootSnapshot);
    rootSnapshot = nullptr;
  }
  task = nullptr;
  data = nullptr;
  // With type -1, getImplementor refuses the snapshot until cloneTaskData has filled it again.
  type = -1;
  captureFlags = depthLimit = 0;
  manager = nullptr;
  filter = {};
}

void HxSrRndSgTaskActionsApplier::applyActions(HxSrRndSgTaskSnapshot& snapshot, bool clear) const
{
  // Worked out once, before any action runs, because applying actions joins renders to unions and
  // so alters the live state that the staleness test compares against.
  const StaleJoins stale = staleJoins(snapshot);
  for (HxSrRndSgTaskAction* a = snapshot.firstAction; a; a = a->next)
    if (!stale.covers(*a))
      applyAction(snapshot, *a);
  if (!clear)
    return;
  // Only the action records are returned here; the node snapshot stays until reconstruct.
  while (HxSrRndSgTaskAction* a = snapshot.firstAction) {
    snapshot.firstAction = a->next;
    snapshot.manager->giveAction(a);
  }
  snapshot.lastAction = nullptr;
}

namespace {
// Whether the live node still holds the render: a task's records may have gone stale
// while it ran (the render left, or moved to another node).
bool nodeHolds(const HxSrRndSgRootNode* node, const HxSrRndSgRender* render)
{
  if (!node || !render)
    return false;
  // Unions and plain renders hang in separate lists of the node, so the render's kind picks the
  // list to walk. The kind is read before membership is known, so the record's memory must still
  // be readable.
  const HxSrRndSgRender* first = render->isUnion() ? node->firstUnion() : node->firstRender();
  for (const HxSrRndSgRender* r = first; r; r = r->m_nodeNext)
    if (r == render)
      return true;
  return false;
}

// Whether the live render is still the one the task read, and not joined to another union
// since. Renders are pooled: one taken out while the task ran leaves its record to the next
// render made, which the same node may hold for another stream, or for the same stream at
// another place in the drawing order.
bool stillAsRead(const HxSrRndSgRenderSnapshot& s)
{
  const HxSrRndSgRender* r = s.render;
  // The XOR leaves the kGrouped bit set only if it differs between the live render and the copy:
  // ungrouped when read and grouped now gives a set bit, so the render counts as stale. The list
  // walk comes last, after the cheap comparisons.
  if (!r || r->m_stream != s.stream || ((r->m_renderFlags ^ s.renderFlags) & HxSrRndSgRender::kGrouped) ||
      !nodeHolds(s.node, r))
    return false;
  // The drawing order is compared for plain renders only; a union passes whatever its depth key.
  return r->isUnion() || r->m_depthKey == s.depthKey;
}

HxSrRndSgUnion* liveUnion(const HxSrRndSgRenderSnapshot* s)
{
  if (!s || !s->render || !s->render->isUnion() || !s->sceneGraph)
    return nullptr;
  auto* u = static_cast<HxSrRndSgUnion*>(s->render);
  // A union may have been destroyed since its pointer was stored, so the scene graph is asked
  // whether it still holds it. A subject whose exec_AppendUnion has not run has no render and
  // yields null above.
  return s->sceneGraph->holdsUnion(u) ? u : nullptr;
}

// A union stream is placed like its first member: through a copied reference to the
// member's group, for the types that place and style it.
void referFirstMembersGroup(HxSrRndSgUnion* u)
{
  // First and last are equal only when there is exactly one member, so calling this after each
  // append has an effect just once, for the member that sets the placement.
  if (!u->m_firstMember || u->m_firstMember != u->m_lastMember)
    return;
  HxSrRndSgExpand* unionExpand = u->expand();
  const HxSrRndSgExpand* member = u->m_firstMember->expand();
  if (!unionExpand || !member || !unionExpand->m_owner)
    return;
  // One bit per property type, limiting the copy to these three; other types of the member are not
  // passed on.
  constexpr uint16_t kPlacementTypes = (1u << HxSrRndSgStreamProps::kPropTransform) |
                                       (1u << HxSrRndSgStreamProps::kPropLayer) |
                                       (1u << HxSrRndSgStreamProps::kPropVisualStyle);
  unionExpand->m_owner->streamPropsManager().cloneProperties(unionExpand->m_props, member->m_props, kPlacementTypes,
                                                             HxSrRndSgStreamProps::kSourceGroup);
}

} // namespace

bool HxSrRndSgTaskActionsApplier::StaleJoins::covers(const HxSrRndSgTaskAction& action) const
{
  const auto in = [](const std::vector<const HxSrRndSgRenderSnapshot*>& list, const HxSrRndSgRenderSnapshot* s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  // For the two union actions the subject is the union, while for a status reset it is the member,
  // hence the different lists. The remaining types go ahead and depend on the live checks in their
  // own exec methods.
  switch (action.type) {
  case HxSrRndSgTaskAction::kAppendUnion:
  case HxSrRndSgTaskAction::kMoveRenderToUnion: return in(unions, action.subject);
  case HxSrRndSgTaskAction::kResetRenderStatus: return in(members, action.subject);
  default: return false;
  }
}

// A union is written from what its task read of its members: joined to renders that are no
// longer those, it would draw geometry no member of it shows, or its members' draw orders of
// before. Such a union is left out whole, its members left awaiting the next balancing.
HxSrRndSgTaskActionsApplier::StaleJoins HxSrRndSgTaskActionsApplier::staleJoins(const HxSrRndSgTaskSnapshot& snapshot)
{
  StaleJoins stale;
  // One stale target is enough to condemn the union; the find keeps a union with several stale
  // targets from being listed twice.
  for (const HxSrRndSgTaskAction* a = snapshot.firstAction; a; a = a->next)
    if (a->type == HxSrRndSgTaskAction::kMoveRenderToUnion && a->target && !stillAsRead(*a->target) &&
        std::find(stale.unions.begin(), stale.unions.end(), a->subject) == stale.unions.end())
      stale.unions.push_back(a->subject);
  if (stale.unions.empty())
    return stale;
  // A second pass is needed because members recorded before the stale one would otherwise be
  // missed. Say union U takes A and B, and B has left its node: the first pass lists U, the second
  // lists A and B. Neither U's append nor its moves run, and A keeps its awaiting mark although A
  // itself was still valid.
  for (const HxSrRndSgTaskAction* a = snapshot.firstAction; a; a = a->next)
    if (a->type == HxSrRndSgTaskAction::kMoveRenderToUnion && stale.covers(*a))
      stale.members.push_back(a->target);
  return stale;
}

void HxSrRndSgTaskActionsApplierImpl::exec_ResetRenderStatus(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const
{
  HxSrRndSgRenderSnapshot* s = action.subject;
  if (!s || !s->render)
    return;
  // The mark is cleared even when there are no learnt states to store, so the render is not left
  // waiting for another balancing.
  HxSrRndSgRootNode::setAwaiting(s->render, false);
  // The states learnt while weighing stay with the stream for the next balancing.
  if (!s->connections.input())
    return;
  if (HxSrRndSgExpand* expand = s->render->expand())
    expand->setRenderStatus(s->connections);
}

void HxSrRndSgTaskActionsApplierImpl::exec_AppendUnion(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const
{
  HxSrRndSgRenderSnapshot* s = action.subject;
  // Unlike the other actions, which quietly return when something they need is gone, this one
  // throws, as a union cannot be made without its stream and scene graph.
  if (!s || !s->stream || !s->sceneGraph)
    hxSrRndSgFail(kSgMissingObject);
  HxSrRndSgSceneGraphGlobal* manager = s->sceneGraph->manager();
  manager->setExtents(s->stream, s->ownExtents);
  HxSrRndSgExpand* expand = manager->attachStreamExpand(s->stream);
  // The union keeps the copy the task made: it moves over when it comes from this
  // manager's pools.
  if (s->propsManager == &manager->streamPropsManager())
    s->exchangeProps(expand->m_props);
  else if (s->propsManager)
    s->propsManager->cloneProperties(expand->m_props, s->props, 0xFFFF, HxSrRndSgStreamProps::kSourceNative);
  // Done before attachUnion, so the stream already has its extents, properties and status when the
  // union is created from it.
  expand->setRenderStatus(s->connections);
  // Storing the new union in the subject is what lets later actions with the same subject find it
  // through liveUnion. An append must therefore be recorded ahead of the moves into that union.
  s->render = s->sceneGraph->attachUnion(s->stream, s->treeIndex, s->node);
}

void HxSrRndSgTaskActionsApplierImpl::exec_MoveRenderToUnion(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const
{
  HxSrRndSgRenderSnapshot *subject = action.subject, *target = action.target;
  HxSrRndSgUnion* u = liveUnion(subject);
  if (!u || !target || !nodeHolds(target->node, target->render))
    return;
  HxSrRndSgRender* r = target->render;
  if (!r->isUnion()) {
    // A render already in a union is left there, since its union links can serve only one member
    // list.
    if (r->m_renderFlags & HxSrRndSgRender::kGrouped)
      return;
    u->appendGrouppedRender(r);
    referFirstMembersGroup(u);
    // Its geometry lives on in the union stream; the render's own copy can go.
    subject->sceneGraph->manager()->requestRenderStreamPurge(r);
    return;
  }
  // A union joined into a bigger one hands over its members and goes.
  auto* old = static_cast<HxSrRndSgUnion*>(r);
  // Joining a union to itself must stop here: the loop below would take each member off and put it
  // straight back, and never find the list empty.
  if (old == u || !subject->sceneGraph->holdsUnion(old))
    return;
  old->m_renderFlags |= HxSrRndSgRender::kUnionDying;
  // The loop takes the head until none is left, so it depends on removeGrouppedRender advancing
  // m_firstMember. A member leaves the old union before entering the new one because it has a
  // single set of union links.
  while (HxSrRndSgRender* member = old->m_firstMember) {
    old->removeGrouppedRender(member);
    u->appendGrouppedRender(member);
    referFirstMembersGroup(u);
  }
  // Destroyed only once it is empty, so no member still refers to it.
  subject->sceneGraph->destroyUnion(old);
}

void HxSrRndSgTaskActionsApplierImpl::exec_SubstituteStream(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const
{
  HxSrRndSgRenderSnapshot* s = action.subject;
  HxSrRndSgUnion* u = liveUnion(s);
  // Being held by the scene graph is not enough: the union must also still be in the node the task
  // copied it from.
  if (!u || !s->stream || !nodeHolds(s->node, u))
    return;
  HxSrRndSgSceneGraphGlobal* manager = s->sceneGraph->manager();
  for (HxSrRndSgRender* m = u->m_firstMember; m;) {
    // The successor is fetched first, as detaching a stub may cut its links.
    HxSrRndSgRender* next = m->m_unionNext;
    if (m->m_renderFlags & HxSrRndSgRender::kStub)
      manager->detachGrouppedRenderStub(m);
    m = next;
  }
  manager->swapRenderStream(u, s->stream);
  manager->setExtents(s->stream, s->extents);
  u->m_modifiers = 0;
  // The root is told last, when the stream, extents and modifiers are all in their new state; a
  // union without a root skips this.
  if (HxSrRndSgRoot* root = sgGetRoot(u))
    root->updateUnion(u);
}
void HxSrRndSgTaskActionsApplierImpl::exec_AddIntersection(HxSrRndSgTaskSnapshot&, HxSrRndSgTaskAction& action) const
{
  HxSrRndSgRenderSnapshot *subject = action.subject, *target = action.target;
  if (!subject || !subject->intersections)
    return;
  // The action has two uses, told apart by whether the subject already has a live render: if so,
  // only a triangle count is stored; if not, the subject carries a new line stream.
  if (subject->render) {
    // A processed render: it keeps its triangle count and is not a source again.
    if (target != subject || !nodeHolds(subject->node, subject->render) || subject->render->m_intersections)
      return;
    HxSrRndSgSceneGraphGlobal* manager = subject->render->m_sceneGraph->manager();
    manager->attachRenderIntersections(subject->render)->m_triangles = subject->intersections->m_triangles;
    return;
  }
  // Lines between the target's render and a partner, which lives in the subject's node.
  if (!target || !subject->stream || !subject->sceneGraph)
    return;
  HxSrRndSgRender* first = target->render;
  // The subject's partner map is keyed by the target's render and gives the render it intersects.
  // No entry means the pair is unknown and nothing is added.
  auto other = subject->intersections->m_partners.find(first);
  if (other == subject->intersections->m_partners.end())
    return;
  HxSrRndSgRender* second = other->second;
  // Both renders may have left while the task ran, and each is checked against its own node: the
  // first in the target's, the second in the subject's.
  if (!nodeHolds(target->node, first) || !nodeHolds(subject->node, second))
    return;
  HxSrRndSgSceneGraphGlobal* manager = subject->sceneGraph->manager();
  HxSrRndSgIntersect* firstRecord = manager->attachRenderIntersections(first);
  auto held = firstRecord->m_partners.find(second);
  // A non-null entry means lines for this pair already exist, so a second stream is not added. A
  // null entry only notes the partner and does not stop here.
  if (held != firstRecord->m_partners.end() && held->second)
    return;
  manager->setExtents(subject->stream, subject->extents);
  HxSrRndSgRender* line = subject->sceneGraph->appendAuxiliaryStream(subject->stream);
  *manager->attachRenderIntersections(line) = *subject->intersections;
  // The line hangs under the first render only, while the second gets a null entry. For renders A
  // and B, A's map leads from B to the line and B's map from A to null; emplace leaves an entry B
  // already had untouched. firstRecord must stay valid while records are attached to the other
  // renders.
  firstRecord->m_partners[second] = line;
  manager->attachRenderIntersections(second)->m_partners.emplace(first, nullptr);
}
// Entries are found by action type, so their order must match the type values. A type added to the
// enum without its entry here would leave a null method pointer, which applyAction would then
// call.
const HxSrRndSgTaskActionsApplierImpl::Exec
    HxSrRndSgTaskActionsApplierImpl::g_actionsExecTable[HxSrRndSgTaskAction::kNumTypes] = {
        &HxSrRndSgTaskActionsApplierImpl::exec_EmptyAction,
        &HxSrRndSgTaskActionsApplierImpl::exec_ResetRenderStatus,
        &HxSrRndSgTaskActionsApplierImpl::exec_AppendUnion,
        &HxSrRndSgTaskActionsApplierImpl::exec_MoveRenderToUnion,
        &HxSrRndSgTaskActionsApplierImpl::exec_SubstituteStream,
        &HxSrRndSgTaskActionsApplierImpl::exec_AddIntersection};

void HxSrRndSgTaskActionsApplierImpl::applyAction(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgTaskAction& action) const
{
  // The only guard before the table is indexed; an out-of-range type throws with earlier actions
  // already applied.
  if (action.type >= HxSrRndSgTaskAction::kNumTypes)
    hxSrRndSgFail(kSgInvalidIndex);
  const Exec exec = g_actionsExecTable[action.type];
  (this->*exec)(snapshot, action);
}

namespace {
const HxSrRndSgTaskActionsApplierImpl g_actionsApplier{};
} // namespace

// The reference binds to an object with static storage, so the address that installImplementor
// puts in the rows stays good for the whole run.
const HxSrRndSgTaskActionsApplier& HxSrRndSgTaskExecutor::m_TaskActionsApplier = g_actionsApplier;

void HxSrRndSgTaskSnapshotsManager::setMtContext(HxSrRndSgMtContext* context, HxSrRndSgSceneGraphGlobal* manager)
{
  // Without a manager, cloneRenderData copies no stream properties and actionsApply does not
  // announce changed streams.
  m_manager = manager;
  // Only the action pool gets the context. The render and node pools get none, and the callers in
  // this file reach them while holding m_snapshotsLock.
  m_actions.bind(context);
  m_snapshotsLock.bind(context, kSnapshotsLockId);
}

HxSrRndSgTaskAction* HxSrRndSgTaskSnapshotsManager::takeAction()
{
  // One counter covers actions, renders and nodes. Each take adds one and the matching give
  // removes one, so it is back at zero when everything has been returned.
  ++m_liveRecords;
  return m_actions.take();
}

void HxSrRndSgTaskSnapshotsManager::giveAction(HxSrRndSgTaskAction* action)
{
  --m_liveRecords;
  m_actions.give(action);
}

HxSrRndSgRenderSnapshot* HxSrRndSgTaskSnapshotsManager::takeRender()
{
  ++m_liveRecords;
  return m_renders.take();
}

void HxSrRndSgTaskSnapshotsManager::giveRender(HxSrRndSgRenderSnapshot* render)
{
  --m_liveRecords;
  m_renders.give(render);
}

HxSrRndSgRootNodeShapshot* HxSrRndSgTaskSnapshotsManager::takeRootNode()
{
  ++m_liveRecords;
  return m_nodes.take();
}

// Gives back a node snapshot with its parent, children and renders.
void HxSrRndSgTaskSnapshotsManager::giveRootNode(HxSrRndSgRootNodeShapshot* node)
{
  // Taken again in each recursive call while the outer call still holds it, so this lock must
  // allow re-entry by the same thread.
  HxSrVisAutoLock lock(m_snapshotsLock);
  // A captured parent is copied at level -1, which records neither a parent nor children of its
  // own, so this recursion ends after one step and does not come back to this node.
  if (node->parent)
    giveRootNode(node->parent);
  for (HxSrRndSgRootNodeShapshot* c = node->firstChild; c;) {
    HxSrRndSgRootNodeShapshot* next = c->nextSibling;
    giveRootNode(c);
    c = next;
  }
  for (HxSrRndSgRenderSnapshot* r = node->firstRender; r;) {
    HxSrRndSgRenderSnapshot* next = r->next;
    giveRender(r);
    r = next;
  }
  --m_liveRecords;
  m_nodes.give(node);
}

void HxSrRndSgTaskSnapshotsManager::cloneTaskData(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgTask* task)
{
  snapshot.task = task;
  snapshot.data = task->data;
  snapshot.type = task->type;
  snapshot.manager = this;
}

bool HxSrRndSgTaskSnapshotsManager::tuneTaskType(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree)
{
  // Only a result of exactly 1 means go on. A type with no installed executor throws instead of
  // returning false.
  return HxSrRndSgTaskExecutor::getImplementor(snapshot).executor->setup(snapshot, tree) == 1;
}

bool HxSrRndSgTaskSnapshotsManager::initializeTask(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree,
                                                   HxSrRndSgTask* task)
{
  // The order is fixed: the executor is looked up by the type copied here, and its setup chooses
  // the capture flags and depth that the node copy then reads. If setup declines, the snapshot
  // keeps its task data until reconstruct.
  cloneTaskData(snapshot, task);
  if (!tuneTaskType(snapshot, tree))
    return false;
  if (tree.node) {
    // Held over the whole copy, because the recursion draws on the shared render and node pools.
    // With no node in the tree, initialization still succeeds, but there is no rootSnapshot.
    HxSrVisAutoLock lock(m_snapshotsLock);
    if (!snapshot.rootSnapshot)
      snapshot.rootSnapshot = takeRootNode();
    cloneRootNodeData(*snapshot.rootSnapshot, tree, snapshot, 0);
  }
  return true;
}

void HxSrRndSgTaskSnapshotsManager::finalizeTask(HxSrRndSgTaskSnapshot& snapshot, bool apply)
{
  if (apply && snapshot.firstAction)
    actionsApply(snapshot);
  // Runs whether or not the actions were applied, so passing false simply drops them. It must
  // follow the applying, since the actions point into the node snapshot it returns.
  snapshot.reconstruct();
}

void HxSrRndSgTaskSnapshotsManager::actionsApply(HxSrRndSgTaskSnapshot& snapshot)
{
  const HxSrRndSgTaskExecutor::TableRow& row = HxSrRndSgTaskExecutor::getImplementor(snapshot);
  (row.applier ? *row.applier : HxSrRndSgTaskExecutor::m_TaskActionsApplier).applyActions(snapshot, true);
  // Counted once done: a drawing that read the count before drew what the actions replaced.
  if (m_manager)
    m_manager->noteStreamsChanged();
}

void HxSrRndSgTaskSnapshotsManager::cloneRootNodeData(HxSrRndSgRootNodeShapshot& out, const HxSrRndSgRootTreePtr& tree,
                                                      HxSrRndSgTaskSnapshot& snapshot, int level)
{
  out.tree = tree;
  HxSrRndSgRootNode* node = tree.node;
  const uint16_t flags = snapshot.captureFlags;
  // Level 0 is the task's node, -1 its parent and 1 upwards its descendants. Only level 0 looks
  // upwards, so the copy never climbs past the direct parent.
  if (level == 0 && (flags & HxSrRndSgTaskSnapshot::kCaptureParent) && node->parentNode()) {
    if (!out.parent)
      out.parent = takeRootNode();
    cloneRootNodeData(*out.parent, {node->parentNode(), tree.treeIndex, tree.sceneGraph}, snapshot, -1);
  }
  // With depthLimit 2, levels 0 and 1 descend, giving children and grandchildren; level 2 is
  // copied with its renders but goes no further. Level -1 is excluded, or the parent would copy
  // this node again as its child.
  if (level >= 0 && (flags & HxSrRndSgTaskSnapshot::kCaptureChildren) && level < int(snapshot.depthLimit)) {
    for (unsigned slot = 0; slot < node->numChildSlots(); ++slot) {
      HxSrRndSgRootNode* child = node->childNode(slot);
      if (!child)
        continue;
      HxSrRndSgRootNodeShapshot* c = takeRootNode();
      // The child is linked by hand at the tail, so the copies keep the slot order; empty slots
      // leave no gap and are not counted in numChildren.
      c->prevSibling = out.lastChild;
      (out.lastChild ? out.lastChild->nextSibling : out.firstChild) = c;
      out.lastChild = c;
      cloneRootNodeData(*c, {child, tree.treeIndex, tree.sceneGraph}, snapshot, level + 1);
      ++out.numChildren;
    }
  }
  // Renders and unions are asked for separately: an executor may want either alone.
  const bool renders = (flags & HxSrRndSgTaskSnapshot::kCaptureRenders) != 0;
  const bool unions = (flags & HxSrRndSgTaskSnapshot::kCaptureUnions) != 0;
  if (const HxSrRndSgRenderSnapshotFilter* filter = snapshot.filter.get()) {
    HxSrRndSgRenderSnapshotFilter::Iterator it;
    // When renders are not wanted the filter is not consulted at all. The same iterator serves
    // both walks because unionsIterator starts it afresh. Renders come before unions in the copy,
    // with or without a filter.
    for (bool more = renders && filter->rendersIterator(node, it); more; more = filter->nextRender(it))
      captureRender(out, filter->getRender(it), flags);
    for (bool more = unions && filter->unionsIterator(node, it); more; more = filter->nextUnion(it))
      captureRender(out, filter->getUnion(it), flags);
  } else {
    for (HxSrRndSgRender* r = renders ? node->firstRender() : nullptr; r; r = r->m_nodeNext)
      captureRender(out, r, flags);
    for (HxSrRndSgRender* r = unions ? node->firstUnion() : nullptr; r; r = r->m_nodeNext)
      captureRender(out, r, flags);
  }
}

void HxSrRndSgTaskSnapshotsManager::captureRender(HxSrRndSgRootNodeShapshot& out, HxSrRndSgRender* r, uint16_t flags)
{
  // Tested before a record is taken, so a skipped member of a union costs no pool record and
  // enters none of the counts.
  if ((r->m_renderFlags & HxSrRndSgRender::kGrouped) && !(flags & HxSrRndSgTaskSnapshot::kIncludeGrouped))
    return;
  HxSrRndSgRenderSnapshot* rs = takeRender();
  append(out.firstRender, out.lastRender, rs);
  cloneRenderData(*rs, r);
  if (r->m_intersections && (flags & HxSrRndSgTaskSnapshot::kCaptureIntersections)) {
    if (!rs->intersections)
      rs->intersections = std::make_unique<HxSrRndSgIntersect>();
    cloneIntersectionData(*rs->intersections, *r->m_intersections);
  }
  if (r->isUnion() && (flags & HxSrRndSgTaskSnapshot::kCaptureUnions)) {
    cloneUnionData(*rs, static_cast<HxSrRndSgUnion*>(r));
    // Relies on cloneUnionData having just counted the stubs.
    if (rs->numStubs)
      ++out.numUnionsWithStubs;
  }
  ++out.numRenders;
  if (r->m_renderFlags & kSgRenderAwaitingBalancing)
    ++out.numFlagged;
}

void HxSrRndSgTaskSnapshotsManager::cloneRenderData(HxSrRndSgRenderSnapshot& out, HxSrRndSgRender* render)
{
  out.node = HxSrRndSgRootNode::nodeOf(render);
  out.renderFlags = render->m_renderFlags;
  out.treeIndex = render->m_treeId;
  out.modifiers = render->m_modifiers;
  out.sceneGraph = render->m_sceneGraph;
  out.render = render;
  // The copy keeps the stream alive for as long as the task works on it.
  if (render->m_stream)
    render->m_stream->addRef();
  // The new stream has gained its reference before the old one loses one. If the record already
  // holds this very stream, the count never touches zero in between.
  if (out.stream)
    out.stream->release();
  out.stream = render->m_stream;
  out.streamFlags = out.stream ? out.stream->streamFlags() : 0;
  out.depthKey = render->m_depthKey;
  HxSrRndSgExpand* expand = render->expand();
  out.connections = expand ? expand->renderStatus() : HxSrRndSgStreamConnections();
  HxSrRndSgStream* merged = nullptr;
  // A purged member has had its own geometry released in favour of the union's stream, as
  // exec_MoveRenderToUnion requests. The copy then holds a reference to that stream as well, so
  // the task can still reach the geometry.
  if (expand && (expand->m_flags & HxSrRndSgExpand::kPurged) && (render->m_renderFlags & HxSrRndSgRender::kGrouped) &&
      render->m_union)
    merged = render->m_union->m_stream;
  if (merged)
    merged->addRef();
  if (out.mergedInto)
    out.mergedInto->release();
  out.mergedInto = merged;
  // An inverted box stands for no extents and leaves any box it is merged with unchanged: with an
  // x range of 2 to 5, min(1e20, 2) is 2 and max(-1e20, 5) is 5.
  if (!expand || !expand->extents(out.extents))
    out.extents.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
  // The stream's own box is used when it is marked valid; otherwise this falls back to the extents
  // found above, which may be the inverted box.
  out.ownExtents = expand && (expand->m_flags & HxSrRndSgExpand::kExtentsValid) ? expand->m_extents : out.extents;
  // Must follow the assignment of out.stream, which cloneStreamProps reads to collect the ids per
  // level.
  if (expand && m_manager)
    out.cloneStreamProps(*expand, m_manager->streamPropsManager());
  out.numMembers = render->isUnion() ? static_cast<HxSrRndSgUnion*>(render)->counter(HxSrRndSgUnion::kMembers) : 0;
}

void HxSrRndSgTaskSnapshotsManager::cloneIntersectionData(HxSrRndSgIntersect& out, const HxSrRndSgIntersect& in)
{
  if (&out == &in)
    return;
  out.m_triangles = in.m_triangles;
  out.m_lines = in.m_lines;
  // The map holds pointers to live renders, not to copies. They can go stale while the task runs,
  // so exec_AddIntersection checks them with nodeHolds before use.
  out.m_partners = in.m_partners;
}

void HxSrRndSgTaskSnapshotsManager::cloneUnionData(HxSrRndSgRenderSnapshot& out, const HxSrRndSgUnion* u)
{
  // The list and count start afresh, so filling a record again does not add to earlier members.
  out.members.clear();
  out.numStubs = 0;
  for (const HxSrRndSgRender* m = u->m_firstMember; m; m = m->m_unionNext) {
    HxSrRndSgRenderSnapshot::Member member;
    member.stream = m->m_stream;
    member.order = m->m_depthKey;
    member.stub = (m->m_renderFlags & HxSrRndSgRender::kStub) != 0;
    // The flag adds 0 or 1: three members of which one is a stub give numStubs 1.
    out.numStubs += member.stub;
    const HxSrRndSgExpand* expand = m->expand();
    if (!expand || !expand->extents(member.extents))
      member.extents.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
    out.members.push_back(member);
  }
}

HxSrRndSgIntersect* HxSrRndSgTaskSnapshotsManager::safeCreateIntersections(HxSrRndSgRenderSnapshot& render)
{
  // Testing and creating under one lock means that two workers asking for the same render get the
  // same object, not one each. The lock covers only the creation; filling the object happens after
  // it is released.
  HxSrVisAutoLock lock(m_snapshotsLock);
  if (!render.intersections)
    render.intersections = std::make_unique<HxSrRndSgIntersect>();
  return render.intersections.get();
}

HxSrRndSgRenderSnapshot* HxSrRndSgTaskSnapshotsManager::safeRenderAppend(HxSrRndSgRootNodeShapshot& node)
{
  // Taking the record, linking it and counting it form one step, so workers adding to the same
  // node cannot break its list. The record comes back without a live render, which is how
  // exec_AddIntersection recognizes a new stream.
  HxSrVisAutoLock lock(m_snapshotsLock);
  HxSrRndSgRenderSnapshot* rs = takeRender();
  append(node.firstRender, node.lastRender, rs);
  ++node.numRenders;
  return rs;
}

void HxSrRndSgTaskSnapshotsManager::safeRenderRemove(HxSrRndSgRootNodeShapshot& node, HxSrRndSgRenderSnapshot* rs)
{
  HxSrVisAutoLock lock(m_snapshotsLock);
  // Unlinked before it is given back, because the pool may hand the record out again with other
  // links. The record must be in this node's list, and no recorded action may still refer to it.
  hxSrRndSgListUnlink(node.firstRender, node.lastRender, rs, &HxSrRndSgRenderSnapshot::prev,
                      &HxSrRndSgRenderSnapshot::next);
  --node.numRenders;
  giveRender(rs);
}

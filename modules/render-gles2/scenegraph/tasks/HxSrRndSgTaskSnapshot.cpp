// Task snapshots: copying a node for a task, recording actions and applying them.
#include "tasks/HxSrRndSgTaskSnapshot.h"

#include "core/HxSrRndSgError.h"
#include "core/HxSrRndSgIntrusiveList.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgRootNode.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "tasks/HxSrRndSgMtContext.h"
#include "tasks/HxSrRndSgTaskExecutor.h"

namespace {
template <class T>
void append(T*& first, T*& last, T* item) {
  hxSrRndSgListAppend(first, last, item, &T::prev, &T::next);
}
}  // namespace

void hxSrRndSgReset(HxSrRndSgRenderSnapshot& s) {
  if (s.stream) s.stream->release();
  s = HxSrRndSgRenderSnapshot();
}

void hxSrRndSgReset(HxSrRndSgRootNodeShapshot& s) { s = HxSrRndSgRootNodeShapshot(); }
void hxSrRndSgReset(HxSrRndSgTaskAction& a) { a = HxSrRndSgTaskAction(); }

HxSrRndSgTaskSnapshot::~HxSrRndSgTaskSnapshot() { reconstruct(); }

HxSrRndSgTaskAction* HxSrRndSgTaskSnapshot::recordAction(uint32_t actionType, HxSrRndSgRenderSnapshot* subject,
                                                          HxSrRndSgRenderSnapshot* target) {
  if (!manager) hxSrRndSgFail(kSgMissingObject);
  HxSrRndSgTaskAction* action = manager->takeAction();
  action->type = actionType;
  action->subject = subject;
  action->target = target;
  append(firstAction, lastAction, action);
  return action;
}

uint32_t HxSrRndSgTaskSnapshot::numActions() const {
  uint32_t n = 0;
  for (const HxSrRndSgTaskAction* a = firstAction; a; a = a->next) ++n;
  return n;
}

void HxSrRndSgTaskSnapshot::reconstruct() {
  if (firstAction && !manager) hxSrRndSgFail(kSgMissingObject);
  while (HxSrRndSgTaskAction* a = firstAction) {
    firstAction = a->next;
    manager->giveAction(a);
  }
  lastAction = nullptr;
  if (rootSnapshot) {
    if (!manager) hxSrRndSgFail(kSgMissingObject);
    manager->giveRootNode(rootSnapshot);
    rootSnapshot = nullptr;
  }
  task = nullptr;
  data = nullptr;
  type = -1;
  captureFlags = depthLimit = 0;
  manager = nullptr;
}

void HxSrRndSgTaskActionsApplier::applyActions(HxSrRndSgTaskSnapshot& snapshot, bool clear) const {
  for (HxSrRndSgTaskAction* a = snapshot.firstAction; a; a = a->next) applyAction(snapshot, *a);
  if (!clear) return;
  while (HxSrRndSgTaskAction* a = snapshot.firstAction) {
    snapshot.firstAction = a->next;
    snapshot.manager->giveAction(a);
  }
  snapshot.lastAction = nullptr;
}

void HxSrRndSgTaskActionsApplier::applyAction(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgTaskAction& action) const {
  (void)snapshot;
  switch (action.type) {
    case HxSrRndSgTaskAction::kEmpty: return;
    case HxSrRndSgTaskAction::kResetRenderStatus:
      if (action.subject && action.subject->render) action.subject->render->m_renderFlags &= uint16_t(~kSgRenderAwaitingBalancing);
      return;
    default:
      // Unions and intersections are not kept by this scene graph yet; their actions
      // have nothing to act on.
      if (action.type < HxSrRndSgTaskAction::kNumTypes) hxSrRndSgFail(kSgNotApplicable);
      hxSrRndSgFail(kSgInvalidIndex);
  }
}

const HxSrRndSgTaskActionsApplier& HxSrRndSgTaskActionsApplier::instance() {
  static const HxSrRndSgTaskActionsApplier applier;
  return applier;
}

void HxSrRndSgTaskSnapshotsManager::setMtContext(HxSrRndSgMtContext* context, HxSrRndSgSceneGraphGlobal* manager) {
  m_manager = manager;
  m_actionsLock.bind(context, kActionsLockId);
  m_snapshotsLock.bind(context, kSnapshotsLockId);
}

HxSrRndSgTaskAction* HxSrRndSgTaskSnapshotsManager::takeAction() {
  HxSrVisAutoLock lock(m_actionsLock);
  ++m_liveRecords;
  return m_actions.take();
}

void HxSrRndSgTaskSnapshotsManager::giveAction(HxSrRndSgTaskAction* action) {
  HxSrVisAutoLock lock(m_actionsLock);
  --m_liveRecords;
  m_actions.give(action);
}

HxSrRndSgRenderSnapshot* HxSrRndSgTaskSnapshotsManager::takeRender() {
  ++m_liveRecords;
  return m_renders.take();
}

void HxSrRndSgTaskSnapshotsManager::giveRender(HxSrRndSgRenderSnapshot* render) {
  --m_liveRecords;
  m_renders.give(render);
}

HxSrRndSgRootNodeShapshot* HxSrRndSgTaskSnapshotsManager::takeRootNode() {
  ++m_liveRecords;
  return m_nodes.take();
}

// Gives back a node snapshot with its parent, children and renders.
void HxSrRndSgTaskSnapshotsManager::giveRootNode(HxSrRndSgRootNodeShapshot* node) {
  HxSrVisAutoLock lock(m_snapshotsLock);
  if (node->parent) giveRootNode(node->parent);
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

void HxSrRndSgTaskSnapshotsManager::cloneTaskData(HxSrRndSgTaskSnapshot& snapshot, HxSrRndSgTask* task) {
  snapshot.task = task;
  snapshot.data = task->data;
  snapshot.type = task->type;
  snapshot.manager = this;
}

bool HxSrRndSgTaskSnapshotsManager::tuneTaskType(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree) {
  return HxSrRndSgTaskExecutor::getImplementor(snapshot).executor->setup(snapshot, tree) == 1;
}

bool HxSrRndSgTaskSnapshotsManager::initializeTask(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree,
                                                   HxSrRndSgTask* task) {
  cloneTaskData(snapshot, task);
  if (!tuneTaskType(snapshot, tree)) return false;
  if (tree.node) {
    HxSrVisAutoLock lock(m_snapshotsLock);
    if (!snapshot.rootSnapshot) snapshot.rootSnapshot = takeRootNode();
    cloneRootNodeData(*snapshot.rootSnapshot, tree, snapshot, 0);
  }
  return true;
}

void HxSrRndSgTaskSnapshotsManager::finalizeTask(HxSrRndSgTaskSnapshot& snapshot, bool apply) {
  if (apply && snapshot.firstAction) actionsApply(snapshot);
  snapshot.reconstruct();
}

void HxSrRndSgTaskSnapshotsManager::actionsApply(HxSrRndSgTaskSnapshot& snapshot) {
  const HxSrRndSgTaskExecutor::TableRow& row = HxSrRndSgTaskExecutor::getImplementor(snapshot);
  (row.applier ? *row.applier : HxSrRndSgTaskActionsApplier::instance()).applyActions(snapshot, true);
}

void HxSrRndSgTaskSnapshotsManager::cloneRootNodeData(HxSrRndSgRootNodeShapshot& out, const HxSrRndSgRootTreePtr& tree,
                                                      HxSrRndSgTaskSnapshot& snapshot, int level) {
  out.tree = tree;
  HxSrRndSgRootNode* node = tree.node;
  const uint16_t flags = snapshot.captureFlags;
  if (level == 0 && (flags & HxSrRndSgTaskSnapshot::kCaptureParent) && node->parentNode()) {
    if (!out.parent) out.parent = takeRootNode();
    cloneRootNodeData(*out.parent, {node->parentNode(), tree.treeIndex, tree.sceneGraph}, snapshot, -1);
  }
  if (level >= 0 && (flags & HxSrRndSgTaskSnapshot::kCaptureChildren) && level < int(snapshot.depthLimit)) {
    for (unsigned slot = 0; slot < node->numChildSlots(); ++slot) {
      HxSrRndSgRootNode* child = node->childNode(slot);
      if (!child) continue;
      HxSrRndSgRootNodeShapshot* c = takeRootNode();
      c->prevSibling = out.lastChild;
      (out.lastChild ? out.lastChild->nextSibling : out.firstChild) = c;
      out.lastChild = c;
      cloneRootNodeData(*c, {child, tree.treeIndex, tree.sceneGraph}, snapshot, level + 1);
      ++out.numChildren;
    }
  }
  if (flags & HxSrRndSgTaskSnapshot::kCaptureRenders) {
    for (HxSrRndSgRender* r = node->firstRender(); r; r = r->m_nodeNext) {
      if ((r->m_renderFlags & HxSrRndSgRender::kGrouped) && !(flags & HxSrRndSgTaskSnapshot::kIncludeGrouped))
        continue;
      HxSrRndSgRenderSnapshot* rs = takeRender();
      append(out.firstRender, out.lastRender, rs);
      cloneRenderData(*rs, r);
      ++out.numRenders;
      if (r->m_renderFlags & kSgRenderAwaitingBalancing) ++out.numFlagged;
    }
  }
}

void HxSrRndSgTaskSnapshotsManager::cloneRenderData(HxSrRndSgRenderSnapshot& out, HxSrRndSgRender* render) {
  out.node = HxSrRndSgRootNode::nodeOf(render);
  out.renderFlags = render->m_renderFlags;
  out.treeIndex = render->m_treeId;
  out.modifiers = render->m_modifiers;
  out.sceneGraph = render->m_sceneGraph;
  out.render = render;
  // The copy keeps the stream alive for as long as the task works on it.
  if (render->m_stream) render->m_stream->addRef();
  if (out.stream) out.stream->release();
  out.stream = render->m_stream;
  out.depthKey = render->m_depthKey;
  HxSrRndSgExpand* expand = render->expand();
  if (!expand || !expand->extents(out.extents)) out.extents.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
}

HxSrRndSgRenderSnapshot* HxSrRndSgTaskSnapshotsManager::safeRenderAppend(HxSrRndSgRootNodeShapshot& node) {
  HxSrVisAutoLock lock(m_snapshotsLock);
  HxSrRndSgRenderSnapshot* rs = takeRender();
  append(node.firstRender, node.lastRender, rs);
  ++node.numRenders;
  return rs;
}

void HxSrRndSgTaskSnapshotsManager::safeRenderRemove(HxSrRndSgRootNodeShapshot& node, HxSrRndSgRenderSnapshot* rs) {
  HxSrVisAutoLock lock(m_snapshotsLock);
  hxSrRndSgListUnlink(node.firstRender, node.lastRender, rs, &HxSrRndSgRenderSnapshot::prev,
                      &HxSrRndSgRenderSnapshot::next);
  --node.numRenders;
  giveRender(rs);
}

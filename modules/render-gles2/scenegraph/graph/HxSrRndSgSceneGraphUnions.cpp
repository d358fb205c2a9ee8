// Unions of a scene graph: attached where balancing put them, destroyed when a member
// leaves or the scene graph empties.
#include "core/HxSrRndSgError.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgRecords.h"
#include "roots/HxSrRndSgRootNode.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"

HxSrRndSgUnion* HxSrRndSgSceneGraph::attachUnion(HxSrRndSgStream* stream, uint8_t rootIndex) {
  if (!stream || rootIndex >= kNumRoots || !m_roots[rootIndex]) hxSrRndSgFail(kSgMissingObject);
  HxSrRndSgUnion* u = m_manager->attachSceneGraphUnion(stream, this);
  m_unions.insert(u);
  m_roots[rootIndex]->attach(u);
  return u;
}

void HxSrRndSgSceneGraph::destroyUnion(HxSrRndSgUnion* u) {
  if (!m_unions.erase(u)) return;
  u->m_renderFlags |= HxSrRndSgRender::kUnionDying;
  // The members are drawn on their own again, and balancing may take them up anew.
  while (HxSrRndSgRender* member = u->m_firstMember) {
    if (member->m_renderFlags & HxSrRndSgRender::kStub) {
      m_manager->ungroupRender(member);
    } else {
      u->removeGrouppedRender(member);
      member->m_renderFlags |= kSgRenderAwaitingBalancing;
    }
  }
  if (u->m_treeId < kNumRoots && m_roots[u->m_treeId]) m_roots[u->m_treeId]->detach(u);
  m_manager->detachSceneGraphUnion(u);
}

void HxSrRndSgSceneGraph::destroyUnions() {
  while (!m_unions.empty()) destroyUnion(*m_unions.begin());
}

HxSrRndSgRootNode* hxSrRndSgTreeNodeOf(const HxSrRndSgRender* render) {
  if (!render || !render->m_sceneGraph || render->m_treeId >= HxSrRndSgSceneGraph::kNumRoots) return nullptr;
  const HxSrRndSgRoot* root = render->m_sceneGraph->root(HxSrRndSgSceneGraph::SceneRootType(render->m_treeId));
  return root && root->keepsNodes() ? HxSrRndSgRootNode::nodeOf(render) : nullptr;
}

void sgRequestStreamPostprocessing(HxSrRndSgRender* render, uint8_t modifier) {
  if (!render || modifier >= 8 || (render->m_modifiers & (1u << modifier))) return;
  HxSrRndSgRootNode* node = hxSrRndSgTreeNodeOf(render);
  if (!node) return;
  HxSrRndSgSceneGraphGlobal* manager = render->m_sceneGraph->manager();
  if (modifier == 0 && !(manager->globalSettings().m_flags & HxSrRndSgSceneGraphGlobalSettings::kPostprocessModifier0))
    return;
  render->m_modifiers |= uint8_t(1u << modifier);
  manager->tasksQueue().appendTask({node, render->m_treeId, render->m_sceneGraph}, HxSrRndSgTask::kStreamModifiers,
                                   nullptr);
}

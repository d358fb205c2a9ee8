// Unions of a scene graph: attached where balancing put them, destroyed when a member
// leaves or the scene graph empties.
#include "core/HxSrRndSgError.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgRecords.h"
#include "roots/HxSrRndSgRootNode.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"

HxSrRndSgUnion* HxSrRndSgSceneGraph::attachUnion(HxSrRndSgStream* stream, uint8_t rootIndex, HxSrRndSgRootNode* node)
{
  HxSrRndSgRoot* root = rootAt(rootIndex);
  if (!stream || !root)
    hxSrRndSgFail(kSgMissingObject);
  HxSrRndSgUnion* u = m_manager->attachSceneGraphUnion(stream, this);
  m_unions.insert(u);
  root->attachUnion(node, u);
  return u;
}

void HxSrRndSgSceneGraph::destroyUnion(HxSrRndSgUnion* u)
{
  // The members get their data back under the streams lock and the union leaves its tree
  // under the tree's locks, as workers attach unions.
  HxSrRndSgRoot* root = rootAt(u->m_treeId);
  const TreeChangeLocks locks(*this, u->m_treeId);
  if (!m_unions.erase(u))
    return;
  u->m_renderFlags |= HxSrRndSgRender::kUnionDying;
  // The members are drawn on their own again, and balancing may take them up anew.
  while (HxSrRndSgRender* member = u->m_firstMember) {
    if (member->m_renderFlags & HxSrRndSgRender::kStub) {
      m_manager->ungroupRender(member);
    } else {
      // Drawn alone again, a member needs back the data it gave up to the union stream.
      const HxSrRndSgExpand* e = member->expand();
      if (e && (e->m_flags & (HxSrRndSgExpand::kPurged | HxSrRndSgExpand::kExploded)) == HxSrRndSgExpand::kPurged)
        m_manager->restorePurgedStream(member->m_stream);
      u->removeGrouppedRender(member);
      HxSrRndSgRootNode::setAwaiting(member, true);
    }
  }
  if (root)
    root->detachUnion(u);
  m_manager->detachSceneGraphUnion(u);
}

HxSrRndSgUnion* HxSrRndSgSceneGraph::unionLeftBy(const HxSrRndSgRender* render)
{
  // Neither a member on its way between nodes nor one of a union in transit leaves it.
  const uint16_t flags = render->m_renderFlags;
  if ((flags & (HxSrRndSgRender::kGrouped | kSgRenderMoving)) != HxSrRndSgRender::kGrouped)
    return nullptr;
  HxSrRndSgUnion* u = render->m_union;
  return u && !(u->m_renderFlags & kSgRenderMoving) ? u : nullptr;
}

HxSrRndSgUnion* HxSrRndSgSceneGraph::leaveUnion(HxSrRndSgRender* member)
{
  HxSrRndSgUnion* u = member->m_union;
  const HxSrRndSgExpand* e = member->expand();
  if (e && (e->m_flags & (HxSrRndSgExpand::kPurged | HxSrRndSgExpand::kExploded)) == HxSrRndSgExpand::kPurged)
    m_manager->restorePurgedStream(member->m_stream);
  const int owners = u->counter(HxSrRndSgUnion::kMembers) - u->counter(HxSrRndSgUnion::kStubs);
  // With one member left, or the whole scene graph emptying, the union has no use.
  if (owners <= 2 || (member->m_renderFlags & HxSrRndSgRender::kRemovedInBulk)) {
    destroyUnion(u);
    return nullptr;
  }
  HxSrRndSgRootNode* node = hxSrRndSgTreeNodeOf(member);
  if (!node)
    hxSrRndSgFail(kSgMissingObject);
  node->installGrouppedRenderStub(member);
  return u;
}

void HxSrRndSgSceneGraph::destroyUnions()
{
  // Workers add unions under the streams lock.
  const HxSrRndSgOptionalLocker streams(&m_manager->streamsLock());
  while (!m_unions.empty())
    destroyUnion(*m_unions.begin());
}

void HxSrRndSgSceneGraph::destroyAuxiliary()
{
  while (!m_auxiliary.empty())
    detachRender(*m_auxiliary.begin(), false);
}

void HxSrRndSgSceneGraph::dropIntersections(HxSrRndSgRender* render)
{
  HxSrRndSgIntersect* record = render->m_intersections;
  if (!record)
    return;
  std::vector<HxSrRndSgRender*> lines;
  for (const auto& [partner, value] : record->m_partners) {
    if (!partner || !partner->m_intersections)
      continue;
    auto& theirs = partner->m_intersections->m_partners;
    auto it = theirs.find(render);
    if (it != theirs.end()) {
      if (it->second && !record->m_lines)
        lines.push_back(it->second);
      theirs.erase(it);
    }
    if (!value)
      continue;
    if (record->m_lines) {
      // A line render going: its source forgets the lines it held with the other source.
      auto held = theirs.find(value);
      if (held != theirs.end() && held->second == render)
        theirs.erase(held);
    } else {
      lines.push_back(value);
    }
  }
  m_manager->detachRenderIntersections(render);
  for (HxSrRndSgRender* line : lines)
    if (m_auxiliary.count(line))
      detachRender(line, true);
}

HxSrRndSgRoot* sgGetRoot(const HxSrRndSgRender* render)
{
  return render && render->m_sceneGraph ? render->m_sceneGraph->rootAt(render->m_treeId) : nullptr;
}

HxSrRndSgRootNode* hxSrRndSgTreeNodeOf(const HxSrRndSgRender* render)
{
  const HxSrRndSgRoot* root = sgGetRoot(render);
  return root && root->keepsNodes() ? HxSrRndSgRootNode::nodeOf(render) : nullptr;
}

void sgRequestStreamPostprocessing(HxSrRndSgRender* render, HxSrRndSgRootData::StreamModifier modifier)
{
  if (!render || modifier >= 8 || (render->m_modifiers & (1u << modifier)))
    return;
  HxSrRndSgRootNode* node = hxSrRndSgTreeNodeOf(render);
  if (!node)
    return;
  HxSrRndSgSceneGraphGlobal* manager = render->m_sceneGraph->manager();
  if (modifier == 0 && !(manager->globalSettings().m_flags & HxSrRndSgSceneGraphGlobalSettings::kPostprocessModifier0))
    return;
  render->m_modifiers |= uint8_t(1u << modifier);
  manager->tasksQueue().appendTask({node, render->m_treeId, render->m_sceneGraph}, HxSrRndSgTask::kStreamModifiers,
                                   nullptr);
}

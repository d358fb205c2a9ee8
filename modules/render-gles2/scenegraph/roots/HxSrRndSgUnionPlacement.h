#pragma once
// Placing a union again in a tree of nodes once its members have moved; the kd-tree and
// the octree share it and differ only in how a node's bounds hold the union.

#include "roots/HxSrRndSgRootNode.h"
#include "streams/HxSrRndSgRecords.h"

namespace hxSrRndSgUnionPlacement {

// Places the members drawn on their own again through `update`, then moves the union to the
// lowest node above its first member whose bounds hold it (`holds(node, extents)`), or to
// the tree's top node when none does; `top` is read once the members have moved, since
// moving them may replace it. False when the union sits in no node.
template <class Node, class Update, class Holds>
bool moveUnion(HxSrRndSgUnion* u, Node* const& top, Update update, Holds holds)
{
  auto* oldNode = static_cast<Node*>(HxSrRndSgRootNode::nodeOf(u));
  if (!oldNode)
    return false;
  HxSrRndSgRender* oldPrev = oldNode->beginUnionMovement(u);
  // A stub sits in no node's list: only the members drawn on their own are placed again.
  for (HxSrRndSgRender* m = u->m_firstMember; m; m = m->m_unionNext)
    if (!(m->m_renderFlags & HxSrRndSgRender::kStub))
      update(m);
  const HxGeExtents3d e = hxSrRndSgTree::renderExtents(u);
  Node* target = nullptr;
  auto* start = u->m_firstMember ? static_cast<Node*>(HxSrRndSgRootNode::nodeOf(u->m_firstMember)) : nullptr;
  for (Node* n = start; n && !target; n = n->m_parent)
    if (holds(n, e))
      target = n;
  if (!target)
    target = top;
  if (target)
    target->endUnionMovement(u, oldNode, oldPrev);
  else
    u->m_renderFlags &= uint16_t(~kSgRenderMoving);
  return true;
}

} // namespace hxSrRndSgUnionPlacement

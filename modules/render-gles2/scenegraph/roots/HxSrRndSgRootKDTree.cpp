// The kd-tree root: nodes split by sampled planes, merged back as renders leave.
#include "roots/HxSrRndSgRootKDTree.h"

#include <cmath>

#include "core/HxSrRndSgError.h"
#include "diagnostics/HxSrRndSgDiagnostics.h"
#include "core/HxSrRndSgOptionalLocker.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "ge/HxGeContext.h"
#include "roots/HxSrRndSgUnionPlacement.h"
#include "streams/HxSrRndSgRecords.h"
#include "traversal/HxSrRndSgTraverser.h"

using hxSrRndSgTree::coord;
using hxSrRndSgTree::renderExtents;

namespace {
double globalTolerance()
{
  return HxGeContext::gTol.equalPoint();
}

// Holds the moving flag on a render for the time of one move, then restores it.
class MovingFlag
{
public:
  // Remembers whether the flag was already set, so a move inside another move does not clear it
  // early. Only this bit is rewritten at the end; other flags changed meanwhile survive.
  explicit MovingFlag(HxSrRndSgRender* r) : m_render(r), m_was(r->m_renderFlags & kSgRenderMoving)
  {
    r->m_renderFlags |= kSgRenderMoving;
  }
  ~MovingFlag() { m_render->m_renderFlags = uint16_t((m_render->m_renderFlags & ~kSgRenderMoving) | m_was); }

private:
  HxSrRndSgRender* m_render;
  uint16_t m_was;
};
} // namespace

// ---- context

void HxSrRndSgKDTreeContext::setup()
{
  // Depths run from 0 up to and including the limit, hence the extra slot: a limit of 4 needs five
  // counters.
  m_levelCounts.assign(size_t(m_config.m_depthLimit) + 1, 0);
  m_deepestLevel = 0;
}

HxSrRndSgKDTreeNode* HxSrRndSgKDTreeContext::newNode(HxSrRndSgKDTreeNode* parent)
{
  HxSrRndSgKDTreeNode* node = m_nodes.take();
  node->m_parent = parent;
  node->m_depth = parent ? parent->m_depth + 1 : 0;
  addLevel(node->m_depth);
  return node;
}

// The node's queued tasks go first, so none still refers to it once it is back in the pool, where
// newNode may hand it out again. Its unions are let go here too, so a caller that wants to keep
// them in the tree moves them beforehand, as merge does.
void HxSrRndSgKDTreeContext::deleteNode(HxSrRndSgKDTreeNode* node)
{
  node->dropTasks(m_tasksQueue);
  node->detachUnions();
  removeLevel(node->m_depth);
  m_nodes.give(node);
}

void HxSrRndSgKDTreeContext::addLevel(uint32_t depth)
{
  // The depth bound may have risen since the counts were sized: grow them rather than
  // index past their end.
  if (depth >= m_levelCounts.size())
    m_levelCounts.resize(size_t(depth) + 1, 0);
  // The count was zero before the increment, so this is the first node at its depth; only then can
  // the deepest level grow.
  if (m_levelCounts[depth]++ == 0 && depth > m_deepestLevel)
    m_deepestLevel = depth;
}

void HxSrRndSgKDTreeContext::removeLevel(uint32_t depth)
{
  if (depth >= m_levelCounts.size() || m_levelCounts[depth] == 0)
    return;
  // Children are deleted before their parents, so when the deepest level empties the one above
  // still has nodes and a single step is enough. Depth 0 is excluded to keep the value from going
  // below zero.
  if (--m_levelCounts[depth] == 0 && depth == m_deepestLevel && depth != 0)
    --m_deepestLevel;
}

// ---- node

int HxSrRndSgKDTreeNode::classify(const HxGeExtents3d& e) const
{
  const double a = coord(e.minPoint(), m_axis), b = coord(e.maxPoint(), m_axis), p = m_position;
  // Bit 1 means part of the box lies below the plane, bit 2 above. With the plane at 5, a box from
  // 2 to 5 gives 1, 6 to 9 gives 2, 3 to 7 gives 3, and a flat box at 5 gives 0. Touching the
  // plane is not crossing it, and results 0 and 3 belong to neither child.
  return ((a < p || b < p) ? 1 : 0) | ((b > p || a > p) ? 2 : 0);
}

bool HxSrRndSgKDTreeNode::bestFitIn(const HxSrRndSgRender* render) const
{
  return m_axis <= 2 && classify(renderExtents(render)) == 2;
}

void HxSrRndSgKDTreeNode::growExtents(const HxGeExtents3d& e)
{
  if (m_extents.isValidExtents())
    m_extents.addExt(e);
  else
    m_extents = e;
}

// Leaves the tried position in m_position, because classify reads it from there.
int64_t HxSrRndSgKDTreeNode::planeCost(double position)
{
  m_position = position;
  int64_t above = 0, below = 0, staying = 0;
  for (HxSrRndSgRender* r = m_firstRender; r; r = r->m_nodeNext) {
    const int c = classify(renderExtents(r));
    (c == 2 ? above : c == 1 ? below : staying) += 1;
  }
  // Renders that stay on the plane cost as much as imbalance. Of ten renders, 4 above, 4 below and
  // 2 staying cost 2, while 7 above and 3 below cost 4. Lower is better.
  return staying + std::llabs(above - below);
}

void HxSrRndSgKDTreeNode::createSeparationPlane()
{
  const HxGeExtents3d box = extents();
  const double dx = std::fabs(box.maxPoint().x - box.minPoint().x);
  const double dy = std::fabs(box.maxPoint().y - box.minPoint().y);
  const double dz = std::fabs(box.maxPoint().z - box.minPoint().z);
  // Picks the longest side; on a tie x wins over y, and either wins over z.
  m_axis = dz > std::max(dx, dy) ? 2 : dy > dx ? 1 : 0;
  // Nineteen evenly spaced positions are tried, leaving out both ends of the box. For a longest
  // side from 0 to 20 the step is 1 and the samples are 1 to 19.
  const double step = std::max({dx, dy, dz}) / 20, start = coord(box.minPoint(), m_axis);
  double best = start + step;
  int64_t bestCost = planeCost(best);
  for (int i = 2; i <= 19; ++i) {
    const int64_t cost = planeCost(start + i * step);
    if (cost < bestCost) { // a tie keeps the lower plane
      bestCost = cost;
      best = start + i * step;
    }
  }
  // The last planeCost call left its own sample in m_position, so the winner has to be written
  // back.
  m_position = best;
  m_hasPlane = true;
}

// Tells whether this node itself takes the render. A node with children keeps only what fits
// neither side. A leaf takes anything while it has room or sits at the depth limit, and once full
// it still takes renders that its existing plane cannot separate. False sends the render on to a
// split or a child.
bool HxSrRndSgKDTreeNode::addToCurrent(HxSrRndSgKDTreeContext& ctx, HxSrRndSgRender* render)
{
  const HxGeExtents3d e = renderExtents(render);
  // A node being merged accepts everything, or it would push the renders straight back into the
  // children being emptied.
  bool append = m_merging;
  if (!append && m_numChildren > 0) {
    const int c = classify(e);
    append = c == 0 || c == 3;
  } else if (!append) {
    append = m_numRenders < ctx.m_config.m_nodeCapacity || m_depth >= ctx.m_config.m_depthLimit;
    if (!append && m_hasPlane) {
      const int c = classify(e);
      append = c == 0 || c == 3;
    }
  }
  if (!append)
    return false;
  attachToNode(render);
  growExtents(e);
  return true;
}

HxSrRndSgKDTreeNode* HxSrRndSgKDTreeNode::childFor(HxSrRndSgKDTreeContext& ctx, int side)
{
  if (!m_child[side]) {
    HxSrRndSgKDTreeNode* child = ctx.newNode(this);
    // Only linking the finished child is done under the tasks lock; the node is made before it.
    const HxSrRndSgOptionalLocker tasks(ctx.tasksLock());
    m_child[side] = child;
    ++m_numChildren;
  }
  return m_child[side];
}

// Detaches before adding, so the render is in one node's list at a time. merge uses it in the
// other direction too, from child to parent.
void HxSrRndSgKDTreeNode::moveDown(HxSrRndSgKDTreeContext& ctx, HxSrRndSgRender* render, HxSrRndSgKDTreeNode* to)
{
  MovingFlag moving(render);
  detachRender(render);
  to->add(ctx, render);
}

bool HxSrRndSgKDTreeNode::add(HxSrRndSgKDTreeContext& ctx, HxSrRndSgRender* render)
{
  if (!render)
    return false;
  const HxGeExtents3d e = renderExtents(render);
  if (!e.isValidExtents())
    return false;
  if (addToCurrent(ctx, render))
    return true;
  // Here a leaf is full and must split. Renders on one side of the new plane move to a child made
  // on demand, while the others stay in this node.
  if (m_numChildren == 0) {
    createSeparationPlane();
    for (HxSrRndSgRender* r = m_firstRender; r;) {
      // Read before the move, which relinks the render into another node's list.
      HxSrRndSgRender* next = r->m_nodeNext;
      const int c = classify(renderExtents(r));
      if (c == 1 || c == 2)
        moveDown(ctx, r, childFor(ctx, c - 1));
      r = next;
    }
  }
  const int c = classify(e);
  // The render ends up in this subtree whether it stays or descends, so the box is grown on the
  // way down and every ancestor covers it.
  growExtents(e);
  if (c == 0 || c == 3 || m_axis > 2)
    return addToCurrent(ctx, render);
  // Result 1 maps to child 0, below the plane, and result 2 to child 1, above it.
  return childFor(ctx, c - 1)->add(ctx, render);
}

int64_t HxSrRndSgKDTreeNode::mergeableCount() const
{
  int64_t n = m_numRenders;
  for (const HxSrRndSgKDTreeNode* c : m_child) {
    if (!c)
      continue;
    // A child with children of its own rules out a merge, as only leaves can be folded into their
    // parent; -1 marks that case.
    if (c->m_numChildren > 0)
      return -1;
    n += c->m_numRenders;
  }
  return n;
}

bool HxSrRndSgKDTreeNode::shouldMerge(const HxSrRndSgKDTreeContext& ctx) const
{
  const int64_t n = mergeableCount();
  // With a capacity of 8, a node holding 3 whose leaves hold 2 and 3 merges, since 8 still fits. A
  // leaf splits only when a render arrives while it already holds 8.
  return n >= 0 && n <= int64_t(ctx.m_config.m_nodeCapacity);
}

void HxSrRndSgKDTreeNode::deleteChild(HxSrRndSgKDTreeContext& ctx, HxSrRndSgKDTreeNode* child)
{
  {
    const HxSrRndSgOptionalLocker tasks(ctx.tasksLock());
    // The slot is emptied under the tasks lock before the node returns to the pool, so the parent
    // never points at a recycled node.
    for (HxSrRndSgKDTreeNode*& slot : m_child)
      if (slot == child) {
        slot = nullptr;
        --m_numChildren;
      }
  }
  ctx.deleteNode(child);
}

void HxSrRndSgKDTreeNode::remove(HxSrRndSgKDTreeContext& ctx, HxSrRndSgRender* render)
{
  const HxGeExtents3d e = renderExtents(render);
  detachRender(render);
  makeExtentsDirty(e);
  if (m_numChildren > 0) {
    if (shouldMerge(ctx))
      merge(ctx);
    return;
  }
  if (!m_parent)
    return;
  // Both the merge and deleteChild can return this node to the pool, so nothing may touch its
  // members afterwards.
  if (m_parent->shouldMerge(ctx))
    m_parent->merge(ctx);
  else if (m_numRenders == 0)
    m_parent->deleteChild(ctx, this);
}

void HxSrRndSgKDTreeNode::merge(HxSrRndSgKDTreeContext& ctx)
{
  for (HxSrRndSgKDTreeNode* node = this; node;) {
    node->m_merging = true;
    // Renders and then unions move up before the child is deleted, because deleteNode detaches any
    // union still there.
    for (HxSrRndSgKDTreeNode* child : node->m_child) {
      if (!child)
        continue;
      while (HxSrRndSgRender* r = child->m_firstRender)
        child->moveDown(ctx, r, node);
      child->moveUnionsTo(node);
      node->deleteChild(ctx, child);
    }
    node->m_merging = false;
    // The old plane was chosen for the split that has just been undone; kept, it would steer later
    // adds to the leaf.
    node->m_hasPlane = false;
    // A finished merge turns this node into a leaf, which may make its parent mergeable in turn,
    // so the loop climbs until a parent refuses.
    node = node->m_parent && node->m_parent->shouldMerge(ctx) ? node->m_parent : nullptr;
  }
}

// Recomputed only when dirty, from the node's own renders and the children's boxes. A child that
// is dirty refreshes itself on the way.
const HxGeExtents3d& HxSrRndSgKDTreeNode::extents()
{
  if (!m_extentsDirty)
    return m_extents;
  m_extents = hxSrRndSgTree::invalidExtents();
  for (HxSrRndSgRender* r = m_firstRender; r; r = r->m_nodeNext)
    growExtents(renderExtents(r));
  for (HxSrRndSgKDTreeNode* c : m_child)
    if (c && c->extents().isValidExtents())
      growExtents(c->extents());
  m_extentsDirty = false;
  return m_extents;
}

void HxSrRndSgKDTreeNode::makeExtentsDirty(const HxGeExtents3d& e)
{
  const double tol = globalTolerance();
  for (HxSrRndSgKDTreeNode* node = this; node; node = node->m_parent) {
    if (node->m_extentsDirty)
      continue;
    bool touches = false;
    for (uint32_t a = 0; a < 3 && !touches; ++a) {
      const double lo = coord(node->m_extents.minPoint(), a), hi = coord(node->m_extents.maxPoint(), a);
      // On a flat axis every render touches both borders, so it says nothing and would mark the
      // node dirty on each removal.
      if (hi - lo <= tol)
        continue;
      const double rlo = coord(e.minPoint(), a), rhi = coord(e.maxPoint(), a);
      touches = std::fabs(rlo - lo) <= tol || std::fabs(rhi - lo) <= tol || std::fabs(rlo - hi) <= tol ||
                std::fabs(rhi - hi) <= tol;
    }
    // A box that touches no border here lies inside the larger boxes above as well, so the climb
    // can stop. With a node spanning 0 to 10, removing 2 to 5 changes nothing, while removing 0 to
    // 3 may shrink it.
    if (!touches)
      return;
    node->m_extentsDirty = true;
  }
}

void HxSrRndSgKDTreeNode::clearNode(HxSrRndSgKDTreeContext& ctx)
{
  for (HxSrRndSgKDTreeNode* child : m_child)
    if (child) {
      child->clearNode(ctx);
      deleteChild(ctx, child);
    }
  // Each detach moves the list head on, which is what ends this loop.
  while (m_firstRender)
    detachRender(m_firstRender);
}

int HxSrRndSgKDTreeNode::traverse(HxSrRndSgTraverser* traverser, int hint)
{
  if (offersNothingTo(traverser))
    return 1;
  // A node found fully inside passes that hint down, so its whole subtree skips the box tests.
  // With kIntersects each child is tested again.
  if (hint <= HxSrRndSgShape::kIntersects) {
    if (!traverser->query())
      hxSrRndSgFail(kSgMissingObject);
    hint = traverser->query()->intersectWith(extents(), HxSrRndSgShape::kInside);
    if (hint == HxSrRndSgShape::kOutside)
      return 1;
  }
  hxSrRndSgTree::DescentForUnion descent(traverser);
  int result = hxSrRndSgTree::offerRenders(traverser, m_firstRender, hint, false);
  // Own renders go first, then unions, then children; any answer other than 1 ends the walk and is
  // handed up unchanged.
  if (result == 1)
    result = hxSrRndSgTree::offerUnions(traverser, m_firstUnion, hint, m_numChildren > 0, descent);
  if (result != 1)
    return result;
  for (HxSrRndSgKDTreeNode* child : m_child)
    if (child) {
      const int r = child->traverse(traverser, hint);
      if (r != 1)
        return r;
    }
  return 1;
}

// ---- root

HxSrRndSgRootKDTree::HxSrRndSgRootKDTree(HxSrRndSgSceneGraph* graph, uint8_t index, const HxSrRndSgRootConfig* config)
    : HxSrRndSgRoot(graph, index, config), HxSrRndSgKDTreeContext(HxSrRndSgRoot::m_config)
{
  setup();
  if (graph && graph->manager()) {
    // Without a graph or manager neither the locks nor the tasks queue are bound.
    bindLocks(&graph->manager()->mtContext());
    bindTasksQueue(&graph->manager()->tasksQueue());
  }
}

HxSrRndSgRootKDTree::~HxSrRndSgRootKDTree()
{
  clear();
}

void HxSrRndSgRootKDTree::applyConfig()
{
  // Both base classes have an m_config, so the name needs its qualifier.
  if (HxSrRndSgRoot::m_config.m_changedFlags & 6)
    m_changes.forceUpdate();
  HxSrRndSgRoot::applyConfig();
}

void HxSrRndSgRootKDTree::attach(HxSrRndSgRender* render)
{
  render->m_treeId = m_rootIndex;
  render->m_rootData = nullptr;
  if (!m_top)
    m_top = newNode(nullptr);
  // attach, detach and clear take the structural lock before the informational one; taking them in
  // the other order elsewhere could deadlock against these.
  HxSrRndSgOptionalLocker structural(lock(kStructural));
  HxSrRndSgOptionalLocker informational(lock(kInformational));
  m_top->add(*this, render); // a refused render stays in the root without a node
  ++m_changes.added;
}

void HxSrRndSgRootKDTree::detach(HxSrRndSgRender* render)
{
  if (render->isUnion())
    return detachUnion(static_cast<HxSrRndSgUnion*>(render));
  if (auto* node = static_cast<HxSrRndSgKDTreeNode*>(HxSrRndSgRootNode::nodeOf(render))) {
    HxSrRndSgOptionalLocker structural(lock(kStructural));
    HxSrRndSgOptionalLocker informational(lock(kInformational));
    node->remove(*this, render);
    ++m_changes.removed;
  }
  // remove never deletes the top, as it has no parent to unlink it, so an empty tree is dropped
  // here. The next attach makes a new top.
  if (m_top && m_top->m_numChildren == 0 && m_top->numRenders() == 0) {
    deleteNode(m_top);
    m_top = nullptr;
  }
  render->m_treeId = HxSrRndSgRender::kNoTree;
  render->m_rootData = nullptr;
}

void HxSrRndSgRootKDTree::update(HxSrRndSgRender* render)
{
  if (render->isUnion())
    return updateUnion(static_cast<HxSrRndSgUnion*>(render));
  auto* node = static_cast<HxSrRndSgKDTreeNode*>(HxSrRndSgRootNode::nodeOf(render));
  if (!node)
    return;
  const HxGeExtents3d e = renderExtents(render);
  // A dirty node would recompute its extents from the render's new place, so only clean
  // extents tell whether the render still fits.
  if (!node->m_extentsDirty && hxSrRndSgTree::contains(node->m_extents, e, globalTolerance())) {
    node->reattachInPlace(render);
  } else {
    // The render already reports its new extents, so remove cannot tell which borders the old ones
    // touched. The path upwards is therefore marked dirty beforehand.
    for (HxSrRndSgKDTreeNode* n = node; n && !n->m_extentsDirty; n = n->m_parent)
      n->m_extentsDirty = true;
    // This may merge or delete the node, so the render is added again from the top and the node
    // pointer is not used after it.
    node->remove(*this, render);
    m_top->add(*this, render);
  }
  // Raising both leaves the render count as it was but makes any() true, so the statistics and the
  // overlay are refreshed.
  ++m_changes.added;
  ++m_changes.removed;
}

int HxSrRndSgRootKDTree::traverse(HxSrRndSgTraverser* traverser) const
{
  if (!m_top || !isTraversed())
    return 1;
  HxSrRndSgOptionalLocker informational(lock(kInformational));
  // Starting with kIntersects makes the top node test its own box.
  return m_top->traverse(traverser, HxSrRndSgShape::kIntersects);
}

void HxSrRndSgRootKDTree::clear()
{
  if (!m_top)
    return;
  HxSrRndSgOptionalLocker structural(lock(kStructural));
  HxSrRndSgOptionalLocker informational(lock(kInformational));
  m_top->clearNode(*this);
  deleteNode(m_top);
  m_top = nullptr;
}

void HxSrRndSgRootKDTree::updateUnion(HxSrRndSgUnion* u)
{
  const bool moved = hxSrRndSgUnionPlacement::moveUnion(
      u, m_top, [this](HxSrRndSgRender* m) { update(m); },
      [](HxSrRndSgKDTreeNode* n, const HxGeExtents3d& e) {
        return hxSrRndSgTree::contains(n->extents(), e, globalTolerance());
      });
  if (!moved)
    return;
  ++m_unionChanges.added;
  ++m_unionChanges.removed;
}

void HxSrRndSgRootKDTree::updateStats()
{
  if (m_changes.any() || m_unionChanges.any())
    updateStatistics();
}

void HxSrRndSgRootKDTree::updateStatistics()
{
  {
    HxSrRndSgOptionalLocker informational(lock(kInformational));
    m_changes.foldInto(m_stats);
    m_unionChanges.foldInto(m_stats);
    // Depths start at 0, so a deepest node at depth 2 means three levels.
    m_stats.levels = m_deepestLevel + 1;
    m_stats.nodes = 0;
    for (uint32_t n : m_levelCounts)
      m_stats.nodes += n;
  }
  // Built outside the lock: the overlay's traversal takes it again.
  const uint32_t flags = HxSrRndSgRoot::m_config.m_treeFlags;
  rebuildTreeVisualization(m_top && (flags & 6), hxSrRndSgTreeLook::kdTree(flags));
}

std::pair<uint32_t, uint32_t> HxSrRndSgRootKDTree::indicateDepth(const HxSrRndSgRender* render) const
{
  return indicateDepth(HxSrRndSgRootNode::nodeOf(render));
}

std::pair<uint32_t, uint32_t> HxSrRndSgRootKDTree::indicateDepth(const HxSrRndSgRootNode* node) const
{
  if (!node)
    return {1, 1};
  // A node's depth is fixed when it is made.
  return {static_cast<const HxSrRndSgKDTreeNode*>(node)->m_depth + 1, m_deepestLevel.load() + 1};
}

HxGeExtents3d HxSrRndSgRootKDTree::calculateBoundingBox(HxSrRndSgRootNode* node) const
{
  return node ? static_cast<HxSrRndSgKDTreeNode*>(node)->extents() : hxSrRndSgTree::invalidExtents();
}

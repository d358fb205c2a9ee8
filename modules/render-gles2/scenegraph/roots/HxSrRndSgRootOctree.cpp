// The loose octree root: cubes that split into octants, grow upward and shrink back.
#include "roots/HxSrRndSgRootOctree.h"

#include <cmath>

#include "core/HxSrRndSgAllocationCounters.h"
#include "core/HxSrRndSgError.h"
#include "diagnostics/HxSrRndSgDiagnostics.h"
#include "core/HxSrRndSgOptionalLocker.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgUnionPlacement.h"
#include "streams/HxSrRndSgRecords.h"
#include "traversal/HxSrRndSgTraverser.h"

using hxSrRndSgTree::renderExtents;

namespace {
// Gives a node's true centre although the stored boxes are enlarged, because cube widens them
// evenly on all sides.
HxGePoint3d centreOf(const HxGeExtents3d& e)
{
  return {(e.minPoint().x + e.maxPoint().x) / 2, (e.minPoint().y + e.maxPoint().y) / 2,
          (e.minPoint().z + e.maxPoint().z) / 2};
}

HxGeExtents3d cube(const HxGePoint3d& c, double half)
{
  HxGeExtents3d e;
  e.set({c.x - half, c.y - half, c.z - half}, {c.x + half, c.y + half, c.z + half});
  return e;
}

// The centre of octant k of a cube of the given edge.
HxGePoint3d octantCentre(const HxGePoint3d& c, double edge, int k)
{
  const double q = edge / 4;
  // Bit 1 selects the upper x half, bit 2 the upper z half and bit 4 the lower y half, the same
  // code as in octantOf. For a cube of edge 8 around the origin, octant 5 has its centre at (2,
  // -2, -2).
  return {c.x + ((k & 1) ? q : -q), c.y + ((k & 4) ? -q : q), c.z + ((k & 2) ? q : -q)};
}
} // namespace

// ---- context

HxSrRndSgOctreeNode* HxSrRndSgOctreeContext::newNode(const HxGePoint3d& centre, double edge,
                                                     HxSrRndSgOctreeNode* parent, int octant)
{
  // Levels are listed from the top down with consecutive numbers. A child goes to the level after
  // its parent's, which is added at the bottom if needed; a node without a parent opens a new
  // level above all others. Existing nodes thus keep their numbers: over levels 0 to 2, a new top
  // gets -1.
  HxSrRndSgOctreeLevel* level;
  if (parent) {
    auto it = m_levels.begin();
    while (&*it != parent->m_level)
      ++it;
    if (++it == m_levels.end()) {
      m_levels.push_back({++m_bottom, 0});
      countLevel(true);
      it = std::prev(m_levels.end());
    }
    level = &*it;
  } else {
    if (!m_levels.empty())
      --m_top;
    // The first node of an empty tree starts the numbering at 0 again.
    if (m_levels.empty())
      m_top = m_bottom = 0;
    m_levels.push_front({m_top, 0});
    countLevel(true);
    level = &m_levels.front();
  }
  ++level->m_numNodes;
  publishLevels();
  HxSrRndSgOctreeNode* node = m_nodes.take();
  node->setup(*this, centre, edge, parent, octant, level);
  return node;
}

// The node must hold no renders and be out of its parent's slots, since only its tasks and unions
// are seen to here. Unions that should survive have to be moved away beforehand.
void HxSrRndSgOctreeContext::deleteNode(HxSrRndSgOctreeNode* node)
{
  node->dropTasks(m_tasksQueue);
  node->detachUnions();
  HxSrRndSgOctreeLevel* level = node->m_level;
  if (--level->m_numNodes == 0) {
    // Levels are dropped at either end only, which keeps the numbers between top and bottom
    // without gaps. A sole level counts as the back one, and the reset below then puts both ends
    // to 0.
    if (level == &m_levels.back()) {
      m_levels.pop_back();
      --m_bottom;
      countLevel(false);
    } else if (level == &m_levels.front()) {
      m_levels.pop_front();
      ++m_top;
      countLevel(false);
    }
    if (m_levels.empty())
      m_top = m_bottom = 0;
    publishLevels();
  }
  m_nodes.give(node);
}

// Has to run before the first level is made, or the later decrements would outnumber the
// increments.
void HxSrRndSgOctreeContext::bindCounters(HxSrRndSgAllocationCounters* counters)
{
  m_counters = counters;
  if (m_counters)
    m_counters->setUnitSize(HxSrRndSgAllocationCounters::kOctreeLevels, sizeof(HxSrRndSgOctreeLevel));
}

void HxSrRndSgOctreeContext::countLevel(bool added)
{
  if (!m_counters)
    return;
  if (added)
    m_counters->increment(HxSrRndSgAllocationCounters::kOctreeLevels);
  else
    m_counters->decrement(HxSrRndSgAllocationCounters::kOctreeLevels);
}

void HxSrRndSgOctreeContext::releaseLevels()
{
  while (!m_levels.empty()) {
    // Popped one by one so that each level is also taken off the allocation counter.
    m_levels.pop_back();
    countLevel(false);
  }
  m_top = m_bottom = 0;
  publishLevels();
}

void HxSrRndSgOctreeContext::publishLevels()
{
  // Copies of the top number and level count for indicateDepth, which reads them without the
  // tree's locks. They must be refreshed whenever a level comes or goes.
  m_publishedTop.store(m_top);
  m_publishedLevels.store(numLevels());
}

// ---- node

void HxSrRndSgOctreeNode::setup(HxSrRndSgOctreeContext& ctx, const HxGePoint3d& centre, double edge,
                                HxSrRndSgOctreeNode* parent, int octant, HxSrRndSgOctreeLevel* level)
{
  // A node owns no box: it points at its slot in the parent's child boxes or, at the top, at the
  // context's single root box. Setting up a new top therefore overwrites the box the previous top
  // still points at.
  m_box = parent ? &parent->m_childBoxes[octant] : ctx.m_pRootBox;
  m_parent = parent;
  m_edge = edge;
  m_level = level;
  const double ratio = ctx.m_config.m_ratio;
  *m_box = cube(centre, 0.5 * edge * ratio);
  // The edge is the strict cube and the boxes are that cube times the ratio. With edge 8 and ratio
  // 1.5, the node's box reaches 6 from its centre and each child box 3 from an octant centre 2
  // away, so neighbouring child boxes overlap.
  for (int k = 0; k < 8; ++k)
    m_childBoxes[k] = cube(octantCentre(centre, edge, k), ratio * edge / 4);
}

HxGePoint3d HxSrRndSgOctreeNode::centre() const
{
  return centreOf(*m_box);
}

int HxSrRndSgOctreeNode::octantOf(const HxGePoint3d& p, double t) const
{
  const HxGePoint3d n = centre();
  // A point within t of a dividing plane goes to the upper side on each axis. With t 0.1, an x
  // offset of -0.05 still sets bit 1, and the centre itself gives octant 3.
  return (p.x - n.x >= -t ? 1 : 0) | (p.z - n.z >= -t ? 2 : 0) | (p.y - n.y < -t ? 4 : 0);
}

bool HxSrRndSgOctreeNode::add(HxSrRndSgOctreeContext& ctx, HxSrRndSgRender* render)
{
  // The fit is tested here alone; addImpl takes it for granted. A false answer tells insert to
  // grow the tree.
  if (!hxSrRndSgTree::contains(*m_box, renderExtents(render), ctx.m_tolerance))
    return false;
  addImpl(ctx, render);
  return true;
}

void HxSrRndSgOctreeNode::addImpl(HxSrRndSgOctreeContext& ctx, HxSrRndSgRender* render)
{
  const HxSrRndSgRootConfig& config = ctx.m_config;
  // The render stays here while there is room, at the depth limit, or when halving the cube would
  // bring its edge below the tolerance. Renders can therefore sit in inner nodes as well as in
  // leaves.
  if (m_numRenders < config.m_nodeCapacity || ctx.depthOf(this) >= int32_t(config.m_depthLimit) ||
      config.m_tolerance > m_edge / 2) {
    attachToNode(render);
    return;
  }
  if (m_numChildren == 0 && !m_redistributed) {
    // The first overflow hands down each render that fits the child box of its octant, making
    // children as needed; those too large for it stay.
    for (HxSrRndSgRender* r = m_firstRender; r;) {
      // Taken before the move, which relinks r into another node's list.
      HxSrRndSgRender* next = r->m_nodeNext;
      const HxGeExtents3d e = renderExtents(r);
      const int k = octantOf(centreOf(e), ctx.m_tolerance);
      if (hxSrRndSgTree::contains(m_childBoxes[k], e, ctx.m_tolerance)) {
        if (!m_child[k])
          makeChildNode(ctx, k);
        moveRender(ctx, m_child[k], r);
      }
      r = next;
    }
    m_redistributed = true; // a node hands its renders down once
  }
  const HxGeExtents3d e = renderExtents(render);
  const int k = octantOf(centreOf(e), ctx.m_tolerance);
  // The octant comes from the centre alone, so a large render may still stick out of the loose
  // child box. It then stays here, even beyond the capacity.
  if (!hxSrRndSgTree::contains(m_childBoxes[k], e, ctx.m_tolerance)) {
    attachToNode(render);
    return;
  }
  if (!m_child[k])
    makeChildNode(ctx, k);
  m_child[k]->addImpl(ctx, render);
}

void HxSrRndSgOctreeNode::makeChildNode(HxSrRndSgOctreeContext& ctx, int octant)
{
  // Built completely before it is hooked in, so workers that hold the queue's lock never reach a
  // half-made child.
  HxSrRndSgOctreeNode* child = ctx.newNode(centreOf(m_childBoxes[octant]), m_edge / 2, this, octant);
  const HxSrRndSgOptionalLocker tasks(ctx.tasksLock());
  m_child[octant] = child;
  ++m_numChildren;
}

// The child must have no renders and no children left, because deleting it takes neither along.
void HxSrRndSgOctreeNode::freeChildNode(HxSrRndSgOctreeContext& ctx, int octant)
{
  HxSrRndSgOctreeNode* child = m_child[octant];
  if (!child)
    return;
  // Out of reach of the workers before it goes.
  {
    const HxSrRndSgOptionalLocker tasks(ctx.tasksLock());
    m_child[octant] = nullptr;
    --m_numChildren;
  }
  ctx.deleteNode(child);
}

void HxSrRndSgOctreeNode::deleteChild(HxSrRndSgOctreeContext& ctx, HxSrRndSgOctreeNode* child)
{
  for (int k = 0; k < 8; ++k)
    if (m_child[k] == child)
      freeChildNode(ctx, k);
}

void HxSrRndSgOctreeNode::pasteChildNode(HxSrRndSgOctreeContext& ctx, HxSrRndSgOctreeNode* node, int octant)
{
  {
    const HxSrRndSgOptionalLocker tasks(ctx.tasksLock());
    // The node keeps its level while its parent, box and edge are set anew, so the subtree below
    // it needs no renumbering.
    node->setup(ctx, centreOf(m_childBoxes[octant]), m_edge / 2, this, octant, node->m_level);
    m_child[octant] = node;
    ++m_numChildren;
  }
  // The subtree's bit was set before it had this parent. The marking has to start here, since from
  // the node itself the climb would stop at once.
  if (node->hasContent())
    setContentUpward();
}

void HxSrRndSgOctreeNode::moveRender(HxSrRndSgOctreeContext& ctx, HxSrRndSgOctreeNode* target, HxSrRndSgRender* render)
{
  // The earlier state of the flag is put back afterwards, so a render that was already moving when
  // this was called stays marked.
  const uint16_t was = render->m_renderFlags & kSgRenderMoving;
  render->m_renderFlags |= kSgRenderMoving;
  detachRender(render);
  target->addImpl(ctx, render);
  render->m_renderFlags = uint16_t((render->m_renderFlags & ~kSgRenderMoving) | was);
}

// May delete this node, through a merge or because it ended up empty, so callers must not use it
// afterwards. The top node survives, as deletion goes through a parent.
void HxSrRndSgOctreeNode::remove(HxSrRndSgOctreeContext& ctx, HxSrRndSgRender* render)
{
  detachRender(render);
  if (m_numChildren > 0) {
    if (shouldMerge(ctx))
      merge(ctx);
    return;
  }
  if (!m_parent)
    return;
  if (m_parent->shouldMerge(ctx))
    m_parent->merge(ctx);
  else if (m_numRenders == 0)
    m_parent->deleteChild(ctx, this);
}

bool HxSrRndSgOctreeNode::shouldMerge(const HxSrRndSgOctreeContext& ctx) const
{
  // Summed in 64 bits over this node and its children, all of which must be leaves. With capacity
  // 10, own 4 and children of 3 and 3 may merge; one render more and they may not.
  uint64_t n = m_numRenders;
  for (const HxSrRndSgOctreeNode* c : m_child) {
    if (!c)
      continue;
    if (c->m_numChildren > 0)
      return false;
    n += c->m_numRenders;
  }
  return n <= ctx.m_config.m_nodeCapacity;
}

// Pulls the children's renders and unions up, then frees them. After shouldMerge has agreed, the
// total fits the capacity, so addImpl keeps each arriving render here and does not send it down
// again.
void HxSrRndSgOctreeNode::mergeChildren(HxSrRndSgOctreeContext& ctx)
{
  for (int k = 0; k < 8; ++k) {
    HxSrRndSgOctreeNode* child = m_child[k];
    if (!child)
      continue;
    while (HxSrRndSgRender* r = child->m_firstRender)
      child->moveRender(ctx, this, r);
    // Must precede the freeing, which would dissolve unions still in the child.
    child->moveUnionsTo(this);
    freeChildNode(ctx, k);
  }
}

void HxSrRndSgOctreeNode::merge(HxSrRndSgOctreeContext& ctx)
{
  // Climbs as long as the parent qualifies too, since a child that has just become a leaf can make
  // it mergeable. At the stop, a node left without renders is deleted from its parent.
  for (HxSrRndSgOctreeNode* node = this; node;) {
    node->mergeChildren(ctx);
    HxSrRndSgOctreeNode* parent = node->m_parent;
    if (!parent)
      return;
    if (parent->shouldMerge(ctx)) {
      node = parent;
      continue;
    }
    if (node->m_numRenders == 0)
      parent->deleteChild(ctx, node);
    return;
  }
}

// The level has to be the one just above the bottom: its children have no children of their own,
// which freeing a child requires.
void HxSrRndSgOctreeNode::mergeLevel(HxSrRndSgOctreeContext& ctx, int32_t level)
{
  // Only the children are merged here: merging upward could delete nodes this walk still
  // has to visit.
  if (m_level->m_number == level) {
    mergeChildren(ctx);
    return;
  }
  for (HxSrRndSgOctreeNode* child : m_child)
    if (child)
      child->mergeLevel(ctx, level);
}

// Meant for the top node; takes one step down and answers the node that is now the top, never
// null. It acts only if all renders held here fit the child box of one and the same octant.
HxSrRndSgOctreeNode* HxSrRndSgOctreeNode::shrinkIfPossible(HxSrRndSgOctreeContext& ctx)
{
  if (m_edge < 2 * ctx.m_config.m_tolerance || isEmpty() || m_numRenders == 0)
    return this;
  int octant = kNgChildId;
  for (HxSrRndSgRender* r = m_firstRender; r; r = r->m_nodeNext) {
    const HxGeExtents3d e = renderExtents(r);
    const int k = octantOf(centreOf(e), ctx.m_tolerance);
    if ((octant != kNgChildId && k != octant) || !hxSrRndSgTree::contains(m_childBoxes[k], e, ctx.m_tolerance))
      return this;
    octant = k;
  }
  // A count that names renders the list no longer holds leaves the node as it is.
  if (octant == kNgChildId)
    return this;
  if (m_numChildren == 0) {
    const HxSrRndSgOptionalLocker tasks(ctx.tasksLock());
    // A childless top shrinks in place: same node and level, half the edge, centred on that
    // octant. An edge of 8 becomes 4.
    setup(ctx, centreOf(m_childBoxes[octant]), m_edge / 2, m_parent, kNgChildId, m_level);
    return this;
  }
  // With a child in any other octant, the smaller cube would leave that child outside.
  for (int k = 0; k < 8; ++k)
    if (m_child[k] && k != octant)
      return this;
  HxSrRndSgOctreeNode* child = m_child[octant];
  {
    const HxSrRndSgOptionalLocker tasks(ctx.tasksLock());
    m_child[octant] = nullptr;
    --m_numChildren;
    // Without a parent the child takes over the root box. Its own centre and edge are passed in
    // again, so the subtree's geometry does not change.
    child->setup(ctx, child->centre(), child->m_edge, nullptr, kNgChildId, child->m_level);
  }
  while (HxSrRndSgRender* r = m_firstRender)
    moveRender(ctx, child, r);
  // Moved before the old top is deleted, which would otherwise dissolve these unions.
  moveUnionsTo(child);
  ctx.deleteNode(this);
  return child;
}

int HxSrRndSgOctreeNode::traverse(HxSrRndSgTraverser* traverser, int hint)
{
  if (offersNothingTo(traverser))
    return 1;
  // Once a box lies wholly inside the query, the hint spares that node and its whole subtree
  // further box tests.
  if (hint <= HxSrRndSgShape::kIntersects) {
    if (!traverser->query())
      hxSrRndSgFail(kSgMissingObject);
    hint = traverser->query()->intersectWith(*m_box, HxSrRndSgShape::kInside);
    if (hint == HxSrRndSgShape::kOutside)
      return 1;
  }
  // Lives until the children have been visited. offerUnions may raise the descent flag through it,
  // and that flag lets the walk enter children that hold nothing but grouped members.
  hxSrRndSgTree::DescentForUnion descent(traverser);
  int result = hxSrRndSgTree::offerRenders(traverser, m_firstRender, hint, true);
  if (result == 1)
    result = hxSrRndSgTree::offerUnions(traverser, m_firstUnion, hint, m_numChildren > 0, descent);
  if (result != 1)
    return result;
  for (HxSrRndSgOctreeNode* child : m_child)
    if (child) {
      const int r = child->traverse(traverser, hint);
      if (r != 1)
        return r;
    }
  return 1;
}

// Empties the subtree from the bottom up, each child being freed only once it holds no children or
// renders. The node itself is left for the caller to delete.
void HxSrRndSgOctreeNode::release(HxSrRndSgOctreeContext& ctx)
{
  for (int k = 0; k < 8; ++k)
    if (m_child[k]) {
      m_child[k]->release(ctx);
      freeChildNode(ctx, k);
    }
  while (m_firstRender)
    detachRender(m_firstRender);
}

// ---- root

HxSrRndSgRootOctree::HxSrRndSgRootOctree(HxSrRndSgSceneGraph* graph, uint8_t index, const HxSrRndSgRootConfig* config)
    : HxSrRndSgRoot(graph, index, config), HxSrRndSgOctreeContext(HxSrRndSgRoot::m_config, &m_rootBox)
{
  if (graph && graph->manager()) {
    bindLocks(&graph->manager()->mtContext());
    bindTasksQueue(&graph->manager()->tasksQueue());
    bindCounters(&graph->manager()->allocationCounters());
  }
}

HxSrRndSgRootOctree::~HxSrRndSgRootOctree()
{
  if (m_topNode) {
    m_topNode->release(*this);
    // release empties the top but does not free it. Deleting it may still update the levels, so
    // these are released last.
    deleteNode(m_topNode);
  }
  releaseLevels();
}

void HxSrRndSgRootOctree::applyConfig()
{
  if (HxSrRndSgRoot::m_config.m_changedFlags & 6)
    m_changes.forceUpdate();
  HxSrRndSgRoot::applyConfig();
}

bool HxSrRndSgRootOctree::insert(HxSrRndSgRender* render)
{
  const HxGeExtents3d e = renderExtents(render);
  // Invalid or unbounded extents would make the top cube grow without end.
  if (!e.isValidExtents() || !std::isfinite(e.minPoint().x + e.minPoint().y + e.minPoint().z) ||
      !std::isfinite(e.maxPoint().x + e.maxPoint().y + e.maxPoint().z))
    return false;
  const HxSrRndSgRootConfig& config = HxSrRndSgRoot::m_config;
  if (!m_topNode) {
    // The first cube is sized by the longest side: with factor 2, tolerance 0.01 and a longest
    // side of 3, the edge is 6. An extent shrunk to a point counts as size 1.
    double size =
        std::max({e.maxPoint().x - e.minPoint().x, e.maxPoint().y - e.minPoint().y, e.maxPoint().z - e.minPoint().z});
    if (std::fabs(size) <= 1e-10)
      size = 1.0;
    m_topNode = newNode(centreOf(e), config.m_factor * std::max(config.m_tolerance, size), nullptr, -1);
  }
  // Doubles the cube toward the render's centre until it fits. It gives up when the next edge
  // would no longer be finite, and the render is then left without a node.
  while (!m_topNode->add(*this, render)) {
    if (!std::isfinite(m_topNode->m_edge * 2))
      return false;
    grow(m_topNode->octantOf(centreOf(e), 0.0));
  }
  return true;
}

void HxSrRndSgRootOctree::attach(HxSrRndSgRender* render)
{
  render->m_treeId = m_rootIndex;
  render->m_rootData = nullptr;
  // detach takes the two locks in this same order; taking them the other way round elsewhere could
  // deadlock.
  HxSrRndSgOptionalLocker structural(lock(kStructural));
  HxSrRndSgOptionalLocker informational(lock(kInformational));
  insert(render); // a refused render stays in the root without a node
  ++m_changes.added;
}

void HxSrRndSgRootOctree::grow(int direction)
{
  HxSrRndSgOctreeNode* old = m_topNode;
  const double h = old->m_edge / 2;
  // Copied before newNode, because the new top overwrites the root box from which the old centre
  // is read.
  const HxGePoint3d c = old->centre();
  const HxGePoint3d centre(c.x + ((direction & 1) ? h : -h), c.y + ((direction & 4) ? -h : h),
                           c.z + ((direction & 2) ? h : -h));
  m_topNode = newNode(centre, old->m_edge * 2, nullptr, -1);
  // The old cube lies opposite to the growth. Direction 3 moves the centre up on x, y and z, so
  // the old top becomes octant 4, the one that is low on all three.
  m_topNode->pasteChildNode(*this, old, ~direction & 7);
  // A new top adds a level. If that exceeds the limit, the bottom level is folded into the one
  // above it.
  if (numLevels() > int32_t(HxSrRndSgRoot::m_config.m_depthLimit))
    m_topNode->mergeLevel(*this, m_bottom - 1);
}

void HxSrRndSgRootOctree::shrink()
{
  if (!m_topNode)
    return;
  m_topNode = m_topNode->shrinkIfPossible(*this);
  // The last node goes as well, and the next insert then sizes a fresh cube to its render.
  if (m_topNode->isEmpty()) {
    deleteNode(m_topNode);
    m_topNode = nullptr;
  }
}

void HxSrRndSgRootOctree::detach(HxSrRndSgRender* render)
{
  if (render->isUnion())
    return detachUnion(static_cast<HxSrRndSgUnion*>(render));
  // A render that insert refused has no node, so only its tree fields are reset.
  if (auto* node = static_cast<HxSrRndSgOctreeNode*>(HxSrRndSgRootNode::nodeOf(render))) {
    HxSrRndSgOptionalLocker structural(lock(kStructural));
    HxSrRndSgOptionalLocker informational(lock(kInformational));
    node->remove(*this, render);
    shrink();
    ++m_changes.removed;
  }
  render->m_treeId = HxSrRndSgRender::kNoTree;
  render->m_rootData = nullptr;
}

void HxSrRndSgRootOctree::update(HxSrRndSgRender* render)
{
  if (render->isUnion())
    return updateUnion(static_cast<HxSrRndSgUnion*>(render));
  auto* node = static_cast<HxSrRndSgOctreeNode*>(HxSrRndSgRootNode::nodeOf(render));
  if (!node)
    return;
  // Tested against the node's loose box, so a small movement costs no change in the tree, even if
  // the render would by now fit a child.
  if (hxSrRndSgTree::contains(*node->m_box, renderExtents(render), m_tolerance)) {
    node->reattachInPlace(render);
  } else {
    node->remove(*this, render);
    // Uses the single step and not shrink, which would delete an emptied top just before insert
    // needs it.
    m_topNode = m_topNode->shrinkIfPossible(*this);
    insert(render);
  }
  ++m_changes.added;
  ++m_changes.removed;
}

int HxSrRndSgRootOctree::traverse(HxSrRndSgTraverser* traverser) const
{
  if (!m_topNode || !isTraversed())
    return 1;
  HxSrRndSgOptionalLocker informational(lock(kInformational));
  // Starting from intersects makes the top box itself be tested. The informational lock is held
  // for the whole walk.
  return m_topNode->traverse(traverser, HxSrRndSgShape::kIntersects);
}

void HxSrRndSgRootOctree::updateUnion(HxSrRndSgUnion* u)
{
  // Members are moved through this root's own update. The second callback accepts a node whose
  // loose box holds the given extents within the tolerance.
  const bool moved = hxSrRndSgUnionPlacement::moveUnion(
      u, m_topNode, [this](HxSrRndSgRender* m) { update(m); },
      [this](HxSrRndSgOctreeNode* n, const HxGeExtents3d& e) {
        return hxSrRndSgTree::contains(*n->m_box, e, m_tolerance);
      });
  if (!moved)
    return;
  ++m_unionChanges.added;
  ++m_unionChanges.removed;
}

void HxSrRndSgRootOctree::updateStats()
{
  if (m_changes.any() || m_unionChanges.any())
    updateStatistics();
}

void HxSrRndSgRootOctree::updateStatistics()
{
  {
    HxSrRndSgOptionalLocker informational(lock(kInformational));
    m_changes.foldInto(m_stats);
    m_unionChanges.foldInto(m_stats);
    m_stats.levels = uint32_t(numLevels());
    m_stats.nodes = 0;
    // The per-level counts give the number of nodes without a walk through the tree.
    for (const HxSrRndSgOctreeLevel& level : m_levels)
      m_stats.nodes += uint32_t(level.m_numNodes);
  }
  // Built outside the lock: the overlay's traversal takes it again.
  const uint32_t flags = HxSrRndSgRoot::m_config.m_treeFlags;
  rebuildTreeVisualization(m_topNode && (flags & 6), hxSrRndSgTreeLook::octree(flags));
}

std::pair<uint32_t, uint32_t> HxSrRndSgRootOctree::indicateDepth(const HxSrRndSgRender* render) const
{
  return indicateDepth(HxSrRndSgRootNode::nodeOf(render));
}

std::pair<uint32_t, uint32_t> HxSrRndSgRootOctree::indicateDepth(const HxSrRndSgRootNode* node) const
{
  if (!node)
    return {1, 1};
  // A node stays on its level; levels come and go at the top and the bottom.
  const int32_t level = static_cast<const HxSrRndSgOctreeNode*>(node)->m_level->m_number;
  // With the top at -1, a node on level 1 has depth 3. Counting from the published top keeps this
  // right after the tree has grown upward.
  return {uint32_t(level - m_publishedTop.load() + 1), uint32_t(m_publishedLevels.load())};
}

HxGeExtents3d HxSrRndSgRootOctree::calculateBoundingBox(HxSrRndSgRootNode* node) const
{
  auto* octant = static_cast<HxSrRndSgOctreeNode*>(node);
  // The loose box of the cell, not the extents of the renders in it.
  return octant && octant->m_box ? *octant->m_box : hxSrRndSgTree::invalidExtents();
}

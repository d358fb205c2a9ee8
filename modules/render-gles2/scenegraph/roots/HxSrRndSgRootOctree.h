#pragma once
// A root that keeps renders in a loose octree: each node is a cube whose box is the cube
// scaled by the loose factor about its centre; a render goes to the octant of its centre
// when that octant's box holds it whole, else it stays. The top cube grows towards
// renders outside it, shrinks towards its content, and the depth stays within the bound
// by merging the deepest level.

#include <atomic>
#include <list>

#include "core/HxSrRndSgPrefetcher.h"
#include "roots/HxSrRndSgRoot.h"
#include "roots/HxSrRndSgRootNode.h"

class HxSrRndSgAllocationCounters;
class HxSrRndSgOctreeContext;

struct HxSrRndSgOctreeLevel
{
  int32_t m_number = 0;
  int32_t m_numNodes = 0;
};

// Octants: bit 0 the +x half, bit 1 the +z half, bit 2 the -y half.
class HxSrRndSgOctreeNode : public HxSrRndSgRootNode
{
public:
  HxSrRndSgOctreeNode() : HxSrRndSgRootNode(8) {}
  static constexpr int kNgChildId = -1;

  void setup(HxSrRndSgOctreeContext& ctx, const HxGePoint3d& centre, double edge, HxSrRndSgOctreeNode* parent,
             int octant, HxSrRndSgOctreeLevel* level);
  bool add(HxSrRndSgOctreeContext& ctx, HxSrRndSgRender* render);
  void addImpl(HxSrRndSgOctreeContext& ctx, HxSrRndSgRender* render);
  void remove(HxSrRndSgOctreeContext& ctx, HxSrRndSgRender* render);
  bool shouldMerge(const HxSrRndSgOctreeContext& ctx) const;
  void merge(HxSrRndSgOctreeContext& ctx);
  void mergeLevel(HxSrRndSgOctreeContext& ctx, int32_t level);
  void makeChildNode(HxSrRndSgOctreeContext& ctx, int octant);
  void freeChildNode(HxSrRndSgOctreeContext& ctx, int octant);
  void pasteChildNode(HxSrRndSgOctreeContext& ctx, HxSrRndSgOctreeNode* node, int octant);
  void moveRender(HxSrRndSgOctreeContext& ctx, HxSrRndSgOctreeNode* target, HxSrRndSgRender* render);
  HxSrRndSgOctreeNode* shrinkIfPossible(HxSrRndSgOctreeContext& ctx);
  int traverse(HxSrRndSgTraverser* traverser, int hint);
  // The octant of a point against this node's box centre, within t.
  int octantOf(const HxGePoint3d& p, double t) const;
  HxGePoint3d centre() const;
  bool isEmpty() const { return m_numChildren == 0 && m_numRenders == 0; }
  HxSrRndSgRootNode* parentNode() const override { return m_parent; }
  HxSrRndSgRootNode* childNode(unsigned slot) const override { return slot < 8 ? m_child[slot] : nullptr; }
  // Detaches every render below and deletes every node below this one.
  void release(HxSrRndSgOctreeContext& ctx);

  HxSrRndSgOctreeNode* m_parent = nullptr;
  HxGeExtents3d* m_box = nullptr;
  HxSrRndSgOctreeLevel* m_level = nullptr;
  double m_edge = 0.0;
  HxSrRndSgOctreeNode* m_child[8] = {};
  HxGeExtents3d m_childBoxes[8];
  int32_t m_numChildren = 0;
  bool m_redistributed = false;

private:
  // Moves every child's renders into this node and deletes the children.
  void mergeChildren(HxSrRndSgOctreeContext& ctx);
  void deleteChild(HxSrRndSgOctreeContext& ctx, HxSrRndSgOctreeNode* child);
};

inline void hxSrRndSgReset(HxSrRndSgOctreeNode& node)
{
  node = HxSrRndSgOctreeNode();
}

class HxSrRndSgOctreeContext : public HxSrRndSgMtAwareTree
{
public:
  HxSrRndSgOctreeContext(const HxSrRndSgRootConfig& config, HxGeExtents3d* rootBox)
      : m_config(config), m_pRootBox(rootBox)
  {}
  HxSrRndSgOctreeNode* newNode(const HxGePoint3d& centre, double edge, HxSrRndSgOctreeNode* parent, int octant);
  void deleteNode(HxSrRndSgOctreeNode* node);
  void publishLevels();
  // Feeds the manager's count of octree levels; without counters nothing is counted.
  void bindCounters(HxSrRndSgAllocationCounters* counters);
  // Gives back every level record (the tree is gone).
  void releaseLevels();
  // Levels from the top one down; bottom - top + 1 of them.
  int32_t numLevels() const { return int32_t(m_levels.size()); }
  int32_t depthOf(const HxSrRndSgOctreeNode* node) const { return node->m_level->m_number - m_top + 1; }

  const HxSrRndSgRootConfig& m_config;
  HxGeExtents3d* m_pRootBox;
  double m_tolerance = 1e-10;
  int32_t m_top = 0;
  int32_t m_bottom = 0;
  std::list<HxSrRndSgOctreeLevel> m_levels;
  HxSrRndSgAllocationCounters* m_counters = nullptr;
  // The top level's number and the number of levels, for tasks that weigh a node's depth
  // without the tree's locks.
  std::atomic<int32_t> m_publishedTop{0};
  std::atomic<int32_t> m_publishedLevels{0};

private:
  void countLevel(bool added);

  HxSrRndSgPrefetcher<HxSrRndSgOctreeNode, 128> m_nodes;
};

class HxSrRndSgRootOctree : public HxSrRndSgRoot, public HxSrRndSgOctreeContext
{
public:
  HxSrRndSgRootOctree(HxSrRndSgSceneGraph* graph, uint8_t index, const HxSrRndSgRootConfig* config);
  ~HxSrRndSgRootOctree() override;

  void applyConfig() override;
  const HxSrVisMutexImpl* mtSyncObject(MtSyncObject which) const override { return lock(which); }
  void attach(HxSrRndSgRender* render) override;
  void detach(HxSrRndSgRender* render) override;
  void update(HxSrRndSgRender* render) override;
  bool keepsNodes() const override { return true; }
  int traverse(HxSrRndSgTraverser* traverser) const override;
  void updateUnion(HxSrRndSgUnion* u) override;
  void updateStats() override;
  void updateStatistics();
  void grow(int direction);
  void shrink();
  std::pair<uint32_t, uint32_t> indicateDepth(const HxSrRndSgRender* render) const;
  // The node's depth (1 at the top) and the number of levels; safe without the tree's locks.
  std::pair<uint32_t, uint32_t> indicateDepth(const HxSrRndSgRootNode* node) const;
  HxGeExtents3d calculateBoundingBox(HxSrRndSgRootNode* node) const override;
  HxSrRndSgOctreeNode* topNode() const { return m_topNode; }

private:
  // Adds the render from the top, growing the tree until it fits; false for a render
  // that no cube can hold (invalid or unbounded extents).
  bool insert(HxSrRndSgRender* render);

  HxGeExtents3d m_rootBox = hxSrRndSgTree::invalidExtents();
  HxSrRndSgOctreeNode* m_topNode = nullptr;
  RenderChangesCounter m_changes;
};

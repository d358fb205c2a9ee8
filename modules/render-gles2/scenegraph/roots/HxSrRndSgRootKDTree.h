#pragma once
// A root that keeps renders in a tree of two-way splits by axis-aligned planes: a node
// keeps the renders that straddle its plane (all of them while it is a leaf); a full leaf
// picks a plane by sampling and pushes the renders lying wholly on one side down.
// Removals merge small subtrees back.

#include <atomic>
#include <vector>

#include "core/HxSrRndSgPrefetcher.h"
#include "roots/HxSrRndSgRoot.h"
#include "roots/HxSrRndSgRootNode.h"

class HxSrRndSgKDTreeContext;

class HxSrRndSgKDTreeNode : public HxSrRndSgRootNode
{
public:
  HxSrRndSgKDTreeNode() : HxSrRndSgRootNode(2) {}
  enum ChildNodeType
  {
    kBelow = 0,
    kAbove = 1
  };

  bool add(HxSrRndSgKDTreeContext& ctx, HxSrRndSgRender* render);
  bool addToCurrent(HxSrRndSgKDTreeContext& ctx, HxSrRndSgRender* render);
  void remove(HxSrRndSgKDTreeContext& ctx, HxSrRndSgRender* render);
  void createSeparationPlane();
  void merge(HxSrRndSgKDTreeContext& ctx);
  bool shouldMerge(const HxSrRndSgKDTreeContext& ctx) const;
  const HxGeExtents3d& extents();
  void makeExtentsDirty(const HxGeExtents3d& e);
  void clearNode(HxSrRndSgKDTreeContext& ctx);
  // Whether the render lies wholly above the plane.
  bool bestFitIn(const HxSrRndSgRender* render) const;
  int traverse(HxSrRndSgTraverser* traverser, int hint);
  // 0 in the plane, 1 wholly below, 2 wholly above, 3 straddling.
  int classify(const HxGeExtents3d& e) const;
  HxSrRndSgRootNode* parentNode() const override { return m_parent; }
  HxSrRndSgRootNode* childNode(unsigned slot) const override { return slot < 2 ? m_child[slot] : nullptr; }

  HxSrRndSgKDTreeNode* m_parent = nullptr;
  HxSrRndSgKDTreeNode* m_child[2] = {nullptr, nullptr};
  uint32_t m_axis = 0;
  double m_position = 0.0;
  bool m_hasPlane = false;
  HxGeExtents3d m_extents = hxSrRndSgTree::invalidExtents();
  bool m_extentsDirty = false;
  int32_t m_numChildren = 0;
  uint32_t m_depth = 0;
  bool m_merging = false;

private:
  void growExtents(const HxGeExtents3d& e);
  // Renders staying plus the imbalance of the two sides for a plane at position.
  int64_t planeCost(double position);
  HxSrRndSgKDTreeNode* childFor(HxSrRndSgKDTreeContext& ctx, int side);
  void moveDown(HxSrRndSgKDTreeContext& ctx, HxSrRndSgRender* render, HxSrRndSgKDTreeNode* to);
  // Own renders plus those of leaf children; -1 when a child has children.
  int64_t mergeableCount() const;
  void deleteChild(HxSrRndSgKDTreeContext& ctx, HxSrRndSgKDTreeNode* child);
};

inline void hxSrRndSgReset(HxSrRndSgKDTreeNode& node)
{
  node = HxSrRndSgKDTreeNode();
}

class HxSrRndSgKDTreeContext : public HxSrRndSgMtAwareTree
{
public:
  explicit HxSrRndSgKDTreeContext(const HxSrRndSgRootConfig& config) : m_config(config) {}
  void setup();
  HxSrRndSgKDTreeNode* newNode(HxSrRndSgKDTreeNode* parent);
  void deleteNode(HxSrRndSgKDTreeNode* node);
  void addLevel(uint32_t depth);
  void removeLevel(uint32_t depth);

  const HxSrRndSgRootConfig& m_config;
  HxSrRndSgPrefetcher<HxSrRndSgKDTreeNode, 128> m_nodes;
  // Read by tasks that weigh a node's depth without the tree's locks.
  std::atomic<uint32_t> m_deepestLevel{0};
  std::vector<uint32_t> m_levelCounts;
};

class HxSrRndSgRootKDTree : public HxSrRndSgRoot, public HxSrRndSgKDTreeContext
{
public:
  HxSrRndSgRootKDTree(HxSrRndSgSceneGraph* graph, uint8_t index, const HxSrRndSgRootConfig* config);
  ~HxSrRndSgRootKDTree() override;

  void applyConfig() override;
  const HxSrVisMutexImpl* mtSyncObject(MtSyncObject which) const override { return lock(which); }
  void attach(HxSrRndSgRender* render) override;
  void detach(HxSrRndSgRender* render) override;
  void update(HxSrRndSgRender* render) override;
  bool keepsNodes() const override { return true; }
  int traverse(HxSrRndSgTraverser* traverser) const override;
  void clear() override;
  void updateUnion(HxSrRndSgUnion* u) override;
  void updateStats() override;
  void updateStatistics();
  // (depth of the render's node + 1, levels in use); (1, 1) without a node.
  std::pair<uint32_t, uint32_t> indicateDepth(const HxSrRndSgRender* render) const;
  // The node's depth (1 at the top) and the number of levels; safe without the tree's locks.
  std::pair<uint32_t, uint32_t> indicateDepth(const HxSrRndSgRootNode* node) const;
  HxGeExtents3d calculateBoundingBox(HxSrRndSgRootNode* node) const override;
  HxSrRndSgKDTreeNode* topNode() const { return m_top; }

private:
  HxSrRndSgKDTreeNode* m_top = nullptr;
  RenderChangesCounter m_changes;
};

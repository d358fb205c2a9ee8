#pragma once
// The spatial roots of a scene graph: each holds some of its renders and offers the
// ones a traverser's query keeps.

#include <cstdint>

#include "ge/HxGeExtents3d.h"
#include "manager/HxSrRndSgRootConfig.h"
#include "spatialindex/HxSiSpatialIndex.h"

class HxSrRndSgSceneGraph;
class HxSrRndSgTraverser;
class HxSrVisMutexImpl;
class HxSrRndSgRootNode;
struct HxSrRndSgRender;
struct HxSrRndSgUnion;
struct HxSrRndSgTreeVisualSettings;

struct HxSrRndSgRootStats
{
  uint32_t renders = 0;
  uint32_t levels = 0;
  uint32_t nodes = 0;
  uint32_t unions = 0;
};

class HxSrRndSgRoot
{
public:
  enum MtSyncObject
  {
    kStructural = 0,
    kInformational = 1
  };

  HxSrRndSgRoot(HxSrRndSgSceneGraph* graph, uint8_t index, const HxSrRndSgRootConfig* config);
  virtual ~HxSrRndSgRoot();
  HxSrRndSgRoot(const HxSrRndSgRoot&) = delete;
  HxSrRndSgRoot& operator=(const HxSrRndSgRoot&) = delete;

  // The root of a tree kind; unknown kinds give null.
  static HxSrRndSgRoot* createRoot(uint32_t kind, HxSrRndSgSceneGraph* graph, uint8_t index,
                                   const HxSrRndSgRootConfig* config);

  virtual void applyConfig();
  virtual const HxSrVisMutexImpl* mtSyncObject(MtSyncObject) const { return nullptr; }
  virtual void attach(HxSrRndSgRender* render) = 0;
  virtual void detach(HxSrRndSgRender* render) = 0;
  virtual void update(HxSrRndSgRender*) {}
  // 1 when the traversal may go on; anything else stops it.
  virtual int traverse(HxSrRndSgTraverser* traverser) const = 0;
  virtual void clear() {}
  // Unions live in the tree node that balancing built them for (null: none); roots
  // without nodes hold no unions.
  void attachUnion(HxSrRndSgRootNode* node, HxSrRndSgUnion* u);
  void detachUnion(HxSrRndSgUnion* u);
  // The union's members changed: it moves to the node that holds them all.
  virtual void updateUnion(HxSrRndSgUnion*) {}
  // Whether the root keeps its renders in tree nodes (their root data is the node).
  virtual bool keepsNodes() const { return false; }
  // The box of the space a tree node covers; invalid for roots without nodes.
  virtual HxGeExtents3d calculateBoundingBox(HxSrRndSgRootNode* node) const;
  virtual void updateStats() {}
  // Statistics first: the tree-structure overlay is rebuilt with them.
  virtual void updateDebugHelpers() { updateStats(); }
  virtual int renderDebugHelpers(HxSrRndSgTraverser* traverser) const
  {
    return renderTreeStructureVisualization(traverser);
  }

  // The overlay that draws this root's structure as boxes; it replaces any earlier one.
  void buildTreeStructureVisualization(const HxSrRndSgTreeVisualSettings& settings);
  void removeTreeStructureVisualization();
  // Offers the overlay to the traverser like any render the root holds.
  int renderTreeStructureVisualization(HxSrRndSgTraverser* traverser) const;
  HxSrRndSgRender* treeVisualization() const { return m_treeVisualization; }

  HxSrRndSgRootConfig& config() { return m_config; }
  const HxSrRndSgRootStats& stats() const { return m_stats; }
  uint8_t rootIndex() const { return m_rootIndex; }
  HxSrRndSgSceneGraph* sceneGraph() const { return m_sceneGraph; }
  bool isTraversed() const { return (m_config.m_treeFlags & 1) != 0; }

protected:
  // Renders or unions added and removed since the statistics were last folded.
  struct ChangesCounter
  {
    int32_t added = 0;
    int32_t removed = 0;
    virtual ~ChangesCounter() = default;
    // The statistic this counter feeds.
    virtual uint32_t& statsCounter(HxSrRndSgRootStats& stats) const = 0;
    bool any() const { return added || removed; }
    // Makes the next statistics update run (and rebuild the overlay) without a change.
    void forceUpdate()
    {
      ++added;
      ++removed;
    }
    void foldInto(HxSrRndSgRootStats& stats)
    {
      uint32_t& counter = statsCounter(stats);
      counter = uint32_t(int64_t(counter) + added - removed);
      added = removed = 0;
    }
  };
  struct RenderChangesCounter : ChangesCounter
  {
    uint32_t& statsCounter(HxSrRndSgRootStats& stats) const override { return stats.renders; }
  };
  struct UnionChangesCounter : ChangesCounter
  {
    uint32_t& statsCounter(HxSrRndSgRootStats& stats) const override { return stats.unions; }
  };
  // Offers one render that passed the spatial test: filters, then entrance.
  static int offer(HxSrRndSgTraverser* traverser, HxSrRndSgRender* render);
  // After a statistics update: drops the overlay and, when shown, builds it anew with
  // the settings of this root's kind. A root outside a scene graph has no overlay.
  void rebuildTreeVisualization(bool shown, const HxSrRndSgTreeVisualSettings& settings);

  HxSrRndSgSceneGraph* m_sceneGraph;
  HxSrRndSgRootConfig m_config;
  HxSrRndSgRootStats m_stats;
  HxSrRndSgRender* m_treeVisualization = nullptr;
  UnionChangesCounter m_unionChanges;
  uint8_t m_rootIndex;
};

// The overlay look of each root kind.
namespace hxSrRndSgTreeLook {
HxSrRndSgTreeVisualSettings collector();
HxSrRndSgTreeVisualSettings kdTree(uint32_t treeFlags);
HxSrRndSgTreeVisualSettings octree(uint32_t treeFlags);
HxSrRndSgTreeVisualSettings spatialIndex(uint32_t treeFlags);
} // namespace hxSrRndSgTreeLook

// Keeps renders in two plain lists: bounded ones first, then unbounded ones.
class HxSrRndSgRootCollector : public HxSrRndSgRoot
{
public:
  using HxSrRndSgRoot::HxSrRndSgRoot;
  void applyConfig() override;
  void attach(HxSrRndSgRender* render) override;
  void detach(HxSrRndSgRender* render) override;
  int traverse(HxSrRndSgTraverser* traverser) const override;
  void updateStats() override;
  void updateStatistics();

private:
  HxSrRndSgRender* m_head[2] = {nullptr, nullptr};
  HxSrRndSgRender* m_tail[2] = {nullptr, nullptr};
  RenderChangesCounter m_changes;
};

// Keeps the renders' expansions in the spatial index and lets it find them.
class HxSrRndSgRootSpatialIndex : public HxSrRndSgRoot
{
public:
  using HxSrRndSgRoot::HxSrRndSgRoot;
  void applyConfig() override;
  void attach(HxSrRndSgRender* render) override;
  void detach(HxSrRndSgRender* render) override;
  // Places the render again where its changed extents or transform put it.
  void update(HxSrRndSgRender* render) override;
  int traverse(HxSrRndSgTraverser* traverser) const override;
  void updateStats() override;
  void updateStatistics();

private:
  HxSiSpatialIndexPtr m_index;
  RenderChangesCounter m_changes;
};

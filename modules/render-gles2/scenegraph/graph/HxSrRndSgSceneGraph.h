#pragma once
// One scene graph: the streams one viewport draws, kept in drawing order and sorted
// into three spatial roots, solved per frame into the render stream the player plays.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/HxSrRndSgOptionalLocker.h"
#include "order/HxSrRndSgDrawingOrder.h"
#include "roots/HxSrRndSgRoot.h"
#include "streams/HxSrRndSgRecords.h"
#include "traversal/HxSrRndSgRenderStreamTraverserContainer.h"
#include "traversal/HxSrRndSgTraverser.h"

class HxSrRndSgSceneGraphGlobal;
class HxSrRndSgStream;
struct HxSrRndSgUnion;
class HxSrRndSgRootNode;
class HxSrVisMutexImpl;

class HxSrRndSgSceneGraph
{
public:
  enum SceneRootType : uint32_t
  {
    kMainRoot = 0,
    kUnorderedRoot = 1,
    kCollectorRoot = 2,
    kNumRoots = 3
  };
  enum SolveFlags : uint32_t
  {
    kOrderingQuery = 1,
    kInjectDrawOrders = 2,
    kSingleRenders = 4,
    kRebuildOverlays = 8
  };
  // Stream ids at or below this value are display-stream codes, never streams.
  static constexpr uint64_t kLargestCode = 15;

  explicit HxSrRndSgSceneGraph(HxSrRndSgSceneGraphGlobal* manager);
  ~HxSrRndSgSceneGraph();
  HxSrRndSgSceneGraph(const HxSrRndSgSceneGraph&) = delete;
  HxSrRndSgSceneGraph& operator=(const HxSrRndSgSceneGraph&) = delete;

  // Throws kSgForeignManager for another manager than the owner.
  void release(HxSrRndSgSceneGraphGlobal* manager);

  // Streams by id (the stream pointer). Entries of kLargestCode or less are skipped.
  void clearStreams();
  void appendStreams(const uint64_t* ids, uint32_t count);
  void insertStreams(uint64_t afterId, const uint64_t* ids, uint32_t count);
  void insertStreams(const uint64_t* ids, uint32_t count, uint64_t beforeId);
  void removeStreams(uint64_t afterId, uint32_t count);
  void removeStreams(uint32_t count, uint64_t beforeId);
  void removeStreams(const uint64_t* ids, uint32_t count);
  // Detaches the stream's render, or every member of an exploded block reference.
  void detachRender(HxSrRndSgStream* stream);
  // Detaches the render, or when it is a member of an exploded block reference the whole
  // outermost block reference.
  void detachEntireExplodedRenderBranch(HxSrRndSgRender* render);
  // Throws kSgNoSuchRender for a null render.
  void detachRender(HxSrRndSgRender* render, bool update);
  HxSrRndSgRender* attachRender(HxSrRndSgRender* after, HxSrRndSgStream* stream);
  // A render of a stream the scene graph made itself (intersection lines): in no drawing
  // order, kept until it or the scene graph goes.
  HxSrRndSgRender* appendAuxiliaryStream(HxSrRndSgStream* stream);
  HxSrRndSgRender* openLastRender(uint64_t id, bool first) const;
  uint64_t getManagedStream(uint32_t index) const;

  // Unions made by tree balancing: attached to the node of the given root's tree that
  // balancing built them for, and destroyed with their members handed back to balancing.
  HxSrRndSgUnion* attachUnion(HxSrRndSgStream* stream, uint8_t rootIndex, HxSrRndSgRootNode* node);
  void destroyUnion(HxSrRndSgUnion* u);
  // The union a leaving render takes out of, or null when it must be left alone.
  static HxSrRndSgUnion* unionLeftBy(const HxSrRndSgRender* render);
  // A member leaving for good: a stub keeps its place while the union still draws the
  // others. Returns that union, null when the union went with it.
  HxSrRndSgUnion* leaveUnion(HxSrRndSgRender* member);
  void destroyUnions();
  std::size_t numUnions() const { return m_unions.size(); }
  // Whether the id names a stream the scene graph made itself: a union's joined stream, an
  // auxiliary render's or a debug overlay's.
  bool madeStream(uint64_t id) const;
  // The streams a stream id stands for: a union's members in their order, else the id.
  void memberStreams(uint64_t id, std::vector<uint64_t>& out) const;
  bool holdsUnion(HxSrRndSgUnion* u) const { return m_unions.count(u) != 0; }

  // The frame-rate and statistics overlays, rebuilt as the settings ask (solve flag 8),
  // and offered to a solve's traverser after the roots.
  void updateDebugHelpers();
  void releaseDebugHelpers();
  int renderDebugHelpers(HxSrRndSgTraverser* traverser);
  HxSrRndSgRender* fpsRender() const { return m_fpsRender; }
  HxSrRndSgRender* statsRender() const { return m_statsRender; }

  // A configuration applied to one root (nothing when the graph has none of that type),
  // or to every root.
  void applyRootConfig(SceneRootType type, const HxSrRndSgRootConfig& config);
  void applyRootsConfig(const HxSrRndSgRootConfig& config);
  void rootStats(HxSrRndSgRootStats& stats) const;

  // 1 on success, 0 when a traverser refused or stopped.
  int solveSceneGraph(HxSrRndSgTraverser* traverser);
  int solveSceneGraph(HxSrRndSgTraverserImpl* traverser, uint32_t flags);
  // The camera solve: fills the scene graph's render stream.
  int solveSceneGraph(HxSrRndSgQuery* query, uint32_t flags, HxSrRndSgTraverseFilter* filter);
  void initializeOrderingQuery(bool mark);
  int traverseOrderingList(HxSrRndSgTraverser* traverser, bool marked, bool unmarked);
  // The words of the last camera solve, or null when there are none.
  const uint64_t* getRenderStream(uint32_t* count) const;

  HxSrRndSgSceneGraphGlobal* manager() const { return m_manager; }
  const HxSrRndSgDrawingOrder& drawingOrder() const { return m_drawingOrder; }
  // The span of order values a flattened drawing maps onto depth: every render's value and
  // the default one lie strictly inside it, so that none falls on the clip planes.
  void flattenRange(float range[2]) const
  {
    range[0] = m_drawingOrder.start() - m_drawingOrder.step();
    range[1] = m_drawingOrder.end();
  }
  HxSrRndSgRoot* root(SceneRootType type) const { return m_roots[type].get(); }
  // The root of a render's tree index, or null for an index outside the roots.
  HxSrRndSgRoot* rootAt(uint32_t treeIndex) const { return treeIndex < kNumRoots ? m_roots[treeIndex].get() : nullptr; }
  uint64_t id() const { return m_id; }

private:
  friend class HxSrRndSgSceneGraphGlobal;
  // Held while the rendition's thread changes a tree that workers apply their results to:
  // the manager's streams lock, then the tree's structural and informational locks, the
  // order in which workers take them.
  class TreeChangeLocks
  {
  public:
    TreeChangeLocks(const HxSrRndSgSceneGraph& graph, uint32_t treeIndex);

  private:
    HxSrRndSgOptionalLocker m_streams;
    HxSrRndSgOptionalLocker m_structural;
    HxSrRndSgOptionalLocker m_informational;
  };

  HxSrRndSgRender* renderOf(uint64_t id) const;
  HxSrRndSgRender* attachRun(HxSrRndSgRender* after, const uint64_t* ids, uint32_t count);
  int traverseRoots(HxSrRndSgTraverser* traverser);
  void detachAll();
  void destroyAuxiliary();
  // Takes the render out of the intersection records of its partners, with the line
  // renders made for it.
  void dropIntersections(HxSrRndSgRender* render);

  uint64_t m_id = 0;
  HxSrRndSgSceneGraphGlobal* m_manager;
  HxSrRndSgSceneGraph* m_prev = nullptr;
  HxSrRndSgSceneGraph* m_next = nullptr;
  HxSrRndSgDrawingOrder m_drawingOrder;
  std::unique_ptr<HxSrRndSgRoot> m_roots[kNumRoots];
  std::set<HxSrRndSgUnion*> m_unions;
  std::set<HxSrRndSgRender*> m_auxiliary;
  HxSrRndSgRender* m_fpsRender = nullptr;
  HxSrRndSgRender* m_statsRender = nullptr;
  HxSrRndSgRef<HxSrRndSgRenderStreamTraverserContainer> m_renderStream;
};

// Marks the render with the stream modifier and queues a stream-modifiers task at its
// tree node; nothing when the modifier is pending already or the render is in no tree.
void sgRequestStreamPostprocessing(HxSrRndSgRender* render, HxSrRndSgRootData::StreamModifier modifier);
// The root that holds the render, or null.
HxSrRndSgRoot* sgGetRoot(const HxSrRndSgRender* render);
// The tree node that holds the render, or null when its root keeps no nodes.
HxSrRndSgRootNode* hxSrRndSgTreeNodeOf(const HxSrRndSgRender* render);

// The informational lock of the root that holds the render, or null.
const HxSrVisMutexImpl* sgGetInformationalMutex(const HxSrRndSgRender* render);

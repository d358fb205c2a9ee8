#pragma once
// The scene-graph manager of one rendition: the pools of node records, the scene graphs
// of its viewports, the settings every tree reads, the counters and the locks that
// guard shared stream data.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>

#include "balancing/HxSrRndSgWeightsMap.h"
#include "core/HxSrRndSgOptionalLocker.h"
#include "core/HxSrRndSgAllocationCounters.h"
#include "core/HxSrRndSgCountedPool.h"
#include "manager/HxSrRndSgRendererConnection.h"
#include "manager/HxSrRndSgRootConfig.h"
#include "manager/HxSrRndSgStateBranchController.h"
#include "paths/HxSrRndSgPathsManager.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "streams/HxSrRndSgStreamProps.h"
#include "streams/HxSrRndSgTransferStream.h"
#include "tasks/HxSrRndSgMtContext.h"
#include "tasks/HxSrRndSgTasksQueue.h"
#include "transitions/HxSrRndSgMutexedTransitionStreamPool.h"
#include "transitions/HxSrRndSgStreamConnection.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "writer/HxSrVisMetafileWritersPool.h"
#include "writer/HxSrVisMutex.h"

class HxSrRndSgSceneGraph;
class HxSrVisFont;

class HxSrRndSgSceneGraphGlobal
{
public:
  enum ManagingState : uint32_t
  {
    kIdle = 0,
    kUpdating = 1,
    kRendering = 2
  };

  HxSrRndSgSceneGraphGlobal();
  ~HxSrRndSgSceneGraphGlobal();
  HxSrRndSgSceneGraphGlobal(const HxSrRndSgSceneGraphGlobal&) = delete;
  HxSrRndSgSceneGraphGlobal& operator=(const HxSrRndSgSceneGraphGlobal&) = delete;

  // Scene graphs; default ids count the graphs that exist, from 0.
  HxSrRndSgSceneGraph* createSceneGraph();
  void releaseSceneGraph(HxSrRndSgSceneGraph* graph);
  // The id a new scene graph gets: one past the last, whatever the graph.
  uint64_t computeDefaultSceneGraphId(const HxSrRndSgSceneGraph* graph);
  void destroySceneGraphs();
  HxSrRndSgSceneGraph* firstSceneGraph() const { return m_firstSceneGraph; }

  // What a change of managing state does with queued background tasks.
  enum ProcessingHint : uint32_t
  {
    kStartProcessing = 0,
    kStartAndWait = 1,
    kDelayProcessing = 2
  };

  // Managing state: leaving the rendering state releases the streams parked during it;
  // then queued tasks start processing as the hint says.
  void updateManagingState(ManagingState state, ProcessingHint hint = kStartProcessing);
  ManagingState managingState() const { return m_managingState; }

  // Expansions: one per stream and manager.
  HxSrRndSgExpand* attachStreamExpand(HxSrRndSgStream* stream);
  void detachStreamExpand(HxSrRndSgStream* stream);
  // The path data of the stream's expansion, made on first need; it goes with the expansion.
  HxSrRndSgPathData* attachStreamPathData(HxSrRndSgStream* stream);
  // Gives the expansion's path data back, when it has any.
  void detachStreamPathData(HxSrRndSgExpand* expand);

  // A pooled stream that plays the source's data (none for a null source) under the
  // transform, when one is given; it comes with no reference.
  HxSrRndSgTransferStream* attachTransferStream(HxSrRndSgStream* source, const HxGeMatrix3d* transform);
  // Gives a transfer stream back to the pool, letting go of its source.
  void detachTransferStream(HxSrRndSgTransferStream* stream);

  // Renders: one per stream and scene graph; the first makes the stream a render stream.
  HxSrRndSgRender* attachSceneGraphRender(HxSrRndSgStream* stream, HxSrRndSgSceneGraph* graph);
  void detachSceneGraphRender(HxSrRndSgRender* render);

  // Unions: the render of a union stream in a scene graph, and its end.
  HxSrRndSgUnion* attachSceneGraphUnion(HxSrRndSgStream* stream, HxSrRndSgSceneGraph* graph);
  void detachSceneGraphUnion(HxSrRndSgUnion* u);
  // Gives a union a rebuilt stream in place of its current one; the expansion's
  // properties move along.
  void swapRenderStream(HxSrRndSgUnion* u, HxSrRndSgStream* stream);

  // The intersections record of a render, made on first need, and its end.
  HxSrRndSgIntersect* attachRenderIntersections(HxSrRndSgRender* render);
  void detachRenderIntersections(HxSrRndSgRender* render);

  // Grouped renders. A stub takes a member's place in its union once the member's data
  // lives on in the union's stream; with purging on, the union stream remembers which
  // sub-streams were taken out so that playing it skips them.
  HxSrRndSgRender* attachGrouppedRenderStub(HxSrRndSgRender* render);
  // Ungroups a stub that is still grouped, else gives it back.
  void detachGrouppedRenderStub(HxSrRndSgRender* stub);
  // Takes a render out of its union; a stub goes back to the pool.
  void ungroupRender(HxSrRndSgRender* render);
  bool isUnionSubStreamRemoved(const HxSrRndSgStream* unionStream, uint64_t subStream) const;

  // Purging gives back the data of a stream whose renders all live on inside unions.
  // Nothing happens unless purging merged streams is on, the stream shows its own data
  // and every other render of it is grouped.
  void requestRenderStreamPurge(HxSrRndSgRender* render);
  // Releases the data of the render's stream; while rendering it waits until the state
  // changes, since the player may still be drawing it.
  void purgeRenderStream(HxSrRndSgRender* render);
  // Releases a stream's data at once, once the workers have stopped.
  void emptyRenderStream(HxSrRndSgStream* stream);
  // Gives a purged stream its data back: takes back a purge still waiting for a drawing to
  // end, else rebuilds the data from the union stream one of its renders was merged into;
  // false when it is not purged or no render of it sits in a union.
  bool restorePurgedStream(HxSrRndSgStream* stream);
  // A purged stream about to go is not given its data back when its unions go.
  void forgoPurgedData(HxSrRndSgStream* stream);
  std::size_t numPendingPurges() const { return m_purgedStreams.size(); }
  // Whether the stream's purge waits for rendering to end: its data is still its own.
  bool isPurgePending(const HxSrRndSgStream* stream) const;
  // Whether a drawing is under way: purges wait for it to end.
  bool isRendering() const;
  // Counts the changes to the streams a drawing played, from any thread: the workers' actions
  // (unions attached, streams substituted) and a stream's data purged or given back. A drawing
  // kept since, such as a pick's selection pass, may name arrays that are gone.
  void noteStreamsChanged() { m_streamChanges.fetch_add(1, std::memory_order_acq_rel); }
  uint64_t streamChanges() const { return m_streamChanges.load(std::memory_order_acquire); }

  // Sets or clears a stream flag; the unions that hold the stream's renders count it.
  // False when the flag already had that state (or controls no bit).
  bool toggleStreamFlag(HxSrRndSgStream* stream, HxSrRndSgStreamFlag flag, bool state);

  // The stream flag for every stream of the group; true when any changed.
  bool toggleStreamsGroupFlag(HxSrRndSgStreamPropsGroup* group, HxSrRndSgStreamFlag flag, bool state);

  // Property groups of the device: created, released, and streams added and removed.
  // Every stream whose effective properties change has its renders updated in their roots.
  HxSrRndSgStreamPropsGroup* attachStreamsGroup();
  void detachStreamsGroup(HxSrRndSgStreamPropsGroup* group);
  void attachStreamsGroupStreams(HxSrRndSgStreamPropsGroup* group, HxSrRndSgStream* const* streams, uint32_t count);
  void detachStreamsGroupStreams(HxSrRndSgStreamPropsGroup* group, HxSrRndSgStream* const* streams, uint32_t count);
  bool setStreamsGroupMatrixProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, const HxGeMatrix3d& value);
  // A property of one stream (its expansion is made when missing) or of a group, set from
  // the definition, or reset when there is none. True when anything changed.
  bool toggleStreamProperty(HxSrRndSgStream* stream, uint32_t type, const HxSrVisPropertyDef* def);
  bool toggleStreamsGroupProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, const HxSrVisPropertyDef* def);
  // An id property of one stream (its expansion is made when missing) or of a group; a null
  // value resets it. True when anything changed.
  bool setStreamIdProperty(HxSrRndSgStream* stream, uint32_t type, const uint64_t* value);
  // A matrix (the transform) or boolean property of one stream; a null value resets it.
  bool setStreamMatrixProperty(HxSrRndSgStream* stream, uint32_t type, const HxGeMatrix3d* value);
  bool setStreamBooleanProperty(HxSrRndSgStream* stream, uint32_t type, const bool* value);
  bool setStreamStringProperty(HxSrRndSgStream* stream, uint32_t type, const HxString* value);
  bool setStreamsGroupIdProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, const uint64_t* value);
  bool setStreamsGroupStringProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, const HxString& value);
  bool setStreamsGroupBooleanProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, bool value);

  // Gives this manager's expansion of the stream standalone copies of the properties of
  // the first expansion of another manager that is not itself a copy. False when there is
  // none, or when this manager's expansion is a copy already.
  bool shallowStreamPropertiesClone(HxSrRndSgStream* stream);

  // The device changed or deleted a state branch; the expansions that name it hear of it.
  void stateBranchExternallyUpdated(uint64_t branchId);
  void stateBranchExternallyDeleted(uint64_t branchId);
  HxSrRndSgStateBranchController& stateBranchController() { return m_pathsManager; }
  // This manager's identity as its modification monitor reports it.
  uint64_t managerId() const { return m_managerId; }
  // Exploded block references and their paths; the same object is the state-branch controller.
  HxSrRndSgPathsManager& pathsManager() { return m_pathsManager; }

  // Transition streams: shared ones are found in or registered with the weights map;
  // null when the writer holds nothing.
  HxSrRndSgTransitionStream* attachTransitionStream(HxSrRndSgTransitionStreamWriter& writer, bool share, bool multi);
  // Drops one reference; the last one unregisters (when registered) and frees the stream.
  void detachTransitionStream(HxSrRndSgTransitionStream* stream, bool registered, bool multi);
  // The shared connection of a transition stream and sub-stream number (32: a single
  // stream, stored as 0). The connection takes over the caller's stream reference.
  HxSrRndSgStreamConnection* attachStreamConnection(HxSrRndSgTransitionStream* stream, uint16_t subStream);
  void detachStreamConnection(HxSrRndSgStreamConnection* connection);
  HxSrRndSgWeightsMap& weightsMap() { return m_weightsMap; }
  HxSrRndSgTasksQueue& tasksQueue() { return m_tasksQueue; }
  // Writers the scene graph replays metafiles into, and the packing they use.
  HxSrVisMetafileWritersPool& metafileWritersPool() { return m_writersPool; }
  const HxSrVisWrDataPackSettings& metafileDataPackOptions() const { return m_dataPackOptions; }
  const HxSrRndSgMutexedTransitionStreamPool& transitionStreamsPool() const { return m_transitionStreamsPool; }

  void setExtents(HxSrRndSgStream* stream, const HxGeExtents3d& extents);
  // The stored extents; false when none valid are stored.
  bool getExtents(HxSrRndSgStream* stream, HxGeExtents3d& extents);

  // A connection with a TrueType fonts cache has the writers lay their text out for it.
  void setRendererConnection(HxSrRndSgRendererConnection* connection);
  // The rendition's connection, or the null connection when none is set.
  HxSrRndSgRendererConnection& rendererConnection() const
  {
    return m_rendererConnection ? *m_rendererConnection : s_nullRendererConnection;
  }

  // Guards the expansions of streams, their render lists, flags and properties. It comes
  // before the locks of any tree: whoever holds a tree's locks and may need it takes it first.
  const HxSrVisMutexImpl& streamsLock() const { return m_streamsLock; }
  HxSrRndSgSceneGraphGlobalSettings& globalSettings() { return m_settings; }
  HxSrRndSgRootConfig& rootsConfig() { return m_rootsConfig; }
  // Applies the manager's root configuration to every scene graph and clears its changes.
  void applyDefRootsConfig();
  // Takes the device's options; changed root values reach every scene graph's roots.
  void setExternalSceneGraphOptions(const HxSrRndSgSceneGraphSettingsUI& options);
  void externalSceneGraphOptions(HxSrRndSgSceneGraphSettingsUI& options) const;
  HxSrRndSgMtContext& mtContext() { return m_mtContext; }
  HxSrRndSgStreamPropsManager& streamPropsManager() { return m_streamPropsManager; }
  const HxSrRndSgStreamPropsManager& streamPropsManager() const { return m_streamPropsManager; }
  HxSrRndSgAllocationCounters& allocationCounters() { return m_allocationCounters; }
  HxSrRndSgPerformanceCounters& performanceCounters() { return m_performanceCounters; }
  std::size_t numParkedStreams() const { return m_detachedStreams.size(); }
  // The font of the diagnostic overlays' texts, asked of the renderer connection on first
  // need (none: the texts are left out).
  const HxSrVisFont* getStatsFont();
  // Releases the scene graphs, the statistics font and the parked streams: what the
  // rendition calls when its context and its resources go.
  void freeResources();

private:
  friend class HxSrRndSgSceneGraphGlobalLinker;

  // Empties every record pool, the records that refer to others first.
  void orderedPrefetchersClear();
  // New writers of the pool copy only the configuration writer's memory settings and defaults.
  void lockConfigurationWriterSettings();
  static constexpr uint32_t kWritersPoolLimit = 8;

  // Collects the renders that property and group changes touch and updates each once in
  // its root when the change is complete.
  class StreamPropsModifyMonitor : public HxSrRndSgStreamPropsManager::GroupStreamModifyReactor,
                                   public HxSrRndSgStateBranchController::StateBranchModfifiedReactor
  {
  public:
    explicit StreamPropsModifyMonitor(HxSrRndSgSceneGraphGlobal* manager) : m_manager(manager) {}
    void groupStreamPropsModified(HxSrRndSgStream* stream, const HxSrRndSgStreamProps& previous,
                                  uint16_t changed) override;
    void stateBranchModified(HxSrRndSgExpand* expand, uint64_t branchId) override;
    uint64_t managerId() const override { return uint64_t(reinterpret_cast<uintptr_t>(m_manager)); }
    void filterAndDropModifiedRenders();
    // While suspended, a render to update is only collected; a change reported outside a
    // property operation places its renders at once.
    void setSuspended(bool suspended) { m_suspended = suspended; }
    // Has the render's root place it anew (a union first takes its first member's
    // placement), or collects it while suspended.
    void updateRender(HxSrRndSgRender* render);

  private:
    void addRenders(const HxSrRndSgExpand* expand);
    // Whether the change moves or restyles the expansion's renders: a placement type
    // changed, or the record refers to another group while it has a placement type.
    static bool placementChanged(const HxSrRndSgExpand& expand, const HxSrRndSgStreamProps& previous, uint16_t changed);
    // The types an expansion holds, own or through its group, over every level when it has several.
    static uint16_t currentTypes(const HxSrRndSgExpand& expand);
    // The group the expansion's record (its innermost referencing level) refers to.
    static HxSrRndSgStreamPropsGroup* currentGroup(const HxSrRndSgExpand& expand);
    // The state-branch types a record or an expansion holds, its own or through its group.
    static uint16_t branchTypes(const HxSrRndSgStreamProps& props);
    static uint16_t branchTypes(const HxSrRndSgExpand& expand);
    // Keeps the branch counters and selection styles of the unions that hold the
    // expansion's renders in step with its properties.
    void updateUnionsOf(HxSrRndSgExpand* expand, uint16_t branchChange, bool styleChanged);
    // The leaves of an exploded block reference whose selection style it changed.
    void selectionStyleModified(HxSrRndSgExpand* expand);
    void updateUnion(HxSrRndSgUnion* u);
    std::set<HxSrRndSgRender*> m_modifiedRenders;
    HxSrRndSgSceneGraphGlobal* m_manager;
    bool m_suspended = false;
  };
  // Hands connections whose last reference went back to the manager, until teardown.
  class StreamConnectionsDetacher : public HxSrRndSgStreamConnection::ConnectionDetachingClient
  {
  public:
    explicit StreamConnectionsDetacher(HxSrRndSgSceneGraphGlobal* manager) : m_manager(manager) {}
    void detachStreamConnection(HxSrRndSgStreamConnection* connection) override
    {
      if (m_manager)
        m_manager->detachStreamConnection(connection);
    }
    void clear() { m_manager = nullptr; }

  private:
    HxSrRndSgSceneGraphGlobal* m_manager;
  };

  // Runs a property or group change and then updates what it touched.
  template <class Work>
  auto inPropsFrame(Work work) -> decltype(work());
  template <class Value, class Set>
  bool setStreamProperty(HxSrRndSgStream* stream, uint32_t type, const Value* value, Set set);

  void attachRenderStream(HxSrRndSgStream* stream);
  void destroyRenderStream(HxSrRndSgStream* stream);
  // Lets go of the render's stream, which ends as a render stream once no render of this
  // manager draws it; the render's expansion link must be undone first.
  void detachRenderStream(HxSrRndSgRender* render);
  // Parks a stream that lost its last render while rendering; false in other states.
  bool lockRenderStream(HxSrRndSgStream* stream);
  bool unparkRenderStream(HxSrRndSgStream* stream);
  void unlockDetachedStreams();
  // Drops the expansion of a stream that only its union drew, once no render holds it.
  void dropUnionStreamExpand(HxSrRndSgStream* stream);
  // Points the path data of an expansion chain that moved from old to stream at stream.
  static void renamePathStream(HxSrRndSgExpand* chain, const HxSrRndSgStream* old, HxSrRndSgStream* stream);
  void releaseStreamData(HxSrRndSgStream* stream);
  // Takes back a purge still waiting for a drawing to end; false when none waits.
  bool cancelPendingPurge(HxSrRndSgStream* stream);
  void timeRendering(ManagingState previous, ManagingState state);
  void freeStreamExpand(HxSrRndSgStream* stream, HxSrRndSgExpand* expand);
  // Links a pooled expansion behind the stream's others, seeded from the first one.
  void initStreamExpand(HxSrRndSgStream* stream, HxSrRndSgExpand* expand);
  // A union is a render with the union flag; it goes without its members.
  void initStreamUnion(HxSrRndSgStream* stream, HxSrRndSgUnion* u, HxSrRndSgSceneGraph* graph);
  void freeStreamUnion(HxSrRndSgUnion* u);
  // The records of a render and of an expansion, set and unbound; the free forms answer the
  // unbound record for the caller to give back.
  void initStreamIntersections(HxSrRndSgRender* render, HxSrRndSgIntersect* record);
  HxSrRndSgIntersect* freeStreamIntersections(HxSrRndSgRender* render);
  void initStreamPathData(HxSrRndSgExpand* expand, HxSrRndSgPathData* data) { expand->m_pathData = data; }
  HxSrRndSgPathData* freeStreamPathData(HxSrRndSgExpand* expand);
  // Releases the expansion's properties the way they are held (pooled, copied, levels).
  void releaseExpandProperties(HxSrRndSgExpand* expand);
  // Turns a shallow copy or a level storage into an ordinary record before it changes.
  void ownExpandProperties(HxSrRndSgExpand* expand);
  void initStreamRender(HxSrRndSgStream* stream, HxSrRndSgRender* render, HxSrRndSgSceneGraph* graph);
  void freeStreamRender(HxSrRndSgRender* render);
  void giveBackStub(HxSrRndSgRender* stub);
  void forgetRemovedSubStreams(HxSrRndSgStream* unionStream, HxSrRndSgExpand* expand);
  // Whether the expansion is the one that stands in for a swapped-out union stream's.
  bool isErasedUnionExpand(const HxSrRndSgExpand* expand) const { return expand == &m_erasedUnionExpand; }

  // What a union stream that was swapped out keeps as its expansion, once its own went over
  // to the new stream: owned by this manager, with no renders and no extents, and marked as
  // a union stream with sub-streams taken out, so that the records of those go when the old
  // stream ends. One for the manager: it is the whole expansion chain of each such stream.
  class ErasedUnionExpand : public HxSrRndSgExpand
  {
  public:
    explicit ErasedUnionExpand(HxSrRndSgSceneGraphGlobal* owner)
    {
      m_owner = owner;
      m_flags = kRemovedSubStreams;
    }
  };

  ErasedUnionExpand m_erasedUnionExpand{this};
  HxSrRndSgAllocationCounters m_allocationCounters;
  HxSrRndSgPerformanceCounters m_performanceCounters;
  HxSrRndSgMtContext m_mtContext;
  HxSrVisMetafileWritersPool m_writersPool{&m_mtContext, kWritersPoolLimit};
  HxSrVisWrDataPackSettings m_dataPackOptions;
  HxSrRndSgStreamPropsManager m_streamPropsManager;
  StreamPropsModifyMonitor m_propsModifyMonitor{this};
  uint64_t m_managerId = 0;
  HxSrRndSgPathsManager m_pathsManager{this};
  HxSrRndSgCountedPool<HxSrRndSgExpand, hxSrRndSgRecordsIn<HxSrRndSgExpand>(20 << 10),
                       HxSrRndSgAllocationCounters::kExpands, 5>
      m_expandsPool;
  HxSrRndSgCountedPool<HxSrRndSgRender, hxSrRndSgRecordsIn<HxSrRndSgRender>(32 << 10),
                       HxSrRndSgAllocationCounters::kRenders, 6>
      m_rendersPool;
  HxSrRndSgCountedPool<HxSrRndSgUnion, 128, HxSrRndSgAllocationCounters::kUnions, 7> m_unionsPool;
  HxSrRndSgCountedPool<HxSrRndSgPathData, 128, HxSrRndSgAllocationCounters::kPathData, 9> m_pathDataPool;
  HxSrRndSgCountedPool<HxSrRndSgIntersect, 64, HxSrRndSgAllocationCounters::kIntersections, 8> m_intersectionsPool;
  HxSrRndSgCountedPool<HxSrRndSgTransferStream, 128, HxSrRndSgAllocationCounters::kTransferStreams, 10>
      m_transferStreamsPool;
  HxSrRndSgCountedPool<HxSrRndSgStreamConnection, hxSrRndSgRecordsIn<HxSrRndSgStreamConnection>(8 << 10),
                       HxSrRndSgAllocationCounters::kStreamConnections, 19>
      m_streamConnectionsPool;
  HxSrRndSgMutexedTransitionStreamPool m_transitionStreamsPool;
  HxSrRndSgWeightsMap m_weightsMap;
  StreamConnectionsDetacher m_connectionsDetacher{this};
  HxSrRndSgTasksQueue m_tasksQueue;
  HxSrRndSgSceneGraph* m_firstSceneGraph = nullptr;
  HxSrRndSgSceneGraph* m_lastSceneGraph = nullptr;
  std::map<HxSrRndSgStream*, HxSrRndSgStream*> m_detachedStreams; // each holds one reference
  std::map<HxSrRndSgStream*, HxSrRndSgStream*> m_purgedStreams;   // purges waiting for rendering to end
  mutable HxSrVisMutex<15> m_managingLock;
  HxSrVisMutex<16> m_streamsLock;
  // (union stream, 0) marks a union stream with entries; (union stream, sub-stream) each one.
  std::set<std::pair<const HxSrRndSgStream*, uint64_t>> m_removedUnionSubStreams;
  mutable HxSrVisMutex<17> m_unionSubStreamsLock;
  // Holds the managing lock while the managing state changes, let go early when the
  // parked streams end.
  HxSrRndSgOptionalLocker m_optionalLocker;
  HxSrRndSgRootConfig m_rootsConfig;
  HxSrRndSgSceneGraphGlobalSettings m_settings;
  uint64_t m_nextSceneGraphId = 0;
  HxSrRndSgRendererConnection* m_rendererConnection = nullptr;
  // Answers for every manager without a rendition: ids convert to themselves, no font
  // cache, no camera, no registration.
  static HxSrRndSgRendererConnection s_nullRendererConnection;
  HxSmartPtr<HxSrVisFont> m_statsFont;
  ManagingState m_managingState = kIdle;
  std::atomic<uint64_t> m_streamChanges{0};
};

// A purged stream keeps its object but not its data: its arrays and records go, and come
// back from the union stream that merged it.
void sgPurgeStreamData(HxSrRndSgStream* stream);
void sgRestoreStreamData(HxSrRndSgStream* stream, const HxSrRndSgUnion* u);

// The manager's construction, teardown, managing state and scene-graph list.
#include "manager/HxSrRndSgSceneGraphGlobal.h"

#include "balancing/HxSrRndSgTreeBalancingPerformer.h"
#include "core/HxSrRndSgError.h"
#include "fonts/HxSrVisFont.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "intersections/HxSrRndSgIntersectionsPerformer.h"
#include "modifiers/HxSrRndSgStreamModifiersPerformer.h"

HxSrRndSgRendererConnection HxSrRndSgSceneGraphGlobal::s_nullRendererConnection;

HxSrRndSgSceneGraphGlobal::HxSrRndSgSceneGraphGlobal()
{
  // The background work of every manager: balancing into unions and their rewriting.
  HxSrRndSgTreeBalancingPerformer::install();
  HxSrRndSgStreamModifiersPerformer::install();
  HxSrRndSgIntersectionsPerformer::install();
  m_expandsPool.bind(&m_mtContext, &m_allocationCounters);
  m_rendersPool.bind(&m_mtContext, &m_allocationCounters);
  m_unionsPool.bind(&m_mtContext, &m_allocationCounters);
  m_pathDataPool.bind(&m_mtContext, &m_allocationCounters);
  m_intersectionsPool.bind(&m_mtContext, &m_allocationCounters);
  m_transferStreamsPool.bind(&m_mtContext, &m_allocationCounters);
  m_managingLock.bind(&m_mtContext, 15);
  m_streamsLock.bind(&m_mtContext, 16);
  m_unionSubStreamsLock.bind(&m_mtContext, 17);
  m_allocationCounters.setUnitSize(HxSrRndSgAllocationCounters::kSceneGraphs, sizeof(HxSrRndSgSceneGraph));
  m_allocationCounters.setUnitSize(HxSrRndSgAllocationCounters::kRenderStreamBytes, 1);
  m_settings.m_owner = this;
  // The streams the scene graph writes (unions above all) keep colours as the bytes they come
  // as: a quarter of the floats they would take.
  m_dataPackOptions.flags |= HxSrVisWrDataPackSettings::kByteColors;
  m_streamPropsManager.setMtContext(&m_mtContext, &m_allocationCounters, reinterpret_cast<uint64_t>(this));
  lockConfigurationWriterSettings();
  m_streamPropsManager.setReactor(&m_propsModifyMonitor);
  m_pathsManager.setModificationReactor(&m_propsModifyMonitor);
  m_managerId = m_propsModifyMonitor.managerId();
  m_streamConnectionsPool.bind(&m_mtContext, &m_allocationCounters);
  m_transitionStreamsPool.bind(&m_mtContext, &m_allocationCounters);
  m_weightsMap.setMtContext(&m_mtContext);
  m_weightsMap.setManager(this);
  m_weightsMap.updateWeightFunction(m_settings);
  m_tasksQueue.setMtContext(&m_mtContext, &m_settings);
}

HxSrRndSgSceneGraphGlobal::~HxSrRndSgSceneGraphGlobal()
{
  m_streamPropsManager.setReactor(nullptr);
  // Teardown must complete whatever a graph's release or a worker reports.
  try {
    m_tasksQueue.finalize();
  } catch (...) {}
  try {
    destroySceneGraphs();
  } catch (...) {}
  m_statsFont = HxSmartPtr<HxSrVisFont>();
  unlockDetachedStreams();
  orderedPrefetchersClear();
}

// The configuration writer is lent to workers like any other, and a traits grabber keeps
// every traits snapshot on the writer it holds: a writer made meanwhile on another worker
// must not copy those flags, or it would carry the traits of one metafile into the next
// and leave their state records out. New writers copy only memory settings and defaults.
void HxSrRndSgSceneGraphGlobal::lockConfigurationWriterSettings()
{
  HxSrVisMetafileWriter* config = m_writersPool.configurationWriter();
  config->setFlags(uint16_t(config->flags() | HxSrVisMetafileWriter::kLockVertexLimits |
                            HxSrVisMetafileWriter::kLockArrayFlags | HxSrVisMetafileWriter::kLockTraitFlags));
}

void HxSrRndSgSceneGraphGlobal::orderedPrefetchersClear()
{
  // Records that refer to others go first.
  m_connectionsDetacher.clear();
  m_unionsPool.clear();
  m_rendersPool.clear();
  m_expandsPool.clear();
  m_intersectionsPool.clear();
  m_pathDataPool.clear();
  m_transferStreamsPool.clear();
  m_streamConnectionsPool.clear();
  m_transitionStreamsPool.clear();
}

uint64_t HxSrRndSgSceneGraphGlobal::computeDefaultSceneGraphId(const HxSrRndSgSceneGraph*)
{
  return m_nextSceneGraphId++;
}

HxSrRndSgSceneGraph* HxSrRndSgSceneGraphGlobal::createSceneGraph()
{
  auto* graph = new HxSrRndSgSceneGraph(this);
  m_allocationCounters.increment(HxSrRndSgAllocationCounters::kSceneGraphs);
  graph->m_prev = m_lastSceneGraph;
  (m_lastSceneGraph ? m_lastSceneGraph->m_next : m_firstSceneGraph) = graph;
  m_lastSceneGraph = graph;
  graph->m_id = computeDefaultSceneGraphId(graph);
  return graph;
}

void HxSrRndSgSceneGraphGlobal::releaseSceneGraph(HxSrRndSgSceneGraph* graph)
{
  // No task may outlive the tree nodes it belongs to.
  if (graph->manager() == this) {
    m_tasksQueue.stopQueueProcessing(true);
    m_tasksQueue.dequeueTasks(graph, HxSrRndSgTasksQueue::kRemove, HxSrRndSgTaskDep::kAny);
  }
  graph->release(this);
  if (!m_allocationCounters.decrement(HxSrRndSgAllocationCounters::kSceneGraphs))
    hxSrRndSgFail(kSgCountBelowZero);
  (graph->m_prev ? graph->m_prev->m_next : m_firstSceneGraph) = graph->m_next;
  (graph->m_next ? graph->m_next->m_prev : m_lastSceneGraph) = graph->m_prev;
  --m_nextSceneGraphId;
  delete graph;
}

void HxSrRndSgSceneGraphGlobal::destroySceneGraphs()
{
  m_tasksQueue.stopQueueProcessing(true);
  while (m_lastSceneGraph)
    releaseSceneGraph(m_lastSceneGraph);
}

void HxSrRndSgSceneGraphGlobal::setRendererConnection(HxSrRndSgRendererConnection* connection)
{
  if (connection == m_rendererConnection)
    return;
  m_rendererConnection = connection;
  if (connection)
    m_writersPool.setFontsCacheClient(connection->ttfFontsCache() != nullptr);
}

void HxSrRndSgSceneGraphGlobal::freeResources()
{
  destroySceneGraphs();
  m_statsFont = HxSmartPtr<HxSrVisFont>();
  unlockDetachedStreams();
}

const HxSrVisFont* HxSrRndSgSceneGraphGlobal::getStatsFont()
{
  if (!m_statsFont.get())
    m_statsFont = rendererConnection().createFont(L"Arial", 14, 50, 0);
  return m_statsFont.get();
}

void HxSrRndSgSceneGraphGlobal::applyDefRootsConfig()
{
  for (HxSrRndSgSceneGraph* g = m_firstSceneGraph; g; g = g->m_next)
    g->applyRootsConfig(m_rootsConfig);
  m_rootsConfig.m_changedFlags = m_rootsConfig.m_changedValues = 0;
  m_weightsMap.updateWeightFunction(m_settings);
}

void HxSrRndSgSceneGraphGlobal::updateManagingState(ManagingState state, ProcessingHint hint)
{
  m_optionalLocker.lock(&m_managingLock);
  const ManagingState previous = m_managingState;
  m_managingState = state;
  if (state != kRendering && (!m_detachedStreams.empty() || !m_purgedStreams.empty())) {
    // The streams lock comes before the managing one, and ending the parked streams takes both.
    m_optionalLocker.unlock();
    unlockDetachedStreams();
  }
  m_optionalLocker.unlock();
  timeRendering(previous, state);
  m_performanceCounters.counter(HxSrRndSgPerformanceCounters::kTraverse).accumulated = 0.0;
  m_performanceCounters.counter(HxSrRndSgPerformanceCounters::kReserved).accumulated = 0.0;
  if (hint == kDelayProcessing)
    return;
  m_tasksQueue.beginQueueProcessing();
  if (hint == kStartAndWait)
    m_tasksQueue.waitQueueProcessing();
}

void HxSrRndSgSceneGraphGlobal::timeRendering(ManagingState previous, ManagingState state)
{
  // Timed only while an overlay shows timings (settings bits 0 and 1).
  if (!(m_settings.m_flags & 0x3))
    return;
  auto& rendering = m_performanceCounters.counter(HxSrRndSgPerformanceCounters::kRendering);
  if (state == kRendering && previous != kRendering) {
    rendering.accumulated = 0.0;
    m_performanceCounters.startTiming(HxSrRndSgPerformanceCounters::kRendering);
  } else if (previous == kRendering && state != kRendering) {
    m_performanceCounters.stopTiming(HxSrRndSgPerformanceCounters::kRendering);
  }
}

void HxSrRndSgSceneGraphGlobal::unlockDetachedStreams()
{
  HxSrVisAutoLock streams(m_streamsLock);
  std::map<HxSrRndSgStream*, HxSrRndSgStream*> parked;
  std::map<HxSrRndSgStream*, HxSrRndSgStream*> purged;
  {
    HxSrVisAutoLock lock(m_managingLock);
    parked.swap(m_detachedStreams);
    purged.swap(m_purgedStreams);
  }
  for (auto& entry : parked) {
    destroyRenderStream(entry.first);
    HxSrRndSgExpand* expand = hxSrRndSgFindExpand(entry.first, this);
    if (expand && !expand->m_firstRender && (expand->m_flags & HxSrRndSgExpand::kDroppedWhenUnparked))
      detachStreamExpand(entry.first);
    entry.second->release();
  }
  for (auto& entry : purged) {
    releaseStreamData(entry.first);
    entry.second->release();
  }
}

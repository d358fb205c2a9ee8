// Attaching streams to the manager: expansions, renders, render streams and extents.
#include "core/HxSrRndSgError.h"
#include "core/HxSrRndSgOptionalLocker.h"
#include "graph/HxSrRndSgExtentsCalculator.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgCompositeStream.h"

HxSrRndSgExpand* HxSrRndSgSceneGraphGlobal::attachStreamExpand(HxSrRndSgStream* stream)
{
  if (!stream)
    hxSrRndSgFail(kSgMissingObject);
  for (HxSrRndSgExpand* e = stream->firstExpand(); e; e = e->m_next)
    if (e->m_owner == this)
      return e;
  HxSrRndSgExpand* expand = m_expandsPool.take();
  initStreamExpand(stream, expand);
  return expand;
}

void HxSrRndSgSceneGraphGlobal::initStreamExpand(HxSrRndSgStream* stream, HxSrRndSgExpand* expand)
{
  // A new expansion starts from what another manager already knows of the stream.
  if (HxSrRndSgExpand* model = stream->firstExpand()) {
    if (model->m_flags & HxSrRndSgExpand::kExtentsValid) {
      expand->m_extents = model->m_extents;
      expand->m_flags |= HxSrRndSgExpand::kExtentsValid;
    }
    expand->m_flags |= model->m_flags & HxSrRndSgExpand::kPurged;
  }
  expand->m_owner = this;
  expand->m_next = nullptr;
  HxSrRndSgExpand* last = stream->firstExpand();
  while (last && last->m_next)
    last = last->m_next;
  if (last)
    last->m_next = expand;
  else
    stream->setFirstExpand(expand);
}

void HxSrRndSgSceneGraphGlobal::detachStreamExpand(HxSrRndSgStream* stream)
{
  HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, this) : nullptr;
  if (!expand || isErasedUnionExpand(expand))
    return;
  // A block reference whose exploded members are still drawn stays until they are gone.
  if (expand->m_pathData && !m_pathsManager.preDetachExplodedStreamCheck(stream, expand))
    return;
  freeStreamExpand(stream, expand);
  m_expandsPool.give(expand);
}

HxSrRndSgTransferStream* HxSrRndSgSceneGraphGlobal::attachTransferStream(HxSrRndSgStream* source,
                                                                         const HxGeMatrix3d* transform)
{
  HxSrRndSgTransferStream* stream = m_transferStreamsPool.take();
  stream->showSource(source, transform); // lets go of anything a reused record still showed
  stream->setManager(this);
  return stream;
}

void HxSrRndSgSceneGraphGlobal::detachTransferStream(HxSrRndSgTransferStream* stream)
{
  if (stream)
    m_transferStreamsPool.give(stream);
}

HxSrRndSgPathData* HxSrRndSgSceneGraphGlobal::attachStreamPathData(HxSrRndSgStream* stream)
{
  HxSrRndSgExpand* expand = attachStreamExpand(stream);
  if (!expand->m_pathData)
    initStreamPathData(expand, m_pathDataPool.take());
  return expand->m_pathData;
}

void HxSrRndSgSceneGraphGlobal::detachStreamPathData(HxSrRndSgExpand* expand)
{
  if (HxSrRndSgPathData* data = expand ? freeStreamPathData(expand) : nullptr)
    m_pathDataPool.give(data);
}

HxSrRndSgPathData* HxSrRndSgSceneGraphGlobal::freeStreamPathData(HxSrRndSgExpand* expand)
{
  HxSrRndSgPathData* data = expand->m_pathData;
  expand->m_pathData = nullptr;
  return data;
}

void HxSrRndSgSceneGraphGlobal::freeStreamExpand(HxSrRndSgStream* stream, HxSrRndSgExpand* expand)
{
  expand->m_renderStatus0 = nullptr;
  expand->m_renderStatus1 = nullptr;
  releaseExpandProperties(expand);
  detachStreamPathData(expand);
  HxSrRndSgExpand* prev = nullptr;
  for (HxSrRndSgExpand* e = stream->firstExpand(); e != expand; e = e->m_next)
    prev = e;
  if (prev)
    prev->m_next = expand->m_next;
  else
    stream->setFirstExpand(expand->m_next);
  expand->m_next = nullptr;
}

HxSrRndSgRender* HxSrRndSgSceneGraphGlobal::attachSceneGraphRender(HxSrRndSgStream* stream, HxSrRndSgSceneGraph* graph)
{
  HxSrRndSgRender* render = m_rendersPool.take();
  try {
    initStreamRender(stream, render, graph);
  } catch (...) {
    m_rendersPool.give(render);
    throw;
  }
  return render;
}

void HxSrRndSgSceneGraphGlobal::initStreamRender(HxSrRndSgStream* stream, HxSrRndSgRender* render,
                                                 HxSrRndSgSceneGraph* graph)
{
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, this);
  if (!expand)
    hxSrRndSgFail(kSgMissingObject);
  render->m_sceneGraph = graph;
  HxSrVisAutoLock lock(m_streamsLock);
  if (!expand->m_firstRender && !unparkRenderStream(stream))
    attachRenderStream(stream);
  expand->m_flags &= ~uint32_t(HxSrRndSgExpand::kDroppedWhenUnparked);
  stream->addRef();
  render->m_stream = stream;
  render->m_expandPrev = expand->m_lastRender;
  render->m_expandNext = nullptr;
  (expand->m_lastRender ? expand->m_lastRender->m_expandNext : expand->m_firstRender) = render;
  expand->m_lastRender = render;
}

void HxSrRndSgSceneGraphGlobal::detachSceneGraphRender(HxSrRndSgRender* render)
{
  detachRenderIntersections(render);
  freeStreamRender(render);
  m_rendersPool.give(render);
}

void HxSrRndSgSceneGraphGlobal::freeStreamRender(HxSrRndSgRender* render)
{
  HxSrRndSgStream* stream = render->m_stream;
  if (!stream)
    return;
  stream->addRef(); // it outlives the render's reference until its expansion is dealt with
  bool removalPending = false;
  {
    HxSrVisAutoLock lock(m_streamsLock);
    if (HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, this)) {
      (render->m_expandPrev ? render->m_expandPrev->m_expandNext : expand->m_firstRender) = render->m_expandNext;
      (render->m_expandNext ? render->m_expandNext->m_expandPrev : expand->m_lastRender) = render->m_expandPrev;
      // Read before the stream's render data goes: destroying it may free the expansion.
      removalPending = !expand->m_firstRender && (expand->m_flags & HxSrRndSgExpand::kRemovalPending);
    }
    render->m_expandPrev = render->m_expandNext = nullptr;
    detachRenderStream(render);
  }
  // The stream's metafile went while this render held it: its expansion goes with the render.
  if (removalPending)
    detachStreamExpand(stream);
  stream->release();
}

void HxSrRndSgSceneGraphGlobal::detachRenderStream(HxSrRndSgRender* render)
{
  HxSrRndSgStream* stream = render->m_stream;
  if (!stream)
    return;
  // The last render of this manager to let go ends the render stream, or parks it while
  // the player may still be drawing it.
  const HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, this);
  if (expand && !expand->m_firstRender && !lockRenderStream(stream))
    destroyRenderStream(stream);
  render->m_stream = nullptr;
  stream->release();
}

namespace {
// What a render stream weighs: its records, and each array with its descriptor.
uint64_t streamMemory(const HxSrRndSgStream* stream)
{
  uint64_t bytes = stream->size();
  for (const HxSrVisArrayWrapper& a : stream->arrays())
    bytes += a.byteSize() + 16;
  return bytes;
}
constexpr uint64_t kRenderStreamOverhead = 48;
} // namespace

namespace {
// Streams the scene graph made itself (members of exploded paths, unions, auxiliary
// streams) are announced to the rendition, which does not know them otherwise.
bool madeByTheSceneGraph(const HxSrRndSgExpand* expand)
{
  return expand && (expand->m_flags & HxSrRndSgExpand::kExploded);
}
} // namespace

void HxSrRndSgSceneGraphGlobal::attachRenderStream(HxSrRndSgStream* stream)
{
  if (madeByTheSceneGraph(hxSrRndSgFindExpand(stream, this)))
    rendererConnection().registerStream(stream);
  m_allocationCounters.increment(HxSrRndSgAllocationCounters::kRenderStreams);
  m_allocationCounters.increment(HxSrRndSgAllocationCounters::kRenderStreamBytes,
                                 streamMemory(stream) + kRenderStreamOverhead);
}

void HxSrRndSgSceneGraphGlobal::destroyRenderStream(HxSrRndSgStream* stream)
{
  // A stream that found a render again while it was parked lives on.
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, this);
  if (expand && expand->m_firstRender)
    return;
  const bool swappedOut = isErasedUnionExpand(expand);
  if (swappedOut || madeByTheSceneGraph(expand))
    rendererConnection().unregisterStream(stream);
  m_allocationCounters.decrement(HxSrRndSgAllocationCounters::kRenderStreamBytes,
                                 streamMemory(stream) + kRenderStreamOverhead);
  if (!m_allocationCounters.decrement(HxSrRndSgAllocationCounters::kRenderStreams))
    hxSrRndSgFail(kSgCountBelowZero);
  if (!expand)
    return;
  forgetRemovedSubStreams(stream, expand);
  // A swapped-out union stream lets the sentinel go, which is its whole expansion chain.
  if (swappedOut) {
    stream->setFirstExpand(nullptr);
    return;
  }
  // A made stream's expansion lives as long as its render stream: an auxiliary or overlay
  // stream has nothing else that frees it, and a member of an exploded path goes unless its
  // level still waits for members.
  if (madeByTheSceneGraph(expand) &&
      (!expand->m_pathData || m_pathsManager.preDetachExplodedStreamCheck(stream, expand))) {
    freeStreamExpand(stream, expand);
    m_expandsPool.give(expand);
  }
}

bool HxSrRndSgSceneGraphGlobal::unparkRenderStream(HxSrRndSgStream* stream)
{
  // A parked stream that gets a render again is still counted: it is taken back instead
  // of being counted a second time.
  HxSrVisAutoLock lock(m_managingLock);
  auto it = m_detachedStreams.find(stream);
  if (it == m_detachedStreams.end())
    return false;
  it->second->release();
  m_detachedStreams.erase(it);
  return true;
}

bool HxSrRndSgSceneGraphGlobal::lockRenderStream(HxSrRndSgStream* stream)
{
  // The player may still be drawing the stream: it stays until rendering ends.
  HxSrVisAutoLock lock(m_managingLock);
  if (m_managingState != kRendering)
    return false;
  if (!m_detachedStreams.count(stream)) {
    stream->addRef();
    m_detachedStreams.emplace(stream, stream);
  }
  return true;
}

void HxSrRndSgSceneGraphGlobal::requestRenderStreamPurge(HxSrRndSgRender* render)
{
  if (!render || !render->m_stream)
    return;
  if (!(m_settings.m_flags & HxSrRndSgSceneGraphGlobalSettings::kPurgeGrouped))
    return;
  HxSrRndSgStream* stream = render->m_stream;
  HxSrVisAutoLock lock(m_streamsLock);
  // The data may go only when every other render, in every manager, draws it from a union.
  for (HxSrRndSgExpand* e = stream->firstExpand(); e; e = e->m_next) {
    if (e->m_flags & HxSrRndSgExpand::kTransferStream)
      return;
    for (HxSrRndSgRender* r = e->m_firstRender; r; r = r->m_expandNext)
      if (r != render && !(r->m_renderFlags & HxSrRndSgRender::kGrouped))
        return;
  }
  // A union keeps a composite stream's geometry under its parts' markers: it could not
  // be given back.
  if (hxSrRndSgIsCompositeStream(stream, rendererConnection().ttfFontsCache() != nullptr))
    return;
  for (HxSrRndSgExpand* e = stream->firstExpand(); e; e = e->m_next)
    e->m_flags |= HxSrRndSgExpand::kPurged;
  purgeRenderStream(render);
}

void HxSrRndSgSceneGraphGlobal::purgeRenderStream(HxSrRndSgRender* render)
{
  HxSrRndSgStream* stream = render ? render->m_stream : nullptr;
  if (!stream)
    return;
  HxSrVisAutoLock lock(m_managingLock);
  if (m_managingState != kRendering) {
    releaseStreamData(stream);
    return;
  }
  if (!m_purgedStreams.count(stream)) {
    stream->addRef();
    m_purgedStreams.emplace(stream, stream);
  }
}

bool HxSrRndSgSceneGraphGlobal::isRendering() const
{
  HxSrVisAutoLock lock(m_managingLock);
  return m_managingState == kRendering;
}

bool HxSrRndSgSceneGraphGlobal::isPurgePending(const HxSrRndSgStream* stream) const
{
  HxSrVisAutoLock lock(m_managingLock);
  return m_purgedStreams.count(const_cast<HxSrRndSgStream*>(stream)) != 0;
}

void HxSrRndSgSceneGraphGlobal::emptyRenderStream(HxSrRndSgStream* stream)
{
  if (!stream)
    return;
  // Balancing weighs a stream's records and arrays without locks: no worker may still read
  // them when they go. The stopped tasks run again at the next update.
  m_tasksQueue.stopQueueProcessing(false);
  releaseStreamData(stream);
}

namespace {
// The union that merged the render, read under its tree's informational lock.
HxSrRndSgUnion* mergingUnion(const HxSrRndSgRender* render)
{
  HxSrRndSgOptionalLocker lock(sgGetInformationalMutex(render));
  return render->m_union;
}
} // namespace

bool HxSrRndSgSceneGraphGlobal::restorePurgedStream(HxSrRndSgStream* stream)
{
  if (!stream)
    return false;
  HxSrVisAutoLock lock(m_streamsLock);
  const HxSrRndSgExpand* first = stream->firstExpand();
  if (!first || !(first->m_flags & HxSrRndSgExpand::kPurged))
    return false; // its data is there
  if (cancelPendingPurge(stream)) {
    // Its data never went: the purge waited for a drawing to end.
    for (HxSrRndSgExpand* x = stream->firstExpand(); x; x = x->m_next)
      x->m_flags &= ~uint32_t(HxSrRndSgExpand::kPurged);
    return true;
  }
  for (HxSrRndSgExpand* e = stream->firstExpand(); e; e = e->m_next) {
    for (HxSrRndSgRender* r = e->m_firstRender; r; r = r->m_expandNext) {
      HxSrRndSgUnion* u = mergingUnion(r);
      if (!u || !u->m_stream || !u->m_sceneGraph)
        continue;
      sgRestoreStreamData(stream, u);
      for (HxSrRndSgExpand* x = stream->firstExpand(); x; x = x->m_next)
        x->m_flags &= ~uint32_t(HxSrRndSgExpand::kPurged);
      m_allocationCounters.increment(HxSrRndSgAllocationCounters::kRenderStreamBytes, streamMemory(stream));
      // Only a stream the scene graph made is announced again: the rendition knows its own by
      // their ids, and one whose id went (a list shown anew takes its members out of their
      // unions) would stay registered, its data with it, as nothing takes it out again.
      if (madeByTheSceneGraph(hxSrRndSgFindExpand(stream, this)))
        rendererConnection().registerStream(stream);
      // Its arrays are made anew, not necessarily in the order a drawing named them in.
      noteStreamsChanged();
      return true;
    }
  }
  return false;
}

bool HxSrRndSgSceneGraphGlobal::cancelPendingPurge(HxSrRndSgStream* stream)
{
  HxSrRndSgStream* held = nullptr;
  {
    HxSrVisAutoLock lock(m_managingLock);
    auto pending = m_purgedStreams.find(stream);
    if (pending == m_purgedStreams.end())
      return false;
    held = pending->second;
    m_purgedStreams.erase(pending);
  }
  held->release();
  return true;
}

void HxSrRndSgSceneGraphGlobal::forgoPurgedData(HxSrRndSgStream* stream)
{
  HxSrVisAutoLock lock(m_streamsLock);
  for (HxSrRndSgExpand* e = stream->firstExpand(); e; e = e->m_next)
    e->m_flags &= ~uint32_t(HxSrRndSgExpand::kPurged);
}

void HxSrRndSgSceneGraphGlobal::releaseStreamData(HxSrRndSgStream* stream)
{
  const auto bytes = streamMemory(stream);
  // Its arrays go right after their buffers: bytes read from a mapping need no copy first.
  for (std::uint32_t i = 0; i < stream->numArrays(); ++i)
    stream->array(i).dropMappedData();
  rendererConnection().unregisterStream(stream);
  m_allocationCounters.decrement(HxSrRndSgAllocationCounters::kRenderStreamBytes, bytes);
  sgPurgeStreamData(stream);
  noteStreamsChanged();
}

void sgPurgeStreamData(HxSrRndSgStream* stream)
{
  stream->freeBuffer();
  stream->clearSrVisFlatContainer();
}

void sgRestoreStreamData(HxSrRndSgStream* stream, const HxSrRndSgUnion* u)
{
  if (!u->m_sceneGraph)
    return; // a union no scene graph holds any more has nothing to give back
  // A union stream tags every merged stream's records with the stream's address.
  HxSrRndSgSceneGraphGlobal* owner = u->m_sceneGraph->manager();
  HxSrVisMetafileSelector selector(owner->metafileWritersPool(), owner->metafileDataPackOptions());
  selector.extract(u->m_stream, reinterpret_cast<uint64_t>(stream), stream);
}

void HxSrRndSgSceneGraphGlobal::setExtents(HxSrRndSgStream* stream, const HxGeExtents3d& extents)
{
  HxSrRndSgExpand* expand = attachStreamExpand(stream);
  expand->m_extents = extents;
  if (extents.isValidExtents())
    expand->m_flags |= HxSrRndSgExpand::kExtentsValid;
  else
    expand->m_flags &= ~uint32_t(HxSrRndSgExpand::kExtentsValid);
}

bool HxSrRndSgSceneGraphGlobal::getExtents(HxSrRndSgStream* stream, HxGeExtents3d& extents)
{
  HxSrRndSgExpand* expand = attachStreamExpand(stream);
  if (!(expand->m_flags & HxSrRndSgExpand::kExtentsValid)) {
    // Measured once by playing the stream; kept until extents are set again.
    HxSrRndSgRendererConnection& connection = rendererConnection();
    HxSrRndSgExtentsCalculator calculator(&connection.idConverter(), connection.ttfFontsCache() != nullptr);
    HxGeExtents3d measured;
    uint64_t triangles = 0;
    if (calculator.getExtents(stream, measured, triangles)) {
      expand->m_extents = measured;
      expand->m_flags |= HxSrRndSgExpand::kExtentsValid;
    }
  }
  extents = expand->m_extents;
  return (expand->m_flags & HxSrRndSgExpand::kExtentsValid) != 0;
}

void HxSrRndSgSceneGraphGlobal::releaseExpandProperties(HxSrRndSgExpand* expand)
{
  if (expand->m_flags & HxSrRndSgExpand::kMultiPropsStorage)
    expand->m_props.deconstruct(m_streamPropsManager);
  else if (expand->m_flags & HxSrRndSgExpand::kShallowCopy)
    m_streamPropsManager.deleteShallowCopy(expand->m_props);
  else
    m_streamPropsManager.clearProperties(expand->m_props);
  expand->m_flags &= ~uint32_t(HxSrRndSgExpand::kMultiPropsStorage | HxSrRndSgExpand::kShallowCopy);
}

void HxSrRndSgSceneGraphGlobal::ownExpandProperties(HxSrRndSgExpand* expand)
{
  if (!(expand->m_flags & (HxSrRndSgExpand::kShallowCopy | HxSrRndSgExpand::kMultiPropsStorage)))
    return;
  // A copy about to change becomes an ordinary record of this manager's pools; the frozen
  // group it remembered is no membership and is dropped.
  HxSrRndSgStreamProps own;
  if (expand->m_flags & HxSrRndSgExpand::kShallowCopy)
    m_streamPropsManager.cloneProperties(own, expand->m_props, 0xFFFF, HxSrRndSgStreamProps::kSourceNative);
  releaseExpandProperties(expand);
  static_cast<HxSrRndSgStreamProps&>(expand->m_props) = own;
}

bool HxSrRndSgSceneGraphGlobal::shallowStreamPropertiesClone(HxSrRndSgStream* stream)
{
  if (!stream)
    return false;
  HxSrVisAutoLock lock(m_streamsLock);
  HxSrRndSgExpand* model = stream->firstExpand();
  while (model && (model->m_flags & HxSrRndSgExpand::kShallowCopy))
    model = model->m_next;
  if (!model)
    return false;
  HxSrRndSgExpand* expand = attachStreamExpand(stream);
  // This manager's own record is the original: there is nothing to copy it from.
  if (expand == model || (expand->m_flags & HxSrRndSgExpand::kShallowCopy))
    return false;
  if (model->m_owner)
    m_streamPropsManager.monitorTypes(model->m_owner->streamPropsManager());
  const HxSrRndSgStreamProps& source = model->m_props;
  if (expand->m_props.m_nativeMask || expand->m_props.hasGroupLink() ||
      (expand->m_flags & HxSrRndSgExpand::kMultiPropsStorage))
    releaseExpandProperties(expand);
  m_streamPropsManager.makeShallowCopy(expand->m_props, source);
  expand->m_flags |= HxSrRndSgExpand::kShallowCopy;
  return true;
}

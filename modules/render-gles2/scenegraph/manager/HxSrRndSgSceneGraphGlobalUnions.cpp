// Grouped renders and their stubs, and the sub-streams taken out of union streams.
#include "core/HxSrRndSgError.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"

HxSrRndSgUnion* HxSrRndSgSceneGraphGlobal::attachSceneGraphUnion(HxSrRndSgStream* stream, HxSrRndSgSceneGraph* graph)
{
  attachStreamExpand(stream)->m_flags |= HxSrRndSgExpand::kExploded; // made by the scene graph
  HxSrRndSgUnion* u = m_unionsPool.take();
  try {
    initStreamUnion(stream, u, graph);
  } catch (...) {
    m_unionsPool.give(u);
    throw;
  }
  u->m_renderFlags = HxSrRndSgRender::kUnordered | HxSrRndSgRender::kUnion;
  return u;
}

void HxSrRndSgSceneGraphGlobal::initStreamUnion(HxSrRndSgStream* stream, HxSrRndSgUnion* u, HxSrRndSgSceneGraph* graph)
{
  initStreamRender(stream, u, graph);
  u->m_renderFlags |= HxSrRndSgRender::kUnion;
}

void HxSrRndSgSceneGraphGlobal::freeStreamUnion(HxSrRndSgUnion* u)
{
  // No member may keep pointing at a union that goes back to the pool.
  while (HxSrRndSgRender* member = u->m_firstMember)
    u->removeGrouppedRender(member);
  freeStreamRender(u);
}

void HxSrRndSgSceneGraphGlobal::detachSceneGraphUnion(HxSrRndSgUnion* u)
{
  HxSrRndSgStream* stream = u->m_stream;
  if (stream)
    stream->addRef();
  freeStreamUnion(u);
  m_unionsPool.give(u);
  if (!stream)
    return;
  // The union stream exists only for its union: its expansion goes with it.
  dropUnionStreamExpand(stream);
  stream->release();
}

// A stream parked while the player draws it is destroyed when rendering ends, and only its
// expansion tells then that the rendition knows it as a made stream and must let it go:
// without it the rendition would keep the stream, and all its arrays, for good.
void HxSrRndSgSceneGraphGlobal::dropUnionStreamExpand(HxSrRndSgStream* stream)
{
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, this);
  if (!expand || expand->m_firstRender)
    return;
  bool parked = false;
  {
    HxSrVisAutoLock lock(m_managingLock);
    parked = m_detachedStreams.count(stream) != 0;
  }
  if (parked)
    expand->m_flags |= HxSrRndSgExpand::kDroppedWhenUnparked;
  else
    detachStreamExpand(stream);
}

void HxSrRndSgSceneGraphGlobal::swapRenderStream(HxSrRndSgUnion* u, HxSrRndSgStream* stream)
{
  HxSrRndSgStream* old = u->m_stream;
  if (!stream || old == stream)
    return;
  HxSrVisAutoLock lock(m_streamsLock);
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(old, this);
  if (!expand || isErasedUnionExpand(expand))
    hxSrRndSgFail(kSgMissingObject);
  // An expansion the new stream got for its extents alone gives them to the union's.
  if (HxSrRndSgExpand* fresh = hxSrRndSgFindExpand(stream, this)) {
    if (fresh->m_firstRender)
      hxSrRndSgFail(kSgMissingObject);
    expand->m_flags &= ~uint32_t(HxSrRndSgExpand::kExtentsValid);
    expand->m_flags |= fresh->m_flags & HxSrRndSgExpand::kExtentsValid;
    expand->m_extents = fresh->m_extents;
    detachStreamExpand(stream);
  }
  // The expansion chain, with the union among its renders and its properties, goes over to
  // the new stream, which has taken no sub-stream out yet. The old stream keeps the sentinel
  // in its place: it tells that the scene graph made the stream, and takes the records of
  // the sub-streams taken out of it along when the stream ends.
  HxSrRndSgExpand* last = old->firstExpand();
  while (last->m_next)
    last = last->m_next;
  last->m_next = stream->firstExpand();
  stream->setFirstExpand(old->firstExpand());
  old->setFirstExpand(&m_erasedUnionExpand);
  expand->m_flags &= ~uint32_t(HxSrRndSgExpand::kRemovedSubStreams);
  // What the renderer kept of the old stream's drawing does not hold for the new data.
  expand->m_renderStatus0 = nullptr;
  expand->m_renderStatus1 = nullptr;
  m_streamPropsManager.swapGroupStream(stream);
  stream->setDisplayFlags(old->streamFlags());
  renamePathStream(stream->firstExpand(), old, stream);
  // The old stream ends as a render stream, parked while the player may still draw it.
  stream->addRef();
  u->m_stream = stream;
  if (!lockRenderStream(old))
    destroyRenderStream(old);
  old->release();
  attachRenderStream(stream);
}

void HxSrRndSgSceneGraphGlobal::renamePathStream(HxSrRndSgExpand* chain, const HxSrRndSgStream* old,
                                                 HxSrRndSgStream* stream)
{
  // Levels of exploded paths name their streams: none may keep naming the old one.
  for (HxSrRndSgExpand* e = chain; e; e = e->m_next) {
    HxSrRndSgPathData* path = e->m_pathData;
    if (!path)
      continue;
    if (path->m_stream == old)
      path->m_stream = stream;
    if (e->m_flags & HxSrRndSgExpand::kIntermediate)
      continue;
    for (HxSrRndSgExpand* instance = path->m_firstInstance; instance && instance->m_pathData;
         instance = instance->m_pathData->m_nextInstance)
      instance->m_pathData->m_sourceStream = stream;
  }
}

HxSrRndSgIntersect* HxSrRndSgSceneGraphGlobal::attachRenderIntersections(HxSrRndSgRender* render)
{
  if (!render->m_intersections)
    initStreamIntersections(render, m_intersectionsPool.take());
  return render->m_intersections;
}

void HxSrRndSgSceneGraphGlobal::initStreamIntersections(HxSrRndSgRender* render, HxSrRndSgIntersect* record)
{
  render->m_intersections = record;
}

void HxSrRndSgSceneGraphGlobal::detachRenderIntersections(HxSrRndSgRender* render)
{
  if (HxSrRndSgIntersect* record = freeStreamIntersections(render))
    m_intersectionsPool.give(record);
}

HxSrRndSgIntersect* HxSrRndSgSceneGraphGlobal::freeStreamIntersections(HxSrRndSgRender* render)
{
  HxSrRndSgIntersect* record = render->m_intersections;
  render->m_intersections = nullptr;
  return record;
}

HxSrRndSgRender* HxSrRndSgSceneGraphGlobal::attachGrouppedRenderStub(HxSrRndSgRender* render)
{
  HxSrRndSgUnion* u = render ? render->m_union : nullptr;
  if (!u)
    hxSrRndSgFail(kSgMissingObject);
  HxSrRndSgRender* stub = m_rendersPool.take();
  stub->m_union = u;
  static_cast<HxSrRndSgRootData&>(*stub) = *render;
  stub->m_sceneGraph = render->m_sceneGraph;
  stub->m_stream = render->m_stream;
  if (stub->m_stream)
    stub->m_stream->addRef();

  HxSrVisAutoLock lock(m_streamsLock);
  stub->m_renderFlags |= HxSrRndSgRender::kStub | HxSrRndSgRender::kGrouped;
  u->substituteGrouppedRender(render, stub);
  if ((m_settings.m_flags & HxSrRndSgSceneGraphGlobalSettings::kPurgeGrouped) && u->m_stream) {
    HxSrVisAutoLock subLock(m_unionSubStreamsLock);
    m_removedUnionSubStreams.emplace(u->m_stream, 0);
    m_removedUnionSubStreams.emplace(u->m_stream, reinterpret_cast<uint64_t>(render->m_stream));
    if (HxSrRndSgExpand* e = hxSrRndSgFindExpand(u->m_stream, this))
      e->m_flags |= HxSrRndSgExpand::kRemovedSubStreams;
  }
  return stub;
}

void HxSrRndSgSceneGraphGlobal::detachGrouppedRenderStub(HxSrRndSgRender* stub)
{
  if (stub->m_renderFlags & HxSrRndSgRender::kGrouped)
    ungroupRender(stub);
  else
    giveBackStub(stub);
}

void HxSrRndSgSceneGraphGlobal::ungroupRender(HxSrRndSgRender* render)
{
  HxSrVisAutoLock lock(m_streamsLock);
  // A member of an exploded block leaving its union: the top-level stream's branches
  // that nothing manages any more are let go.
  if (HxSrRndSgExpand* e = render->m_stream ? hxSrRndSgFindExpand(render->m_stream, this) : nullptr)
    if (e->pathParent())
      m_pathsManager.safeUpdateParentStreamBranches(e, render->m_sceneGraph);
  if (HxSrRndSgUnion* u = render->m_union)
    u->removeGrouppedRender(render);
  if (render->m_renderFlags & HxSrRndSgRender::kStub)
    giveBackStub(render);
}

void HxSrRndSgSceneGraphGlobal::giveBackStub(HxSrRndSgRender* stub)
{
  if (stub->m_stream)
    stub->m_stream->release();
  stub->m_stream = nullptr;
  m_rendersPool.give(stub);
}

bool HxSrRndSgSceneGraphGlobal::isUnionSubStreamRemoved(const HxSrRndSgStream* unionStream, uint64_t subStream) const
{
  HxSrVisAutoLock lock(m_unionSubStreamsLock);
  return m_removedUnionSubStreams.count({unionStream, subStream}) != 0;
}

void HxSrRndSgSceneGraphGlobal::forgetRemovedSubStreams(HxSrRndSgStream* unionStream, HxSrRndSgExpand* expand)
{
  if (!(expand->m_flags & HxSrRndSgExpand::kRemovedSubStreams))
    return;
  HxSrVisAutoLock lock(m_unionSubStreamsLock);
  auto first = m_removedUnionSubStreams.lower_bound({unionStream, 0});
  auto last = first;
  while (last != m_removedUnionSubStreams.end() && last->first == unionStream)
    ++last;
  m_removedUnionSubStreams.erase(first, last);
}

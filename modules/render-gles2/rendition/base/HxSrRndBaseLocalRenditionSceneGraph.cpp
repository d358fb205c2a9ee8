// The overlay references' scene graphs: their streams follow the device's edits of the
// drawing order, and every stream leaves them before its container goes.
#include "base/HxSrRndBaseLocalRendition.h"

#include <algorithm>
#include <vector>

#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"

namespace {
template <class Visit>
void forEachOwnSceneGraph(const std::vector<TPtr<ViewportRec>>& viewports, Visit visit)
{
  for (const TPtr<ViewportRec>& viewport : viewports)
    for (auto& [overlayId, ref] : viewport->overlayRefs)
      if (ref->sceneGraph && !(ref->refFlags & OverlayRef::kInheritedSceneGraph))
        visit(*ref);
}
} // namespace

HxSrRndSgStream* HxSrRndBaseLocalRendition::sceneGraphStream(HxSrVisMetafileContainer* container)
{
  return dynamic_cast<HxSrRndSgStream*>(container);
}

const HxSrRndSgStream* HxSrRndBaseLocalRendition::sceneGraphStream(const HxSrVisMetafileContainer* container)
{
  return dynamic_cast<const HxSrRndSgStream*>(container);
}

void HxSrRndBaseLocalRendition::releaseSceneGraphs()
{
  // The streams are told to the scene graph after the registry's lock is let go: the scene
  // graph takes its streams lock, and a worker that applies a union registers the union's
  // stream under that lock. The device's thread alone removes metafiles, so the streams
  // stay registered meanwhile.
  std::vector<HxSrRndSgStream*> streams, notLent;
  m_metafiles.forEach([&](const HxSrRndContainerRegistry::Entry& entry) {
    if (HxSrRndSgStream* stream = sceneGraphStream(entry.container)) {
      streams.push_back(stream);
      if (entry.lendCount.load() == 0)
        notLent.push_back(stream);
    }
  });
  for (HxSrRndSgStream* stream : notLent)
    m_sceneGraph->forgoPurgedData(stream);
  forEachOwnSceneGraph(m_viewports, [this](OverlayRef& ref) {
    m_sceneGraph->releaseSceneGraph(ref.sceneGraph);
    ref.sceneGraph = nullptr;
  });
  for (auto& [id, group] : m_groups)
    m_sceneGraph->detachStreamsGroup(group);
  m_groups.clear();
  for (HxSrRndSgStream* stream : streams)
    m_sceneGraph->detachStreamExpand(stream);
  m_sceneGraph->freeResources();
}

void HxSrRndBaseLocalRendition::detachMetafileFromSceneGraphs(HxSrVisMetafileContainer* container)
{
  HxSrRndSgStream* stream = sceneGraphStream(container);
  HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_sceneGraph.get()) : nullptr;
  if (!expand || (expand->m_flags & HxSrRndSgExpand::kRemovalPending))
    return;
  const uint64_t id = uint64_t(reinterpret_cast<uintptr_t>(stream));
  // Only the scene graphs that still show it: an order edit may have taken it out already.
  forEachOwnSceneGraph(m_viewports, [id](OverlayRef& ref) {
    if (ref.sceneGraph->openLastRender(id, false))
      ref.sceneGraph->removeStreams(&id, 1);
  });
  // A render that still holds the expansion (in a graph the rendition does not own) would
  // find its stream without one: the scene graph drops it when that render goes.
  if (expand->m_firstRender)
    expand->m_flags |= HxSrRndSgExpand::kRemovalPending;
  else
    m_sceneGraph->detachStreamExpand(stream);
}

void HxSrRndBaseLocalRendition::editSceneGraphStreams(OverlayRef& ref, uint32_t position, uint32_t removed,
                                                      const uint64_t* ids, uint32_t inserted)
{
  HxSrRndSgSceneGraph& graph = *ref.sceneGraph;
  if (removed) {
    if (position > 0)
      graph.removeStreams(graph.getManagedStream(position - 1), removed);
    else if (graph.drawingOrder().numManagedRenders() > removed)
      graph.removeStreams(removed, graph.getManagedStream(removed));
    else
      graph.clearStreams();
  }
  if (!inserted)
    return;
  std::vector<uint64_t> words(ids, ids + inserted);
  if (m_renditionFlags & kOwnIdMode)
    implicateDisplayListIds(words.data(), inserted);
  // Only streams of live metafiles enter: an unknown address, a plain container or a stream
  // the scene graph made itself is left out.
  auto notAStream = [this](uint64_t word) {
    if (word <= HxSrRndSgSceneGraph::kLargestCode)
      return false;
    auto entry = m_metafiles.byAddress(word);
    return !entry || entry->id == HxSrRndContainerRegistry::kMadeStreamId || !sceneGraphStream(entry->container);
  };
  words.erase(std::remove_if(words.begin(), words.end(), notAStream), words.end());
  inserted = uint32_t(words.size());
  if (!inserted)
    return;
  if (position > 0)
    graph.insertStreams(graph.getManagedStream(position - 1), words.data(), inserted);
  else if (graph.drawingOrder().numManagedRenders())
    graph.insertStreams(words.data(), inserted, graph.getManagedStream(0));
  else
    graph.appendStreams(words.data(), inserted);
}

void HxSrRndBaseLocalRendition::dropSceneGraph(OverlayRef& ref)
{
  HxSrRndSgSceneGraph* graph = ref.sceneGraph;
  const bool owned = !(ref.refFlags & OverlayRef::kInheritedSceneGraph);
  ref.sceneGraph = nullptr;
  ref.refFlags &= uint16_t(~OverlayRef::kInheritedSceneGraph);
  if (!graph || !owned)
    return;
  for (const TPtr<ViewportRec>& viewport : m_viewports)
    for (auto& [overlayId, other] : viewport->overlayRefs)
      if (other->sceneGraph == graph) {
        other->refFlags &= uint16_t(~OverlayRef::kInheritedSceneGraph); // the first sharer takes it over
        return;
      }
  m_sceneGraph->releaseSceneGraph(graph);
}

void HxSrRndBaseLocalRendition::onMetafileOrderInheritance(uint64_t viewportId, uint64_t overlayId,
                                                           uint64_t fromViewportId)
{
  if (!findViewport(viewportId) || !findOverlay(overlayId))
    return;
  OverlayRef* ref = syncOverlayWithViewport(viewportId, nullptr, overlayId, nullptr);
  if (!ref || !ref->sceneGraph)
    return;
  if (findViewport(fromViewportId)) {
    OverlayRef* source = syncOverlayWithViewport(fromViewportId, nullptr, overlayId, nullptr);
    if (!source || !source->sceneGraph || source->sceneGraph == ref->sceneGraph)
      return;
    HxSrRndSgSceneGraph* shared = source->sceneGraph;
    dropSceneGraph(*ref);
    ref->sceneGraph = shared;
    ref->refFlags |= OverlayRef::kInheritedSceneGraph;
  } else if (ref->refFlags & OverlayRef::kInheritedSceneGraph) {
    ref->sceneGraph = m_sceneGraph->createSceneGraph();
    ref->refFlags &= uint16_t(~OverlayRef::kInheritedSceneGraph);
  }
}

HxSrVisMetafileContainer*
HxSrRndBaseLocalRendition::unionStreamOfPurged(const HxSrVisMetafileContainer* container) const
{
  const HxSrRndSgStream* stream = sceneGraphStream(container);
  const HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_sceneGraph.get()) : nullptr;
  if (!expand || !(expand->m_flags & HxSrRndSgExpand::kPurged))
    return nullptr;
  const HxSrRndSgSceneGraph* current = m_currentOverlayRef ? m_currentOverlayRef->sceneGraph : nullptr;
  if (const HxSrRndSgRender* render = current ? expand->renderIn(current) : nullptr)
    if (render->m_union && render->m_union->m_stream)
      return render->m_union->m_stream;
  for (const HxSrRndSgRender* render = expand->m_firstRender; render; render = render->m_expandNext)
    if (render->m_union && render->m_union->m_stream)
      return render->m_union->m_stream;
  return nullptr;
}

HxSrVisMetafileContainer* HxSrRndBaseLocalRendition::metafileData(uint64_t id)
{
  HxSrRndContainerRegistry::Handle entry = metafileIdToMetafilePtr(id);
  if (!entry)
    return nullptr;
  HxSrVisMetafileContainer* container = entry->container;
  if (unionStreamOfPurged(container))
    m_sceneGraph->restorePurgedStream(sceneGraphStream(container));
  return container;
}

// Overlay events, the overlays' presentation order, and the binding of overlays into
// viewports.
#include "base/HxSrRndBaseLocalRendition.h"
#include "base/HxSrVisStaticDirectRenderPartialUpdateInvocation.h"

#include "kit/HxError.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"

namespace {
// Thrown by internalOverlaysReorder() when a viewport has overlays bound but none of them is
// linked into the presentation order.
constexpr HxResult kOverlayOrderBroken = HxResult(225);
}

OverlayRec* HxSrRndBaseLocalRendition::findOverlay(uint64_t id) const
{
  // The map keeps ownership; callers get a plain pointer that is good only while the overlay stays
  // in the map, or null for an unknown id.
  auto it = m_overlays.find(id);
  return it == m_overlays.end() ? nullptr : it->second.get();
}

void HxSrRndBaseLocalRendition::onOverlayAdded(uint64_t id, const HxSrVisOverlayDef& def)
{
  // A second add of a live id would leave the old record linked into the order and bound
  // into viewports; take it out properly first.
  if (m_overlays.count(id))
    onOverlayDeleted(id);
  TPtr<OverlayRec> record(newOverlayRec(id, def));
  m_overlays[id] = record;
  // With the second overlay, neither is single any more. The earlier one is tested for kSingle
  // before the flag is cleared, and kRedrawSingle records that it was. From the third on, only the
  // new record can still carry the flag, so the others need no visit.
  if (m_overlays.size() == 2) {
    for (auto& [otherId, other] : m_overlays) {
      if (other != record && (other->overlayFlags & 0x12) == OverlayRec::kSingle)
        other->overlayFlags |= OverlayRec::kRedrawSingle;
      other->overlayFlags &= ~OverlayRec::kSingle;
    }
  } else if (m_overlays.size() > 2) {
    record->overlayFlags &= ~OverlayRec::kSingle;
  }
  // Nothing is unlinked because the new record is not in the order yet. It must be linked before
  // it is bound to any viewport, or internalOverlaysReorder() may find no overlay and throw.
  updateOverlayRenderOrder(id, true, false, true, def.renderOrder);
  invalidateOverlay(id, nullptr);
}

void HxSrRndBaseLocalRendition::onOverlayDeleted(uint64_t id)
{
  auto it = m_overlays.find(id);
  if (it == m_overlays.end())
    return;
  // This reference keeps the record alive through the unlinking and unbinding below and past the
  // erase from the map.
  TPtr<OverlayRec> record = it->second;
  finalizeOverlayRec(id, record.get());
  if (record->def.flags & HxSrVisOverlayDef::kLightsDependOnContent)
    for (auto& [viewportId, ref] : record->viewportRefs)
      invalidateOverlayLights(ref);
  unlinkOverlay(record.get());
  // unsyncOverlayWithViewport() erases the entry it handles from this very map, so the loop takes
  // begin() afresh each time; a range-for would go on from an erased iterator.
  while (!record->viewportRefs.empty())
    unsyncOverlayWithViewport(record->viewportRefs.begin()->first, nullptr, id, record.get());
  m_overlays.erase(id);
  for (auto& [otherId, other] : m_overlays)
    other->overlayFlags |= OverlayRec::kSetChanged;
  // The counterpart of the step in onOverlayAdded(): an overlay left alone becomes single again.
  if (m_overlays.size() == 1)
    m_overlays.begin()->second->overlayFlags |= OverlayRec::kSingle;
}

void HxSrRndBaseLocalRendition::onOverlayVisibilityChanged(uint64_t id, bool visible)
{
  if (OverlayRec* overlay = findOverlay(id))
    overlay->def.flags = visible ? uint16_t(overlay->def.flags | HxSrVisOverlayDef::kVisible)
                                 : uint16_t(overlay->def.flags & ~HxSrVisOverlayDef::kVisible);
}

void HxSrRndBaseLocalRendition::onOverlayRenderOrderChanged(uint64_t id, int16_t order)
{
  OverlayRec* overlay = findOverlay(id);
  if (!overlay || overlay->def.renderOrder == order)
    return;
  // The order value changes only while the overlay is out of the list, because linkOverlay()
  // relies on the list being sorted and reads the value from the record. Afterwards the first and
  // last marks are worked out anew in each viewport that shows the overlay.
  unlinkOverlay(overlay);
  overlay->def.renderOrder = order;
  linkOverlay(overlay);
  for (auto& [viewportId, ref] : overlay->viewportRefs)
    if (ViewportRec* viewport = findViewport(viewportId))
      internalOverlaysReorder(*viewport);
}

bool HxSrRndBaseLocalRendition::updateOverlayRenderOrder(uint64_t id, bool added, bool unlink, bool link, int16_t order)
{
  OverlayRec* overlay = findOverlay(id);
  if (!overlay)
    return false;
  if (added && (overlay->def.flags & HxSrVisOverlayDef::kLightsDependOnContent))
    for (auto& [viewportId, ref] : overlay->viewportRefs)
      invalidateOverlayLights(ref);
  // For an existing overlay an unchanged order means no work, and false reports that. A new one
  // skips this test, since its record already carries the order it is to be linked with.
  if (!added && order == overlay->def.renderOrder)
    return false;
  if (unlink)
    unlinkOverlay(overlay);
  if (link) {
    if (!added)
      overlay->def.renderOrder = order;
    linkOverlay(overlay);
  }
  return true;
}

void HxSrRndBaseLocalRendition::unlinkOverlay(OverlayRec* overlay)
{
  // Without a predecessor the overlay is either the head or not linked at all. The head moves only
  // in the first case, so unlinking an overlay that is not in the list leaves the list intact.
  if (overlay->prevInOrder)
    overlay->prevInOrder->nextInOrder = overlay->nextInOrder;
  else if (m_firstOverlayInOrder == overlay)
    m_firstOverlayInOrder = overlay->nextInOrder;
  if (overlay->nextInOrder)
    overlay->nextInOrder->prevInOrder = overlay->prevInOrder;
  overlay->nextInOrder = overlay->prevInOrder = nullptr;
}

// Before the first overlay of a greater order, so equal orders keep their arrival order.
void HxSrRndBaseLocalRendition::linkOverlay(OverlayRec* overlay)
{
  OverlayRec* prev = nullptr;
  OverlayRec* next = m_firstOverlayInOrder;
  // With orders 0, 5, 5 in the list, a new 5 goes to the end and a new 3 goes between 0 and the
  // first 5.
  while (next && next->def.renderOrder <= overlay->def.renderOrder) {
    prev = next;
    next = next->nextInOrder;
  }
  overlay->prevInOrder = prev;
  overlay->nextInOrder = next;
  if (prev)
    prev->nextInOrder = overlay;
  else
    m_firstOverlayInOrder = overlay;
  if (next)
    next->prevInOrder = overlay;
}

void HxSrRndBaseLocalRendition::internalOverlaysReorder(ViewportRec& viewport)
{
  if (viewport.overlayRefs.empty())
    return;
  if (viewport.overlayRefs.size() == 1)
    viewport.overlayRefs.begin()->second->refFlags |= OverlayRef::kFirst | OverlayRef::kLast;
  OverlayRef* first = nullptr;
  OverlayRef* last = nullptr;
  // Walks the order shared by all viewports and picks out the overlays bound to this one, clearing
  // old marks on the way. If the order is A, B, C and the viewport has A and C, A becomes first
  // and C last; a lone overlay gets both marks.
  for (OverlayRec* overlay = m_firstOverlayInOrder; overlay; overlay = overlay->nextInOrder) {
    auto it = viewport.overlayRefs.find(overlay->overlayId);
    if (it == viewport.overlayRefs.end())
      continue;
    OverlayRef* ref = it->second.get();
    ref->refFlags &= ~(OverlayRef::kFirst | OverlayRef::kLast);
    if (!first)
      first = ref;
    last = ref;
  }
  if (!first)
    throw HxError(kOverlayOrderBroken);
  first->refFlags |= OverlayRef::kFirst;
  last->refFlags |= OverlayRef::kLast;
}

OverlayRef* HxSrRndBaseLocalRendition::syncOverlayWithViewport(uint64_t viewportId, ViewportRec* viewport,
                                                               uint64_t overlayId, OverlayRec* overlay)
{
  if (!viewport)
    viewport = findViewport(viewportId);
  if (!viewport)
    return nullptr;
  // An existing binding is returned as it is, so event handlers can call this freely to get or
  // create one. Null comes back only when the viewport or the overlay is unknown.
  auto found = viewport->overlayRefs.find(overlayId);
  if (found != viewport->overlayRefs.end())
    return found->second.get();
  if (!overlay)
    overlay = findOverlay(overlayId);
  if (!overlay)
    return nullptr;
  TPtr<OverlayRef> ref(newOverlayRef(overlayId, viewport));
  // The viewport's map holds the owning pointer, while the overlay's map is given a plain one.
  // Both have to be undone together, as unsyncOverlayWithViewport() does.
  viewport->overlayRefs[overlayId] = ref;
  overlay->viewportRefs[viewport->viewportId] = ref.get();
  internalOverlaysReorder(*viewport);

  // Keep the overlay's references in viewport drawing order.
  uint32_t position = viewportListId(viewport->viewportId);
  // A viewport missing from the drawing list counts as position 0, so its reference goes to the
  // front. Otherwise, with references at positions 1 and 4, a new one at 3 lands between them.
  if (position == ~0u)
    position = 0;
  OverlayRef* before = overlay->firstRef;
  OverlayRef* after = nullptr;
  while (before) {
    uint32_t at = viewportListId(before->viewport->viewportId);
    if (at == ~0u || at >= position)
      break;
    after = before;
    before = before->nextRef;
  }
  ref->prevRef = after;
  ref->nextRef = before;
  if (after)
    after->nextRef = ref.get();
  else
    overlay->firstRef = ref.get();
  if (before)
    before->prevRef = ref.get();
  if (m_renditionFlags & kSceneGraphInUse) {
    ref->sceneGraph = m_sceneGraph->createSceneGraph();
    ref->refFlags &= uint16_t(~OverlayRef::kInheritedSceneGraph);
  }
  return ref.get();
}

void HxSrRndBaseLocalRendition::unsyncOverlayWithViewport(uint64_t viewportId, ViewportRec* viewport,
                                                          uint64_t overlayId, OverlayRec* overlay)
{
  if (!viewport)
    viewport = findViewport(viewportId);
  if (!overlay)
    overlay = findOverlay(overlayId);
  if (!viewport || !overlay)
    return;
  auto it = overlay->viewportRefs.find(viewport->viewportId);
  if (it == overlay->viewportRefs.end())
    return;
  OverlayRef* ref = it->second;
  if (ref->prevRef)
    ref->prevRef->nextRef = ref->nextRef;
  else
    overlay->firstRef = ref->nextRef;
  if (ref->nextRef)
    ref->nextRef->prevRef = ref->prevRef;
  ref->prevRef = ref->nextRef = nullptr;
  // The reference may be destroyed when the viewport's map drops it below, so the current pointer,
  // the neighbours' links and the scene graph are dealt with first.
  if (m_currentOverlayRef == ref)
    m_currentOverlayRef = nullptr;
  dropSceneGraph(*ref);
  overlay->viewportRefs.erase(it);
  viewport->overlayRefs.erase(overlayId);
  internalOverlaysReorder(*viewport);
}

void HxSrRndBaseLocalRendition::onOverlayViewParamsOverride(uint64_t viewportId, uint64_t overlayId, bool override,
                                                            const HxSrVisViewParamsDef& def)
{
  OverlayRef* ref = syncOverlayWithViewport(viewportId, nullptr, overlayId, nullptr);
  if (!ref)
    return;
  ref->refFlags = override ? uint16_t(ref->refFlags | OverlayRef::kOwnViewParams)
                           : uint16_t(ref->refFlags & ~OverlayRef::kOwnViewParams);
  // Switching the override off leaves the stored parameters in place, but viewParamsOf() then goes
  // back to those of the viewport.
  if (override)
    ref->viewParams = def;
  if (overlayId != kNoId)
    invalidateOverlay(overlayId, nullptr);
}

const HxSrVisViewParamsDef& HxSrRndBaseLocalRendition::viewParamsOf(const OverlayRef& ref)
{
  return (ref.refFlags & OverlayRef::kOwnViewParams) ? ref.viewParams : ref.viewport->viewParams;
}

void HxSrRndBaseLocalRendition::onPartialUpdateList(uint64_t viewportId, uint64_t overlayId, const uint64_t* ids,
                                                    uint32_t count)
{
  OverlayRef* ref = syncOverlayWithViewport(viewportId, nullptr, overlayId, nullptr);
  if (!ref)
    return;
  ref->ownList.clear();
  // The array is borrowed, not copied: the caller must keep it alive until another list or a
  // direct invocation takes its place. Direct access is dropped so that only one source of
  // metafiles remains.
  ref->metafileList = ids;
  ref->metafileCount = count;
  ref->dropDirectAccess();
}

void HxSrRndBaseLocalRendition::onPartialUpdateDirectInvocation(HxSrVisDirectRenderPartialUpdateInvocation* invocation,
                                                                HxSrVisRenderDataDirectAccessor* accessor)
{
  if (!invocation)
    return;
  OverlayRef* ref = syncOverlayWithViewport(invocation->viewportId(), nullptr, invocation->overlayId(), nullptr);
  if (!ref)
    return;
  // The reverse of onPartialUpdateList(): both the borrowed and the own list are emptied before
  // the invocation and its accessor take over.
  ref->metafileList = nullptr;
  ref->metafileCount = 0;
  ref->ownList.clear();
  if (ref->directInvocation.get() != invocation)
    ref->directInvocation = invocation;
  ref->directAccessor = accessor;
}

bool HxSrRndBaseLocalRendition::queryPartialUpdateDirectInvocation(
    uint64_t viewportId, uint64_t overlayId, HxSmartPtr<HxSrVisDirectRenderPartialUpdateInvocation>& result)
{
  if (m_processingDevice) {
    // A temporary on the stack is enough to put the question to the device; a counted object is
    // created only when it answers true. Otherwise result is left as the caller passed it.
    HxSrVisStaticDirectRenderPartialUpdateInvocation asked(viewportId, overlayId);
    if (m_processingDevice->queryRenderAbort(&asked, false))
      result = HxRxObjectImpl<HxSrVisDirectRenderPartialUpdateInvocation>::createObject(viewportId, overlayId);
  }
  return result.get() != nullptr;
}

void HxSrRndBaseLocalRendition::onOverlayExtentsOverride(uint64_t viewportId, uint64_t overlayId,
                                                         const HxSrVisExtentsDef& def)
{
  OverlayRef* ref = syncOverlayWithViewport(viewportId, nullptr, overlayId, nullptr);
  if (!ref)
    return;
  ref->overlayExtents = def;
  ViewportRec* viewport = ref->viewport;
  // Summed again from every overlay in the viewport, since adding to the old total would keep the
  // part this overlay covered before.
  viewport->extents = HxSrVisExtentsDef();
  for (auto& [id, each] : viewport->overlayRefs)
    viewport->extents += each->overlayExtents;
}

void HxSrRndBaseLocalRendition::onMetafileOrderChanged(uint64_t viewportId, uint64_t overlayId, const uint64_t* ids,
                                                       uint32_t count)
{
  // In own-id mode the list is built by the positional overload below instead. A reference with a
  // scene graph is left alone too, as its content does not come from a list.
  if (m_renditionFlags & kOwnIdMode)
    return;
  OverlayRef* ref = syncOverlayWithViewport(viewportId, nullptr, overlayId, nullptr);
  if (!ref || ref->sceneGraph)
    return;
  ref->ownList.clear();
  ref->metafileList = ids;
  ref->metafileCount = count;
  ref->dropDirectAccess();
  invalidateOverlayLights(ref);
}

void HxSrRndBaseLocalRendition::onMetafileOrderChanged(uint64_t viewportId, uint64_t overlayId, uint32_t position,
                                                       uint32_t removed, const uint64_t* ids, uint32_t inserted)
{
  OverlayRef* ref = syncOverlayWithViewport(viewportId, nullptr, overlayId, nullptr);
  if (!ref)
    return;
  if (ref->sceneGraph) {
    ref->metafileList = nullptr;
    ref->metafileCount = 0;
    ref->ownList.clear();
    ref->dropDirectAccess();
    // An inherited scene graph is not edited through this reference; only a graph of its own takes
    // the change.
    if (!(ref->refFlags & OverlayRef::kInheritedSceneGraph))
      editSceneGraphStreams(*ref, position, removed, ids, inserted);
    if (overlayId != kNoId)
      invalidateOverlay(overlayId, nullptr);
  } else if (m_renditionFlags & kOwnIdMode) {
    std::vector<uint64_t>& list = ref->ownList;
    // Summed in 64 bits so that it cannot wrap: position 0xFFFFFFFF with 1 removed would be 0 in
    // 32 bits and pass. The check comes before any change, so the list is intact when this throws.
    if (uint64_t(position) + removed > list.size())
      throw HxError_InvalidIndex();
    list.erase(list.begin() + position, list.begin() + position + removed);
    list.insert(list.begin() + position, ids, ids + inserted);
    // Only the inserted words are translated, as the rest already hold addresses from earlier
    // calls.
    implicateDisplayListIds(list.data() + position, inserted);
    // Taken anew after each edit, because the insert may have moved the vector's storage.
    ref->metafileList = list.data();
    ref->metafileCount = uint32_t(list.size());
    ref->dropDirectAccess();
  }
  invalidateOverlayLights(ref);
}

// Presentation of a frame: which parts of the surface are invalid, the overlays in
// presentation order, each overlay's viewports, and each viewport's metafile list decoded
// into calls of the metafile reader.
#include "base/HxSrRndBaseLocalRendition.h"
#include "base/HxSrVisStaticDirectRenderPartialUpdateInvocation.h"
#include "base/HxSrRndMetafilesListRenderingInvocation.h"
#include "base/HxSrRndMetafilesReaderRenderDataInvoke.h"
#include "base/HxSrRndNestLevelProc.h"
#include "base/HxSrRndSgTraverserInvocation.h"

#include "geometry/HxSrVisCamera.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "paths/HxSrRndSgPathsManager.h"
#include "queries/HxSrRndSgCameraQueryBuilder.h"
#include "srvis/HxSrVisFrameSlice.h"
#include "srvis/HxSrVisRenderAbort.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "traversal/HxSrRndSgTraverseFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetafileParser.h"
#include "format/SrVisError.h"
#include "insertion/HxSrVisWrValueTypes.h"
#include "kit/HxError.h"
#include "persistence/HxSrVisRenderDataInvoke.h"
#include "state/HxSrRndRectanglesMerger.h"
#include "state/HxSrRndRenderStateManager.h"

namespace {
// Display flag of a metafile that contains others, drawn part by part in by-object passes.
constexpr uint16_t kCompositeMetafile = 0x1000;

// Hands a decoded display stream to the rendition and its reader, one call per word group,
// one level of list presentation down for its lifetime.
class HxSrRndMetafilesListPresentationContext : public HxSrRndMetafilesReaderRenderDataInvoke,
                                                public HxSrRndNestLevelProc
{
public:
  using MetafileSink = std::function<bool(uint64_t)>;
  HxSrRndMetafilesListPresentationContext(HxSrRndBaseLocalRendition& rendition, HxSrRndMetafileReaderIface* reader,
                                          MetafileSink sink)
      : HxSrRndMetafilesReaderRenderDataInvoke(reader), HxSrRndNestLevelProc(rendition), m_sink(std::move(sink))
  {}

  bool incomeMetafile(uint64_t displayId) override { return m_sink(displayId); }
  bool incomeFade(int64_t kind, bool on) override
  {
    if (kind == 1 || kind == 2)
      m_rendition.fadingChanged(uint32_t(kind), on);
    return HxSrRndMetafilesReaderRenderDataInvoke::incomeFade(kind, on);
  }
  bool incomeSelectionID(uint64_t id) override
  {
    m_rendition.setSelectionID(id, nullptr, -1);
    return true;
  }

private:
  MetafileSink m_sink;
};
} // namespace

bool HxSrRndBaseLocalRendition::computeSurfaceInvalidationData(SurfaceInvalidateData& data) const
{
  if (!redrawsInvalidOnly()) {
    data.wholeSurface = true;
    return true;
  }
  bool appendedToExisting = false;
  for (OverlayRec* overlay = m_firstOverlayInOrder; overlay; overlay = overlay->nextInOrder) {
    if (overlay->overlayFlags & (OverlayRec::kInvalid | OverlayRec::kSetChanged)) {
      data.rects = HxArray<HxGsDCRect>();
      data.wholeSurface = true;
      break;
    }
    if (overlay->invalidRects.isEmpty())
      continue;
    appendedToExisting = appendedToExisting || !data.rects.isEmpty();
    for (const HxGsDCRect& rect : overlay->invalidRects)
      data.rects.push_back(rect);
  }
  if (appendedToExisting)
    data.rects =
        HxSrRndRectanglesMerger<HxGsDCRectRectanglesMergerClient>(HxGsDCRectRectanglesMergerClient(data.rects)).proc();
  return data.wholeSurface || !data.rects.isEmpty();
}

void HxSrRndBaseLocalRendition::presentSurface()
{
  SurfaceInvalidateData data;
  if (!computeSurfaceInvalidationData(data))
    return;
  m_frameAborted = false;
  m_nestingCutReported = false;
  presentOverlays();
  if (!(m_surfaceDef.flags & 0x1))
    clear(data);
  blitOverlays(data);
  // The client may give up the frame as a whole, besides any of its viewports.
  if (m_processingDevice)
    if (const HxSrVisRenderAbort* abort = m_processingDevice->queryRenderAbort(nullptr, false);
        abort && abort->isAborted())
      m_frameAborted = true;
  // An aborted frame leaves its overlays to be drawn whole by the next one.
  if ((m_renditionFlags & kSceneGraphInUse) && !m_frameAborted)
    for (auto& [id, overlay] : m_overlays)
      overlay->overlayFlags &= ~OverlayRec::kInvalid;
}

void HxSrRndBaseLocalRendition::presentOverlays()
{
  for (OverlayRec* overlay = m_firstOverlayInOrder; overlay; overlay = overlay->nextInOrder) {
    if (!(overlay->def.flags & HxSrVisOverlayDef::kVisible))
      continue;
    bool drawnOnSurface = (m_renditionFlags & kSingleOverlayMutation) && (overlay->overlayFlags & 0x12) == 0x2;
    if (!drawnOnSurface)
      presentOverlay(overlay);
  }
}

void HxSrRndBaseLocalRendition::constructOverlayPresentationContext(OverlayPresentationContext& context,
                                                                    OverlayRec* overlay,
                                                                    const HxArray<HxGsDCRect>* rects,
                                                                    uint32_t value) const
{
  context.overlay = overlay;
  context.value = value;
  context.rects = rects ? rects : &context.ownRects;
}

void HxSrRndBaseLocalRendition::blitOverlays(const SurfaceInvalidateData& data)
{
  OverlayPresentationContext context;
  blitOverlays(context, data);
}

void HxSrRndBaseLocalRendition::blitOverlays(OverlayPresentationContext& context, const SurfaceInvalidateData& data)
{
  constructOverlayPresentationContext(context, nullptr, &data.rects, 0);
  for (OverlayRec* overlay = m_firstOverlayInOrder; overlay; overlay = overlay->nextInOrder) {
    if (!(overlay->def.flags & HxSrVisOverlayDef::kVisible))
      continue;
    context.overlay = overlay;
    blitOverlay(context, data);
  }
}

void HxSrRndBaseLocalRendition::presentViewports(OverlayRec* overlay)
{
  OverlayPresentationContext context;
  constructOverlayPresentationContext(context, overlay, &overlay->invalidRects, 0);
  presentViewports(context);
}

void HxSrRndBaseLocalRendition::presentViewports(OverlayPresentationContext& context)
{
  OverlayRec* overlay = context.overlay;
  if (!overlay)
    return;
  for (OverlayRef* ref = overlay->firstRef; ref; ref = ref->nextRef) {
    if (!(ref->viewport->viewportFlags() & ViewportRec::kVisible))
      continue;
    HxGsDCRect rect;
    if (!computeClippedViewport(ref, rect))
      continue;
    // A client that has given this drawing up already gets nothing drawn for it.
    if (const HxSrVisRenderAbort* abort = queryRenderAbort(*ref); abort && abort->isAborted()) {
      m_frameAborted = true;
      continue;
    }
    // A viewport chooses its own branches; the next one starts from those in force before it.
    const CurrentOverlayScope scope(*this, ref);
    presentViewport(context, ref, rect);
  }
}

// With own ids the reference's camera places the viewport and clips it to the surface, so
// that one wholly off the surface is not drawn and one partly off is drawn in the part that
// shows. Otherwise the viewport's normalized corners give it: x mirrored when x1 > x2, rows
// counted downward.
bool HxSrRndBaseLocalRendition::computeClippedViewport(const OverlayRef* ref, HxGsDCRect& rect) const
{
  if (!(m_renditionFlags & kOwnIdMode)) {
    viewportWindowRect(*ref->viewport, rect);
    return true;
  }
  // A device that gave no surface rectangle draws over the whole output window.
  HxGsDCRect surface = m_surfaceDef.deviceRect;
  if (surface.m_min.x == surface.m_max.x || surface.m_min.y == surface.m_max.y) {
    surface.m_min = {0, m_outputHeight};
    surface.m_max = {m_outputWidth, 0};
  }
  const double* c = ref->viewport->def.corners;
  HxSrVisCameraClipDef clip;
  clip.normalizedRect = {c[0], c[1], c[2], c[3]};
  HxSrVisCamera camera;
  camera.setViewParams(viewParamsOf(*ref), false);
  camera.attachSurface(&surface);
  camera.attachClip(&clip);
  if (!camera.viewportRect(rect, true))
    return false;
  const int64_t minY = rect.m_min.y;
  rect.m_min.y = int64_t(m_outputHeight) - rect.m_max.y;
  rect.m_max.y = int64_t(m_outputHeight) - minY;
  return true;
}

void HxSrRndBaseLocalRendition::viewportWindowRect(const ViewportRec& viewport, HxGsDCRect& rect) const
{
  const double* c = viewport.def.corners;
  double left = c[0], right = c[2];
  if (c[0] > c[2]) {
    left = 1 - c[0];
    right = 1 - c[2];
  }
  double top = c[1], bottom = c[3];
  if (c[1] < c[3]) {
    top = 1 - c[1];
    bottom = 1 - c[3];
  }
  double w = m_outputWidth, h = m_outputHeight;
  rect.m_min.x = int64_t(std::trunc(left * w));
  rect.m_max.x = rect.m_min.x + int64_t(std::trunc((right - left) * w));
  rect.m_max.y = int64_t(h) - int64_t(std::trunc(top * h));
  rect.m_min.y = rect.m_max.y + int64_t(std::trunc((top - bottom) * h));
}

void HxSrRndBaseLocalRendition::presentViewport(OverlayPresentationContext& context, OverlayRef* ref,
                                                const HxGsDCRect& rect)
{
  ref->renderAbort = queryRenderAbort(*ref);
  prepareLayers(ref->viewport);
  beginHighlightingPass();
  struct PassEnd
  {
    HxSrRndBaseLocalRendition& rendition;
    OverlayRef& ref;
    ~PassEnd()
    {
      rendition.finalizeLayers();
      rendition.finalizeHighlightingPass();
      ref.renderAbort = nullptr; // the client's, valid for this presentation only
    }
  } passEnd{*this, *ref};
  // A scene graph wins over a direct accessor, which wins over a metafile list.
  if (ref->sceneGraph)
    presentSceneGraph(*ref, rect);
  else if (ref->directAccessor && ref->directInvocation)
    presentMetafilesListMultiPass(*ref->directInvocation, *ref->directAccessor);
  else
    presentMetafileList(*ref);
  finishMetafileList(*ref);
  m_presentation.hlRenderPass.flags |= HighlightingRenderPass::kPresentingList;
  presentExternalDrawables(ref);
  if (switchToNextHighlightingPass()) {
    // The recorded stream is played from a copy: playing may record again.
    std::vector<uint64_t> recorded = m_presentation.hlRenderPass.displayStream;
    secondHighlightingPass(context, recorded.data(), uint32_t(recorded.size()));
  }
}

void HxSrRndBaseLocalRendition::presentRecordedHighlightingPass(OverlayPresentationContext& context, OverlayRef* ref,
                                                                const std::vector<uint64_t>& words)
{
  if (words.empty())
    return;
  prepareLayers(ref->viewport);
  beginHighlightingPass();
  struct PassEnd
  {
    HxSrRndBaseLocalRendition& rendition;
    ~PassEnd()
    {
      rendition.finalizeLayers();
      rendition.finalizeHighlightingPass();
    }
  } passEnd{*this};
  m_presentation.hlRenderPass.flags &= ~HighlightingRenderPass::kHighlightingPass;
  m_presentation.hlRenderPass.flags |= HighlightingRenderPass::kPresentingList;
  enterSecondHighlightingPass();
  secondHighlightingPass(context, words.data(), uint32_t(words.size()));
}

// The streams of the scene graph inside the reference's view volume, in drawing order.
void HxSrRndBaseLocalRendition::presentSceneGraph(OverlayRef& ref, const HxGsDCRect& rect)
{
  HxSrVisCamera camera;
  camera.setViewParams(viewParamsOf(ref), false);
  camera.attachSurface(&m_surfaceDef.deviceRect);
  HxSrRndSgCameraQueryBuilder builder(nullptr, &camera, &rect);
  HxSrRndSgQuery* query = builder.query();
  auto filter = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(intersectionsFilter());
  uint32_t queryFlags = kSceneGraphQueryFlags;
  configureSceneGraphQuery(ref, queryFlags);
  // Nested metafiles met while drawing are culled by the query until the drawing ends.
  struct ActiveQuery
  {
    HxSrRndSgRef<HxSrRndSgQuery>& active;
    ~ActiveQuery() { active = HxSrRndSgRef<HxSrRndSgQuery>(); }
  } activeQuery{m_activeQuery};
  m_activeQuery = query;
  if (ref.renderAbort) {
    // Drawn as the solve meets the streams, so that the client can stop it part way.
    HxSrVisStaticDirectRenderPartialUpdateInvocation invocation(ref.viewport->viewportId, ref.overlayId);
    HxSrRndSgTraverserInvocation traverser(query, filter.get(), ref.sceneGraph, queryFlags);
    traverser.addRef(); // lives on the stack: never deleted through its count
    presentListPasses([this, &invocation, &traverser] {
      presentRenderData([&](HxSrVisRenderDataInvoke& context) { traverser.collectRenderData(invocation, context); });
    });
    return;
  }
  ref.sceneGraph->solveSceneGraph(query, queryFlags, filter.get());
  ref.metafileList = ref.sceneGraph->getRenderStream(&ref.metafileCount);
  presentMetafileList(ref);
}

// With an intersections pass in the render state, the solve queues the intersections of the
// streams that carry the pass's display flags.
HxSrRndSgTraverseFilter* HxSrRndBaseLocalRendition::intersectionsFilter() const
{
  const HxSrRndRenderState* state = renderStateManager ? renderStateManager->current() : nullptr;
  if (!state || !state->settings)
    return nullptr;
  const HxSrRndRenderSettings::Ptr& pass = state->settings->nextPass(HxSrRndRenderSettings::kMultiPassIntersections);
  if (!pass)
    return nullptr;
  return HxSrRndSgTraverseFilter::generateIntersectionsFilter(
      uint16_t(pass->intValue(HxSrRndRenderSettings::kMetafilesFilter)), true);
}

HxSrVisRenderAbort* HxSrRndBaseLocalRendition::queryRenderAbort(const OverlayRef& ref) const
{
  if (!m_processingDevice)
    return nullptr;
  HxSrVisStaticDirectRenderPartialUpdateInvocation asked(ref.viewport->viewportId, ref.overlayId);
  return m_processingDevice->queryRenderAbort(&asked, true);
}

// A stream of the presented reference's scene graph that it made itself (a union's joined
// members, intersection lines); null for any other word.
HxSrVisMetafileContainer* HxSrRndBaseLocalRendition::sceneGraphMadeStream(uint64_t address) const
{
  const HxSrRndSgSceneGraph* graph = m_currentOverlayRef ? m_currentOverlayRef->sceneGraph : nullptr;
  if (!graph || !graph->madeStream(address))
    return nullptr;
  return reinterpret_cast<HxSrRndSgStream*>(address);
}

HxSrVisMetafileContainer* HxSrRndBaseLocalRendition::sceneGraphStreamOfViewport(uint64_t viewportId,
                                                                                uint64_t address) const
{
  const ViewportRec* viewport = findViewport(viewportId);
  if (!viewport)
    return nullptr;
  for (const auto& [overlayId, ref] : viewport->overlayRefs)
    if (ref->sceneGraph && ref->sceneGraph->madeStream(address))
      return reinterpret_cast<HxSrRndSgStream*>(address);
  return nullptr;
}

bool HxSrRndBaseLocalRendition::renderAborted() const
{
  return m_currentOverlayRef && m_currentOverlayRef->renderAbort && m_currentOverlayRef->renderAbort->isAborted();
}

void HxSrRndBaseLocalRendition::presentExternalDrawables(const OverlayRef* ref)
{
  if (!m_presentation.externalDrawablesProc)
    return;
  const uint32_t saved = m_nestLevel;
  m_nestLevel = 0;
  try {
    m_presentation.externalDrawablesProc(m_presentation.externalDrawablesData, ref->viewport->viewportId,
                                         ref->overlayId);
  } catch (...) {
    m_nestLevel = saved;
    throw;
  }
  m_nestLevel = saved;
}

void HxSrRndBaseLocalRendition::presentMetafileList(const OverlayRef& ref)
{
  HxSrVisStaticDirectRenderPartialUpdateInvocation invocation(ref.viewport->viewportId, ref.overlayId);
  HxSrRndMetafilesListRenderingInvocation list(ref.metafileList, ref.metafileCount);
  presentMetafilesListMultiPass(invocation, list);
}

void HxSrRndBaseLocalRendition::presentMetafilesListMultiPass(
    const HxSrVisDirectRenderPartialUpdateInvocation& invocation, HxSrVisRenderDataDirectAccessor& accessor)
{
  presentListPasses([this, &invocation, &accessor] {
    presentRenderData([&](HxSrVisRenderDataInvoke& context) { accessor.collectRenderData(invocation, context); });
  });
}

// The list, then the list passes of the render state in force over what the list recorded.
void HxSrRndBaseLocalRendition::presentListPasses(const std::function<void()>& presentList)
{
  using R = MetafileRenderPass;
  using H = HighlightingRenderPass;
  HxSrRndRenderSettings::Ptr listPass;
  if (renderStateManager && renderStateManager->current())
    listPass = renderStateManager->current()->settings->nextPass(HxSrRndRenderSettings::kMultiPassByList);
  m_presentation.mfRenderPass.clearRecording();
  if (listPass) {
    m_presentation.mfRenderPass.flags |= R::kListPass;
    m_presentation.mfRenderPass.listPassMask = uint16_t(listPass->intValue(HxSrRndRenderSettings::kMetafilesFilter));
  } else {
    m_presentation.mfRenderPass.flags = uint16_t(m_presentation.mfRenderPass.flags & ~R::kListPass);
    m_presentation.mfRenderPass.listPassMask = 0;
  }
  const uint16_t savedPresenting = m_presentation.hlRenderPass.flags & H::kPresentingList;
  m_presentation.hlRenderPass.flags |= H::kPresentingList;
  try {
    presentList();
  } catch (...) {
    m_presentation.hlRenderPass.flags =
        uint16_t((m_presentation.hlRenderPass.flags & ~H::kPresentingList) | savedPresenting);
    throw;
  }
  m_presentation.hlRenderPass.flags =
      uint16_t((m_presentation.hlRenderPass.flags & ~H::kPresentingList) | savedPresenting);
  if (m_presentation.mfRenderPass.flags & R::kListPass)
    storeMetafileForNextPass(m_presentation.mfRenderPass, nullptr, false, false);
  m_presentation.mfRenderPass.flags = uint16_t(m_presentation.mfRenderPass.flags & ~R::kListPass);
  m_presentation.mfRenderPass.listPassMask = 0;
  if (!listPass || m_presentation.mfRenderPass.displayStream.empty())
    return;
  std::vector<uint64_t> recorded = m_presentation.mfRenderPass.displayStream;
  uint32_t pushed = 0;
  for (HxSrRndRenderSettings* pass = listPass.get(); pass;
       pass = pass->nextPass(HxSrRndRenderSettings::kMultiPassByList).get()) {
    if (renderStateManager->pushRenderState(HxSrRndRenderSettings::kMultiPassByList, 0))
      ++pushed;
    presentMetafilesList(recorded.data(), uint32_t(recorded.size()));
  }
  while (pushed--)
    renderStateManager->popRenderState(0);
}

uint16_t HxSrRndBaseLocalRendition::currentPassMask() const
{
  return renderStateManager && renderStateManager->current()
             ? uint16_t(renderStateManager->current()->settings->intValue(HxSrRndRenderSettings::kMetafilesFilter))
             : uint16_t(1);
}

void HxSrRndBaseLocalRendition::presentMetafilesList(const uint64_t* words, uint32_t count)
{
  if (!words || !count)
    return;
  presentRenderData([words, count](HxSrVisRenderDataInvoke& context) { context.incomeDataStream(words, count); });
}

void HxSrRndBaseLocalRendition::presentRenderData(const std::function<void(HxSrVisRenderDataInvoke&)>& feed)
{
  // A device's metafiles may name each other in a cycle: nesting is cut at a depth no
  // drawing needs, before the stack runs out.
  if ((m_nestLevel & 0x00ffffffu) >= kMaxListNesting) {
    if (!m_nestingCutReported && m_processingDevice)
      m_processingDevice->emitWarning(
          "Nested metafiles are cut at a depth of 64: they may name each other in a cycle.");
    m_nestingCutReported = true;
    return;
  }
  const uint32_t savedNestLevel = m_nestLevel;
  const uint16_t passMask = currentPassMask();
  // A word that names no live container is skipped, as every reader of a list does.
  HxSrRndMetafilesListPresentationContext context(
      *this, metafileReader, [this, savedNestLevel, passMask](uint64_t address) {
        HxSrRndContainerRegistry::Handle entry = m_metafiles.byAddress(address);
        if (entry && entry->container)
          presentListMetafile(entry->container, savedNestLevel, passMask);
        else if (HxSrVisMetafileContainer* made = sceneGraphMadeStream(address))
          presentListMetafile(made, savedNestLevel, passMask);
        // A frame's slice that has drawn its share would only count the rest of the list.
        if (m_frameSlice && m_frameSlice->spent())
          return false;
        if (!renderAborted())
          return true;
        m_frameAborted = true;
        return false; // stops the list or the traversal
      });
  feed(context);
}

void HxSrRndBaseLocalRendition::presentUnlistedMetafile(HxSrVisMetafileContainer* container)
{
  if (!container)
    return;
  const uint16_t passMask = currentPassMask();
  HxSrRndNestLevelProc level(*this);
  presentListMetafile(container, level.savedNestLevel(), passMask);
}

void HxSrRndBaseLocalRendition::fadingChanged(uint32_t bits, bool on)
{
  m_presentation.layerProc.fadingMask =
      on ? uint8_t(m_presentation.layerProc.fadingMask | bits) : uint8_t(m_presentation.layerProc.fadingMask & ~bits);
}

// The fading kinds in force sit in the top byte of the nesting word; the reader fades by the
// weakest intensity of the kinds 1 and 2, scaled by kind 3, and never below 25.
void HxSrRndBaseLocalRendition::propagateFading()
{
  const uint32_t w = m_nestLevel;
  const uint32_t f = m_currentOverlayRef ? m_currentOverlayRef->viewport->fadingWord : 0x00ffffffu;
  const uint32_t f0 = f & 0xff, f1 = (f >> 8) & 0xff, f2 = (f >> 16) & 0xff;
  uint32_t intensity = 255;
  if ((w & (1u << 24)) && (w & (1u << 25)))
    intensity = std::min(f0, f1);
  else if (w & (1u << 24))
    intensity = f0;
  else if (w & (1u << 25))
    intensity = f1;
  if (w & (1u << 26))
    intensity = f2 * intensity / 255;
  if (metafileReader)
    metafileReader->setFadingAmount((w & 0xff000000u) != 0, 255 - std::max(intensity, 25u));
}

// One metafile of a list: the pass mask, the fading kinds, the branches and the selection
// style decide how (and whether) it is presented.
void HxSrRndBaseLocalRendition::presentListMetafile(HxSrVisMetafileContainer* container, uint32_t savedNestLevel,
                                                    uint16_t passMask)
{
  const uint16_t flags = container->displayFlags();
  if (!(flags & passMask))
    return;
  if (!isLayerVisible(container, m_currentOverlayRef ? m_currentOverlayRef->viewport->viewportId : kNoId))
    return;
  const uint32_t viewportKinds =
      m_currentOverlayRef ? (uint32_t(m_currentOverlayRef->viewport->fading.fading) >> 24) & 0xff : 0;
  const bool layerFaded =
      (m_presentation.layerProc.layerState & kHasLayers) &&
      ((m_presentation.layerProc.layerState & kFadedByLayer) || (m_presentation.layerProc.fadingMask & 0x1));
  uint32_t own = ((flags & 0x100) || (m_presentation.layerProc.fadingMask & 0x2) ? 2u : 0u) |
                 ((flags & 0x200) ? 4u : 0u) | (layerFaded ? 1u : 0u);
  // A metafile on layers of its own is faded by them alone, not by the layers of the one
  // around it.
  uint32_t enclosing = savedNestLevel >> 24;
  if (m_presentation.layerProc.layerState & kHasLayers)
    enclosing &= ~1u;
  uint32_t kinds = viewportKinds & (own | enclosing);
  if (kinds != (m_nestLevel >> 24)) {
    m_nestLevel = (m_nestLevel & 0x00ffffffu) | (kinds << 24);
    propagateFading();
  }
  const bool nested = (savedNestLevel & 0x00ffffffu) != 0 || (flags & 0x8);
  if (nested) {
    presentNestedListMetafile(container);
    return;
  }
  // The metafile's stream properties name its branches, unless the reader chose its own.
  if (!m_presentation.hlBranchProc.hasBranch)
    m_presentation.hlBranchProc.current = streamBranch(container, HxSrVisPropertyDef::kHighlightBranch);
  if (!m_presentation.vsBranchProc.hasBranch)
    m_presentation.vsBranchProc.current = streamBranch(container, HxSrVisPropertyDef::kVisibilityBranch);
  Branch hl = m_presentation.hlBranchProc.current;
  Branch vs = m_presentation.vsBranchProc.current;
  uint32_t b = 0;
  if (hl)
    b |= (stateBranchHasMarkers(hl) ? 0x1u : 0u) | (stateBranchIsEmpty(hl) ? 0x4u : 0u);
  if (vs)
    b |= (stateBranchHasMarkers(vs) ? 0x2u : 0u) | (stateBranchIsEmpty(vs) ? 0x8u : 0u);
  if (b & 0x8)
    return; // an empty visibility branch hides the whole metafile
  if ((flags & 0x2) || (b & 0x4))
    b |= 0x10;
  if (b & 0x11) {
    uint32_t style = (hl && (b & 0x5)) ? stateBranchStyle(hl) : streamSelectionStyle(container);
    const HxSrRndHighlightingStyle* current = readerState ? readerState->highlightingStyle : nullptr;
    if (style != (current ? current->index : 0))
      mfSwitchSelectionStyle(style, kSwitchToOther);
  }
  if (readerState && (readerState->displayFlags & HxSrRndReaderState::kExploded))
    markRemovedSubStreams(container);
  // A metafile highlighted by its own flag or branch is drawn highlighted by itself; the
  // highlighting of the list around it stays as it was.
  const bool ownHighlight = (b & 0x10) && metafileReader && !metafileReader->highlighted();
  const bool withMarkers = (b & 0x3) || m_unionWithRemovedParts;
  if (!ownHighlight) {
    presentMetafile(container, true, b & 0x10, withMarkers);
    return;
  }
  metafileReader->setHighlight(true);
  struct Unhighlight
  {
    HxSrRndMetafileReaderIface& reader;
    ~Unhighlight() { reader.setHighlight(false); }
  } unhighlight{*metafileReader};
  presentMetafile(container, true, true, withMarkers);
}

// An empty highlighting child highlights the metafile whole, an empty visibility child
// hides it; a child with markers leaves the marked ranges to the reader, which draws the
// rest unhighlighted. The enclosing branches, highlighting and style are back afterwards.
void HxSrRndBaseLocalRendition::presentNestedListMetafile(HxSrVisMetafileContainer* container)
{
  StateBranchProc& hl = m_presentation.hlBranchProc;
  StateBranchProc& vs = m_presentation.vsBranchProc;
  struct KeepBranches
  {
    StateBranchProc& hl;
    StateBranchProc& vs;
    Branch hlCurrent, vsCurrent;
    ~KeepBranches()
    {
      hl.current = hlCurrent;
      vs.current = vsCurrent;
    }
  } keep{hl, vs, hl.current, vs.current};
  uint64_t owner = 0;
  if (hl.current || vs.current)
    streamIdProperty(container, HxSrVisPropertyDef::kOwner, owner);
  if (hl.current && !hl.hasBranch)
    setStateBranchChild(owner, hl);
  if (vs.current && !vs.hasBranch)
    setStateBranchChild(owner, vs);
  if (vs.current && isStateBranchEmpty(vs))
    return;
  const bool wasHighlighted = metafileReader && metafileReader->highlighted();
  bool highlighted = wasHighlighted;
  bool branchStyle = false;
  if (hl.current && isStateBranchEmpty(hl)) {
    highlighted = branchStyle = true;
  } else if (hl.current && hasStateBranchMarkers(hl)) {
    highlighted = false;
    branchStyle = true;
  }
  const HxSrRndHighlightingStyle* current = readerState ? readerState->highlightingStyle : nullptr;
  const uint32_t enclosingStyle = current ? current->index : 0;
  const uint32_t style = branchStyle ? stateBranchStyle(hl) : enclosingStyle;
  if (style != enclosingStyle)
    mfSwitchSelectionStyle(style, kSwitchToOther);
  const bool switchHighlight = metafileReader && highlighted != wasHighlighted;
  if (switchHighlight)
    metafileReader->setHighlight(highlighted);
  const bool withMarkers = (hl.current && hasStateBranchMarkers(hl)) || (vs.current && hasStateBranchMarkers(vs));
  presentMetafile(container, false, highlighted, withMarkers);
  if (switchHighlight)
    metafileReader->setHighlight(wasHighlighted);
  if (style != enclosingStyle)
    mfSwitchSelectionStyle(enclosingStyle, kSwitchToOther);
}

// Under exploded drawing a union stream may still hold the records of members taken out of
// it; the reader hides those parts while the flag is set.
void HxSrRndBaseLocalRendition::markRemovedSubStreams(const HxSrVisMetafileContainer* container)
{
  const HxSrRndSgStream* stream = sceneGraphStream(container);
  const bool removed = stream && m_sceneGraph->isUnionSubStreamRemoved(stream, 0);
  m_unionWithRemovedParts = removed ? stream : nullptr;
  if (removed)
    readerState->displayFlags |= HxSrRndReaderState::kRemovedUnionSubStreams;
  else
    readerState->displayFlags &= ~uint16_t(HxSrRndReaderState::kRemovedUnionSubStreams);
}

// The first flag (a metafile of the list itself, not one nested in another) is the GL
// rendition's; the other two go to the reader with the metafile.
void HxSrRndBaseLocalRendition::presentMetafile(HxSrVisMetafileContainer* container, bool, bool highlighted,
                                                bool withMarkers)
{
  using H = HighlightingRenderPass;
  const uint16_t displayFlags = container->displayFlags();
  if (displayFlags != m_presentation.mfRenderPass.lastDisplayFlags) {
    m_presentation.mfRenderPass.lastDisplayFlags = displayFlags;
    if (renderStateManager)
      renderStateManager->updateByObjectMultiPassApprovements();
  }
  if (metafileReader) {
    // A member whose data went into a union is drawn as its part of the union's stream.
    uint64_t& single = m_presentation.mfRenderPass.singleMetafile;
    HxSrVisMetafileContainer* played = single ? nullptr : unionStreamOfPurged(container);
    // One merged while the frame is drawn keeps its data until the frame ends: drawn by itself,
    // it is not picked out of a union stream that may hold thousands of others.
    if (played && m_sceneGraph->isPurgePending(sceneGraphStream(container)))
      played = nullptr;
    const uint64_t restriction = single;
    if (played)
      single = reinterpret_cast<uintptr_t>(container);
    else
      played = container;
    struct Restore
    {
      uint64_t& single;
      uint64_t value;
      ~Restore() { single = value; }
    } restore{single, restriction};
    m_presentation.mfRenderPass.setByObjectMultiPass(renderStateManager ? renderStateManager->current() : nullptr);
    if (m_presentation.mfRenderPass.flags & MetafileRenderPass::kByObjectSettingsHeld)
      presentMetafileMultiPass(played, highlighted, withMarkers);
    else
      metafileReader->playMetafile(played, highlighted, withMarkers);
  }
  // A metafile nested in another one is recorded with its parent.
  if ((displayFlags & 0x20) && (m_nestLevel & 0x00ffffffu) > 1)
    return;
  // The reader tells which metafiles its highlighting style keeps for the second pass.
  const bool kept = readerState && (readerState->displayFlags & HxSrRndReaderState::kHighlighted);
  if (kept && (m_presentation.hlRenderPass.flags & H::kHighlightingPass) &&
      (m_presentation.hlRenderPass.flags & H::kPresentingList))
    storeMetafileForNextPass(m_presentation.hlRenderPass, container, kept, true);
  if ((m_presentation.mfRenderPass.flags & MetafileRenderPass::kListPass) &&
      (displayFlags & m_presentation.mfRenderPass.listPassMask) == m_presentation.mfRenderPass.listPassMask)
    storeMetafileForNextPass(m_presentation.mfRenderPass, container, kept, true);
}

void HxSrRndBaseLocalRendition::MetafileRenderPass::setByObjectMultiPass(HxSrRndRenderState* state)
{
  const HxSrRndRenderSettings* first =
      state ? state->settings->nextPass(HxSrRndRenderSettings::kMultiPassByObject).get() : nullptr;
  if (!first) {
    releaseByObjectSettings();
    return;
  }
  // Settings with a pass id of their own carry the filter; otherwise the first pass does.
  const HxSrRndRenderSettings& owner = state->settings->passId() ? *state->settings : *first;
  const uint16_t mask = uint16_t(owner.intValue(HxSrRndRenderSettings::kMetafilesFilter));
  const bool approved = (lastDisplayFlags & mask) == mask;
  state->flags = approved ? uint16_t(state->flags | HxSrRndRenderState::kByObjectApproved)
                          : uint16_t(state->flags & ~HxSrRndRenderState::kByObjectApproved);
  // A state pushed as a pass of a chain starts none of its own.
  if (state->passId || !approved) {
    releaseByObjectSettings();
    return;
  }
  if ((flags & kByObjectSettingsHeld) && byObjectSettings == state->settings)
    return;
  byObjectSettings = state->settings;
  flags |= kByObjectSettingsHeld;
}

// The metafiles a composite metafile contains (its metafile-marker arrays and MetafileMarker
// records), by address.
std::set<uint64_t> HxSrRndBaseLocalRendition::compositeParts(const HxSrVisMetafileContainer& container) const
{
  std::set<uint64_t> parts;
  HxSrVisMetafileParser parser;
  parser.initialize(&container, (m_renditionFlags & kOwnIdMode) ? HxSrVisMetafileParser::kScheme1
                                                                : HxSrVisMetafileParser::kScheme0);
  auto field = [&parser]() -> const uint8_t* {
    const HxSrVisMetafileParser::VarState& step = parser.nextStep(HxSrVisMetafileParser::kNextItem);
    if (step.kind <= 0)
      hxSrVisFailIndex();
    return step.data;
  };
  for (;;) {
    const HxSrVisMetafileParser::VarState& record = parser.nextStep(HxSrVisMetafileParser::kNextRecord);
    if (record.recType == kMrNumTypes)
      break;
    if (record.recType == kMrMetafileMarker) {
      uint64_t part = 0;
      std::memcpy(&part, field(), sizeof part);
      if (part)
        parts.insert(part);
    } else if (record.recType == kMrEnableMarkerArray) {
      const uint8_t slot = *field();
      int32_t position = 0;
      std::memcpy(&position, field(), sizeof position);
      if (slot != 1 || position < 0)
        continue;
      if (uint32_t(position) >= container.numArrays())
        throw HxError_InvalidIndex();
      const HxSrVisArrayWrapper& array = container.array(uint32_t(position));
      if (array.dataSize() != HxSrVisArrayWrapper::kDs128)
        continue;
      const HxSrVisMarker* markers = array.dataAs<HxSrVisMarker>();
      for (uint32_t i = 0; i < array.count(); ++i)
        if (markers[i].marker)
          parts.insert(uint64_t(markers[i].marker));
    }
  }
  return parts;
}

namespace {
constexpr uint32_t kByObjectPass = HxSrRndRenderSettings::kMultiPassByObject;

bool startsByObjectChain(const HxSrRndRenderState& state)
{
  return bool(state.settings->nextPass(kByObjectPass));
}

// The first stacked state from the top whose layer is at most `layer`.
HxSrRndRenderState* firstAtOrBelow(const HxSrRndRenderStateManager& states, uint16_t layer)
{
  for (HxSrRndRenderState* state = states.current(); state; state = state->next)
    if (state->layer <= layer)
      return state;
  return nullptr;
}

// Stacks the passes of a by-object chain one after the other on layer 0. A layer-1 state on
// top (a highlighting or visual-style one) is taken off for each push and put back over the
// pass, so that it keeps drawing on top under its own pass of the same id; without one, the
// pass itself is put on layer 1 too. Leaving the scope unwinds the passes and puts the
// layer-1 state back as it was found.
class ByObjectPassStack
{
public:
  explicit ByObjectPassStack(HxSrRndRenderStateManager& states) : m_states(states) {}
  ByObjectPassStack(const ByObjectPassStack&) = delete;
  ByObjectPassStack& operator=(const ByObjectPassStack&) = delete;
  ~ByObjectPassStack()
  {
    const HxSrRndRenderState* layerState = firstAtOrBelow(m_states, 1);
    if (layerState && layerState->layer == 1 && layerState->passId)
      m_states.popRenderState(1);
    for (int i = 0; i < m_passes; ++i)
      m_states.popRenderState(0);
    if (m_saved.layer)
      pushOnLayerOne(m_saved);
  }

  void push(const HxSrRndRenderSettings::Ptr& pass)
  {
    HxSrRndRenderState* base = firstAtOrBelow(m_states, 0);
    HxSrRndRenderState* layerState = firstAtOrBelow(m_states, 1);
    if (layerState == base)
      layerState = nullptr;
    const HxSrRndRenderSettings::Ptr baseSettings = base ? base->settings : nullptr;
    if (layerState && startsByObjectChain(*layerState)) {
      // A pass of the layer state's own chain stands in for it; keep the state itself.
      if (!layerState->passId) {
        m_saved = *layerState;
        m_saved.next = nullptr;
      }
      m_states.popRenderState(1);
    }
    if (baseSettings && baseSettings->nextPass(kByObjectPass))
      m_states.pushPass(baseSettings, kByObjectPass, 0);
    else
      m_states.pushRenderState(pass, nullptr, 0);
    if (m_saved.layer)
      pushOnLayerOne(m_saved);
    else if (!layerState)
      pushOnLayerOne(passState(pass));
    ++m_passes;
  }

private:
  static HxSrRndRenderState passState(const HxSrRndRenderSettings::Ptr& pass)
  {
    HxSrRndRenderState state;
    state.settings = pass;
    state.renderMode.setFrom(pass->renderMode());
    state.layer = 1;
    state.passId = pass->passId();
    return state;
  }
  // A layer-1 state without a pass for the pass under it is skipped. The skip is settled at
  // once: the pops of the passes below must not be spent on it.
  void pushOnLayerOne(const HxSrRndRenderState& state)
  {
    if (!m_states.pushRenderState(&state))
      m_states.popRenderState(1);
  }

  HxSrRndRenderStateManager& m_states;
  HxSrRndRenderState m_saved; // the layer-1 state taken off; layer 0 while there is none
  int m_passes = 0;
};
} // namespace

// The metafile drawn under the state in force, then once under each pass of the chain, each
// stacked over the layer-0 state in force with any layer-1 state kept on top.
void HxSrRndBaseLocalRendition::presentMetafileMultiPass(HxSrVisMetafileContainer* container, bool highlighted,
                                                         bool withMarkers)
{
  uint64_t& single = m_presentation.mfRenderPass.singleMetafile;
  std::set<uint64_t>& excluded = m_presentation.mfRenderPass.excludedMetafiles;
  if ((container->displayFlags() & kCompositeMetafile) && !single) {
    // Each part in turn, lowest address first, while the others wait hidden.
    excluded = compositeParts(*container);
    struct Restore
    {
      uint64_t& single;
      std::set<uint64_t>& excluded;
      ~Restore()
      {
        single = 0;
        excluded.clear();
      }
    } restore{single, excluded};
    while (!excluded.empty()) {
      single = *excluded.begin();
      excluded.erase(excluded.begin());
      presentMetafileMultiPass(container, highlighted, true);
    }
    return;
  }
  // The chain stays with this metafile whatever a pass below comes to hold.
  const HxSrRndRenderSettings::Ptr chain = m_presentation.mfRenderPass.byObjectSettings;
  HxSrRndRenderStateManager& states = *renderStateManager;
  states.modeBits = uint16_t((states.modeBits & ~3u) | 1u);
  // The passes add to the metafile as the state in force draws it; they do not replace it.
  metafileReader->playMetafile(container, highlighted, withMarkers);
  {
    ByObjectPassStack stack(states);
    for (HxSrRndRenderSettings::Ptr pass = chain->nextPass(kByObjectPass); pass; pass = pass->nextPass(kByObjectPass)) {
      stack.push(pass);
      metafileReader->playMetafile(container, highlighted, withMarkers);
    }
  }
  states.modeBits = uint16_t((states.modeBits & ~3u) | 2u);
}

// Invalidation.
void HxSrRndBaseLocalRendition::invalidateOverlay(uint64_t overlayId, OverlayRec* record)
{
  if (!(m_renditionFlags & kSceneGraphInUse))
    return;
  if (!record && overlayId != kNoId)
    record = findOverlay(overlayId);
  if (!record)
    return;
  record->overlayFlags |= OverlayRec::kInvalid;
  for (OverlayRef* ref = record->firstRef; ref; ref = ref->nextRef)
    invalidateSelectionTexture(ref->viewport->viewportId);
}

void HxSrRndBaseLocalRendition::invalidateOverlays(uint64_t viewportId, ViewportRec* record)
{
  invalidateSelectionTexture(viewportId);
  if (!(m_renditionFlags & kSceneGraphInUse))
    return;
  if (!record && viewportId != kNoId)
    record = findViewport(viewportId);
  if (!record)
    return;
  for (auto& [overlayId, ref] : record->overlayRefs)
    if (overlayId != kNoId)
      invalidateOverlay(overlayId, nullptr);
}

// Only the overlays whose scene graphs draw the metafile change with it: the others keep
// their pictures under partial update.
void HxSrRndBaseLocalRendition::invalidateMetafileOverlays(const HxSrVisMetafileContainer* container)
{
  if (!(m_renditionFlags & kSceneGraphInUse))
    return;
  const HxSrRndSgStream* stream = sceneGraphStream(container);
  HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_sceneGraph.get()) : nullptr;
  if (!expand)
    return;
  std::set<const HxSrRndSgSceneGraph*> showing;
  auto collect = [&showing](const HxSrRndSgExpand* e) {
    for (const HxSrRndSgRender* r = e->m_firstRender; r; r = r->m_expandNext)
      showing.insert(r->m_sceneGraph);
  };
  // An exploded block reference is drawn by its members.
  collect(expand);
  if (expand->m_flags & HxSrRndSgExpand::kIntermediate)
    HxSrRndSgPathsManager::visitLeaves(expand, collect);
  // A stream no scene graph draws by itself can still be drawn inside another metafile.
  if (showing.empty()) {
    invalidateAllOverlays();
    return;
  }
  for (const TPtr<ViewportRec>& viewport : m_viewports)
    for (auto& [overlayId, ref] : viewport->overlayRefs)
      if (ref->sceneGraph && showing.count(ref->sceneGraph) && overlayId != kNoId)
        invalidateOverlay(overlayId, nullptr);
}

void HxSrRndBaseLocalRendition::invalidateAllOverlays()
{
  for (auto& [id, overlay] : m_overlays)
    overlay->overlayFlags |= OverlayRec::kInvalid;
}

void HxSrRndBaseLocalRendition::setOverlaysInvalidationStatus(bool status)
{
  if (!(m_renditionFlags & kSceneGraphInUse))
    return;
  for (auto& [id, overlay] : m_overlays)
    overlay->overlayFlags = status ? uint16_t(overlay->overlayFlags | OverlayRec::kInvalid)
                                   : uint16_t(overlay->overlayFlags & ~OverlayRec::kInvalid);
}

void HxSrRndBaseLocalRendition::invalidateOverlayLights(const OverlayRef* ref)
{
  OverlayRec* overlay = ref ? findOverlay(ref->overlayId) : nullptr;
  if (!overlay || !(overlay->def.flags & HxSrVisOverlayDef::kLightsDependOnContent))
    return;
  for (auto& [id, light] : ref->viewport->attachedLights.lights)
    updateLightRef(light.get());
  for (auto& [id, light] : ref->viewport->defaultLights.lights)
    updateLightRef(light.get());
}

void HxSrRndBaseLocalRendition::onSurfaceChanged(const HxSrVisSurfaceDef& def)
{
  m_surfaceDef = def;
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
}

void HxSrRndBaseLocalRendition::onSurfaceInvalidated()
{
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
}

void HxSrRndBaseLocalRendition::onPartialUpdateInvalidRects(uint64_t overlayId, const HxArray<HxGsDCRect>& rects,
                                                            bool invalid)
{
  OverlayRec* overlay = findOverlay(overlayId);
  if (!overlay)
    return;
  overlay->invalidRects = rects;
  overlay->overlayFlags = invalid ? uint16_t(overlay->overlayFlags | OverlayRec::kInvalid)
                                  : uint16_t(overlay->overlayFlags & ~OverlayRec::kInvalid);
}

// Factories.
OverlayRef* HxSrRndBaseLocalRendition::newOverlayRef(uint64_t overlayId, ViewportRec* viewport)
{
  return new OverlayRef(overlayId, viewport);
}
OverlayRec* HxSrRndBaseLocalRendition::newOverlayRec(uint64_t id, const HxSrVisOverlayDef& def)
{
  return new OverlayRec(id, def);
}
ViewportRec* HxSrRndBaseLocalRendition::newViewportRec(uint64_t id, const HxSrVisViewportDef& def)
{
  return new ViewportRec(id, def);
}
TextureRec* HxSrRndBaseLocalRendition::newTextureRec(uint64_t, const HxSrVisTextureDef& def)
{
  return new TextureRec(def);
}
MaterialRec* HxSrRndBaseLocalRendition::newMaterialRec(uint64_t, const HxSrVisMaterialDef& def)
{
  return new MaterialRec(def);
}
LightRec* HxSrRndBaseLocalRendition::newLightRec(uint64_t id, const HxSrVisLightDef& def)
{
  return new LightRec(id, def);
}
LightRef* HxSrRndBaseLocalRendition::newLightRef(LightRec* record, uint64_t viewportId, const HxSrVisLightDef& def,
                                                 uint32_t index, uint32_t overrideMask)
{
  return new LightRef(record, viewportId, def, index, overrideMask);
}

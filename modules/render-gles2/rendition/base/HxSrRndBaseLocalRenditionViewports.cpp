// Viewport events: adding, inserting and deleting viewports, and the per-viewport
// definitions that only need storing before the viewport is redrawn.
#include "base/HxSrRndBaseLocalRendition.h"

#include "kit/HxError.h"
#include "state/HxSrRndRenderSettings.h"

#include <algorithm>

// Keeps m_viewports, the ordered list of viewport records, in step with the device's viewport
// events. The event methods look a viewport up by id, do nothing if it is unknown, store the new
// definition and invalidate the viewport's overlays so that it is drawn with it. Insertion and
// deletion also tie the record to, or free it from, overlays, cameras and lights. The rs methods
// address viewports by list index instead and throw on an index out of range. The two sides meet
// in onViewportShadingModified, which passes the new shading on to the viewport's render settings.
const HxSrVisViewportClipDef* HxSrRndBaseLocalRendition::viewportClip(uint64_t id) const
{
  const ViewportRec* viewport = findViewport(id);
  return viewport ? &viewport->clip : nullptr;
}

ViewportRec* HxSrRndBaseLocalRendition::findViewport(uint64_t id) const
{
  for (const TPtr<ViewportRec>& viewport : m_viewports)
    if (viewport->viewportId == id)
      return viewport.get();
  return nullptr;
}

// Returns the position in the list, or ~0u for an unknown id, which callers have to test before
// indexing. A position holds only until a viewport is inserted or deleted before it.
uint32_t HxSrRndBaseLocalRendition::viewportListId(uint64_t id) const
{
  for (size_t i = 0; i < m_viewports.size(); ++i)
    if (m_viewports[i]->viewportId == id)
      return uint32_t(i);
  return ~0u;
}

void HxSrRndBaseLocalRendition::onViewportAdded(uint64_t id, const HxSrVisViewportDef& def)
{
  onViewportInserted(id, uint32_t(m_viewports.size()), def);
}

void HxSrRndBaseLocalRendition::onViewportInserted(uint64_t id, uint32_t index, const HxSrVisViewportDef& def)
{
  // An id that is already present is ignored, so ids stay unique and lookup by id has one answer.
  // An index equal to the list size is valid and appends, which is how onViewportAdded uses it.
  if (findViewport(id))
    return;
  if (index > m_viewports.size())
    throw HxError_InvalidIndex();
  TPtr<ViewportRec> record(newViewportRec(id, def));
  m_viewports.insert(m_viewports.begin() + index, record);
  // The record is synced with overlay 0 at once, so it has an overlay reference before its
  // overlays are invalidated.
  syncOverlayWithViewport(id, record.get(), 0, nullptr);
  linkViewportCamera(*record);
  invalidateOverlays(id, record.get());
}

void HxSrRndBaseLocalRendition::linkViewportCamera(ViewportRec& record)
{
  const double* c = record.def.corners;
  // The corners may come in either order, so they are sorted into minimum and maximum: corners
  // (0.8, 0.1) and (0.2, 0.9) give the rectangle 0.2, 0.1, 0.8, 0.9.
  record.cameraClip.normalizedRect = {std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]),
                                      std::max(c[1], c[3])};
  HxSrVisCamera& camera = record.camera;
  camera.setViewParams(record.viewParams, true);
  // The camera is handed addresses of members of the record and of the surface definition. Records
  // are held by pointer, so growth of the list does not move them. View parameters go through
  // setViewParams instead, which is why onViewportViewParamsModified calls it again.
  camera.attachSurface(&m_surfaceDef.deviceRect);
  camera.attachShading(&record.shading);
  camera.attachClip(&record.cameraClip);
  camera.attachExtents(&record.extents);
  if (!(m_renditionFlags & kOwnIdMode))
    return;
  // A viewport placed inside another follows that one's placement; naming itself places it
  // nowhere.
  const uint64_t parentId = record.def.viewportId;
  // The parent is looked up once, at insertion, so it has to be in the list already; otherwise the
  // camera gets no parent.
  if (parentId != 0 && parentId != record.viewportId)
    if (ViewportRec* parent = findViewport(parentId))
      camera.setParentCamera(&parent->camera);
  if (!(record.viewportFlags() & ViewportRec::kFollowsView))
    return;
  // The search runs from the end of the list, so the last viewport that shares its view and does
  // not itself follow one becomes the owner. That second condition also keeps the new record from
  // finding itself.
  for (auto it = m_viewports.rbegin(); it != m_viewports.rend(); ++it)
    if (((*it)->viewportFlags() & (ViewportRec::kSharesView | ViewportRec::kFollowsView)) == ViewportRec::kSharesView) {
      camera.setSiblingOwnerCamera(&(*it)->camera);
      return;
    }
}

void HxSrRndBaseLocalRendition::onViewportDeleted(uint64_t id)
{
  uint32_t index = viewportListId(id);
  if (index == ~0u)
    return;
  // This reference keeps the record alive through the clean-up and past its removal from the list.
  TPtr<ViewportRec> record = m_viewports[index];
  // Invalidation comes first, while the record still has its overlay references; the loop after it
  // takes them away.
  invalidateOverlays(id, record.get());
  // The loop takes the first reference each time instead of iterating, because unsyncing removes
  // the entry from the map. It ends only because that removal happens.
  while (!record->overlayRefs.empty())
    unsyncOverlayWithViewport(id, record.get(), record->overlayRefs.begin()->first, nullptr);
  for (auto& [lightId, ref] : record->attachedLights.lights) {
    finalizeLightRef(ref.get());
    // A light record keeps plain pointers to the references made for it, so this one has to be
    // taken out before clearing the map lets it go. The default lights below need only finalizing.
    if (ref->lightRec)
      ref->lightRec->refs.erase(ref.get());
  }
  for (auto& [key, ref] : record->defaultLights.lights)
    finalizeLightRef(ref.get());
  record->attachedLights.lights.clear();
  record->defaultLights.lights.clear();
  finalizeViewportRec(id, record.get());
  m_viewports.erase(m_viewports.begin() + index);
}

void HxSrRndBaseLocalRendition::onViewportVisibilityChanged(uint64_t id, bool visible)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->setFlag(ViewportRec::kVisible, visible);
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportSSAOChanged(uint64_t id, bool on)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->setFlag(ViewportRec::kAmbientOcclusion, on);
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportAntiAliasingChanged(uint64_t id, uint32_t value)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->antiAliasing = value;
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportViewParamsModified(uint64_t id, const HxSrVisViewParamsDef& def)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->viewParams = def;
    // The camera is told separately, as storing the definition in the record does not by itself
    // reach it.
    viewport->camera.setViewParams(def, true);
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportLineStylesModified(uint64_t id, const HxSrVisViewportLineStyleDef& def)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->lineStyle = def;
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportFadingModified(uint64_t id, const HxSrVisViewportFadingDef& def)
{
  ViewportRec* viewport = findViewport(id);
  if (!viewport)
    return;
  viewport->setFading(def);
  invalidateOverlays(id, viewport);
}

void HxSrRndBaseLocalRendition::onViewportLineweightsModified(uint64_t id, const HxSrVisViewportLineweightsDef& def)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->lineweights = def;
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportSectioningChanged(uint64_t id, const HxSrVisSectionDef& def)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->sectioning = def;
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportFogChanged(uint64_t id, const HxSrVisFogDef& def)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->fog = def;
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportClipModified(uint64_t id, const HxSrVisViewportClipDef& def)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->clip = def;
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportBackgroundChanged(
    uint64_t id, const std::shared_ptr<HxSrVisFlatMetafileContainer>& background)
{
  ViewportRec* viewport = findViewport(id);
  if (!viewport)
    return;
  // The reader lets go of what it holds for the background it drew (buffer objects, cached
  // lines), which would otherwise outlive the stream.
  finalizeStream(viewport->background.get());
  if (viewport->background != background)
    viewport->background = background;
  invalidateOverlays(id, viewport);
}

void HxSrRndBaseLocalRendition::onViewportAmbientLightChanged(uint64_t id, const HxSrVisMaterialColor& color)
{
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->ambientLight = color;
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportShadingModified(uint64_t id, const HxSrVisViewportShadingDef& def)
{
  uint32_t index = viewportListId(id);
  if (index == ~0u)
    return;
  // The shading has to be stored first, because rsApplyViewportRenderModeOverride reads it from
  // the record. The viewport is invalidated afterwards in any case, since that call returns early
  // when the settings do not take their mode from the viewport.
  m_viewports[index]->shading = def;
  rsApplyViewportRenderModeOverride(index);
  invalidateOverlays(id, m_viewports[index].get());
}

namespace {
const TPtr<ViewportRec>& viewportAt(const std::vector<TPtr<ViewportRec>>& viewports, uint32_t index)
{
  if (index >= viewports.size())
    throw HxError_InvalidIndex();
  return viewports[index];
}
} // namespace

uint64_t HxSrRndBaseLocalRendition::rsViewportId(uint32_t index) const
{
  return viewportAt(m_viewports, index)->viewportId;
}

uint32_t HxSrRndBaseLocalRendition::rsViewportFlags(uint32_t index) const
{
  const uint16_t f = viewportAt(m_viewports, index)->viewportFlags();
  // The first flag that matches decides the kind, with 0x4 before 0x1 before 0x2. The kinds are
  // even numbers, which leaves the lowest bit for visibility: a viewport with 0x1 but not 0x4
  // gives 6 when invisible and 7 when visible.
  uint32_t kind = (f & 0x4) ? 14 : (f & 0x1) ? 6 : (f & 0x2) ? 2 : 0;
  return kind + ((f & ViewportRec::kVisible) ? 1 : 0);
}

const HxSrRndRenderSettings::Ptr& HxSrRndBaseLocalRendition::rsViewportSettings(uint32_t index) const
{
  return viewportAt(m_viewports, index)->renderSettings;
}

bool HxSrRndBaseLocalRendition::rsIsViewportRenderModeOverride(uint32_t index) const
{
  // The flag has the opposite sense: an override is in force when the settings do not take their
  // render mode from the viewport.
  return !(rsViewportSettings(index)->ownFlags() & HxSrRndRenderSettings::kRenderModeFromViewport);
}

void HxSrRndBaseLocalRendition::rsSetViewportRenderModeOverride(uint32_t index, bool override)
{
  HxSrRndRenderSettings& settings = *rsViewportSettings(index);
  uint16_t flags = settings.ownFlags();
  // Only the flag changes here. With the override off, the mode is taken from the viewport's
  // shading the next time rsApplyViewportRenderModeOverride runs.
  settings.setOwnFlags(override ? uint16_t(flags & ~HxSrRndRenderSettings::kRenderModeFromViewport)
                                : uint16_t(flags | HxSrRndRenderSettings::kRenderModeFromViewport));
  if (settings.reactorDefault())
    settings.reactImpl();
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
}

void HxSrRndBaseLocalRendition::rsApplyViewportRenderModeOverride(uint32_t index)
{
  const ViewportRec& viewport = *viewportAt(m_viewports, index);
  HxSrRndRenderSettings& settings = *viewport.renderSettings;
  if (!(settings.ownFlags() & HxSrRndRenderSettings::kRenderModeFromViewport))
    return;
  const uint8_t* s = viewport.shading.flags;
  // The tests run in order: s[0] clear gives 0, s[1] set gives 2, s[3] clear gives 1. Otherwise
  // the base is 6 or 4 by s[2], less s[4], so with s[2] set and s[4] at 1 the mode is 5.
  int32_t mode = !s[0] ? 0 : s[1] ? 2 : !s[3] ? 1 : (s[2] ? 6 : 4) - s[4];
  settings.setForRenderMode(mode, kRSReactorsSkip);
  // The viewport's own shading is resolved on top of the settings just chosen for the mode, so
  // this has to follow setForRenderMode.
  settings.resolveByViewportDef(viewport.shading);
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
}

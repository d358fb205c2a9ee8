// Viewport events: adding, inserting and deleting viewports, and the per-viewport
// definitions that only need storing before the viewport is redrawn.
#include "base/HxSrRndBaseLocalRendition.h"

#include "kit/HxError.h"
#include "state/HxSrRndRenderSettings.h"

ViewportRec* HxSrRndBaseLocalRendition::findViewport(uint64_t id) const {
  for (const TPtr<ViewportRec>& viewport : m_viewports)
    if (viewport->viewportId == id) return viewport.get();
  return nullptr;
}

uint32_t HxSrRndBaseLocalRendition::viewportListId(uint64_t id) const {
  for (size_t i = 0; i < m_viewports.size(); ++i)
    if (m_viewports[i]->viewportId == id) return uint32_t(i);
  return ~0u;
}

void HxSrRndBaseLocalRendition::onViewportAdded(uint64_t id, const HxSrVisViewportDef& def) {
  onViewportInserted(id, uint32_t(m_viewports.size()), def);
}

void HxSrRndBaseLocalRendition::onViewportInserted(uint64_t id, uint32_t index, const HxSrVisViewportDef& def) {
  if (findViewport(id)) return;
  if (index > m_viewports.size()) throw HxError_InvalidIndex();
  TPtr<ViewportRec> record(newViewportRec(id, def));
  m_viewports.insert(m_viewports.begin() + index, record);
  syncOverlayWithViewport(id, record.get(), 0, nullptr);
  invalidateOverlays(id, record.get());
}

void HxSrRndBaseLocalRendition::onViewportDeleted(uint64_t id) {
  uint32_t index = viewportListId(id);
  if (index == ~0u) return;
  TPtr<ViewportRec> record = m_viewports[index];
  invalidateOverlays(id, record.get());
  while (!record->overlayRefs.empty())
    unsyncOverlayWithViewport(id, record.get(), record->overlayRefs.begin()->first, nullptr);
  for (auto& [lightId, ref] : record->attachedLights.lights) {
    finalizeLightRef(ref.get());
    if (ref->lightRec) ref->lightRec->refs.erase(ref.get());
  }
  for (auto& [key, ref] : record->defaultLights.lights) finalizeLightRef(ref.get());
  record->attachedLights.lights.clear();
  record->defaultLights.lights.clear();
  finalizeViewportRec(id, record.get());
  m_viewports.erase(m_viewports.begin() + index);
}

void HxSrRndBaseLocalRendition::onViewportVisibilityChanged(uint64_t id, bool visible) {
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->setFlag(ViewportRec::kVisible, visible);
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportSSAOChanged(uint64_t id, bool on) {
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->setFlag(ViewportRec::kAmbientOcclusion, on);
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportAntiAliasingChanged(uint64_t id, uint32_t value) {
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->antiAliasing = value;
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportViewParamsModified(uint64_t id, const HxSrVisViewParamsDef& def) {
  if (ViewportRec* viewport = findViewport(id)) {
    viewport->viewParams = def;
    invalidateOverlays(id, viewport);
  }
}

void HxSrRndBaseLocalRendition::onViewportShadingModified(uint64_t id, const HxSrVisViewportShadingDef& def) {
  ViewportRec* viewport = findViewport(id);
  if (!viewport) return;
  viewport->shading = def;
  HxSrRndRenderSettings& settings = *viewport->renderSettings;
  if (settings.ownFlags() & HxSrRndRenderSettings::kRenderModeFromViewport) {
    const uint8_t* s = def.flags;
    int32_t mode = !s[0] ? 0 : s[1] ? 2 : !s[3] ? 1 : (s[2] ? 6 : 4) - s[4];
    settings.setForRenderMode(mode, kRSReactorsSkip);
    settings.resolveByViewportDef(def);
    if (m_renditionFlags & kSceneGraphInUse) invalidateAllOverlays();
  }
  invalidateOverlays(id, viewport);
}

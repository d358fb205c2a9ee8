// Lights by id, their attachment to viewports, the viewports' default lights, and the
// packing of a lights branch into the blocks the shaders take.
#include "base/HxSrRndBaseLocalRendition.h"

#include "lights/HxSrRndLightsSorter.h"

// Rebuilds the branch's shader blocks and summary flags from its lights. Callers run it after
// changing a light or the set of lights, since the packed arrays are copies.
void HxSrRndBaseLocalRendition::syncViewportLightsBranch(LightsBranch& branch) const {
  uint32_t count = uint32_t(branch.lights.size());
  uint32_t limit = m_lightsLimits.getHardLimitedNumLights(count);
  std::vector<const LightRef*> byPosition;
  for (auto& [key, ref] : branch.lights) byPosition.push_back(ref.get());
  std::vector<uint32_t> order(count);
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  // The sort is by attachment index, but each light keeps its position in byPosition as its
  // identity: if positions 0 and 1 have indices 1 and 0, the sorter receives 1 and then 0.
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return byPosition[a]->index < byPosition[b]->index; });
  HxSrRndLightsSorter sorter;
  for (uint32_t position : order) sorter.addLight(byPosition[position]->light, position);
  sorter.updateLights(limit);

  const auto& united = sorter.result();
  branch.resize(uint32_t(united.size()));
  for (size_t j = 0; j < united.size(); ++j) {
    LightsBranch::Block packed{}, extended{};
    const HxSrRndLight* last = nullptr;
    uint32_t components = 0;
    for (const HxSrRndLightsSorter::Member& member : united[j].members) {
      // A zero weight ends the list of contributing members.
      if (member.weight == 0) break;
      last = &byPosition[member.index]->light;
      branch.sourceIndices[j] = member.index;
      ++components;
      // These slots are weighted sums: weights 0.75 and 0.25 over values 1 and 0 give 0.75. Slots
      // 8 to 10 below are added without weights.
      for (int i : {0, 1, 2, 4, 5, 6, 12, 13, 14, 15}) packed[i] += member.weight * last->block[i];
      for (int i : {8, 9, 10}) packed[i] += last->block[i];
    }
    if (!last) continue;
    // A block merged from several lights gets 2.0 here, a single light keeps its own value. Slots
    // 7 and 11, the extended block and the source index come from the last contributing member.
    packed[3] = components > 1 ? 2.0f : last->block[3];
    packed[7] = last->block[7];
    packed[11] = last->block[11];
    for (int i = 0; i < 16; ++i) extended[i] = last->extended[i];
    branch.packedLights[j] = packed;
    branch.extendedLights[j] = extended;
  }
  // Brings the arrays to the full limit, which the flag loop below runs over even when there are
  // fewer united lights.
  branch.resize(limit);
  branch.branchFlags = 0;
  for (uint32_t j = 0; j < limit; ++j) {
    // Blocks whose slot 3 is 0.5 or less add nothing to the branch flags.
    if (branch.packedLights[j][3] <= 0.5f) continue;
    if (branch.extendedLights[j][HxSrRndLight::kLimitsOn] > 0.5f) branch.branchFlags |= LightsBranch::kLimitsOn;
    if (branch.extendedLights[j][HxSrRndLight::kCastsShadows] > 0.5f)
      branch.branchFlags |= LightsBranch::kCastsShadows;
  }
}

// Default lights are keyed 0 to count - 1. A count of 0 changes only the on/off flag and leaves
// the existing lights in place.
void HxSrRndBaseLocalRendition::onViewportDefaultLightsChanged(uint64_t viewportId, bool on,
                                                               const HxSrVisLightDef* defs, uint32_t count) {
  ViewportRec* viewport = findViewport(viewportId);
  if (!viewport) return;
  viewport->setFlag(ViewportRec::kDefaultLighting, on);
  auto& lights = viewport->defaultLights.lights;
  if (count) {
    for (uint32_t j = 0; j < count; ++j) {
      auto it = lights.find(j);
      if (it != lights.end()) {
        HxSrVisLightDef current;
        it->second->light.copyToDef(current);
        uint32_t diff = hxSrRndDiffLightDefs(current, defs[j], false);
        // A difference of ~0u means the light cannot be patched by groups: its reference is
        // finalized and built anew below.
        if (diff != ~0u) {
          hxSrRndCopyLightGroups(defs[j], diff, current);
          it->second->light.setFromDef(current);
          updateLightRef(it->second.get());
          continue;
        }
        finalizeLightRef(it->second.get());
      }
      lights[j] = TPtr<LightRef>(newLightRef(nullptr, viewportId, defs[j], j, ~0u));
    }
    // Removes what is left of a longer earlier list, relying on the keys having no gaps: going
    // from 3 lights to 1 erases keys 1 and 2.
    for (uint64_t key = count; lights.count(key); ++key) {
      finalizeLightRef(lights[key].get());
      lights.erase(key);
    }
  }
  syncViewportLightsBranch(viewport->defaultLights);
  invalidateOverlays(viewportId, viewport);
}

void HxSrRndBaseLocalRendition::onViewportLightAttached(uint64_t viewportId, uint64_t lightId, uint32_t overrideMask,
                                                        const HxSrVisLightDef& def) {
  ViewportRec* viewport = findViewport(viewportId);
  auto record = m_lights.find(lightId);
  if (!viewport || record == m_lights.end()) return;
  auto& attached = viewport->attachedLights.lights;
  uint32_t index = 0;
  // One above the highest index in use, counting a reference about to be replaced, so a light
  // attached again moves to the end: with indices 0 and 1 it gets 2.
  for (auto& [id, ref] : attached) index = std::max(index, ref->index + 1);
  TPtr<LightRef> ref(newLightRef(record->second.get(), viewportId, def, index, overrideMask));
  auto old = attached.find(lightId);
  if (old != attached.end()) {
    finalizeLightRef(old->second.get());
    // The record's refs are plain pointers, so the old one is taken out before the assignment
    // below lets go of its reference.
    if (old->second->lightRec) old->second->lightRec->refs.erase(old->second.get());
  }
  attached[lightId] = ref;
  record->second->refs.insert(ref.get());
  syncViewportLightsBranch(viewport->attachedLights);
  invalidateOverlays(viewportId, viewport);
}

void HxSrRndBaseLocalRendition::detachLightRef(ViewportRec* viewport, uint64_t lightId) {
  auto& attached = viewport->attachedLights.lights;
  auto it = attached.find(lightId);
  if (it == attached.end()) return;
  // Held because the map entry is erased while the reference is still being unregistered.
  TPtr<LightRef> ref = it->second;
  finalizeLightRef(ref.get());
  if (ref->lightRec) ref->lightRec->refs.erase(ref.get());
  attached.erase(it);
  syncViewportLightsBranch(viewport->attachedLights);
  invalidateOverlays(viewport->viewportId, viewport);
}

void HxSrRndBaseLocalRendition::onViewportLightDetached(uint64_t viewportId, uint64_t lightId) {
  if (ViewportRec* viewport = findViewport(viewportId)) detachLightRef(viewport, lightId);
}

void HxSrRndBaseLocalRendition::onLightAdded(uint64_t id, const HxSrVisLightDef& def) {
  // Re-adding a live id detaches the old light from its viewports before it is replaced.
  if (m_lights.count(id)) onLightDeleted(id);
  m_lights[id] = TPtr<LightRec>(newLightRec(id, def));
}

// Applies the changed groups to the light itself, then to each viewport's copy except where that
// viewport overrides them.
void HxSrRndBaseLocalRendition::onLightModified(uint64_t id, uint32_t changeMask, const HxSrVisLightDef& def) {
  auto it = m_lights.find(id);
  if (it == m_lights.end()) return;
  LightRec* record = it->second.get();
  HxSrVisLightDef updated;
  record->light.copyToDef(updated);
  hxSrRndCopyLightGroups(def, changeMask, updated);
  record->light.setFromDef(updated);
  updateLightRec(id, record);
  // Iterates over a copy, so changes to refs during the loop cannot invalidate it.
  for (LightRef* ref : std::set<LightRef*>(record->refs)) {
    // Overridden groups are masked out: a change of 0x6 with override 0x2 leaves 0x4, and a result
    // of 0 leaves this viewport's light as it is.
    uint32_t effective = changeMask == ~0u ? ~0u & ~ref->overrideMask : changeMask & ~ref->overrideMask;
    if (!effective) continue;
    HxSrVisLightDef working;
    ref->light.copyToDef(working);
    hxSrRndCopyLightGroups(def, effective == ~0u ? ~0u : effective, working);
    ref->light.setFromDef(working);
    updateLightRef(ref);
    if (ViewportRec* viewport = findViewport(ref->viewportId)) {
      syncViewportLightsBranch(viewport->attachedLights);
      invalidateOverlays(viewport->viewportId, viewport);
    }
  }
}

void HxSrRndBaseLocalRendition::onLightDeleted(uint64_t id) {
  auto it = m_lights.find(id);
  if (it == m_lights.end()) return;
  TPtr<LightRec> record = it->second;
  finalizeLightRec(id, record.get());
  // Both branches take a reference out of refs, so begin() is read afresh on every turn. The
  // second handles references whose viewport is gone or no longer lists the light.
  while (!record->refs.empty()) {
    LightRef* ref = *record->refs.begin();
    ViewportRec* viewport = findViewport(ref->viewportId);
    if (viewport && viewport->attachedLights.lights.count(id))
      detachLightRef(viewport, id);
    else
      record->refs.erase(ref);
  }
  m_lights.erase(id);
}

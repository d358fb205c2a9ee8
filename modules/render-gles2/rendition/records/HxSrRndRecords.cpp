// Construction of the rendition's records, the choice of a viewport's lights branch and
// the union of extents.
#include "records/HxSrRndRecords.h"

#include <algorithm>
#include <cmath>

#include "kit/HxError.h"
#include "state/HxSrRndRenderSettings.h"

LightRef::LightRef(LightRec* record, uint64_t viewport, const HxSrVisLightDef& def, uint32_t idx, uint32_t mask)
    : viewportId(viewport), lightRec(record), overrideMask(record ? mask : ~0u), index(idx) {
  if (!record) {
    light.setFromDef(def);
    return;
  }
  HxSrVisLightDef working;
  record->light.copyToDef(working);
  hxSrRndCopyLightGroups(def, overrideMask, working);
  light.setFromDef(working);
}

void LightsBranch::resize(uint32_t count) {
  packedLights.resize(count, Block{});
  extendedLights.resize(count, Block{});
  sourceIndices.resize(count, ~0u);
}

ViewportRec::ViewportRec(uint64_t id, const HxSrVisViewportDef& d)
    : def(d), viewportId(id), renderSettings(std::make_shared<HxSrRndRenderSettings>(0, 1)) {
  setFlag(kAmbientOcclusion, true);
  viewParams.axes[0] = HxGeVector3d(1, 0, 0);
  viewParams.axes[1] = HxGeVector3d(0, 1, 0);
  viewParams.axes[2] = HxGeVector3d(0, 0, 1);
  // Until the device gives its view: a field of 1 by 1 looking down z at a point one unit
  // ahead, through a 51 mm lens.
  viewParams.values[0] = viewParams.values[1] = 1.0;
  viewParams.values[2] = 51.0;
  viewParams.secondPoint = HxGePoint3d(0, 0, 1);
  // The device's default fading: three intensities 0 and the flags byte 7.
  HxSrVisViewportFadingDef fadingDefault;
  fadingDefault.fading = 0x07000000;
  setFading(fadingDefault);
  shading.programId = kSrRndNoId;
  shading.visualStyleId = kSrRndNoId;
}

ViewportRec::~ViewportRec() = default;

LightsBranch& ViewportRec::lightsBranch(bool transformDefaultLights, bool forceDefault) {
  constexpr float kOff = 1e-8f;
  if (!(def.flags & kDefaultLighting) && !attachedLights.lights.empty() && !forceDefault) {
    if (attachedLights.packedLights.empty()) throw HxError_InvalidIndex();
    if (std::fabs(attachedLights.packedLights[0][3]) > kOff) return attachedLights;
  }
  if (transformDefaultLights) {
    const HxGeMatrix3d& view = viewParams.matrices[1];
    for (LightsBranch::Block& block : defaultLights.packedLights) {
      if (std::fabs(block[3]) <= kOff) break;
      for (int row = 0; row < 3; ++row) {
        double rtv = 0;  // (R^T v)[row]
        for (int k = 0; k < 3; ++k) rtv += view(k, row) * double(block[4 + k]);
        block[row] = float(rtv) - block[4 + row];
      }
    }
  }
  return defaultLights;
}

void ViewportRec::setFading(const HxSrVisViewportFadingDef& def) {
  fading = def;
  fadingWord = 0;
  for (int i = 0; i < 3; ++i) {
    uint32_t intensity = (uint32_t(def.fading) >> (8 * i)) & 0xff;
    fadingWord |= intensity << (8 * i);
    if (intensity != 255) fadingWord |= 1u << (24 + i);
  }
}

HxSrVisExtentsDef& operator+=(HxSrVisExtentsDef& a, const HxSrVisExtentsDef& b) {
  for (int i = 0; i < 2; ++i) {
    if (!b.extents[i].isValidExtents()) continue;
    if (!a.extents[i].isValidExtents())
      a.extents[i] = b.extents[i];
    else
      a.extents[i].addExt(b.extents[i]);
  }
  return a;
}

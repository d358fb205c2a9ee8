#include "persistence/HxSrVisViewportDefPersistence.h"

#include "gs/HxGsFiler.h"
#include "persistence/HxSrVisDefLoad.h"
#include "persistence/HxSrVisIdMap.h"
#include "persistence/HxSrVisMetafilePersistence.h"
#include "persistence/HxSrVisRenditionDefPersistence.h"

bool hxSrVisSaveViewportDef(HxGsFiler& filer, const HxSrVisViewportDef& def)
{
  filer.wrUInt16(def.flags);
  filer.wrUInt64(def.viewportId);
  return true;
}

bool hxSrVisLoadViewportDef(HxGsFiler& filer, HxSrVisViewportDef& def, const HxSrVisIdMap* idMap)
{
  return hxSrVisLoadDef(
      def, idMap,
      [&](HxSrVisViewportDef& d) {
        d.flags = filer.rdUInt16();
        d.viewportId = filer.rdUInt64();
      },
      hxSrVisLoadPostprocessViewportDef);
}

bool hxSrVisLoadPostprocessViewportDef(HxSrVisViewportDef& def, const HxSrVisIdMap& idMap)
{
  idMap.translate(kIdViewport, def.viewportId);
  return true;
}

bool hxSrVisSaveViewportLineStyleDef(HxGsFiler& filer, const HxSrVisViewportLineStyleDef& def)
{
  filer.wrInt32A(def.lineStyle);
  return true;
}

bool hxSrVisLoadViewportLineStyleDef(HxGsFiler& filer, HxSrVisViewportLineStyleDef& def)
{
  return hxSrVisLoadDef(def, [&](HxSrVisViewportLineStyleDef& d) { d.lineStyle = filer.rdInt32A(); });
}

bool hxSrVisSaveViewportFadingDef(HxGsFiler& filer, const HxSrVisViewportFadingDef& def)
{
  filer.wrInt32A(def.fading);
  return true;
}

bool hxSrVisLoadViewportFadingDef(HxGsFiler& filer, HxSrVisViewportFadingDef& def)
{
  return hxSrVisLoadDef(def, [&](HxSrVisViewportFadingDef& d) { d.fading = filer.rdInt32A(); });
}

bool hxSrVisSaveViewportLineweightsDef(HxGsFiler& filer, const HxSrVisViewportLineweightsDef& def)
{
  filer.wrByteArray(uint32_t(def.lineweights.size()), def.lineweights.data());
  filer.wrDouble(def.scale);
  return true;
}

bool hxSrVisLoadViewportLineweightsDef(HxGsFiler& filer, HxSrVisViewportLineweightsDef& def)
{
  return hxSrVisLoadDef(def, [&](HxSrVisViewportLineweightsDef& d) {
    d.lineweights = filer.rdByteArray();
    d.scale = filer.rdDouble();
  });
}

namespace {
// Bit 0 tells whether the first flag is set and bits 1 to 4 the other four, as older
// streams have them; the first flag's own value, when above 1, sits in bits 8 to 15 so
// that it cannot run into the others.
uint32_t packShadingFlags(const uint8_t flags[5])
{
  uint32_t packed = flags[0] ? 1u : 0u;
  for (int i = 1; i < 5; ++i)
    if (flags[i])
      packed |= 1u << i;
  if (flags[0] > 1)
    packed |= uint32_t(flags[0]) << 8;
  return packed;
}

void unpackShadingFlags(uint32_t packed, uint8_t flags[5])
{
  const uint8_t first = uint8_t(packed >> 8);
  flags[0] = first ? first : uint8_t(packed & 1u);
  for (int i = 1; i < 5; ++i)
    flags[i] = (packed >> i) & 1u;
}
} // namespace

bool hxSrVisSaveViewportShadingDef(HxGsFiler& filer, const HxSrVisViewportShadingDef& def)
{
  filer.wrUInt64(def.programId);
  filer.wrUInt64(def.visualStyleId);
  filer.wrUInt32(packShadingFlags(def.flags));
  filer.wrInt32A(def.mode);
  return true;
}

bool hxSrVisLoadViewportShadingDef(HxGsFiler& filer, HxSrVisViewportShadingDef& def, const HxSrVisIdMap* idMap)
{
  return hxSrVisLoadDef(
      def, idMap,
      [&](HxSrVisViewportShadingDef& d) {
        d.programId = filer.rdUInt64();
        d.visualStyleId = filer.rdUInt64();
        unpackShadingFlags(filer.rdUInt32(), d.flags);
        d.mode = filer.rdInt32A();
      },
      hxSrVisLoadPostprocessViewportShadingDef);
}

bool hxSrVisLoadPostprocessViewportShadingDef(HxSrVisViewportShadingDef& def, const HxSrVisIdMap& idMap)
{
  idMap.translate(kIdProgram, def.programId);
  idMap.translate(kIdVisualStyle, def.visualStyleId);
  return true;
}

namespace {
enum ClipFlags : uint16_t
{
  kClipOn = 0x1,
  kBorderOn = 0x2
};
} // namespace

namespace {
void saveRegion(HxGsFiler& filer, const HxSrVisViewportRegionDef& region)
{
  filer.wrUInt32(region.counts.size());
  for (uint32_t count : region.counts)
    filer.wrUInt32(count);
  filer.wrFloatArray(region.points.size(), region.points.getPtr());
}

void loadRegion(HxGsFiler& filer, HxSrVisViewportRegionDef& region)
{
  region.reset();
  // One value per loop, so a count larger than the data fails at the filer's end instead of
  // allocating ahead.
  for (uint32_t n = filer.rdUInt32(); n; --n)
    region.counts.push_back(filer.rdUInt32());
  for (float value : filer.rdFloatArray())
    region.points.push_back(value);
}
} // namespace

bool hxSrVisSaveViewportClipDef(HxGsFiler& filer, const HxSrVisViewportClipDef& def)
{
  filer.wrUInt16(uint16_t((def.clip ? kClipOn : 0) | (def.border ? kBorderOn : 0)));
  saveRegion(filer, def.clipRegion);
  filer.wrInt32A(int32_t(def.borderColor));
  filer.wrInt32B(def.borderWeight);
  saveRegion(filer, def.borderRegion);
  return true;
}

bool hxSrVisLoadViewportClipDef(HxGsFiler& filer, HxSrVisViewportClipDef& def)
{
  return hxSrVisLoadDef(def, [&](HxSrVisViewportClipDef& d) {
    const uint16_t flags = filer.rdUInt16();
    d.clip = flags & kClipOn;
    d.border = flags & kBorderOn;
    loadRegion(filer, d.clipRegion);
    d.borderColor = uint32_t(filer.rdInt32A());
    d.borderWeight = filer.rdInt32B();
    loadRegion(filer, d.borderRegion);
  });
}

bool hxSrVisSaveViewportData(HxGsFiler& filer, const HxSrVisViewportData& data)
{
  return hxSrVisSaveViewportDef(filer, data.def) && hxSrVisSaveViewParamsDef(filer, data.viewParams) &&
         hxSrVisSaveViewportLineStyleDef(filer, data.lineStyle) && hxSrVisSaveViewportFadingDef(filer, data.fading) &&
         hxSrVisSaveViewportLineweightsDef(filer, data.lineweights) &&
         hxSrVisSaveViewportShadingDef(filer, data.shading) && hxSrVisSaveViewportClipDef(filer, data.clip);
}

bool hxSrVisLoadViewportData(HxGsFiler& filer, HxSrVisViewportData& data, const HxSrVisIdMap* idMap)
{
  return hxSrVisLoadDef(
      data, idMap,
      [&](HxSrVisViewportData& d) {
        hxSrVisLoadViewportDef(filer, d.def, nullptr);
        hxSrVisLoadViewParamsDef(filer, d.viewParams);
        hxSrVisLoadViewportLineStyleDef(filer, d.lineStyle);
        hxSrVisLoadViewportFadingDef(filer, d.fading);
        hxSrVisLoadViewportLineweightsDef(filer, d.lineweights);
        hxSrVisLoadViewportShadingDef(filer, d.shading, nullptr);
        hxSrVisLoadViewportClipDef(filer, d.clip);
      },
      hxSrVisLoadPostprocessViewportData);
}

bool hxSrVisLoadPostprocessViewportData(HxSrVisViewportData& data, const HxSrVisIdMap& idMap)
{
  return hxSrVisLoadPostprocessViewportDef(data.def, idMap) &&
         hxSrVisLoadPostprocessViewportShadingDef(data.shading, idMap);
}

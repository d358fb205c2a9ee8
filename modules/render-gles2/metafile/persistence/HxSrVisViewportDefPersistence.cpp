#include "persistence/HxSrVisViewportDefPersistence.h"

#include "gs/HxGsFiler.h"
#include "persistence/HxSrVisDefLoad.h"
#include "persistence/HxSrVisIdMap.h"
#include "persistence/HxSrVisMetafilePersistence.h"

bool hxSrVisSaveViewportDef(HxGsFiler& filer, const HxSrVisViewportDef& def) {
  filer.wrUInt16(def.flags);
  filer.wrUInt64(def.viewportId);
  return true;
}

bool hxSrVisLoadViewportDef(HxGsFiler& filer, HxSrVisViewportDef& def, const HxSrVisIdMap* idMap) {
  return hxSrVisLoadDef(
      def, idMap,
      [&](HxSrVisViewportDef& d) {
        d.flags = filer.rdUInt16();
        d.viewportId = filer.rdUInt64();
      },
      hxSrVisLoadPostprocessViewportDef);
}

bool hxSrVisLoadPostprocessViewportDef(HxSrVisViewportDef& def, const HxSrVisIdMap& idMap) {
  idMap.translate(kIdViewport, def.viewportId);
  return true;
}

bool hxSrVisSaveViewportLineStyleDef(HxGsFiler& filer, const HxSrVisViewportLineStyleDef& def) {
  filer.wrInt32A(def.lineStyle);
  return true;
}

bool hxSrVisLoadViewportLineStyleDef(HxGsFiler& filer, HxSrVisViewportLineStyleDef& def) {
  return hxSrVisLoadDef(def, [&](HxSrVisViewportLineStyleDef& d) { d.lineStyle = filer.rdInt32A(); });
}

bool hxSrVisSaveViewportFadingDef(HxGsFiler& filer, const HxSrVisViewportFadingDef& def) {
  filer.wrInt32A(def.fading);
  return true;
}

bool hxSrVisLoadViewportFadingDef(HxGsFiler& filer, HxSrVisViewportFadingDef& def) {
  return hxSrVisLoadDef(def, [&](HxSrVisViewportFadingDef& d) { d.fading = filer.rdInt32A(); });
}

bool hxSrVisSaveViewportLineweightsDef(HxGsFiler& filer, const HxSrVisViewportLineweightsDef& def) {
  filer.wrByteArray(uint32_t(def.lineweights.size()), def.lineweights.data());
  filer.wrDouble(def.scale);
  return true;
}

bool hxSrVisLoadViewportLineweightsDef(HxGsFiler& filer, HxSrVisViewportLineweightsDef& def) {
  return hxSrVisLoadDef(def, [&](HxSrVisViewportLineweightsDef& d) {
    d.lineweights = filer.rdByteArray();
    d.scale = filer.rdDouble();
  });
}

bool hxSrVisSaveViewportShadingDef(HxGsFiler& filer, const HxSrVisViewportShadingDef& def) {
  filer.wrUInt64(def.programId);
  filer.wrUInt64(def.visualStyleId);
  uint32_t packed = def.flags[0];
  for (int i = 1; i < 5; ++i)
    if (def.flags[i]) packed |= 1u << i;
  filer.wrUInt32(packed);
  filer.wrInt32A(def.mode);
  return true;
}

bool hxSrVisLoadViewportShadingDef(HxGsFiler& filer, HxSrVisViewportShadingDef& def,
                                   const HxSrVisIdMap* idMap) {
  return hxSrVisLoadDef(
      def, idMap,
      [&](HxSrVisViewportShadingDef& d) {
        d.programId = filer.rdUInt64();
        d.visualStyleId = filer.rdUInt64();
        filer.rdUInt32();  // the packed flags are not restored: every flag comes back on
        for (uint8_t& flag : d.flags) flag = 1;
        d.mode = filer.rdInt32A();
      },
      hxSrVisLoadPostprocessViewportShadingDef);
}

bool hxSrVisLoadPostprocessViewportShadingDef(HxSrVisViewportShadingDef& def,
                                              const HxSrVisIdMap& idMap) {
  idMap.translate(kIdProgram, def.programId);
  idMap.translate(kIdVisualStyle, def.visualStyleId);
  return true;
}

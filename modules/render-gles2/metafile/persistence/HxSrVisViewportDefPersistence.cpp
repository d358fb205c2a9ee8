/*
 * Saves and loads the settings of a viewport, each part by its own functions and all seven
 * together as HxSrVisViewportData. The parts follow each other without marks between them, so the
 * chains of the save and the load must name them in the same order. The combined load gives its
 * parts null maps and translates their ids afterwards in one chained post-processing. Shading
 * flags are packed into one word, and clip regions are written as counts followed by points.
 */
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

// The map goes to hxSrVisLoadDef together with the post-processing, so the id is read as saved
// first and translated afterwards.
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

// Looks up the viewport's own id under the same type as the id of a metafile definition.
bool hxSrVisLoadPostprocessViewportDef(HxSrVisViewportDef& def, const HxSrVisIdMap& idMap)
{
  idMap.translate(kIdViewport, def.viewportId);
  return true;
}

bool hxSrVisSaveViewportLineStyleDef(HxGsFiler& filer, const HxSrVisViewportLineStyleDef& def)
{
  // Written in the filer's Int32A form, as the fading is below, so the loads use rdInt32A.
  filer.wrInt32A(def.lineStyle);
  return true;
}

bool hxSrVisLoadViewportLineStyleDef(HxGsFiler& filer, HxSrVisViewportLineStyleDef& def, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(def, [&](HxSrVisViewportLineStyleDef& d) { d.lineStyle = filer.rdInt32A(); });
}

// A line style holds no ids.
bool hxSrVisLoadPostprocessViewportLineStyleDef(HxSrVisViewportLineStyleDef&, const HxSrVisIdMap&)
{
  return true;
}

bool hxSrVisSaveViewportFadingDef(HxGsFiler& filer, const HxSrVisViewportFadingDef& def)
{
  filer.wrInt32A(def.fading);
  return true;
}

bool hxSrVisLoadViewportFadingDef(HxGsFiler& filer, HxSrVisViewportFadingDef& def, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(def, [&](HxSrVisViewportFadingDef& d) { d.fading = filer.rdInt32A(); });
}

// A fading holds no ids.
bool hxSrVisLoadPostprocessViewportFadingDef(HxSrVisViewportFadingDef&, const HxSrVisIdMap&)
{
  return true;
}

// The byte array carries its length, so a list of any size can be restored. For an empty list the
// length is 0 and data() may be null.
bool hxSrVisSaveViewportLineweightsDef(HxGsFiler& filer, const HxSrVisViewportLineweightsDef& def)
{
  filer.wrByteArray(uint32_t(def.lineweights.size()), def.lineweights.data());
  filer.wrDouble(def.scale);
  return true;
}

bool hxSrVisLoadViewportLineweightsDef(HxGsFiler& filer, HxSrVisViewportLineweightsDef& def, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(def, [&](HxSrVisViewportLineweightsDef& d) {
    d.lineweights = filer.rdByteArray();
    d.scale = filer.rdDouble();
  });
}

// Lineweights hold no ids.
bool hxSrVisLoadPostprocessViewportLineweightsDef(HxSrVisViewportLineweightsDef&, const HxSrVisIdMap&)
{
  return true;
}

namespace {
// Bits 1 to 4 of the saved word belong to the last four flags; the first flag is the word
// itself, so only its bits outside them can be told apart on load.
constexpr uint32_t kOtherShadingFlagBits = 0x1E;

// Flags 1 to 4 set the bit of their index when they are not zero, while flag 0 is merged in with
// its whole value. The flags 1, 0, 1, 0, 1 give 1 + 4 + 16 = 21.
uint32_t packShadingFlags(const uint8_t flags[5])
{
  uint32_t packed = flags[0];
  for (int i = 1; i < 5; ++i)
    if (flags[i])
      packed |= 1u << i;
  return packed;
}

void unpackShadingFlags(uint32_t packed, uint8_t flags[5])
{
  // The mask and the cast leave bits 0 and 5 to 7 for the first flag; from 21 it takes 1, and the
  // loop below finds bits 2 and 4.
  flags[0] = uint8_t(packed & ~kOtherShadingFlagBits);
  // These four come back as 0 or 1, whatever nonzero value was saved.
  for (int i = 1; i < 5; ++i)
    flags[i] = (packed >> i) & 1u;
}
} // namespace

// Writes the two ids, then the packed flags, then the mode; the load unpacks the flags at the same
// place.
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

// The two ids are looked up under different types, so equal numbers can have different
// translations.
bool hxSrVisLoadPostprocessViewportShadingDef(HxSrVisViewportShadingDef& def, const HxSrVisIdMap& idMap)
{
  idMap.translate(kIdProgram, def.programId);
  idMap.translate(kIdVisualStyle, def.visualStyleId);
  return true;
}

namespace {
// Bits of the word that opens a saved clip. The load tests these two and ignores the others.
enum ClipFlags : uint16_t
{
  kClipOn = 0x1,
  kBorderOn = 0x2
};
} // namespace

namespace {
// Writes the number of counts, then each count as a value of its own, then the points as one float
// array with its own length. An empty region gives two zero lengths.
void saveRegion(HxGsFiler& filer, const HxSrVisViewportRegionDef& region)
{
  filer.wrUInt32(region.counts.size());
  for (uint32_t count : region.counts)
    filer.wrUInt32(count);
  filer.wrFloatArray(region.points.size(), region.points.getPtr());
}

void loadRegion(HxGsFiler& filer, HxSrVisViewportRegionDef& region)
{
  // The loops below append, so without the reset a region that already held values would keep them
  // in front of the loaded ones.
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
  // Both regions are written whatever these flags say, so the load reads both as well.
  filer.wrUInt16(uint16_t((def.clip ? kClipOn : 0) | (def.border ? kBorderOn : 0)));
  saveRegion(filer, def.clipRegion);
  // The casts here and in the load keep the 32 bits: 0xFF000000 is written as -16777216 and comes
  // back as 0xFF000000.
  filer.wrInt32A(int32_t(def.borderColor));
  filer.wrInt32B(def.borderWeight);
  saveRegion(filer, def.borderRegion);
  return true;
}

bool hxSrVisLoadViewportClipDef(HxGsFiler& filer, HxSrVisViewportClipDef& def, const HxSrVisIdMap*)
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

// A clip holds no ids.
bool hxSrVisLoadPostprocessViewportClipDef(HxSrVisViewportClipDef&, const HxSrVisIdMap&)
{
  return true;
}

// The order of this chain is the saved form of a viewport. A part that answers false ends it, and
// what was written before stays in the filer.
bool hxSrVisSaveViewportData(HxGsFiler& filer, const HxSrVisViewportData& data)
{
  return hxSrVisSaveViewportDef(filer, data.def) && hxSrVisSaveViewParamsDef(filer, data.viewParams) &&
         hxSrVisSaveViewportLineStyleDef(filer, data.lineStyle) && hxSrVisSaveViewportFadingDef(filer, data.fading) &&
         hxSrVisSaveViewportLineweightsDef(filer, data.lineweights) &&
         hxSrVisSaveViewportShadingDef(filer, data.shading) && hxSrVisSaveViewportClipDef(filer, data.clip);
}

// A part that answers false keeps the later ones from being read. Each part gets a null map
// because the post-processing covers them all; a map passed here as well would translate the ids
// twice.
bool hxSrVisLoadViewportData(HxGsFiler& filer, HxSrVisViewportData& data, const HxSrVisIdMap* idMap)
{
  return hxSrVisLoadDef(
      data, idMap,
      [&](HxSrVisViewportData& d) {
        return hxSrVisLoadViewportDef(filer, d.def, nullptr) &&
               hxSrVisLoadViewParamsDef(filer, d.viewParams, nullptr) &&
               hxSrVisLoadViewportLineStyleDef(filer, d.lineStyle, nullptr) &&
               hxSrVisLoadViewportFadingDef(filer, d.fading, nullptr) &&
               hxSrVisLoadViewportLineweightsDef(filer, d.lineweights, nullptr) &&
               hxSrVisLoadViewportShadingDef(filer, d.shading, nullptr) &&
               hxSrVisLoadViewportClipDef(filer, d.clip, nullptr);
      },
      hxSrVisLoadPostprocessViewportData);
}

// Only the viewport id and the two shading ids change here. The parts without ids are called all
// the same, so one that gains an id needs a change only in its own post-processing.
bool hxSrVisLoadPostprocessViewportData(HxSrVisViewportData& data, const HxSrVisIdMap& idMap)
{
  return hxSrVisLoadPostprocessViewportDef(data.def, idMap) &&
         hxSrVisLoadPostprocessViewParamsDef(data.viewParams, idMap) &&
         hxSrVisLoadPostprocessViewportLineStyleDef(data.lineStyle, idMap) &&
         hxSrVisLoadPostprocessViewportFadingDef(data.fading, idMap) &&
         hxSrVisLoadPostprocessViewportLineweightsDef(data.lineweights, idMap) &&
         hxSrVisLoadPostprocessViewportShadingDef(data.shading, idMap) &&
         hxSrVisLoadPostprocessViewportClipDef(data.clip, idMap);
}

/*
 * Writes each rendition definition as a fixed run of typed filer values and reads it back in the
 * same order. Nothing in the run names its members, so a save and its load have to change
 * together. A load hands hxSrVisLoadDef a function that fills the definition and, where it holds
 * ids, the id map and a post-processing function too. Definitions built from others load their
 * parts with a null map, which leaves the translation of ids to the outermost post-processing.
 */
#include "persistence/HxSrVisRenditionDefPersistence.h"

#include "gs/HxGsFiler.h"
#include "persistence/HxSrVisDefLoad.h"
#include "persistence/HxSrVisIdMap.h"
#include "persistence/HxSrVisMetafilePersistence.h"

namespace {

// Positions of the saved floats of a light and of a material half: the fourth value is
// the definition's own and is not saved.
constexpr int kLightFloats[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
// Seven of a half's eight floats; loadHalf leaves values[3] untouched.
constexpr int kChannelFloats[] = {0, 1, 2, 4, 5, 6, 7};

// Writes the matrix row by row: element 6 is row 1, column 2.
void saveMatrix(HxGsFiler& filer, const HxGeMatrix3d& m)
{
  double v[16];
  for (int i = 0; i < 16; ++i)
    v[i] = m(i / 4, i % 4);
  filer.wrMatrix3d(v);
}

HxGeMatrix3d loadMatrix(HxGsFiler& filer)
{
  HxGeMatrix3d m;
  // Fills all 16 doubles through the address of the first, which relies on the matrix storing them
  // contiguously in the row order that saveMatrix writes.
  filer.rdMatrix3d(&m(0, 0));
  return m;
}

HxGePoint3d loadPoint(HxGsFiler& filer)
{
  HxGePoint3d p;
  // The filer stores three doubles from x onwards, so y and z must follow x directly in memory.
  // The vector load and the saves that pass the address of x rely on the same layout.
  filer.rdPoint3d(&p.x);
  return p;
}

HxGeVector3d loadVector(HxGsFiler& filer)
{
  HxGeVector3d v;
  filer.rdVector3d(&v.x);
  return v;
}

// Seven floats, the texture id and two words, ten filer values in all; loadHalf reads them in this
// order.
void saveHalf(HxGsFiler& filer, const HxSrVisMaterialChannelComponent& half)
{
  for (int i : kChannelFloats)
    filer.wrFloat(half.values[i]);
  filer.wrUInt64(half.textureId);
  filer.wrUInt32(half.words[0]);
  filer.wrUInt32(half.words[1]);
}

void loadHalf(HxGsFiler& filer, HxSrVisMaterialChannelComponent& half)
{
  for (int i : kChannelFloats)
    half.values[i] = filer.rdFloat();
  half.textureId = filer.rdUInt64();
  half.words[0] = filer.rdUInt32();
  half.words[1] = filer.rdUInt32();
}

// An id of 0 stands for no texture and is left out of the lookup. The constant result gives the
// function the form of a post-processing step, as the channel load uses it.
bool translateChannel(HxSrVisMaterialChannelDef& channel, const HxSrVisIdMap& idMap)
{
  for (HxSrVisMaterialChannelComponent& half : channel.halves)
    if (half.textureId)
      idMap.translate(kIdTexture, half.textureId);
  return true;
}

} // namespace

// The minimum goes first, then the maximum. Empty extents are written as they are, and the load
// recognises them by a minimum above the maximum.
void hxSrVisSaveExtents(HxGsFiler& filer, const HxGeExtents3d& extents)
{
  const HxGePoint3d& lo = extents.minPoint();
  const HxGePoint3d& hi = extents.maxPoint();
  const double v[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
  filer.wrExtents3d(v);
}

// The comparison is negated as a whole, so a NaN in any coordinate also gives default extents.
// Read values 1, 0, 0, -1, 5, 5 fail at 1 <= -1 and give default extents too.
HxGeExtents3d hxSrVisLoadExtents(HxGsFiler& filer)
{
  double v[6];
  filer.rdExtents3d(v);
  // Empty extents (minimum above maximum) stay empty instead of spanning everything.
  if (!(v[0] <= v[3] && v[1] <= v[4] && v[2] <= v[5]))
    return HxGeExtents3d();
  return HxGeExtents3d(HxGePoint3d(v[0], v[1], v[2]), HxGePoint3d(v[3], v[4], v[5]));
}

bool hxSrVisSaveClientSettings(HxGsFiler& filer, const HxSrVisRendition::ClientSettings& def)
{
  filer.wrBool(def.obtained);
  // No count is written, so the number of strings in the definition is part of the saved form.
  for (const HxSrVisInfoString& s : def.clientInfo.infoStrings)
    filer.wrAnsiString(HxAnsiString(s.c_str()));
  filer.wrUInt32(def.featureFlags);
  filer.wrUInt32(def.maxTextureSize);
  filer.wrUInt32(def.value);
  filer.wrFloat(def.maxLineWidth);
  filer.wrFloat(def.maxPointSize);
  filer.wrUInt32(def.limits[0]);
  filer.wrUInt32(def.limits[1]);
  return true;
}

// The settings hold no ids, so the map goes unused.
bool hxSrVisLoadClientSettings(HxGsFiler& filer, HxSrVisRendition::ClientSettings& def, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(def, [&](HxSrVisRendition::ClientSettings& d) {
    d.obtained = filer.rdBool();
    for (HxSrVisInfoString& s : d.clientInfo.infoStrings)
      s.doSetNewBuf(filer.rdAnsiString().c_str());
    d.featureFlags = filer.rdUInt32();
    d.maxTextureSize = filer.rdUInt32();
    d.value = filer.rdUInt32();
    d.maxLineWidth = filer.rdFloat();
    d.maxPointSize = filer.rdFloat();
    d.limits[0] = filer.rdUInt32();
    d.limits[1] = filer.rdUInt32();
  });
}

bool hxSrVisSaveSurfaceDef(HxGsFiler& filer, const HxSrVisSurfaceDef& def)
{
  filer.wrRect(def.deviceRect);
  // The colour goes through the filer's Int32A form, which the load has to match with rdInt32A.
  filer.wrInt32A(def.backgroundColor);
  filer.wrUInt32(def.flags);
  return true;
}

bool hxSrVisLoadSurfaceDef(HxGsFiler& filer, HxSrVisSurfaceDef& def, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(def, [&](HxSrVisSurfaceDef& d) {
    d.deviceRect = filer.rdRect();
    d.backgroundColor = filer.rdInt32A();
    d.flags = filer.rdUInt32();
  });
}

// A surface holds no ids.
bool hxSrVisLoadPostprocessSurfaceDef(HxSrVisSurfaceDef&, const HxSrVisIdMap&)
{
  return true;
}

// The origin goes before the axes although it follows them in the definition.
bool hxSrVisSaveViewParamsDef(HxGsFiler& filer, const HxSrVisViewParamsDef& def)
{
  // The numbers of matrices, axes and values come from the definition's arrays and are not saved,
  // so resizing one of them changes the saved form.
  for (const HxGeMatrix3d& m : def.matrices)
    saveMatrix(filer, m);
  filer.wrPoint3d(&def.origin.x);
  for (const HxGeVector3d& v : def.axes)
    filer.wrVector3d(&v.x);
  filer.wrBool(def.firstFlag);
  for (double v : def.values)
    filer.wrDouble(v);
  filer.wrPoint3d(&def.secondPoint.x);
  filer.wrBool(def.secondFlag);
  filer.wrDouble(def.thirdValue);
  filer.wrBool(def.thirdFlag);
  filer.wrDouble(def.lastValue);
  return true;
}

bool hxSrVisLoadViewParamsDef(HxGsFiler& filer, HxSrVisViewParamsDef& def, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(def, [&](HxSrVisViewParamsDef& d) {
    for (HxGeMatrix3d& m : d.matrices)
      m = loadMatrix(filer);
    // Read before the axes, in the order of the save and not of the members.
    d.origin = loadPoint(filer);
    for (HxGeVector3d& v : d.axes)
      v = loadVector(filer);
    d.firstFlag = filer.rdBool();
    for (double& v : d.values)
      v = filer.rdDouble();
    d.secondPoint = loadPoint(filer);
    d.secondFlag = filer.rdBool();
    d.thirdValue = filer.rdDouble();
    d.thirdFlag = filer.rdBool();
    d.lastValue = filer.rdDouble();
  });
}

// View parameters hold no ids.
bool hxSrVisLoadPostprocessViewParamsDef(HxSrVisViewParamsDef&, const HxSrVisIdMap&)
{
  return true;
}

bool hxSrVisSaveLightDef(HxGsFiler& filer, const HxSrVisLightDef& def)
{
  filer.wrUInt32(def.type);
  filer.wrPoint3d(&def.position.x);
  filer.wrVector3d(&def.direction.x);
  // Eleven floats are written for positions 0 to 11, since position 3 is left out.
  for (int i : kLightFloats)
    filer.wrFloat(def.values[i]);
  for (uint16_t v : def.parameters)
    filer.wrUInt16(v);
  filer.wrUInt16(def.flags);
  return true;
}

bool hxSrVisLoadLightDef(HxGsFiler& filer, HxSrVisLightDef& def, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(def, [&](HxSrVisLightDef& d) {
    d.type = filer.rdUInt32();
    d.position = loadPoint(filer);
    d.direction = loadVector(filer);
    for (int i : kLightFloats)
      d.values[i] = filer.rdFloat();
    for (uint16_t& v : d.parameters)
      v = filer.rdUInt16();
    d.flags = filer.rdUInt16();
  });
}

// A light holds no ids.
bool hxSrVisLoadPostprocessLightDef(HxSrVisLightDef&, const HxSrVisIdMap&)
{
  return true;
}

// A definition without a metafile is saved as an empty container, which keeps the sequence of
// values the same. It therefore loads as an empty container and not as a null pointer.
bool hxSrVisSaveMetafileDef(HxGsFiler& filer, const HxSrVisMetafileDef& def)
{
  if (def.metafile)
    hxSrVisSaveMetafileData(filer, *def.metafile);
  else
    hxSrVisSaveMetafileData(filer, HxSrVisMetafileContainer());
  hxSrVisSaveExtents(filer, def.extents);
  filer.wrUInt64(def.id);
  return true;
}

bool hxSrVisLoadMetafileDef(HxGsFiler& filer, HxSrVisMetafileDef& def, const HxSrVisIdMap* idMap)
{
  return hxSrVisLoadDef(
      def, idMap,
      [&](HxSrVisMetafileDef& d) {
        // The map is held back here because the post-processing below translates the records.
        // Translating in both places would do it twice: with entries 5 to 9 and 9 to 12, an id of
        // 5 would end up as 12.
        if (!hxSrVisLoadMetafileData(filer, d.metafile, nullptr))
          return false;
        d.extents = hxSrVisLoadExtents(filer);
        d.id = filer.rdUInt64();
        return true;
      },
      hxSrVisLoadPostprocessMetafileDef);
}

// The ids inside the records are looked up by their record's type, the definition's own id as a
// viewport id.
bool hxSrVisLoadPostprocessMetafileDef(HxSrVisMetafileDef& def, const HxSrVisIdMap& idMap)
{
  if (def.metafile)
    hxSrVisLoadPostprocessRawMetafileData(*def.metafile, idMap, false);
  idMap.translate(kIdViewport, def.id);
  return true;
}

// Both arrays are written with their length, so either may be empty and they need not be equally
// long.
bool hxSrVisSaveStateBranchDef(HxGsFiler& filer, const HxSrVisStateBranchDef& def)
{
  filer.wrUInt64Array(uint32_t(def.markers.size()), def.markers.data());
  filer.wrUInt64Array(uint32_t(def.childIds.size()), def.childIds.data());
  return true;
}

bool hxSrVisLoadStateBranchDef(HxGsFiler& filer, HxSrVisStateBranchDef& def, const HxSrVisIdMap* idMap)
{
  return hxSrVisLoadDef(
      def, idMap,
      [&](HxSrVisStateBranchDef& d) {
        d.markers = filer.rdUInt64Array();
        d.childIds = filer.rdUInt64Array();
      },
      hxSrVisLoadPostprocessStateBranchDef);
}

// Only the child ids go through the map; the markers keep their saved values.
bool hxSrVisLoadPostprocessStateBranchDef(HxSrVisStateBranchDef& def, const HxSrVisIdMap& idMap)
{
  for (uint64_t& id : def.childIds)
    idMap.translate(kIdStateBranch, id);
  return true;
}

bool hxSrVisSaveMaterialChannelDef(HxGsFiler& filer, const HxSrVisMaterialChannelDef& def)
{
  for (const HxSrVisMaterialChannelComponent& half : def.halves)
    saveHalf(filer, half);
  return true;
}

// Serves single channels as well as the channels of a material, which pass a null map so that no
// texture id is translated here.
bool hxSrVisLoadMaterialChannelDef(HxGsFiler& filer, HxSrVisMaterialChannelDef& def, const HxSrVisIdMap* idMap)
{
  return hxSrVisLoadDef(
      def, idMap,
      [&](HxSrVisMaterialChannelDef& d) {
        for (HxSrVisMaterialChannelComponent& half : d.halves)
          loadHalf(filer, half);
      },
      translateChannel);
}

// Ten channels of two halves with ten values each make 200 filer values, with no count in front.
bool hxSrVisSaveMaterialDef(HxGsFiler& filer, const HxSrVisMaterialDef& def)
{
  for (const HxSrVisMaterialChannelDef& channel : def.channels)
    hxSrVisSaveMaterialChannelDef(filer, channel);
  return true;
}

// Channels are read until one answers false, and the rest of the material is then not read.
// Texture ids wait for the post-processing, so that each is translated once.
bool hxSrVisLoadMaterialDef(HxGsFiler& filer, HxSrVisMaterialDef& def, const HxSrVisIdMap* idMap)
{
  return hxSrVisLoadDef(
      def, idMap,
      [&](HxSrVisMaterialDef& d) {
        for (HxSrVisMaterialChannelDef& channel : d.channels)
          if (!hxSrVisLoadMaterialChannelDef(filer, channel, nullptr))
            return false;
        return true;
      },
      hxSrVisLoadPostprocessMaterialDef);
}

// Channels without a texture pass through unchanged, as translateChannel skips ids of 0.
bool hxSrVisLoadPostprocessMaterialDef(HxSrVisMaterialDef& def, const HxSrVisIdMap& idMap)
{
  for (HxSrVisMaterialChannelDef& channel : def.channels)
    translateChannel(channel, idMap);
  return true;
}

bool hxSrVisSaveLayerDef(HxGsFiler& filer, const HxSrVisLayerDef& def)
{
  filer.wrUInt16(def.flags);
  return true;
}

bool hxSrVisLoadLayerDef(HxGsFiler& filer, HxSrVisLayerDef& def, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(def, [&](HxSrVisLayerDef& d) { d.flags = filer.rdUInt16(); });
}

// The viewport ids of a layer's viewport properties are translated by the rendition around them.
bool hxSrVisLoadPostprocessLayerDef(HxSrVisLayerDef&, const HxSrVisIdMap&)
{
  return true;
}

// Saves the flags alone; the viewport they apply to is not part of these values.
bool hxSrVisSaveLayerDefProps(HxGsFiler& filer, const HxSrVisLayerProps& props)
{
  filer.wrUInt16(props.flags);
  return true;
}

bool hxSrVisLoadLayerDefProps(HxGsFiler& filer, HxSrVisLayerProps& props, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(props, [&](HxSrVisLayerProps& p) { p.flags = filer.rdUInt16(); });
}

// Writes six doubles for each of the definition's extents, without a count, so their number is
// part of the saved form.
bool hxSrVisSaveExtentsDef(HxGsFiler& filer, const HxSrVisExtentsDef& def)
{
  for (const HxGeExtents3d& e : def.extents)
    hxSrVisSaveExtents(filer, e);
  return true;
}

// Each entry passes through hxSrVisLoadExtents, so one saved empty comes back empty.
bool hxSrVisLoadExtentsDef(HxGsFiler& filer, HxSrVisExtentsDef& def, const HxSrVisIdMap*)
{
  return hxSrVisLoadDef(def, [&](HxSrVisExtentsDef& d) {
    for (HxGeExtents3d& e : d.extents)
      e = hxSrVisLoadExtents(filer);
  });
}

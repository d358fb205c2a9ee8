/*
 * Reads and writes one material's record in the database's store, translating between stored
 * values and the public colour, map and mapper types. Getters convert on the way out and hand back
 * copies. Setters first assert write access, then convert and check their arguments, and only then
 * assign, so a rejected argument leaves the record as it was. The channel setters share the two
 * toValue overloads, which hold the checks on factors, methods, tiling and image references.
 */
#include "lumiste/HxSkMaterial.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

#include <cmath>

using namespace lumiste;

HxSkMaterial::HxSkMaterial(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkObject(std::move(db), handle, mode)
{}

MaterialRecord& HxSkMaterial::record() const
{
  // Looked up by handle on each call, so the object itself holds no pointer into the table.
  return requireRecord(data().store.materials, handle());
}

HxString HxSkMaterial::getName() const
{
  return toHx(record().name);
}
HxString HxSkMaterial::getDescription() const
{
  return toHx(record().description);
}
HxSkColorDef HxSkMaterial::getDiffuseColor() const
{
  return toColorDef(record().diffuse);
}
double HxSkMaterial::getOpacity() const
{
  return record().opacity;
}

void HxSkMaterial::setName(const HxString& name)
{
  assertWriteEnabled();
  // Unlike the description, the name is not assigned directly: renameUnique works on the whole
  // materials table.
  renameUnique(data().store.materials, handle(), toWide(name));
}

void HxSkMaterial::setDescription(const HxString& description)
{
  assertWriteEnabled();
  record().description = toWide(description);
}

void HxSkMaterial::setDiffuseColor(const HxSkColorDef& color)
{
  assertWriteEnabled();
  // Only the colour changes; the channel's method and factor keep their values, so a channel set
  // to inherit still inherits.
  record().diffuse = toColorValue(color);
}

void HxSkMaterial::setOpacity(double opacity)
{
  assertWriteEnabled();
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too;
  // 0.0 and 1.0 themselves pass.
  if (!(opacity >= 0.0 && opacity <= 1.0))
    fail(eHxSkInvalidInput);
  record().opacity = opacity;
}

namespace {

void requireFinite(double value)
{
  // Rejects NaN and both infinities but sets no range: a negative or large factor passes.
  if (!std::isfinite(value))
    fail(eHxSkInvalidInput);
}

void requireOpacity(double opacity)
{
  if (!(opacity >= 0.0 && opacity <= 1.0))
    fail(eHxSkInvalidInput);
}

} // namespace

HxSkMaterialColor HxSkMaterial::toColor(const MaterialColorValue& value) const
{
  HxSkMaterialColor color;
  // The stored byte is cast back unchecked; toValue lets only kInherit and kOverride into a
  // record.
  color.setMethod(HxSkMaterialColor::Method(value.method));
  color.setColor(toColorDef(value.color));
  color.setFactor(value.factor);
  return color;
}

MaterialColorValue HxSkMaterial::toValue(const HxSkMaterialColor& color) const
{
  requireFinite(color.getFactor());
  // An enum variable can carry a value outside its enumerators, and the cast to a byte below would
  // hide it: 256 would be stored as 0, which is kInherit.
  if (color.getMethod() != HxSkMaterialColor::kInherit && color.getMethod() != HxSkMaterialColor::kOverride)
    fail(eHxSkInvalidInput);
  return MaterialColorValue{std::uint8_t(color.getMethod()), toColorValue(color.getColor()), color.getFactor()};
}

HxSkMaterialMap HxSkMaterial::toMap(const MaterialMapValue& value) const
{
  // A new map starts with kNoSource, and the two source setters set the type themselves. A stored
  // type that is neither file nor raster image therefore comes back as a map without a source.
  HxSkMaterialMap map;
  if (value.sourceType == HxSkMaterialMap::kFile)
    map.setSourceFileName(toHx(value.fileName));
  else if (value.sourceType == HxSkMaterialMap::kRasterImage)
    map.setSourceRasterImage(makeId<HxSkRasterImageId>(value.rasterImage));
  map.setBlendFactor(value.blendFactor);
  HxSkTextureMapper mapper;
  mapper.setUTiling(HxSkTextureMapper::Tiling(value.uTiling));
  mapper.setVTiling(HxSkTextureMapper::Tiling(value.vTiling));
  mapper.setTransform(toMatrix(value.transform));
  map.setMapper(mapper);
  return map;
}

MaterialMapValue HxSkMaterial::toValue(const HxSkMaterialMap& map) const
{
  MaterialMapValue value;
  // Signed, because kNoSource is -1.
  value.sourceType = std::int8_t(map.getSourceType());
  // Only the field that belongs to the source type is filled; the other keeps its default.
  if (map.getSourceType() == HxSkMaterialMap::kFile)
    value.fileName = toWide(map.getSourceFileName());
  if (map.getSourceType() == HxSkMaterialMap::kRasterImage) {
    // Turns the id into a handle of this material's database; an image of another database fails
    // here.
    value.rasterImage = handleIn(map.getSourceRasterImage(), data());
    // The returned record is not used: the call makes sure that the handle has an entry in the
    // raster image table before the map refers to it.
    requireRecord(data().store.rasterImages, value.rasterImage);
  }
  requireFinite(map.getBlendFactor());
  value.blendFactor = map.getBlendFactor();
  const HxSkTextureMapper& mapper = map.getMapper();
  // Checked before the casts to a byte: kMirror (4) passes and 5 fails, while an unchecked 257
  // would be stored as 1, which is kTile.
  if (mapper.uTiling() < HxSkTextureMapper::kInheritTiling || mapper.uTiling() > HxSkTextureMapper::kMirror ||
      mapper.vTiling() < HxSkTextureMapper::kInheritTiling || mapper.vTiling() > HxSkTextureMapper::kMirror)
    fail(eHxSkInvalidInput);
  value.uTiling = std::uint8_t(mapper.uTiling());
  value.vTiling = std::uint8_t(mapper.vTiling());
  value.transform = toValues(mapper.transform());
  return value;
}

void HxSkMaterial::getAmbient(HxSkMaterialColor& color) const
{
  color = toColor(record().ambient);
}
void HxSkMaterial::getEmission(HxSkMaterialColor& color) const
{
  color = toColor(record().emission);
}
void HxSkMaterial::getSecondaryAmbient(HxSkMaterialColor& color) const
{
  color = toColor(record().secondaryAmbient);
}
void HxSkMaterial::getSecondaryDiffuse(HxSkMaterialColor& color) const
{
  color = toColor(record().secondaryDiffuse);
}
void HxSkMaterial::getSecondarySpecular(HxSkMaterialColor& color) const
{
  color = toColor(record().secondarySpecular);
}

// Generates the setters of the channels that consist of a colour alone. toValue fails before the
// assignment happens, so a bad colour leaves the channel unchanged.
#define HXSK_MATERIAL_COLOR_SETTER(setter, member)                                                                     \
  void HxSkMaterial::setter(const HxSkMaterialColor& color)                                                            \
  {                                                                                                                    \
    assertWriteEnabled();                                                                                              \
    record().member = toValue(color);                                                                                  \
  }

HXSK_MATERIAL_COLOR_SETTER(setAmbient, ambient)
HXSK_MATERIAL_COLOR_SETTER(setEmission, emission)
HXSK_MATERIAL_COLOR_SETTER(setSecondaryAmbient, secondaryAmbient)
HXSK_MATERIAL_COLOR_SETTER(setSecondaryDiffuse, secondaryDiffuse)
HXSK_MATERIAL_COLOR_SETTER(setSecondarySpecular, secondarySpecular)

#undef HXSK_MATERIAL_COLOR_SETTER

void HxSkMaterial::getDiffuse(HxSkMaterialColor& color, HxSkMaterialMap& map) const
{
  const MaterialRecord& r = record();
  // The record keeps the diffuse channel as three separate fields, which are gathered here for
  // toColor; the colour is the same field that getDiffuseColor reads.
  color = toColor(MaterialColorValue{r.diffuseMethod, r.diffuse, r.diffuseFactor});
  map = toMap(r.diffuseMap);
}

void HxSkMaterial::setDiffuse(const HxSkMaterialColor& color, const HxSkMaterialMap& map)
{
  assertWriteEnabled();
  // Both parts are converted before either is stored, so a bad map cannot leave a new colour
  // beside the old map.
  const MaterialColorValue value = toValue(color);
  const MaterialMapValue mapValue = toValue(map);
  MaterialRecord& r = record();
  r.diffuseMethod = value.method;
  r.diffuse = value.color;
  r.diffuseFactor = value.factor;
  r.diffuseMap = mapValue;
}

void HxSkMaterial::getSpecular(HxSkMaterialColor& color, double& glossFactor) const
{
  color = toColor(record().specular);
  glossFactor = record().glossFactor;
}

void HxSkMaterial::setSpecular(const HxSkMaterialColor& color, double glossFactor)
{
  assertWriteEnabled();
  requireFinite(glossFactor);
  // The gloss factor and the colour have both passed their checks before the first assignment
  // below.
  const MaterialColorValue value = toValue(color);
  record().specular = value;
  record().glossFactor = glossFactor;
}

void HxSkMaterial::getOpacity(double& opacity, HxSkMaterialMap& map) const
{
  opacity = record().opacity;
  map = toMap(record().opacityMap);
}

void HxSkMaterial::setOpacity(double opacity, const HxSkMaterialMap& map)
{
  assertWriteEnabled();
  requireOpacity(opacity);
  // Converted ahead of both assignments, so a map that fails leaves the old opacity in place. The
  // opacity is the same field that the setter without a map writes.
  const MaterialMapValue value = toValue(map);
  record().opacity = opacity;
  record().opacityMap = value;
}

void HxSkMaterial::getBump(HxSkMaterialMap& map) const
{
  map = toMap(record().bumpMap);
}

void HxSkMaterial::setBump(const HxSkMaterialMap& map)
{
  assertWriteEnabled();
  record().bumpMap = toValue(map);
}

double HxSkMaterial::getSecondaryOpacity() const
{
  return record().secondaryOpacity;
}

void HxSkMaterial::setSecondaryOpacity(double opacity)
{
  assertWriteEnabled();
  requireOpacity(opacity);
  record().secondaryOpacity = opacity;
}

bool HxSkMaterial::getSupportNonTextureMode() const
{
  return record().supportNonTextureMode;
}

void HxSkMaterial::setSupportNonTextureMode(bool support)
{
  assertWriteEnabled();
  record().supportNonTextureMode = support;
}

lumiste::UserDataList* HxSkMaterial::userDataList() const
{
  // Points into the record itself, so changes made through it go straight to the stored material.
  return &record().userData;
}

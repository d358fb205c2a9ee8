// The appearance a sub-entity keeps per part of its geometry, as an entity does; its whole is
// its appearance as a geometry.
#include "lumiste/HxSkSubEntityData.h"

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/PartLooks.h"
#include "lumiste/detail/ReferenceDefs.h"

using namespace lumiste;

namespace {

constexpr HxSkEntity::Part kAll = HxSkEntity::kAllParts;

// A geometry keeps the colours of its edges and faces beside that of its whole.
bool geometryColorPart(HxSkEntity::Part part)
{
  return part == HxSkEntity::kEdges || part == HxSkEntity::kFaces;
}

} // namespace

// Reads one part's look from the record's per-part array, with partLookIndex turning the part into
// a slot. The callers here deal with kAll before they reach it, because the whole's appearance is
// held by the geometry and not in this array.
const PartLook& HxSkSubEntityData::partLook(PartOf part) const
{
  return record().subEntity->parts[partLookIndex(part)];
}

// The writing twin of partLook, which takes the sub-entity data through edit(). It makes no access
// check itself, so a setter has to call assertWriteEnabled first.
PartLook& HxSkSubEntityData::editPartLook(PartOf part)
{
  return record().subEntity.edit().parts[partLookIndex(part)];
}

// Chooses among three sources: the geometry's own colour for kAll, its edge or face colour for
// those two parts, and the per-part look for the rest. setColor must branch the same way, or a
// colour would be stored in one place and read from another.
HxSkColorDef HxSkSubEntityData::getColor(PartOf part) const
{
  if (part == kAll)
    return getColor();
  // The cast carries the number over unchanged, so both Part enums must give edges and faces the
  // same values.
  if (geometryColorPart(part))
    return getColor(HxSkGeometryData::Part(part));
  return toColorDef(partLook(part).color);
}

void HxSkSubEntityData::setColor(const HxSkColorDef& color, PartOf part)
{
  if (part == kAll)
    return setColor(color);
  if (geometryColorPart(part))
    return setColor(color, HxSkGeometryData::Part(part));
  assertWriteEnabled();
  editPartLook(part).color = toColorValue(color);
}

HxSkLineWeightDef HxSkSubEntityData::getLineWeight(PartOf part) const
{
  return part == kAll ? getLineWeight() : lineweightOf(partLook(part));
}

void HxSkSubEntityData::setLineWeight(const HxSkLineWeightDef& lineweight, PartOf part)
{
  if (part == kAll)
    return setLineWeight(lineweight);
  assertWriteEnabled();
  setLineweightOf(editPartLook(part), lineweight);
}

HxSkLinetypeId HxSkSubEntityData::getLinetype(PartOf part) const
{
  return part == kAll ? getLinetype() : makeId<HxSkLinetypeId>(partLook(part).linetype);
}

void HxSkSubEntityData::setLinetype(const HxSkLinetypeId& linetype, PartOf part)
{
  // Wrapping the id in a definition lets the other overload write the link and its kind together.
  setLinetype(HxSkLinetypeDef(linetype), part);
}

HxSkLinetypeDef HxSkSubEntityData::getLinetypeDef(PartOf part) const
{
  // A part stores the link and the kind as two fields, and both are needed to rebuild the
  // definition.
  return part == kAll ? getLinetypeDef() : toLinetypeDef(getLinetype(part), partLook(part).linetypeKind);
}

void HxSkSubEntityData::setLinetype(const HxSkLinetypeDef& linetype, PartOf part)
{
  if (part == kAll)
    return setLinetype(linetype);
  assertWriteEnabled();
  PartLook& look = editPartLook(part);
  storeLinetype(linetype, data(), look.linetype, look.linetypeKind);
}

// The whole's transparency is a geometry's bare value, opaque when unset.
HxSkTransparencyDef HxSkSubEntityData::getTransparency(PartOf part) const
{
  if (part != kAll)
    return transparencyOf(partLook(part));
  const double value = getTransparency();
  return value == 0.0 ? HxSkTransparencyDef() : HxSkTransparencyDef(value);
}

void HxSkSubEntityData::setTransparency(const HxSkTransparencyDef& transparency, PartOf part)
{
  // The geometry holds a plain number, so a definition without a value is stored as 0.0. An
  // explicit 0.0 stores the same number and reads back as the default, while 0.5 comes back as a
  // value of 0.5.
  if (part == kAll)
    return setTransparency(transparency.getType() == HxSkTransparencyDef::kValue ? transparency.getValue() : 0.0);
  assertWriteEnabled();
  setTransparencyOf(editPartLook(part), transparency);
}

HxSkLayerId HxSkSubEntityData::getLayer(PartOf part) const
{
  return part == kAll ? getLayer() : makeId<HxSkLayerId>(partLook(part).layer);
}

void HxSkSubEntityData::setLayer(const HxSkLayerId& layer, PartOf part)
{
  if (part == kAll)
    return setLayer(layer);
  assertWriteEnabled();
  editPartLook(part).layer = tableLink(layer, data(), data().store.layers);
}

HxSkLayerDef HxSkSubEntityData::getLayerDef(PartOf part) const
{
  return HxSkLayerDef(getLayer(part));
}

void HxSkSubEntityData::setLayer(const HxSkLayerDef& layer, PartOf part)
{
  // Only the layer's id is kept; getLayerDef builds a fresh definition from it.
  setLayer(layer.getLayer(), part);
}

bool HxSkSubEntityData::getVisibility(PartOf part) const
{
  // A part has its own codes: 2 is hidden, and any other number, such as the 1 that setVisibility
  // writes, reads as visible.
  return part == kAll ? getVisibility() != kInvisible : partLook(part).visibility != 2;
}

void HxSkSubEntityData::setVisibility(bool visible, PartOf part)
{
  if (part == kAll)
    return setVisibility(visible);
  assertWriteEnabled();
  editPartLook(part).visibility = visible ? 1 : 2;
}

double HxSkSubEntityData::getLinetypeScale(PartOf part) const
{
  return part == kAll ? getLinetypeScale() : partLook(part).linetypeScale;
}

void HxSkSubEntityData::setLinetypeScale(double scale, PartOf part)
{
  if (part == kAll)
    return setLinetypeScale(scale);
  assertWriteEnabled();
  setLinetypeScaleOf(editPartLook(part), scale);
}

HxSkTextStyleId HxSkSubEntityData::getTextStyle() const
{
  return makeId<HxSkTextStyleId>(record().subEntity->textStyle);
}

void HxSkSubEntityData::setTextStyle(const HxSkTextStyleId& style)
{
  assertWriteEnabled();
  record().subEntity.edit().textStyle = tableLink(style, data(), data().store.textStyles);
}

HxSkVisualStyleId HxSkSubEntityData::getVisualStyle() const
{
  const Handle style = record().subEntity->visualStyle;
  // An unset style gives a null id without a call to makeId. setVisualStyle mirrors this by
  // storing kNullHandle for a null id, so handleIn is asked only about ids that are not null.
  return style == kNullHandle ? HxSkVisualStyleId() : makeId<HxSkVisualStyleId>(style);
}

void HxSkSubEntityData::setVisualStyle(const HxSkVisualStyleId& style)
{
  assertWriteEnabled();
  record().subEntity.edit().visualStyle = style.isNull() ? kNullHandle : handleIn(style, data());
}

bool HxSkSubEntityData::getAutoRegen() const
{
  return record().subEntity->autoRegen;
}

void HxSkSubEntityData::setAutoRegen(bool autoRegen)
{
  assertWriteEnabled();
  record().subEntity.edit().autoRegen = autoRegen;
}

HxSkSelectabilityDef HxSkSubEntityData::getSelectability() const
{
  return HxSkSelectabilityDef(HxSkSelectabilityDef::Level(record().subEntity->selectability));
}

void HxSkSubEntityData::setSelectability(const HxSkSelectabilityDef& selectability)
{
  assertWriteEnabled();
  // The level is narrowed to one byte and cast back in getSelectability, so levels must fit in 0
  // to 255.
  record().subEntity.edit().selectability = std::uint8_t(selectability.getLevel());
}

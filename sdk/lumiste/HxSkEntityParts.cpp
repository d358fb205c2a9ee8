// The appearance an entity keeps per part of its geometry.
#include "lumiste/HxSkEntity.h"

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ReferenceDefs.h"
#include "lumiste/detail/Reporting.h"

#include <cmath>

using namespace lumiste;

namespace {

std::size_t partIndex(HxSkEntity::Part part)
{
  switch (part) {
  case HxSkEntity::kPolylines: return 0;
  case HxSkEntity::kEdges: return 1;
  case HxSkEntity::kFaces: return 2;
  case HxSkEntity::kVertices: return 3;
  case HxSkEntity::kTexts: return 4;
  default: fail(eHxSkInvalidInput);
  }
}

} // namespace

const PartLook& HxSkEntity::partLook(Part part) const
{
  return record().parts.get()[partIndex(part)];
}

PartLook& HxSkEntity::editPartLook(Part part)
{
  return record().parts.edit()[partIndex(part)];
}

HxSkColorDef HxSkEntity::getColor(Part part) const
{
  return part == kAllParts ? getColor() : toColorDef(partLook(part).color);
}

void HxSkEntity::setColor(const HxSkColorDef& color, Part part)
{
  if (part == kAllParts)
    return setColor(color);
  assertWriteEnabled();
  editPartLook(part).color = toColorValue(color);
}

HxSkLineWeightDef HxSkEntity::getLineWeight(Part part) const
{
  if (part == kAllParts)
    return getLineWeight();
  const PartLook& look = partLook(part);
  return look.lineweightType == 0 ? HxSkLineWeightDef() : HxSkLineWeightDef(look.lineweight);
}

void HxSkEntity::setLineWeight(const HxSkLineWeightDef& lineweight, Part part)
{
  if (part == kAllParts)
    return setLineWeight(lineweight);
  assertWriteEnabled();
  PartLook& look = editPartLook(part);
  look.lineweightType = lineweight.getType() == HxSkLineWeightDef::kDefault ? 0 : 1;
  look.lineweight = look.lineweightType ? lineweight.getValue() : 0;
}

HxSkLinetypeId HxSkEntity::getLinetype(Part part) const
{
  return part == kAllParts ? getLinetype() : makeId<HxSkLinetypeId>(partLook(part).linetype);
}

void HxSkEntity::setLinetype(const HxSkLinetypeId& linetype, Part part)
{
  setLinetype(HxSkLinetypeDef(linetype), part);
}

HxSkLinetypeDef HxSkEntity::getLinetypeDef(Part part) const
{
  return part == kAllParts ? getLinetypeDef() : toLinetypeDef(getLinetype(part), partLook(part).linetypeKind);
}

void HxSkEntity::setLinetype(const HxSkLinetypeDef& linetype, Part part)
{
  if (part == kAllParts)
    return setLinetype(linetype);
  assertWriteEnabled();
  PartLook& look = editPartLook(part);
  storeLinetype(linetype, data(), look.linetype, look.linetypeKind);
}

HxSkLayerDef HxSkEntity::getLayerDef(Part part) const
{
  return HxSkLayerDef(getLayer(part));
}

void HxSkEntity::setLayer(const HxSkLayerDef& layer, Part part)
{
  setLayer(layer.getLayer(), part);
}

HxSkTransparencyDef HxSkEntity::getTransparency(Part part) const
{
  if (part == kAllParts)
    return getTransparency();
  const PartLook& look = partLook(part);
  return look.transparencyType == 0 ? HxSkTransparencyDef() : HxSkTransparencyDef(look.transparency);
}

void HxSkEntity::setTransparency(const HxSkTransparencyDef& transparency, Part part)
{
  if (part == kAllParts)
    return setTransparency(transparency);
  assertWriteEnabled();
  const bool valued = transparency.getType() == HxSkTransparencyDef::kValue;
  if (valued && !(transparency.getValue() >= 0.0 && transparency.getValue() <= 1.0))
    fail(eHxSkInvalidInput);
  PartLook& look = editPartLook(part);
  look.transparencyType = valued ? 1 : 0;
  look.transparency = valued ? transparency.getValue() : 0.0;
}

HxSkLayerId HxSkEntity::getLayer(Part part) const
{
  return part == kAllParts ? getLayer() : makeId<HxSkLayerId>(partLook(part).layer);
}

void HxSkEntity::setLayer(const HxSkLayerId& layer, Part part)
{
  if (part == kAllParts)
    return setLayer(layer);
  assertWriteEnabled();
  editPartLook(part).layer = tableLink(layer, data(), data().store.layers);
}

bool HxSkEntity::getVisibility(Part part) const
{
  return part == kAllParts ? getVisibility() : partLook(part).visibility != 2;
}

void HxSkEntity::setVisibility(bool visible, Part part)
{
  if (part == kAllParts)
    return setVisibility(visible);
  assertWriteEnabled();
  editPartLook(part).visibility = visible ? 1 : 2;
}

double HxSkEntity::getLinetypeScale(Part part) const
{
  return part == kAllParts ? getLinetypeScale() : partLook(part).linetypeScale;
}

void HxSkEntity::setLinetypeScale(double scale, Part part)
{
  if (part == kAllParts)
    return setLinetypeScale(scale);
  assertWriteEnabled();
  if (!std::isfinite(scale) || scale <= 0.0)
    fail(eHxSkInvalidInput);
  editPartLook(part).linetypeScale = scale;
}

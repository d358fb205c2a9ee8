// The appearance an entity keeps per part of its geometry.
#include "lumiste/HxSkEntity.h"

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/PartLooks.h"
#include "lumiste/detail/ReferenceDefs.h"

using namespace lumiste;

const PartLook& HxSkEntity::partLook(Part part) const
{
  return record().parts.get()[partLookIndex(part)];
}

PartLook& HxSkEntity::editPartLook(Part part)
{
  return record().parts.edit()[partLookIndex(part)];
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
  return lineweightOf(partLook(part));
}

void HxSkEntity::setLineWeight(const HxSkLineWeightDef& lineweight, Part part)
{
  if (part == kAllParts)
    return setLineWeight(lineweight);
  assertWriteEnabled();
  setLineweightOf(editPartLook(part), lineweight);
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
  return transparencyOf(partLook(part));
}

void HxSkEntity::setTransparency(const HxSkTransparencyDef& transparency, Part part)
{
  if (part == kAllParts)
    return setTransparency(transparency);
  assertWriteEnabled();
  setTransparencyOf(editPartLook(part), transparency);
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
  setLinetypeScaleOf(editPartLook(part), scale);
}

#pragma once

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkRGBColor.h"
#include "lumiste/HxSkSelectabilityDef.h"
#include "lumiste/HxSkTransparencyDef.h"

#include <vector>

// A sub-entity: geometries of an entity grouped under one geometry item, which may hold
// further sub-entities.
class HxSkSubEntityData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  std::vector<HxSkGeometryDataId> getGeometryDataList() const;
  // Removes one of its own geometries (and what that holds); a geometry it does not hold
  // directly raises HxSkError(eHxSkInvalidObjectId).
  void removeGeometryData(const HxSkGeometryDataId& geometry);
  // Empty for a sub-entity never named.
  HxString getName() const;
  void setName(const HxString& name);
  // The normals and sharp edges of its shells and meshes, in nested sub-entities too, as an
  // entity shows them (HxSkEntity::setShowShellNormals tells what the values take).
  bool getShowShellNormals() const;
  void setShowShellNormals(bool shown, double length, const HxSkRGBColor& color);
  bool getShowShellSharpEdges() const;
  void setShowShellSharpEdges(bool shown, std::uint8_t lineweight, const HxSkRGBColor& color);

  // Its appearance per part, numbered as an entity's: all parts is its own appearance as a
  // geometry (the colours of its edges and faces too), the other parts are kept as an
  // entity keeps them. A part that is not one of HxSkEntity::Part raises
  // HxSkError(eHxSkInvalidInput), as do values an entity refuses.
  using PartOf = HxSkEntity::Part;
  using HxSkGeometryData::getColor;
  using HxSkGeometryData::getLayer;
  using HxSkGeometryData::getLayerDef;
  using HxSkGeometryData::getLinetype;
  using HxSkGeometryData::getLinetypeDef;
  using HxSkGeometryData::getLinetypeScale;
  using HxSkGeometryData::getLineWeight;
  using HxSkGeometryData::getTransparency;
  using HxSkGeometryData::getVisibility;
  using HxSkGeometryData::setColor;
  using HxSkGeometryData::setLayer;
  using HxSkGeometryData::setLinetype;
  using HxSkGeometryData::setLinetypeScale;
  using HxSkGeometryData::setLineWeight;
  using HxSkGeometryData::setTransparency;
  using HxSkGeometryData::setVisibility;
  HxSkColorDef getColor(PartOf part) const;
  void setColor(const HxSkColorDef& color, PartOf part);
  HxSkLineWeightDef getLineWeight(PartOf part) const;
  void setLineWeight(const HxSkLineWeightDef& lineweight, PartOf part);
  HxSkLinetypeId getLinetype(PartOf part) const;
  void setLinetype(const HxSkLinetypeId& linetype, PartOf part);
  HxSkLinetypeDef getLinetypeDef(PartOf part) const;
  void setLinetype(const HxSkLinetypeDef& linetype, PartOf part);
  HxSkTransparencyDef getTransparency(PartOf part) const;
  void setTransparency(const HxSkTransparencyDef& transparency, PartOf part);
  HxSkLayerId getLayer(PartOf part) const;
  void setLayer(const HxSkLayerId& layer, PartOf part);
  HxSkLayerDef getLayerDef(PartOf part) const;
  void setLayer(const HxSkLayerDef& layer, PartOf part);
  bool getVisibility(PartOf part) const;
  void setVisibility(bool visible, PartOf part);
  double getLinetypeScale(PartOf part) const;
  void setLinetypeScale(double scale, PartOf part);

  // As an entity's; a style of another database raises HxSkError(eHxSkInvalidObjectId).
  HxSkTextStyleId getTextStyle() const;
  void setTextStyle(const HxSkTextStyleId& style);
  HxSkVisualStyleId getVisualStyle() const;
  void setVisualStyle(const HxSkVisualStyleId& style);
  bool getAutoRegen() const;
  void setAutoRegen(bool autoRegen);
  HxSkSelectabilityDef getSelectability() const;
  void setSelectability(const HxSkSelectabilityDef& selectability);

private:
  const lumiste::PartLook& partLook(PartOf part) const;
  lumiste::PartLook& editPartLook(PartOf part);
};

#pragma once

#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkRGBColor.h"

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
};

#pragma once

#include "lumiste/HxSkGeometryData.h"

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
};

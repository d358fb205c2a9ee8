#pragma once

#include "lumiste/HxSkStatistic.h"

#include <cstdint>

// Counts of what a database holds, taken when it is asked for; its objects size is the
// bytes of every geometry of its models and blocks.
class HxSkDatabaseStatistic : public HxSkStatistic
{
public:
  enum ObjectType
  {
    kModels,
    kBlocks,
    kEntities,
    kGeometries,
    kLayers,
    kMaterials,
    kLinetypes,
    kTextStyles,
    kDevices,
    kViews,
    kShells,
    kMeshes,
    kPolylines,
    kPointClouds,
    kPoints,
    kFaces,
    kRasterImages,
    kVisualStyles,
    kBackgrounds,
    kObjectTypesCount
  };

  std::uint64_t getCount(ObjectType type) const { return type < kObjectTypesCount ? m_counts[type] : 0; }
  // Bytes of user data attached to entities.
  std::uint64_t getAttributesSize() const { return m_attributesSize; }
  // Size of the file the database was read or imported from; 0 for a new database.
  std::uint64_t getInitialSize() const { return m_initialSize; }

  void setCount(ObjectType type, std::uint64_t count)
  {
    if (type < kObjectTypesCount)
      m_counts[type] = count;
  }
  void setAttributesSize(std::uint64_t size) { m_attributesSize = size; }
  void setInitialSize(std::uint64_t size) { m_initialSize = size; }

private:
  std::uint64_t m_counts[kObjectTypesCount] = {};
  std::uint64_t m_attributesSize = 0;
  std::uint64_t m_initialSize = 0;
};

#pragma once

#include "lumiste/HxSkObjectIds.h"

#include "pxm/PropertyInfo.h"

#include <cstdint>
#include <vector>

// What an importer module offers besides the import: the properties the source file itself
// holds for an entity the import made. The native-properties panel loads the module of the
// file's format and dynamic_casts its module object to this interface.
class HxSkNativePropertySource
{
public:
  virtual ~HxSkNativePropertySource();

  // The entity's properties as the source file holds them: each with its section, sections
  // in the order they come, a section's properties by weight. Empty when the entity has no
  // source object, or the file or the services that read it are missing.
  virtual std::vector<PropertyInfo> getNativeProperties(const HxSkEntityId& entity) = 0;
  // The properties of the source object with that number in the database's source file,
  // whether an entity draws it or not; empty where the format numbers no objects.
  virtual std::vector<PropertyInfo> getInstanceProperties(const HxSkDatabaseId& database, std::uint64_t instance);
};

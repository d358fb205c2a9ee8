#pragma once

#include "lumiste/HxSkObjectIds.h"

#include "pxm/PropertyInfo.h"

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
};

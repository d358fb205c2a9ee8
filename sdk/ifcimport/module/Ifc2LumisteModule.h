#pragma once

#include "document/NativeProperties.h"

#include "lumiste/HxSkImportModule.h"
#include "lumiste/HxSkNativePropertySource.h"

namespace ifcimport {

// The module object of "Ifc2Lumiste": imports .ifc files into a scene database, and gives
// the imported entities' properties as the file holds them.
class Ifc2LumisteModule : public HxSkImportModule, public HxSkNativePropertySource
{
public:
  // Asks the IFC core for reflection properties before any schema module starts.
  void initApp() override { askForReflectionProperties(); }
  void uninitApp() override { m_properties.clear(); }

  HxSkResult importFile(HxSkDatabase& database, const HxString& path, HxSkBaseImportParams* pParams,
                        HxSkFilerTimeProfiling* pTiming) override;

  std::vector<PropertyInfo> getNativeProperties(const HxSkEntityId& entity) override { return m_properties.of(entity); }
  std::vector<PropertyInfo> getInstanceProperties(const HxSkDatabaseId& database, std::uint64_t instance) override
  {
    return m_properties.ofInstance(database, instance);
  }

private:
  NativeProperties m_properties;
};

} // namespace ifcimport

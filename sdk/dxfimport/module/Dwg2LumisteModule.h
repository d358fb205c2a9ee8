#pragma once

#include "document/NativeDrawingProperties.h"

#include "lumiste/HxSkImportModule.h"
#include "lumiste/HxSkNativePropertySource.h"

namespace dxfimport {

// The module object of "Dwg2Lumiste": imports DXF drawings, ASCII and binary, into a scene
// database, and gives the imported entities' properties as the file holds them. DWG files
// are closed to this build: their import module counts as missing.
class Dwg2LumisteModule : public HxSkImportModule, public HxSkNativePropertySource
{
public:
  void initApp() override {}
  void uninitApp() override { m_properties.clear(); }

  HxSkResult importFile(HxSkDatabase& database, const HxString& path, HxSkBaseImportParams* pParams,
                        HxSkFilerTimeProfiling* pTiming) override;

  std::vector<PropertyInfo> getNativeProperties(const HxSkEntityId& entity) override { return m_properties.of(entity); }

private:
  NativeDrawingProperties m_properties;
};

} // namespace dxfimport

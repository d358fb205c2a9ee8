#pragma once

#include "lumiste/HxSkImportModule.h"

namespace ifcimport {

// The module object of "Ifc2Lumiste": imports .ifc files into a scene database.
class Ifc2LumisteModule : public HxSkImportModule
{
public:
  void initApp() override {}
  void uninitApp() override {}

  HxSkResult importFile(HxSkDatabase& database, const HxString& path, HxSkBaseImportParams* pParams,
                        HxSkFilerTimeProfiling* pTiming) override;
};

} // namespace ifcimport

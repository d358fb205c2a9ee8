#pragma once

#include "lumiste/HxSkImportModule.h"

namespace dxfimport {

// The module object of "Dwg2Lumiste": imports DXF drawings, ASCII and binary, into a scene
// database. DWG files are closed to this build: their import module counts as missing.
class Dwg2LumisteModule : public HxSkImportModule
{
public:
  void initApp() override {}
  void uninitApp() override {}

  HxSkResult importFile(HxSkDatabase& database, const HxString& path, HxSkBaseImportParams* pParams,
                        HxSkFilerTimeProfiling* pTiming) override;
};

} // namespace dxfimport

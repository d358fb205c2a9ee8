#pragma once

#include "lumiste/HxSkImportModule.h"

namespace dtkimport {

// The module object of "Dtk2Lumiste": imports STEP (.step, .stp) and IGES (.iges, .igs)
// files into a scene database.
class Dtk2LumisteModule : public HxSkImportModule
{
public:
  void initApp() override {}
  void uninitApp() override {}

  HxSkResult importFile(HxSkDatabase& database, const HxString& path, HxSkBaseImportParams* pParams,
                        HxSkFilerTimeProfiling* pTiming) override;
};

} // namespace dtkimport

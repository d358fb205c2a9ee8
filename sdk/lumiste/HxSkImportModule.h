#pragma once

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFilerTimeProfiling.h"
#include "lumiste/params/HxSkBaseImportParams.h"

#include "kit/HxRxModule.h"

// The module object of an importer module ("Dwg2Lumiste", "Ifc2Lumiste", ...). The factory
// loads the module by name when it imports a file of the module's formats, casts its module
// object to this interface and hands it a new database opened for writing.
class HxSkImportModule : public HxRxModule
{
public:
  // Fills the database from the file; answers eHxSkOk, eHxSkImportedWithWarnings or the
  // failure. Exceptions leave through the factory as failures of the import.
  ~HxSkImportModule() override;

  virtual HxSkResult importFile(HxSkDatabase& database, const HxString& path, HxSkBaseImportParams* pParams,
                                HxSkFilerTimeProfiling* pTiming) = 0;
};

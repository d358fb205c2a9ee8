#pragma once

#include "lumiste/HxSkFilerTimeProfiling.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/params/HxSkBaseImportParams.h"

#include "kit/HxString.h"

#include <vector>

// Initialises the Lumiste SDK: creates the factory. Calls nest; each needs its
// hxSkUninitialize, and the last one removes every database that is still there.
HxSkResult hxSkInitialize();
void hxSkUninitialize();

// The handle of the SDK's factory, through which databases are created, read from scene
// streams, imported from other formats and removed. It is null while the SDK is not
// initialised; its operations then fail with eHxSkNotInitialized.
//
// Failures: with a result pointer the operation answers a null id and writes the result
// there; without one it raises HxSkError whose description is the SDK's text for the result
// followed by what exactly went wrong. eHxSkImportedWithWarnings gives a database.
class HxSkFactoryId
{
public:
  bool isNull() const;

  HxSkDatabaseId createDatabase(HxSkResult* pResult = nullptr) const;
  // Removes the database; every id into it turns stale. The id itself becomes null.
  void removeDatabase(HxSkDatabaseId& database) const;
  std::vector<HxSkDatabaseId> getDatabases() const;

  // Reads a scene stream (.lsf) into a new database. Multithreaded, its sections are read
  // side by side. Both ways of opening are recorded in the database
  // (HxSkDatabase::isMultithreadedOpened, isPartiallyOpened).
  HxSkDatabaseId readFile(const HxString& path, HxSkFilerTimeProfiling* pTiming = nullptr,
                          HxSkResult* pResult = nullptr, bool multithreaded = false, bool partial = false) const;

  // Imports a file of another format into a new database; the importer is chosen by the
  // file's extension and reads the parameters of its format (defaults when the parameters
  // are of another format or null). A format whose import module is not present answers
  // eHxSkImportModuleMissed (67).
  HxSkDatabaseId importFile(const HxString& path, HxSkBaseImportParams* pParams = nullptr,
                            HxSkFilerTimeProfiling* pTiming = nullptr, HxSkResult* pResult = nullptr) const;
};

HxSkFactoryId hxSkGetFactory();

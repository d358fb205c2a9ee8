#pragma once

#include "app/HxRevisionController.h"
#include "lumiste/HxSkFactory.h"

#include <map>
#include <memory>
#include <vector>

class HxDbDatabase;
class HxGsLayoutHelper;
class HxRxDictionary;
class HxSkFilerTimer;

// The active-database holder: the SDK's factory, the databases of the open files and
// which of them is active. Its base sets up the drawing-database kit and the modules
// loaded by name for as long as the program runs.
class Viewer : public HxRevisionController
{
public:
  Viewer();
  // Removes every database it still holds.
  ~Viewer() override;

  const HxSkFactoryId& factory() const { return m_factory; }

  // Takes a loaded database and makes it the active one.
  void setActiveDatabase(const HxSkDatabaseId& database);
  const HxSkDatabaseId& activeDatabase() const { return m_active; }
  // Forgets and removes a database (its file tab was closed).
  void closeDatabase(const HxSkDatabaseId& database);
  std::size_t databaseCount() const { return m_databases.size(); }

  // Result codes of importCurrentRevision.
  enum ImportResult : unsigned
  {
    kImportOk = 0,
    kImportFailed = 1,
    kImportNoDatabase = 12,
    kImportDatabaseGone = 72,
    kImportNoDeviceModule = 73
  };
  // Converts the checked-out revision into a new Lumiste database, one device per layout
  // in tab order, and makes it the active database. A failed conversion leaves no database
  // behind. Runs on the worker thread.
  unsigned importCurrentRevision();
  // Refreshes the devices of the checked-out database after a revision switch; false when
  // it has none.
  bool updateCurrentRevision();
  // The Lumiste database made from the drawing database; null when none.
  HxSkDatabaseId findSkDatabase(const HxDbDatabase* database) const;
  bool isRevisionFile(const HxSkDatabaseId& database) const { return m_revisionDatabases.count(database) != 0; }
  // Makes a database active and, for one made from a revision, its drawing the checked-out one.
  void changeDatabase(const HxSkDatabaseId& database);
  void reset() override;

  using LayoutDevices = std::vector<std::shared_ptr<HxGsLayoutHelper>>;
  // The layout devices kept for a drawing database, in tab order; null when it has none.
  const LayoutDevices* layoutDevices(const HxDbDatabase* database) const;

private:
  // The properties the conversion gives a new layout device, each only where the device has it.
  void setLayoutDeviceProperties(HxRxDictionary& properties, const HxSkDatabaseId& target,
                                 const HxString& sharedModelName, bool paperLayouts) const;
  // Fails the import (throws) for layouts it cannot convert.
  void convertLayouts(const HxSkDatabaseId& target, LayoutDevices& devices, HxSkFilerTimer& timer);

  std::map<HxSkDatabaseId, std::shared_ptr<HxDbDatabase>> m_revisionDatabases;
  std::map<const HxDbDatabase*, LayoutDevices> m_layoutDevices;

  HxSkFactoryId m_factory;
  HxSkDatabaseId m_active;
  std::vector<HxSkDatabaseId> m_databases;
};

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

// The revision controller that shows the checked-out drawing as a Lumiste database: one GS
// device per layout, vectorized into a new database by the first import and refreshed in
// place after each revision switch. The holder of the Lumiste databases gives it the factory
// and takes the database it made as the current one.
class HxRevision2LumisteController : public HxRevisionController
{
public:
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
  // in tab order, and makes it the current database. A failed conversion leaves no database
  // behind. Runs on the worker thread.
  unsigned importCurrentRevision();
  // Refreshes the devices of the checked-out database after a revision switch; false when
  // it has none.
  bool updateCurrentRevision();
  // The Lumiste database made from the drawing database; null when none.
  HxSkDatabaseId findSkDatabase(const HxDbDatabase* database) const;
  bool isRevisionFile(const HxSkDatabaseId& database) const { return m_revisionDatabases.count(database) != 0; }
  void reset() override;

  using LayoutDevices = std::vector<std::shared_ptr<HxGsLayoutHelper>>;
  // The layout devices kept for a drawing database, in tab order; null when it has none.
  const LayoutDevices* layoutDevices(const HxDbDatabase* database) const;

  virtual const HxSkFactoryId& factory() const = 0;
  // Takes a database the import made as the current one.
  virtual void setActiveDatabase(const HxSkDatabaseId& database) = 0;

protected:
  // Forgets a database made by an import and the devices that drew it; false when it was
  // made otherwise.
  bool forgetRevisionDatabase(const HxSkDatabaseId& database);

  std::map<HxSkDatabaseId, std::shared_ptr<HxDbDatabase>> m_revisionDatabases;
  std::map<const HxDbDatabase*, LayoutDevices> m_layoutDevices;

private:
  // The properties the conversion gives a new layout device, each only where the device has it.
  void setLayoutDeviceProperties(HxRxDictionary& properties, const HxSkDatabaseId& target,
                                 const HxString& sharedModelName, bool paperLayouts) const;
  // Fails the import (throws) for layouts it cannot convert.
  void convertLayouts(const HxSkDatabaseId& target, LayoutDevices& devices, HxSkFilerTimer& timer);
};

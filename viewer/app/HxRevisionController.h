#pragma once

#include "app/RxSystemServicesImpl.h"
#include "app/ViewerHostAppServices.h"
#include "gs/HxGsModule.h"
#include "kit/HxArray.h"
#include "kit/HxStaticRxObject.h"
#include "kit/HxString.h"

#include <memory>
#include <vector>

class HxDbDatabase;
class HxSkBaseImportParams;
class HxSkDwgImportParams;
class HxWfStorage;
struct HxCommitDescription;

// What the revision controllers give the viewer at start-up: the program's services,
// the drawing-database kit initialised with them, and the modules loaded by name for
// as long as the program runs; and the revision storage (".ksf") open in the viewer with the
// drawing database checked out of it.
class HxRevisionController
{
public:
  // Modules loaded by name when the main window is built, in load order.
  static const std::vector<HxString>& startupModules();

  HxRevisionController();
  // Releases the modules in reverse order, then the drawing-database kit.
  virtual ~HxRevisionController();

  HxRevisionController(const HxRevisionController&) = delete;
  HxRevisionController& operator=(const HxRevisionController&) = delete;

  // The start-up modules that did load.
  const std::vector<HxString>& loadedModules() const { return m_loadedModules; }

  // Opens a revision storage and checks out "master" (or the newest revision when master
  // is not in the newest revision's history). Throws HxError for a file that cannot be read;
  // the storage open before stays open then.
  bool openStorage(const HxString& path, HxSkBaseImportParams* params);
  // Closes the storage and releases the checked-out database.
  virtual void reset();

  // Branch names (in name order) and every commit of their histories, newest first.
  void loadBranches(HxArray<HxString>& branchNames, HxArray<HxCommitDescription>& commits);
  // Empty without a storage.
  HxString currentBranchName() const;
  // Points the current branch (or the commit's first branch when the commit is not on the
  // current one) at the commit and reloads the database in place.
  bool loadDatabaseAtRevision(const HxCommitDescription& commit);
  // False, with the reason in message when given, when there is nothing to switch.
  bool switchToBranch(const HxString& branch, HxString* message = nullptr);
  // A new database at the commit, on the commit's first branch; null without a storage.
  std::shared_ptr<HxDbDatabase> checkoutDatabase(const HxCommitDescription& commit);
  // Class names (without "AcDb") and "Added", "Modified" or "Deleted" of the objects that
  // differ from the older to the newer commit. Objects missing from the current database
  // are looked up in databases checked out at the two commits, kept in olderDb and newerDb.
  void getDifferences(const HxCommitDescription& older, const HxCommitDescription& newer, HxArray<HxString>& entities,
                      HxArray<HxString>& operations, HxArray<HxString>* handles = nullptr,
                      std::shared_ptr<HxDbDatabase>* olderDb = nullptr,
                      std::shared_ptr<HxDbDatabase>* newerDb = nullptr);

  const std::shared_ptr<HxDbDatabase>& database() const { return m_pDb; }
  HxWfStorage* storage() const { return m_storage.get(); }
  int spaceCount() const { return m_nSpaces; }

protected:
  ViewerHostAppServices& hostServices() { return m_hostServices; }
  // Takes the module as the device module when it is a graphics-system module; any other
  // leaves the controller without one.
  void setDeviceModule(HxRxModule* module) { m_pDeviceModule = HxGsModule::cast(module); }

  std::unique_ptr<HxWfStorage> m_storage;
  std::shared_ptr<HxDbDatabase> m_pDb;
  HxSkDwgImportParams* m_pImportParams = nullptr;
  int m_nSpaces = 1;
  // The Lumiste GS device module the revision import makes its layout devices with; null
  // when it did not load or is no graphics-system module.
  HxSmartPtr<HxGsModule> m_pDeviceModule;

private:
  void loadStartupModules();
  void releaseModules();

  // The services outlive the kit's initialisation, which keeps pointers to them.
  HxStaticRxObject<RxSystemServicesImpl> m_systemServices;
  ViewerHostAppServices m_hostServices;
  std::vector<HxString> m_loadedModules;
};

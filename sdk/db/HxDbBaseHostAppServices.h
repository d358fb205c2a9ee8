#pragma once

#include "db/HxDbExport.h"

#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"
#include "kit/HxString.h"

#include <cstdint>
#include <vector>

class HxGsViewImpl;

// What a database asks of the application that hosts it: where its files are, what the
// product is called, how many threads a multithreaded mode may use. The viewer and the
// modules it loads (the exporters among them) share this one class.
class HXDB_EXPORT HxDbBaseHostAppServices
{
public:
  // Multithreading modes a database may run in (bit flags).
  enum MtMode
  {
    kMtLoading = 1,
    kMtRegen = 2,
    kMtRender = 4
  };

  // Kinds of file a caller looks for, passed as the hint of findFile.
  enum FindFileHint
  {
    kDefault = 0,
    kTextureMapFile = 10
  };

  HxDbBaseHostAppServices();
  virtual ~HxDbBaseHostAppServices();

  // The full path of a file the database (may be null) needs: the name itself when it
  // names an existing file, else the name, then its last part, in each search folder in
  // turn; empty when it is nowhere.
  virtual HxString findFile(const HxString& fileName, HxRxObject* pDb = nullptr,
                            FindFileHint hint = kDefault) const;
  // Folders searched after those added with addSearchFolder: those of the environment
  // variable HFN_SUPPORT_PATH (colon-separated, absolute ones only).
  virtual HxString supportPath() const;
  virtual HxString product() const;
  // Threads a multithreaded mode may use: the hardware's, at least 1.
  virtual std::uint16_t numThreads(int mtMode) const;
  // The folder for temporary files, ending in '/'.
  virtual HxString getTempPath() const;
  // The service that builds modeler (solid) geometry for the databases; null when the
  // application offers none, and a database then keeps such geometry as it was read.
  virtual HxRxObjectPtr modelerGeometryCreator() const;
  // A device (an HxGsDevice) that draws the view into pixels for an export that cannot
  // vectorize it (a shaded viewport); null when the application draws none. Flags: 2
  // always, 1 when hidden lines are removed, 4 for a hidden-line view doing so.
  virtual HxRxObjectPtr gsBitmapDevice(HxGsViewImpl* pView, HxRxObject* pDb, std::uint32_t flags) const;

  // Folders findFile searches first, in the order added. Set them up before the services
  // are handed to other threads.
  void addSearchFolder(const HxString& folder) { m_searchFolders.push_back(folder); }
  const std::vector<HxString>& searchFolders() const { return m_searchFolders; }

private:
  std::vector<HxString> m_searchFolders;
};

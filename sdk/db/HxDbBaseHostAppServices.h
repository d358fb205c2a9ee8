#pragma once

#include "db/HxDbExport.h"

#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"
#include "kit/HxString.h"

#include <cstdint>

// What a database asks of the application that hosts it: where its files are, what the
// product is called, how many threads a multithreaded mode may use.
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

  HxDbBaseHostAppServices();
  virtual ~HxDbBaseHostAppServices();

  // The full path of a file the database needs: the name itself when it names an existing
  // file, else the first match in the support folders; empty when it is nowhere.
  virtual HxString findFile(const HxString& fileName) const;
  // Folders searched after the name itself: those of the environment variable
  // HFN_SUPPORT_PATH (colon-separated, absolute ones only).
  virtual HxString supportPath() const;
  virtual HxString product() const;
  // Threads a multithreaded mode may use: the hardware's, at least 1.
  virtual std::uint16_t numThreads(int mtMode) const;
  // The folder for temporary files, ending in '/'.
  virtual HxString getTempPath() const;
  // The service that builds modeler (solid) geometry for the databases; null when the
  // application offers none, and a database then keeps such geometry as it was read.
  virtual HxRxObjectPtr modelerGeometryCreator() const;
};

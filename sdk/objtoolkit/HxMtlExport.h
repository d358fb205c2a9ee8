/*
 * Abstract interface for writing materials as MTL, to a path or a stream, with the database set
 * separately from the export call.
 */
#pragma once

#include "objtoolkit/HxMtlDb.h"
#include "kit/HxResult.h"
#include "kit/HxStreamBuf.h"

namespace ObjKit
{

// Writes a material database as an MTL library.
class HxMtlExport : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxMtlExport);

  virtual void setMtlDb(HxSmartPtr<HxMtlDb> pDb) = 0;
  virtual HxSmartPtr<HxMtlDb> getMtlDb() const = 0;
  // Takes no database argument, so call setMtlDb first.
  virtual HxResult exportFile(const HxString& path, const HxString& header) = 0;
  virtual HxResult exportFile(const HxSmartPtr<HxStreamBuf>& stream, const HxString& header) = 0;
};

typedef HxSmartPtr<HxMtlExport> HxMtlExportPtr;

} // namespace ObjKit

#pragma once

#include "objtoolkit/HxMtlDb.h"
#include "kit/HxResult.h"
#include "kit/HxStreamBuf.h"

namespace ObjKit
{

// Reads MTL libraries into one material database.
class HxMtlImport : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxMtlImport);


  virtual HxSmartPtr<HxMtlDb> getMtlDb() const = 0;
  virtual HxResult importFile(const HxString& path) = 0;
  virtual HxResult importFile(const HxSmartPtr<HxStreamBuf>& stream) = 0;
};

typedef HxSmartPtr<HxMtlImport> HxMtlImportPtr;

} // namespace ObjKit

#pragma once

#include "objtoolkit/HxMtlDb.h"
#include "kit/HxResult.h"
#include "kit/HxStreamBuf.h"

namespace ObjKit
{

// Reads MTL libraries into one material database.
class HxMtlImport : public HxRxObject
{
  HXOBJKIT_DECLARE_MEMBERS(HxMtlImport);

  static HxSmartPtr<HxMtlImport> createObject();

  virtual HxSmartPtr<HxMtlDb> getMtlDb() const = 0;
  virtual HxResult importFile(const HxString& path) = 0;
  virtual HxResult importFile(const HxSmartPtr<HxStreamBuf>& stream) = 0;
};

typedef HxSmartPtr<HxMtlImport> HxMtlImportPtr;

} // namespace ObjKit

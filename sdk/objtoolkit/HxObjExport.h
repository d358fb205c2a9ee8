#pragma once

#include "objtoolkit/HxObjDb.h"
#include "kit/HxStreamBuf.h"

namespace ObjKit
{

// Writes a document as an OBJ file, with its materials as an MTL file beside it.
class HxObjExport : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxObjExport);


  virtual void setObjDb(HxSmartPtr<HxObjDb> pDb) = 0;
  virtual HxSmartPtr<HxObjDb> getObjDb() const = 0;
  virtual unsigned exportFile(const HxString& path, const HxString& header) = 0;
  virtual unsigned exportFile(const HxSmartPtr<HxStreamBuf>& stream, const HxString& header) = 0;
};

typedef HxSmartPtr<HxObjExport> HxObjExportPtr;

} // namespace ObjKit

#pragma once

#include "objtoolkit/HxObjDb.h"
#include "kit/HxStreamBuf.h"

namespace ObjKit
{

// Caller's options of an OBJ import; must stay valid during the import.
struct HxObjImportOptions
{
  // Exchange the u and v directions of vp, surf and parm statements.
  bool swapUV = false;
};

// Reads OBJ files into one document; every import adds to it.
class HxObjImport : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxObjImport);


  virtual HxResult importFile(const HxString& path, HxObjImportOptions* pOptions) = 0;
  virtual HxResult importFile(const HxSmartPtr<HxStreamBuf>& stream, HxObjImportOptions* pOptions) = 0;
  virtual HxSmartPtr<HxObjDb> getObjDb() = 0;
  // The file name of the first imported path, extension included.
  virtual HxString getDrawingName() const = 0;
};

typedef HxSmartPtr<HxObjImport> HxObjImportPtr;

} // namespace ObjKit

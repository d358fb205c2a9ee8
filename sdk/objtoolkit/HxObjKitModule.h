#pragma once

#include "objtoolkit/HxMtlExport.h"
#include "objtoolkit/HxMtlImport.h"
#include "objtoolkit/HxObjExport.h"
#include "objtoolkit/HxObjExportOptions.h"
#include "objtoolkit/HxObjImport.h"
#include "kit/HxRxModule.h"

class HxGiDrawable;

namespace ObjKit
{

// The module object of "ObjKit". Load the module by name through the kit loader and
// static_cast the HxRxModule it answers to this interface.
class HxObjKitModule : public HxRxModule
{
public:
  virtual HxSmartPtr<HxObjImport> createObjImporter() = 0;
  virtual HxSmartPtr<HxObjExport> createObjExporter() = 0;
  virtual HxSmartPtr<HxMtlImport> createMtlImporter() = 0;
  virtual HxSmartPtr<HxMtlExport> createMtlExporter() = 0;
  // Exports one drawable of the database to an OBJ file; answers a result code.
  virtual HxResult exportObj(HxRxObject* pDb, const HxGiDrawable* pEntity, const HxString& path,
                             HxObjExportOptions* pOptions) = 0;
  // Exports the active layout of the database to an OBJ file; answers a result code.
  virtual HxResult exportObj(HxRxObject* pDb, const HxString& path, HxObjExportOptions* pOptions) = 0;
  // Copies the textures a material database names into folder, or names them by full path.
  virtual void updateTexturesPaths(HxSmartPtr<HxMtlDb> pMtlDb, HxRxObject* pDb, const HxString& folder,
                                   HxObjExportOptions* pOptions) = 0;
};

} // namespace ObjKit

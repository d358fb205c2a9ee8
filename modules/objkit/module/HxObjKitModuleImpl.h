#pragma once

#include "objtoolkit/HxObjKitModule.h"

namespace ObjKit
{

// The module object of "ObjKit": registers the toolkit's classes and creates its objects.
class HxObjKitModuleImpl : public HxObjKitModule
{
public:
  void initApp() override;
  void uninitApp() override;
  HxSmartPtr<HxObjImport> createObjImporter() override;
  HxSmartPtr<HxObjExport> createObjExporter() override;
  HxSmartPtr<HxMtlImport> createMtlImporter() override;
  HxSmartPtr<HxMtlExport> createMtlExporter() override;
  HxResult exportObj(HxRxObject* pDb, const HxGiDrawable* pEntity, const HxString& path,
                     HxObjExportOptions* pOptions) override;
  HxResult exportObj(HxRxObject* pDb, const HxString& path, HxObjExportOptions* pOptions) override;
  void updateTexturesPaths(HxSmartPtr<HxMtlDb> pMtlDb, HxRxObject* pDb, const HxString& folder,
                           HxObjExportOptions* pOptions) override;
};

} // namespace ObjKit

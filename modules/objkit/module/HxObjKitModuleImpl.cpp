#include "module/HxObjKitModuleImpl.h"
#include "export/HxObjExportEntry.h"
#include "io/HxMtlExportImpl.h"
#include "io/HxObjFiles.h"
#include "module/HxObjKitClasses.h"
#include "module/HxObjKitResults.h"

#include "dbroot/HxDbBaseDatabasePE.h"

namespace ObjKit
{
namespace
{
// An existing output file must be writable; every failure of the export is a file access error.
template <class Export>
HxResult guardedExport(const HxString& path, Export run)
{
  try
  {
    if (HxObjFiles::exists(path) && !HxObjFiles::isWritable(path))
      return kFileAccessError;
    return run();
  }
  catch (...)
  {
    return kFileAccessError;
  }
}
} // namespace

void HxObjKitModuleImpl::initApp()
{
  registerObjKitClasses();
}

void HxObjKitModuleImpl::uninitApp()
{
  unregisterObjKitClasses();
}

HxSmartPtr<HxObjImport> HxObjKitModuleImpl::createObjImporter()
{
  return HxObjImport::createObject();
}

HxSmartPtr<HxObjExport> HxObjKitModuleImpl::createObjExporter()
{
  return HxObjExport::createObject();
}

HxSmartPtr<HxMtlImport> HxObjKitModuleImpl::createMtlImporter()
{
  return HxMtlImport::createObject();
}

HxSmartPtr<HxMtlExport> HxObjKitModuleImpl::createMtlExporter()
{
  return HxMtlExport::createObject();
}

HxResult HxObjKitModuleImpl::exportObj(HxRxObject* pDb, const HxGiDrawable* pEntity, const HxString& path,
                                       HxObjExportOptions* pOptions)
{
  return guardedExport(path, [&] { return ObjKit::exportObj(pDb, pEntity, path, pOptions); });
}

HxResult HxObjKitModuleImpl::exportObj(HxRxObject* pDb, const HxString& path, HxObjExportOptions* pOptions)
{
  return guardedExport(path, [&] { return ObjKit::exportObj(pDb, path, pOptions); });
}

void HxObjKitModuleImpl::updateTexturesPaths(HxSmartPtr<HxMtlDb> pMtlDb, HxRxObject* pDb, const HxString& folder,
                                             HxObjExportOptions* pOptions)
{
  if (pMtlDb.isNull() || !pDb)
    return;
  HxDbBaseDatabasePEPtr pPE(pDb);
  HxSmartPtr<HxMtlExportImpl> pWriter = HxMtlExportImpl::createObject();
  pWriter->setMtlDb(pMtlDb);
  pWriter->updateTexturesPaths(pDb, pPE->appServices(pDb), folder, pOptions ? pOptions->m_copyTextures : true);
}

} // namespace ObjKit

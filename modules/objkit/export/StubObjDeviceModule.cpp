#include "export/StubObjDeviceModule.h"
#include "export/HxObjDbFiller.h"
#include "export/HxObjFileExporter.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "kit/HxRxObjectImpl.h"

namespace ObjKit {

HxRxModule* hxrxCreateModuleObject_For_StubObjDeviceModule(const HxString& name)
{
  return HxRxPseudoStaticModule<StubObjDeviceModule, StubObjDeviceModule>::createModule(name);
}

HxGsBaseVectorizeDevicePtr StubObjDeviceModule::createDeviceObject()
{
  return HxRxObjectImpl<StubVectorizeDevice, HxGsBaseVectorizeDevice>::createObject();
}

HxGsViewImplPtr StubObjDeviceModule::createViewObject()
{
  HxSmartPtr<HxGsViewImpl> pView;
  StubVectorizeView* pStubView = nullptr;
  if (m_pOptions && m_pOptions->m_useObjDb) {
    pView = HxRxObjectImpl<HxObjDbFiller, HxGsViewImpl>::createObject();
    pStubView = static_cast<HxObjDbFiller*>(pView.get());
  } else {
    pView = HxRxObjectImpl<HxObjFileExporter, HxGsViewImpl>::createObject();
    HxObjFileExporter* pExporter = static_cast<HxObjFileExporter*>(pView.get());
    if (m_pMtlDb.isNull())
      m_pMtlDb = HxMtlDbImpl::createObject();
    pExporter->shareMtlDb(m_pMtlDb);
    pExporter->m_pCounters = m_pCounters;
    pStubView = pExporter;
  }
  pStubView->m_fileName = m_fileName;
  pStubView->m_pDatabase = m_pDatabase;
  pStubView->m_pHostApp = HxDbBaseDatabasePEPtr(m_pDatabase)->appServices(m_pDatabase);
  pStubView->m_pOptions = m_pOptions;
  return pView;
}

} // namespace ObjKit

/*
 * Exports a database, or one drawable of it, by running a graphics device whose views turn the
 * geometry into OBJ output. Both ways build a stub module carrying the path and options, take a
 * context from the database, create a device and update it. tryToVectorize lets a policy object
 * change the steps, while the layout export gets its views from the database. The OBJ stream
 * session is opened by the exportObj functions and not by tryToVectorize, and it has to be open
 * before the device updates.
 */
#include "export/HxObjExportEntry.h"
#include "export/ObjBuffer.h"
#include "export/StubObjDeviceModule.h"
#include "module/HxObjKitResults.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "gs/HxGsInitialize.h"

namespace ObjKit {
namespace {
// Pairs the graphics system's initialisation with its release on every way out.
class GsSession
{
public:
  GsSession() { hxgsInitialize(); }
  ~GsSession() { hxgsUninitialize(); }
  GsSession(const GsSession&) = delete;
  GsSession& operator=(const GsSession&) = delete;
};

// The export's own stub module, holding its first reference.
HxSmartPtr<StubObjDeviceModule> createStubModule(HxRxObject* pDb, const HxString& path, HxObjExportOptions* pOptions)
{
  HxSmartPtr<StubObjDeviceModule> pModule(
      static_cast<StubObjDeviceModule*>(hxrxCreateModuleObject_For_StubObjDeviceModule(L"StubObjDeviceModule")));
  pModule->m_fileName = path;
  pModule->m_pDatabase = pDb;
  pModule->m_pOptions = pOptions;
  return pModule;
}

HxSmartPtr<HxGiDefaultContext> contextOf(HxRxObject* pDb)
{
  return HxDbBaseDatabasePEPtr(pDb)->createGiContext(pDb);
}

HxGsDCRect exportRect()
{
  // The y values run from 1000 at the minimum corner to 0 at the maximum, so the vertical
  // direction is inverted.
  HxGsDCRect rect;
  rect.m_min = {0, 1000};
  rect.m_max = {1000, 0};
  return rect;
}
} // namespace

void TryToVectorizeMod::modifyContext(HxSmartPtr<HxGiDefaultContext>&) const
{}

void TryToVectorizeMod::initDevice(HxRxObject*, HxString&, const HxGiDrawable* pDrawable,
                                   HxGsBaseVectorizeDevicePtr& device, HxSmartPtr<HxGiDefaultContext> context, double,
                                   bool) const
{
  HxGsViewImplPtr pView = device->createView();
  pView->setMode(3);
  pView->setView(HxGePoint3d::kOrigin, HxGePoint3d(0.0, 1.0, 0.0), HxGeVector3d::kXAxis, 1.0, 1.0,
                 HxGsViewImpl::kParallel);
  device->addView(pView);
  // A null drawable leaves the view empty, and the export still runs through.
  if (pDrawable)
    pView->add(pDrawable, nullptr);
  device->setUserGiContext(context.get());
}

void TryToVectorizeMod::vectorizationTest(HxGsBaseVectorizeDevicePtr device) const
{
  device->update(nullptr);
}

void tryToVectorize(HxRxObject* pDb, const HxString& path, const HxGiDrawable* pDrawable, HxObjExportOptions* pOptions,
                    const TryToVectorizeMod& policy)
{
  // Declared first so that it is destroyed last: device, context and module are gone before the
  // graphics system is released.
  GsSession session;
  HxSmartPtr<StubObjDeviceModule> pModule = createStubModule(pDb, path, pOptions);
  HxSmartPtr<HxGiDefaultContext> pContext = contextOf(pDb);
  HxGsBaseVectorizeDevicePtr pDevice = pModule->createDevice();
  policy.modifyContext(pContext);
  // initDevice may modify the path it gets, so it works on a copy and the caller's string stays as
  // it was.
  HxString pathCopy = path;
  policy.initDevice(pDb, pathCopy, pDrawable, pDevice, pContext, 0.001, false);
  pDevice->onSize(exportRect());
  policy.vectorizationTest(pDevice);
}

HxResult exportObj(HxRxObject* pDb, const HxGiDrawable* pDrawable, const HxString& path, HxObjExportOptions* pOptions)
{
  try {
    if (!pDb)
      return kNullPtr;
    // Opened inside the try, so that an error thrown while opening it comes back as a result code
    // too.
    ObjBuffer::Session stream(path, pOptions);
    tryToVectorize(pDb, path, pDrawable, pOptions, TryToVectorizeMod());
    return kOk;
  } catch (const HxError& e) {
    return e.code();
  } catch (...) {
    return kExtendedError;
  }
}

HxResult exportObj(HxRxObject* pDb, const HxString& path, HxObjExportOptions* pOptions)
{
  if (!pDb)
    return kNullPtr;
  GsSession session;
  HxSmartPtr<StubObjDeviceModule> pModule = createStubModule(pDb, path, pOptions);
  ObjBuffer::Session stream(path, pOptions);
  HxSmartPtr<HxGiDefaultContext> pContext = contextOf(pDb);
  HxGsBaseVectorizeDevicePtr pDevice = pModule->createDevice();
  // The device handed back replaces the one passed in and may be null, so it is tested before use.
  pDevice = HxDbBaseDatabasePEPtr(pDb)->setupActiveLayoutViews(pDb, pDevice.get(), pContext.get());
  if (pDevice.isNull() || pDevice->numViews() <= 0)
    return kNothingToWrite;
  pDevice->setUserGiContext(pContext.get());
  pDevice->onSize(exportRect());
  pDevice->update(nullptr);
  return kOk;
}

} // namespace ObjKit

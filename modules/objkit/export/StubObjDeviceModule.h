#pragma once

#include "export/HxObjFileExporter.h"
#include "material/HxMtlDbImpl.h"
#include "objtoolkit/HxObjExportOptions.h"
#include "gs/HxGsBaseModule.h"
#include "kit/HxStreamBuf.h"

namespace ObjKit {

// The device of an OBJ export: a plain vectorizing device.
class StubVectorizeDevice : public HxGsBaseVectorizeDevice
{};

// The graphics module of one OBJ export: it makes the stub device and the export views,
// giving each view the export's path, database, options and OBJ stream.
class StubObjDeviceModule : public HxGsBaseModule
{
public:
  HxGsBaseVectorizeDevicePtr createDeviceObject() override;
  HxGsViewImplPtr createViewObject() override;

  HxObjExportOptions* m_pOptions = nullptr;
  HxString m_fileName;
  HxRxObject* m_pDatabase = nullptr;
  // Shared by the file exporter views of the export.
  std::shared_ptr<HxObjLineCounters> m_pCounters = std::make_shared<HxObjLineCounters>();
  HxSmartPtr<HxMtlDbImpl> m_pMtlDb;
};

// Creates a stub module with that name, holding no reference yet.
__attribute__((visibility("default"))) HxRxModule* hxrxCreateModuleObject_For_StubObjDeviceModule(const HxString& name);

} // namespace ObjKit

#pragma once

#include "objtoolkit/HxObjExportOptions.h"
#include "gi/HxGiContext.h"
#include "gs/HxGsBaseVectorizeDevice.h"

class HxGiDrawable;

namespace ObjKit {

// How a drawable export sets up and runs its device; derive to change a step.
class TryToVectorizeMod
{
public:
  virtual ~TryToVectorizeMod() = default;
  virtual void modifyContext(HxSmartPtr<HxGiDefaultContext>& context) const;
  // One view with a camera looking along +Y, the drawable in it, the context on the device.
  virtual void initDevice(HxRxObject* pDb, HxString& path, const HxGiDrawable* pDrawable,
                          HxGsBaseVectorizeDevicePtr& device, HxSmartPtr<HxGiDefaultContext> context, double tolerance,
                          bool flag) const;
  virtual void vectorizationTest(HxGsBaseVectorizeDevicePtr device) const;
};

// Exports one drawable of the database to an OBJ file (and its MTL library); 0 on success.
HxResult exportObj(HxRxObject* pDb, const HxGiDrawable* pDrawable, const HxString& path, HxObjExportOptions* pOptions);
// Exports the active layout of the database; 122 when the layout gives no view.
HxResult exportObj(HxRxObject* pDb, const HxString& path, HxObjExportOptions* pOptions);
void tryToVectorize(HxRxObject* pDb, const HxString& path, const HxGiDrawable* pDrawable, HxObjExportOptions* pOptions,
                    const TryToVectorizeMod& policy);

} // namespace ObjKit

#include "gs/HxGsBaseModule.h"

HxGsBaseVectorizeDevicePtr HxGsBaseModule::createDevice()
{
  HxGsBaseVectorizeDevicePtr pDevice = createDeviceObject();
  if (pDevice)
    pDevice->setModule(this);
  return pDevice;
}

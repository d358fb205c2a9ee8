/*
 * Wraps the subclass's factory methods and ties each new vectorizing device to its module.
 */
#include "gs/HxGsBaseModule.h"

HxGsBaseVectorizeDevicePtr HxGsBaseModule::createDevice()
{
  HxGsBaseVectorizeDevicePtr pDevice = createDeviceObject();
  if (pDevice)
    pDevice->setModule(this);
  return pDevice;
}

HxGsDevicePtr HxGsBaseModule::createBitmapDevice()
{
  return createBitmapDeviceObject();
}

#pragma once

#include "db/HxDbBaseHostAppServices.h"
#include "gi/HxGiContext.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxRxClass.h"

// What any drawing database offers its exporters, registered as a protocol extension of
// the database's class: its host services, a drawing context, and the views of its
// active layout set up on a device.
class HxDbBaseDatabasePE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxDbBaseDatabasePE);

  virtual HxDbBaseHostAppServices* appServices(HxRxObject* pDb) const = 0;
  virtual HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject* pDb) const = 0;
  // Adds the active layout's views to the device and answers the device to draw with.
  virtual HxGsBaseVectorizeDevicePtr setupActiveLayoutViews(HxRxObject* pDb, HxGsBaseVectorizeDevice* pDevice,
                                                            HxGiDefaultContext* pContext) const = 0;
};

typedef HxSmartPtr<HxDbBaseDatabasePE> HxDbBaseDatabasePEPtr;

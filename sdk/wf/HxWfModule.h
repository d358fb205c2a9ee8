#pragma once

#include "kit/HxRxModule.h"

class HxDbBaseHostAppServices;

// The module object of the revision storage module "SX_Wf". Load it by name through the kit
// loader after hxInitialize and static_cast the module object to this interface. It takes
// the host-application services of the drawing-database kit when it loads; loading it
// before hxInitialize fails.
class HxWfModule : public HxRxModule
{
public:
  // The host-application services that the storage works with.
  virtual HxDbBaseHostAppServices* hostAppServices() const = 0;
};

#pragma once

#include "kit/HxRxModule.h"

class HxDbBaseHostAppServices;

// The module object of the revision storage module "SX_Wf". Load it by name through the kit
// loader and static_cast the module object to this interface. The application initialises
// it with its host-application services once it is loaded; until then it works with those
// the drawing-database kit was initialised with, if any.
class HxWfModule : public HxRxModule
{
public:
  virtual void initialize(HxDbBaseHostAppServices* pHostApp) = 0;
  // The host-application services that the storage works with; null when it has none.
  virtual HxDbBaseHostAppServices* hostAppServices() const = 0;
};

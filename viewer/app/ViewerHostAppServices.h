#pragma once

#include "db/HxDbHostAppServices.h"

// What the drawing databases and the revision storage ask of the viewer as their host.
class ViewerHostAppServices : public HxDbHostAppServices
{
public:
  // Name under which a loaded module registers the modeler geometry service.
  static const wchar_t* const kModelerGeometryCreatorName;

  HxString product() const override { return HxString(L"HFN Viewer"); }
  // The service registered under kModelerGeometryCreatorName in the kit's service
  // dictionary, looked up on each call since modules come and go; null while none is.
  HxRxObjectPtr modelerGeometryCreator() const override;
};

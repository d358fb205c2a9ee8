#pragma once

#include "db/HxDbHostAppServices.h"

// What the drawing databases and the revision storage ask of the viewer as their host.
class ViewerHostAppServices : public HxDbHostAppServices
{
public:
  HxString product() const override { return HxString(L"HFN Viewer"); }
};

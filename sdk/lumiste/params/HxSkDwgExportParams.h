#pragma once

#include "lumiste/HxSkObjectIds.h"
#include "lumiste/params/HxSkBaseExportParams.h"

// DWG (and NWD) export parameters: the device whose views are written, and whether NURBS
// curves become splines.
class HxSkDwgExportParams : public HxSkBaseExportParams
{
  HXSK_IMPORT_PARAM(HxSkGsDeviceId, Device, HxSkGsDeviceId())
  HXSK_IMPORT_PARAM(bool, ConvertNurbsToSpline, false)
};

#pragma once

#include "lumiste/HxSkObjectIds.h"
#include "lumiste/params/HxSkBaseExportParams.h"

// XML export parameters: the device whose views are written, binary and composite output.
class HxSkXmlExportParams : public HxSkBaseExportParams
{
  HXSK_IMPORT_PARAM(HxSkGsDeviceId, Device, HxSkGsDeviceId())
  HXSK_IMPORT_PARAM(bool, Binary, false)
  HXSK_IMPORT_PARAM(bool, Composite, true)
};

#pragma once

#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of IFC files; modeler 0 mesh kernel, 1 ACIS, 2 solid kernel.
class HxSkIfcImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(std::uint8_t, ModelerType, 0)
  HXSK_IMPORT_PARAM(double, Deviation, 0.5)
  HXSK_IMPORT_PARAM(std::uint16_t, MinPerCircle, 8)
  HXSK_IMPORT_PARAM(std::uint16_t, MaxPerCircle, 128)
  HXSK_IMPORT_PARAM(std::uint32_t, BGColor, 0x00FFFFFF)
  HXSK_IMPORT_PARAM(bool, EnableBGColor, false)
  HXSK_IMPORT_PARAM(bool, EnableMultithreading, true)
  HXSK_IMPORT_PARAM(bool, IsLogOn, false)
  HXSK_IMPORT_PARAM(std::uint16_t, ThreadsCount, 4)
  HXSK_IMPORT_PARAM(bool, LoadingWithValidation, false)
};

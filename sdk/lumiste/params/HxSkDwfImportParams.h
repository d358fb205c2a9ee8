#pragma once

#include "lumiste/HxSkDCRect.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of DWF and DWFX files.
class HxSkDwfImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, ObjectNaming, true)
  HXSK_IMPORT_PARAM(bool, StoreSourceObjects, false)
  HXSK_IMPORT_PARAM(bool, ClearEmptyObjects, true)
  HXSK_IMPORT_PARAM(bool, ConvertIndexedToRGB, false)
  HXSK_IMPORT_PARAM(std::uint32_t, Background, 0x00FFFFFF)
  HXSK_IMPORT_PARAM(HxSkDCRect, DCRect, HxSkDCRect())
};

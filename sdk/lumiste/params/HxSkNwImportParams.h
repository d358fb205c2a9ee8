#pragma once

#include "lumiste/HxSkDCRect.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of NWD, NWC and NWF files.
class HxSkNwImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, ReplaceByNwc, false)
  HXSK_IMPORT_PARAM(bool, StoreSourceObjects, false)
  HXSK_IMPORT_PARAM(bool, ImportCuttingPlanes, true)
  HXSK_IMPORT_PARAM(std::uint32_t, Background, 0x00FFFFFF)
  HXSK_IMPORT_PARAM(HxSkDCRect, DCRect, HxSkDCRect())
};

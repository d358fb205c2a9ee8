#pragma once

#include "lumiste/HxSkDCRect.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of DGN files.
class HxSkDgnImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, ObjectNaming, true)
  HXSK_IMPORT_PARAM(bool, StoreSourceObjects, false)
  HXSK_IMPORT_PARAM(bool, ClearEmptyObjects, true)
  HXSK_IMPORT_PARAM(bool, UseIsolinesFor3DObjects, false)
  HXSK_IMPORT_PARAM(HxSkDCRect, DCRect, HxSkDCRect())
};

#pragma once

#include "lumiste/HxSkDCRect.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of PRC data (PRC and U3D files).
class HxSkPrcImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, ObjectNaming, true)
  HXSK_IMPORT_PARAM(bool, StoreSourceObjects, false)
  HXSK_IMPORT_PARAM(bool, ClearEmptyObjects, true)
  HXSK_IMPORT_PARAM(bool, RearrangeObjects, false)
  HXSK_IMPORT_PARAM(bool, ImportBrepAsBrep, false)
  HXSK_IMPORT_PARAM(double, BrepFacetRes, 1.0)
  HXSK_IMPORT_PARAM(HxSkDCRect, DCRect, HxSkDCRect())
};

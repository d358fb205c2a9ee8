#pragma once

#include "lumiste/HxSkDCRect.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of mechanical CAD files (STEP, IGES, Parasolid, JT and others).
class HxSkMCADImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, ImportBrepAsBrep, false)
  HXSK_IMPORT_PARAM(double, BrepFacetRes, 1.0)
  HXSK_IMPORT_PARAM(HxSkDCRect, DCRect, HxSkDCRect())
};

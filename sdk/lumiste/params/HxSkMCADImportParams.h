#pragma once

#include "lumiste/HxSkDCRect.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>
#include <string>

// Import parameters of mechanical CAD files (STEP, IGES, Parasolid, JT and others).
class HxSkMCADImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, ImportBrepAsBrep, false)
  HXSK_IMPORT_PARAM(double, BrepFacetRes, 1.0)
  HXSK_IMPORT_PARAM(HxSkDCRect, DCRect, HxSkDCRect())
  // The code page ("CP1251", "ISO-8859-5") of names a file writes in 8-bit bytes that are no
  // UTF-8; empty: the system's.
  HXSK_IMPORT_PARAM(std::string, NameCodePage, std::string())
};

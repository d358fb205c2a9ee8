#pragma once

#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of OBJ files, read through the ObjKit module.
class HxSkObjImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, CalculateNormals, true)
  HXSK_IMPORT_PARAM(bool, BrepFlipUVCoordinates, false)
  HXSK_IMPORT_PARAM(bool, ImportBrepAsBrep, false)
};

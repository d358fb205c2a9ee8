#pragma once

#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of STL meshes; the default flag word of these values is 3.
class HxSkStlImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, FixNormals, true)
  HXSK_IMPORT_PARAM(bool, UnifyDuplicatedVertices, true)
  HXSK_IMPORT_PARAM(bool, CalcNormalsAtVertices, false)
};

#pragma once

#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of RCS and RCP point clouds; point size 1 to 3 pixels.
class HxSkRcsImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(std::uint8_t, PointSize, 1)
  HXSK_IMPORT_PARAM(bool, ImportAsRcsPointCloud, true)
  HXSK_IMPORT_PARAM(bool, UseSpatialTreeForSelection, false)
};

#pragma once

#include "lumiste/params/HxSkBaseImportParams.h"

#include <cstdint>

// Import parameters with a default colour (red | green << 8 | blue << 16) for geometry
// that the file gives none.
class HxSkCustomBaseImportParams : public HxSkBaseImportParams
{
  HXSK_IMPORT_PARAM(std::uint32_t, DefaultColor, 0x00B4B4B4u)
};

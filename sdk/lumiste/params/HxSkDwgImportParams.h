#pragma once

#include "lumiste/HxSkDCRect.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>
#include <vector>

// Import parameters of drawings (DWG, DXF and the other formats of that importer).
class HxSkDwgImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, ObjectNaming, true)
  HXSK_IMPORT_PARAM(bool, StoreSourceObjects, false)
  HXSK_IMPORT_PARAM(bool, ClearEmptyObjects, true)
  HXSK_IMPORT_PARAM(bool, Multithreading, true)
  HXSK_IMPORT_PARAM(bool, UseAdvancedTess, false)
  HXSK_IMPORT_PARAM(bool, ImportBrepAsBrep, false)
  HXSK_IMPORT_PARAM(bool, ConvertIndexedToRGB, false)
  HXSK_IMPORT_PARAM(bool, ImportFrozenLayers, false)
  HXSK_IMPORT_PARAM(std::uint16_t, CountOfThreads, 4)
  HXSK_IMPORT_PARAM(double, FacetRes, 1.0)
  HXSK_IMPORT_PARAM(std::uint32_t, Background, 0x00FFFFFF)
  HXSK_IMPORT_PARAM(HxSkDCRect, DCRect, HxSkDCRect())
  // The colours of the 256 colour indexes (red | green << 8 | blue << 16); empty for the
  // default palette of the background.
  HXSK_IMPORT_PARAM(std::vector<std::uint32_t>, Palette, std::vector<std::uint32_t>())
};

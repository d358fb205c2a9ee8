#pragma once

#include "lumiste/HxSkDCRect.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include <cstdint>

// Import parameters of building models (RVT, RFA).
class HxSkBimImportParams : public HxSkCustomBaseImportParams
{
  HXSK_IMPORT_PARAM(bool, ObjectNaming, true)
  HXSK_IMPORT_PARAM(bool, StoreSourceObjects, false)
  HXSK_IMPORT_PARAM(bool, ThinLines, false)
  HXSK_IMPORT_PARAM(bool, ClearEmptyObjects, true)
  HXSK_IMPORT_PARAM(bool, IgnoreEdgesColors, false)
  HXSK_IMPORT_PARAM(bool, UseSilhouettes, false)
  HXSK_IMPORT_PARAM(bool, UseAlternativePXMTree, false)
  HXSK_IMPORT_PARAM(bool, UseMTforViewsImport, false)
  HXSK_IMPORT_PARAM(bool, Create3DView, true)
  HXSK_IMPORT_PARAM(std::uint16_t, ViewsImportThreads, 4)
  HXSK_IMPORT_PARAM(std::uint32_t, Background, 0x00FFFFFF)
  HXSK_IMPORT_PARAM(HxSkDCRect, DCRect, HxSkDCRect())
};

#pragma once

#include "lumiste/HxSkFilerFeedbackForChooseObject.h"
#include "lumiste/HxSkFilerTimeProfiling.h"
#include "lumiste/params/HxSkImportParamMacros.h"

#include "kit/HxString.h"

using HxSkFilerTimeProfilingPtr = HxSkFilerTimeProfiling*;

// Base of every format's import parameters: the file path, the property-exchange-model
// switches and the choose callback. The base object itself serves the scene stream files.
class HxSkBaseImportParams
{
public:
  virtual ~HxSkBaseImportParams() = default;

  HXSK_IMPORT_PARAM(HxString, FilePath, HxString())
  HXSK_IMPORT_PARAM(bool, NeedPXMTree, false)
  HXSK_IMPORT_PARAM(bool, NeedCollectPropertiesInPXM, false)
  // The receiver of the import's step times; not owned, null for none.
  HXSK_IMPORT_PARAM(HxSkFilerTimeProfilingPtr, Profiling, nullptr)

public:
  // Importers that offer a choice call it with their request; null imports every item
  // that the importer presets as chosen.
  void setFeedbackForChooseCallback(HxSkFeedbackForChooseCallback callback) { m_callback = callback; }
  HxSkFeedbackForChooseCallback getFeedbackForChooseCallback() const { return m_callback; }

private:
  HxSkFeedbackForChooseCallback m_callback = nullptr;
};

#pragma once

#include "lumiste/params/HxSkImportParamMacros.h"

#include "kit/HxString.h"

// Base of every format's export parameters: the path of the file to write.
class HxSkBaseExportParams
{
public:
  virtual ~HxSkBaseExportParams() = default;

  HXSK_IMPORT_PARAM(HxString, FilePath, HxString())
};

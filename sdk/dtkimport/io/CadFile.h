#pragma once

#include "io/IgesCheck.h"
#include "io/StepCheck.h"

#include <string>
#include <string_view>
#include <vector>

namespace dtkimport {

enum class CadFormat
{
  Step,
  Iges
};

// The format's name as messages give it.
const char* formatName(CadFormat format);

// The exchange format of the file by its extension (.step, .stp, .iges, .igs, any case);
// HxSkError(eHxSkBadFileFormat) for any other.
CadFormat formatOf(const std::string& path);

struct FileRepair
{
  IgesRepair iges;
  StepRepair step;
};

// Checks that the file is there and whole before Open CASCADE reads it (checkStepText,
// checkIgesText); HxSkError (eHxSkCantOpenFile) when it cannot be read.
FileRepair checkComplete(const std::string& path, CadFormat format);

} // namespace dtkimport

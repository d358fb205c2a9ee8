#pragma once

#include "io/IgesCheck.h"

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

// What the STEP pre-check found that Open CASCADE would refuse the whole file for: colours
// below zero, by the offset of their keyword, to be dropped.
struct StepRepair
{
  std::vector<std::size_t> droppedColours;
  std::vector<std::string> warnings;

  bool empty() const { return droppedColours.empty(); }
};

// Checks a STEP file's text before Open CASCADE reads it: it must open with ISO-10303-21;,
// close with END-ISO-10303-21; and name each instance once. Throws HxSkError
// (eHxSkBadFileFormat or eHxSkDamagedFile) with the place where the file stops being what it
// should be.
StepRepair checkStepText(std::string_view text);

// The text with the repair's colours dropped.
std::string withoutColours(std::string_view text, const StepRepair& repair);

struct FileRepair
{
  IgesRepair iges;
  StepRepair step;
};

// Checks that the file is there and whole before Open CASCADE reads it (checkStepText,
// checkIgesText); HxSkError (eHxSkCantOpenFile) when it cannot be read.
FileRepair checkComplete(const std::string& path, CadFormat format);

} // namespace dtkimport

#pragma once

#include <string>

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

// Checks that the file is there and whole before Open CASCADE reads it: a STEP file must
// open with ISO-10303-21;, close with END-ISO-10303-21; and name each instance once, an IGES
// file must end in its terminate section. Throws HxSkError (eHxSkCantOpenFile, eHxSkBadFileFormat or
// eHxSkDamagedFile) with the place where the file stops being what it should be.
void checkComplete(const std::string& path, CadFormat format);

} // namespace dtkimport

#pragma once

#include <IGESData_GlobalSection.hxx>

#include <string>
#include <vector>

namespace dtkimport {

// The length unit of an IGES file is its global section's unit flag, or for the flag 3 (and
// the 0 some writers put there) its unit name. Open CASCADE's transfer scales every entity by
// the flag's unit and loses them all for a flag that names none (12, 99, -1) or a name it
// does not know: such a file is read in the unit its name gives, else in millimetres, and the
// warnings say so. Names are read whatever their case. The section is mended in place; what
// was mended, in words.
std::vector<std::string> mendIgesUnit(IGESData_GlobalSection& global);

// The name of the unit the section's flag gives ("INCH", "MM").
std::string igesUnitName(const IGESData_GlobalSection& global);

} // namespace dtkimport

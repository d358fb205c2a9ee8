#pragma once

#include "io/IgesDirectory.h"

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dtkimport {

// A directory entry's field read as blank: the entry's sequence number and the field.
using IgesBlankedField = std::pair<std::size_t, IgesField>;

// Open CASCADE takes an entry that a directory field names for a part of the entity that
// names it: pointed at by another entity's line font, level, view, structure, transformation
// or label display, a line is no longer read on its own and vanishes, and an entity that
// names itself there is dropped. Each such field that names an entry of another kind than
// the field asks for (a line font definition, a definition levels property, a view, a
// definition, a transformation matrix, a label display associativity), or the entity itself,
// or that names an entry's second line (an even pointer, which it reads as that entry),
// is read as blank: noted in blanked, named in the warnings and cleared in the directory.
// Entities already in nulled are passed over.
void checkIgesFields(IgesDirectory& directory, const std::set<std::size_t>& nulled,
                     std::vector<IgesBlankedField>& blanked, std::vector<std::string>& warnings);

} // namespace dtkimport

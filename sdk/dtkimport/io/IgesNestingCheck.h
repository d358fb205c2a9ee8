#pragma once

#include "io/IgesDirectory.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace dtkimport {

// Open CASCADE's transfer heals each root's shape: a compound that places compounds costs it
// about the square of their depth, with the placements composed at every level. A subfigure
// instance placed more subfigures and groups deep below the file's roots than any design nests
// them (in whatever order the directory lists the chain) is left out, named, with everything
// that only it places: read without it, each definition below would become a root of its own
// and the chain be healed piece by piece, in time that grows with its whole length. Entities
// on circles of references are not judged (the placing and reference checks name those).
// Adds what it leaves out to nulled.
void checkIgesNesting(const IgesDirectory& directory, std::set<std::size_t>& nulled,
                      std::vector<std::string>& warnings);

} // namespace dtkimport

#pragma once

#include "io/IgesDirectory.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace dtkimport {

// The entities an entity names that Open CASCADE's transfer goes into to make its shape: a
// group's or a subfigure's members, an instance's definition, a curve's or a surface's parts,
// a solid's shells, faces, loops and edges, and the transformation of its directory entry.
// By directory sequence number; what no entity of the file answers to is kept too.
std::vector<long> igesReferencesOf(const IgesEntity& entity);

// Open CASCADE follows these references by recursion: a circle of entities that name each
// other takes it round without end, and a chain thousands deep overflows its stack. Leaves
// out, and names, the entity that closes each circle and the entity where a chain grows
// deeper than the transfer follows; what a left-out entity holds is then read without it.
// Entities already in nulled stay out of the walk.
void checkIgesReferences(const IgesDirectory& directory, std::set<std::size_t>& nulled,
                         std::vector<std::string>& warnings);

} // namespace dtkimport

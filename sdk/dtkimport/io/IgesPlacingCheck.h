#pragma once

#include "io/IgesDirectory.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace dtkimport {

// Open CASCADE's transfer makes a copy of what a subfigure or a group holds at each place
// that holds it: subfigures that each place the next twice, or groups that each hold the next
// twice, 20 levels deep, make a million copies of one line (minutes, gigabytes). It handles
// each copy again at every level of instances above it. Walks the subfigures and groups from
// the top down without recursion, counting what each places once, and leaves out, naming
// them:
// - subfigure instances whose definitions place themselves again, directly or through
//   others (checkIgesNesting bounds how deep they nest);
// - subfigure instances that would take what their definition places past a budget of
//   placing work, and groups that would (what such a group holds is then read without it);
// - instances and groups that no other holds past what the budget leaves for them together.
// The budget is a few seconds of the transfer's work beyond the file's own entities, so that
// a group of every entity of a large file stays whole. Groups that hold themselves again are
// left for checkIgesReferences. Adds what it leaves out to nulled.
void checkIgesPlacing(const IgesDirectory& directory, std::set<std::size_t>& nulled,
                      std::vector<std::string>& warnings);

} // namespace dtkimport

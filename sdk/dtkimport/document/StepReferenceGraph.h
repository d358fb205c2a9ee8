#pragma once

#include <StepData_StepModel.hxx>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace dtkimport {

// The longest chain of records, each naming the next, that a record may head. Open CASCADE
// reads a record by reading first what it names, calling itself for each (a trimmed curve
// its basis curve, an offset surface its basis surface, an oriented edge its edge), and its
// checks and transfer run on a stack sized for chains this long (kReadStackBytes). Today's
// writers head chains of a few dozen.
constexpr std::size_t kDeepestReferences = 10000;

// The stack Open CASCADE's read and transfer of a file run on. Offset surfaces take it most
// per record: a chain of kDeepestReferences of them takes 8 to 16 MB, and several times
// that built with the sanitizers.
constexpr std::size_t kReadStackBytes = std::size_t(256) << 20;

// Leaves out of the model, before Open CASCADE checks or transfers it, every record that
// comes back to itself through what it names (through any attribute, list or select, as
// Open CASCADE's own graph of the model follows them), every record that heads a chain of
// them deeper than the bound, and every record that names one of those: each is replaced by
// an empty record of no type. A set of independent items (a representation's items, a
// shell's faces, a geometric set's elements, the items of a layer or of an invisibility)
// loses the items left out rather than go with them, unless none is left. The walk visits
// each record and reference once and calls itself for none of them.
// Returns what it left out, in words: each cycle and each chain past the bound, the records
// it is made of and how many records went with it. lineOf gives the line of a record by its
// instance number, 0 where it is not known.
std::vector<std::string> leaveOutUnboundedReferences(const Handle(StepData_StepModel) & model,
                                                     const std::function<std::size_t(int)>& lineOf,
                                                     std::size_t deepest = kDeepestReferences);

} // namespace dtkimport

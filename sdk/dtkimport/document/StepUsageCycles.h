#pragma once

#include "document/StepReferences.h"

#include <StepData_StepModel.hxx>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dtkimport {

// Open CASCADE's assembly transfer reads a product definition by reading first each usage
// (NEXT_ASSEMBLY_USAGE_OCCURRENCE) that places a product in it, and a usage by reading the
// product it places, as the link between the two shapes (a context dependent shape
// representation) gives it: a usage whose product holds it again runs the transfer out of
// stack. The pre-check finds such usages in the text; these are those of the model it read,
// whatever way the text spells them, read as the transfer reads them.
// The usages that close a cycle, by their index in the references, each with what it places
// in words ("the NEXT_ASSEMBLY_USAGE_OCCURRENCE #376 at line 447 places ... inside itself");
// lineOf gives the line of a record by its instance number, 0 where it is not known.
std::vector<std::pair<StepReferences::Index, std::string>>
usagesPlacingThemselves(const Handle(StepData_StepModel) & model, const StepReferences& refs,
                        const std::function<std::size_t(int)>& lineOf);

} // namespace dtkimport

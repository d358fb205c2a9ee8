#pragma once

#include <StepData_StepModel.hxx>

#include <string>

namespace dtkimport {

// Open CASCADE asks an oriented edge for its ends by asking the edge it orients, which an
// oriented edge asks in turn (a seam edge is one, and short names such as ORNEDG read as
// one): a chain of them that comes back to itself, or runs deeper than any model nests
// them, runs its transfer out of stack. The chains are followed in the model it read, so
// that whatever way the text spells them, what it would transfer is what is checked.
// Empty when every chain ends at an edge of its own; else what is wrong, naming the edges.
std::string orientedEdgeChainProblem(const Handle(StepData_StepModel) & model);

} // namespace dtkimport

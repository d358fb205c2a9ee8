#pragma once

#include <IGESData_IGESModel.hxx>

#include <set>
#include <string>
#include <vector>

namespace dtkimport {

// What the walk of the read model left out of the subfigures and groups that hold it.
struct IgesModelMend
{
  std::vector<std::string> warnings;
  // Entities no longer held by what held them, which the transfer must not take as roots.
  std::set<const Standard_Transient*> leftOut;
};

// Open CASCADE's transfer follows a subfigure instance into its definition and a definition
// or group into what it holds, recursing: one that holds itself again, or nests past any
// design, runs it out of stack. The text check finds these in the records as it reads them;
// the model Open CASCADE read is walked as well, so that records it reads otherwise (damage
// the text check places elsewhere) cannot reach the transfer with a cycle. Each member that
// closes a cycle or nests too deep is taken out of what holds it, and named.
IgesModelMend mendIgesPlacingCycles(const Handle(IGESData_IGESModel) & model);

} // namespace dtkimport

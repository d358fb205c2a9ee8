#pragma once

#include <Standard_Transient.hxx>

#include <set>
#include <string>
#include <vector>

class IGESControl_Reader;

namespace dtkimport {

// The entities Open CASCADE's transfer took as roots of the file and made no shape of (a
// transformation that scales to nothing, a curve it cannot compute), each named with its
// directory entry, what places it and the transfer's own reason: it drops them silently.
// Those the import left out itself are named already.
std::vector<std::string> untransferredIgesRoots(IGESControl_Reader& reader,
                                                const std::set<const Standard_Transient*>& named);

} // namespace dtkimport

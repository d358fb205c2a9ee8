#pragma once

#include <STEPCAFControl_Reader.hxx>
#include <TDF_Label.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace dtkimport {

// The document's labels of the shapes that reader's transfer made of the records numbered
// (product definitions), by number. A record that made no shape has no entry.
std::unordered_map<std::uint64_t, TDF_Label> transferredLabels(STEPCAFControl_Reader& reader,
                                                               const Handle(XCAFDoc_ShapeTool) & shapes,
                                                               const std::unordered_set<std::uint64_t>& numbers);

} // namespace dtkimport

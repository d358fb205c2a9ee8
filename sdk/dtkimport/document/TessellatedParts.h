#pragma once

#include <STEPCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>

#include <string>
#include <string_view>
#include <vector>

namespace dtkimport {

// Open CASCADE 7.6 reads none of a STEP file's AP242 tessellated geometry (triangulated faces
// and surface sets, alone or in tessellated shells and solids). After reader has transferred
// text into document, its triangles are read from the file's own records and added to the
// document as faces that carry only their triangulation: to the product whose shape holds
// them, with the product's name, placed as the file places it (with every assembly above it
// that the transfer left out), with the colours and layers the file gives them. Answers what
// was left out, and why. The file's numbers are `millimetres` each, the document's millimetres.
std::vector<std::string> addTessellatedParts(std::string_view text, STEPCAFControl_Reader& reader,
                                             const Handle(TDocStd_Document) & document, double millimetres);

} // namespace dtkimport

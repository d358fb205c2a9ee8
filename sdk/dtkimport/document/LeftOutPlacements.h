#pragma once

#include "io/StepCheck.h"

#include <STEPCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>

#include <cstddef>
#include <string_view>

namespace dtkimport {

// The placements the STEP pre-check kept from Open CASCADE's read (past a product's budget,
// its assembly transfer searches every placement again for each one) are read here from the
// file's own records, in time that grows with their number, and added to the document as
// components of their assembly.
struct RestoredPlacements
{
  std::size_t added = 0;
  std::size_t lost = 0; // whose records could not be followed to both products and a placement
};

// After reader has transferred text (mended by repair) into document; the file's numbers are
// `millimetres` each, the document's millimetres.
RestoredPlacements restoreLeftOutPlacements(std::string_view text, const StepRepair& repair,
                                            STEPCAFControl_Reader& reader, const Handle(TDocStd_Document) & document,
                                            double millimetres);

} // namespace dtkimport

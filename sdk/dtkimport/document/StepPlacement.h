#pragma once

#include "document/StepRecords.h"

#include <gp_Trsf.hxx>

#include <cstdint>
#include <optional>

namespace dtkimport {

// The transformation of an ITEM_DEFINED_TRANSFORMATION record: the first item's frame, in the
// placed product, onto the second's, in the assembly; none when its frames cannot be read.
std::optional<gp_Trsf> stepTransformation(const StepRecords& records, std::uint64_t number);

// The placement with its translation given in millimetres, from a file of this many
// millimetres per unit.
gp_Trsf inMillimetres(gp_Trsf placement, double millimetres);

} // namespace dtkimport

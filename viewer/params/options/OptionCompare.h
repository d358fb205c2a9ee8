#pragma once

#include <cmath>

namespace OptionCompare {

// Option doubles within 1e-10 of each other (bounds included) count as equal.
inline bool sameDouble(double a, double b) { return std::fabs(a - b) <= 1e-10; }

} // namespace OptionCompare

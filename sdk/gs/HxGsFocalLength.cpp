/*
 * Scales the field's diagonal by lens over film: lens 84, field 30 by 40 gives 100.
 */
#include "gs/HxGsFocalLength.h"

#include <cmath>

namespace {

constexpr double kFilmDiagonal = 42.0;

} // namespace

double calcFocalLength(double lensLength, double fieldWidth, double fieldHeight)
{
  return lensLength / kFilmDiagonal * std::hypot(fieldWidth, fieldHeight);
}

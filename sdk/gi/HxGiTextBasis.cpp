// The drawing basis of a text.
#include "gi/HxGiTextBasis.h"

#include <cmath>

void hxgiCalculateTextBasis(HxGeVector3d& u, HxGeVector3d& v, const HxGeVector3d& direction, const HxGeVector3d& up,
                            double height, double widthFactor, double oblique, bool upsideDown, bool backward)
{
  u = direction * (height * widthFactor);
  // The lean comes from direction, not u, so neither the width factor nor backward changes it; at
  // pi/4 it equals the height.
  v = up * height + direction * (height * std::tan(oblique));
  if (backward)
    u = -u;
  if (upsideDown)
    v = -v;
}

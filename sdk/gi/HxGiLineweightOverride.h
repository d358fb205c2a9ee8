#pragma once

// How the lines a drawable draws next are drawn wider or thinner than their lineweights say,
// until it pops the override (HxGiGeometry::pushLineweightOverride): their device width
// times a factor.
struct HxGiLineweightOverride
{
  // 1 leaves the widths as they are, 0 draws every line at the thinnest width.
  double m_scale = 1.0;
};

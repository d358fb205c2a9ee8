#pragma once

#include "srvis/HxSrVisViewDefs.h"

#include <cstdint>

// A viewport's shading switches: drawn in three dimensions or flat, and shaded or not.
template <class Rendition>
void setViewportShading(Rendition& rendition, std::uint64_t viewport, bool threeD, bool shaded)
{
  HxSrVisViewportShadingDef shading;
  shading.flags[0] = threeD;
  shading.flags[3] = shaded;
  rendition.onViewportShadingModified(viewport, shading);
}

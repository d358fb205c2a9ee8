#pragma once

#include "gi/HxGiGeometryMetafile.h"
#include "kit/HxString.h"

// One piece of a drawable's cached graphics for one view: the metafile it was recorded
// into and the layer that recording was made on (empty: none of its own).
struct HxGsGeomPortion
{
  HxGiGeometryMetafilePtr m_pGsMetafile;
  HxString m_layer;
};

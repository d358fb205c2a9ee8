#pragma once

#include "srvis/HxSrVisSelectionStyle.h"

class HxSkGsDevice;

// The device's highlight style (its own, else the database's "Default") as the selection
// style the rendition highlights with: the 2D entry as the first pair's first pass, the 3D
// entry as the second pair's. Visible faces and edges are drawn in their colour at their
// transparency.
namespace lumistedevice {

HxSrVisSelectionStyle selectionStyle(const HxSkGsDevice& device);

} // namespace lumistedevice

#pragma once

#include "srvis/HxSrVisSelectionStyle.h"

#include <vector>

class HxSkGsDevice;

// The device's highlight styles (its own, else the database's "Default", then those listed
// after it) as the selection styles the rendition highlights with, by the same index: the 2D
// entry and 2D top entry as the first pair's first and second pass, the 3D entries as the
// second pair's. The second pass draws highlighted objects over what hides them. Visible faces
// and edges are drawn in their colour at their transparency. Never empty.
namespace lumistedevice {

std::vector<HxSrVisSelectionStyle> selectionStyles(const HxSkGsDevice& device);

} // namespace lumistedevice

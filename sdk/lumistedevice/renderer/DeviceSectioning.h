#pragma once

#include "ge/HxGePlane.h"
#include "srvis/HxSrVisDeviceDefs.h"

#include <cstdint>
#include <vector>

class HxSkGsView;

// What a view's cutting planes and section fill become for the rendition, which cuts the
// sectionable metafiles and closes their cuts with caps.
namespace lumistedevice {

// Sectioning is on while there are planes; each plane keeps the side its normal points to.
// The caps take the view's fill colour, opaque, and leave the cuts open while the fill is
// off or while it is the fill a new view starts with (the device then caps the solids itself,
// each in its own colour); the fill pattern hatches them in its colour.
HxSrVisSectionDef sectioningOf(const HxSkGsView& view, const std::vector<HxGePlane>& planes);

// The fill a new view starts with: while a view keeps it, each cap shows the colour of what
// it cuts; a fill chosen for the view covers every cap.
constexpr std::uint32_t kObjectColoursFill = 0xFF0000FFu;

bool sameSectioning(const HxSrVisSectionDef& a, const HxSrVisSectionDef& b);

} // namespace lumistedevice

#pragma once

#include "ge/HxGePoint3d.h"

#include <array>

// Where a text's letters stand, for the extents a view is fitted to.
namespace lumiste {

struct GeometryRecord;

// The corners of the box a text geometry's line takes in its plane: its letters' height
// above the baseline and a descender's below, along the line as far as its letters reach at
// the device's cell pitch (a line of wide capitals reaches a little further; a fitted or
// aligned line runs from its position to its alignment point), placed by its alignment.
std::array<HxGePoint3d, 4> textBoxCorners(const GeometryRecord& text);

} // namespace lumiste

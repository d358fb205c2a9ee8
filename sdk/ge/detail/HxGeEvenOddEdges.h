#pragma once
// An operand of the clipper filled by the even-odd rule, reduced to its boundary: a stretch of
// a line that an even number of its edges cover bounds nothing under that rule, so it is taken
// out, and the edges that stay are linked again into closed paths. Clipper joins overlapping
// collinear edges in time that grows with their square (an outline that runs over itself, a
// circle traced three times); the reduced operand has none and covers the same area.

#include <clipper.hpp>

namespace hxge_gpc {

// The paths' boundary by the even-odd rule; the paths themselves where no two of their edges
// overlap along a line.
ClipperLib::Paths evenOddBoundary(const ClipperLib::Paths& paths);

} // namespace hxge_gpc

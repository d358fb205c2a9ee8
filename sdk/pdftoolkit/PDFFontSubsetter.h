#pragma once

#include <set>
#include <string>

namespace SX_PDF
{

// A TrueType program reduced to the given glyphs (glyph 0 and the components of kept
// composite glyphs are always kept). Glyph numbers stay as they are, so maps from codes
// to glyphs remain valid; every other glyph becomes empty. Tables a PDF reader does not
// use for an embedded TrueType font are left out. Empty when the program cannot be read.
std::string subsetTrueType(const std::string& program, const std::set<unsigned>& glyphs);

} // namespace SX_PDF

#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace SX_PDF {

// A TrueType program reduced to the given glyphs (glyph 0 and the components of kept
// composite glyphs are always kept). Glyph numbers stay as they are, so maps from codes
// to glyphs remain valid; every other glyph becomes empty and glyphs after the last kept
// one are dropped, with their metrics. Glyph names are left out (post format 3), the
// character map holds only the given characters (Unicode to glyph; none without them), and
// tables a PDF reader does not use for an embedded TrueType font are left out. Empty when
// the program cannot be read.
std::string subsetTrueType(const std::string& program, const std::set<unsigned>& glyphs,
                           const std::map<uint32_t, unsigned>& characters = {});

} // namespace SX_PDF

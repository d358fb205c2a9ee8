#pragma once
// A glyph's outline as FreeType loads it, flattened into loops and filled by triangles.

#include <ft2build.h>
#include FT_OUTLINE_H

#include <functional>

#include "fonts/HxSrVisFont.h"

// The outline's curves cut into straight runs no farther than `tolerance` (in the outline's
// pixels) from them, its loops filled by the nonzero rule, as FreeType renders TrueType and
// CFF outlines; each point placed by `place` from the outline's pixels (x right, y up from
// the pen on the baseline).
HxSrVisFont::GlyphShape glyphShapeOf(const FT_Outline& outline, double tolerance,
                                     const std::function<HxGePoint2d(double x, double y)>& place);

// The outline in its atlas cell, cellWidth x cellHeight texels, as the atlas shows the glyph
// there: its bitmap's first column, at the outline's x inkLeft, `start` texels into the cell,
// its baseline baselineRow rows below the cell's top. Points are shares of the rectangle
// HxSrVisFont::letterRect gives (from one texel into the cell, cellWidth texels wide and
// cellHeight - 1 tall), cut within a 64th of a texel of the curves.
HxSrVisFont::GlyphShape glyphShapeInCell(const FT_Outline& outline, long start, long inkLeft, long baselineRow,
                                         unsigned cellWidth, unsigned cellHeight);

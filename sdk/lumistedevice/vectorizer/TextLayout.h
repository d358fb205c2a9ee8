#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

#include <cstddef>

class HxSkTextData;

namespace lumistedevice {

// Where a line of text goes: a point on its baseline, the unit directions along and up the
// line, and the width and height of a letter's cell at the text's width factor. The letters
// stand at their own advances, which only the render module's font knows: the line's
// `anchor` share of its drawn length lies before the origin (0 left, 0.5 centred, 1 right),
// and a `span` above 0 is the length an aligned or fitted line is stretched to from it.
// width() is the line's length as letterCount cells, for what is drawn along the whole line.
struct TextLayout
{
  HxGePoint3d origin;
  HxGeVector3d along;
  HxGeVector3d up;
  double cellWidth = 0.0;
  double cellHeight = 0.0;
  double anchor = 0.0;
  double span = 0.0;

  double width(std::size_t letterCount) const { return span > 0.0 ? span : cellWidth * double(letterCount); }
  // The start of the baseline of a line of letterCount cells.
  HxGePoint3d start(std::size_t letterCount) const { return origin - along * (width(letterCount) * anchor); }
};

// Lays the text out by its alignment mode: left-aligned modes start at the position, the
// others place the string's matching point on the alignment point, and aligned and fit
// modes stretch the string from the position to the alignment point (aligned keeps the
// letters' proportions as letterCount cells give them, fit keeps their height). height is
// the letters' height.
TextLayout layoutText(const HxSkTextData& text, double height, std::size_t letterCount);

} // namespace lumistedevice

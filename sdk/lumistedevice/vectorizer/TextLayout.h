#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

#include <cstddef>

class HxSkTextData;

namespace lumistedevice {

// Where a line of text goes: the start of its baseline, the unit directions along and up the
// line, and the width and height of each letter's cell. Letters sit in equal cells, as wide
// as letters stand apart in print, so the string is letterCount cells wide.
struct TextLayout
{
  HxGePoint3d origin;
  HxGeVector3d along;
  HxGeVector3d up;
  double cellWidth = 0.0;
  double cellHeight = 0.0;

  double width(std::size_t letterCount) const { return cellWidth * double(letterCount); }
};

// Lays the text out by its alignment mode: left-aligned modes start at the position, the
// others place the string's matching point on the alignment point, and aligned and fit
// modes stretch the string from the position to the alignment point (aligned keeps the
// letters' proportions, fit keeps their height). height is the letters' height.
TextLayout layoutText(const HxSkTextData& text, double height, std::size_t letterCount);

} // namespace lumistedevice

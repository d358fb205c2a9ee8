#pragma once

#include "scene/FlowColumns.h"
#include "scene/MTextCodes.h"

#include <cstddef>
#include <string>
#include <vector>

// Where a multiline text's pieces stand, as ezdxf's text layout engine sets them: words run
// on along lines as wide as the text (broken at its spaces), lines as tall as their tallest
// piece one below the other, paragraphs aligned and indented as their settings say, in the
// text's columns, the whole placed by its attachment point.
namespace dxfimport {

// How a multiline text is set: the width its lines break at (0 for only at its paragraph
// breaks), its columns, the height of its capitals (its tab stops and indents are measured
// in these), the factor on the spacing of its lines and its attachment point (1 to 9: the top,
// middle and bottom rows of left, centre and right).
struct MTextFrame
{
  double width = 0.0;
  double height = 1.0;
  double lineSpacing = 1.0;
  int attachment = 1;
  FlowColumns columns;
};

// A run of letters of one format, in the text's plane from its insertion point: x along its
// direction, y up. A line drawn as one run stands by its alignment at that point (left,
// centre or right, as HxSkTextData's first three modes); the runs of other lines start there,
// on their baseline.
struct MTextRun
{
  std::wstring text;
  std::size_t format = 0; // in the content's formats
  double x = 0.0, y = 0.0;
  int alignment = 0;
};

// A line drawn with the letters: an underline, overline or strike-through, or the line of a
// stack, in the colour of its format.
struct MTextStroke
{
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  std::size_t format = 0;
};

struct MTextLayout
{
  std::vector<MTextRun> runs; // line by line, along each line
  std::vector<MTextStroke> strokes;
};

// The text laid out in the frame; nothing for a frame whose height is not above 0.
MTextLayout layOutMText(const MTextContent& content, const MTextFrame& frame);

} // namespace dxfimport

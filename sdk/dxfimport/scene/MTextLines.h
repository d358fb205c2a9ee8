#pragma once

#include "scene/MTextCodes.h"

#include <cstddef>
#include <string>
#include <vector>

// A multiline text's paragraphs set in lines, and the measures of their letters.
namespace dxfimport {

// The advance of a letter in heights of its capitals, as the viewer's default typeface
// (DejaVu Sans, drawn where a drawing's own font is missing) sets it in its regular or bold
// face (its oblique faces set letters as these).
double letterAdvance(wchar_t letter, bool bold = false);
// How far a word's letters move the pen in their format: their advances at its height,
// widened by its width factor and spaced by its tracking.
double wordWidth(const std::wstring& word, const MTextFormat& format);

// The measures of a stack: its upper and lower parts' widths, and its own width and height.
// Parts one over the other stand centred in the wider's width, 1.2 times the two parts' heights
// tall; parts beside a slanted line, the upper to the left, as wide and tall as both.
struct MTextStackSize
{
  double upper = 0.0, lower = 0.0, width = 0.0, height = 0.0;
};
MTextStackSize stackSize(const MTextPiece& stack, const MTextFormat& format);

// A piece on a line: where it starts from the line's start, how far it reaches and how tall it
// stands (a tab reaches to its stop and stands 0 tall).
struct MTextLineItem
{
  const MTextPiece* piece = nullptr;
  const MTextFormat* format = nullptr;
  double x = 0.0, width = 0.0, height = 0.0;
};

// A line of a paragraph: its pieces, how far its pen and its ink (its advances less the last
// letter's side bearing) reach, how tall it stands, its indents from its column's sides and the
// part of the text, between column breaks, that it belongs to.
struct MTextLine
{
  std::vector<MTextLineItem> items;
  const MTextParagraph* paragraph = nullptr;
  double width = 0.0, ink = 0.0, height = 0.0;
  double indent = 0.0, rightIndent = 0.0;
  std::size_t part = 0;
  // A justified line whose spaces grew to fill its width.
  bool stretched = false;
};

// The text's paragraphs set in lines no wider than `width` where their words allow, broken at
// spaces (a word wider than the width stands on a line of its own; a width that is not above 0
// keeps each paragraph on one line). Tabs run to the paragraph's stops, then to one every 4
// capital heights of `height`, in which its indents are measured too; an empty paragraph is a
// line as tall as its break's letters.
std::vector<MTextLine> setMTextLines(const MTextContent& content, double width, double height);

} // namespace dxfimport

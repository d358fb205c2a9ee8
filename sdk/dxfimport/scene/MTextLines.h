#pragma once

#include <string>
#include <vector>

// The lines a multiline text shows.
namespace dxfimport {

// A plain multiline text's lines: its paragraphs (split at line breaks), each broken at
// spaces into lines no longer than width where its words allow (a word longer than the width
// stands on a line of its own). A width that is not above 0 keeps the paragraphs whole.
// Letters are measured at height, in the proportions of a sans-serif typeface, widened by
// widthFactor (the text style's).
std::vector<std::wstring> mtextLines(const std::wstring& text, double width, double height, double widthFactor = 1.0);

// The length of a line of text's ink at height, as mtextLines measures it; a tab runs on to
// the next tab stop.
double lineLength(const std::wstring& line, double height, double widthFactor = 1.0);

// A piece of a line between its tabs, and where it starts along the line.
struct TabbedRun
{
  double start = 0.0;
  std::wstring text;
};

// A line's pieces between its tabs, each starting at its tab stop: a multiline text without
// tab stops of its own has them every 4 times its height, whatever its width factor (ezdxf's
// ParagraphProperties say so, and AutoCAD's tabbed columns line up at them).
std::vector<TabbedRun> tabbedRuns(const std::wstring& line, double height, double widthFactor = 1.0);

} // namespace dxfimport

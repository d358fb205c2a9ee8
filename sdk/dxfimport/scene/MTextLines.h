#pragma once

#include <string>
#include <vector>

// The lines a multiline text shows.
namespace dxfimport {

// A plain multiline text's lines: its paragraphs (split at line breaks), each broken at
// spaces into lines no longer than width where its words allow (a word longer than the width
// stands on a line of its own). A width that is not above 0 keeps the paragraphs whole.
// Letters are measured at height, in the proportions of a sans-serif typeface.
std::vector<std::wstring> mtextLines(const std::wstring& text, double width, double height);

// The length of a line of text's ink at height, as mtextLines measures it.
double lineLength(const std::wstring& line, double height);

} // namespace dxfimport

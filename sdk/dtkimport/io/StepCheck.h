#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dtkimport {

// What the STEP pre-check found that Open CASCADE would refuse the whole file for, or take
// minutes over, and how the text is mended before it reads it.
struct StepRepair
{
  // Colours below zero, by the offset of their keyword: dropped.
  std::vector<std::size_t> droppedColours;
  // Placements past the budget, by the offset of their keyword: left out.
  std::vector<std::size_t> droppedPlacements;
  // Usages that place a product inside itself, by the offset of their keyword: left out and
  // not placed again after the read.
  std::vector<std::size_t> cyclicUsages;
  // Records (keyword to closing semicolon) whose references are cut, so that the reader finds
  // no link through them.
  std::vector<std::pair<std::size_t, std::size_t>> cutRecords;
  // Strings longer than any name or description: from where each is cut to its closing
  // quote, in the order of the text.
  std::vector<std::pair<std::size_t, std::size_t>> cutStrings;
  // Layer assignments of more items than its parser reads in time (it walks a list to its
  // end for each item it adds), each written as several assignments of the layer, and the
  // invisibilities that name it naming them all; records of tessellated geometry, which it
  // does not draw, without their lists: the span of text replaced and its new text.
  struct Rewrite
  {
    std::size_t begin = 0, end = 0;
    std::string text;
  };
  std::vector<Rewrite> rewrites;
  std::vector<std::string> warnings;
  // Strings hold bytes past 127 that are no UTF-8: the bytes of some 8-bit code page.
  bool eightBitNames = false;

  bool empty() const
  {
    return droppedColours.empty() && droppedPlacements.empty() && cyclicUsages.empty() && cutRecords.empty() &&
           cutStrings.empty() && rewrites.empty();
  }
};

// Checks a STEP file's text before Open CASCADE reads it: it must open with ISO-10303-21;,
// close with END-ISO-10303-21;, name each instance once and have a length unit of a size
// lengths can be read in. Throws HxSkError (eHxSkBadFileFormat or eHxSkDamagedFile) with the
// place where the file stops being what it should be. Colours below zero, which Open CASCADE
// refuses the whole file for, and placements past what its assembly transfer reads in
// seconds (it searches all placements of a product again for each of them), and usages that
// place a product inside itself, are noted to be left out; strings longer than any name are noted to be cut, layer
// assignments of more items than its parser reads in time to be split. Units it would read as something the file may
// not mean (an SI prefix or unit name it does not know) are named in the warnings with what is read instead.
StepRepair checkStepText(std::string_view text);

// The text with the repair's colours and placements left out, its strings cut and its large
// layer assignments split.
std::string repairedStepText(std::string_view text, const StepRepair& repair);

} // namespace dtkimport

#pragma once

#include "io/IgesFieldCheck.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dtkimport {

// What the IGES pre-check found in a file that Open CASCADE would not survive: entities it
// must not see, each by the sequence number of its directory entry, and why, in words.
struct IgesRepair
{
  std::vector<std::size_t> nulled; // directory sequence numbers (odd, 1-based), ascending
  std::vector<IgesBlankedField> blanked;
  std::vector<std::string> warnings;
  bool empty() const { return nulled.empty() && blanked.empty(); }
};

// Checks an IGES file's text before Open CASCADE reads it. The file must begin with a start
// (or flag) section line and end in its terminate section, else HxSkError
// (eHxSkBadFileFormat or eHxSkDamagedFile). Directory fields that name an entry of the wrong
// kind, or their own, are read as blank (checkIgesFields). Within it, these are left out and
// named:
// - subfigure instances whose definitions place themselves again, directly or through others
//   (Open CASCADE follows them without end), or that nest deeper below the file's roots than
//   any design, with what only they place (checkIgesNesting);
// - any entity that names itself again through the entities it names (a group holding
//   itself, a curve made of itself), or that heads a chain of them deeper than Open
//   CASCADE's transfer follows (checkIgesReferences);
// - instances past a budget of placed entities, where subfigures that each place several
//   others fan out to millions of copies;
// - entities with a number so large that its geometry cannot be computed (Open CASCADE
//   loops without end trimming a line at 1e308), or written as no number (NAN, INF), which it
//   reads as 0;
// - B-spline curves and surfaces of a degree past what Open CASCADE's curves take (25).
IgesRepair checkIgesText(std::string_view text);

// The text with each entity of the repair turned into a null entity, which readers skip (its
// directory entry's type and its parameter record become those of the null entity), and the
// repair's directory fields blank. Each record ends in a line break.
std::string repairedIgesText(std::string_view text, const IgesRepair& repair);

} // namespace dtkimport

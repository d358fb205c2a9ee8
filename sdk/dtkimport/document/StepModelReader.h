#pragma once

#include <Resource_FormatType.hxx>

#include <string>
#include <string_view>
#include <vector>

class XSControl_Reader;

namespace dtkimport {

struct StepModelRead
{
  enum Outcome
  {
    Read,
    Scoped,     // the file uses scopes, which it does not read
    Unreadable, // no header and data section of records: the first problem says where
  };
  Outcome outcome = Unreadable;
  // Records it passed over and references it could not follow, with their line: the first
  // thousand, and how many more there were.
  std::vector<std::string> problems;
  std::size_t unlistedProblems = 0;
  // What it left out of records it read, and why.
  std::vector<std::string> leftOut;
  // The line of the first scope of a Scoped file.
  std::size_t scopeLine = 0;
};

// Reads a STEP file's records into the reader's model as Open CASCADE's own reader lays them
// out, in a time that grows with the text: its lexer takes the square of a token's length
// and refuses one past 16 KB, and its parser walks each list to its end for every item it
// adds, so that 30 names of 10,000 characters or one list of 140,000 items took it seconds
// and one comment of 20,000 characters refused the file. Strings reach it undecoded, read
// in the code page where their bytes are no UTF-8. A record that does not parse, or nests
// its lists deeper than any schema, is passed over and named, as are names and references
// past the instance numbers it counts. A shell whose faces name one face more than once
// holds it once: its faces are a set, and a face twice in one shell is no shell; Open
// CASCADE heals each listing as a face of its own (60,000 listings of a cube's six faces
// took it 8 s). Records that come back to themselves through what they name, or head chains
// of them too deep for its reading, are left out with what names them, before it checks or
// transfers any (leaveOutUnboundedReferences).
StepModelRead readStepModel(std::string_view text, Resource_FormatType codePage, XSControl_Reader& reader,
                            const std::string& name);

} // namespace dtkimport

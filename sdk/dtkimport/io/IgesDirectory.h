#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dtkimport {

// One record of an IGES file's fixed form: 80 columns, without the line end, with its section
// letter and sequence number as Open CASCADE's reader finds them.
struct IgesLine
{
  std::string_view text;
  std::size_t number = 0; // 1-based, as messages give it (a line holds several records where it runs on)
  char section = '\0';    // S, G, D, P or T; '\0' for a record that is none
  long sequence = 0;
  // Column 73 holds a section letter that neither a number follows nor the record's end
  // reads as: Open CASCADE takes the letter, the checks could not place the record.
  bool unnumbered = false;
};

// The records of the text, as Open CASCADE's reader takes them: each line in records of at
// most 80 columns (some exporters write the whole file as one line, others lines longer or
// shorter than a record). A record's section letter is column 73 where a number follows it,
// else the letter before the number the record ends in.
std::vector<IgesLine> igesLinesOf(std::string_view text);

// The 8-column field of a directory line at that index (0-based), as a number.
long igesFieldOf(std::string_view line, std::size_t index);

// The fields of a directory entry's first line that may name another entry (0-based).
enum class IgesField : std::size_t
{
  Structure = 2,
  LineFont = 3,
  Level = 4,
  View = 5,
  Transform = 6,
  LabelDisplay = 7
};

struct IgesEntity
{
  long type = 0;
  long form = 0;
  // The pointer fields of the first directory line, by IgesField (the others unused): a
  // negative structure, line font or level and a positive view, transformation or label
  // display name the entry of that sequence number.
  long fields[8] = {};
  std::size_t sequence = 0;      // of its first directory line, counted as the entries come: what pointers name
  std::size_t directoryLine = 0; // the first of its two, among the directory's records (0-based)
  std::vector<std::size_t> parameterRecords; // its parameter records, among the section's (0-based)
  std::vector<std::string> parameters;       // the record split at its delimiters, strings whole
  // The first numeric field of its entry that holds more than blanks, digits and a sign
  // (bytes Open CASCADE reads another number from than the checks do); null for none.
  const char* unreadableField = nullptr;

  long field(IgesField f) const { return fields[std::size_t(f)]; }
};

struct IgesDirectory
{
  std::vector<IgesEntity> entities;
  char parameterDelimiter = ','; // as the global section names them
  char recordDelimiter = ';';
  std::unordered_map<std::size_t, std::size_t> bySequence; // first directory line -> index
  // The first parameter record that names no entry's first line, and the entry it names: Open
  // CASCADE gives it to an entry all the same. Line 0 for none.
  std::size_t strayParameterLine = 0;
  long strayOwner = 0;

  const IgesEntity* at(long pointer) const
  {
    const auto found = bySequence.find(std::size_t(pointer < 0 ? -pointer : pointer));
    return found == bySequence.end() ? nullptr : &entities[found->second];
  }
};

// The directory entries of the records with their parameter records split. As in Open
// CASCADE's reader, the directory's records are paired in the order they come, and each
// parameter record belongs to the entry whose first line's sequence number it names in
// columns 66 to 72 (the entry's own pointer and count are not read).
IgesDirectory readIgesDirectory(const std::vector<IgesLine>& lines);

// A real parameter's value; NaN for one that is no number (a string, a blank).
double igesRealOf(std::string text);
// An integer parameter read as a pointer; 0 for anything else.
long igesPointerOf(const std::string& text);

// Whether the entity is a group: an associativity of the forms that hold entities together.
bool igesIsGroup(const IgesEntity& entity);
// The entity's kind as the standard names it ("LINE", "GROUP"); null for one not listed.
const char* igesEntityName(const IgesEntity& entity);
// "the GROUP at D7", or "the entity 999 at D7" for a kind not listed.
std::string igesEntityText(const IgesEntity& entity);

} // namespace dtkimport

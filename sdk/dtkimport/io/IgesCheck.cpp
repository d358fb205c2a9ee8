#include "io/IgesCheck.h"

#include "io/IgesDirectory.h"
#include "io/IgesNestingCheck.h"
#include "io/IgesPlacingCheck.h"
#include "io/IgesReferenceCheck.h"
#include "io/OcctText.h"

#include "lumiste/HxSkError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace dtkimport {
namespace {

// Coordinates past this are no design's; Open CASCADE's curves take no degree past 25.
constexpr double kLargestNumber = 1e15;
constexpr long kHighestDegree = 25;

[[noreturn]] void fail(HxSkResult code, const std::string& text)
{
  throw HxSkError(code, toHxString("IGES: " + text));
}

// A parameter written as no number (NAN, INF, -INFINITY), which Open CASCADE reads as 0.
bool isNoNumber(std::string text)
{
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (!text.empty() && (text[0] == '+' || text[0] == '-'))
    text.erase(0, 1);
  return text.rfind("NAN", 0) == 0 || text == "INF" || text == "INFINITY";
}

// What makes the entity's geometry impossible to compute, in words; empty for none.
std::string whyUncomputable(const IgesEntity& e)
{
  for (std::size_t i = 1; i < e.parameters.size(); ++i) {
    const std::string& parameter = e.parameters[i];
    if (isNoNumber(parameter))
      return "holds " + parameter.substr(0, 24) + ", which is no number";
    if (std::fabs(igesRealOf(parameter)) > kLargestNumber)
      return "holds the number " + parameter.substr(0, 24) + ", past any geometry";
  }
  // The degrees of a B-spline curve (K, M) or surface (K1, K2, M1, M2).
  const std::vector<std::size_t> degrees = e.type == 126   ? std::vector<std::size_t>{2}
                                           : e.type == 128 ? std::vector<std::size_t>{3, 4}
                                                           : std::vector<std::size_t>{};
  for (const std::size_t at : degrees) {
    const double degree = at < e.parameters.size() ? igesRealOf(e.parameters[at]) : 0.0;
    if (degree > double(kHighestDegree))
      return "is of degree " + e.parameters[at].substr(0, 24) + ", past the " + std::to_string(kHighestDegree) +
             " Open CASCADE's curves and surfaces take";
  }
  return std::string();
}

// Entities whose curves and surfaces cannot be computed: Open CASCADE does not always stop
// trying, refuses the whole file, or draws them somewhere else.
void checkNumbers(const IgesDirectory& d, std::set<std::size_t>& nulled, IgesRepair& repair)
{
  for (const IgesEntity& e : d.entities) {
    if (nulled.count(e.sequence) || e.type == 0)
      continue;
    const std::string why = whyUncomputable(e);
    if (why.empty())
      continue;
    repair.warnings.push_back("IGES: " + igesEntityText(e) + " " + why + "; it is left out");
    nulled.insert(e.sequence);
  }
}

// A numeric directory field holding more than blanks, digits and a sign is read by Open
// CASCADE as another number than the checks read (a group's form of 7 behind a control
// character, which the placing count took for no group), and its parser faults on some such
// entries even once they are nulled: the checks cannot vouch for the file.
void checkFieldNumbers(const IgesDirectory& d)
{
  for (const IgesEntity& e : d.entities)
    if (e.unreadableField)
      fail(eHxSkDamagedFile, "the directory entry at D" + std::to_string(e.sequence) +
                                 " holds what is no number in its " + e.unreadableField +
                                 " field; the file is damaged there");
}

// A delimiter that numbers or strings are written with, or both delimiters the same, leaves
// every record open to two readings: Open CASCADE read no entity of such a file, each entry
// "incorrect".
void checkDelimiters(const IgesDirectory& d)
{
  const auto unusable = [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || std::strchr("+-.DEHdeh ", c) || c == '\0';
  };
  const auto printable = [](char c) {
    return std::isprint(static_cast<unsigned char>(c)) ? "'" + std::string(1, c) + "'"
                                                       : "the byte " + std::to_string(static_cast<unsigned char>(c));
  };
  for (const auto& [c, what] : {std::pair(d.parameterDelimiter, "parameter"), std::pair(d.recordDelimiter, "record")})
    if (unusable(c))
      fail(eHxSkDamagedFile, std::string("the global section names ") + printable(c) + " as the " + what +
                                 " delimiter, which numbers and strings are written with; the file cannot be read");
  if (d.parameterDelimiter == d.recordDelimiter)
    fail(eHxSkDamagedFile, "the global section names " + printable(d.recordDelimiter) +
                               " as both the parameter and the record delimiter; the file cannot be read");
}

} // namespace

IgesRepair checkIgesText(std::string_view text)
{
  const std::vector<IgesLine> lines = igesLinesOf(text);
  const auto first = std::find_if(lines.begin(), lines.end(), [](const IgesLine& l) { return !l.text.empty(); });
  const char section = first == lines.end() ? '\0' : first->section;
  if (section != 'S' && section != 'F' && section != 'B')
    fail(eHxSkBadFileFormat, "the first line is no start section line, it is no IGES file");
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const IgesLine& l) {
    return l.text.find_first_not_of(" \t") != std::string_view::npos;
  });
  if (last->section != 'T')
    fail(eHxSkDamagedFile, "the file is cut short: it ends at line " + std::to_string(last->number) + " (" +
                               quotedStart(last->text) + ") without its terminate section");
  IgesRepair repair;
  if (section != 'S')
    return repair; // compressed and binary forms hold no fixed-form directory to check
  // Open CASCADE reads such a record in the section its letter names, where the checks
  // cannot count it (a directory entry whose number ran into bytes past it went unchecked,
  // and its line of ends at 1E308 took Open CASCADE minutes).
  const auto unnumbered = std::find_if(lines.begin(), lines.end(), [](const IgesLine& l) { return l.unnumbered; });
  if (unnumbered != lines.end())
    fail(eHxSkDamagedFile, "the record at line " + std::to_string(unnumbered->number) + " holds the section letter " +
                               std::string(1, unnumbered->text[72]) +
                               " in column 73 but no sequence number; the file is damaged there");
  IgesDirectory directory = readIgesDirectory(lines);
  // Open CASCADE reads such a record as some entry's parameters, which the checks never saw
  // (a line of ends at 1E308 whose record named D125 ran its transfer for minutes).
  if (directory.strayParameterLine != 0)
    fail(eHxSkDamagedFile, "the parameter record at line " + std::to_string(directory.strayParameterLine) + " names D" +
                               std::to_string(directory.strayOwner) +
                               ", which opens no directory entry; the file is damaged there");
  checkDelimiters(directory);
  std::set<std::size_t> nulled;
  checkFieldNumbers(directory);
  checkIgesFields(directory, nulled, repair.blanked, repair.warnings);
  // Chains too deep go before the copies are counted; what circles of instances hid from the
  // first look is judged once the placing check has broken them.
  checkIgesNesting(directory, nulled, repair.warnings);
  checkIgesPlacing(directory, nulled, repair.warnings);
  checkIgesNesting(directory, nulled, repair.warnings);
  checkIgesReferences(directory, nulled, repair.warnings);
  checkNumbers(directory, nulled, repair);
  repair.nulled.assign(nulled.begin(), nulled.end());
  return repair;
}

std::string repairedIgesText(std::string_view text, const IgesRepair& repair)
{
  const std::set<std::size_t> nulled(repair.nulled.begin(), repair.nulled.end());
  const std::multimap<std::size_t, IgesField> blanked(repair.blanked.begin(), repair.blanked.end());
  const std::vector<IgesLine> lines = igesLinesOf(text);
  const IgesDirectory directory = readIgesDirectory(lines);
  // The records a nulled entity's directory entry and parameters take, among the directory's
  // and the parameter section's: its type is 0 in both lines of its entry, and its parameter
  // records hold the null record, its first opening it and its last closing it, blank
  // between (Open CASCADE reads past a record's semicolon into a next line that has none, so
  // that a blank line after "0;" would take the next entity's record).
  enum class Role
  {
    Open,
    Blank,
    Close,
    Whole
  };
  std::set<std::size_t> nulledEntries;
  std::map<std::size_t, const IgesEntity*> firstLines; // directory record -> the entity it opens
  std::map<std::size_t, Role> parameterRoles;
  for (const IgesEntity& e : directory.entities) {
    firstLines.emplace(e.directoryLine, &e);
    if (!nulled.count(e.sequence))
      continue;
    nulledEntries.insert(e.directoryLine);
    nulledEntries.insert(e.directoryLine + 1);
    const std::vector<std::size_t>& records = e.parameterRecords;
    for (std::size_t i = 0; i < records.size(); ++i)
      parameterRoles.emplace(records[i], records.size() == 1       ? Role::Whole
                                         : i == 0                  ? Role::Open
                                         : i + 1 == records.size() ? Role::Close
                                                                   : Role::Blank);
  }
  std::string out;
  out.reserve(text.size());
  std::size_t directoryRecord = 0, parameterRecord = 0;
  for (const IgesLine& line : lines) {
    std::string edited(line.text);
    if (line.section == 'D') {
      const std::size_t at = directoryRecord++;
      if (const auto opens = firstLines.find(at); opens != firstLines.end() && edited.size() >= 64)
        for (auto [field, last] = blanked.equal_range(opens->second->sequence); field != last; ++field)
          edited.replace(8 * std::size_t(field->second), 8, "       0");
      if (nulledEntries.count(at) && edited.size() >= 8)
        edited.replace(0, 8, "       0");
    } else if (line.section == 'P') {
      const auto role = parameterRoles.find(parameterRecord++);
      if (role != parameterRoles.end() && edited.size() >= 64) {
        static const char* const texts[] = {"0", "", ";", "0;"};
        edited.replace(0, 64, (texts[int(role->second)] + std::string(64, ' ')).substr(0, 64));
      }
    }
    out += edited;
    out += '\n';
  }
  return out;
}

} // namespace dtkimport

/*
 * Turns IGES text into records and then into a table of entities. igesLinesOf cuts the text into
 * records and gives each its section and sequence number; readIgesDirectory sorts those by
 * section, takes the delimiters from the global section, pairs the directory records into
 * entities, and joins and splits the parameter data of each. The records hold views into the text,
 * so the text must outlive them, while the finished directory owns its strings. Malformed input is
 * not thrown on: it yields zeros, NaN, null or notes on the entity or directory, which callers
 * have to look at.
 */
#include "io/IgesDirectory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>

namespace dtkimport {
namespace {

constexpr std::size_t kRecordLength = 80;

bool isSectionLetter(char c)
{
  return c == 'S' || c == 'G' || c == 'D' || c == 'P' || c == 'T';
}

// Without this, an 80-column line ending in CR LF would measure 81 and igesLinesOf would cut a
// second record from it, holding only the carriage return and shifting the numbers of all that
// follow.
std::string_view withoutLineEnd(std::string_view line)
{
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

// Empty lines are visited too, so that they can be counted. A line break at the very end of the
// text does not start a further, empty line.
template <typename Visit>
void forEachPhysicalLine(std::string_view text, Visit visit)
{
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      end = text.size();
    visit(withoutLineEnd(text.substr(at, end - at)));
    at = end + 1;
  }
}

// The number that starts the text after blanks and a sign, as sscanf reads it; false for none.
bool leadingNumber(std::string_view text, long& value)
{
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string_view::npos)
    return false;
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+')
    ++at;
  const std::size_t digits = text.find_first_not_of("0123456789", at);
  const std::size_t end = digits == std::string_view::npos ? text.size() : digits;
  // Blanks or a sign with no digit after them are no number. The caller's value is still untouched
  // here, as it is on each path that returns false.
  if (end == at)
    return false;
  value = 0;
  for (std::size_t i = at; i < end && value < 100000000000L; ++i)
    value = value * 10 + (text[i] - '0');
  value = negative ? -value : value;
  return true;
}

// The record's section and sequence number: column 73 where a number follows it, else the
// letter before the number the record ends in.
void readSection(IgesLine& line)
{
  const std::string_view t = line.text;
  // At exactly 73 columns the substr is empty rather than out of range, so a bare letter there
  // fails the number test and falls through to the search from the record's end.
  if (t.size() >= 73 && isSectionLetter(t[72]) && leadingNumber(t.substr(73), line.sequence)) {
    line.section = t[72];
    return;
  }
  // Provisional: it stays set only if the search below finds no letter before a closing number.
  line.unnumbered = t.size() >= 73 && isSectionLetter(t[72]);
  const std::size_t last = t.find_last_not_of(" \t");
  if (last == std::string_view::npos)
    return;
  // For "S      1" last is 7, the walk back stops with digits at 7, and the search for a letter
  // then skips the blanks and lands on the S at 0.
  std::size_t digits = last + 1;
  while (digits > 0 && t[digits - 1] >= '0' && t[digits - 1] <= '9')
    --digits;
  // Leaves when the record ends in no digit, or is digits from its first column on and so has no
  // room for a letter.
  if (digits == last + 1 || digits == 0 || !leadingNumber(t.substr(digits), line.sequence))
    return;
  const std::size_t letter = t.find_last_not_of(' ', digits - 1);
  if (letter != std::string_view::npos && isSectionLetter(t[letter])) {
    line.section = t[letter];
    line.unnumbered = false;
  }
}

// The global section's first two parameters name the delimiters; blank ones are the defaults.
std::pair<char, char> delimitersOf(const std::string& global)
{
  // For "1H,,1H;," the first read takes the comma and moves to 3, the separator moves it to 4, and
  // the second read takes the semicolon. For ",," neither read matches and both defaults stand.
  char parameter = ',', record = ';';
  std::size_t at = 0;
  const auto read = [&](char& delimiter) {
    if (at + 2 < global.size() && global[at] == '1' && (global[at + 1] == 'H' || global[at + 1] == 'h')) {
      delimiter = global[at + 2];
      at += 3;
    }
  };
  read(parameter);
  // The separator skipped here is the parameter delimiter just read, so a file that names another
  // one still gets its record delimiter found.
  if (at < global.size() && global[at] == parameter)
    ++at;
  read(record);
  return {parameter, record};
}

// Splits a parameter record at its delimiters; Hollerith strings (5Hhello) stay whole.
std::vector<std::string> splitRecord(const std::string& record, char parameter, char end)
{
  // With the default delimiters, "110,,5Ha,b;c,1.;" gives "110", "", "5Ha,b;c" and "1.". An
  // omitted parameter keeps its place as an empty string, so the positions of later ones do not
  // shift.
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (c == parameter || c == end) {
      parts.push_back(current);
      current.clear();
      // Whatever follows the record delimiter is dropped, such as the blanks that pad the last
      // record.
      if (c == end)
        break;
      continue;
    }
    // An H opens a string only when nothing but digits and blanks precede it in the parameter;
    // elsewhere it is an ordinary character.
    if ((c == 'H' || c == 'h') && !current.empty() &&
        std::all_of(current.begin(), current.end(), [](unsigned char d) { return std::isdigit(d) || d == ' '; })) {
      const std::size_t length = std::strtoul(current.c_str(), nullptr, 10);
      // A count that runs past the end of the record is cut to what is left, so a wrong count
      // swallows the rest but never reads beyond it.
      const std::size_t taken = std::min(length, record.size() - i - 1);
      current += record.substr(i, taken + 1);
      i += taken;
      continue;
    }
    current += c;
  }
  // Reached with text only when no record delimiter closed the record; the unfinished last
  // parameter is kept.
  if (!current.empty())
    parts.push_back(current);
  return parts;
}

// The first of the numeric fields of a directory entry's two lines that holds anything but
// blanks, digits and a sign, by name; null for none. The second line's reserved fields, label
// and subscript are text.
const char* unreadableFieldOf(std::string_view first, std::string_view second)
{
  static const char* const kFirst[] = {"entity type", "parameter data", "structure",     "line font", "level",
                                       "view",        "transformation", "label display", "status"};
  static const char* const kSecond[] = {"entity type", "line weight", "colour", "parameter line count", "form"};
  const auto readable = [](std::string_view line, std::size_t index) {
    // The clamp keeps substr in range on a short line, where a missing field comes out empty and
    // counts as readable.
    const std::string_view field = line.substr(std::min(line.size(), index * 8), 8);
    return field.find_first_not_of(" 0123456789+-") == std::string_view::npos;
  };
  for (std::size_t i = 0; i < std::size(kFirst); ++i)
    if (!readable(first, i))
      return kFirst[i];
  for (std::size_t i = 0; i < std::size(kSecond); ++i)
    if (!readable(second, i))
      return kSecond[i];
  return nullptr;
}

} // namespace

std::vector<IgesLine> igesLinesOf(std::string_view text)
{
  std::vector<IgesLine> lines;
  std::size_t number = 0;
  forEachPhysicalLine(text, [&](std::string_view line) {
    // The loop below makes no record of an empty line, so it gets one here with no section, which
    // keeps the numbering in step with the text.
    if (line.empty())
      lines.push_back({line, ++number});
    // A line of 200 columns gives records of 80, 80 and 40, each with a number of its own.
    for (std::size_t at = 0; at < line.size(); at += kRecordLength) {
      IgesLine record{line.substr(at, kRecordLength), ++number};
      readSection(record);
      lines.push_back(record);
    }
  });
  return lines;
}

long igesFieldOf(std::string_view line, std::size_t index)
{
  const std::size_t at = index * 8;
  // A field cut off by the end of the line reads as 0, the same as a blank one, even if some of
  // its columns are there.
  if (line.size() < at + 8)
    return 0;
  const std::string field(line.substr(at, 8));
  return std::strtol(field.c_str(), nullptr, 10);
}

double igesRealOf(std::string text)
{
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  // The character test comes before strtod because strtod would also accept "inf", "nan" and
  // hexadecimal numbers.
  if (text.empty() || text.find_first_not_of("+-.0123456789EeDd") != std::string::npos)
    return std::nan("");
  // Fortran writes double precision exponents with a D, which strtod does not know: 1.5D3 becomes
  // 1.5E3, that is 1500.
  std::replace(text.begin(), text.end(), 'D', 'E');
  std::replace(text.begin(), text.end(), 'd', 'E');
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Text left over after the number, as in "1-2", makes it NaN. A number too large for a double
  // comes back infinite, so callers must test for finite values and not only for NaN.
  return end && *end == '\0' ? value : std::nan("");
}

long igesPointerOf(const std::string& text)
{
  const double value = igesRealOf(text);
  // "7." gives 7 and "-7" gives -7, while "7.5" gives 0. The bound is tested before the cast,
  // since converting a double that does not fit a long is undefined.
  return std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9 ? long(value) : 0;
}

IgesDirectory readIgesDirectory(const std::vector<IgesLine>& lines)
{
  std::vector<const IgesLine*> directory, parameters;
  std::string global;
  for (const IgesLine& line : lines) {
    if (line.section == 'D')
      directory.push_back(&line);
    else if (line.section == 'P')
      parameters.push_back(&line);
    else if (line.section == 'G')
      global += std::string(line.text.substr(0, 72));
  }
  const auto [parameter, end] = delimitersOf(global);
  IgesDirectory d;
  d.parameterDelimiter = parameter;
  d.recordDelimiter = end;
  // Keyed by the number written in the record, which parameter records refer to, whereas
  // bySequence is keyed by position, which pointers refer to. The two differ in a file whose
  // directory is misnumbered. In both, emplace keeps the first entry for a repeated key.
  std::unordered_map<long, std::size_t> byFirstLine; // an entry's first sequence number -> its index
  // A last directory record without a partner makes no entity.
  for (std::size_t i = 0; i + 1 < directory.size(); i += 2) {
    IgesEntity e;
    for (std::size_t f = 0; f < 8; ++f)
      e.fields[f] = igesFieldOf(directory[i]->text, f);
    e.type = e.fields[0];
    e.form = igesFieldOf(directory[i + 1]->text, 4);
    e.unreadableField = unreadableFieldOf(directory[i]->text, directory[i + 1]->text);
    // Pairs start at i = 0, 2, 4, so sequences run 1, 3, 5, whatever numbers the records carry.
    e.sequence = i + 1;
    e.directoryLine = i;
    byFirstLine.emplace(directory[i]->sequence, d.entities.size());
    d.bySequence.emplace(e.sequence, d.entities.size());
    d.entities.push_back(std::move(e));
  }
  std::vector<std::string> records(d.entities.size());
  std::size_t current = 0;
  for (std::size_t n = 0; n < parameters.size(); ++n) {
    const std::string_view text = parameters[n]->text;
    long owner = 0;
    if (text.size() <= 65 || !leadingNumber(text.substr(65), owner))
      continue;
    // Mostly the entry of the record before; the others are looked for.
    if (current >= d.entities.size() || directory[d.entities[current].directoryLine]->sequence != owner) {
      // On a miss current keeps its old entry, so a stray record does not disturb the shortcut for
      // the next one.
      const auto found = byFirstLine.find(owner);
      if (found == byFirstLine.end()) {
        if (d.strayParameterLine == 0) {
          d.strayParameterLine = parameters[n]->number;
          d.strayOwner = owner;
        }
        continue;
      }
      current = found->second;
    }
    // Only the first 64 columns are data. The length test above guarantees they are all present,
    // so a string running on into the next record keeps its exact count of characters.
    records[current] += std::string(text.substr(0, 64));
    d.entities[current].parameterRecords.push_back(n);
  }
  // Splitting waits until all records are joined, because numbers and strings may cross from one
  // record to the next and an entity's records need not be adjacent.
  for (std::size_t i = 0; i < d.entities.size(); ++i)
    d.entities[i].parameters = splitRecord(records[i], parameter, end);
  return d;
}

bool igesIsGroup(const IgesEntity& entity)
{
  return entity.type == 402 && (entity.form == 1 || entity.form == 7 || entity.form == 14 || entity.form == 15);
}

const char* igesEntityName(const IgesEntity& entity)
{
  static const std::map<long, const char*> names = {{100, "CIRCULAR ARC"},
                                                    {102, "COMPOSITE CURVE"},
                                                    {104, "CONIC ARC"},
                                                    {106, "COPIOUS DATA"},
                                                    {108, "PLANE"},
                                                    {110, "LINE"},
                                                    {112, "SPLINE CURVE"},
                                                    {114, "SPLINE SURFACE"},
                                                    {116, "POINT"},
                                                    {118, "RULED SURFACE"},
                                                    {120, "SURFACE OF REVOLUTION"},
                                                    {122, "TABULATED CYLINDER"},
                                                    {123, "DIRECTION"},
                                                    {124, "TRANSFORMATION MATRIX"},
                                                    {126, "B-SPLINE CURVE"},
                                                    {128, "B-SPLINE SURFACE"},
                                                    {130, "OFFSET CURVE"},
                                                    {140, "OFFSET SURFACE"},
                                                    {141, "BOUNDARY"},
                                                    {142, "CURVE ON A PARAMETRIC SURFACE"},
                                                    {143, "BOUNDED SURFACE"},
                                                    {144, "TRIMMED SURFACE"},
                                                    {180, "BOOLEAN TREE"},
                                                    {184, "SOLID ASSEMBLY"},
                                                    {186, "MANIFOLD SOLID B-REP OBJECT"},
                                                    {190, "PLANE SURFACE"},
                                                    {192, "CYLINDRICAL SURFACE"},
                                                    {196, "SPHERICAL SURFACE"},
                                                    {308, "SUBFIGURE DEFINITION"},
                                                    {320, "NETWORK SUBFIGURE DEFINITION"},
                                                    {402, "ASSOCIATIVITY INSTANCE"},
                                                    {408, "SUBFIGURE INSTANCE"},
                                                    {420, "NETWORK SUBFIGURE INSTANCE"},
                                                    {430, "SOLID INSTANCE"},
                                                    {502, "VERTEX"},
                                                    {504, "EDGE"},
                                                    {508, "LOOP"},
                                                    {510, "FACE"},
                                                    {514, "SHELL"}};
  // Must come before the lookup, where type 402 would give the general associativity name to
  // groups as well.
  if (igesIsGroup(entity))
    return "GROUP";
  const auto found = names.find(entity.type);
  return found == names.end() ? nullptr : found->second;
}

std::string igesEntityText(const IgesEntity& entity)
{
  const char* name = igesEntityName(entity);
  return "the " + (name ? std::string(name) : "entity " + std::to_string(entity.type)) + " at D" +
         std::to_string(entity.sequence);
}

} // namespace dtkimport

#include "io/StepCheck.h"

#include "io/OcctText.h"

#include "lumiste/HxSkError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

namespace dtkimport {
namespace {

constexpr const char* kColourKeyword = "COLOUR_RGB";
constexpr const char* kPlacementKeyword = "NEXT_ASSEMBLY_USAGE_OCCURRENCE";
// A keyword of the same length that names no entity: the reader skips the record.
constexpr const char* kLeftOutPlacement = "LEFT_OUT_USAGE_OCCURRENCE     ";
// Open CASCADE's assembly transfer looks through every placement of a product, and through
// every item of its shape, once for each placement: 1,000 placements of one product read in
// about a second, 30,000 in minutes.
constexpr std::size_t kMostPlacementsPerProduct = 1000;
// Length units outside this many times their base unit leave no length readable.
constexpr double kLargestUnitRatio = 1e12;
// No name or description is so long: a string past it is cut, so that the model tree and
// the messages that quote names stay of a size to read.
constexpr std::size_t kLongestString = 10000;
// Open CASCADE's parser adds each item of a list by walking the list to its end: one layer
// assignment of 100,000 items takes it ten seconds, of 1,000 items a millisecond.
constexpr std::size_t kMostLayerItems = 1000;
constexpr const char* kLayerKeyword = "PRESENTATION_LAYER_ASSIGNMENT";

using Instance = unsigned long long;

[[noreturn]] void fail(HxSkResult code, const std::string& text)
{
  throw HxSkError(code, toHxString("STEP: " + text));
}

std::string_view withoutLineEnd(std::string_view line)
{
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

// The first line that holds anything, past a byte-order mark.
std::string_view firstLine(std::string_view text)
{
  if (text.rfind("\xEF\xBB\xBF", 0) == 0)
    text.remove_prefix(3);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = withoutLineEnd(text.substr(at, end - at));
    if (line.find_first_not_of(" \t") != std::string_view::npos)
      return line;
    at = end + 1;
  }
  return std::string_view();
}

// The last line that holds anything, and its number.
std::pair<std::size_t, std::string_view> lastLine(std::string_view text)
{
  std::pair<std::size_t, std::string_view> last{0, std::string_view()};
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = withoutLineEnd(text.substr(at, end - at));
    ++number;
    if (line.find_first_not_of(" \t") != std::string_view::npos)
      last = {number, line};
    at = end + 1;
  }
  return last;
}

bool isDigit(char c)
{
  return c >= '0' && c <= '9';
}

bool startsWith(std::string_view text, std::size_t at, const char* keyword)
{
  return text.compare(at, std::strlen(keyword), keyword) == 0;
}

// Whether the keyword at the offset is the entity's own, not one whose name starts so.
bool isRecordOf(std::string_view text, std::size_t at, const char* keyword)
{
  if (!startsWith(text, at, keyword))
    return false;
  const std::size_t open = text.find_first_not_of(" \t\r\n", at + std::strlen(keyword));
  return open < text.size() && text[open] == '(';
}

// What Open CASCADE reads instead of a record of tessellated geometry at the offset; null for
// any other record.
const char* tessellationStandIn(std::string_view text, std::size_t at)
{
  static const std::pair<const char*, const char*> standIns[] = {
      {"COORDINATES_LIST", "COORDINATES_LIST('',1,((0.,0.,0.)))"},
      {"TRIANGULATED_FACE", "TRIANGULATED_FACE('')"},
      {"COMPLEX_TRIANGULATED_FACE", "COMPLEX_TRIANGULATED_FACE('')"},
      {"TRIANGULATED_SURFACE_SET", "TRIANGULATED_SURFACE_SET('')"},
      {"COMPLEX_TRIANGULATED_SURFACE_SET", "COMPLEX_TRIANGULATED_SURFACE_SET('')"},
  };
  for (const auto& [keyword, standIn] : standIns)
    if (isRecordOf(text, at, keyword))
      return standIn;
  return nullptr;
}

// Whether the bytes past 127 in the text are all UTF-8 sequences.
bool isUtf8(std::string_view text)
{
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
      continue;
    const std::size_t extra = c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : 0;
    if (extra == 0 || i + extra >= text.size())
      return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    i += extra;
  }
  return true;
}

// The offset of the quote that closes the string opened at the offset (a doubled quote is
// one character of it), or the end of the text.
std::size_t stringEnd(std::string_view text, std::size_t open)
{
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] != '\'')
      continue;
    if (i + 1 < text.size() && text[i + 1] == '\'')
      ++i;
    else
      return i;
  }
  return text.size();
}

// The length of the character of a string's content at the offset: a doubled quote, an
// escape (\X\hh, \S\c, \P?\, a whole \X2\ ... \X0\ run) or a UTF-8 sequence.
std::size_t characterLength(std::string_view text, std::size_t at, std::size_t end)
{
  const std::string_view rest = text.substr(at, end - at);
  if (rest.rfind("''", 0) == 0)
    return 2;
  if (rest.rfind("\\X2\\", 0) == 0 || rest.rfind("\\X4\\", 0) == 0) {
    const std::size_t close = rest.find("\\X0\\", 4);
    return close == std::string_view::npos ? rest.size() : close + 4;
  }
  if (rest.rfind("\\X\\", 0) == 0)
    return std::min<std::size_t>(5, rest.size());
  if (rest.rfind("\\S\\", 0) == 0)
    return std::min<std::size_t>(4, rest.size());
  if (rest.size() >= 4 && rest[0] == '\\' && rest[1] == 'P' && rest[3] == '\\')
    return 4;
  const unsigned char c = static_cast<unsigned char>(rest[0]);
  return std::min<std::size_t>(c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1, rest.size());
}

// Where a string's content is cut to keep at most `keep` bytes of it, whole characters only.
// An \X2\ or \X4\ run that no \X0\ closes runs to the end of the string: its characters are
// its groups of four or eight digits, the first with the escape, as Open CASCADE reads it.
std::size_t cutPoint(std::string_view text, std::size_t begin, std::size_t end, std::size_t keep)
{
  std::size_t at = begin;
  for (std::size_t next; at < end; at = next) {
    const std::string_view rest = text.substr(at, end - at);
    const bool run = rest.rfind("\\X2\\", 0) == 0 || rest.rfind("\\X4\\", 0) == 0;
    if (run && rest.find("\\X0\\", 4) == std::string_view::npos) {
      const std::size_t group = rest[2] == '2' ? 4 : 8;
      for (std::size_t g = at + 4; g < end; g += group)
        if (std::min(g + group, end) - begin > keep)
          return g == at + 4 ? at : g;
      return end;
    }
    next = at + characterLength(text, at, end);
    if (next - begin > keep)
      break;
  }
  return at;
}

// Where the record whose keyword starts at the offset ends: at its semicolon outside strings
// and comments, or the end of the text.
std::size_t recordEnd(std::string_view text, std::size_t at)
{
  for (std::size_t i = at; i < text.size(); ++i) {
    if (text[i] == ';')
      return i;
    if (text[i] == '\'')
      i = std::min(text.find('\'', i + 1), text.size());
    else if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*')
      i = std::min(text.find("*/", i + 2), text.size()) + 1;
  }
  return text.size();
}

// The instances a record refers to, in order.
std::vector<Instance> referencesOf(std::string_view record)
{
  std::vector<Instance> refs;
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (record[i] == '\'') {
      i = std::min(record.find('\'', i + 1), record.size());
    } else if (record[i] == '#' && i + 1 < record.size() && isDigit(record[i + 1])) {
      Instance number = 0;
      for (++i; i < record.size() && isDigit(record[i]); ++i)
        if (number < (1ULL << 60))
          number = number * 10 + unsigned(record[i] - '0');
      refs.push_back(number);
      --i;
    }
  }
  return refs;
}

// The text of the first string in the record, doubled quotes taken as one.
std::string firstString(std::string_view record)
{
  const std::size_t open = record.find('\'');
  std::string out;
  for (std::size_t i = open + 1; open != std::string_view::npos && i < record.size(); ++i) {
    if (record[i] == '\'') {
      if (i + 1 >= record.size() || record[i + 1] != '\'')
        break;
      ++i;
    }
    out += record[i];
  }
  return out;
}

// The numbers of a COLOUR_RGB record whose keyword starts at the offset: its name, then red,
// green and blue; false when the record does not read so.
bool colourOf(std::string_view text, std::size_t at, double rgb[3])
{
  std::size_t i = at + std::strlen(kColourKeyword);
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  if (i >= text.size() || text[i] != '(')
    return false;
  ++i;
  if (i < text.size() && text[i] == '\'') {
    // The name, where a doubled quote stands for one.
    for (++i; i < text.size(); ++i) {
      if (text[i] != '\'')
        continue;
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        ++i;
        continue;
      }
      break;
    }
    ++i;
  } else {
    while (i < text.size() && text[i] != ',')
      ++i;
  }
  for (int c = 0; c < 3; ++c) {
    while (i < text.size() && (text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i]))))
      ++i;
    // A record cut short after its name, or inside its numbers, reads as no colour.
    if (i >= text.size())
      return false;
    const std::size_t end = std::min(text.find_first_of(",)", i), text.size());
    const std::string number(text.substr(i, end - i));
    char* stop = nullptr;
    rgb[c] = std::strtod(number.c_str(), &stop);
    if (stop == number.c_str())
      return false;
    i = end;
  }
  return true;
}

// The number of a LENGTH_MEASURE(...) inside the record; NaN when there is none.
double lengthMeasureOf(std::string_view record)
{
  const std::size_t at = record.find("LENGTH_MEASURE(");
  if (at == std::string_view::npos)
    return std::nan("");
  const std::string number(record.substr(at + 15, record.find(')', at) - at - 15));
  char* stop = nullptr;
  const double value = std::strtod(number.c_str(), &stop);
  return stop == number.c_str() ? std::nan("") : value;
}

// The record's arguments at its top level, each as written; empty when they do not read so.
std::vector<std::string_view> argumentsOf(std::string_view record)
{
  std::vector<std::string_view> args;
  const std::size_t open = record.find('(');
  if (open == std::string_view::npos)
    return args;
  int depth = 0;
  std::size_t from = open + 1;
  for (std::size_t i = open; i < record.size(); ++i) {
    const char c = record[i];
    if (c == '\'') {
      i = stringEnd(record, i);
    } else if (c == '(') {
      ++depth;
    } else if ((c == ')' || c == ',') && depth == 1) {
      args.push_back(record.substr(from, i - from));
      from = i + 1;
      if (c == ')')
        return args;
    } else if (c == ')') {
      --depth;
    }
  }
  return {};
}

// The instance a lone reference names (#12, blanks around it), 0 for "$"; false for anything
// else.
bool referenceOrUnset(std::string_view argument, Instance& number)
{
  const std::size_t first = argument.find_first_not_of(" \t\r\n");
  const std::size_t last = argument.find_last_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return false;
  argument = argument.substr(first, last - first + 1);
  number = 0;
  if (argument == "$")
    return true;
  if (argument.size() < 2 || argument[0] != '#' ||
      !std::all_of(argument.begin() + 1, argument.end(), [](char c) { return isDigit(c); }))
    return false;
  for (std::size_t i = 1; i < argument.size() && number < (1ULL << 60); ++i)
    number = number * 10 + unsigned(argument[i] - '0');
  return true;
}

struct Record
{
  std::size_t line = 0;
  std::size_t keyword = 0; // offset of its keyword, or of the "(" of a complex record
  std::size_t name = 0;    // offset of its instance name
};

struct Placement
{
  Instance number = 0;
  Instance parent = 0; // the product definition that places
  Instance child = 0;  // the one placed
};

// An axis placement and the instance it names for its location.
struct AxisPlacement
{
  Instance number = 0;
  Instance location = 0;
};

struct LengthUnit
{
  Instance number = 0;
  std::string name;
  Instance measure = 0;
};

// One pass over the data section: instance names (each once), the colours, placements,
// shapes of placements, their representation links and length units the checks look at.
class StepScan
{
public:
  explicit StepScan(std::string_view text) : m_text(text) {}

  void run(StepRepair& repair);

private:
  void takeRecord(Instance number, const Record& record, StepRepair& repair);
  void cutString(std::size_t begin, std::size_t end, std::size_t line, StepRepair& repair) const;
  void checkSiUnit(Instance number, const Record& record, StepRepair& repair) const;
  void splitLayers(StepRepair& repair);
  void checkLengthUnits() const;
  void takeAxisPlacement(Instance number, const Record& record);
  void checkAxisPlacements() const;
  std::set<Instance> boundPlacements(StepRepair& repair) const;
  std::set<Instance> placementsInCycles(const std::set<Instance>& dropped, StepRepair& repair) const;
  struct AssemblyLinks;
  Instance childOf(const Placement& placement, const AssemblyLinks& links) const;
  Instance definitionOfRepresentation(Instance representation, const AssemblyLinks& links) const;
  void leaveOutPlacements(const std::set<Instance>& dropped, const std::set<Instance>& cyclic,
                          StepRepair& repair) const;
  // "the product definition #n at line l", with its product's name when it has one.
  std::string productOf(Instance definition) const;
  std::string_view recordText(const Record& record) const
  {
    return m_text.substr(record.keyword, recordEnd(m_text, record.keyword) - record.keyword);
  }

  std::string_view m_text;
  std::unordered_map<Instance, Record> m_records;
  std::vector<Placement> m_placements;
  std::vector<std::pair<Instance, Instance>> m_placementShapes;         // (shape, its definition)
  std::vector<std::pair<Instance, std::vector<Instance>>> m_shapeLinks; // (link, references)
  std::unordered_map<Instance, Instance> m_representationShapes;        // representation -> its shape
  std::vector<LengthUnit> m_lengthUnits;
  std::vector<AxisPlacement> m_axisPlacements;
  std::vector<Instance> m_layerAssignments;
  std::vector<Instance> m_invisibilities;
  Instance m_largestInstance = 0;
  std::unordered_map<Instance, double> m_lengthMeasures;
};

void StepScan::run(StepRepair& repair)
{
  std::size_t line = 1;
  const std::size_t size = m_text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = m_text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '\'') {
      const std::size_t open = i, at = line;
      i = stringEnd(m_text, i);
      line += std::size_t(std::count(m_text.begin() + open, m_text.begin() + std::min(i, size), '\n'));
      // A string left open runs to the end of the file, which the reader refuses anyway.
      if (i < size && i - open - 1 > kLongestString)
        cutString(open + 1, i, at, repair);
      if (!repair.eightBitNames && !isUtf8(m_text.substr(open + 1, std::min(i, size) - open - 1)))
        repair.eightBitNames = true;
    } else if (c == '/' && i + 1 < size && m_text[i + 1] == '*') {
      for (i += 2; i + 1 < size && !(m_text[i] == '*' && m_text[i + 1] == '/'); ++i)
        line += m_text[i] == '\n';
      ++i;
    } else if (c == '#' && i + 1 < size && isDigit(m_text[i + 1])) {
      const std::size_t name = i;
      Instance number = 0;
      for (++i; i < size && isDigit(m_text[i]); ++i)
        if (number < (1ULL << 60))
          number = number * 10 + unsigned(m_text[i] - '0');
      const std::size_t at = line;
      for (; i < size && (m_text[i] == ' ' || m_text[i] == '\t' || m_text[i] == '\r' || m_text[i] == '\n'); ++i)
        line += m_text[i] == '\n';
      if (i >= size || m_text[i] != '=') {
        --i; // the character after the name is read again
        continue;
      }
      std::size_t keyword = i + 1;
      while (keyword < size && std::isspace(static_cast<unsigned char>(m_text[keyword])))
        ++keyword;
      const auto [found, added] = m_records.emplace(number, Record{at, keyword, name});
      m_largestInstance = std::max(m_largestInstance, number);
      if (!added)
        fail(eHxSkDamagedFile, "the instance #" + std::to_string(number) + " is given twice, at lines " +
                                   std::to_string(found->second.line) + " and " + std::to_string(at));
      takeRecord(number, found->second, repair);
    }
  }
  checkLengthUnits();
  checkAxisPlacements();
  std::set<Instance> dropped = boundPlacements(repair);
  leaveOutPlacements(dropped, placementsInCycles(dropped, repair), repair);
  // A string inside a record that is read without its parameters is not cut again.
  const auto inRewrite = [&repair](const std::pair<std::size_t, std::size_t>& cut) {
    return std::any_of(repair.rewrites.begin(), repair.rewrites.end(),
                       [&cut](const StepRepair::Rewrite& r) { return r.begin <= cut.first && cut.second <= r.end; });
  };
  if (!repair.rewrites.empty())
    repair.cutStrings.erase(std::remove_if(repair.cutStrings.begin(), repair.cutStrings.end(), inRewrite),
                            repair.cutStrings.end());
  splitLayers(repair);
}

void StepScan::takeRecord(Instance number, const Record& record, StepRepair& repair)
{
  const std::size_t keyword = record.keyword;
  double rgb[3];
  if (startsWith(m_text, keyword, kColourKeyword) && colourOf(m_text, keyword, rgb) &&
      (rgb[0] < 0.0 || rgb[1] < 0.0 || rgb[2] < 0.0)) {
    repair.droppedColours.push_back(keyword);
    char values[96];
    std::snprintf(values, sizeof values, "%g, %g, %g", rgb[0], rgb[1], rgb[2]);
    repair.warnings.push_back("STEP: the colour #" + std::to_string(number) + " at line " +
                              std::to_string(record.line) + " (" + values + ") is out of range; it is dropped");
  } else if (startsWith(m_text, keyword, kPlacementKeyword)) {
    const std::vector<Instance> refs = referencesOf(recordText(record));
    if (refs.size() >= 2)
      m_placements.push_back({number, refs[0], refs[1]});
  } else if (isRecordOf(m_text, keyword, kLayerKeyword)) {
    m_layerAssignments.push_back(number);
  } else if (isRecordOf(m_text, keyword, "INVISIBILITY") ||
             isRecordOf(m_text, keyword, "CONTEXT_DEPENDENT_INVISIBILITY")) {
    m_invisibilities.push_back(number);
  } else if (startsWith(m_text, keyword, "PRODUCT_DEFINITION_SHAPE")) {
    const std::vector<Instance> refs = referencesOf(recordText(record));
    if (!refs.empty())
      m_placementShapes.emplace_back(number, refs[0]);
  } else if (isRecordOf(m_text, keyword, "SHAPE_DEFINITION_REPRESENTATION")) {
    const std::vector<Instance> refs = referencesOf(recordText(record));
    if (refs.size() >= 2)
      m_representationShapes.emplace(refs[1], refs[0]);
  } else if (startsWith(m_text, keyword, "CONTEXT_DEPENDENT_SHAPE_REPRESENTATION")) {
    m_shapeLinks.emplace_back(number, referencesOf(recordText(record)));
  } else if (const char* stand = tessellationStandIn(m_text, keyword)) {
    // Open CASCADE draws none of these records, and its parser slows with the square of a
    // list's length (a coordinates list can hold a million points): it reads them without
    // their lists, which the import reads from the file itself.
    repair.rewrites.push_back({keyword, recordEnd(m_text, keyword), stand});
  } else if (isRecordOf(m_text, keyword, "AXIS2_PLACEMENT_3D")) {
    takeAxisPlacement(number, record);

  } else if (startsWith(m_text, keyword, "LENGTH_MEASURE_WITH_UNIT")) {
    m_lengthMeasures.emplace(number, lengthMeasureOf(recordText(record)));
  } else if (keyword < m_text.size() && m_text[keyword] == '(') {
    const std::string_view complex = recordText(record);
    if (complex.find("SI_UNIT") != std::string_view::npos)
      checkSiUnit(number, record, repair);
    const std::size_t unit = complex.find("CONVERSION_BASED_UNIT");
    if (unit != std::string_view::npos && complex.find("LENGTH_UNIT") != std::string_view::npos) {
      const std::string_view args = complex.substr(unit);
      const std::vector<Instance> refs = referencesOf(args.substr(0, args.find(')')));
      if (!refs.empty())
        m_lengthUnits.push_back({number, firstString(args), refs[0]});
    }
  }
}

void StepScan::cutString(std::size_t begin, std::size_t end, std::size_t line, StepRepair& repair) const
{
  const std::size_t cut = cutPoint(m_text, begin, end, kLongestString);
  repair.cutStrings.emplace_back(cut, end);
  repair.warnings.push_back("STEP: the string at line " + std::to_string(line) + " is " + std::to_string(end - begin) +
                            " characters long, longer than any name or description; its first " +
                            std::to_string(cut - begin) + " are kept");
}

// An SI unit whose prefix Open CASCADE does not know is read without it, one whose name it
// does not know as metres: the file's numbers would be read in a unit it may not mean.
void StepScan::checkSiUnit(Instance number, const Record& record, StepRepair& repair) const
{
  static const std::set<std::string> prefixes = {"EXA",  "PETA",  "TERA",  "GIGA",  "MEGA", "KILO", "HECTO", "DECA",
                                                 "DECI", "CENTI", "MILLI", "MICRO", "NANO", "PICO", "FEMTO", "ATTO"};
  static const std::set<std::string> names = {
      "METRE",  "GRAM",   "SECOND",         "AMPERE", "KELVIN",  "MOLE",      "CANDELA", "RADIAN", "STERADIAN", "HERTZ",
      "NEWTON", "PASCAL", "JOULE",          "WATT",   "COULOMB", "VOLT",      "FARAD",   "OHM",    "SIEMENS",   "WEBER",
      "TESLA",  "HENRY",  "DEGREE_CELSIUS", "LUMEN",  "LUX",     "BECQUEREL", "GRAY",    "SIEVERT"};
  const std::string_view text = recordText(record);
  const std::size_t at = text.find("SI_UNIT");
  const std::size_t open = at == std::string_view::npos ? at : text.find('(', at);
  if (open == std::string_view::npos)
    return;
  const std::string_view args = text.substr(open + 1, text.find(')', open) - open - 1);
  const auto enumeration = [](std::string_view arg) {
    const std::size_t first = arg.find('.'), last = arg.rfind('.');
    return first == std::string_view::npos || last <= first ? std::string()
                                                            : std::string(arg.substr(first + 1, last - first - 1));
  };
  const std::size_t comma = args.find(',');
  if (comma == std::string_view::npos)
    return;
  const std::string prefix = enumeration(args.substr(0, comma)), name = enumeration(args.substr(comma + 1));
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const std::string where = "the unit #" + std::to_string(number) + " at line " + std::to_string(record.line);
  if (!name.empty() && !names.count(name))
    repair.warnings.push_back("STEP: " + where + " names ." + name +
                              "., which is no SI unit; it is read as metre, without a prefix");
  else if (!prefix.empty() && !prefixes.count(prefix))
    repair.warnings.push_back("STEP: " + where + " names the prefix ." + prefix +
                              "., which is no SI prefix; it is read as " + lower + ", without a prefix");
}

// Each large assignment becomes assignments of the same layer of kMostLayerItems items each,
// under new instance names, with the assignment's own name on the last: Open CASCADE takes
// assignments of one name for one layer. An invisibility that names the assignment names
// the new ones too, or the layer would be read as visible.
void StepScan::splitLayers(StepRepair& repair)
{
  std::unordered_map<Instance, std::string> addedNames; // assignment -> ",#a,#b" of its new parts
  for (const Instance number : m_layerAssignments) {
    const Record& record = m_records.at(number);
    const std::string_view text = recordText(record);
    const std::vector<std::string_view> args = argumentsOf(text);
    if (args.size() != 3)
      continue;
    const std::vector<Instance> items = referencesOf(args[2]);
    // Only a plain list of references is written anew.
    if (items.size() <= kMostLayerItems ||
        std::size_t(std::count(args[2].begin(), args[2].end(), ',')) + 1 != items.size())
      continue;
    const std::size_t end = recordEnd(m_text, record.keyword);
    // A string cut inside the record leaves it as it is.
    if (end >= m_text.size() || std::any_of(repair.cutStrings.begin(), repair.cutStrings.end(), [&](const auto& cut) {
          return cut.first >= record.name && cut.first < end;
        }))
      continue;
    const std::string head =
        std::string(kLayerKeyword) + "(" + std::string(args[0]) + "," + std::string(args[1]) + ",(";
    std::string& added = addedNames[number];
    std::string records;
    for (std::size_t first = 0; first < items.size(); first += kMostLayerItems) {
      const bool last = first + kMostLayerItems >= items.size();
      const Instance name = last ? number : ++m_largestInstance;
      if (!last)
        added += ",#" + std::to_string(name);
      records += "#" + std::to_string(name) + "=" + head;
      for (std::size_t i = first; i < std::min(items.size(), first + kMostLayerItems); ++i)
        records += (i == first ? "#" : ",#") + std::to_string(items[i]);
      records += last ? "));" : "));\n";
    }
    repair.rewrites.push_back({record.name, end + 1, std::move(records)});
  }
  if (addedNames.empty())
    return;
  for (const Instance number : m_invisibilities) {
    const Record& record = m_records.at(number);
    const std::string_view text = recordText(record);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\'') {
        i = stringEnd(text, i);
      } else if (text[i] == '#' && i + 1 < text.size() && isDigit(text[i + 1])) {
        Instance reference = 0;
        for (++i; i < text.size() && isDigit(text[i]); ++i)
          if (reference < (1ULL << 60))
            reference = reference * 10 + unsigned(text[i] - '0');
        if (const auto found = addedNames.find(reference); found != addedNames.end())
          repair.rewrites.push_back({record.keyword + i, record.keyword + i, found->second});
        --i;
      }
    }
  }
}

// A unit of 1e308 millimetres makes every length infinite: the file is refused, naming it.
void StepScan::checkLengthUnits() const
{
  for (const LengthUnit& unit : m_lengthUnits) {
    const auto measure = m_lengthMeasures.find(unit.measure);
    if (measure == m_lengthMeasures.end())
      continue;
    const double ratio = std::fabs(measure->second);
    if (ratio >= 1.0 / kLargestUnitRatio && ratio <= kLargestUnitRatio)
      continue;
    char size[32];
    std::snprintf(size, sizeof size, "%g", measure->second);
    fail(eHxSkDamagedFile, "the length unit \"" + unit.name + "\" (#" + std::to_string(unit.number) + " at line " +
                               std::to_string(m_records.at(unit.number).line) + ") is " + size +
                               " times its base unit; no length can be read in it");
  }
}

// Open CASCADE reads an axis placement's location as a point without asking whether it found
// one: a placement whose record it could not parse, or whose location is unset or no point,
// gives a null point it then reads through when the placement places a part. Such a file is
// refused.
void StepScan::takeAxisPlacement(Instance number, const Record& record)
{
  const std::vector<std::string_view> args = argumentsOf(recordText(record));
  AxisPlacement p{number};
  Instance axis = 0, reference = 0;
  if (args.size() != 4 || !referenceOrUnset(args[1], p.location) || !referenceOrUnset(args[2], axis) ||
      !referenceOrUnset(args[3], reference))
    fail(eHxSkDamagedFile, "the AXIS2_PLACEMENT_3D #" + std::to_string(number) + " at line " +
                               std::to_string(record.line) + " does not read as a name, a location and two " +
                               "directions; nothing can be placed by it");
  if (p.location == 0)
    fail(eHxSkDamagedFile, "the AXIS2_PLACEMENT_3D #" + std::to_string(number) + " at line " +
                               std::to_string(record.line) + " has no location; nothing can be placed by it");
  m_axisPlacements.push_back(p);
}

void StepScan::checkAxisPlacements() const
{
  for (const AxisPlacement& p : m_axisPlacements) {
    const auto found = m_records.find(p.location);
    if (found != m_records.end() && isRecordOf(m_text, found->second.keyword, "CARTESIAN_POINT"))
      continue;
    fail(eHxSkDamagedFile, "the AXIS2_PLACEMENT_3D #" + std::to_string(p.number) + " at line " +
                               std::to_string(m_records.at(p.number).line) + " names #" + std::to_string(p.location) +
                               (found == m_records.end() ? ", which is not in the file," : ", no CARTESIAN_POINT,") +
                               " for its location; nothing can be placed by it");
  }
}

// Placements past the budget of their product, or of the product they place: to be left out.
std::set<Instance> StepScan::boundPlacements(StepRepair& repair) const
{
  std::unordered_map<Instance, std::size_t> placing, placed;
  std::map<Instance, std::size_t> leftOutBy, leftOutOf; // product definition -> placements left out
  std::set<Instance> dropped;
  for (const Placement& p : m_placements) {
    std::size_t& by = placing[p.parent];
    std::size_t& of = placed[p.child];
    if (by >= kMostPlacementsPerProduct || of >= kMostPlacementsPerProduct) {
      dropped.insert(p.number);
      ++(by >= kMostPlacementsPerProduct ? leftOutBy[p.parent] : leftOutOf[p.child]);
      continue;
    }
    ++by;
    ++of;
  }
  const auto say = [&](Instance definition, std::size_t count, const char* verb, const char* noun) {
    const std::size_t kept = kMostPlacementsPerProduct;
    repair.warnings.push_back("STEP: " + productOf(definition) + verb + std::to_string(kept + count) + noun +
                              "; Open CASCADE's assembly transfer takes minutes over so many, so the first " +
                              std::to_string(kept) + " placements are read and " + std::to_string(count) + " left out");
  };
  for (const auto& [definition, count] : leftOutBy)
    say(definition, count, " places ", " components");
  for (const auto& [definition, count] : leftOutOf)
    say(definition, count, " is placed ", " times");
  return dropped;
}

// The shapes of product definitions and of usages, and the representation relationship each
// usage's shape is linked to, by instance.
struct StepScan::AssemblyLinks
{
  std::unordered_map<Instance, Instance> definitionOfShape;
  std::unordered_map<Instance, Instance> relationOfUsage;
};

// The product definition whose shape the representation is, 0 when none is.
Instance StepScan::definitionOfRepresentation(Instance representation, const AssemblyLinks& links) const
{
  const auto shape = m_representationShapes.find(representation);
  if (shape == m_representationShapes.end())
    return 0;
  const auto definition = links.definitionOfShape.find(shape->second);
  return definition != links.definitionOfShape.end() && m_records.count(definition->second) ? definition->second : 0;
}

// The product definition Open CASCADE's assembly transfer reads as the one placed: the
// usage's related one, unless the link between the two shapes names the relating product's
// representation first (or the related one's second). It then takes the link to be written
// assembly first and reads the product of the second representation, or, where that is of
// no product definition, the product of the first: the usage's own assembly.
Instance StepScan::childOf(const Placement& placement, const AssemblyLinks& links) const
{
  const Instance relating = m_records.count(placement.parent) ? placement.parent : 0;
  const Instance related = m_records.count(placement.child) ? placement.child : 0;
  const auto link = links.relationOfUsage.find(placement.number);
  const auto relation = link == links.relationOfUsage.end() ? m_records.end() : m_records.find(link->second);
  if (relation == m_records.end())
    return related;
  const std::vector<Instance> reps = referencesOf(recordText(relation->second));
  if (reps.size() < 2)
    return related;
  const Instance first = definitionOfRepresentation(reps[0], links);
  const Instance second = definitionOfRepresentation(reps[1], links);
  const bool reversed = first != related && second != relating && (second == related || first == relating);
  if (!reversed)
    return related;
  return second != 0 ? second : first != 0 ? first : related;
}

// A product placed inside itself, by its own usage or through the products it places, ran
// Open CASCADE's assembly transfer out of stack: the usage that closes each such cycle is
// left out, and the products are read without it.
std::set<Instance> StepScan::placementsInCycles(const std::set<Instance>& dropped, StepRepair& repair) const
{
  struct Use
  {
    const Placement* placement;
    Instance child;
  };
  AssemblyLinks links;
  for (const auto& [shape, definition] : m_placementShapes)
    links.definitionOfShape.emplace(shape, definition);
  for (const auto& [link, refs] : m_shapeLinks)
    if (refs.size() >= 2)
      if (const auto usage = links.definitionOfShape.find(refs[1]); usage != links.definitionOfShape.end())
        links.relationOfUsage.emplace(usage->second, refs[0]);
  std::unordered_map<Instance, std::vector<Use>> uses; // product definition -> what it places
  for (const Placement& p : m_placements)
    if (!dropped.count(p.number) && m_records.count(p.parent))
      uses[p.parent].push_back({&p, childOf(p, links)});
  // Depth first from each product, without recursion: a use of a product still on the path
  // closes a cycle.
  enum class State
  {
    Unseen,
    OnPath,
    Done
  };
  std::unordered_map<Instance, State> state;
  std::set<Instance> cycles;
  for (const Placement& root : m_placements) {
    if (state[root.parent] != State::Unseen || !uses.count(root.parent))
      continue;
    std::vector<std::pair<Instance, std::size_t>> path{{root.parent, 0}};
    state[root.parent] = State::OnPath;
    while (!path.empty()) {
      auto& [definition, next] = path.back();
      const std::vector<Use>& out = uses[definition];
      if (next == out.size()) {
        state[definition] = State::Done;
        path.pop_back();
        continue;
      }
      const Use& use = out[next++];
      State& child = state[use.child];
      if (child == State::OnPath) {
        cycles.insert(use.placement->number);
        repair.warnings.push_back(
            "STEP: the NEXT_ASSEMBLY_USAGE_OCCURRENCE #" + std::to_string(use.placement->number) + " at line " +
            std::to_string(m_records.at(use.placement->number).line) + " places " + productOf(use.child) +
            (use.child == definition ? " inside itself" : ", which holds it") + "; it is left out");
      } else if (child == State::Unseen && use.child != 0) {
        child = State::OnPath;
        path.emplace_back(use.child, 0);
      }
    }
  }
  return cycles;
}

// The placements are left out with their shapes and the links between the two shapes, so
// that the reader meets none of them while it places the others.
void StepScan::leaveOutPlacements(const std::set<Instance>& dropped, const std::set<Instance>& cyclic,
                                  StepRepair& repair) const
{
  std::set<Instance> cut = dropped, shapes;
  cut.insert(cyclic.begin(), cyclic.end());
  for (const auto& [shape, definition] : m_placementShapes)
    if (cut.count(definition))
      shapes.insert(shape);
  cut.insert(shapes.begin(), shapes.end());
  for (const auto& [link, refs] : m_shapeLinks)
    if (refs.size() >= 2 && shapes.count(refs[1])) {
      cut.insert(link);
      cut.insert(refs[0]); // the representation relationship with its transformation
    }
  for (const Instance number : cut) {
    const auto record = m_records.find(number);
    if (record == m_records.end())
      continue;
    const std::size_t at = record->second.keyword;
    if (dropped.count(number))
      repair.droppedPlacements.push_back(at);
    else if (cyclic.count(number))
      repair.cyclicUsages.push_back(at);
    repair.cutRecords.emplace_back(at, recordEnd(m_text, at));
  }
}

std::string StepScan::productOf(Instance definition) const
{
  // The product definition's formation names its product, whose first string is its id.
  std::string text = "the product definition #" + std::to_string(definition);
  const auto found = m_records.find(definition);
  if (found == m_records.end())
    return text;
  text += " at line " + std::to_string(found->second.line);
  Instance at = definition;
  for (int step = 0; step < 2; ++step) {
    const auto record = m_records.find(at);
    const std::vector<Instance> refs =
        record == m_records.end() ? std::vector<Instance>() : referencesOf(recordText(record->second));
    if (refs.empty())
      return text;
    at = refs.front();
  }
  const auto product = m_records.find(at);
  if (product == m_records.end() || !startsWith(m_text, product->second.keyword, "PRODUCT("))
    return text;
  const std::string name = firstString(recordText(product->second));
  return name.empty() ? text : "\"" + name + "\" (" + text.substr(4) + ")";
}

} // namespace

StepRepair checkStepText(std::string_view text)
{
  if (firstLine(text).find("ISO-10303-21;") == std::string_view::npos)
    fail(eHxSkBadFileFormat, "the file does not begin with ISO-10303-21;, it is no STEP file");
  const auto [number, last] = lastLine(text);
  if (last.find("END-ISO-10303-21;") == std::string_view::npos)
    fail(eHxSkDamagedFile, "the file is cut short: it ends at line " + std::to_string(number) + " (" +
                               quotedStart(last) + ") without END-ISO-10303-21;");
  StepRepair repair;
  StepScan(text).run(repair);
  return repair;
}

std::string repairedStepText(std::string_view text, const StepRepair& repair)
{
  std::string out(text);
  // Keywords of the same length that name nothing Open CASCADE reads: the styles that use a
  // dropped colour are left without colour, a dropped placement is skipped.
  for (const std::size_t at : repair.droppedColours)
    out.replace(at, std::strlen(kColourKeyword), "COLOUR    ");
  for (const auto* usages : {&repair.droppedPlacements, &repair.cyclicUsages})
    for (const std::size_t at : *usages)
      out.replace(at, std::strlen(kPlacementKeyword), kLeftOutPlacement);
  // A reference cut to "$" and spaces keeps every offset.
  for (const auto& [begin, end] : repair.cutRecords)
    for (std::size_t i = begin; i < end; ++i) {
      if (out[i] == '\'') {
        i = std::min(out.find('\'', i + 1), end);
      } else if (out[i] == '#' && i + 1 < end && isDigit(out[i + 1])) {
        out[i] = '$';
        for (++i; i < end && isDigit(out[i]); ++i)
          out[i] = ' ';
        --i;
      }
    }
  // Cuts and splits change lengths: from the last back, so that the offsets before each stay
  // as they were. They do not overlap.
  std::vector<StepRepair::Rewrite> edits = repair.rewrites;
  for (const auto& [begin, end] : repair.cutStrings)
    edits.push_back({begin, end, std::string()});
  std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.begin > b.begin; });
  for (const StepRepair::Rewrite& edit : edits)
    out.replace(edit.begin, edit.end - edit.begin, edit.text);
  return out;
}

} // namespace dtkimport

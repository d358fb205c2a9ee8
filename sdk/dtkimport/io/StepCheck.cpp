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

struct Record
{
  std::size_t line = 0;
  std::size_t keyword = 0; // offset of its keyword, or of the "(" of a complex record
};

struct Placement
{
  Instance number = 0;
  Instance parent = 0; // the product definition that places
  Instance child = 0;  // the one placed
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
  void checkLengthUnits() const;
  void boundPlacements(StepRepair& repair) const;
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
  std::vector<LengthUnit> m_lengthUnits;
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
      for (++i; i < size && m_text[i] != '\''; ++i)
        line += m_text[i] == '\n';
    } else if (c == '/' && i + 1 < size && m_text[i + 1] == '*') {
      for (i += 2; i + 1 < size && !(m_text[i] == '*' && m_text[i + 1] == '/'); ++i)
        line += m_text[i] == '\n';
      ++i;
    } else if (c == '#' && i + 1 < size && isDigit(m_text[i + 1])) {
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
      const auto [found, added] = m_records.emplace(number, Record{at, keyword});
      if (!added)
        fail(eHxSkDamagedFile, "the instance #" + std::to_string(number) + " is given twice, at lines " +
                                   std::to_string(found->second.line) + " and " + std::to_string(at));
      takeRecord(number, found->second, repair);
    }
  }
  checkLengthUnits();
  boundPlacements(repair);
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
  } else if (startsWith(m_text, keyword, "PRODUCT_DEFINITION_SHAPE")) {
    const std::vector<Instance> refs = referencesOf(recordText(record));
    if (!refs.empty())
      m_placementShapes.emplace_back(number, refs[0]);
  } else if (startsWith(m_text, keyword, "CONTEXT_DEPENDENT_SHAPE_REPRESENTATION")) {
    m_shapeLinks.emplace_back(number, referencesOf(recordText(record)));
  } else if (startsWith(m_text, keyword, "LENGTH_MEASURE_WITH_UNIT")) {
    m_lengthMeasures.emplace(number, lengthMeasureOf(recordText(record)));
  } else if (keyword < m_text.size() && m_text[keyword] == '(') {
    const std::string_view complex = recordText(record);
    const std::size_t unit = complex.find("CONVERSION_BASED_UNIT");
    if (unit != std::string_view::npos && complex.find("LENGTH_UNIT") != std::string_view::npos) {
      const std::string_view args = complex.substr(unit);
      const std::vector<Instance> refs = referencesOf(args.substr(0, args.find(')')));
      if (!refs.empty())
        m_lengthUnits.push_back({number, firstString(args), refs[0]});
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

// Placements past the budget of their product, or of the product they place, are left out
// with the shape of the placement and its link between the two shapes, so that the reader
// meets none of them while it places the others.
void StepScan::boundPlacements(StepRepair& repair) const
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
  if (dropped.empty())
    return;
  std::set<Instance> cut = dropped, shapes;
  for (const auto& [shape, definition] : m_placementShapes)
    if (dropped.count(definition))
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
    repair.cutRecords.emplace_back(at, recordEnd(m_text, at));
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
  for (const std::size_t at : repair.droppedPlacements)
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
  return out;
}

} // namespace dtkimport

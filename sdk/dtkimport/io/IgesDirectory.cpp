#include "io/IgesDirectory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace dtkimport {
namespace {

constexpr std::size_t kRecordLength = 80;

bool isSectionLetter(char c)
{
  return c == 'S' || c == 'G' || c == 'D' || c == 'P' || c == 'T';
}

// A line that is several records of 80 columns one after the other: each has its section
// letter in column 73. The last may be short (its trailing blanks lost, or the file cut).
bool isUnbrokenLine(std::string_view line)
{
  if (line.size() < 2 * kRecordLength)
    return false;
  for (std::size_t at = 0; at + 73 <= line.size(); at += kRecordLength)
    if (!isSectionLetter(line[at + 72]))
      return false;
  return true;
}

std::string_view withoutLineEnd(std::string_view line)
{
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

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

// The global section's first two parameters name the delimiters; blank ones are the defaults.
std::pair<char, char> delimitersOf(const std::string& global)
{
  char parameter = ',', record = ';';
  std::size_t at = 0;
  const auto read = [&](char& delimiter) {
    if (at + 2 < global.size() && global[at] == '1' && (global[at + 1] == 'H' || global[at + 1] == 'h')) {
      delimiter = global[at + 2];
      at += 3;
    }
  };
  read(parameter);
  if (at < global.size() && global[at] == parameter)
    ++at;
  read(record);
  return {parameter, record};
}

// Splits a parameter record at its delimiters; Hollerith strings (5Hhello) stay whole.
std::vector<std::string> splitRecord(const std::string& record, char parameter, char end)
{
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (c == parameter || c == end) {
      parts.push_back(current);
      current.clear();
      if (c == end)
        break;
      continue;
    }
    if ((c == 'H' || c == 'h') && !current.empty() &&
        std::all_of(current.begin(), current.end(), [](unsigned char d) { return std::isdigit(d) || d == ' '; })) {
      const std::size_t length = std::strtoul(current.c_str(), nullptr, 10);
      const std::size_t taken = std::min(length, record.size() - i - 1);
      current += record.substr(i, taken + 1);
      i += taken;
      continue;
    }
    current += c;
  }
  if (!current.empty())
    parts.push_back(current);
  return parts;
}

} // namespace

std::vector<IgesLine> igesLinesOf(std::string_view text)
{
  std::vector<IgesLine> lines;
  std::size_t number = 0;
  forEachPhysicalLine(text, [&](std::string_view line) {
    if (!isUnbrokenLine(line)) {
      lines.push_back({line, ++number});
      return;
    }
    for (std::size_t at = 0; at < line.size(); at += kRecordLength)
      lines.push_back({line.substr(at, kRecordLength), ++number});
  });
  return lines;
}

char igesSectionOf(std::string_view line)
{
  return line.size() >= 73 ? line[72] : '\0';
}

long igesFieldOf(std::string_view line, std::size_t index)
{
  const std::size_t at = index * 8;
  if (line.size() < at + 8)
    return 0;
  const std::string field(line.substr(at, 8));
  return std::strtol(field.c_str(), nullptr, 10);
}

double igesRealOf(std::string text)
{
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  if (text.empty() || text.find_first_not_of("+-.0123456789EeDd") != std::string::npos)
    return std::nan("");
  std::replace(text.begin(), text.end(), 'D', 'E');
  std::replace(text.begin(), text.end(), 'd', 'E');
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' ? value : std::nan("");
}

long igesPointerOf(const std::string& text)
{
  const double value = igesRealOf(text);
  return std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9 ? long(value) : 0;
}

IgesDirectory readIgesDirectory(const std::vector<IgesLine>& lines)
{
  std::vector<std::string_view> directory, parameters;
  std::string global;
  for (const IgesLine& line : lines) {
    const char section = igesSectionOf(line.text);
    if (section == 'D')
      directory.push_back(line.text);
    else if (section == 'P')
      parameters.push_back(line.text);
    else if (section == 'G')
      global += std::string(line.text.substr(0, 72));
  }
  const auto [parameter, end] = delimitersOf(global);
  IgesDirectory d;
  for (std::size_t i = 0; i + 1 < directory.size(); i += 2) {
    IgesEntity e;
    e.type = igesFieldOf(directory[i], 0);
    for (std::size_t f = 0; f < 8; ++f)
      e.fields[f] = igesFieldOf(directory[i], f);
    e.form = igesFieldOf(directory[i + 1], 4);
    e.sequence = i + 1;
    e.firstParameterLine = std::size_t(std::max(0L, igesFieldOf(directory[i], 1)));
    e.parameterLines = std::size_t(std::max(0L, igesFieldOf(directory[i + 1], 3)));
    std::string record;
    for (std::size_t n = 0; n < e.parameterLines && e.firstParameterLine + n - 1 < parameters.size(); ++n)
      if (e.firstParameterLine > 0)
        record += std::string(parameters[e.firstParameterLine + n - 1].substr(0, 64));
    e.parameters = splitRecord(record, parameter, end);
    d.bySequence.emplace(e.sequence, d.entities.size());
    d.entities.push_back(std::move(e));
  }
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

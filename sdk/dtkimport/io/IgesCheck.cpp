#include "io/IgesCheck.h"

#include "io/IgesDirectory.h"
#include "io/IgesPlacingCheck.h"
#include "io/IgesReferenceCheck.h"
#include "io/OcctText.h"

#include "lumiste/HxSkError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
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

} // namespace

IgesRepair checkIgesText(std::string_view text)
{
  const std::vector<IgesLine> lines = igesLinesOf(text);
  const auto first = std::find_if(lines.begin(), lines.end(), [](const IgesLine& l) { return !l.text.empty(); });
  const char section = first == lines.end() ? '\0' : igesSectionOf(first->text);
  if (section != 'S' && section != 'F' && section != 'B')
    fail(eHxSkBadFileFormat, "the first line is no start section line, it is no IGES file");
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const IgesLine& l) {
    return l.text.find_first_not_of(" \t") != std::string_view::npos;
  });
  if (igesSectionOf(last->text) != 'T')
    fail(eHxSkDamagedFile, "the file is cut short: it ends at line " + std::to_string(last->number) + " (" +
                               quotedStart(last->text) + ") without its terminate section");
  IgesRepair repair;
  if (section != 'S')
    return repair; // compressed and binary forms hold no fixed-form directory to check
  IgesDirectory directory = readIgesDirectory(lines);
  std::set<std::size_t> nulled;
  checkIgesFields(directory, nulled, repair.blanked, repair.warnings);
  checkIgesPlacing(directory, nulled, repair.warnings);
  checkIgesReferences(directory, nulled, repair.warnings);
  checkNumbers(directory, nulled, repair);
  repair.nulled.assign(nulled.begin(), nulled.end());
  return repair;
}

std::string repairedIgesText(std::string_view text, const IgesRepair& repair)
{
  const std::set<std::size_t> nulled(repair.nulled.begin(), repair.nulled.end());
  std::multimap<std::size_t, IgesField> blanked(repair.blanked.begin(), repair.blanked.end());
  std::string out;
  out.reserve(text.size());
  // Parameter lines of a nulled entity: the first opens the null record and the last closes
  // it, blank between. Open CASCADE reads on past a record's semicolon into the next line
  // that has none, so a blank line after "0;" would take the next entity's record.
  enum class Role
  {
    Open,
    Blank,
    Close,
    Whole
  };
  std::map<std::size_t, Role> parameterLines;
  std::size_t directoryLine = 0, parameterLine = 0;
  std::string_view previous;
  const std::vector<IgesLine> lines = igesLinesOf(text);
  // An entry's count of parameter lines is bounded by the lines there are: a damaged one may
  // name a hundred million.
  const auto parameterLinesInFile = std::size_t(
      std::count_if(lines.begin(), lines.end(), [](const IgesLine& l) { return igesSectionOf(l.text) == 'P'; }));
  for (const IgesLine& line : lines) {
    std::string edited(line.text);
    const char section = igesSectionOf(line.text);
    if (section == 'D') {
      ++directoryLine;
      const std::size_t entry = directoryLine % 2 ? directoryLine : directoryLine - 1;
      if (directoryLine % 2 && edited.size() >= 64)
        for (auto [at, end] = blanked.equal_range(entry); at != end; ++at)
          edited.replace(8 * std::size_t(at->second), 8, "       0");
      if (nulled.count(entry)) {
        edited.replace(0, 8, "       0");
        if (directoryLine % 2 == 0) {
          const std::size_t count = std::size_t(std::max(0L, igesFieldOf(line.text, 3)));
          const std::size_t first = std::size_t(std::max(0L, igesFieldOf(previous, 1)));
          const std::size_t last = std::min(first + std::max<std::size_t>(count, 1) - 1, parameterLinesInFile);
          for (std::size_t n = first + 1; n < last; ++n)
            parameterLines.emplace(n, Role::Blank);
          if (first > 0 && last > first)
            parameterLines.emplace(last, Role::Close);
          if (first > 0)
            parameterLines.emplace(first, last > first ? Role::Open : Role::Whole);
        }
      }
      previous = line.text;
    } else if (section == 'P') {
      ++parameterLine;
      if (const auto found = parameterLines.find(parameterLine); found != parameterLines.end()) {
        static const char* const texts[] = {"0", "", ";", "0;"};
        edited.replace(0, 64, (texts[int(found->second)] + std::string(64, ' ')).substr(0, 64));
      }
    }
    out += edited;
    out += '\n';
  }
  return out;
}

} // namespace dtkimport

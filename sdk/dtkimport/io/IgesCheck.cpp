#include "io/IgesCheck.h"

#include "io/IgesDirectory.h"
#include "io/IgesReferenceCheck.h"
#include "io/OcctText.h"

#include "lumiste/HxSkError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace dtkimport {
namespace {

// Past these the transfer is no longer reasonable: coordinates no design holds, subfigures
// nested deeper than any writer nests them, and more work placing copies than a few seconds
// hold: Open CASCADE's transfer handles each copy again at every level of instances above it.
constexpr double kLargestNumber = 1e15;
constexpr std::size_t kDeepestNesting = 64;
constexpr std::uint64_t kMostPlacingWork = 50000;

[[noreturn]] void fail(HxSkResult code, const std::string& text)
{
  throw HxSkError(code, toHxString("IGES: " + text));
}

std::string subfigureName(const IgesEntity& definition)
{
  if (definition.parameters.size() > 2) {
    const std::string& name = definition.parameters[2];
    const std::size_t h = name.find_first_of("Hh");
    if (h != std::string::npos && h + 1 < name.size())
      return "\"" + name.substr(h + 1) + "\"";
  }
  return "D" + std::to_string(definition.sequence);
}

bool isDefinition(long type)
{
  return type == 308 || type == 320;
}

bool isInstance(long type)
{
  return type == 408 || type == 420;
}

// The members of a subfigure definition: depth, name, count, then that many entities.
std::vector<long> membersOf(const IgesEntity& definition)
{
  std::vector<long> members;
  if (definition.parameters.size() < 4)
    return members;
  const long count = igesPointerOf(definition.parameters[3]);
  for (long i = 0; i < count && std::size_t(4 + i) < definition.parameters.size(); ++i)
    members.push_back(igesPointerOf(definition.parameters[std::size_t(4 + i)]));
  return members;
}

// Walks the subfigures from each definition down, without recursion (a hostile file nests as
// deep as it likes), and nulls the instances that close a circle, nest too deep, or place
// more copies than the budget holds. What each definition places is counted once.
class SubfigureCheck
{
  // What a definition places: its copies of plain entities, and the work of placing them,
  // which counts each copy once at every level of instances it passes.
  struct Count
  {
    std::uint64_t copies = 0;
    std::uint64_t work = 0;

    void add(const Count& other)
    {
      copies += other.copies;
      work += other.work;
    }
  };

public:
  SubfigureCheck(const IgesDirectory& directory, IgesRepair& repair) : m_d(directory), m_repair(repair) {}

  void run()
  {
    for (const IgesEntity& e : m_d.entities)
      if (isDefinition(e.type))
        placedBy(e);
    // Instances no definition holds are drawn on their own: together they share the budget.
    std::set<std::size_t> members;
    for (const IgesEntity& e : m_d.entities)
      if (isDefinition(e.type))
        for (const long m : membersOf(e))
          members.insert(std::size_t(std::abs(m)));
    std::uint64_t total = 0;
    for (const IgesEntity& e : m_d.entities) {
      if (!isInstance(e.type) || members.count(e.sequence) || m_nulled.count(e.sequence))
        continue;
      const Count placed = instancePlaces(e);
      const std::uint64_t work = total + placed.work + placed.copies;
      if (work > kMostPlacingWork) {
        null(e.sequence, "the subfigure instance at D" + std::to_string(e.sequence) + " would take the copies " +
                             "the file places past " + std::to_string(kMostPlacingWork) + " (" + std::to_string(work) +
                             ", counted at each level of nesting); it is left out");
        continue;
      }
      total = work;
    }
  }

private:
  struct Frame
  {
    const IgesEntity* definition;
    std::vector<long> members;
    std::size_t next = 0;
    Count placed;
  };

  Count instancePlaces(const IgesEntity& instance) const
  {
    const IgesEntity* target = instance.parameters.size() > 1 ? m_d.at(igesPointerOf(instance.parameters[1])) : nullptr;
    if (!target || !isDefinition(target->type))
      return Count{1, 1};
    const auto found = m_placed.find(target->sequence);
    return found == m_placed.end() ? Count{1, 1} : found->second;
  }

  void null(std::size_t sequence, const std::string& why)
  {
    if (m_nulled.insert(sequence).second)
      m_repair.warnings.push_back("IGES: " + why);
  }

  void placedBy(const IgesEntity& root)
  {
    if (m_placed.count(root.sequence))
      return;
    std::vector<Frame> stack;
    std::set<std::size_t> open;
    stack.push_back({&root, membersOf(root)});
    open.insert(root.sequence);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next == top.members.size()) {
        const Count placed = top.placed;
        m_placed[top.definition->sequence] = placed;
        open.erase(top.definition->sequence);
        stack.pop_back();
        if (!stack.empty()) {
          Frame& below = stack.back();
          addCopies(below, std::size_t(std::abs(below.members[below.next - 1])), placed);
        }
        continue;
      }
      const long pointer = top.members[top.next++];
      const IgesEntity* member = m_d.at(pointer);
      if (!member || m_nulled.count(member->sequence))
        continue;
      if (!isInstance(member->type)) {
        top.placed.add(Count{1, 1});
        continue;
      }
      const IgesEntity* target = member->parameters.size() > 1 ? m_d.at(igesPointerOf(member->parameters[1])) : nullptr;
      if (!target || !isDefinition(target->type)) {
        top.placed.add(Count{1, 1});
        continue;
      }
      if (open.count(target->sequence)) {
        null(member->sequence, "the subfigure " + subfigureName(*target) + " places itself again through the " +
                                   "instance at D" + std::to_string(member->sequence) + "; that instance is left out");
        continue;
      }
      if (const auto done = m_placed.find(target->sequence); done != m_placed.end()) {
        addCopies(top, member->sequence, done->second);
        continue;
      }
      if (stack.size() >= kDeepestNesting) {
        null(member->sequence, "the subfigure instance at D" + std::to_string(member->sequence) + " nests more than " +
                                   std::to_string(kDeepestNesting) + " subfigures deep; it is left out");
        continue;
      }
      // Once the target is counted, the instance adds its copies to this frame.
      open.insert(target->sequence);
      stack.push_back({target, membersOf(*target)});
    }
  }

  // Adds what an instance of the frame's definition places, unless that takes the frame
  // past the budget: then the instance goes.
  void addCopies(Frame& frame, std::size_t instance, const Count& placed)
  {
    Count sum = frame.placed;
    sum.copies += placed.copies;
    sum.work += placed.work + placed.copies;
    if (sum.work > kMostPlacingWork) {
      null(instance, "the subfigure " + subfigureName(*frame.definition) + " would place " +
                         std::to_string(sum.copies) + " copies " + "through more levels of instances than can be " +
                         "read in time (a work of " + std::to_string(sum.work) + ", past " +
                         std::to_string(kMostPlacingWork) + "); its instance at D" + std::to_string(instance) +
                         " is left out");
      return;
    }
    frame.placed = sum;
  }

  const IgesDirectory& m_d;
  IgesRepair& m_repair;
  std::map<std::size_t, Count> m_placed;
  std::set<std::size_t> m_nulled;

public:
  const std::set<std::size_t>& nulled() const { return m_nulled; }
};

// Entities with a number past what any geometry holds: their curves and surfaces cannot be
// computed, and Open CASCADE does not always stop trying.
void checkNumbers(const IgesDirectory& d, std::set<std::size_t>& nulled, IgesRepair& repair)
{
  for (const IgesEntity& e : d.entities) {
    if (nulled.count(e.sequence) || e.type == 0)
      continue;
    for (std::size_t i = 1; i < e.parameters.size(); ++i) {
      const double value = igesRealOf(e.parameters[i]);
      if (!(std::fabs(value) > kLargestNumber))
        continue;
      repair.warnings.push_back("IGES: " + igesEntityText(e) + " holds the number " + e.parameters[i].substr(0, 24) +
                                ", past any geometry; it is left out");
      nulled.insert(e.sequence);
      break;
    }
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
  const IgesDirectory directory = readIgesDirectory(lines);
  SubfigureCheck subfigures(directory, repair);
  subfigures.run();
  std::set<std::size_t> nulled = subfigures.nulled();
  checkIgesReferences(directory, nulled, repair.warnings);
  checkNumbers(directory, nulled, repair);
  repair.nulled.assign(nulled.begin(), nulled.end());
  return repair;
}

std::string withNullEntities(std::string_view text, const IgesRepair& repair)
{
  const std::set<std::size_t> nulled(repair.nulled.begin(), repair.nulled.end());
  std::string out;
  out.reserve(text.size());
  // Parameter lines of a nulled entity: the first holds the null record, the rest are blank.
  std::map<std::size_t, bool> parameterLines; // P line -> is the first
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
      if (nulled.count(entry)) {
        edited.replace(0, 8, "       0");
        if (directoryLine % 2) {
          const std::size_t firstP = std::size_t(std::max(0L, igesFieldOf(line.text, 1)));
          parameterLines[firstP] = true;
        } else {
          const std::size_t count = std::size_t(std::max(0L, igesFieldOf(line.text, 3)));
          const std::size_t firstP = std::size_t(std::max(0L, igesFieldOf(previous, 1)));
          for (std::size_t n = 1; n < count && firstP + n <= parameterLinesInFile; ++n)
            parameterLines.emplace(firstP + n, false);
        }
      }
      previous = line.text;
    } else if (section == 'P') {
      ++parameterLine;
      if (const auto found = parameterLines.find(parameterLine); found != parameterLines.end())
        edited.replace(0, 64, found->second ? "0;" + std::string(62, ' ') : std::string(64, ' '));
    }
    out += edited;
    out += '\n';
  }
  return out;
}

} // namespace dtkimport

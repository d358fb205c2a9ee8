#include "io/IgesPlacingCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>

namespace dtkimport {
namespace {

// More work placing copies than a few seconds of the transfer hold.
constexpr std::uint64_t kMostPlacingWork = 50000;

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

bool isDefinition(const IgesEntity& e)
{
  return e.type == 308 || e.type == 320;
}

bool isInstance(const IgesEntity& e)
{
  return e.type == 408 || e.type == 420;
}

// What a subfigure definition or a group holds: for a definition its depth, name and count,
// for a group its count, then that many entities.
std::vector<long> membersOf(const IgesEntity& holder)
{
  std::vector<long> members;
  const std::size_t countAt = isDefinition(holder) ? 3 : 1;
  if (holder.parameters.size() <= countAt)
    return members;
  const long count = igesPointerOf(holder.parameters[countAt]);
  for (long i = 0; i < count && countAt + 1 + std::size_t(i) < holder.parameters.size(); ++i)
    members.push_back(igesPointerOf(holder.parameters[countAt + 1 + std::size_t(i)]));
  return members;
}

class PlacingCheck
{
  // What a definition or group places: its copies of plain entities, and the work of placing
  // them, which counts each copy once more at every level of instances it passes.
  struct Count
  {
    std::uint64_t copies = 0;
    std::uint64_t work = 0;
  };

  struct Frame
  {
    const IgesEntity* holder;
    std::vector<long> members;
    std::size_t next = 0;
    Count placed;
    bool leftOut = false; // a group past the budget: it places nothing
  };

public:
  PlacingCheck(const IgesDirectory& directory, std::set<std::size_t>& nulled, std::vector<std::string>& warnings)
      : m_d(directory), m_nulled(nulled), m_warnings(warnings), m_budget(kMostPlacingWork + directory.entities.size())
  {}

  void run()
  {
    for (const IgesEntity& e : m_d.entities)
      if (isHolder(e))
        placedBy(e);
    boundRoots();
  }

private:
  bool isHolder(const IgesEntity& e) const { return isDefinition(e) || igesIsGroup(e); }

  // The definition an instance places; null for an instance of anything else.
  const IgesEntity* definitionOf(const IgesEntity& instance) const
  {
    const IgesEntity* target = instance.parameters.size() > 1 ? m_d.at(igesPointerOf(instance.parameters[1])) : nullptr;
    return target && isDefinition(*target) ? target : nullptr;
  }

  // What a member adds to the count of what holds it; plain entities place themselves.
  Count placedByMember(const IgesEntity& member) const
  {
    const IgesEntity* holder = isInstance(member) ? definitionOf(member) : igesIsGroup(member) ? &member : nullptr;
    if (!holder)
      return Count{1, 1};
    const auto found = m_placed.find(holder->sequence);
    return found == m_placed.end() ? Count{1, 1} : found->second;
  }

  void null(std::size_t sequence, const std::string& why)
  {
    if (m_nulled.insert(sequence).second)
      m_warnings.push_back("IGES: " + why);
  }

  void placedBy(const IgesEntity& root)
  {
    if (m_placed.count(root.sequence) || m_nulled.count(root.sequence))
      return;
    std::vector<Frame> stack;
    std::map<std::size_t, std::size_t> open; // holder on the walk's path -> its frame
    stack.push_back({&root, membersOf(root), 0, Count{}, false});
    open.emplace(root.sequence, 0);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next == top.members.size()) {
        const Count placed = top.leftOut ? Count{} : top.placed;
        m_placed[top.holder->sequence] = placed;
        open.erase(top.holder->sequence);
        stack.pop_back();
        if (!stack.empty()) {
          Frame& below = stack.back();
          addCopies(below, *m_d.at(below.members[below.next - 1]), placed);
        }
        continue;
      }
      const IgesEntity* member = m_d.at(top.members[top.next++]);
      if (!member || m_nulled.count(member->sequence))
        continue;
      const IgesEntity* target = isInstance(*member) ? definitionOf(*member) : igesIsGroup(*member) ? member : nullptr;
      if (!target) {
        addCopies(top, *member, Count{1, 1});
        continue;
      }
      if (const auto cycle = open.find(target->sequence); cycle != open.end()) {
        // A circle through a group is named by the reference check, which names every circle
        // of references; a subfigure placing itself through instances alone is named here.
        const bool throughGroup = std::any_of(stack.begin() + std::ptrdiff_t(cycle->second), stack.end(),
                                              [](const Frame& f) { return igesIsGroup(*f.holder); });
        if (isInstance(*member) && !throughGroup)
          null(member->sequence, "the subfigure " + subfigureName(*target) + " places itself again through the " +
                                     "instance at D" + std::to_string(member->sequence) +
                                     "; that instance is left out");
        continue;
      }
      if (m_nulled.count(target->sequence))
        continue;
      if (const auto done = m_placed.find(target->sequence); done != m_placed.end()) {
        addCopies(top, *member, done->second);
        continue;
      }
      // Once the target is counted, the member adds its copies to this frame.
      open.emplace(target->sequence, stack.size());
      stack.push_back({target, membersOf(*target), 0, Count{}, false});
    }
  }

  // Adds what a member of the frame's holder places, unless that takes the holder past the
  // budget: then an instance goes, and a group that holds it (its other members are then
  // placed on their own, as the file's roots are).
  void addCopies(Frame& frame, const IgesEntity& member, const Count& placed)
  {
    if (frame.leftOut)
      return;
    const bool levelled = isInstance(member);
    Count sum = frame.placed;
    sum.copies += placed.copies;
    sum.work += placed.work + (levelled ? placed.copies : 0);
    if (sum.work <= m_budget) {
      frame.placed = sum;
      return;
    }
    const std::string work = " (a work of " + std::to_string(sum.work) + ", past " + std::to_string(m_budget) + ")";
    if (igesIsGroup(*frame.holder) && !levelled) {
      null(frame.holder->sequence, igesEntityText(*frame.holder) + " would hold " + std::to_string(sum.copies) +
                                       " copies of what it holds, more than can be read in time" + work +
                                       "; it is left out, and what it holds is read without it");
      frame.leftOut = true;
      return;
    }
    const std::string holder =
        isDefinition(*frame.holder) ? "the subfigure " + subfigureName(*frame.holder) : igesEntityText(*frame.holder);
    const std::string left = levelled && isDefinition(*frame.holder)
                                 ? "its instance at D" + std::to_string(member.sequence)
                                 : igesEntityText(member);
    null(member.sequence, holder + " would place " + std::to_string(sum.copies) + " copies through more levels of " +
                              "instances than can be read in time" + work + "; " + left + " is left out");
  }

  // Instances and groups no definition or group holds are placed on their own: together
  // they share the budget. Members of a group left out become such roots.
  void boundRoots()
  {
    std::set<std::size_t> held;
    for (const IgesEntity& e : m_d.entities)
      if (isHolder(e) && !m_nulled.count(e.sequence))
        for (const long m : membersOf(e))
          held.insert(std::size_t(std::abs(m)));
    std::deque<const IgesEntity*> roots;
    for (const IgesEntity& e : m_d.entities)
      if ((isInstance(e) || igesIsGroup(e)) && !held.count(e.sequence))
        roots.push_back(&e);
    std::uint64_t total = 0;
    std::set<std::size_t> counted;
    while (!roots.empty()) {
      const IgesEntity& e = *roots.front();
      roots.pop_front();
      if (m_nulled.count(e.sequence) || !counted.insert(e.sequence).second)
        continue;
      const Count placed = placedByMember(e);
      const std::uint64_t work = total + placed.work + (isInstance(e) ? placed.copies : 0);
      if (work <= m_budget) {
        total = work;
        continue;
      }
      null(e.sequence, igesEntityText(e) + " would take the copies the file places past " + std::to_string(m_budget) +
                           " (" + std::to_string(work) + ", counted at each level of nesting); it is left out");
      if (igesIsGroup(e))
        for (const long m : membersOf(e))
          if (const IgesEntity* member = m_d.at(m); member && (isInstance(*member) || igesIsGroup(*member)))
            roots.push_back(member);
    }
  }

  const IgesDirectory& m_d;
  std::set<std::size_t>& m_nulled;
  std::vector<std::string>& m_warnings;
  const std::uint64_t m_budget;
  std::map<std::size_t, Count> m_placed;
};

} // namespace

void checkIgesPlacing(const IgesDirectory& directory, std::set<std::size_t>& nulled, std::vector<std::string>& warnings)
{
  PlacingCheck(directory, nulled, warnings).run();
}

} // namespace dtkimport

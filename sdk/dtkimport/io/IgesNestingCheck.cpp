#include "io/IgesNestingCheck.h"

#include "io/IgesReferenceCheck.h"

#include <algorithm>
#include <deque>

namespace dtkimport {
namespace {

// Subfigures and groups nested deeper than any writer nests them: at this depth healing one
// chain takes Open CASCADE a tenth of a second.
constexpr std::size_t kDeepestNesting = 64;

bool isInstance(const IgesEntity& e)
{
  return e.type == 408 || e.type == 420;
}

bool isHolder(const IgesEntity& e)
{
  return e.type == 308 || e.type == 320 || igesIsGroup(e);
}

class NestingCheck
{
public:
  NestingCheck(const IgesDirectory& directory, std::set<std::size_t>& nulled, std::vector<std::string>& warnings)
      : m_d(directory), m_nulled(nulled), m_warnings(warnings), m_count(directory.entities.size())
  {}

  void run()
  {
    readReferences();
    const std::vector<std::size_t> cuts = placeFromRoots();
    if (cuts.empty())
      return;
    const std::size_t beyond = leaveOutWhatOnlyTheyPlace(cuts);
    for (const std::size_t cut : cuts)
      m_nulled.insert(m_d.entities[cut].sequence);
    for (std::size_t i = 0; i < m_count; ++i)
      if (m_leftOut[i])
        m_nulled.insert(m_d.entities[i].sequence);
    if (beyond > 0)
      m_warnings.push_back("IGES: " + std::to_string(beyond) + (beyond == 1 ? " entity" : " entities") + " that only " +
                           (cuts.size() == 1 ? "that instance places " : "those instances place ") +
                           (beyond == 1 ? "is" : "are") + " left out with " + (cuts.size() == 1 ? "it" : "them"));
  }

private:
  bool isNode(std::size_t i) const
  {
    const IgesEntity& e = m_d.entities[i];
    return !m_nulled.count(e.sequence) && (isHolder(e) || isInstance(e));
  }

  // The entities each entity names that are in the file and not left out, by index.
  void readReferences()
  {
    m_references.resize(m_count);
    for (std::size_t i = 0; i < m_count; ++i) {
      if (m_nulled.count(m_d.entities[i].sequence))
        continue;
      for (const long pointer : igesReferencesOf(m_d.entities[i]))
        if (const IgesEntity* named = m_d.at(pointer); named && !m_nulled.count(named->sequence))
          m_references[i].push_back(std::size_t(named - m_d.entities.data()));
    }
  }

  // Walks the placing entities from the roots down in an order that reaches each only after
  // every entity that places it (entities on circles are never reached), each at the depth of
  // the deepest placement that holds it; the instances that would place past the bound.
  std::vector<std::size_t> placeFromRoots()
  {
    std::vector<std::size_t> placers(m_count, 0); // placing entities naming it, not yet reached
    std::vector<bool> namedOutside(m_count, false);
    for (std::size_t i = 0; i < m_count; ++i)
      for (const std::size_t named : m_references[i])
        if (isNode(named)) {
          if (isNode(i))
            ++placers[named];
          else
            namedOutside[named] = true;
        }
    std::vector<std::size_t> depth(m_count, 0);
    std::vector<bool> placed(m_count, false), cut(m_count, false);
    std::deque<std::size_t> ready;
    for (std::size_t i = 0; i < m_count; ++i)
      if (isNode(i) && placers[i] == 0) {
        // A root, or an entity something other than a placement names: placed at the top.
        placed[i] = true;
        depth[i] = isHolder(m_d.entities[i]) ? 1 : 0;
        ready.push_back(i);
      }
    std::vector<std::size_t> cuts;
    while (!ready.empty()) {
      const std::size_t at = ready.front();
      ready.pop_front();
      const IgesEntity& e = m_d.entities[at];
      if (!placed[at] && namedOutside[at]) {
        placed[at] = true;
        depth[at] = isHolder(e) ? 1 : 0;
      }
      if (placed[at] && isInstance(e) && depth[at] >= kDeepestNesting) {
        cut[at] = true;
        cuts.push_back(at);
        m_warnings.push_back("IGES: the subfigure instance at D" + std::to_string(e.sequence) + " nests more than " +
                             std::to_string(kDeepestNesting) + " subfigures and groups deep; it is left out");
      }
      for (const std::size_t named : m_references[at]) {
        if (!isNode(named))
          continue;
        if (placed[at] && !cut[at]) {
          placed[named] = true;
          depth[named] = std::max(depth[named], depth[at] + (isHolder(m_d.entities[named]) ? 1 : 0));
        }
        if (--placers[named] == 0)
          ready.push_back(named);
      }
    }
    // A placing entity reached without a placement that holds it is placed only past a cut.
    m_leftOut.assign(m_count, false);
    for (std::size_t i = 0; i < m_count; ++i)
      if (isNode(i) && placers[i] == 0 && !placed[i] && !cut[i])
        m_leftOut[i] = true;
    return cuts;
  }

  // What the cut instances and the placing entities past them name, and nothing else does,
  // goes with them: read alone, each would be a root of its own. How many entities that is.
  std::size_t leaveOutWhatOnlyTheyPlace(const std::vector<std::size_t>& cuts)
  {
    std::vector<std::size_t> namers(m_count, 0);
    for (std::size_t i = 0; i < m_count; ++i)
      for (const std::size_t named : m_references[i])
        ++namers[named];
    std::vector<std::size_t> going(cuts);
    for (std::size_t i = 0; i < m_count; ++i)
      if (m_leftOut[i])
        going.push_back(i);
    std::vector<bool> gone(m_count, false);
    for (const std::size_t i : going)
      gone[i] = true;
    for (std::size_t next = 0; next < going.size(); ++next)
      for (const std::size_t named : m_references[going[next]])
        if (!gone[named] && --namers[named] == 0) {
          gone[named] = true;
          m_leftOut[named] = true;
          going.push_back(named);
        }
    return std::size_t(std::count(m_leftOut.begin(), m_leftOut.end(), true));
  }

  const IgesDirectory& m_d;
  std::set<std::size_t>& m_nulled;
  std::vector<std::string>& m_warnings;
  const std::size_t m_count;
  std::vector<std::vector<std::size_t>> m_references;
  std::vector<bool> m_leftOut;
};

} // namespace

void checkIgesNesting(const IgesDirectory& directory, std::set<std::size_t>& nulled, std::vector<std::string>& warnings)
{
  NestingCheck(directory, nulled, warnings).run();
}

} // namespace dtkimport

#pragma once

#include "io/IfcEntityName.h"
#include "io/IfcValue.h"

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ifcimport {

// Bump storage for the values and texts of records read on one thread: half a million
// records cost a few hundred blocks instead of millions of small allocations, and are given
// back at once with the arena.
class ValueArena
{
public:
  // Room for `count` default values, with their count ahead of them for list().
  IfcValue* values(std::size_t count);
  // The first `count` values of a run made by values() as a list.
  static IfcValueList list(IfcValue* values, std::size_t count);
  // A lasting copy of the text.
  IfcText text(std::string_view text);
  // The parts of a typed value, kept with the values.
  const IfcTypedParts* typed(IfcText name, IfcValueList items);
  // A lasting copy of an entity or type name, made once per arena however many records and
  // values name it; empty for an empty name.
  IfcEntityName name(std::string_view name);
  // The names made so far, each once.
  template <class Visit>
  void forEachName(Visit visit) const
  {
    for (const auto& named : m_names)
      visit(named.second);
  }

private:
  void* take(std::size_t bytes, std::size_t alignment);
  // Where a name is looked for among those met lately, by its length and two of its letters.
  static std::size_t recentSlot(std::string_view name)
  {
    return (name.size() * 31 + static_cast<unsigned char>(name[name.size() / 2]) * 7 +
            static_cast<unsigned char>(name.back())) %
           kRecentNames;
  }

  static constexpr std::size_t kRecentNames = 64;

  static constexpr std::size_t kBlockBytes = 1 << 20;
  std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
  std::unordered_map<std::string_view, IfcEntityName> m_names;
  // Names made lately, found again without hashing the whole name: a file's records name few
  // entities, each many times over.
  std::array<IfcEntityName, kRecentNames> m_recentNames;
  unsigned char* m_next = nullptr;
  std::size_t m_left = 0;
};

} // namespace ifcimport

/*
 * Pairs displays with their metafiles in an array kept sorted by address: add merges new pairs in,
 * and take finds one by binary search and empties it in place, so size() still counts it.
 */
#include "renderer/BuiltAhead.h"

#include <algorithm>

namespace lumistedevice {

namespace {
bool before(const std::pair<const DisplayEntity*, BuiltAhead::Metafile>& built, const DisplayEntity* display)
{
  return built.first < display;
}
} // namespace

void BuiltAhead::add(const std::vector<DisplayEntity*>& displays, const std::vector<Metafile>& metafiles)
{
  const std::size_t sorted = m_built.size();
  m_built.reserve(sorted + std::min(displays.size(), metafiles.size()));
  for (std::size_t i = 0; i < displays.size() && i < metafiles.size(); ++i)
    m_built.emplace_back(displays[i], metafiles[i]);
  // Only the new tail needs sorting, as earlier calls left the front in order; the merge below
  // relies on both.
  std::sort(m_built.begin() + long(sorted), m_built.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::inplace_merge(m_built.begin(), m_built.begin() + long(sorted), m_built.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

BuiltAhead::Metafile BuiltAhead::take(const DisplayEntity* display)
{
  const auto at = std::lower_bound(m_built.begin(), m_built.end(), display, before);
  // The search gives the first address not below the display's, which may belong to another
  // display.
  if (at == m_built.end() || at->first != display)
    return Metafile();
  Metafile taken = at->second;
  // Let go here: the metafile's arrays go with the entity's metafile in the rendition.
  at->second = Metafile();
  return taken;
}

} // namespace lumistedevice

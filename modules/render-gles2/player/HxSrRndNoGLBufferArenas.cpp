#include "HxSrRndNoGLBufferArenas.h"

#include "kit/HxByteHash.h"

#include <algorithm>

namespace {

// Offsets keep every array on a boundary any attribute type can start on.
constexpr std::uint64_t kAlignment = 16;

} // namespace

HxSrRndNoGLBufferArenas::Place HxSrRndNoGLBufferArenas::place(std::uint64_t bytes, std::uint32_t arrays)
{
  const std::lock_guard<std::mutex> hold(m_lock);
  const std::uint64_t start = (m_used + kAlignment - 1) / kAlignment * kAlignment;
  if (!m_current || start + bytes > m_capacity)
    return {};
  m_used = start + bytes;
  m_users[m_current] += arrays;
  return {m_current, std::uint32_t(start), m_mapping};
}

void HxSrRndNoGLBufferArenas::open(std::uint32_t name, std::uint64_t capacity, void* mapping)
{
  const std::lock_guard<std::mutex> hold(m_lock);
  m_current = name;
  m_mapping = static_cast<std::uint8_t*>(mapping);
  m_used = 0;
  m_capacity = capacity;
  m_users[name] = 0;
}

void HxSrRndNoGLBufferArenas::remember(const Place& place, const void* bytes, std::uint64_t size)
{
  if (size > kLargestShared)
    return;
  const std::uint64_t hash = hxHashBytes(bytes, size);
  const std::lock_guard<std::mutex> hold(m_lock);
  if (!m_users.count(place.name))
    return;
  // Listed by arena first: a run the arena does not list would outlast it.
  m_hashesOf[place.name].push_back(hash);
  m_runs.emplace(hash, Run{place, size});
}

HxSrRndNoGLBufferArenas::Place HxSrRndNoGLBufferArenas::placeShared(const void* bytes, std::uint64_t size,
                                                                    const HoldsBytes& holdsBytes)
{
  // Only a container's arrays that fit an arena's share are remembered: a longer list, such
  // as a union's, is not hashed for nothing.
  if (size > kLargestShared)
    return {};
  const std::uint64_t hash = hxHashBytes(bytes, size);
  const std::lock_guard<std::mutex> hold(m_lock);
  const auto [first, last] = m_runs.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    const Run& run = it->second;
    if (run.size != size || !holdsBytes(run.place))
      continue;
    ++m_users[run.place.name];
    return run.place;
  }
  return {};
}

void HxSrRndNoGLBufferArenas::forgetRunsOf(std::uint32_t name)
{
  const auto hashes = m_hashesOf.find(name);
  if (hashes == m_hashesOf.end())
    return;
  for (const std::uint64_t hash : hashes->second) {
    const auto [first, last] = m_runs.equal_range(hash);
    for (auto it = first; it != last;)
      it = it->second.place.name == name ? m_runs.erase(it) : std::next(it);
  }
  m_hashesOf.erase(hashes);
}

std::vector<std::uint32_t> HxSrRndNoGLBufferArenas::giveBack(const std::vector<std::uint32_t>& names)
{
  std::vector<std::uint32_t> gone;
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    for (const std::uint32_t name : names) {
      auto it = m_users.find(name);
      if (it == m_users.end()) {
        gone.push_back(name);
        continue;
      }
      if (it->second > 0 && --it->second > 0)
        continue;
      m_users.erase(it);
      forgetRunsOf(name);
      gone.push_back(name);
      if (name == m_current) {
        m_current = 0;
        m_mapping = nullptr;
      }
    }
  }
  // The arrays of a container that shares no arena share their own buffer: its name goes once.
  std::sort(gone.begin(), gone.end());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  return gone;
}

void HxSrRndNoGLBufferArenas::clear()
{
  const std::lock_guard<std::mutex> hold(m_lock);
  m_users.clear();
  m_runs.clear();
  m_hashesOf.clear();
  m_current = 0;
  m_mapping = nullptr;
  m_used = m_capacity = 0;
}

std::size_t HxSrRndNoGLBufferArenas::arenas() const
{
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_users.size();
}

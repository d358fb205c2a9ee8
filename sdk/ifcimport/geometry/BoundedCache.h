#pragma once

// Values kept by key within a bound on the bytes they hold: those asked for or kept longest
// ago make room for the next, so that the ones in use go on being found.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace ifcimport {

template <class Value>
class BoundedCache
{
public:
  explicit BoundedCache(std::size_t maxBytes) : m_maxBytes(maxBytes) {}

  // The value kept for the key, or none; found, it is the last used.
  const Value* find(std::uint64_t key)
  {
    const auto found = m_kept.find(key);
    if (found == m_kept.end())
      return nullptr;
    found->second.used = ++m_uses;
    return &found->second.value;
  }

  // Keeps the value in place of any kept for the key. One that would take more than half the
  // bound is not kept: it would push out most of the others.
  void keep(std::uint64_t key, Value value, std::size_t bytes)
  {
    if (const auto old = m_kept.find(key); old != m_kept.end()) {
      m_bytes -= old->second.bytes;
      m_kept.erase(old);
    }
    if (bytes > m_maxBytes / 2)
      return;
    while (m_bytes + bytes > m_maxBytes) {
      const auto oldest = std::min_element(m_kept.begin(), m_kept.end(),
                                           [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
      m_bytes -= oldest->second.bytes;
      m_kept.erase(oldest);
    }
    m_bytes += bytes;
    m_kept.emplace(key, Kept{std::move(value), bytes, ++m_uses});
  }

  std::size_t bytes() const { return m_bytes; }
  std::size_t size() const { return m_kept.size(); }

private:
  struct Kept
  {
    Value value;
    std::size_t bytes = 0;
    std::size_t used = 0; // when it was last kept or found
  };

  std::size_t m_maxBytes;
  std::size_t m_bytes = 0;
  std::size_t m_uses = 0;
  std::unordered_map<std::uint64_t, Kept> m_kept;
};

} // namespace ifcimport

#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

// Large GL buffers that the static arrays of many small containers share. A buffer object
// costs a software GL more than the arrays of a small metafile hold, and a model of many small
// entities makes one per entity otherwise. Arrays are placed one after another into the arena
// being filled; an arena is counted by the arrays placed in it and goes once the last of them
// gives its name back. Names are given back on any thread, so every access takes the lock.
// Arrays of the same bytes, the index lists of a model's many entities of one shape above all,
// may share the bytes one of them placed, for as long as their arena lasts.
class HxSrRndNoGLBufferArenas
{
public:
  static constexpr std::uint64_t kArenaBytes = std::uint64_t(4) << 20;
  // Containers with more bytes of arrays than this keep a buffer of their own.
  static constexpr std::uint64_t kLargestShared = kArenaBytes / 16;

  struct Place
  {
    std::uint32_t name = 0;
    std::uint32_t offset = 0;
    std::uint8_t* mapping = nullptr; // the arena's bytes, where the GL maps it
  };
  // Room for `bytes` in the arena being filled, for `arrays` arrays; name 0 where it has none.
  Place place(std::uint64_t bytes, std::uint32_t arrays);
  // The arena to fill from now on, just made `capacity` bytes long (mapped there, or null).
  void open(std::uint32_t name, std::uint64_t capacity, void* mapping = nullptr);
  // Remembers that `bytes` lie at `place` (in an arena), for later arrays of the same bytes. Only
  // their hash and size are kept: the arena holds the bytes. Runs longer than kLargestShared
  // are neither remembered nor looked for.
  void remember(const Place& place, const void* bytes, std::uint64_t size);
  // Whether the bytes at a place are the ones asked for, read where they lie (the mapping or
  // the buffer): a hash and a size alone do not tell.
  using HoldsBytes = std::function<bool(const Place&)>;
  // The place of the same bytes in an arena that still lasts, counted as one more array placed
  // there; name 0 where there is none.
  Place placeShared(const void* bytes, std::uint64_t size, const HoldsBytes& holdsBytes);
  // The names to delete once these are given back, one per array: an arena's when its last
  // array goes, any other name once.
  std::vector<std::uint32_t> giveBack(const std::vector<std::uint32_t>& names);
  // Forgets every arena: their context went.
  void clear();
  std::size_t arenas() const;

private:
  struct Run
  {
    Place place;
    std::uint64_t size = 0;
  };
  void forgetRunsOf(std::uint32_t name);

  mutable std::mutex m_lock;
  // The runs of bytes remembered, by their hash, and the hashes of each arena's runs, so that an
  // arena that goes forgets its own without a look at every other's.
  std::unordered_multimap<std::uint64_t, Run> m_runs;
  std::unordered_map<std::uint32_t, std::vector<std::uint64_t>> m_hashesOf;
  std::unordered_map<std::uint32_t, std::uint32_t> m_users;
  std::uint32_t m_current = 0;
  std::uint64_t m_used = 0;
  std::uint64_t m_capacity = 0;
  std::uint8_t* m_mapping = nullptr;
};

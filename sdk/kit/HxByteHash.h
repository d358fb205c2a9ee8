#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A fast 64-bit hash of a run of bytes, read a word at a time, for tables that find runs of the
// same bytes (index lists, face lists) before comparing them whole.
inline std::uint64_t hxHashBytes(const void* bytes, std::size_t length)
{
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ length;
  auto mix = [&h](std::uint64_t word) {
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  };
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    mix(word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, p + i, length - i);
  mix(tail);
  return h;
}

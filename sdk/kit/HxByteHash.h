#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A digest taken a run of bytes at a time (FNV-1a), for what comes in pieces and must digest
// the same however it is cut: a frame's draws, a record's values. Start from kHxDigestStart.
constexpr std::uint64_t kHxDigestStart = 1469598103934665603ull;
inline std::uint64_t hxDigestBytes(std::uint64_t digest, const void* bytes, std::size_t length)
{
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < length; ++i)
    digest = (digest ^ p[i]) * 1099511628211ull;
  return digest;
}

// A fast 64-bit hash of a run of bytes, read a word at a time, for tables that find runs of the
// same bytes (index lists, face lists) before comparing them whole.
inline std::uint64_t hxHashBytes(const void* bytes, std::size_t length)
{
  const auto* p = static_cast<const unsigned char*>(bytes);
  auto mix = [](std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
  };
  auto load = [p](std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, p + at, 8);
    return word;
  };
  // Four lanes side by side: each mix waits on the multiply before it, so one lane alone
  // would leave the processor idle most of the time.
  std::uint64_t a = 0x9E3779B97F4A7C15ull ^ length, b = 0xC2B2AE3D27D4EB4Full, c = 0x165667B19E3779F9ull,
                d = 0x27D4EB2F165667C5ull;
  std::size_t i = 0;
  for (; i + 32 <= length; i += 32) {
    a = mix(a, load(i));
    b = mix(b, load(i + 8));
    c = mix(c, load(i + 16));
    d = mix(d, load(i + 24));
  }
  std::uint64_t h = mix(mix(mix(a, b), c), d);
  for (; i + 8 <= length; i += 8)
    h = mix(h, load(i));
  std::uint64_t tail = 0;
  if (i < length) // an empty run may have no bytes at all
    std::memcpy(&tail, p + i, length - i);
  return mix(h, tail);
}

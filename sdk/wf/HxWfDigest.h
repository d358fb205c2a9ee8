#pragma once

#include "wf/HxWfExport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// A 20-byte SHA-1 digest: the identity of a revision in a storage and the seal of a
// storage file.
struct HXWF_EXPORT HxWfDigest
{
  static constexpr std::size_t kSize = 20;
  std::array<std::uint8_t, kSize> bytes{};

  static HxWfDigest of(const void* data, std::size_t size);
  static HxWfDigest of(const std::string& data) { return of(data.data(), data.size()); }

  bool isNull() const;
  // Lower-case hexadecimal, 40 characters.
  std::string toHex() const;

  bool operator==(const HxWfDigest& other) const { return bytes == other.bytes; }
  bool operator!=(const HxWfDigest& other) const { return bytes != other.bytes; }
  bool operator<(const HxWfDigest& other) const { return bytes < other.bytes; }
};

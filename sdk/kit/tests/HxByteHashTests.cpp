#include "kit/HxByteHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

// Runs of every length up to a few lanes' worth and past them: the same bytes hash the same
// wherever they lie, and changing any one byte, or the length, changes the hash.
TEST(HxByteHash, EveryByteAndTheLengthCountWhereverTheRunLies)
{
  std::vector<std::uint8_t> bytes(200);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = std::uint8_t(i * 37 + 11);
  EXPECT_EQ(hxHashBytes(nullptr, 0), hxHashBytes(bytes.data(), 0)) << "an empty run, with or without bytes";
  std::vector<std::uint8_t> shifted(bytes.size() + 3);
  std::set<std::uint64_t> byLength;
  for (std::size_t length = 0; length <= 130; ++length) {
    SCOPED_TRACE(length);
    const std::uint64_t hash = hxHashBytes(bytes.data(), length);
    std::copy(bytes.begin(), bytes.begin() + length, shifted.begin() + 3);
    EXPECT_EQ(hxHashBytes(shifted.data() + 3, length), hash) << "another address, not aligned";
    EXPECT_TRUE(byLength.insert(hash).second) << "a shorter run of the same bytes hashes the same";
    for (std::size_t at = 0; at < length; ++at) {
      std::vector<std::uint8_t> changed(bytes.begin(), bytes.begin() + length);
      changed[at] ^= 0x40;
      EXPECT_NE(hxHashBytes(changed.data(), length), hash) << "byte " << at;
    }
  }
}

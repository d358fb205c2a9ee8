/*
 * Checks crc32 against a slow bit-by-bit reference and a known check value, then checks that
 * crc32Amend turns the sum of a buffer with a zeroed range into the sum of the filled buffer. The
 * input is generated from a fixed seed, so a failure recurs with the same bytes.
 */
#include "lumiste/store/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace lumiste;

namespace {

// The definition, one bit at a time.
std::uint32_t bitwiseCrc32(const std::uint8_t* data, std::size_t size)
{
  std::uint32_t crc = ~0u;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Unsigned arithmetic wraps, so the sequence is well defined; bits 16 to 23 of the state become
// the byte.
std::vector<std::uint8_t> noise(std::size_t size)
{
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t state = 12345;
  for (std::uint8_t& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

} // namespace

TEST(Crc32, MatchesTheDefinitionAtEveryLengthOffsetAndSplit)
{
  const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(crc32(check, sizeof check), 0xCBF43926u); // the catalogue's check value for CRC-32

  const std::vector<std::uint8_t> bytes = noise(300);
  // Nine starting offsets cover the alignments within eight bytes, and the sizes begin with the
  // empty range.
  for (std::size_t offset = 0; offset < 9; ++offset)
    for (std::size_t size = 0; offset + size <= 80; ++size)
      ASSERT_EQ(crc32(bytes.data() + offset, size), bitwiseCrc32(bytes.data() + offset, size))
          << offset << " + " << size;
  const std::uint32_t whole = crc32(bytes.data(), bytes.size());
  for (std::size_t split : {1, 7, 8, 63, 299})
    EXPECT_EQ(crc32(bytes.data() + split, bytes.size() - split, crc32(bytes.data(), split)), whole) << split;
}

TEST(Crc32, AmendingZerosGivesTheCheckSumOfTheFilledBytes)
{
  const std::vector<std::uint8_t> filled = noise(5000);
  struct Case
  {
    std::size_t at, size;
  };
  for (const Case c : {Case{0, 4}, Case{1, 8}, Case{777, 4}, Case{4991, 8}, Case{4996, 4}, Case{100, 3000}}) {
    std::vector<std::uint8_t> zeroed = filled;
    std::memset(zeroed.data() + c.at, 0, c.size);
    // The last argument counts the bytes after the range: 5000 - 4991 - 8 = 1, or 0 for the case
    // at 4996.
    const std::uint32_t amended =
        crc32Amend(crc32(zeroed.data(), zeroed.size()), filled.data() + c.at, c.size, filled.size() - c.at - c.size);
    EXPECT_EQ(amended, crc32(filled.data(), filled.size())) << c.at << " + " << c.size;
  }
}

#include "lumiste/detail/ChangeSerials.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

using namespace lumiste;

namespace {
constexpr std::uint64_t kWideHandle = std::uint64_t(1) << 62; // where visual styles start
constexpr std::uint64_t kWideSerial = std::uint64_t(1) << 32;

// Checks every handle the reference knows, and a few it does not, against the table.
void expectSame(const ChangeSerials& table, const std::unordered_map<std::uint64_t, std::uint64_t>& reference)
{
  for (const auto& [handle, serial] : reference)
    ASSERT_EQ(table.get(handle), serial) << "handle " << handle;
  for (std::uint64_t unknown : {std::uint64_t(0), std::uint64_t(999'999), std::uint64_t(0xFFFFFFFF),
                                std::uint64_t(0x1'0000'0000), kWideHandle + 999'999})
    if (!reference.count(unknown)) {
      EXPECT_EQ(table.get(unknown), 0u) << "unknown handle " << unknown;
    }
}
} // namespace

// A table read after each kind of write answers what a plain map of the same writes holds: an
// import's run of new handles, changes to handles set before, handles and serials past 32 bits
// and the edges of the narrow range, through the table's growth; a copy answers the same.
TEST(ChangeSerials, AnswersAsAMapOfTheSameWrites)
{
  ChangeSerials table;
  std::unordered_map<std::uint64_t, std::uint64_t> reference;
  std::uint64_t serial = 0;
  const auto set = [&](std::uint64_t handle, std::uint64_t value) {
    table.set(handle, value);
    reference[handle] = value;
  };
  EXPECT_EQ(table.get(1), 0u) << "an empty table knows no handle";

  for (std::uint64_t h = 1; h <= 100'000; h += 2) // entities among their geometries
    set(h, ++serial);
  expectSame(table, reference);

  std::mt19937_64 random(71);
  for (int i = 0; i < 20'000; ++i) // changes to objects made before, some made anew
    set(1 + random() % 120'000, ++serial);
  set(0, ++serial);
  set(0xFFFFFFFF, ++serial); // the last narrow handle
  set(0x1'0000'0000, ++serial);
  set(kWideHandle, ++serial);
  set(kWideHandle + 1, ++serial);
  expectSame(table, reference);

  // Serials past 32 bits, for handles narrow and wide, known and new; then later ones again.
  serial = kWideSerial - 2;
  for (std::uint64_t h : {std::uint64_t(3), std::uint64_t(200'001), std::uint64_t(0xFFFFFFFF), kWideHandle})
    set(h, ++serial);
  set(5, ++serial);
  set(3, ++serial);
  expectSame(table, reference);
  EXPECT_EQ(table.get(3), kWideSerial + 4);

  const ChangeSerials copy = table;
  expectSame(copy, reference);
}

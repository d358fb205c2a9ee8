#include "HxSrRndNoGLBufferArenas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Arenas = HxSrRndNoGLBufferArenas;

TEST(HxSrRndNoGLBufferArenas, ContainersFillAnArenaThatGoesWithItsLastArray)
{
  Arenas arenas;
  EXPECT_EQ(arenas.place(100, 2).name, 0u) << "no arena open yet";
  arenas.open(7, 1000);
  const Arenas::Place first = arenas.place(100, 2);
  const Arenas::Place second = arenas.place(50, 1);
  EXPECT_EQ(first.name, 7u);
  EXPECT_EQ(first.offset, 0u);
  EXPECT_EQ(second.name, 7u);
  EXPECT_EQ(second.offset, 112u) << "after the first, on a 16-byte boundary";
  EXPECT_EQ(arenas.place(900, 1).name, 0u) << "what does not fit asks for a new arena";

  // Names given back one per array; a buffer of its own (9) goes once however many arrays had it.
  EXPECT_EQ(arenas.giveBack({7, 7}), std::vector<std::uint32_t>()) << "the second container still draws from it";
  EXPECT_EQ(arenas.giveBack({9, 9}), std::vector<std::uint32_t>({9}));
  EXPECT_EQ(arenas.arenas(), 1u);
  EXPECT_EQ(arenas.giveBack({7}), std::vector<std::uint32_t>({7})) << "its last array gone, the arena goes";
  EXPECT_EQ(arenas.arenas(), 0u);
  EXPECT_EQ(arenas.place(10, 1).name, 0u) << "and is filled no more";

  arenas.open(8, 1000);
  arenas.place(10, 1);
  arenas.clear();
  EXPECT_EQ(arenas.place(10, 1).name, 0u) << "the context went: nothing is placed into its buffers";
  EXPECT_EQ(arenas.giveBack({8}), std::vector<std::uint32_t>({8}));
}

// Arrays of bytes an arena holds share them: found only by the same bytes where they lie, each
// counted as an array placed there, and forgotten with the arena or the context.
TEST(HxSrRndNoGLBufferArenas, ArraysOfTheSameBytesShareThemWhileTheirArenaLasts)
{
  Arenas arenas;
  const std::uint16_t corners[] = {0, 1, 2, 2, 1, 3};
  const std::uint16_t others[] = {0, 1, 2, 2, 1, 4};
  std::uint8_t mapping[1000] = {};
  arenas.open(7, 1000, mapping);
  const Arenas::Place placed = arenas.place(sizeof corners, 1);
  std::memcpy(mapping + placed.offset, corners, sizeof corners);
  arenas.remember(placed, corners, sizeof corners);
  auto heldAsMapped = [&mapping](const void* bytes, std::size_t size) {
    return [&mapping, bytes, size](const Arenas::Place& at) {
      return at.mapping == mapping && std::memcmp(mapping + at.offset, bytes, size) == 0;
    };
  };
  auto shared = [&](const void* bytes, std::size_t size) {
    return arenas.placeShared(bytes, size, heldAsMapped(bytes, size));
  };
  EXPECT_EQ(shared(others, sizeof others).name, 0u) << "other bytes";
  EXPECT_EQ(shared(corners, sizeof corners - 2).name, 0u) << "fewer of the same bytes";
  EXPECT_EQ(arenas.placeShared(corners, sizeof corners, [](const Arenas::Place&) { return false; }).name, 0u)
      << "the arena no longer holds those bytes where they were placed";
  const Arenas::Place found = shared(corners, sizeof corners);
  EXPECT_EQ(found.name, 7u);
  EXPECT_EQ(found.offset, placed.offset);
  EXPECT_EQ(found.mapping, mapping);

  EXPECT_EQ(arenas.giveBack({7}), std::vector<std::uint32_t>()) << "the array that shares still draws from it";
  EXPECT_EQ(arenas.giveBack({7}), std::vector<std::uint32_t>({7}));
  EXPECT_EQ(shared(corners, sizeof corners).name, 0u) << "gone with the arena";

  arenas.open(8, 1000);
  arenas.remember(arenas.place(sizeof corners, 1), corners, sizeof corners);
  arenas.clear();
  EXPECT_EQ(arenas.placeShared(corners, sizeof corners, [](const Arenas::Place&) { return true; }).name, 0u)
      << "gone with the context";
}

// Only runs that fit an arena's share are kept and looked for: a longer list (a union's) goes
// into a buffer of its own and is never found in an arena.
TEST(HxSrRndNoGLBufferArenas, RunsLongerThanAnArenasShareAreNeitherKeptNorFound)
{
  Arenas arenas;
  std::vector<std::uint8_t> mapping(Arenas::kArenaBytes);
  arenas.open(7, Arenas::kArenaBytes, mapping.data());
  auto holds = [](const Arenas::Place&) { return true; };
  struct Case
  {
    const char* what;
    std::uint64_t size;
    bool found;
  };
  const Case cases[] = {
      {"a share's worth", Arenas::kLargestShared, true},
      {"one byte more", Arenas::kLargestShared + 1, false},
      {"a union's list", 4 * Arenas::kLargestShared, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> bytes(c.size, std::uint8_t(c.size));
    const Arenas::Place placed = arenas.place(c.size, 1);
    ASSERT_EQ(placed.name, 7u);
    arenas.remember(placed, bytes.data(), c.size);
    EXPECT_EQ(arenas.placeShared(bytes.data(), c.size, holds).name != 0, c.found);
  }
}

// An arena that goes forgets its own runs and no other's, the same bytes kept in another arena
// among them, and without a look at every run of every arena: a drawing of 60,000 texts
// remembers an index list for each, and gave its arenas back in time quadratic in them.
TEST(HxSrRndNoGLBufferArenas, AnArenaThatGoesForgetsItsOwnRunsAlone)
{
  Arenas arenas;
  auto holds = [](const Arenas::Place&) { return true; };
  const std::uint32_t same[] = {1, 2, 3};
  arenas.open(1, 1000);
  arenas.remember(arenas.place(sizeof same, 1), same, sizeof same);
  arenas.open(2, 1000);
  arenas.remember(arenas.place(sizeof same, 1), same, sizeof same);
  EXPECT_EQ(arenas.giveBack({1}), std::vector<std::uint32_t>({1}));
  const Arenas::Place kept = arenas.placeShared(same, sizeof same, holds);
  EXPECT_EQ(kept.name, 2u) << "the other arena's run of the same bytes stays";
  EXPECT_EQ(arenas.giveBack({2, 2}), std::vector<std::uint32_t>({2}));
  EXPECT_EQ(arenas.placeShared(same, sizeof same, holds).name, 0u);

  constexpr std::uint32_t kCount = 30000;
  for (std::uint32_t name = 10; name < 10 + kCount; ++name) {
    arenas.open(name, 1000);
    const std::uint32_t own[] = {name, name + 1, name + 2};
    arenas.remember(arenas.place(sizeof own, 1), own, sizeof own);
  }
  const auto start = std::chrono::steady_clock::now();
  for (std::uint32_t name = 10; name < 10 + kCount; ++name)
    ASSERT_EQ(arenas.giveBack({name}), std::vector<std::uint32_t>({name}));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
  EXPECT_EQ(arenas.arenas(), 0u);
}

} // namespace

/*
 * Checks HxArray, whose copies share one counted buffer until one of them is changed. The tests
 * watch this from outside: getPtr shows whether two arrays are on the same buffer, bufferRefs how
 * many hold it, and physicalLength what the growth rule gave. Two item types with static records,
 * Counted and CopyCounted, show how items are made, copied and destroyed. As those records are
 * shared by the whole program, a test that reads them clears them first or expects them to return
 * to zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kit/HxAnsiString.h"
#include "kit/HxArray.h"

namespace {

HxArrayBuffer& emptyBuffer()
{
  return HxArrayBuffer::g_empty_array_buffer;
}

bool onEmptyBuffer(const HxArray<HxAnsiString>& a)
{
  // The items begin right after the buffer's header, so an array on the shared empty buffer points
  // just past that header.
  return reinterpret_cast<const unsigned char*>(a.getPtr()) ==
         reinterpret_cast<const unsigned char*>(&emptyBuffer()) + sizeof(HxArrayBuffer);
}

HxArray<HxAnsiString> strings(std::initializer_list<const char*> items)
{
  HxArray<HxAnsiString> a;
  for (const char* item : items)
    a.push_back(item);
  return a;
}

// Takes the array by const reference, so that looking at it can't give it a buffer of its own. The
// texts are compared up to their first zero byte.
std::vector<std::string> contents(const HxArray<HxAnsiString>& a)
{
  std::vector<std::string> out;
  for (const HxAnsiString& s : a)
    out.push_back(s.c_str());
  return out;
}

// Counts live items, to show that every item made is destroyed exactly once.
struct Counted
{
  static inline int live = 0;
  int value = 0;
  Counted() { ++live; }
  Counted(int v) : value(v) { ++live; }
  Counted(const Counted& o) : value(o.value) { ++live; }
  // Assignment makes no item and ends none, so it leaves the count alone.
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  bool operator==(const Counted& o) const { return value == o.value; }
};

// Notes the values it is copied with, as a counted item (an instance id) would
// count its holders up.
struct CopyCounted
{
  static inline std::vector<int> copied;
  int value = 0;
  CopyCounted(int v = 0) : value(v) {}
  // Only copy construction is noted; moves and assignments leave no trace in `copied`.
  CopyCounted(const CopyCounted& o) : value(o.value) { copied.push_back(value); }
  // The source is marked with -1, so an array that went on using a moved-out item would show a
  // wrong value.
  CopyCounted(CopyCounted&& o) noexcept : value(o.value) { o.value = -1; }
  CopyCounted& operator=(const CopyCounted&) = default;
  CopyCounted& operator=(CopyCounted&&) noexcept = default;
};

std::vector<int> values(const HxArray<CopyCounted>& a)
{
  std::vector<int> out;
  for (const CopyCounted& item : a)
    out.push_back(item.value);
  return out;
}

// Arrays on the shared empty buffer leave its count alone: threads that make
// empty arrays by the million would otherwise all write to its cache line.
TEST(HxArrayTest, EmptyArraysShareTheKitsEmptyBufferAndNeverFreeIt)
{
  // Compared with itself later instead of with a fixed number, since other arrays may hold the
  // empty buffer too.
  int before = emptyBuffer().m_nRefCounter.load();
  {
    HxArray<HxAnsiString> a, b;
    EXPECT_TRUE(onEmptyBuffer(a));
    EXPECT_TRUE(onEmptyBuffer(b));
    // Both a copy and a move from an empty array stay on the shared buffer, and the moved-from
    // array goes back to it.
    HxArray<HxAnsiString> copy(a), moved(std::move(b));
    EXPECT_TRUE(onEmptyBuffer(copy));
    EXPECT_TRUE(onEmptyBuffer(b));
    EXPECT_EQ(emptyBuffer().m_nRefCounter.load(), before);
    a.clear();
    EXPECT_TRUE(onEmptyBuffer(a)) << "clearing an empty array changes nothing";

    // The first item: a buffer of its own by the capacity rule for one item.
    a.push_back("x");
    EXPECT_FALSE(onEmptyBuffer(a));
    EXPECT_EQ(a.growLength(), emptyBuffer().m_nGrowBy);
    EXPECT_EQ(a.physicalLength(), 1u);

    // Writing through an array on the empty buffer gives it a buffer of its own.
    EXPECT_NE(copy.asArrayPtr(), b.getPtr());
    EXPECT_FALSE(onEmptyBuffer(copy));
    EXPECT_TRUE(onEmptyBuffer(b));
  }
  EXPECT_EQ(emptyBuffer().m_nRefCounter.load(), before);
  // A write that went into the shared buffer itself would show in these two fields, and in every
  // other empty array.
  EXPECT_EQ(emptyBuffer().m_nLength, 0u);
  EXPECT_EQ(emptyBuffer().m_nAllocated, 0u);
}

// Threads sharing one buffer each change their own copy: the copies part, the
// source keeps its items, and its count is back to one holder when they are done.
TEST(HxArrayTest, ThreadsWritingTheirCopiesOfOneBufferLeaveItIntact)
{
  const HxArray<HxAnsiString> source = strings({"a", "b", "c"});
  std::vector<std::thread> threads;
  // One slot for each thread, so the threads can count without a lock; the results are read only
  // after the joins.
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&source, &wrong, t] {
      for (int i = 0; i < 2000; ++i) {
        HxArray<HxAnsiString> copy(source);
        HxArray<HxAnsiString> empty;
        // The write parts this copy from `source` while other threads take and drop their own
        // holds on the same buffer.
        copy.setAt(1, "x");
        empty.push_back("y");
        wrong[t] += contents(copy) != std::vector<std::string>{"a", "x", "c"} || empty.length() != 1;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
  EXPECT_EQ(contents(source), (std::vector<std::string>{"a", "b", "c"}));
  // A hold lost or counted twice in the 16000 rounds would leave a number other than one.
  EXPECT_EQ(source.bufferRefs(), 1);
}

TEST(HxArrayTest, GrowsByTheGrowSettingOfItsBuffer)
{
  struct Case
  {
    int grow;
    unsigned int full;
    unsigned int expected;
  };
  // Each array is filled to `full`, then one item more is added. A step of 8 rounds 9 up to 16,
  // and 5 rounds 4 up to 5; -100 adds all of 10 to make 20, -50 adds half of 4 to make 6, and 0
  // makes just the 11 needed.
  const Case cases[] = {{8, 8, 16}, {-100, 10, 20}, {0, 10, 11}, {5, 3, 5}, {-50, 4, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grow);
    HxArray<double> a(c.full, c.grow);
    for (unsigned int i = 0; i < c.full; ++i)
      a.push_back(i);
    // The next push must find no room, or it would not test growth at all.
    ASSERT_EQ(a.physicalLength(), c.full);
    const double* before = a.getPtr();
    a.push_back(99);
    EXPECT_NE(a.getPtr(), before);
    EXPECT_EQ(a.physicalLength(), c.expected);
    EXPECT_EQ(a.growLength(), c.grow) << "a new buffer takes the old one's grow setting";
    EXPECT_EQ(a.length(), c.full + 1);
    EXPECT_EQ(a.last(), 99);
  }
}

TEST(HxArrayTest, ChangingOneOfTwoSharingArraysLeavesTheOtherAlone)
{
  using Op = std::function<void(HxArray<HxAnsiString>&)>;
  struct Case
  {
    const char* name;
    Op op;
    std::vector<std::string> expected;
  };
  // Each operation starts from a, b, c on a buffer shared with the original and must part from it,
  // whether it lengthens, shortens or only overwrites.
  const Case cases[] = {
      {"insertAt", [](auto& a) { a.insertAt(1, "new"); }, {"a", "new", "b", "c"}},
      {"push_back", [](auto& a) { a.push_back("d"); }, {"a", "b", "c", "d"}},
      {"removeAt first", [](auto& a) { a.removeAt(0); }, {"b", "c"}},
      {"removeAt last", [](auto& a) { a.removeAt(2); }, {"a", "b"}},
      {"resize longer", [](auto& a) { a.resize(4); }, {"a", "b", "c", ""}},
      {"resize shorter", [](auto& a) { a.resize(1); }, {"a"}},
      {"resize with item", [](auto& a) { a.resize(4, "z"); }, {"a", "b", "c", "z"}},
      {"setAt", [](auto& a) { a.setAt(2, "C"); }, {"a", "b", "C"}},
      {"at", [](auto& a) { a.at(0) = "A"; }, {"A", "b", "c"}},
      {"removeSubArray", [](auto& a) { a.removeSubArray(0, 1); }, {"c"}},
      {"clear", [](auto& a) { a.clear(); }, {}},
      {"reverse", [](auto& a) { a.reverse(); }, {"c", "b", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxArray<HxAnsiString> original = strings({"a", "b", "c"});
    HxArray<HxAnsiString> copy(original);
    EXPECT_EQ(copy.getPtr(), original.getPtr());
    // Confirms that the two really share before the change; without it the later checks could pass
    // on arrays that were separate from the start.
    EXPECT_EQ(original.bufferRefs(), 2);
    c.op(copy);
    EXPECT_EQ(contents(copy), c.expected);
    EXPECT_EQ(contents(original), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NE(copy.getPtr(), original.getPtr());
    // The changed copy must also let go of its hold, or the old buffer would never be freed.
    EXPECT_EQ(original.bufferRefs(), 1);
  }
}

TEST(HxArrayTest, AssignmentSharesAndSelfAssignmentIsHarmless)
{
  HxArray<HxAnsiString> a = strings({"a", "b"});
  HxArray<HxAnsiString> b;
  b = a;
  EXPECT_EQ(b.getPtr(), a.getPtr());
  EXPECT_EQ(a.bufferRefs(), 2);
  HxArray<HxAnsiString>& alias = a;
  a = alias;
  // Still two, for `a` and `b`: assigning an array to itself must neither add a hold nor drop one.
  EXPECT_EQ(a.bufferRefs(), 2);
  EXPECT_EQ(contents(a), (std::vector<std::string>{"a", "b"}));
}

TEST(HxArrayTest, BadPositionsThrowAndChangeNothing)
{
  struct Case
  {
    const char* name;
    std::function<void(HxArray<HxAnsiString>&)> op;
    bool invalidIndexClass; // HxError_InvalidIndex rather than a plain HxError 28
  };
  // insertAt allows a position equal to the length, so its first bad one here is 4; removeAt and
  // setAt need an existing item and fail at 3.
  const Case cases[] = {
      {"insertAt beyond the length", [](auto& a) { a.insertAt(4, "x"); }, false},
      {"removeSubArray start above end", [](auto& a) { a.removeSubArray(2, 1); }, false},
      {"removeSubArray at the length", [](auto& a) { a.removeSubArray(3, 3); }, false},
      {"removeAt at the length", [](auto& a) { a.removeAt(3); }, true},
      {"at beyond the end", [](auto& a) { a.at(7); }, true},
      {"setAt beyond the end", [](auto& a) { a.setAt(3, "x"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxArray<HxAnsiString> a = strings({"a", "b", "c"});
    // With a second holder, an array that parted before checking the position would show a new
    // pointer below.
    HxArray<HxAnsiString> sharer(a);
    const HxAnsiString* before = a.getPtr();
    try {
      c.op(a);
      ADD_FAILURE() << "expected an error";
    } catch (const HxError_InvalidIndex& e) {
      EXPECT_TRUE(c.invalidIndexClass);
      EXPECT_EQ(e.code(), kInvalidIndex);
    } catch (const HxError& e) {
      EXPECT_FALSE(c.invalidIndexClass);
      EXPECT_EQ(e.code(), kInvalidIndex);
    }
    EXPECT_EQ(a.getPtr(), before) << "no detach before the check";
    EXPECT_EQ(contents(a), (std::vector<std::string>{"a", "b", "c"}));
  }
  HxArray<HxAnsiString> none;
  // An empty array has no last index: length minus one would wrap around.
  EXPECT_THROW(none.last(), HxError_InvalidIndex);
  EXPECT_THROW(none.first(), HxError_InvalidIndex);
}

TEST(HxArrayTest, InsertAtTheLengthAppends)
{
  HxArray<HxAnsiString> a = strings({"a", "b"});
  // insertAt returns the array, so the calls chain; the second one shifts all three items up.
  a.insertAt(2, "c").insertAt(0, "0");
  EXPECT_EQ(contents(a), (std::vector<std::string>{"0", "a", "b", "c"}));
}

TEST(HxArrayTest, RangeInsertCopiesBeforeThePositionAndChecksFirst)
{
  const HxArray<HxAnsiString> source = strings({"x", "y"});
  struct Case
  {
    unsigned position;
    std::vector<std::string> expected;
  } cases[] = {{0, {"x", "y", "a", "b"}}, {1, {"a", "x", "y", "b"}}, {2, {"a", "b", "x", "y"}}};
  for (const Case& c : cases) {
    HxArray<HxAnsiString> a = strings({"a", "b"});
    // Makes the buffer shared, so the insertion has to leave it before opening the gap.
    const HxArray<HxAnsiString> shared = a;
    a.insert(a.begin() + c.position, source.begin(), source.end());
    EXPECT_EQ(contents(a), c.expected) << c.position;
    EXPECT_EQ(contents(shared), (std::vector<std::string>{"a", "b"})) << "a sharing array keeps its items";
  }

  // A range from the array itself: the items as they were before the insertion.
  HxArray<HxAnsiString> a = strings({"a", "b", "c"});
  // The source range lies in the buffer being changed. Inserted at 1, the old a, b, c goes between
  // a and b, c; reading the items after the tail had moved would give other texts.
  a.insert(a.begin() + 1, a.begin(), a.end());
  EXPECT_EQ(contents(a), (std::vector<std::string>{"a", "a", "b", "c", "b", "c"}));

  // An inverted range or a position past the end: error 5, nothing changed, even when empty.
  HxArray<HxAnsiString> b = strings({"a"});
  // Gives the code of the error thrown, or -1 where the call returns normally.
  const auto code = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const HxError& e) {
      return int(e.code());
    }
    return -1;
  };
  EXPECT_EQ(code([&] { b.insert(b.begin(), source.end(), source.begin()); }), 5);
  // The range is empty, yet the position is one past the end of a one-item array, so it must still
  // be refused.
  EXPECT_EQ(code([&] { b.insert(b.begin() + 2, source.begin(), source.begin()); }), 5);
  EXPECT_EQ(contents(b), std::vector<std::string>{"a"});
  // An empty range at the end itself is valid and does nothing.
  b.insert(b.begin() + 1, source.begin(), source.begin());
  EXPECT_EQ(contents(b), std::vector<std::string>{"a"});
}

TEST(HxArrayTest, ResizeWithItsOwnItemSurvivesTheBufferMoving)
{
  // Room for two items and a step of one: two pushes fill it exactly.
  HxArray<HxAnsiString> a(2, 1);
  a.push_back("first");
  a.push_back("second");
  ASSERT_EQ(a.physicalLength(), a.length());
  // The argument refers to an item in the buffer that this call must replace, so its value has to
  // be kept until the new items are made.
  a.resize(5, a[0]);
  EXPECT_EQ(contents(a), (std::vector<std::string>{"first", "second", "first", "first", "first"}));

  HxArray<HxAnsiString> b(strings({"x"}));
  b.push_back(b[0]);
  // Here the argument is an item that the insertion itself shifts.
  b.insertAt(0, b[1]);
  EXPECT_EQ(contents(b), (std::vector<std::string>{"x", "x", "x"}));
}

TEST(HxArrayTest, ClearKeepsOrMakesAPrivateBuffer)
{
  HxArray<HxAnsiString> a = strings({"a", "b", "c"});
  const HxAnsiString* own = a.getPtr();
  unsigned int room = a.physicalLength();
  a.clear();
  EXPECT_EQ(a.length(), 0u);
  // No other array holds the buffer, so it stays along with its room, and refilling needs no new
  // allocation.
  EXPECT_EQ(a.getPtr(), own);
  EXPECT_EQ(a.physicalLength(), room);

  HxArray<HxAnsiString> b = strings({"a", "b"});
  HxArray<HxAnsiString> sharer(b);
  b.clear();
  EXPECT_TRUE(b.isEmpty());
  // A shared buffer can't be emptied in place; the array gets a private one, not the kit's shared
  // empty one.
  EXPECT_FALSE(onEmptyBuffer(b));
  EXPECT_NE(b.getPtr(), sharer.getPtr());
  EXPECT_EQ(contents(sharer), (std::vector<std::string>{"a", "b"}));
}

TEST(HxArrayTest, LengthsBeyondThirtyTwoBitBuffersFailWithOutOfMemory)
{
  HxArray<double> a{1.0, 2.0};
  const double* before = a.getPtr();
  auto expectOutOfMemory = [&](const std::function<void()>& op) {
    try {
      op();
      ADD_FAILURE() << "expected HxError 9";
    } catch (const HxError& e) {
      EXPECT_EQ(e.code(), kOutOfMemory);
    }
    // Both are captured by reference, so the check follows `before` when it is taken again further
    // down.
    EXPECT_EQ(a.getPtr(), before);
    EXPECT_EQ(a.length(), 2u);
  };
  // The items alone would take 4294967280 bytes, 16 short of 2^32, so the header in front of them
  // has to be counted as well.
  expectOutOfMemory([&] { a.resize(536870910u); });
  // Eight times this is 2^34, which would come out as 0 if multiplied in 32 bits.
  expectOutOfMemory([&] { a.resize(0x80000000u); });
  expectOutOfMemory([&] { a.resize(0xFFFFFFFFu, 0.5); });
  expectOutOfMemory([&] { a.reserve(0xFFFFFFF0u); });
  a.setGrowLength(8);
  // Changing the grow setting may give the array another buffer, so the pointer is taken afresh.
  before = a.getPtr();
  // Rounding up to the grow step would wrap around 32 bits.
  expectOutOfMemory([&] { a.copy_buffer(0xFFFFFFFEu); });
}

TEST(HxArrayTest, EveryItemMadeIsDestroyedOnce)
{
  {
    HxArray<Counted> a;
    for (int i = 0; i < 20; ++i)
      a.push_back(Counted(i));
    // The steps mix shared and private buffers. `b` parts with 19 items, goes to 20 and then loses
    // five, leaving 15; `a` grows to 30 and is cut to 10; `c` shares those 15 and is cleared.
    // Assigning `a` to `b` then ends the 15 and leaves ten live items, held twice but counted
    // once.
    HxArray<Counted> b(a);
    b.removeAt(3);
    b.insertAt(5, Counted(100));
    b.removeSubArray(0, 4);
    a.resize(30);
    // The array gets shorter, so the item passed along is not needed, and no copy of it may be
    // left behind.
    a.resize(10, a[2]);
    HxArray<Counted> c(b);
    c.clear();
    b = a;
    EXPECT_EQ(Counted::live, 10) << "a's ten items, shared with b; the others are gone";
  }
  // More than zero would mean items never destroyed, less than zero items destroyed twice.
  EXPECT_EQ(Counted::live, 0);
}

TEST(HxArrayTest, FindsRemovesAndCompares)
{
  HxArray<int> a{5, 7, 5, 9};
  unsigned int at = 0;
  // The search starts at index 1, so it passes over the 5 at 0 and finds the one at 2.
  EXPECT_TRUE(a.find(5, at, 1));
  EXPECT_EQ(at, 2u);
  EXPECT_FALSE(a.contains(8));
  EXPECT_TRUE(a.remove(7));
  // The only 7 is gone by now, so there is nothing to remove.
  EXPECT_FALSE(a.remove(7));
  EXPECT_EQ(a, (HxArray<int>{5, 5, 9}));
  EXPECT_NE(a, (HxArray<int>{5, 5}));
  HxArray<int> moved(std::move(a));
  EXPECT_EQ(moved.length(), 3u);
  // The moved-from array stays usable and is empty.
  EXPECT_TRUE(a.isEmpty());
}

TEST(HxArrayTest, MemoryAllocatorArraysGrowInPlace)
{
  HxArray<int, HxMemoryAllocator<int>> a;
  for (int i = 0; i < 1000; ++i)
    a.push_back(i);
  HxArray<int, HxMemoryAllocator<int>> b(a);
  // The copy has to part before its items slide down, or `a` would lose its first item as well.
  b.removeAt(0);
  EXPECT_EQ(a.length(), 1000u);
  EXPECT_EQ(b.length(), 999u);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(a[999], 999);
}

// A buffer no other array holds gives its items over when the array moves to
// a larger one; a shared one is copied, and the sharer keeps its items.
TEST(HxArrayTest, GrowingMovesItemsOutOfAPrivateBufferAndCopiesASharedOne)
{
  struct Case
  {
    const char* name;
    std::function<void(HxArray<CopyCounted>&)> grow;
  };
  const Case cases[] = {
      {"push_back", [](HxArray<CopyCounted>& a) { a.push_back(CopyCounted(3)); }},
      {"reserve", [](HxArray<CopyCounted>& a) { a.reserve(40); }},
      {"setPhysicalLength", [](HxArray<CopyCounted>& a) { a.setPhysicalLength(40); }},
      {"insertAt", [](HxArray<CopyCounted>& a) { a.insertAt(0, CopyCounted(3)); }},
  };
  for (const Case& c : cases) {
    for (bool shared : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (shared ? ", shared" : ", private"));
      // Room for three and a step of one: the three items fill it, so each operation below needs a
      // larger buffer.
      HxArray<CopyCounted> a(3, 1);
      for (int i = 0; i < 3; ++i)
        a.push_back(CopyCounted(i));
      HxArray<CopyCounted> sharer;
      if (shared)
        sharer = a;
      const std::vector<int> before = values(a);
      // Filling the array may have noted copies already; only those made by the operation should
      // count.
      CopyCounted::copied.clear();
      c.grow(a);
      const auto oldItemCopies =
          std::count_if(CopyCounted::copied.begin(), CopyCounted::copied.end(), [](int value) { return value != 3; });
      EXPECT_EQ(oldItemCopies, shared ? 3 : 0);
      std::vector<int> kept = values(a);
      // The 3 sits at the end after push_back, at the front after insertAt, and is absent after
      // the other two; without it, the old items must be there in their old order.
      kept.erase(std::remove(kept.begin(), kept.end(), 3), kept.end());
      EXPECT_EQ(kept, before);
      if (shared) {
        // Had the shared items been moved out instead of copied, the sharer would now hold -1 in
        // their place.
        EXPECT_EQ(values(sharer), before);
      }
    }
  }
}

} // namespace

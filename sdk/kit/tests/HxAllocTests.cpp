#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "kit/HxAlloc.h"

// Sanitizer builds: an allocation that cannot be served answers null, as it does
// without them, instead of stopping the program.
extern "C" const char* __asan_default_options()
{
  return "allocator_may_return_null=1";
}

namespace {

// More than any machine has; volatile so that the compiler does not judge it.
volatile size_t g_hugeSize = std::numeric_limits<size_t>::max() / 2;

TEST(HxAllocTest, BlocksOfAnySizeAndReallocationKeepsContents)
{
  void* a = hxrxAlloc(0);
  void* b = hxrxAlloc(0);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b) << "even empty blocks are distinct";
  hxrxFree(a);
  hxrxFree(b);
  hxrxFree(nullptr);

  char* block = static_cast<char*>(hxrxAlloc(8));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
  std::memcpy(block, "kitdata", 8);
  block = static_cast<char*>(hxrxRealloc(block, 1 << 20, 8));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "kitdata");
  hxrxFree(block);
  EXPECT_EQ(hxrxAlloc(g_hugeSize), nullptr) << "no memory: null, not a crash";
}

TEST(HxAllocTest, GlobalNewThrowsWhenTheKitAllocatorHasNoMemory)
{
  EXPECT_THROW(static_cast<void>(::operator new(g_hugeSize)), std::bad_alloc);
  EXPECT_EQ(::operator new(g_hugeSize, std::nothrow), nullptr);
  // Blocks cross freely between the allocator and the global operators.
  void* p = ::operator new(32);
  hxrxFree(p);
  int* q = static_cast<int*>(hxrxAlloc(sizeof(int)));
  ::operator delete(q);
}

} // namespace

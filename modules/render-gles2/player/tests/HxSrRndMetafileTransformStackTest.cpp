// The metafile transform stack over the device transform.

#include <gtest/gtest.h>

#include "HxSrRndMetafileTransformStack.h"

#include <pthread.h>

namespace {

HxGeMatrix3d moved(double dx)
{
  return HxGeMatrix3d::translation(HxGeVector3d(dx, 0, 0));
}

// Runs work on a thread with a small stack, so that a recursion per entry overflows it.
void onSmallStack(void (*work)())
{
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* w) -> void* {
                  reinterpret_cast<void (*)()>(w)();
                  return nullptr;
                },
                reinterpret_cast<void*>(work)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

constexpr int kUnbalancedPushes = 50000;

} // namespace

TEST(MetafileTransformStack, EntriesKeepTheFullAndTheMetafileProducts)
{
  HxSrRndMetafileTransformStack stack;
  stack.setBase(HxGeMatrix3d::scaling(2));
  EXPECT_EQ(stack.current(), HxGeMatrix3d::scaling(2));
  stack.push(moved(1));
  EXPECT_EQ(stack.top()->primary, HxGeMatrix3d::scaling(2) * moved(1));
  EXPECT_EQ(stack.top()->secondary, moved(1)) << "without the device transform";
  stack.push(moved(3));
  EXPECT_EQ(stack.current(), HxGeMatrix3d::scaling(2) * moved(1) * moved(3));
  EXPECT_EQ(stack.top()->secondary, moved(4));
  EXPECT_TRUE(stack.changed());
  EXPECT_TRUE(stack.pop());
  EXPECT_TRUE(stack.pop());
  EXPECT_FALSE(stack.pop()) << "nothing left to pop";
  EXPECT_EQ(stack.current(), HxGeMatrix3d::scaling(2));

  stack.setBase(HxGeMatrix3d::kIdentity);
  stack.push(moved(5));
  EXPECT_EQ(stack.top()->secondary, moved(5)) << "an identity device transform: both products agree";
  EXPECT_FALSE(stack.top()->primaryIdentity);
  stack.push(moved(-5));
  EXPECT_TRUE(stack.top()->primaryIdentity);
}

// A metafile that pushes far more matrices than it pops leaves a deep stack; clearing it,
// replacing it or dropping it with its reader must not need stack space per entry.
TEST(MetafileTransformStack, ADeepStackIsFreedWithoutRecursion)
{
  static bool cleared = false, replaced = false, finished = false;
  onSmallStack([] {
    HxSrRndMetafileTransformStack stack;
    for (int i = 0; i < kUnbalancedPushes; ++i)
      stack.push(moved(1));
    stack.clear();
    cleared = stack.top() == nullptr;
    for (int i = 0; i < kUnbalancedPushes; ++i)
      stack.push(moved(1));
    stack = HxSrRndMetafileTransformStack();
    replaced = stack.top() == nullptr;
    for (int i = 0; i < kUnbalancedPushes; ++i)
      stack.push(moved(1));
    finished = true;
  });
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(replaced);
  EXPECT_TRUE(finished) << "the deep stack dropped at the end of its scope";
}

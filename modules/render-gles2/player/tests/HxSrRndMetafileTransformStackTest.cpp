// The metafile transform stack over the device transform.

#include <gtest/gtest.h>

#include "HxSrRndMetafileTransformStack.h"

namespace {

HxGeMatrix3d moved(double dx)
{
  return HxGeMatrix3d::translation(HxGeVector3d(dx, 0, 0));
}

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

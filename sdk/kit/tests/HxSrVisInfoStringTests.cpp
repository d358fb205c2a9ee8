// The information string: shared buffers, setting a text of its own, and the whole-word search
// on its own text.

#include <gtest/gtest.h>

#include <string>

#include "kit/HxSrVisInfoString.h"

namespace {

TEST(HxSrVisInfoString, CopiesShareABufferUntilOneIsSet)
{
  HxSrVisInfoString first("GL_ARB_a GL_ARB_b");
  HxSrVisInfoString copy(first);
  HxSrVisInfoString assigned;
  assigned = first;
  EXPECT_EQ(copy.c_str(), first.c_str());
  EXPECT_EQ(assigned.c_str(), first.c_str());

  copy.doSetNewBuf("vendor");
  EXPECT_STREQ(copy.c_str(), "vendor");
  EXPECT_STREQ(first.c_str(), "GL_ARB_a GL_ARB_b");
  EXPECT_EQ(assigned.c_str(), first.c_str());

  // The last holder of a buffer frees it; the others never see it go.
  {
    HxSrVisInfoString scoped(first);
    first.doSetNewBuf(nullptr);
  }
  EXPECT_STREQ(assigned.c_str(), "GL_ARB_a GL_ARB_b");
  const HxSrVisInfoString& same = assigned;
  assigned = same;
  EXPECT_STREQ(assigned.c_str(), "GL_ARB_a GL_ARB_b");
  assigned.doSetNewBuf(assigned.c_str()); // a copy of its own text
  EXPECT_STREQ(assigned.c_str(), "GL_ARB_a GL_ARB_b");
}

TEST(HxSrVisInfoString, NullOrEmptyTextLeavesNoText)
{
  const char* const texts[] = {nullptr, ""};
  for (const char* text : texts) {
    HxSrVisInfoString s("before");
    s.doSetNewBuf(text);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_FALSE(s.checkExtension("before"));
  }
  EXPECT_TRUE(HxSrVisInfoString().isEmpty());
}

TEST(HxSrVisInfoString, SearchesItsOwnCopyOfTheText)
{
  std::string list = "GL_EXT_bgra GL_ARB_x";
  HxSrVisInfoString s(list.c_str());
  list.assign(list.size(), 'z'); // the caller's text may change or go
  EXPECT_TRUE(s.checkExtension("GL_ARB_x"));
  EXPECT_FALSE(s.checkExtension("GL_EXT_bgr"));
  EXPECT_FALSE(s.checkExtension("GL_EXT_bgra GL_ARB_x"));
}

} // namespace

/*
 * Checks that HxAnsiString counts bytes rather than stopping at a zero, can be set up in raw
 * memory, and shares one buffer between copies until one of them is written. Sharing is seen by
 * comparing c_str() pointers, and separation by the other copy keeping its text.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/HxAnsiString.h"

namespace {

TEST(HxAnsiStringTest, HoldsAnyByteAndCountsItsLength)
{
  HxAnsiString unset("\xFF");
  EXPECT_EQ(unset.getLength(), 1);
  EXPECT_EQ(static_cast<unsigned char>(unset.c_str()[0]), 0xFF);

  HxAnsiString withZero("a\0b", 3);
  EXPECT_EQ(withZero.getLength(), 3);
  EXPECT_EQ(withZero.str(), std::string("a\0b", 3));
  EXPECT_NE(withZero, HxAnsiString("a")) << "the bytes after a zero count";
  EXPECT_EQ(withZero.c_str()[3], '\0') << "always zero-terminated";
}

TEST(HxAnsiStringTest, InitMakesRawMemoryAnEmptyString)
{
  alignas(HxAnsiString) unsigned char raw[sizeof(HxAnsiString)];
  // Filled with nonzero bytes, so that init can't pass by finding the memory already zeroed.
  std::memset(raw, 0xAB, sizeof(raw));
  HxAnsiString* s = reinterpret_cast<HxAnsiString*>(raw);
  s->init();
  EXPECT_TRUE(s->isEmpty());
  *s = "text";
  EXPECT_EQ(*s, "text");
  // The byte array won't run the string's destructor by itself.
  s->~HxAnsiString();
}

TEST(HxAnsiStringTest, CopiesShareUntilOneIsWrittenAndFormats)
{
  HxAnsiString a("IfcWall");
  HxAnsiString b = a;
  EXPECT_EQ(a.c_str(), b.c_str());
  b.makeUpper();
  EXPECT_EQ(a, "IfcWall");
  EXPECT_EQ(b, "IFCWALL");
  HxAnsiString f;
  f.format("#%d=%s", 12, "IFCWALL");
  EXPECT_EQ(f, "#12=IFCWALL");
  EXPECT_EQ(HxAnsiString("x") + "y" + HxAnsiString("z"), "xyz");
  // Wide texts enter as UTF-8 whatever the program's locale.
  f.format("g %ls", L"Caf\u00E9 \u4E2D");
  EXPECT_EQ(f, "g Caf\xC3\xA9 \xE4\xB8\xAD");
}

TEST(HxAnsiStringTest, AppendsGrowInPlaceWithoutDisturbingCopies)
{
  HxAnsiString s("ab");
  HxAnsiString copy = s;
  s += s; // appending itself
  EXPECT_EQ(s, "abab");
  EXPECT_EQ(copy, "ab");
  HxAnsiString long_;
  for (int i = 0; i < 10000; ++i)
    long_ += char('a' + i % 26);
  EXPECT_EQ(long_.getLength(), 10000);
  // 9999 % 26 is 15, so the last letter is 'p'.
  EXPECT_EQ(long_.c_str()[9999], char('a' + 9999 % 26));
  EXPECT_EQ(long_.c_str()[10000], '\0');
  HxAnsiString snapshot = long_;
  long_ += "!";
  EXPECT_EQ(snapshot.getLength(), 10000) << "a shared buffer is never written";
}

} // namespace

// User-function metafiles: the record, its execution, and the pair's life with its metafile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "userfunc/HxSrRndUserFunctionMetafile.h"

namespace {
// Counting through the argument pointer shows both that the function ran and that its argument
// survived the trip through the record's text.
void bump(void* counter) { ++*static_cast<int*>(counter); }

// The record is one type byte, a four-byte length and then the data. The length starts at the odd
// offset 1, so it is copied out rather than read through a cast pointer.
std::string recordData(const HxSrVisMetafileContainer& container) {
  uint32_t length = 0;
  std::memcpy(&length, container.memoryPtr(1), 4);
  return std::string(reinterpret_cast<const char*>(container.memoryPtr(5)), length);
}

bool execute(const std::string& data) {
  return HxSrRndExecuteMetafileFunction(reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()));
}
}  // namespace

TEST(UserFunctionMetafile, RecordCallsOnlyLivePairsItsFunction) {
  int calls = 0;
  std::string data;
  {
    HxSmartPtr<HxSrVisMetafileContainer> metafile = hxSrRndBuildUserFunctionMetafile(&bump, &calls);
    EXPECT_EQ(metafile->displayFlags(), 0x25);
    EXPECT_EQ(*metafile->memoryPtr(0), 19);
    data = recordData(*metafile);
    // 36 is the four-byte tag plus two addresses of 16 hexadecimal characters.
    ASSERT_EQ(data.size(), 36u);
    EXPECT_EQ(data.substr(0, 4), "func");
    EXPECT_TRUE(execute(data));
    EXPECT_TRUE(execute(data + "trailing"));
    EXPECT_EQ(calls, 2);
    // One byte too short, a tag in the wrong case, and a function address of zero.
    const std::string refused[] = {data.substr(0, 35), "Func" + data.substr(4),
                                   "func" + std::string(16, '0') + data.substr(20)};
    for (const std::string& bad : refused) EXPECT_FALSE(execute(bad)) << bad;
  }
  // Its metafile is gone: the same record calls nothing.
  EXPECT_FALSE(execute(data));
  EXPECT_EQ(calls, 2);
}

TEST(UserFunctionMetafile, HexText) {
  char text[16];
  EXPECT_EQ(ExGsMakeHex(0x1A, text, true, false), 2u);
  EXPECT_EQ(std::string(text, 2), "1a");
  // The 16 digits fill the buffer with no terminator, which is why the strings are built with an
  // explicit length.
  EXPECT_EQ(ExGsMakeHex(0x1A, text, false, true), 16u);
  EXPECT_EQ(std::string(text, 16), "000000000000001A");
  EXPECT_EQ(ExGsMakeHex(0, text, false, false), 0u);
  EXPECT_EQ(ExGsDecodeHex("00000000000000zz", 16), 0u);
  EXPECT_EQ(ExGsDecodeHex("ffffffffffffffff", 16), ~uint64_t(0));
  EXPECT_EQ(ExGsDecodeHex("00000000000000Ab", 16), 0xABu);
}

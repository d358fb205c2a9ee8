// GlobalId values: 22 characters in place, the unset 0xFF text, and texts
// that do not fit cut rather than overrun.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ifchub/HxIfcGUID.h"

namespace
{
TEST(HxIfcGUID, HoldsTwentyTwoCharactersInPlace)
{
  // The 29-character text keeps its first 22. An empty text counts as set, while null gives the
  // same one-byte 0xFF text as the unset value.
  const struct
  {
    const char* given;
    const char* kept;
    bool unset;
  } cases[] = {
    {"2O2Fr$t4X7Zf8NOew3FLOH", "2O2Fr$t4X7Zf8NOew3FLOH", false},
    {"short", "short", false},
    {"2O2Fr$t4X7Zf8NOew3FLOHtoolong", "2O2Fr$t4X7Zf8NOew3FLOH", false},
    {"", "", false},
    {"\xff", "\xff", true},
    {nullptr, "\xff", true},
  };
  for (const auto& c : cases)
  {
    HxIfcGUID guid(c.given);
    EXPECT_STREQ(static_cast<const char*>(guid), c.kept) << (c.given ? c.given : "null");
    EXPECT_EQ(guid.isUnset(), c.unset);
  }
  // 22 characters and the terminating zero leave no room for a length or a pointer to text held
  // elsewhere.
  EXPECT_EQ(sizeof(HxIfcGUID), 23u);
}

TEST(HxIfcGUID, StartsUnsetAndComparesByText)
{
  HxIfcGUID guid;
  EXPECT_TRUE(guid.isUnset());
  // The unset text is one 0xFF byte, so its length is 1, not 0.
  EXPECT_EQ(std::strlen(guid), 1u);
  guid = HxAnsiString("0YvctVUKr0kugbFTf53O9L");
  EXPECT_EQ(guid, HxIfcGUID("0YvctVUKr0kugbFTf53O9L"));
  EXPECT_NE(guid, HxIfcGUID("0YvctVUKr0kugbFTf53O9M"));
  EXPECT_TRUE(HxIfcGUID("A") < HxIfcGUID("B"));
  guid.setUnset();
  EXPECT_TRUE(guid.isUnset());
}

TEST(HxIfcGUID, TravelsInAVariantValue)
{
  const HxIfcGUID guid("3cUkl32yn9qRSPvBJVyWYp");
  const HxRxValue value(guid);
  HxIfcGUID back;
  ASSERT_TRUE(value >> back);
  EXPECT_EQ(back, guid);
  // Addresses are compared, so the variant must carry the GUID's own type descriptor, not that of
  // a string.
  EXPECT_EQ(&value.type(), &HxRxValueType::Desc<HxIfcGUID>::value());
}
}  // namespace

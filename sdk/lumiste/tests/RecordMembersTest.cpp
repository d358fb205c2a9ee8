#include "MemberChanges.h"
#include "lumiste/store/Boxed.h"
#include "lumiste/store/RecordMembers.h"
#include "lumiste/store/SceneRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

using namespace lumiste;
using memberchanges::change;
using memberchanges::listedMember;

namespace {

template <class T>
class RecordMembers : public testing::Test
{};

using PartTypes =
    testing::Types<Vec3, Vec2, ColorValue, RefKind, CameraParams, LightParams, MapperValue, EntityLook, PartLook,
                   GridParams, RasterPlacement, GeometryAppearance, HatchPatternLine, HatchPattern, ElementAttributes,
                   FacetDisplay, ProgressiveParams, OptionValue, VisualStyleRecord>;
TYPED_TEST_SUITE(RecordMembers, PartTypes);

template <class T, std::size_t... I>
void expectEachMemberCounts(std::index_sequence<I...>)
{
  const T defaults{};
  const auto differsWhenChanged = [&](auto index) {
    T value{};
    change(listedMember<decltype(index)::value>(value));
    EXPECT_FALSE(identical(value, defaults)) << "member " << decltype(index)::value;
    const T copy = value;
    EXPECT_TRUE(identical(copy, value)) << "member " << decltype(index)::value;
  };
  (differsWhenChanged(std::integral_constant<std::size_t, I>()), ...);
}

// Changing any one member makes the part; a change that leaves the defaults makes none, and a
// part once made stays made when changed back (a record read back gives it up).
template <class T, std::size_t... I>
void expectChangesMakeParts(std::index_sequence<I...>)
{
  Boxed<T> untouched;
  changePart(untouched, [](T&) {});
  EXPECT_FALSE(untouched.isWritten());
  changePart(untouched, [](T& value) { value = T{}; });
  EXPECT_FALSE(untouched.isWritten()) << "set to its defaults";
  const auto madeWhenChanged = [](auto index) {
    Boxed<T> part;
    changePart(part, [](T& value) { change(listedMember<decltype(index)::value>(value)); });
    ASSERT_TRUE(part.isWritten()) << "member " << decltype(index)::value;
    T expected{};
    change(listedMember<decltype(index)::value>(expected));
    EXPECT_TRUE(identical(part.get(), expected)) << "member " << decltype(index)::value;
    changePart(part, [](T& value) { value = T{}; });
    EXPECT_TRUE(part.isWritten() && identical(part.get(), T{})) << "member " << decltype(index)::value;
  };
  (madeWhenChanged(std::integral_constant<std::size_t, I>()), ...);
}

} // namespace

// The member list names each member of the struct once: as many entries as members (checked
// when compiling), each a different member of this object; and a change to any one of them
// makes the value differ.
TYPED_TEST(RecordMembers, ListEachMemberOnceAndCompareEveryOne)
{
  const TypeParam value{};
  const auto* begin = reinterpret_cast<const unsigned char*>(&value);
  std::vector<std::pair<const unsigned char*, std::size_t>> spans;
  std::apply(
      [&](const auto&... member) {
        (spans.emplace_back(reinterpret_cast<const unsigned char*>(&member), sizeof(member)), ...);
      },
      value.members());
  ASSERT_EQ(spans.size(), aggregateMemberCount<TypeParam>());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    EXPECT_GE(spans[i].first, begin) << "member " << i;
    EXPECT_LE(spans[i].first + spans[i].second, begin + sizeof(TypeParam)) << "member " << i;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_TRUE(spans[i].first + spans[i].second <= spans[j].first ||
                  spans[j].first + spans[j].second <= spans[i].first)
          << "members " << j << " and " << i << " overlap";
  }
  expectEachMemberCounts<TypeParam>(std::make_index_sequence<listedMemberCount<TypeParam>()>());
}

TYPED_TEST(RecordMembers, ChangesMakeAPartOnlyWhereTheyLeaveTheDefaults)
{
  expectChangesMakeParts<TypeParam>(std::make_index_sequence<listedMemberCount<TypeParam>()>());
}

// Identical as saved: the sign of a zero counts, a NaN matches itself.
TEST(RecordMembers, DoublesCompareByTheirBits)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(identical(-0.0, 0.0));
  EXPECT_TRUE(identical(nan, nan));
  EXPECT_FALSE(identical(Vec3{-0.0, 0, 0}, Vec3{}));
  EXPECT_TRUE((Vec3{-0.0, 0, 0} == Vec3{})) << "== keeps comparing values";
  std::array<PartLook, kEntityPartCount> parts{};
  const std::array<PartLook, kEntityPartCount> defaults{};
  parts[2].transparency = nan;
  EXPECT_FALSE(identical(parts, defaults));
  EXPECT_TRUE(identical(parts, std::array<PartLook, kEntityPartCount>(parts)));
}

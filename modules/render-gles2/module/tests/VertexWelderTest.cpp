#include "HxSrGL2VertexWelder.h"

#include <gtest/gtest.h>

namespace {

// Two triangles of a unit quad, drawn as six unshared corners.
const float kQuad[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0};
const float kUp[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};

} // namespace

TEST(VertexWelder, SharedCornersBecomeOneVertexAndTheIndexesKeepTheOrder)
{
  HxSrGL2VertexWelder welder;
  ASSERT_TRUE(welder.weld(6, kQuad, kUp, nullptr));
  EXPECT_EQ(welder.firsts(), (std::vector<std::uint32_t>{0, 1, 2, 5}));
  EXPECT_EQ(welder.indexes(), (std::vector<std::int32_t>{0, 1, 2, 0, 2, 3}));
}

// Corners at one place stay apart where anything they carry differs; with too little
// sharing left nothing is welded.
TEST(VertexWelder, CornersDifferingInNormalOrColourStayApart)
{
  const float tilted[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0};
  const std::uint32_t colors[] = {1, 1, 1, 2, 1, 2};
  HxSrGL2VertexWelder welder;
  EXPECT_FALSE(welder.weld(6, kQuad, tilted, nullptr));
  EXPECT_TRUE(welder.indexes().empty());
  EXPECT_FALSE(welder.weld(6, kQuad, kUp, colors));
  ASSERT_TRUE(welder.weld(6, kQuad, nullptr, nullptr));
  EXPECT_EQ(welder.firsts().size(), 4u);
}

// A grid of quads shares each inner vertex among six corners.
TEST(VertexWelder, AGridComesToItsGridPoints)
{
  constexpr int kSide = 40;
  std::vector<float> corners;
  auto put = [&](int x, int y) { corners.insert(corners.end(), {float(x), float(y), 0.0f}); };
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
    {
      put(x, y), put(x + 1, y), put(x + 1, y + 1);
      put(x, y), put(x + 1, y + 1), put(x, y + 1);
    }
  HxSrGL2VertexWelder welder;
  const std::uint32_t count = std::uint32_t(corners.size() / 3);
  ASSERT_TRUE(welder.weld(count, corners.data(), nullptr, nullptr));
  EXPECT_EQ(welder.firsts().size(), std::size_t((kSide + 1) * (kSide + 1)));
  for (std::uint32_t c = 0; c < count; ++c)
  {
    const std::uint32_t first = welder.firsts()[std::size_t(welder.indexes()[c])];
    ASSERT_EQ(corners[3 * first], corners[3 * c]);
    ASSERT_EQ(corners[3 * first + 1], corners[3 * c + 1]);
  }
}

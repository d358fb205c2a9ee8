#include "lineweights/HxSrRndNoGLLwdState.h"

#include <gtest/gtest.h>

using State = HxSrRndNoGLLwdState;

namespace {

State::Setting pixels(std::int64_t value)
{
  return {2, value, 0.0};
}
State::Setting enumerated(std::int64_t value)
{
  return {0, value, 0.0};
}

// A parallel camera whose y row maps one drawing unit to `pixelsPerUnit` pixels.
class ScaleCamera : public State::CameraSource
{
public:
  explicit ScaleCamera(double pixelsPerUnit) : m_scale(pixelsPerUnit) {}
  bool perspective() const override { return false; }
  std::array<double, 16> lineweightXform() const override
  {
    return {{m_scale, 0, 0, 0, 0, m_scale, 0, 0, 0, 0, m_scale, 0, 0, 0, 0, 1}};
  }

private:
  double m_scale;
};

} // namespace

TEST(HxSrRndNoGLLwdState, PixelsOfSettings)
{
  State state;
  State::Viewport viewport;
  state.beginViewport(&viewport, nullptr);
  EXPECT_EQ(state.pixelsOf(enumerated(0)), 1);
  viewport.scale = 0.1;
  EXPECT_EQ(state.pixelsOf(enumerated(25)), 3) << "no table: value times scale, rounded";
  viewport.pixelTable.resize(24);
  for (std::uint8_t i = 0; i < 24; ++i)
    viewport.pixelTable[i] = std::uint8_t(100 + i);
  EXPECT_EQ(state.pixelsOf(enumerated(211)), 123);
  EXPECT_EQ(state.pixelsOf(enumerated(7)), 100) << "outside the enumeration: entry 0";
  viewport.pixelTable = {4, 5, 6};
  EXPECT_EQ(state.pixelsOf(enumerated(2)), 6);
  EXPECT_EQ(state.pixelsOf(enumerated(9)), 9) << "beyond the table: the value itself";
  EXPECT_EQ(state.pixelsOf({1, 0, -25.0}), -3) << "half away from zero after scaling";
  EXPECT_EQ(state.pixelsOf({1, 0, 25.0}), 3);
  EXPECT_EQ(state.pixelsOf({7, 0, 0.0}), 1);

  ScaleCamera camera(4.0);
  state.beginViewport(&viewport, &camera);
  EXPECT_DOUBLE_EQ(state.computeLineweightCft(), 0.125);
  state.m_lwdFlags &= ~State::kCoefficientCurrent;
  EXPECT_EQ(state.pixelsOf({3, 0, 1.0}), 4) << "one drawing unit is four pixels";
  EXPECT_FALSE(state.m_lwdFlags & State::kCoefficientCurrent) << "the conversion leaves the mark as it was";
}

TEST(HxSrRndNoGLLwdState, OverridesAndFlags)
{
  State state;
  state.m_maxPointSize = 8;
  state.m_maxLineWidth = 4;
  state.beginViewport(nullptr, nullptr);
  EXPECT_FALSE(state.processLineweight(enumerated(0), false));
  EXPECT_EQ(state.m_lineweight, 1);
  EXPECT_TRUE(state.processLineweight(pixels(10), false));
  EXPECT_TRUE(state.processLineweight(pixels(5), true));
  EXPECT_EQ(state.m_lineweight, 5) << "the override wins";
  EXPECT_TRUE(state.m_lwdFlags & State::kPointSprites);
  EXPECT_FALSE(state.m_lwdFlags & State::kWideLines);
  EXPECT_TRUE(state.m_lwdFlags & State::kPixelSetting);
  const std::uint32_t before = state.m_lwdFlags;
  state.processLineweight(pixels(5), true);
  EXPECT_EQ(state.m_lwdFlags, before) << "an identical lineweight changes nothing";
  EXPECT_TRUE(state.processLineweight(pixels(0), true));
  EXPECT_EQ(state.m_lineweight, 10) << "clearing the override brings the metafile lineweight back";
  EXPECT_FALSE(state.m_lwdFlags & State::kPointSprites);
}

TEST(HxSrRndNoGLLwdState, LineStylesAndTheirStyleByte)
{
  State state;
  State::Viewport viewport; // round points, end 2, join 2, round flag 1
  state.beginViewport(&viewport, nullptr);
  state.processLinestyle(false, 4, 5, false);
  EXPECT_EQ(state.m_lineStyle, 0x01020201u) << "the default's end and join, byte 0 = 1, the default's byte 3";
  viewport.lineStyle = 0x01000101; // end 1, join 0
  state.beginViewport(&viewport, nullptr);
  state.processLinestyle(false, 2, 2, false);
  EXPECT_EQ(state.m_lineStyle >> 24, 1u) << "round ends and joins that differ from the default";
  state.processLinestyle(false, 2, 0, false);
  EXPECT_EQ(state.m_lineStyle >> 24, 0u);
  state.processLinestyle(false, 3, 1, true);
  EXPECT_EQ((state.m_lineStyle >> 8) & 0xFF, 3u);
  state.processLinestyle(true, 0, 0, true);
  EXPECT_EQ((state.m_lineStyle >> 8) & 0xFF, 2u) << "clearing the override brings the metafile style back";

  State thick;
  State::Viewport roundDefault;
  thick.beginViewport(&roundDefault, nullptr);
  thick.processLineweight(pixels(6), false);
  std::uint8_t style = 0;
  EXPECT_EQ(thick.lineweightConfiguration(&style), 6);
  EXPECT_EQ(style, 0x4B);
  EXPECT_EQ(style & 0xFC, 0x48);
}

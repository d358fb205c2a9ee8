#include "srvis/HxSrVisRenderClient.h"

#include <gtest/gtest.h>

namespace {
class Unwrapped : public HxSrVisRenderClientWrapper<HxSrVisRenderClient>
{
public:
  int outputWindowWidth() const override { return 4; }
  int outputWindowHeight() const override { return 4; }
  void emitError(const char*) override {}
  void emitWarning(const char*) override {}
};
} // namespace

TEST(HxSrVisRenderClientWrapper, WithoutAClientStyleZeroIsTheStipplingPreset)
{
  Unwrapped client;
  for (unsigned index : {0u, 1u, 7u}) {
    HxSrVisSelectionStyle style;
    style.subStyles[2].lineFlags = 0x5;
    EXPECT_EQ(client.getSelectionStyle(index, style), index == 0) << index;
    EXPECT_EQ(style.subStyles[0].lineFlags, HxSrVisSelectionStyle::kEnabled | HxSrVisSelectionStyle::kStipple);
    EXPECT_EQ(style.subStyles[0].faceFlags, HxSrVisSelectionStyle::kEnabled | HxSrVisSelectionStyle::kStipple);
    EXPECT_EQ(style.subStyles[2].lineFlags, 0u);
    EXPECT_EQ(style.subStyles[3].lineLevel, 255u);
  }
}

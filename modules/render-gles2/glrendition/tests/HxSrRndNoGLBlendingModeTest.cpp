// Settling the transparency method from the client's request and the context's textures.

#include "HxSrRndNoGLBlendingMode.h"

#include <gtest/gtest.h>

namespace {

using B = HxSrRndNoGLBlendingMode;

TEST(BlendingModeTest, RequestsSettleOnWhatTheContextOffers)
{
  const B::Caps none{}, capable{true, true, false}, targets{true, true, true}, noDepth{true, false, true};
  struct Case
  {
    int requested;
    B::Caps caps;
    int mode;
    std::uint16_t flags;
    unsigned capability;
  };
  const Case cases[] = {
      {0, targets, B::kNone, 0, 2},
      {1, none, B::kPlain, B::kBlending | B::kPlainFlag, 0},
      // Separate passes also where several targets would do: effects then take passes too.
      {2, targets, B::kOitPasses, B::kBlending | B::kOitPassesFlag, 1},
      {2, none, B::kPlain, B::kBlending | B::kPlainFlag, 0},
      {3, targets, B::kOitTargets, B::kBlending | B::kOitTargetsFlag, 2},
      {3, capable, B::kOitPasses, B::kBlending | B::kOitPassesFlag, 1},
      {3, noDepth, B::kPlain, B::kBlending | B::kPlainFlag, 0},
      // An unknown request passes unchanged with no flag.
      {4, targets, 4, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "request " << c.requested << ", float " << c.caps.floatTextures << ", depth "
                                    << c.caps.depthTextures << ", targets " << c.caps.drawBuffers);
    const B settled = B::settle(c.requested, c.caps);
    EXPECT_EQ(settled.mode, c.mode);
    EXPECT_EQ(settled.flags, c.flags);
    EXPECT_EQ(settled.capability, c.capability);
    EXPECT_EQ(settled.oit(), c.mode == B::kOitPasses || c.mode == B::kOitTargets);
  }
}

} // namespace

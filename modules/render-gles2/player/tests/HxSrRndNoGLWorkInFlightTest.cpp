/*
 * Checks how a step is chosen from a renderer's name and the memory headroom, and that the
 * headroom can be measured. The first test passes fixed pairs to stepFor, so its results don't
 * depend on the machine; the second takes a live measurement and can therefore assert only bounds.
 */
#include "HxSrRndNoGLWorkInFlight.h"

#include <gtest/gtest.h>

namespace {

// The 64-bit type matters: 16 * kGiB is 2^34, which 32 bits can't hold.
constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
constexpr std::uint64_t kGiB = std::uint64_t(1) << 30;

// A software GL's step grows with the room the process has; a hardware GL is not fenced.
TEST(WorkInFlight, StepFollowsTheRendererAndTheHeadroom)
{
  using W = HxSrRndNoGLWorkInFlight;
  // Headroom bytes needed per unit of step; the share drops out of the first case, where the fixed
  // bound applies instead.
  const std::uint64_t perStep = W::kHeadroomShare * 2 * W::kBinnedBytesPerVertex;
  struct Case
  {
    const char* renderer;
    std::uint64_t headroom;
    std::uint64_t step;
  } const cases[] = {
      // Much room: the binning's own bound.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 16 * kGiB, W::kLargestBinning / (2 * W::kBinnedBytesPerVertex)},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 256 * kMiB, 256 * kMiB / perStep},
      {"LLVMPIPE", 256 * kMiB, 256 * kMiB / perStep},
      {"softpipe", 256 * kMiB, 256 * kMiB / perStep},
      {"Mesa DRI Intel(R) HD Graphics (Software Rasterizer)", 256 * kMiB, 256 * kMiB / perStep},
      // Little room: never below the smallest step.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 8 * kMiB, W::kSmallestStep},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 0, W::kSmallestStep},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 8 * kMiB, W::kUnbounded},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 16 * kGiB, W::kUnbounded},
      {nullptr, 8 * kMiB, W::kUnbounded},
  };
  // The AMD name contains LLVM yet expects no bound, so that word alone must not mark a renderer
  // as software.
  for (const Case& c : cases)
    EXPECT_EQ(W::stepFor(c.renderer, c.headroom), c.step) << (c.renderer ? c.renderer : "(none)") << ", " << c.headroom;
}

TEST(WorkInFlight, HeadroomIsMeasured)
{
  const std::uint64_t headroom = HxSrRndNoGLWorkInFlight::measuredHeadroom();
  EXPECT_GT(headroom, 0u) << "a process that runs has some room";
  EXPECT_LT(headroom, HxSrRndNoGLWorkInFlight::kUnbounded) << "the system's available memory bounds it";
}

} // namespace

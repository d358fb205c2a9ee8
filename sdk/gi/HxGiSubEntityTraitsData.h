#pragma once

#include <cstdint>

#include "gi/HxCmEntityColor.h"
#include "gi/HxGiSubEntityTraits.h"
#include "kit/HxString.h"

// A value copy of the traits in force, for sinks that keep what they were last told.
struct HxGiSubEntityTraitsData
{
  HxCmEntityColor trueColor{0, 0, 0};
  HxCmEntityColor secondaryColor{std::uint32_t(HxCmEntityColor::kNone) << 24};
  std::uint32_t drawFlags = 0;
  HxGiSubEntityTraits::FillType fillType = HxGiSubEntityTraits::kHxFillNever;
  HxString layer;
  double lineWeight = 0.0;
  std::uint8_t transparency = 255;
};

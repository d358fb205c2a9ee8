#pragma once
// The plot-style and lineweight vocabulary the drawing records carry: fill styles (the
// polygon stipples), line end and join styles, and the database lineweight codes.

#include <cstdint>

namespace HxPs {

// Fill styles; the stipple patterns are numbered from 64, as the PStipple record stores
// them less 64.
enum FillStyle : uint32_t
{
  kFsSolid = 64,
  kFsCheckerboard = 65,
  kFsCrosshatch = 66,
  kFsDiamonds = 67,
  kFsHorizontalBars = 68,
  kFsSlantLeft = 69,
  kFsSlantRight = 70,
  kFsSquareDots = 71,
  kFsVerticalBars = 72,
  kFsUseObject = 73
};

enum LineEndStyle : uint8_t
{
  kLesButt = 0,
  kLesSquare = 1,
  kLesRound = 2,
  kLesDiamond = 3,
  kLesUseObject = 4
};

enum LineJoinStyle : uint8_t
{
  kLjsMiter = 0,
  kLjsBevel = 1,
  kLjsRound = 2,
  kLjsDiamond = 3,
  kLjsUseObject = 5
};

} // namespace HxPs

namespace HxDb {

// Lineweights in hundredths of a millimetre, and the three inherited weights.
enum LineWeight : int32_t
{
  kLnWt000 = 0,
  kLnWt005 = 5,
  kLnWt009 = 9,
  kLnWt013 = 13,
  kLnWt015 = 15,
  kLnWt018 = 18,
  kLnWt020 = 20,
  kLnWt025 = 25,
  kLnWt030 = 30,
  kLnWt035 = 35,
  kLnWt040 = 40,
  kLnWt050 = 50,
  kLnWt053 = 53,
  kLnWt060 = 60,
  kLnWt070 = 70,
  kLnWt080 = 80,
  kLnWt090 = 90,
  kLnWt100 = 100,
  kLnWt106 = 106,
  kLnWt120 = 120,
  kLnWt140 = 140,
  kLnWt158 = 158,
  kLnWt200 = 200,
  kLnWt211 = 211,
  kLnWtByLayer = -1,
  kLnWtByBlock = -2,
  kLnWtByLwDefault = -3
};

} // namespace HxDb

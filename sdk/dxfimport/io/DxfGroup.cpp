// The value types of the group codes, as the DXF reference assigns them.
#include "io/DxfGroup.h"

namespace dxfimport {

DxfValueType valueTypeOf(int code)
{
  const auto in = [code](int low, int high) { return code >= low && code <= high; };
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
    return DxfValueType::kReal;
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
    return DxfValueType::kInt16;
  // 450 to 459 (gradient fills, from R2004 on) are longs, as 90 to 99 are.
  if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071)
    return DxfValueType::kInt32;
  if (in(160, 169))
    return DxfValueType::kInt64;
  if (in(290, 299))
    return DxfValueType::kBool;
  if (in(310, 319) || code == 1004)
    return DxfValueType::kBinary;
  return DxfValueType::kText;
}

} // namespace dxfimport

#pragma once

#include "kit/HxResult.h"

namespace ObjKit
{

// Result codes of the toolkit that the kit's table does not name.
constexpr HxResult kBrepNotBuilt = static_cast<HxResult>(24);
constexpr HxResult kInvalidIndexResult = kInvalidIndex;
constexpr HxResult kWriteFailed = static_cast<HxResult>(40);
constexpr HxResult kMtlReadFailed = static_cast<HxResult>(48);
constexpr HxResult kNoFileName = static_cast<HxResult>(51);
constexpr HxResult kNothingToWrite = static_cast<HxResult>(122);
constexpr HxResult kGroupNotInDocument = static_cast<HxResult>(138);
constexpr HxResult kBrepWithoutLoops = static_cast<HxResult>(458);

} // namespace ObjKit

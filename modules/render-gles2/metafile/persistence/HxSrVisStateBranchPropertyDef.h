#pragma once
// The kinds of state branch whose markers a display stream attaches.

#include <cstdint>

struct HxSrVisStateBranchPropertyDef
{
  enum BranchType : uint32_t
  {
    kBranchType0 = 0,
    kBranchType1 = 1
  };
};

#pragma once

#include "lumiste/HxSkLumiste.h"

#include <vector>

// An axis-aligned box as a closed shell of six quads.
inline void appendBox(const HxSkEntityId& entity, const HxGePoint3d& lo, const HxGePoint3d& hi)
{
  std::vector<HxGePoint3d> v;
  for (int k = 0; k < 8; ++k)
    v.emplace_back(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
  entity.openObject(HxSk::kForWrite)
      ->appendShell(v, {4, 0, 2, 3, 1, 4, 4, 5, 7, 6, 4, 0, 1, 5, 4, 4, 2, 6, 7, 3, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5});
}

#pragma once

#include "ge/HxGePoint3d.h"

#include <cstdint>
#include <vector>

namespace lumiste {

struct ShellTopologyCheck
{
  // Every edge is shared by exactly two faces walking it in opposite directions, and each
  // connected part encloses a positive volume: the shell bounds solids that a section can fill.
  bool closed = false;
  // The face list was changed.
  bool repaired = false;
};

// Repairs a shell's count-prefixed face list in place, keeping its vertices (and so any data
// given per vertex): vertices at the same place count as one, faces left with fewer than three
// corners and faces repeated are removed, and faces are turned so that neighbours agree and
// each closed part faces outwards. A face list that does not parse is left as it is, not closed.
ShellTopologyCheck checkAndFixShellTopology(const std::vector<HxGePoint3d>& vertices, std::vector<std::int32_t>& faces);

} // namespace lumiste

#pragma once

#include "ge/HxGePoint3d.h"
#include "lumiste/geom/ShellView.h"

#include <cstdint>
#include <utility>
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

// The edges that draw a shell as lines, as pairs of vertex indexes: its outline (edges of one
// face only, or of more than two) and the creases where two faces meet at more than
// creaseDegrees. Edges inside a flat or gently curved surface, such as the diagonals of a
// triangulated face, are left out. Vertices at the same place count as one. The faces' indexes
// are valid. The pairs come ordered by their first index, then by their second.
std::vector<std::pair<std::int32_t, std::int32_t>>
shellFeatureEdges(const CoordinateView& vertices, const FaceListView& faces, double creaseDegrees = 30.0);

} // namespace lumiste

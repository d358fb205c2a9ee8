#pragma once

// The figures of an imported STEP or IGES scene that the CAD corpus test holds against Open
// CASCADE's read of the same file: its placed parts. A drawing's figures are read from
// scene-import-dump's entity list.

#include "lumiste/HxSkDatabase.h"

#include <array>
#include <string>
#include <vector>

namespace cadcorpus {

using Box = std::array<double, 6>; // min x y z, max x y z

struct Part
{
  std::string name;
  std::vector<std::string> colours; // "#RRGGBB": the part's own and its faces' and curves'
  Box box{};                        // millimetres
  std::size_t triangles = 0;
};

// Every part the scene draws, each placement of a block's parts apart, in millimetres.
std::vector<Part> partsOf(const HxSkDatabase& database);

// Millimetres per unit of the database's length unit; 1 for none it names.
double millimetresPerUnit(const HxSkDatabase& database);

} // namespace cadcorpus

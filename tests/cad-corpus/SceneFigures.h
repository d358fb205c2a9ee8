#pragma once

// The figures of an imported scene that the CAD corpus test holds against Open CASCADE's and
// ezdxf's reads of the same file: the placed parts of a STEP or IGES model, and the entities
// by kind, texts, dimension values and extents of a drawing's layouts.

#include "lumiste/HxSkDatabase.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace cadcorpus {

using Box = std::array<double, 6>; // min x y z, max x y z

struct Part
{
  std::string name;
  std::vector<std::string> colours; // "#RRGGBB": the part's own and its faces'
  Box box{};                        // millimetres
  std::size_t triangles = 0;
};

// Every part the scene draws, each placement of a block's parts apart, in millimetres.
std::vector<Part> partsOf(const HxSkDatabase& database);

struct Layout
{
  std::map<std::string, std::size_t> entities; // by DXF kind, block references exploded
  std::vector<std::string> texts;              // of TEXT, ATTRIB and ATTDEF, sorted
  std::vector<double> dimensions;              // the values the dimensions show, sorted
};

// The drawing's layouts by name; the extents of its model space (drawing units).
std::map<std::string, Layout> layoutsOf(const HxSkDatabase& database);
bool modelExtents(const HxSkDatabase& database, Box& box);

// Millimetres per unit of the database's length unit; 1 for none it names.
double millimetresPerUnit(const HxSkDatabase& database);

} // namespace cadcorpus

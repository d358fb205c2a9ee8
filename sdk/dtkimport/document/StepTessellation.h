#pragma once

#include "document/StepRecords.h"

#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dtkimport {

// A triangulated face or surface set of the file, its points taken through its point index.
struct TessellatedFace
{
  std::uint64_t record = 0;
  bool linked = false; // it tessellates an exact face the file also holds
  std::vector<gp_Pnt> points;
  std::vector<gp_Vec> normals;               // one per point, or none
  std::vector<std::array<int, 3>> triangles; // 0-based into points
};

// A tessellated solid or shell with its faces, or a face that a representation holds alone.
struct TessellatedItem
{
  std::uint64_t record = 0;
  bool linked = false; // it tessellates an exact solid or shell the file also holds
  std::vector<TessellatedFace> faces;
};

// A product definition whose shape holds tessellated items.
struct TessellatedPart
{
  std::uint64_t productDefinition = 0;
  std::string name; // its product's
  std::vector<TessellatedItem> items;
};

// A placement of one product definition in another, as the file's usage occurrence gives it.
struct StepUsage
{
  std::uint64_t parent = 0, child = 0;
  std::string name;
  std::optional<gp_Trsf> placement; // none when the file's records do not lead to one
};

struct StepColour
{
  double red = 0.0, green = 0.0, blue = 0.0;
  double transparency = 0.0;
};

// What Open CASCADE 7.6 does not read of a file's AP242 tessellated geometry: the triangles,
// the products whose shapes hold them, the placements of those products and of the
// assemblies above them, and the colours and layers the file gives the tessellated records.
struct StepTessellation
{
  std::vector<TessellatedPart> parts;
  std::vector<StepUsage> usages;                     // of the parts and of every assembly above them
  std::map<std::uint64_t, StepColour> colours;       // by tessellated record
  std::map<std::uint64_t, std::string> layers;       // by tessellated record
  std::map<std::uint64_t, std::string> productNames; // of the product definitions above
  std::vector<std::string> warnings;                 // faces and items left out, and why

  bool empty() const { return parts.empty(); }
};

// Whether the text may hold tessellated geometry at all: a quick look before the records are
// indexed.
bool mayHoldTessellation(std::string_view text);

StepTessellation readStepTessellation(const StepRecords& records);

} // namespace dtkimport

#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkObject.h"

#include <cstdint>

namespace lumiste {
struct VisualStyleRecord;
}

// How a view, or one entity over its view, draws faces and edges. Every database holds the
// built-in styles "2dWireframe", "Wireframe", "Shaded" and "X-Ray"; further styles are made as
// copies (HxSkDatabase::createVisualStyle). A saved database keeps its visual styles, built-in
// ones with their edits.
class HxSkVisualStyle : public HxSkObject
{
public:
  // Option codes.
  enum Option
  {
    FaceColorMode = 2,     // int: 0 the object's colour, 3 one colour for all (FaceMonoColor)
    FaceModifiers = 3,     // int: bit 1 applies FaceOpacityAmount
    FaceOpacityAmount = 4, // double: 0 clear to 1 opaque
    FaceMonoColor = 6,     // colour
    EdgeModel = 7,         // int: 0 no edges, 2 the faces' edges
    EdgeStyles = 8,        // int: bit 8 draws where faces cross each other (EdgeStyleFlags)
    IntersectionColor = 9  // colour of the lines where faces cross
  };
  enum EdgeStyleFlags
  {
    IntersectionEdges = 8
  };
  enum FaceColorModeValue
  {
    ObjectColor = 0,
    Mono = 3
  };
  enum FaceModifierFlags
  {
    FaceOpacityFlag = 1
  };
  enum EdgeModelValue
  {
    NoEdges = 0,
    FacetEdges = 2
  };
  // The operation argument of the setters: 1 sets the value; any other leaves it.
  enum Operation
  {
    kSet = 1
  };

  HxSkVisualStyle(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxSkVisualStyleId getId() const;
  HxString getName() const;

  void setOption(int code, std::int32_t value, int operation);
  void setOption(int code, double value, int operation);
  void setOption(int code, const HxSkColorDef& color, int operation);
  // Whether the style holds the option, and its value; an option it lacks reads 0 (a default
  // colour), one held as another type reads converted.
  bool hasOption(int code) const;
  std::int32_t getIntOption(int code) const;
  double getDoubleOption(int code) const;
  HxSkColorDef getColorOption(int code) const;

private:
  lumiste::VisualStyleRecord& record() const;
};

#pragma once

#include "db/HxDbExport.h"
#include "kit/HxString.h"

#include <cstdint>
#include <string>
#include <vector>

using HxDbHandle = std::uint64_t;

// A point of a drawing.
struct HxDbPoint
{
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  bool operator==(const HxDbPoint& o) const { return x == o.x && y == o.y && z == o.z; }
};

// A layer table record: its name, its colour (0x00RRGGBB) and whether it is on.
struct HxDbLayerRecord
{
  HxDbHandle handle = 0;
  HxString name;
  std::uint32_t color = 0x00FFFFFF;
  bool on = true;
};

// One entity of a block table record (the model space, a layout's paper space or a block
// definition) with what it draws. The fields a kind does not use stay at their defaults.
struct HxDbEntity
{
  enum Kind : std::uint8_t
  {
    kLine = 1,          // points[0] to points[1]
    kCircle = 2,        // centre points[0], radius
    kArc = 3,           // centre points[0], radius, counter-clockwise from startAngle to endAngle
    kPolyline = 4,      // points, closed
    kText = 5,          // text at points[0], height, rotation
    kHatch = 6,         // a solid fill of loops: loopCounts points each, taken from points in turn
    kBlockReference = 7 // block placed at points[0], rotation, scale
  };

  HxDbHandle handle = 0;
  Kind kind = kLine;
  HxDbHandle owner = 0; // the block table record that holds it
  HxDbHandle layer = 0; // 0 for none
  bool byLayer = true;  // the layer's colour, else color
  std::uint32_t color = 0x00FFFFFF;
  std::vector<HxDbPoint> points;
  std::vector<std::uint32_t> loopCounts;
  double radius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  double height = 0.0;
  double rotation = 0.0;
  double scale[3] = {1.0, 1.0, 1.0};
  bool closed = false;
  HxString text;
  HxDbHandle block = 0;

  // The class name a kind is stored under ("AcDbLine", ...); null for an unknown kind.
  static const wchar_t* className(Kind kind);
  // The kind stored under a class name; false when the class holds no entity.
  static bool kindOf(const HxString& className, Kind& kind);

  // HxError(kInvalidInput) when the entity does not hold what its kind draws: too few points,
  // loops that do not add up to the points, a radius or height that is not positive, a
  // reference without a block, a value that is not finite.
  void check() const;
  std::string toBytes() const;
  // Throws HxError when the bytes are no whole entity of the kind.
  static HxDbEntity fromBytes(HxDbHandle handle, Kind kind, const std::string& bytes);
};

#pragma once

#include "kit/HxString.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGeVector2d.h"

#include <vector>

// A hatch pattern that fills faces: families of parallel lines, each at an angle through a
// base point and repeated by an offset, drawn with its dashes (negative lengths are gaps; no
// dashes draw a solid line).
class HxSkHatchPatternDef
{
public:
  struct Line
  {
    double angle = 0.0;
    HxGePoint2d base;
    HxGeVector2d offset;
    std::vector<double> dashes;
  };

  HxString getName() const { return m_name; }
  void setName(const HxString& name) { m_name = name; }
  const std::vector<Line>& getLines() const { return m_lines; }
  void setLines(const std::vector<Line>& lines) { m_lines = lines; }

private:
  HxString m_name;
  std::vector<Line> m_lines;
};

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF
{

// A free-form Gouraud-shaded triangle mesh (shading type 4) in DeviceRGB. Triangles are
// collected between preFill and postFill; postFill encodes them against the coordinate
// ranges and stores the stream.
class PDFShadingT4
{
public:
  explicit PDFShadingT4(PDFDocument& document);

  const PDFObject& stream() const { return m_stream; }
  void preFill();
  // Three vertices (x0 y0 x1 y1 x2 y2) and their colours (r0 g0 b0 ... b2).
  void addTriangle(const std::array<double, 6>& coordinates, const std::array<uint8_t, 9>& colors);
  void postFill(double xMin, double xMax, double yMin, double yMax);
  size_t triangleCount() const { return m_triangles.size(); }

private:
  struct Triangle
  {
    std::array<double, 6> coordinates;
    std::array<uint8_t, 9> colors;
  };

  PDFObject m_stream;
  std::vector<Triangle> m_triangles;
};

} // namespace SX_PDF

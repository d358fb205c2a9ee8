// Type 4 shading: 8-bit flag, two 32-bit coordinates and three 8-bit components per vertex.
#include "pdftoolkit/PDFShadingT4.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF
{

// Collects triangles and writes them as the data of one shading stream. The stream object exists
// from construction, so it can be referenced before it is filled. A round runs preFill,
// addTriangle for each triangle, then postFill, which scales the coordinates to 32 bits and writes
// a /Decode array that maps them back.
PDFShadingT4::PDFShadingT4(PDFDocument& document) : m_stream(document.newStream()) {}

// postFill keeps the list, so without this call a new round would also write the previous
// triangles.
void PDFShadingT4::preFill()
{
  m_triangles.clear();
}

void PDFShadingT4::addTriangle(const std::array<double, 6>& coordinates, const std::array<uint8_t, 9>& colors)
{
  m_triangles.push_back(Triangle{coordinates, colors});
}

void PDFShadingT4::postFill(double xMin, double xMax, double yMin, double yMax)
{
  // An empty range is widened to 1 to avoid dividing by zero below; /Decode gets the widened
  // limits too.
  if (xMax <= xMin)
    xMax = xMin + 1.0;
  if (yMax <= yMin)
    yMax = yMin + 1.0;
  auto encode = [](double v, double low, double high, std::string& out) {
    // Coordinates outside the range are moved to its edge.
    const double t = std::clamp((v - low) / (high - low), 0.0, 1.0);
    // Scales to the full 32 bits, then writes the high byte first: 5 in the range 0 to 10 becomes
    // 0x80000000.
    const auto u = static_cast<uint32_t>(std::llround(t * 4294967295.0));
    for (int shift = 24; shift >= 0; shift -= 8)
      out += static_cast<char>((u >> shift) & 0xFF);
  };
  std::string data;
  for (const Triangle& triangle : m_triangles)
    for (int vertex = 0; vertex < 3; ++vertex)
    {
      data += '\0'; // flag 0: every triangle starts afresh
      encode(triangle.coordinates[2 * vertex], xMin, xMax, data);
      encode(triangle.coordinates[2 * vertex + 1], yMin, yMax, data);
      for (int c = 0; c < 3; ++c)
        data += static_cast<char>(triangle.colors[3 * vertex + c]);
    }
  m_stream.replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  PDFObject dict = m_stream.getDict();
  dict.replaceKey("/ShadingType", PDFObjects::integer(4));
  dict.replaceKey("/ColorSpace", PDFObjects::name("DeviceRGB"));
  dict.replaceKey("/BitsPerCoordinate", PDFObjects::integer(32));
  dict.replaceKey("/BitsPerComponent", PDFObjects::integer(8));
  dict.replaceKey("/BitsPerFlag", PDFObjects::integer(8));
  PDFObject decode = QPDFObjectHandle::newArray();
  for (double v : {xMin, xMax, yMin, yMax, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0})
    decode.appendItem(PDFObjects::real(v));
  // Must hold the same limits the coordinates were encoded with, or the mesh is drawn displaced or
  // scaled.
  dict.replaceKey("/Decode", decode);
}

} // namespace SX_PDF

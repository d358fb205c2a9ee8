/*
 * Fills shell faces into an image row by row. The constructor fixes the scale between world and
 * pixels, shell splits the face list into faces with their holes and picks the colour, and
 * paintFace fills between the points where edges cross a row. z is ignored and no depth is kept,
 * so a later face covers an earlier one.
 */
#include "HxWinRasterPainter.h"

#include "HxWinRasterDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

HxWinRasterPainter::HxWinRasterPainter(HxGiRasterImageRGB& image, const HxGsDevice::ViewArea& area,
                                       const HxGePoint3d& target, double fieldWidth, double fieldHeight,
                                       const HxWinRasterDevice& device)
    : m_image(image), m_area(area), m_device(device)
{
  m_minX = target.x - fieldWidth / 2.0;
  m_maxY = target.y + fieldHeight / 2.0;
  // World units per pixel: a field 50 wide over 100 pixels gives 0.5. An area without extent gives
  // 0, on which shell paints nothing.
  m_pixelX = area.width > 0.0 ? fieldWidth / area.width : 0.0;
  m_pixelY = area.height > 0.0 ? fieldHeight / area.height : 0.0;
}

void HxWinRasterPainter::shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                               const HxGiEdgeData*, const HxGiFaceData*, const HxGiVertexData*)
{
  if (!vertices || !faceList || !(m_pixelX > 0.0) || !(m_pixelY > 0.0))
    return;
  const HxCmEntityColor color = m_traits.trueColor();
  uint32_t packed = 0;
  if (color.colorMethod() == HxCmEntityColor::kByACI)
    packed = m_device.paletteColor(uint16_t(color.colorIndex() & 0xFF));
  else
    packed = uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
  const uint8_t rgb[3] = {uint8_t(packed & 0xFF), uint8_t((packed >> 8) & 0xFF), uint8_t((packed >> 16) & 0xFF)};
  // Each face is its outer loop with the holes after it. A face without vertices paints
  // nothing and the faces after it go on; a loop that runs past the list ends it.
  for (int pos = 0; pos < faceListSize;) {
    const int first = pos;
    // Summed in 64 bits, since a count near the int limit would overflow. For 4,0,1,2,3,-3,4,5,6
    // end goes 0, 5, 9: the negative count adds a hole to the same face.
    std::int64_t end = pos;
    while (end < faceListSize && (end == first || faceList[end] < 0))
      end += std::llabs(std::int64_t(faceList[end])) + 1;
    if (end > faceListSize)
      return;
    if (faceList[first] != 0)
      paintFace(numVertices, vertices, faceList, first, int(end), rgb);
    pos = int(end);
  }
}

void HxWinRasterPainter::paintFace(int numVertices, const HxGePoint3d* vertices, const int* faceList, int first,
                                   int end, const uint8_t rgb[3])
{
  for (int row = m_area.partTop; row < m_area.partTop + m_area.partHeight; ++row) {
    // Rows grow downwards while y grows upwards; 0.5 moves to the pixel's centre.
    const double y = m_maxY - (double(row) - m_area.top + 0.5) * m_pixelY;
    m_crossings.clear();
    for (int loop = first; loop < end; loop += std::abs(faceList[loop]) + 1) {
      const int n = std::abs(faceList[loop]);
      for (int k = 0; k < n; ++k) {
        const int ia = faceList[loop + 1 + k], ib = faceList[loop + 1 + (k + 1) % n];
        if (ia < 0 || ib < 0 || ia >= numVertices || ib >= numVertices)
          continue;
        const HxGePoint3d& a = vertices[ia];
        const HxGePoint3d& b = vertices[ib];
        // A vertex exactly on the row counts as below it, so a corner passed through is crossed
        // once, and a horizontal edge never, which also keeps the divisor from being zero.
        if ((a.y > y) != (b.y > y))
          m_crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
      }
    }
    std::sort(m_crossings.begin(), m_crossings.end());
    const int lastColumn = m_area.partLeft + m_area.partWidth - 1;
    // Sorted crossings 2, 4, 6, 8 fill 2 to 4 and 6 to 8, leaving the hole between; an odd last
    // one is dropped.
    for (size_t c = 0; c + 1 < m_crossings.size(); c += 2) {
      // In these units a column's centre is a whole number: with left and m_minX 0 and a pixel of
      // 1, crossings 2 and 5 give 1.5 and 4.5, so columns 2 to 4.
      const double from = (m_crossings[c] - m_minX) / m_pixelX + m_area.left - 0.5;
      const double to = (m_crossings[c + 1] - m_minX) / m_pixelX + m_area.left - 0.5;
      const int c0 = int(std::max<double>(m_area.partLeft, std::ceil(from)));
      const int c1 = int(std::min<double>(lastColumn, std::floor(to)));
      for (int col = c0; col <= c1; ++col)
        m_image.setPixel(unsigned(col), unsigned(row), rgb[0], rgb[1], rgb[2]);
    }
  }
}

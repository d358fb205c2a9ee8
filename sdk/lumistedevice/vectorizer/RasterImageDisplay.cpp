/*
 * Turns a raster image into something the display can draw. decodePixels unpacks the stored
 * formats into one colour per pixel; the result is shown either as coloured cells by
 * imageTriangles or as a textured, clipped polygon by imageQuad. Both place pixel coordinates in
 * space as origin + u * x + v * y, and imageFrame outlines the same area. When imageQuad answers
 * false it has left the batch untouched, so the caller can still use the cells.
 */
#include "vectorizer/RasterImageDisplay.h"

#include "gi/HxGiImageClip.h"
#include "lumiste/HxSkRasterImage.h"

#include <algorithm>
#include <cmath>

namespace lumistedevice {
namespace {

// Red sits in the lowest byte: 255, 128, 0 becomes 0x0080FF.
std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

// One colour of a pixel or palette entry in the image's format.
std::uint32_t colorOf(const std::uint8_t* p, int format)
{
  switch (format)
  {
  case HxSkRasterImage::kBGR:
  case HxSkRasterImage::kBGRA: return rgb(p[2], p[1], p[0]);
  case HxSkRasterImage::kBGR_16:
  {
    // 5 bits blue at the bottom, 6 green, 5 red, low byte first.
    const std::uint32_t word = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
    // Each channel is scaled so that its largest value reaches 255: a 5-bit 31 gives 255 and 16
    // gives 131.
    return rgb((word >> 11 & 0x1F) * 255 / 31, (word >> 5 & 0x3F) * 255 / 63, (word & 0x1F) * 255 / 31);
  }
  default: return rgb(p[0], p[1], p[2]);
  }
}

std::size_t bytesPerColor(int format)
{
  switch (format)
  {
  case HxSkRasterImage::kRGB:
  case HxSkRasterImage::kBGR: return 3;
  case HxSkRasterImage::kBGR_16: return 2;
  // Must agree with the bytes colorOf reads; the fourth byte of these formats is stepped over and
  // not used.
  default: return 4;
  }
}

double cross(const HxGePoint2d& o, const HxGePoint2d& a, const HxGePoint2d& b)
{
  // Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise, zero
  // when the three lie on one line.
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double signedArea(const std::vector<HxGePoint2d>& polygon)
{
  double area = 0;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    area += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
  return area / 2;
}

// Drops repeated corners and corners on a straight run (or turning back on themselves).
std::vector<HxGePoint2d> withoutStraightCorners(std::vector<HxGePoint2d> polygon, double tolerance)
{
  bool dropped = true;
  while (dropped && polygon.size() >= 3)
  {
    dropped = false;
    for (std::size_t i = 0; i < polygon.size() && polygon.size() >= 3; ++i)
    {
      const HxGePoint2d& prev = polygon[(i + polygon.size() - 1) % polygon.size()];
      const HxGePoint2d& next = polygon[(i + 1) % polygon.size()];
      if (std::abs(cross(prev, polygon[i], next)) <= tolerance)
      {
        // Removing a corner changes the angle at its neighbours, and the loop steps past the next
        // one, so another pass follows. A polygon with no area ends with fewer than three corners.
        polygon.erase(polygon.begin() + std::ptrdiff_t(i));
        dropped = true;
      }
    }
  }
  return polygon;
}

// Whether two edges cross at a point inside both.
bool crossing(const HxGePoint2d& a, const HxGePoint2d& b, const HxGePoint2d& c, const HxGePoint2d& d)
{
  const double abc = cross(a, b, c), abd = cross(a, b, d), cda = cross(c, d, a), cdb = cross(c, d, b);
  // The signs are strict, so edges that only touch or lie along each other do not count as
  // crossing.
  return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
}

bool crossesItself(const std::vector<HxGePoint2d>& polygon)
{
  const std::size_t n = polygon.size();
  // Neighbouring edges share a corner and are skipped, including the last edge with the first. The
  // work grows with the square of the corners.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = i + 2; k < n; ++k)
      if ((k + 1) % n != i && crossing(polygon[i], polygon[(i + 1) % n], polygon[k], polygon[(k + 1) % n]))
        return true;
  return false;
}

bool inTriangle(const HxGePoint2d& p, const HxGePoint2d& a, const HxGePoint2d& b, const HxGePoint2d& c)
{
  // Holds for counter-clockwise triangles, and points on the border count as inside, so a corner
  // touching an ear blocks it.
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; false where it finds no ear (the
// polygon crosses itself or touches itself).
bool triangulate(const std::vector<HxGePoint2d>& polygon, std::vector<HxGePoint2d>& triangles)
{
  std::vector<HxGePoint2d> rest = polygon;
  while (rest.size() > 3)
  {
    const std::size_t n = rest.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i)
    {
      const HxGePoint2d& a = rest[(i + n - 1) % n];
      const HxGePoint2d& b = rest[i];
      const HxGePoint2d& c = rest[(i + 1) % n];
      // A reflex or straight corner cannot be an ear.
      if (cross(a, b, c) <= 0)
        continue;
      bool empty = true;
      for (std::size_t k = 0; k < n && empty; ++k)
        if (k != i && k != (i + n - 1) % n && k != (i + 1) % n)
          empty = !inTriangle(rest[k], a, b, c);
      if (!empty)
        continue;
      triangles.insert(triangles.end(), {a, b, c});
      rest.erase(rest.begin() + std::ptrdiff_t(i));
      clipped = true;
    }
    // Triangles already cut remain in the output, so the caller has to discard it on failure.
    if (!clipped)
      return false;
  }
  triangles.insert(triangles.end(), rest.begin(), rest.end());
  return true;
}

// The part of a counter-clockwise polygon on the inner side of the line where
// coordinate axis (0 x, 1 y) equals limit; keep says which side: below (-1) or above (+1).
std::vector<HxGePoint2d> keepSide(const std::vector<HxGePoint2d>& polygon, int axis, double limit, int keep)
{
  auto coord = [axis](const HxGePoint2d& p) { return axis == 0 ? p.x : p.y; };
  auto in = [&](const HxGePoint2d& p) { return (coord(p) - limit) * keep >= 0; };
  std::vector<HxGePoint2d> out;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
  {
    const HxGePoint2d& a = polygon[j];
    const HxGePoint2d& b = polygon[i];
    if (in(a) != in(b))
    {
      // One end is in and the other out, so the coordinates differ and the divisor is not zero.
      // From x -2 to x 6 with limit 0, t is 2 / 8 = 0.25. The cut point goes in before b, which
      // keeps the corners in order.
      const double t = (limit - coord(a)) / (coord(b) - coord(a));
      out.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    if (in(b))
      out.push_back(b);
  }
  return out;
}

} // namespace

ImagePixels decodePixels(const HxSkRasterImage& image)
{
  ImagePixels out;
  double w = 0, h = 0;
  image.getSize(w, h);
  const std::vector<std::uint8_t>& data = image.getPixelData();
  const std::size_t rowBytes = image.getScanLineSize();
  // A NaN size, or less data than the rows need, gives an empty image.
  if (!(w >= 1 && h >= 1) || data.size() < rowBytes * std::size_t(h))
    return out;
  const int type = image.getType();
  const int format = image.getFormat();
  std::vector<std::uint32_t> palette;
  if (type == HxSkRasterImage::kPaletteBased)
  {
    std::vector<std::uint8_t> bytes(image.getPaletteDataSize());
    image.getPaletteData(bytes.data());
    const std::size_t entry = bytesPerColor(format);
    // A partial entry at the end is ignored: 8 bytes of 3-byte entries make 2 colours.
    for (std::size_t i = 0; i + entry <= bytes.size(); i += entry)
      palette.push_back(colorOf(bytes.data() + i, format));
  }
  // File images read into the database hold RGB pixels.
  const int pixelFormat = type == HxSkRasterImage::kFile ? int(HxSkRasterImage::kRGB) : format;
  const std::size_t pixelBytes = bytesPerColor(pixelFormat);
  out.width = std::uint32_t(w);
  out.height = std::uint32_t(h);
  out.colors.reserve(std::size_t(out.width) * out.height);
  for (std::uint32_t y = 0; y < out.height; ++y)
  {
    const std::uint8_t* row = data.data() + rowBytes * y;
    for (std::uint32_t x = 0; x < out.width; ++x)
      switch (type)
      {
      case HxSkRasterImage::kPaletteBased:
      {
        // With 4-bit indexes the left pixel is in the high half of the byte: 0x3A holds index 3,
        // then index 10.
        const std::uint32_t index =
            image.isEightBitsPerIndex() ? row[x] : (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
        // Indexes past a short palette show black.
        out.colors.push_back(index < palette.size() ? palette[index] : 0);
        break;
      }
      case HxSkRasterImage::kMonochrome:
      {
        // The leftmost pixel is the highest bit: 0x80 makes the first of eight white, or the other
        // seven when the image is inverted.
        const bool set = (row[x / 8] >> (7 - x % 8) & 1) != image.isInverted();
        out.colors.push_back(set ? 0xFFFFFF : 0);
        break;
      }
      default: out.colors.push_back(colorOf(row + pixelBytes * x, pixelFormat)); break;
      }
  }
  return out;
}

void imageTriangles(const ImagePixels& pixels, const ImagePlacement& placement, DisplayBatch& triangles)
{
  if (pixels.empty())
    return;
  const double pixelCount = double(pixels.width) * pixels.height;
  // Side of a square cell in pixels, chosen to keep the cell count near the limit: an image with
  // nine times as many pixels gets cells of 3 by 3.
  const std::uint32_t block = std::max<std::uint32_t>(1, std::uint32_t(std::ceil(std::sqrt(pixelCount / kMaxImageCells))));
  const HxGiImageClip clip(placement.clip, placement.clipInverted);
  for (std::uint32_t y = 0; y < pixels.height; y += block)
    for (std::uint32_t x = 0; x < pixels.width; x += block)
    {
      const std::uint32_t x1 = std::min(x + block, pixels.width), y1 = std::min(y + block, pixels.height);
      // A cell is kept or dropped whole by its centre, so the clip edge follows the cells.
      if (!clip.keeps((x + x1) / 2.0, (y + y1) / 2.0))
        continue;
      const HxGePoint3d a = placement.origin + placement.u * x + placement.v * y;
      const HxGePoint3d b = placement.origin + placement.u * x1 + placement.v * y;
      const HxGePoint3d c = placement.origin + placement.u * x1 + placement.v * y1;
      const HxGePoint3d d = placement.origin + placement.u * x + placement.v * y1;
      for (const HxGePoint3d* p : {&a, &b, &c, &a, &c, &d})
        triangles.addPosition(*p);
      // One colour for each of the six corners, from the cell's middle pixel: columns 0 to 2 take
      // column 1.
      triangles.colors.insert(triangles.colors.end(), 6, pixels.at((x + x1 - 1) / 2, (y + y1 - 1) / 2));
    }
}

bool imageQuad(const std::shared_ptr<const ImagePixels>& pixels, const ImagePlacement& placement,
               DisplayBatch& triangles)
{
  // Having nothing to draw counts as done; false is kept for boundaries that cannot be cut here.
  if (!pixels || pixels->empty())
    return true;
  const double w = pixels->width, h = pixels->height;
  std::vector<HxGePoint2d> region = HxGiImageClip(placement.clip, placement.clipInverted).polygon();
  if (region.size() < 3)
    region = {HxGePoint2d(0, 0), HxGePoint2d(w, 0), HxGePoint2d(w, h), HxGePoint2d(0, h)};
  else if (placement.clipInverted || region.size() > kMaxTexturedClipCorners || crossesItself(region))
    return false;
  // keepSide keeps the direction of turning and triangulate finds ears only in counter-clockwise
  // polygons, so the direction is settled first.
  if (signedArea(region) < 0)
    std::reverse(region.begin(), region.end());
  // Cuts at x = 0, x = w, y = 0 and y = h in turn, which keeps the texture coordinates below
  // between 0 and 1.
  region = keepSide(keepSide(keepSide(keepSide(region, 0, 0, 1), 0, w, -1), 1, 0, 1), 1, h, -1);
  // Clipping a concave boundary to the image can leave edges running back along its sides.
  region = withoutStraightCorners(region, 1e-12 * w * h);
  std::vector<HxGePoint2d> corners;
  // A boundary that misses the image leaves no region; that still succeeds, with a texture and no
  // triangles.
  if (region.size() >= 3 && !triangulate(region, corners))
    return false;
  triangles.texture = pixels;
  for (const HxGePoint2d& p : corners)
  {
    triangles.addPosition(placement.origin + placement.u * p.x + placement.v * p.y);
    // Pixel position over image size: x 100 in an image 400 wide gives 0.25.
    triangles.texCoords.insert(triangles.texCoords.end(), {float(p.x / w), float(p.y / h)});
  }
  return true;
}

void imageFrame(double width, double height, const ImagePlacement& placement, DisplayBatch& lines)
{
  const HxGePoint3d corners[4] = {placement.origin, placement.origin + placement.u * width,
                                  placement.origin + placement.u * width + placement.v * height,
                                  placement.origin + placement.v * height};
  // Four separate segments of two positions each; the modulo brings the last one back to the
  // origin.
  for (int k = 0; k < 4; ++k)
  {
    lines.addPosition(corners[k]);
    lines.addPosition(corners[(k + 1) % 4]);
  }
}

} // namespace lumistedevice

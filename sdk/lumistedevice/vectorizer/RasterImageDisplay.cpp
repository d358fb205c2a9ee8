#include "vectorizer/RasterImageDisplay.h"

#include "lumiste/HxSkRasterImage.h"

#include <algorithm>
#include <cmath>

namespace lumistedevice {
namespace {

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
  default: return 4;
  }
}

// Whether a point lies inside a polygon (even-odd rule).
bool inside(const std::vector<HxGePoint2d>& polygon, double x, double y)
{
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
  {
    const HxGePoint2d& a = polygon[i];
    const HxGePoint2d& b = polygon[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
      in = !in;
  }
  return in;
}

std::vector<HxGePoint2d> clipPolygon(const std::vector<HxGePoint2d>& clip)
{
  if (clip.size() != 2)
    return clip;
  const HxGePoint2d& a = clip[0];
  const HxGePoint2d& b = clip[1];
  return {a, HxGePoint2d(b.x, a.y), b, HxGePoint2d(a.x, b.y)};
}

void addPoint(std::vector<float>& out, const HxGePoint3d& p)
{
  out.insert(out.end(), {float(p.x), float(p.y), float(p.z)});
}

} // namespace

ImagePixels decodePixels(const HxSkRasterImage& image)
{
  ImagePixels out;
  double w = 0, h = 0;
  image.getSize(w, h);
  const std::vector<std::uint8_t>& data = image.getPixelData();
  const std::size_t rowBytes = image.getScanLineSize();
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
        const std::uint32_t index =
            image.isEightBitsPerIndex() ? row[x] : (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
        // Indexes past a short palette show black.
        out.colors.push_back(index < palette.size() ? palette[index] : 0);
        break;
      }
      case HxSkRasterImage::kMonochrome:
      {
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
  const std::uint32_t block = std::max<std::uint32_t>(1, std::uint32_t(std::ceil(std::sqrt(pixelCount / kMaxImageCells))));
  const std::vector<HxGePoint2d> clip = clipPolygon(placement.clip);
  for (std::uint32_t y = 0; y < pixels.height; y += block)
    for (std::uint32_t x = 0; x < pixels.width; x += block)
    {
      const std::uint32_t x1 = std::min(x + block, pixels.width), y1 = std::min(y + block, pixels.height);
      if (clip.size() >= 3 && inside(clip, (x + x1) / 2.0, (y + y1) / 2.0) == placement.clipInverted)
        continue;
      const HxGePoint3d a = placement.origin + placement.u * x + placement.v * y;
      const HxGePoint3d b = placement.origin + placement.u * x1 + placement.v * y;
      const HxGePoint3d c = placement.origin + placement.u * x1 + placement.v * y1;
      const HxGePoint3d d = placement.origin + placement.u * x + placement.v * y1;
      for (const HxGePoint3d* p : {&a, &b, &c, &a, &c, &d})
        addPoint(triangles.positions, *p);
      triangles.colors.insert(triangles.colors.end(), 6, pixels.at((x + x1 - 1) / 2, (y + y1 - 1) / 2));
    }
}

void imageFrame(double width, double height, const ImagePlacement& placement, DisplayBatch& lines)
{
  const HxGePoint3d corners[4] = {placement.origin, placement.origin + placement.u * width,
                                  placement.origin + placement.u * width + placement.v * height,
                                  placement.origin + placement.v * height};
  for (int k = 0; k < 4; ++k)
  {
    addPoint(lines.positions, corners[k]);
    addPoint(lines.positions, corners[(k + 1) % 4]);
  }
}

} // namespace lumistedevice

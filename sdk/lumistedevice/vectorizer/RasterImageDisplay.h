#pragma once

#include "vectorizer/DisplayList.h"

#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

#include <cstdint>
#include <vector>

class HxSkRasterImage;

// A raster image placed in the scene, drawn as cells of its own pixels' colours.
namespace lumistedevice {

// An image's pixels as colours 0x00BBGGRR, row by row from the bottom row up.
struct ImagePixels
{
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> colors;

  bool empty() const { return colors.empty(); }
  std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return colors[std::size_t(y) * width + x]; }
};

// The pixels of a binary, palette or monochrome image, or of a file image read into the
// database; empty for a file image not read or pixel data shorter than its size asks.
ImagePixels decodePixels(const HxSkRasterImage& image);

// Where the image is and which part of it shows: pixel (x, y) covers origin + x u + y v to
// origin + (x + 1) u + (y + 1) v. A clip boundary in pixel coordinates keeps what lies inside
// it (outside when inverted); two points stand for the rectangle between them.
struct ImagePlacement
{
  HxGePoint3d origin;
  HxGeVector3d u, v;
  std::vector<HxGePoint2d> clip;
  bool clipInverted = false;
};

// Triangles, two per cell, each cell in its pixel's colour. Large images are drawn with one
// cell per square block of pixels, so no image makes more than about kMaxImageCells cells.
constexpr std::uint32_t kMaxImageCells = 256 * 256;
void imageTriangles(const ImagePixels& pixels, const ImagePlacement& placement, DisplayBatch& triangles);

// The image's outline, for an image whose pixels are not at hand.
void imageFrame(double width, double height, const ImagePlacement& placement, DisplayBatch& lines);

} // namespace lumistedevice

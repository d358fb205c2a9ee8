#pragma once

#include <cstdint>
#include <string>

#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF {

// Pixels of an image: rows top to bottom, 8 bits per component, 1 (grey) or 3 (RGB)
// components; alpha, when not empty, holds one byte per pixel and becomes a soft mask.
struct PDFImageData
{
  int width = 0;
  int height = 0;
  int components = 3;
  std::string pixels;
  std::string alpha;
  // 0 keeps the pixels lossless (Flate when the document compresses); 1 to 100 stores
  // them as JPEG of that quality. A soft mask always stays lossless.
  int jpegQuality = 0;
};

// Brightness, contrast and fade of a placed image, each from 0 to 100, into its pixels:
// contrast spreads the values from the middle grey (50 keeps them), brightness moves them
// towards white or black (50 keeps them), fade blends them towards the background colour
// (red in the low byte; 0 keeps them). Values outside 0 to 100 are taken at the nearer end.
void adjustImage(PDFImageData& image, double brightness, double contrast, double fade, std::uint32_t background);
// True when the pixels (and the alpha, when given) fit the size and components.
bool fitsItsSize(const PDFImageData& image);
// A new image XObject without pixels, entered in resources["XObject"] under `name`.
PDFObject addNewImage(PDFDocument& document, PDFObject resources, std::string& name);
// The pixels into the image XObject: size, colour space, data (JPEG when asked) and soft
// mask; false, the XObject unchanged, when they do not fit their size.
bool dcImageToPdfImage(const PDFImageData& image, PDFObject xobject, PDFDocument& document);
// Both: the image as a new XObject of the resources; its resource name, or an empty name
// (nothing entered) when the data does not fit the size.
std::string addNewImage(PDFDocument& document, PDFObject resources, const PDFImageData& image);

} // namespace SX_PDF

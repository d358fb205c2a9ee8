// Image XObjects with soft masks.
#include "pdftoolkit/PDFImage.h"

#include "pdftoolkit/PDFJpegEncoder.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF {
namespace {
// Turns pixel buffers into image XObjects and adjusts their colours beforehand. An image can be
// stored in one call, or in two steps where an empty XObject is entered in the resources first and
// filled later. Both ways pass through the same size check before data is written, and the colour
// image and its soft mask share the code that writes their dictionary entries.
void describe(PDFObject dict, int width, int height, const char* colorSpace)
{
  dict.replaceKey("/Type", PDFObjects::name("XObject"));
  dict.replaceKey("/Subtype", PDFObjects::name("Image"));
  dict.replaceKey("/Width", PDFObjects::integer(width));
  dict.replaceKey("/Height", PDFObjects::integer(height));
  dict.replaceKey("/ColorSpace", PDFObjects::name(colorSpace));
  dict.replaceKey("/BitsPerComponent", PDFObjects::integer(8));
}
} // namespace

void adjustImage(PDFImageData& image, double brightness, double contrast, double fade, std::uint32_t background)
{
  const auto clamp100 = [](double value) {
    // NaN and infinity become 50, the neutral value for contrast and brightness. Fade is tested
    // separately below, as its neutral value is 0.
    return std::isfinite(value) ? std::min(100.0, std::max(0.0, value)) : 50.0;
  };
  // Contrast 75 gives a factor of 1.5, and brightness 60 gives a shift of 51.
  const double spread = clamp100(contrast) / 50.0, lift = (clamp100(brightness) - 50.0) / 50.0 * 255.0;
  const double blend = std::isfinite(fade) ? clamp100(fade) / 100.0 : 0.0;
  if (spread == 1.0 && lift == 0.0 && blend == 0.0)
    return;
  const double under[3] = {double(background & 0xFF), double((background >> 8) & 0xFF),
                           double((background >> 16) & 0xFF)};
  const double grey = 0.3 * under[0] + 0.59 * under[1] + 0.11 * under[2];
  const int components = image.components;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // The channel is taken from the byte position, which relies on rows without padding and red
    // first.
    const double below = components == 3 ? under[i % 3] : grey;
    // With contrast 75 and brightness 50, a byte of 200 becomes 72.5 * 1.5 + 127.5 = 236.25 and is
    // stored as 236. The cast to unsigned char keeps bytes above 127 from reading as negative.
    double value = (static_cast<unsigned char>(image.pixels[i]) - 127.5) * spread + 127.5 + lift;
    value += (below - value) * blend;
    // Limiting to 0 to 255 comes after the fade, so a value pushed out of range is blended at its
    // full size first.
    image.pixels[i] = static_cast<char>(static_cast<int>(std::lround(std::min(255.0, std::max(0.0, value)))));
  }
}

bool fitsItsSize(const PDFImageData& image)
{
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  // A 4 by 2 RGB image needs exactly 24 pixel bytes and, if given, 8 alpha bytes. Negative sizes
  // make the product above meaningless, but the sign tests come first and reject them.
  return image.width > 0 && image.height > 0 && (image.components == 1 || image.components == 3) &&
         image.pixels.size() == pixels * image.components && (image.alpha.empty() || image.alpha.size() == pixels);
}

PDFObject addNewImage(PDFDocument& document, PDFObject resources, std::string& name)
{
  PDFObject xobject = document.newStream();
  PDFObject dict = xobject.getDict();
  dict.replaceKey("/Type", PDFObjects::name("XObject"));
  dict.replaceKey("/Subtype", PDFObjects::name("Image"));
  name = PDFObjects::addResource(resources, "/XObject", "Im", xobject);
  return xobject;
}

bool dcImageToPdfImage(const PDFImageData& image, PDFObject xobject, PDFDocument& document)
{
  // Tested before anything is written, so a refusal leaves the XObject as it was.
  if (!fitsItsSize(image) || !xobject.isStream())
    return false;
  const char* colorSpace = image.components == 3 ? "DeviceRGB" : "DeviceGray";
  describe(xobject.getDict(), image.width, image.height, colorSpace);
  const std::string jpeg =
      image.jpegQuality > 0 ? encodeJpeg(image.pixels, image.width, image.height, image.components, image.jpegQuality)
                            : std::string();
  // The filter name declares data that is already encoded; a null filter declares raw bytes. Raw
  // pixels are also stored when the encoder returns nothing.
  if (!jpeg.empty())
    xobject.replaceStreamData(jpeg, PDFObjects::name("DCTDecode"), QPDFObjectHandle::newNull());
  else
    xobject.replaceStreamData(image.pixels, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  if (!image.alpha.empty()) {
    PDFObject mask = document.newStream(image.alpha);
    describe(mask.getDict(), image.width, image.height, "DeviceGray");
    xobject.getDict().replaceKey("/SMask", mask);
  }
  return true;
}

std::string addNewImage(PDFDocument& document, PDFObject resources, const PDFImageData& image)
{
  // The check is made here too, because addNewImage would otherwise enter an XObject that is never
  // filled.
  if (!fitsItsSize(image))
    return std::string();
  std::string name;
  dcImageToPdfImage(image, addNewImage(document, resources, name), document);
  return name;
}

} // namespace SX_PDF

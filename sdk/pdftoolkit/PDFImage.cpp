// Image XObjects with soft masks.
#include "pdftoolkit/PDFImage.h"

#include "pdftoolkit/PDFJpegEncoder.h"

namespace SX_PDF
{
namespace
{
PDFObject imageStream(PDFDocument& document, int width, int height, const char* colorSpace, const std::string& data)
{
  PDFObject image = document.newStream(data);
  PDFObject dict = image.getDict();
  dict.replaceKey("/Type", PDFObjects::name("XObject"));
  dict.replaceKey("/Subtype", PDFObjects::name("Image"));
  dict.replaceKey("/Width", PDFObjects::integer(width));
  dict.replaceKey("/Height", PDFObjects::integer(height));
  dict.replaceKey("/ColorSpace", PDFObjects::name(colorSpace));
  dict.replaceKey("/BitsPerComponent", PDFObjects::integer(8));
  return image;
}
} // namespace

std::string addNewImage(PDFDocument& document, PDFObject resources, const PDFImageData& image)
{
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  if (image.width <= 0 || image.height <= 0 || (image.components != 1 && image.components != 3) ||
      image.pixels.size() != pixels * image.components || (!image.alpha.empty() && image.alpha.size() != pixels))
    return std::string();
  const char* colorSpace = image.components == 3 ? "DeviceRGB" : "DeviceGray";
  PDFObject xobject;
  const std::string jpeg = image.jpegQuality > 0 ? encodeJpeg(image.pixels, image.width, image.height,
                                                              image.components, image.jpegQuality)
                                                 : std::string();
  if (!jpeg.empty())
  {
    xobject = imageStream(document, image.width, image.height, colorSpace, std::string());
    xobject.replaceStreamData(jpeg, PDFObjects::name("DCTDecode"), QPDFObjectHandle::newNull());
  }
  else
    xobject = imageStream(document, image.width, image.height, colorSpace, image.pixels);
  if (!image.alpha.empty())
    xobject.getDict().replaceKey("/SMask", imageStream(document, image.width, image.height, "DeviceGray", image.alpha));
  return PDFObjects::addResource(resources, "/XObject", "Im", xobject);
}

} // namespace SX_PDF

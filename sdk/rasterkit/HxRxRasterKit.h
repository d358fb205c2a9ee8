#pragma once

#include "gi/HxGiRasterImage.h"
#include "kit/HxRxModule.h"
#include "kit/HxStreamBuf.h"

// The raster services of the module "RxRasterKit": load it by name through the kit
// loader and static_cast the module object to this interface.
class HxRxRasterKit : public HxRxModule
{
public:
  // Four-character codes of the formats the services write.
  enum Format : unsigned
  {
    kJpeg = 0x4745504A, // "JPEG"
    kBmp = 0x20504D42   // "BMP "
  };

  // Writes the image into the stream in the format; false when it cannot.
  virtual bool convertRasterImage(const HxGiRasterImage* pImage, unsigned format, HxStreamBuf* pStream,
                                  int quality = 90) = 0;
};

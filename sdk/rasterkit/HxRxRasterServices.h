#pragma once

#include "gi/HxGiRasterImage.h"
#include "kit/HxRxModule.h"
#include "kit/HxStreamBuf.h"
#include "kit/HxString.h"

// The raster services a raster module offers: encoding images into streams and saving
// them as files. Load the module by name through the kit loader and cast its object.
class HxRxRasterServices : public HxRxModule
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
  // Saves the image under the file name, as JPEG for a ".jpg" or ".jpeg" name and as BMP
  // otherwise; no options are defined yet. False when the image cannot be encoded or the
  // file cannot be written; a failed encoding leaves no file behind.
  virtual bool saveRasterImage(const HxGiRasterImage* pImage, const HxString& fileName, unsigned options = 0) = 0;
};

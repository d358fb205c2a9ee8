// The module object of "RxRasterKit" and its entry points.
#include "kit/HxError.h"
#include "kit/HxMemoryStream.h"
#include "kit/HxSystemServices.h"
#include "rasterkit/HxRasterWriters.h"
#include "rasterkit/HxRxRasterKit.h"

namespace {

// Implements the raster services without state of its own. Saving goes through convertRasterImage
// into a memory stream and then to disk, so both calls share the same encoders and null checks.
class HxRxRasterKitImpl : public HxRxRasterKit
{
public:
  void initApp() override {}
  void uninitApp() override {}

  bool convertRasterImage(const HxGiRasterImage* pImage, unsigned format, HxStreamBuf* pStream, int quality) override
  {
    if (!pImage || !pStream)
      return false;
    std::vector<std::uint8_t> bytes;
    // An unknown format code counts as a failed encoding, and the stream is written only after a
    // successful one.
    const bool encoded = format == kJpeg  ? HxRasterWriters::writeJpeg(*pImage, quality, bytes)
                         : format == kBmp ? HxRasterWriters::writeBmp(*pImage, bytes)
                                          : false;
    if (!encoded)
      return false;
    try {
      pStream->putBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    } catch (...) {
      return false;
    }
    return true;
  }

  bool saveRasterImage(const HxGiRasterImage* pImage, const HxString& fileName, unsigned) override
  {
    HxString lower = fileName;
    lower.makeLower();
    // The lowered copy serves this test alone, so "A.JPG" is saved as JPEG under its name as
    // given.
    const bool jpeg = lower.right(4) == HxString(L".jpg") || lower.right(5) == HxString(L".jpeg");
    // The image is encoded first, so that a failed conversion leaves no file behind.
    const HxSmartPtr<HxMemoryStream> encoded = HxMemoryStream::createNew();
    // A null image is turned down here too, before the file is created; the JPEG quality is fixed
    // at 90.
    if (!convertRasterImage(pImage, jpeg ? kJpeg : kBmp, encoded.get(), 90))
      return false;
    try {
      HxStreamBufPtr file =
          hxrxSystemServices()->createFile(fileName, Hx::kFileWrite, Hx::kShareDenyNo, Hx::kCreateAlways);
      file->putBytes(encoded->data().data(), static_cast<std::uint32_t>(encoded->data().size()));
    } catch (const HxError&) {
      return false;
    }
    return true;
  }
};

} // namespace

HX_DEFINE_DYNAMIC_MODULE(HxRxRasterKitImpl)

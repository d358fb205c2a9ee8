// The module object of "RxRasterKit" and its entry points.
#include "rasterkit/HxRasterWriters.h"
#include "rasterkit/HxRxRasterKit.h"

namespace
{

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
    const bool encoded = format == kJpeg ? HxRasterWriters::writeJpeg(*pImage, quality, bytes)
                         : format == kBmp ? HxRasterWriters::writeBmp(*pImage, bytes)
                                          : false;
    if (!encoded)
      return false;
    try
    {
      pStream->putBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    catch (...)
    {
      return false;
    }
    return true;
  }
};

} // namespace

HX_DEFINE_DYNAMIC_MODULE(HxRxRasterKitImpl)

// Frames with a transparent background written into a client's buffer in its pixel layout.

#include "ContextRenditionClient.h"
#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "HxSrRndNoGLTransparentComposer.h"
#include "kit/HxRxObjectImpl.h"

namespace {

// A client that asks for its frames with a transparent background.
class TransparentClient : public HxRenderHarnessClient
{
public:
  using HxRenderHarnessClient::HxRenderHarnessClient;
  // The renderer gets a raw pointer into this object's own vector, so the buffer must be sized
  // before a frame runs and not resized while the pointer is in use.
  bool getTransparentRenderBuffer(std::uint8_t** data, std::uint64_t* bytes, unsigned* layout,
                                  unsigned* alignment) override
  {
    *data = buffer.data();
    *bytes = buffer.size();
    *layout = pixelLayout;
    *alignment = rowAlignment;
    return true;
  }
  std::vector<std::uint8_t> buffer;
  unsigned pixelLayout = 0, rowAlignment = 4;
};

TEST(TransparentFrame, OpaqueAndHalfTransparentGeometryKeepTheirOpacityInEveryLayout)
{
  constexpr int kWidth = 30, kHeight = 16;
  constexpr std::uint32_t kBackground = 0x00404040; // grey, alpha 0
  struct Row
  {
    unsigned layout;
    unsigned alignment;
    // Green has no field because it sits at byte 1 in all four layouts.
    int red, blue; // byte positions of red and blue in a pixel
  };
  // At 30 pixels wide, the four-byte layouts 0 and 2 fill 120 bytes a row with no padding. The
  // three-byte ones use 90 bytes, rounded up to 92 by alignment 4 and to 96 by alignment 8.
  for (const Row row : {Row{0, 4, 0, 2}, Row{1, 4, 0, 2}, Row{2, 1, 2, 0}, Row{3, 8, 2, 0}}) {
    SCOPED_TRACE(row.layout);
    TransparentClient client(kWidth, kHeight);
    client.pixelLayout = row.layout;
    client.rowAlignment = row.alignment;
    const std::uint64_t rowBytes = HxSrRndNoGLTransparentComposer::rowBytes(kWidth, row.layout, row.alignment);
    // The fill value marks untouched bytes, which the padding check at the end relies on.
    client.buffer.assign(rowBytes * kHeight, 0xAB);
    ContextRenditionClient<HxGLES2LocalContextImpl> renditionClient;
    HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
    rendition->setupClientContext(&renditionClient, nullptr);
    HxSrVisSurfaceDef surface;
    surface.backgroundColor = std::int32_t(kBackground);
    rendition->onSurfaceChanged(surface);
    {
      HxRenderHarnessScriptedDevice device(*rendition, client);
      device.run("viewport+ 1\nmetafile+ 20\nlist 1 0 20");
      HxSrVisViewParamsDef vp;
      // Scale and offset make one unit equal one pixel: x = 0 maps to -1, x = 15 to 0 and x = 30
      // to 1, and y does the same over 16.
      vp.matrices[2](0, 0) = 2.0 / kWidth;
      vp.matrices[2](1, 1) = 2.0 / kHeight;
      vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
      rendition->onViewportViewParamsModified(1, vp);
      {
        RecordWriter w(*device.container(20));
        // Two full-height bands of two triangles each: x from 0 to 10, then 10 to 20. Columns 20
        // to 30 stay empty to show the background.
        const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0, 10, 0, 0, 10, 16, 0, 0, 0, 0, 10, 16, 0, 0, 16, 0,
                                                                 10, 0, 0, 20, 0, 0, 20, 16, 0, 10, 0, 0, 20, 16, 0, 10, 16, 0});
        w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
        // Blending is switched on only for the second band, so the first is drawn opaque.
        w.withU8(kMrEnableOpt, kAttrBlending).color(0, 0, 255, 128).drawArrays(kPrimTriangles, 6, 6);
      }
      device.run("update");
    }
    rendition->destroyContext();
    EXPECT_TRUE(client.errors().empty());
    const unsigned pixelBytes = HxSrRndNoGLTransparentComposer::pixelBytes(row.layout);
    // The samples at x = 5, 15 and 25 lie mid-band, away from edges. As the bands span the full
    // height, the result doesn't depend on which row comes first in memory.
    auto at = [&](int x, int y) { return client.buffer.data() + std::uint64_t(y) * rowBytes + std::uint64_t(x) * pixelBytes; };
    const std::uint8_t* opaque = at(5, 8);
    EXPECT_EQ(opaque[row.red], 255);
    EXPECT_EQ(opaque[1], 0);
    EXPECT_EQ(opaque[row.blue], 0);
    if (pixelBytes == 4) {
      EXPECT_EQ(opaque[3], 255);
    }
    // Half the blue, the other half the saved background showing through.
    const std::uint8_t* half = at(15, 8);
    // The background's share is 64 * 127 / 255, about 32; the tolerance absorbs rounding. Blue
    // stays at 255 rather than 128 because colour is not stored multiplied by alpha.
    EXPECT_NEAR(half[row.red], 0x40 / 2, 2);
    EXPECT_EQ(half[row.blue], 255);
    if (pixelBytes == 4) {
      EXPECT_NEAR(half[3], 128, 2);
    }
    // Nothing drawn: the saved background, as transparent as it is.
    const std::uint8_t* empty = at(25, 8);
    EXPECT_EQ(empty[row.red], 0x40);
    if (pixelBytes == 4) {
      EXPECT_EQ(empty[3], 0);
    }
    // Holds only for layouts 1 and 3; the byte checked is the last one of the first row.
    if (rowBytes > std::uint64_t(kWidth) * pixelBytes) {
      EXPECT_EQ(client.buffer[rowBytes - 1], 0xAB) << "row padding is left alone";
    }
  }
}

} // namespace

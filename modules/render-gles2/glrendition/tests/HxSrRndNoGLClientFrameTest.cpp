// Frames a client takes into a buffer of its own, opaque or with a transparent background, in
// its pixel layout.

#include "ContextRenditionClient.h"
#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLDirectRenderBuffer.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "kit/HxRxObjectImpl.h"
#include "textures/HxSrVisTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <functional>
#include <string>

namespace {

using Buffer = HxSrRndNoGLDirectRenderBuffer;

// A client that takes its frames into a buffer of the layout and row alignment it chooses.
class BufferClient : public HxRenderHarnessClient
{
public:
  using HxRenderHarnessClient::HxRenderHarnessClient;
  // Hands out the vector's own storage with the layout and alignment the test chose. The pointer
  // and the byte count are those at the moment of the call, so a test has to size the vector
  // before it draws. The size reported is the output window's, which is also the frame's size
  // here.
  bool getDirectRenderBuffer(std::uint8_t** data, unsigned* width, unsigned* height, unsigned* layout,
                             unsigned* alignment, std::uint64_t* bytes) override
  {
    *data = buffer.data();
    *width = unsigned(outputWindowWidth());
    *height = unsigned(outputWindowHeight());
    *layout = pixelLayout;
    *alignment = rowAlignment;
    *bytes = buffer.size();
    return true;
  }
  std::vector<std::uint8_t> buffer;
  // Layout 0 stands for RGBA, the order that unknown layouts are read in too.
  unsigned pixelLayout = 0, rowAlignment = 4;
};

// Thirty pixels make three bands of ten. A row of three-byte pixels takes 90 bytes, which
// alignment 4 pads to 92 and alignment 8 to 96; a row of four-byte pixels takes 120 and needs no
// padding for either.
constexpr int kWidth = 30, kHeight = 16;

// A frame of an opaque red band (x 0 to 10), a half-transparent blue band (10 to 20) and the
// grey background, whose alpha is 0 (20 to 30), drawn for the client; `inspect` runs while the
// frame is still in the context's target.
void drawFrame(BufferClient& client, const std::function<void(HxSrRndLocalContext&)>& inspect = nullptr)
{
  // Declared before the rendition, so it is destroyed after it and stays reachable for as long as
  // the rendition lives.
  ContextRenditionClient<HxGLES2LocalContextImpl> renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  rendition->setupClientContext(&renditionClient, nullptr);
  HxSrVisSurfaceDef surface;
  // Grey 0x40 in each colour channel with a zero top byte, the alpha that a transparent frame has
  // to hand back where nothing is drawn.
  surface.backgroundColor = 0x00404040;
  rendition->onSurfaceChanged(surface);
  {
    // The inner scope ends the scripted device before destroyContext takes the context away.
    HxRenderHarnessScriptedDevice device(*rendition, client);
    device.run("viewport+ 1\nmetafile+ 20\nlist 1 0 20");
    HxSrVisViewParamsDef vp;
    // Makes one unit one pixel: x goes to 2x/30 - 1, so 0, 15 and 30 land on -1, 0 and 1, and y
    // does the same over 16.
    vp.matrices[2](0, 0) = 2.0 / kWidth;
    vp.matrices[2](1, 1) = 2.0 / kHeight;
    vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
    rendition->onViewportViewParamsModified(1, vp);
    {
      // The writer goes out of scope before the update that draws its records.
      RecordWriter w(*device.container(20));
      // Twelve vertices, two triangles to a band: 0 to 5 cover x 0 to 10 and 6 to 11 cover x 10 to
      // 20, both over the full height.
      const auto v =
          w.floats(HxSrVisArrayWrapper::kVertexes, {0,  0, 0, 10, 0, 0, 10, 16, 0, 0,  0, 0, 10, 16, 0, 0,  16, 0,
                                                    10, 0, 0, 20, 0, 0, 20, 16, 0, 10, 0, 0, 20, 16, 0, 10, 16, 0});
      w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
      // Blending is switched on after the red draw, so the red band stays opaque and the blue one,
      // with alpha 128, mixes with the background.
      w.withU8(kMrEnableOpt, kAttrBlending).color(0, 0, 255, 128).drawArrays(kPrimTriangles, 6, 6);
    }
    device.run("update");
    if (inspect && renditionClient.context)
      inspect(*renditionClient.context);
  }
  rendition->destroyContext();
}

// The red and blue bytes' places in a pixel of the layout.
std::pair<int, int> redAndBlue(unsigned layout)
{
  // Green is byte 1 in every layout, so the two orders differ just in which end red takes. A
  // layout that is not one of the BGR pair counts as red first, which also covers the unknown
  // ones.
  return layout == Buffer::kBGRA || layout == Buffer::kBGR ? std::make_pair(2, 0) : std::make_pair(0, 2);
}

// Steps by padded rows, not by pixels alone: for RGB aligned to 4, pixel (5, 8) starts at 8 * 92 +
// 5 * 3 = 751. The tests probe row 8, and the bands span the full height, so the order of the rows
// is not checked here.
const std::uint8_t* pixelAt(const BufferClient& client, int x, int y)
{
  return client.buffer.data() + std::uint64_t(y) * Buffer::rowBytes(kWidth, client.pixelLayout, client.rowAlignment) +
         std::uint64_t(x) * Buffer::pixelBytes(client.pixelLayout);
}

// Each layout is read straight where the context reads it and converted from RGBA, or from RGB
// on a desktop context, where it does not.
TEST(ClientFrame, EachLayoutIsReadStraightOrConverted)
{
  using T = HxSrVisTexture;
  struct Row
  {
    unsigned layout;
    Buffer::Reads reads;
    std::uint32_t glFormat;
    bool converted;
    std::uint32_t temporary;
  };
  // The three values are desktop, BGRA and BGR, in the order readFor's callers give them.
  const Buffer::Reads desktop{true, true, true}, desktopWithoutBgra{true, false, false}, es{false, false, false},
      esWithBgra{false, true, false};
  // A converted row reads RGB on desktop and RGBA on ES, and its temporary has the matching
  // format. Reading BGRA does not help an ES context with BGR, which still goes through RGBA.
  // Layouts 0, 4 and 99 are read straight as RGBA on either kind.
  const Row rows[] = {
      {Buffer::kRGB, desktop, GL_RGB, false, 0},
      {Buffer::kRGB, es, GL_RGBA, true, T::kRGBA8},
      {Buffer::kBGRA, desktop, GL_BGRA, false, 0},
      {Buffer::kBGRA, esWithBgra, GL_BGRA, false, 0},
      {Buffer::kBGRA, es, GL_RGBA, true, T::kRGBA8},
      {Buffer::kBGR, desktop, GL_BGR, false, 0},
      {Buffer::kBGR, desktopWithoutBgra, GL_RGB, true, T::kRGB8},
      {Buffer::kBGR, esWithBgra, GL_RGBA, true, T::kRGBA8},
      {0, es, GL_RGBA, false, 0},
      {4, desktop, GL_RGBA, false, 0},
      {99, es, GL_RGBA, false, 0},
  };
  for (const Row& row : rows) {
    const Buffer::Read read = Buffer::readFor(row.layout, row.reads);
    SCOPED_TRACE(std::to_string(row.layout) + (row.reads.desktop ? " desktop" : " es"));
    EXPECT_EQ(read.glFormat, row.glFormat);
    EXPECT_EQ(read.converted, row.converted);
    // A straight read uses no temporary, so the 0 in those rows is a filler and is not compared.
    if (row.converted) {
      EXPECT_EQ(read.temporaryFormat, row.temporary);
    }
  }
  EXPECT_EQ(Buffer::textureFormat(Buffer::kRGB), std::uint32_t(T::kRGB8));
  EXPECT_EQ(Buffer::textureFormat(Buffer::kBGRA), std::uint32_t(T::kBGRA8));
  EXPECT_EQ(Buffer::textureFormat(Buffer::kBGR), std::uint32_t(T::kBGR8));
  EXPECT_EQ(Buffer::textureFormat(0), std::uint32_t(T::kRGBA8));
}

// An opaque frame reaches the client's buffer in its layout and row alignment, read straight or
// converted alike; the padding of its rows is left alone.
TEST(ClientFrame, AnOpaqueFrameReachesTheBufferInEveryLayout)
{
  struct Row
  {
    unsigned layout, alignment;
  };
  // RGB at 4 and BGR at 8 leave two and six bytes of padding; the other rows have none. Alignment
  // 3 is one that GL's own pack alignment does not accept, and layout 7 is an unknown one taken as
  // RGBA.
  for (const Row row : {Row{0, 4}, Row{Buffer::kRGB, 4}, Row{Buffer::kRGB, 1}, Row{Buffer::kBGRA, 8},
                        Row{Buffer::kBGR, 8}, Row{Buffer::kBGR, 3}, Row{7, 2}}) {
    SCOPED_TRACE(std::to_string(row.layout) + " aligned to " + std::to_string(row.alignment));
    BufferClient client(kWidth, kHeight);
    client.pixelLayout = row.layout;
    client.rowAlignment = row.alignment;
    const std::uint64_t rowBytes = Buffer::rowBytes(kWidth, row.layout, row.alignment);
    // The fill is what shows later that a padding byte was not written.
    client.buffer.assign(rowBytes * kHeight, 0xAB);
    // Every way of reading the layout, as contexts with other reads take it, gives the same bytes.
    std::vector<std::vector<std::uint8_t>> reads;
    drawFrame(client, [&](HxSrRndLocalContext& context) {
      // Eight combinations, of which BGR without desktop falls together with no BGR, leaving six
      // different ones. Each read gets a freshly filled buffer, so the comparison at the end
      // covers the padding as well as the pixels.
      for (const bool desktop : {false, true})
        for (const bool bgra : {false, true})
          for (const bool bgr : {false, true}) {
            std::vector<std::uint8_t> bytes(client.buffer.size(), 0xAB);
            Buffer buffer{bytes.data(), kWidth, kHeight, row.layout, row.alignment, bytes.size()};
            EXPECT_TRUE(buffer.readFrom(context, Buffer::Reads{desktop, bgra, bgr && desktop}));
            reads.push_back(bytes);
          }
    });
    // The message is evaluated just when the check fails, and then there is a first error to show.
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    const auto [red, blue] = redAndBlue(row.layout);
    const unsigned pixelBytes = Buffer::pixelBytes(row.layout);
    const std::uint8_t* opaque = pixelAt(client, 5, 8);
    EXPECT_EQ(opaque[red], 255);
    EXPECT_EQ(opaque[1], 0);
    EXPECT_EQ(opaque[blue], 0);
    const std::uint8_t* half = pixelAt(client, 15, 8);
    EXPECT_NEAR(half[red], 0x40 / 2, 2) << "half blue over the grey background";
    // Blue at alpha 128 over 0x40 gives about 128 + 32 = 160 against the 159 computed here; the
    // tolerance takes up that 128 is not exactly half of 255.
    EXPECT_NEAR(half[blue], (255 + 0x40) / 2, 2);
    const std::uint8_t* background = pixelAt(client, 25, 8);
    EXPECT_EQ(background[red], 0x40);
    EXPECT_EQ(background[blue], 0x40);
    if (pixelBytes == 4) {
      EXPECT_EQ(opaque[3], 255);
      EXPECT_EQ(background[3], 255) << "an opaque frame";
    }
    // Holds for the two padded rows of the table; the byte looked at is the last of the first row,
    // 91 or 95.
    if (rowBytes > std::uint64_t(kWidth) * pixelBytes) {
      EXPECT_EQ(client.buffer[rowBytes - 1], 0xAB) << "row padding is left alone";
    }
    for (const std::vector<std::uint8_t>& bytes : reads)
      EXPECT_EQ(bytes, client.buffer);
  }
}

// A buffer that cannot take the frame is left as it was and the client is told.
TEST(ClientFrame, ABufferThatCannotTakeTheFrameIsLeftAlone)
{
  struct Row
  {
    std::string name;
    unsigned alignment;
    std::uint64_t bytes;
    int width;
    std::string told;
  };
  // 120 bytes a row over 16 rows, 1920 in all.
  const std::uint64_t whole = Buffer::rowBytes(kWidth, 0, 4) * kHeight;
  // Each row breaks one condition. Alignment 16 stretches a row from 120 to 128 bytes, so the
  // frame needs more than the 1920 given, although the pixels alone would fit.
  for (const Row& row :
       {Row{"one byte short", 4, whole - 1, kWidth, "The frame does not fit the device's buffer"},
        Row{"padded past its end", 16, whole, kWidth, "The frame does not fit the device's buffer"},
        Row{"of another width", 4, whole, kWidth - 2, "The device's buffer does not have the frame's size"},
        Row{"empty", 4, 0, kWidth, "The frame could not be taken into the device's buffer"}}) {
    SCOPED_TRACE(row.name);
    class Client : public BufferClient
    {
    public:
      using BufferClient::BufferClient;
      bool getDirectRenderBuffer(std::uint8_t** data, unsigned* width, unsigned* height, unsigned* layout,
                                 unsigned* alignment, std::uint64_t* bytes) override
      {
        BufferClient::getDirectRenderBuffer(data, width, height, layout, alignment, bytes);
        *width = unsigned(givenWidth);
        // An empty vector may return a non-null pointer from data(), so the null is set by hand.
        if (buffer.empty())
          *data = nullptr;
        // Still answers true, so the refusal has to come from the rendition and not from the
        // client declining.
        return true;
      }
      int givenWidth = kWidth;
    } client(kWidth, kHeight);
    client.rowAlignment = row.alignment;
    client.givenWidth = row.width;
    client.buffer.assign(row.bytes, 0xAB);
    drawFrame(client);
    bool told = false;
    // The text may arrive as an error or as a warning, so both lists are searched; rfind from
    // position 0 matches the beginning of a text and leaves whatever follows it open.
    for (const std::vector<std::string>* texts : {&client.errors(), &client.warnings()})
      for (const std::string& text : *texts)
        told = told || text.rfind(row.told, 0) == 0;
    EXPECT_TRUE(told);
    EXPECT_EQ(client.buffer, std::vector<std::uint8_t>(row.bytes, 0xAB));
  }
}

// Three-byte layouts have nowhere to keep the opacity, so for them the colours and the padding are
// checked and the alpha is not.
TEST(ClientFrame, ATransparentFrameKeepsItsOpacityInEveryLayout)
{
  struct Row
  {
    unsigned layout;
    unsigned alignment;
  };
  for (const Row row : {Row{0, 4}, Row{Buffer::kRGB, 4}, Row{Buffer::kBGRA, 1}, Row{Buffer::kBGR, 8}}) {
    SCOPED_TRACE(row.layout);
    BufferClient client(kWidth, kHeight);
    client.setTransparent(true);
    client.pixelLayout = row.layout;
    client.rowAlignment = row.alignment;
    const std::uint64_t rowBytes = Buffer::rowBytes(kWidth, row.layout, row.alignment);
    client.buffer.assign(rowBytes * kHeight, 0xAB);
    drawFrame(client);
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    const auto [red, blue] = redAndBlue(row.layout);
    const unsigned pixelBytes = Buffer::pixelBytes(row.layout);
    const std::uint8_t* opaque = pixelAt(client, 5, 8);
    EXPECT_EQ(opaque[red], 255);
    EXPECT_EQ(opaque[1], 0);
    EXPECT_EQ(opaque[blue], 0);
    if (pixelBytes == 4) {
      EXPECT_EQ(opaque[3], 255);
    }
    // Half the blue, the other half the saved background showing through.
    const std::uint8_t* half = pixelAt(client, 15, 8);
    EXPECT_NEAR(half[red], 0x40 / 2, 2);
    // Blue is full here, where the opaque frame has about 159, while red is near 32 in both.
    EXPECT_EQ(half[blue], 255);
    if (pixelBytes == 4) {
      EXPECT_NEAR(half[3], 128, 2);
    }
    // Nothing drawn: the saved background, as transparent as it is.
    const std::uint8_t* empty = pixelAt(client, 25, 8);
    EXPECT_EQ(empty[red], 0x40);
    if (pixelBytes == 4) {
      EXPECT_EQ(empty[3], 0);
    }
    if (rowBytes > std::uint64_t(kWidth) * pixelBytes) {
      EXPECT_EQ(client.buffer[rowBytes - 1], 0xAB) << "row padding is left alone";
    }
  }
}

} // namespace

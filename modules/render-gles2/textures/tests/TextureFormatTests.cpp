// Row layout, pixel reads and writes of every format class, borrowed rows and the colour context.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/HxError.h"
#include "textures/HxSrVisTextureFormats.h"

namespace {

using Color = HxSrVisTexture::TextureColor;
using F = HxSrVisTexture::Format;

// Checks the format classes through the factory: row sizes, reported ranges, reads and writes of
// single pixels and of rows, buffer ownership and colour conversion. make passes null data for a
// texture with its own rows and alignment 1 for rows without padding, unless a test says
// otherwise. Expected values are raw bytes or colours given in the format's own range. Loops over
// the format numbers cover a new format as soon as it is counted in kNumFormats, and they rely on
// the order of the enumeration.
HxSmartPtr<HxSrVisTexture> make(std::uint32_t format, std::uint32_t w, std::uint32_t h, const void* data = nullptr,
                                std::uint32_t alignment = 1)
{
  return hxSrVisCreateTexture(format, w, h, data, alignment);
}

TEST(TextureLayout, RowsAreRoundedUpToTheAlignment)
{
  // Three RGB8 pixels take 9 bytes and round up to 12 at alignment 4; one RGBA32F pixel takes 16
  // and fills 64.
  const struct {
    F format;
    std::uint32_t width, alignment, scanline;
  } cases[] = {{F::kRGB8, 3, 4, 12}, {F::kR8, 5, 4, 8}, {F::kRGBA8, 4, 4, 16}, {F::kRGBA16F, 3, 1, 24},
               {F::kRGBA32F, 1, 64, 64}};
  for (const auto& c : cases) {
    auto t = make(c.format, c.width, 2, nullptr, c.alignment);
    EXPECT_EQ(t->scanlineLength(), c.scanline);
    // The last row counts with its padding.
    EXPECT_EQ(t->dataSize(), 2u * c.scanline);
  }
}

TEST(TextureLayout, EveryFormatReportsItsSizeTypeAndRange)
{
  for (std::uint32_t f = 0; f < HxSrVisTexture::kNumFormats; ++f) {
    auto t = make(f, 1, 1);
    ASSERT_TRUE(t) << f;
    EXPECT_EQ(t->format(), f);
    EXPECT_EQ(t->pixelSize(), HxSrVisTexture::formatPixelSize(f));
    if (f == F::kPalette8)
      continue;
    // Holds only while the float formats stand together from kR32F to the end of the list, with
    // the signed normalised ones from kR8SNorm on.
    EXPECT_EQ(t->isFPImage(), f >= F::kR32F) << f;
    const Color min = t->getMinValues();
    if (f >= F::kR8SNorm)
      EXPECT_EQ(min.flt(0), -1.0f) << f;
    else
      EXPECT_EQ(min.uint(0), 0u) << f; // 0 and 0.0f share their bits
  }
  EXPECT_EQ(make(F::kDepth32, 1, 1)->getMaxValues().uint(2), 4294967295u);
  // One past the last format gives null, not an exception.
  EXPECT_FALSE(make(HxSrVisTexture::kNumFormats, 1, 1));
}

TEST(TextureLayout, AlignmentZeroIsRefused)
{
  EXPECT_FALSE(make(F::kRGBA8, 2, 2, nullptr, 0));
  // The factory answers null, but the class's own creator throws.
  EXPECT_THROW(HxSrVisTextureFormats::RGBA8::createObjectFrom(2, 2, nullptr, 0), HxError);
}

// Stored bytes of one pixel and the colour they read as.
struct ReadCase {
  F format;
  std::vector<std::uint8_t> bytes;
  Color expected;
};

std::vector<std::uint8_t> bytesOf(const void* p, std::size_t n)
{
  const auto* b = static_cast<const std::uint8_t*>(p);
  return {b, b + n};
}

TEST(TexturePixels, ReadAsTheFormatTableSays)
{
  const std::uint16_t r16 = 40000, a16 = 1234;
  const float quarter = 0.25f;
  // Depth 77 sits above the low 8 stencil bits; the 9 must not show in the colour read.
  const std::uint32_t depthStencil = 256u * 77u + 9u;
  const std::uint16_t halfOne = 0x3C00, halfHalf = 0x3800;
  std::vector<std::uint8_t> rgHalf = bytesOf(&halfHalf, 2);
  // The bytes of 0x3C00, low byte first, so green is 1.0 beside a red of 0.5.
  rgHalf.insert(rgHalf.end(), {0x00, 0x3C});
  const ReadCase cases[] = {
      {F::kR8, {200}, Color::fromUInt(200, 200, 200, 255)},
      {F::kAlpha8, {7}, Color::fromUInt(255, 255, 255, 7)},
      {F::kRG8, {10, 20}, Color::fromUInt(10, 20, 0, 255)},
      {F::kRGB8, {1, 2, 3}, Color::fromUInt(1, 2, 3, 255)},
      {F::kBGR8, {1, 2, 3}, Color::fromUInt(3, 2, 1, 255)},
      {F::kBGRA8, {1, 2, 3, 4}, Color::fromUInt(3, 2, 1, 4)},
      {F::kStencil8, {18}, Color::fromUInt(18, 18, 18, 255)},
      {F::kR16, bytesOf(&r16, 2), Color::fromUInt(40000, 40000, 40000, 65535)},
      {F::kAlpha16, bytesOf(&a16, 2), Color::fromUInt(65535, 65535, 65535, 1234)},
      {F::kDepth24Stencil8, bytesOf(&depthStencil, 4), Color::fromUInt(77, 77, 77, 16777215)},
      {F::kR32F, bytesOf(&quarter, 4), Color::fromFloat(0.25f, 0.25f, 0.25f, 1.0f)},
      {F::kR16F, bytesOf(&halfOne, 2), Color::fromFloat(1.0f, 1.0f, 1.0f, 1.0f)},
      {F::kRG16F, rgHalf, Color::fromFloat(0.5f, 1.0f, 0.0f, 1.0f)},
      {F::kAlpha8SNorm, {0x81}, Color::fromFloat(1.0f, 1.0f, 1.0f, -1.0f)},
      {F::kRG8SNorm, {127, 0}, Color::fromFloat(1.0f, 0.0f, 0.0f, 1.0f)},
  };
  for (const auto& c : cases) {
    // The texture borrows the bytes of the case, which outlive it.
    auto t = make(c.format, 1, 1, c.bytes.data());
    Color read;
    t->getColor(0, 0, read);
    EXPECT_EQ(read, c.expected) << "format " << c.format;
  }
}

TEST(TexturePixels, WritesStoreOnlyTheFormatsElements)
{
  std::vector<std::uint8_t> rows(2 * 8, 0xEE); // kRG8, width 3, alignment 8: 2 padding bytes per row
  auto t = make(F::kRG8, 3, 2, rows.data(), 8);
  // Row 1 starts at byte 8 and pixel 1 lies 2 bytes further, so bytes 10 and 11 change. 300 keeps
  // its low 8 bits, 44, and the 0xEE fill would betray a write to padding or neighbours.
  t->setColor(1, 1, Color::fromUInt(10, 300, 5, 5));
  const std::vector<std::uint8_t> expected = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
                                              0xEE, 0xEE, 10,   44,   0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(rows, expected);

  std::uint8_t bgra[4];
  auto b = make(F::kBGRA8, 1, 1, bgra);
  b->setColor(0, 0, Color::fromUInt(3, 2, 1, 4));
  EXPECT_EQ(bytesOf(bgra, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));

  std::uint8_t stencil = 0;
  auto s = make(F::kStencil8, 1, 1, &stencil);
  s->setColor(0, 0, Color::fromUInt(10, 20, 30, 99));
  // The luminance of (10, 20, 30), truncated; alpha is not stored.
  EXPECT_EQ(stencil, 18);

  // All bits start set, so the expected word also shows that the write clears the low 8 bits.
  std::uint32_t word = 0xFFFFFFFF;
  auto d = make(F::kDepth24Stencil8, 1, 1, &word);
  d->setColor(0, 0, Color::fromUInt(1234, 1, 2, 3));
  EXPECT_EQ(word, 1234u * 256u);
}

TEST(TexturePixels, ScanlinesMatchSinglePixelAccessForEveryFormat)
{
  for (std::uint32_t f = 0; f < HxSrVisTexture::kNumFormats; ++f) {
    if (f == F::kPalette8)
      continue;
    const std::uint32_t w = 3, h = 2;
    // Alignment 4 pads rows such as the 3 bytes of R8, so stepping by pixels instead of by the
    // scanline length would be noticed.
    auto t = make(f, w, h, nullptr, 4);
    std::vector<std::uint8_t> pattern(t->dataSize());
    for (std::size_t i = 0; i < pattern.size(); ++i)
      pattern[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::memcpy(t->data(), pattern.data(), pattern.size());
    std::vector<Color> row(w * h);
    t->getScanline(0, h, row.data());
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x) {
        Color c;
        t->getColor(x, y, c);
        ASSERT_EQ(c, row[y * w + x]) << "format " << f;
      }
    auto copy = make(f, w, h, nullptr, 4);
    copy->setScanline(0, h, row.data());
    std::vector<Color> again(w * h);
    copy->getScanline(0, h, again.data());
    // Colours are compared, not bytes: padding and the stencil bits of a depth word are not
    // carried by a colour.
    EXPECT_EQ(again, row) << "format " << f;
  }
}

TEST(TexturePixels, EmptyScanlineRequestsWriteNothing)
{
  auto t = make(F::kRGBA8, 2, 2);
  Color sentinel = Color::fromUInt(9, 9, 9, 9);
  // No rows are asked for, and below there are rows without pixels; both must leave the single
  // colour alone.
  t->getScanline(1, 0, &sentinel);
  EXPECT_EQ(sentinel, Color::fromUInt(9, 9, 9, 9));
  auto empty = make(F::kRGBA8, 0, 2);
  empty->getScanline(0, 2, &sentinel);
  EXPECT_EQ(sentinel, Color::fromUInt(9, 9, 9, 9));
}

TEST(TextureBuffer, BorrowedRowsStayTheCallersUntilActualized)
{
  std::vector<std::uint8_t> caller = {1, 2, 3, 4};
  {
    auto t = make(F::kR8, 4, 1, caller.data());
    auto* base = static_cast<HxSrVisTextureBase*>(t.get());
    Color c;
    t->getColor(2, 0, c);
    EXPECT_EQ(c.uint(0), 3u);
    EXPECT_TRUE(base->isForeignBuffer());
    // Copies the rows into a buffer of the texture's own: pixel 1 still reads 2 afterwards, and
    // the 99 written to pixel 0 does not reach the caller.
    base->actualizeData();
    EXPECT_FALSE(base->isForeignBuffer());
    t->setColor(0, 0, Color::fromUInt(99, 0, 0, 0));
    t->getColor(1, 0, c);
    EXPECT_EQ(c.uint(0), 2u);
  }
  // Checked after the texture is gone, so its destruction is covered as well.
  EXPECT_EQ(caller, (std::vector<std::uint8_t>{1, 2, 3, 4}));

  auto own = make(F::kR8, 2, 1);
  const std::uint8_t* before = own->data();
  static_cast<HxSrVisTextureBase*>(own.get())->actualizeData();
  // Rows the texture already owns are not moved, so pointers to them stay valid.
  EXPECT_EQ(own->data(), before);
}

TEST(ColorContext, ScalesAndConvertsBetweenRanges)
{
  // Flags are 0 for equal ranges, 2 for a change of integer range and 3 where integers and floats
  // meet as well. From 8 to 16 bits the factor is 65535 / 255 = 257, so 128 becomes 32896. Going
  // to integers truncates, 0.5 * 255 = 127.5 giving 127; -1 becomes -255 and wraps to 2^32 - 255,
  // while NaN and 1e30 give 0.
  const struct {
    F from, to;
    std::uint8_t flags;
    Color in, out;
  } cases[] = {
      {F::kRGBA8, F::kRGBA8, 0, Color::fromUInt(1, 2, 3, 4), Color::fromUInt(1, 2, 3, 4)},
      {F::kRGBA8, F::kRGBA16, 2, Color::fromUInt(255, 1, 0, 128), Color::fromUInt(65535, 257, 0, 32896)},
      {F::kRGBA8, F::kRGBA32F, 3, Color::fromUInt(255, 51, 0, 255), Color::fromFloat(1.0f, 0.2f, 0.0f, 1.0f)},
      {F::kRGBA32F, F::kRGBA8, 3, Color::fromFloat(1.0f, 0.5f, 0.0f, 1.0f), Color::fromUInt(255, 127, 0, 255)},
      {F::kRGBA32F, F::kRGBA8, 3, Color::fromFloat(-1.0f, std::nanf(""), 1e30f, 0.0f),
       Color::fromUInt(4294967041u, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    auto a = make(c.from, 1, 1), b = make(c.to, 1, 1);
    HxSrVisTexture::TextureColorContext context;
    context.prepareContext(a.get(), b.get());
    EXPECT_EQ(context.flags, c.flags);
    Color color = c.in;
    HxSrVisTexture::prepareTextureColors(&color, 1, context);
    EXPECT_EQ(color, c.out) << c.from << " -> " << c.to;
  }
}

} // namespace

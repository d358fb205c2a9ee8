// Predefined textures: built-in patterns, caching, power-of-two fitting and client patterns.

#include "PlayerTestSupport.h"

#include "HxSrRndNoGLPredefinedTextures.h"
#include "HxSrRndNoGLSamplersManager.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <GL/gl.h>

namespace {

using Textures = HxSrRndNoGLPredefinedTextures;
using Binding = Textures::Binding;
using Callback = HxSrRndNoGLMetafileReaderCallback;

// Counts the uploads it passes on to GL.
class UploadCounter : public HxGLES2LocalContextImpl
{
public:
  void noglTexImage2D(Enum target, int level, int internal, int width, int height, int border, Enum format, Enum type,
                      const void* pixels) const override
  {
    ++uploads;
    HxGLES2LocalContextImpl::noglTexImage2D(target, level, internal, width, height, border, format, type, pixels);
  }
  // Mutable because the upload override that counts is const.
  mutable int uploads = 0;
};

// The tests share one setup that points at the fixture's own sampler manager and counting context,
// and check the results by reading textures back from GL rather than trusting the binding alone.
class PredefinedTexturesTest : public OffscreenGlTest
{
protected:
  void SetUp() override
  {
    OffscreenGlTest::SetUp();
    setup.samplers = &samplers;
    setup.gl = gl.get();
    samplers.setContext(gl.get());
  }
  // The textures are deleted here, while the context they were made through is still held by the
  // fixture.
  void TearDown() override { textures.clearPredefinedTextures(gl.get()); }

  // The texture's level-0 texels as luminance bytes, and its size.
  std::vector<std::uint8_t> texels(const Binding& b, int& width, int& height)
  {
    // Reads through GL directly, not through the counting context, so a readback never changes the
    // upload count. It leaves no 2-D texture bound.
    glBindTexture(GL_TEXTURE_2D, b.name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height));
    // Rows must be packed tightly: under GL's default alignment of 4, a width that is not a
    // multiple of four would pad each row and no longer match the width times height bytes
    // allotted.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
  }

  HxSmartPtr<UploadCounter> gl = HxRxObjectImpl<UploadCounter>::createObject();
  HxSrRndNoGLSamplersManager samplers;
  Textures textures;
  Textures::Setup setup;
};

TEST_F(PredefinedTexturesTest, LineTypesAreTheirRunsAndAreMadeOnce)
{
  // Without fitting, the texels come back at the pattern's own length, so they can be compared one
  // for one with the runs.
  setup.powerOfTwo = false;
  struct Row
  {
    unsigned slot;
    std::vector<std::pair<int, int>> runs; // (value, length) from the start
  };
  const Row rows[] = {
      {31, {{1, 3}, {0, 3}, {1, 3}, {0, 3}, {1, 3}, {0, 3}, {1, 3}, {0, 3}, {1, 3}, {0, 3}, {1, 3}, {0, 3}, {1, 3},
            {0, 3}, {1, 3}, {0, 3}}},
      {22, {{1, 1}, {0, 38}, {1, 1}, {0, 39}}},
      {25, {{1, 24}, {0, 5}, {1, 1}, {0, 5}, {1, 24}, {0, 6}, {1, 1}, {0, 5}}},
      {0, {{1, 24}}},
  };
  for (const Row& r : rows) {
    Binding b;
    textures.binding(Callback::kLinetype, r.slot, setup, b);
    int width = 0, height = 0;
    const auto bytes = texels(b, width, height);
    std::vector<std::uint8_t> expected;
    for (const auto& [value, length] : r.runs)
      expected.insert(expected.end(), std::size_t(length), std::uint8_t(value));
    EXPECT_EQ(height, 1) << r.slot;
    EXPECT_EQ(bytes, expected) << r.slot;
    // The size word holds the height in its upper 16 bits and the width in the lower: slot 31 has
    // 16 runs of 3, so 48 texels, giving 0x10030.
    EXPECT_EQ(b.paletteSize, (1u << 16) | unsigned(expected.size())) << r.slot;
  }
  // Taken after the loop has made every row's texture, slot 31 included, so both requests below
  // must be served from the cache.
  const int uploads = gl->uploads;
  Binding again;
  textures.binding(Callback::kLinetype, 31, setup, again);
  Binding first;
  textures.binding(Callback::kLinetype, 31, setup, first);
  EXPECT_EQ(again.name, first.name);
  EXPECT_EQ(gl->uploads, uploads) << "the second request makes no upload";
  EXPECT_EQ(samplers.unitsInUse(), 0u) << "units taken for making textures are given back";
}

TEST_F(PredefinedTexturesTest, FillTilesRepeatOverThirtyTwoTexels)
{
  setup.powerOfTwo = false;
  Binding b;
  textures.binding(Callback::kFilltype, 3, setup, b);
  int width = 0, height = 0;
  const auto bytes = texels(b, width, height);
  // Fatal checks, because the indexing below is only valid for a 32 x 32 image.
  ASSERT_EQ(width, 32);
  ASSERT_EQ(height, 32);
  const char* tile[] = {"..X....X", "...X..X.", "....XX..", "....XX..", "...X..X.", "..X....X", "XX......", "XX......"};
  // The samples reach past the first 8 x 8 tile to prove the repeat: x = 10, y = 0 must equal
  // column 2 of row 0, which is set.
  for (int y : {0, 6, 9, 31})
    for (int x : {0, 2, 7, 10, 31})
      EXPECT_EQ(bytes[std::size_t(y * 32 + x)], tile[y % 8][x % 8] == 'X' ? 1 : 0) << x << ", " << y;
  // Valid slots run from 0 to 9 for fills and, on the next line, 0 to 31 for line types; the first
  // number past each range throws.
  EXPECT_THROW(textures.binding(Callback::kFilltype, 10, setup, b), HxError) << "past the ten fill slots";
  EXPECT_THROW(textures.binding(Callback::kLinetype, 32, setup, b), HxError);
}

TEST_F(PredefinedTexturesTest, PowerOfTwoFittingKeepsTheSourceSizeWord)
{
  // Fitting is left at the setup's default here, unlike in the tests that switch it off.
  Binding b;
  textures.binding(Callback::kLinetype, 1, setup, b);
  int width = 0, height = 0;
  texels(b, width, height);
  // A power of two shares no bits with the number below it: 64 & 63 is 0, while 50 & 49 is 48.
  EXPECT_EQ(width & (width - 1), 0) << width;
  EXPECT_NE(width, 50);
  EXPECT_EQ(b.paletteSize, 0x10032u) << "50 x 1 before fitting";
}

TEST_F(PredefinedTexturesTest, ClientPatternsReplaceTheBuiltInOnes)
{
  setup.powerOfTwo = false;
  std::vector<unsigned> asked;
  // The client fills in the texels and returns true to have them used. Its length of 37 shows up
  // as 0x25 in the size word, which tells its pattern from a built-in one.
  setup.linetype = [&](unsigned slot, std::vector<std::uint8_t>& bytes) {
    asked.push_back(slot);
    bytes.assign(37, 1);
    return true;
  };
  Binding b;
  textures.binding(Callback::kLinetype, 4, setup, b);
  EXPECT_EQ(b.paletteSize, 0x10025u);
  textures.binding(Callback::kLinetype, 31, setup, b);
  EXPECT_EQ(b.paletteSize, 0x10030u) << "the highlighting pattern is never asked for";
  EXPECT_EQ(asked, std::vector<unsigned>{4});
}

TEST_F(PredefinedTexturesTest, NoiseAndBlankAreSingleTextures)
{
  Binding noise, other, blank;
  textures.binding(Callback::kNoise, 0, setup, noise);
  textures.binding(Callback::kNoise, 17, setup, other);
  EXPECT_NE(noise.name, 0u);
  EXPECT_EQ(noise.name, other.name) << "the index is ignored";
  textures.binding(Callback::kBlank, 0, setup, blank);
  EXPECT_NE(blank.name, noise.name);
  // The blank texture's size word is plain 1, without a height in the upper half.
  EXPECT_EQ(blank.paletteSize, 1u);
  const auto& table = Textures::noise();
  ASSERT_EQ(table.size(), 256u * 256u * 3u);
  unsigned low = 0, high = 0;
  for (std::uint8_t v : table) {
    low += v < 16;
    high += v >= 240;
  }
  // Evenly spread values would put 1/16 of the table in each band of 16 levels, 12288 of 196608;
  // the bound of 1/32, 6144, leaves room for chance.
  EXPECT_GT(low, table.size() / 32) << "the channels cover the whole range";
  EXPECT_GT(high, table.size() / 32);
  Binding untouched;
  // A marker value: a type outside the four used above must leave the caller's binding as it was,
  // where a bad slot throws.
  untouched.name = 99;
  textures.binding(HxSrRndNoGLMetafileReaderCallback::PredefinedTextureType(4), 0, setup, untouched);
  EXPECT_EQ(untouched.name, 99u);
}

} // namespace

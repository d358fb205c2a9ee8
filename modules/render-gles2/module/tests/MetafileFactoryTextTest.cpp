// The device's metafile factory drawing text: letters of every block of codes within memory
// that grows with the glyphs drawn, and texts drawn while memory runs out.
#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>

#include "HxSrGL2MetafileFactory.h"
#include "MetafileTestUtil.h"
#include "RefusedAllocations.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "srvis/HxSrVisRendition.h"
#include "textures/HxSrVisTextureDef.h"

namespace {

// Keeps what the factory's results announce.
class Announcements : public HxSrVisRendition
{
public:
  bool isContextCreated() const override { return false; }
  void makeCurrentContext(HxSrVisRenderClient*) override {}
  void finalizeCurrentContext(HxSrVisRenderClient*) override {}
  void onMetafileAdded(std::uint64_t id, const HxSrVisMetafileDef& def) override { metafiles[id] = def; }
  void onTextureAdded(std::uint64_t id, const HxSrVisTextureDef& def) override { textures[id] = def; }
  std::map<std::uint64_t, HxSrVisMetafileDef> metafiles;
  std::map<std::uint64_t, HxSrVisTextureDef> textures;
};

// The triangles of a metafile that cover something.
struct TriangleCount : HxSrVisMetafilePlaybackCallback
{
  int count = 0;
  bool metafilePlayMetafile(std::uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileTriangleProc(const HxGePoint3d* p) override
  {
    count += (p[1] - p[0]).crossProduct(p[2] - p[0]).length() > 0 ? 1 : 0;
    return true;
  }
};

int trianglesOf(Announcements& rendition, std::uint64_t id)
{
  TriangleCount triangles;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&triangles);
  playback.play(rendition.metafiles[id].metafile.get(), false, false);
  return triangles.count;
}

// One metafile of the texts, each on a line of its own; its triangles.
int drawTexts(HxSrGL2MetafileFactory& factory, Announcements& rendition, std::uint64_t id,
              const std::vector<std::wstring>& texts)
{
  const float direction[] = {1, 0, 0}, normal[] = {0, 1, 0};
  factory.begin();
  float y = 0.0f;
  for (const std::wstring& text : texts) {
    const float position[] = {0, y, 0};
    factory.text(position, direction, normal, 1.0f, text.c_str(), L"DejaVu Sans");
    y -= 2.0f;
  }
  factory.end()->addTo(rendition, id);
  return trianglesOf(rendition, id);
}

// A letter from each block of 224 codes past 255, the first of the block, surrogates left
// out: 4,964 letters, most of which no installed typeface draws.
std::wstring oneLetterOfEachBlock()
{
  std::wstring letters;
  for (std::uint32_t code = 256; code < 0x110000; code += 224)
    if (code < 0xD800 || code > 0xDFFF)
      letters.push_back(wchar_t(code));
  return letters;
}

std::size_t textureBytes(const Announcements& rendition)
{
  std::size_t bytes = 0;
  for (const auto& texture : rendition.textures)
    if (const auto* t = dynamic_cast<const HxSrVisTexture*>(texture.second.texture.get()))
      bytes += std::size_t(t->height()) * t->scanlineLength();
  return bytes;
}

// A text of a letter from every block takes cells for the glyphs its typeface has and one
// for the missing-glyph box that stands for the rest, on shared pages and without atlases:
// memory grows with the glyphs drawn, not the blocks touched, as one text or as a text each.
TEST(MetafileFactoryText, ALetterOfEveryBlockTakesOnlyTheGlyphsDrawn)
{
  const std::wstring letters = oneLetterOfEachBlock();
  ASSERT_EQ(letters.size(), 4964u);
  std::vector<std::wstring> apart;
  for (const wchar_t letter : letters)
    apart.push_back(std::wstring(1, letter));
  const struct
  {
    const char* name;
    std::vector<std::wstring> texts;
  } cases[] = {{"one text", {letters}}, {"a text each", apart}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto factory = HxRxObjectImpl<HxSrGL2MetafileFactory>::createObject();
    auto rendition = HxRxObjectImpl<Announcements>::createObject();
    // Every letter is drawn: its glyph or the box.
    const int triangles = drawTexts(*factory, *rendition, 1, c.texts);
    EXPECT_GE(triangles, 8 * int(letters.size()));
    EXPECT_EQ(factory->glyphPageCount(), 1u);
    EXPECT_EQ(rendition->textures.size(), 0u) << textureBytes(*rendition) << " bytes";
    // Drawn again, nothing more is loaded.
    EXPECT_EQ(drawTexts(*factory, *rendition, 2, c.texts), triangles);
    EXPECT_EQ(factory->glyphPageCount(), 1u);
  }
  // The codes up to 255 keep their atlas: one for the typeface, whatever else is drawn.
  auto factory = HxRxObjectImpl<HxSrGL2MetafileFactory>::createObject();
  auto rendition = HxRxObjectImpl<Announcements>::createObject();
  drawTexts(*factory, *rendition, 1, {L"Room 1.01", letters + L"Room 1.02"});
  EXPECT_EQ(rendition->textures.size(), 1u);
}

// Drawn while the kit allocator refuses memory from each of its allocations on (or refuses
// that one alone), a text ends drawn or with std::bad_alloc or the kit's out-of-memory error,
// never a block freed twice or a program ended, and the factory draws it whole afterwards.
// The letters past 255 are swept at every allocation, their outlines made as the atlas's
// are; the atlas of the codes up to 255, made in some 20,000, at those of 8 KiB and more: its
// rows, their copy into the texture and its tables, where memory runs out first.
TEST(MetafileFactoryText, TextsDrawnWhileMemoryRunsOutEndCleanly)
{
  const struct
  {
    const char* name;
    std::vector<std::wstring> texts;
    std::size_t atLeast;
  } cases[] = {
      {"letters on pages", {L"\u0416\u0100\u4E00\u03A9", L"\u0416\U0001F600"}, 0},
      {"the atlas and a page", {L"Ab \u0416", L"\u00E9"}, 8192},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int expected = 0;
    {
      auto factory = HxRxObjectImpl<HxSrGL2MetafileFactory>::createObject();
      auto rendition = HxRxObjectImpl<Announcements>::createObject();
      expected = drawTexts(*factory, *rendition, 1, c.texts);
      ASSERT_GT(expected, 0);
    }
    for (const long refusals : {RefusedAllocations::kAllAfter, 1L}) {
      SCOPED_TRACE(refusals);
      long refused = 1, runs = 0;
      for (long allowed = 0; refused > 0; ++allowed, ++runs) {
        auto factory = HxRxObjectImpl<HxSrGL2MetafileFactory>::createObject();
        auto rendition = HxRxObjectImpl<Announcements>::createObject();
        {
          const RefusedAllocations refusal(allowed, c.atLeast, refusals);
          try {
            drawTexts(*factory, *rendition, 1, c.texts);
          } catch (const std::bad_alloc&) {
          } catch (const HxError& e) {
            ASSERT_EQ(e.code(), kOutOfMemory) << "after " << allowed;
          }
          refused = refusal.refused();
        }
        ASSERT_EQ(drawTexts(*factory, *rendition, 2, c.texts), expected) << "after " << allowed;
      }
      EXPECT_GT(runs, 10);
    }
  }
}

// The lines around a text's letters are thin and continuous whatever pen the lines before
// them in the metafile took: widened or patterned, a letter's outline would blot its
// strokes out or break them up.
TEST(MetafileFactoryText, LetterOutlinesTakeAThinContinuousPen)
{
  const struct
  {
    const char* name;
    std::int32_t pixels;
    double width;
    std::uint8_t pattern;
  } pens[] = {{"pixels wide", 5, 0.0, 0}, {"drawing units wide", 0, 0.2, 0}, {"dashed", 0, 0.0, 3}};
  const float position[] = {0, 0, 0}, direction[] = {1, 0, 0}, normal[] = {0, 1, 0};
  const float segment[] = {0, 0, 0, 5, 0, 0};
  std::uint64_t id = 0;
  for (const auto& pen : pens) {
    SCOPED_TRACE(pen.name);
    auto factory = HxRxObjectImpl<HxSrGL2MetafileFactory>::createObject();
    auto rendition = HxRxObjectImpl<Announcements>::createObject();
    factory->begin();
    if (pen.width > 0.0)
      factory->setWorldLineweight(pen.width);
    else
      factory->setLineweight(pen.pixels);
    factory->setLinePattern(pen.pattern);
    factory->lines(2, segment, nullptr);
    factory->text(position, direction, normal, 1.0f, L"l\u0416", L"DejaVu Sans");
    factory->end()->addTo(*rendition, ++id);
    // The outlines are the indexed lines (GL mode 1), the segment the lines drawn as arrays.
    std::string lineweight, stipple;
    int outlines = 0;
    for (const std::string& record : describeRecords(*rendition->metafiles[id].metafile)) {
      if (record.rfind("Lineweight", 0) == 0)
        lineweight = record;
      else if (record.rfind("LStipple", 0) == 0)
        stipple = record;
      else if (record.rfind("DrawElements 1 ", 0) == 0) {
        ++outlines;
        EXPECT_TRUE(lineweight.empty() || lineweight.substr(lineweight.rfind(' ')) == " 0") << lineweight;
        EXPECT_TRUE(stipple.empty() || stipple == "LStipple 0") << stipple;
      }
    }
    EXPECT_GE(outlines, 2) << "the outlines of both letters";
  }
}

} // namespace

// The device's metafile factory: textures made from pixels, and textured triangles written
// between the records that bind and unbind the texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <utility>

#include "HxSrGL2MetafileFactory.h"
#include "MetafileTestUtil.h"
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

// Counts the triangles that cover something (the factory's empty triangle switching depth
// testing on covers nothing).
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

std::size_t indexStarting(const std::vector<std::string>& records, const std::string& prefix)
{
  const auto it =
      std::find_if(records.begin(), records.end(), [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
  return std::size_t(it - records.begin());
}

// The segments a metafile's playback meets, in order.
struct SegmentList : HxSrVisMetafilePlaybackCallback
{
  std::vector<std::array<double, 6>> segments;
  bool metafilePlayMetafile(std::uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileTriangleProc(const HxGePoint3d*) override { return true; }
  bool metafileLineProc(const HxGePoint3d* p) override
  {
    segments.push_back({p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z});
    return true;
  }
};

class MetafileFactoryTest : public ::testing::Test
{
protected:
  HxSmartPtr<HxSrGL2MetafileFactory> factory = HxRxObjectImpl<HxSrGL2MetafileFactory>::createObject();
  HxSmartPtr<Announcements> rendition = HxRxObjectImpl<Announcements>::createObject();
};

TEST_F(MetafileFactoryTest, ATextureKeepsItsPixelsRowsAndSizeOpaque)
{
  // Red, green in the first row; blue, white in the second.
  const std::uint32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
  const HxSmartPtr<HxSrVisBuiltTexture> built = factory->texture(2, 2, colors);
  ASSERT_FALSE(built.isNull());
  built->addTo(*rendition, 7);
  ASSERT_EQ(rendition->textures.count(7), 1u);
  const auto* texture = dynamic_cast<const HxSrVisTexture*>(rendition->textures[7].texture.get());
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->width(), 2u);
  ASSERT_EQ(texture->height(), 2u);
  std::vector<HxSrVisTexture::TextureColor> texels(4);
  texture->getScanline(0, 2, texels.data());
  const int expected[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(int(texels[std::size_t(i)].uint(c)), expected[i][c]) << "texel " << i << " channel " << c;

  EXPECT_TRUE(factory->texture(0, 2, colors).isNull());
  EXPECT_TRUE(factory->texture(2, 2, nullptr).isNull());
}

TEST_F(MetafileFactoryTest, TexturedTrianglesAreBoundToTheirTextureAndReadBack)
{
  const float square[] = {0, 0, 0, 4, 0, 0, 4, 0, 4, 0, 0, 0, 4, 0, 4, 0, 0, 4};
  const float uv[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  factory->begin();
  factory->setColor(0xFFFFFF, 0);
  factory->texturedTriangles(7, 6, square, uv);
  const HxSmartPtr<HxSrVisBuiltMetafile> built = factory->end();
  ASSERT_FALSE(built.isNull());
  built->addTo(*rendition, 30);
  HxSrVisMetafileContainer* container = rendition->metafiles[30].metafile.get();
  ASSERT_NE(container, nullptr);
  EXPECT_DOUBLE_EQ(built->extents().maxPoint().x, 4.0);
  EXPECT_DOUBLE_EQ(built->extents().maxPoint().z, 4.0);

  const std::vector<std::string> records = describeRecords(*container);
  const std::size_t bind = indexStarting(records, "InitTexture 7 0");
  const std::size_t unbind = indexStarting(records, "UninitTexture");
  ASSERT_LT(bind, records.size()) << ::testing::PrintToString(records);
  ASSERT_LT(unbind, records.size());
  // Between the two, the six corners drawn with the texture coordinates' array enabled.
  const std::vector<std::string> bound(records.begin() + std::ptrdiff_t(bind),
                                       records.begin() + std::ptrdiff_t(unbind));
  const std::size_t texCoords = indexStarting(bound, "EnableArray 2 ");
  ASSERT_LT(texCoords, bound.size()) << ::testing::PrintToString(records);
  EXPECT_LT(indexStarting(bound, "DrawArrays 4 0 6"), bound.size()) << ::testing::PrintToString(records);
  const HxSrVisArrayWrapper& array = container->array(std::uint32_t(std::stoul(bound[texCoords].substr(14))));
  ASSERT_EQ(array.type(), HxSrVisArrayWrapper::kTexCoords);
  ASSERT_EQ(array.count(), 12u); // u, v of six corners
  const float* written = array.dataAs<float>();
  EXPECT_TRUE(std::equal(uv, uv + 12, written));

  TriangleCount triangles;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&triangles);
  playback.play(container, false, false);
  EXPECT_EQ(triangles.count, 2) << "one quad";
}

TEST_F(MetafileFactoryTest, TexturedTrianglesNeedABuildAndTextureCoordinates)
{
  const float triangle[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float uv[] = {0, 0, 1, 0, 0, 1};
  factory->texturedTriangles(7, 3, triangle, uv);
  EXPECT_TRUE(factory->end().isNull()) << "nothing outside a build";
  factory->begin();
  factory->texturedTriangles(7, 3, triangle, nullptr);
  factory->texturedTriangles(7, 2, triangle, uv);
  factory->end()->addTo(*rendition, 31);
  // Nothing was drawn: no container, or one without a texture bound.
  HxSrVisMetafileContainer* container = rendition->metafiles[31].metafile.get();
  const std::vector<std::string> records = container ? describeRecords(*container) : std::vector<std::string>();
  EXPECT_EQ(indexStarting(records, "InitTexture"), records.size()) << ::testing::PrintToString(records);
}

// Seconds to build one metafile of a thousand texts in the typeface, and its triangles.
std::pair<double, int> thousandTexts(HxSrGL2MetafileFactory& factory, Announcements& rendition, const wchar_t* typeface,
                                     std::uint64_t id)
{
  const float position[] = {0, 0, 0}, direction[] = {1, 0, 0}, normal[] = {0, 1, 0};
  const auto start = std::chrono::steady_clock::now();
  factory.begin();
  for (int i = 0; i < 1000; ++i)
    factory.text(position, direction, normal, 1.0f, "Room 1.01", typeface);
  const HxSmartPtr<HxSrVisBuiltMetafile> built = factory.end();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  TriangleCount triangles;
  if (built) {
    built->addTo(rendition, id);
    HxSrVisMetafilePlayback playback;
    playback.setCallback(&triangles);
    playback.play(rendition.metafiles[id].metafile.get(), false, false);
  }
  return {seconds, triangles.count};
}

// A drawing's texts often name a typeface the machine lacks; each falls back to the default
// one, and the font folders must not be searched again for every text.
TEST_F(MetafileFactoryTest, TextsInAMissingTypefaceCostAboutWhatInstalledOnesCost)
{
  thousandTexts(*factory, *rendition, L"DejaVu Sans", 40); // the default atlas, made once
  const auto installed = thousandTexts(*factory, *rendition, L"DejaVu Sans", 41);
  const auto missing = thousandTexts(*factory, *rendition, L"No Such Typeface", 42);
  EXPECT_GT(missing.second, 0) << "drawn in the default typeface";
  EXPECT_EQ(missing.second, installed.second);
  EXPECT_LT(missing.first, 3 * installed.first + 0.25) << missing.first << " s against " << installed.first << " s";
}

// A text's face comes from the typeface's own font file for that face: DejaVu Sans Bold sets
// "WMW" 439 hundredths of a capital's height long, the book face 390, and its oblique face,
// which answers for italic, as the book face; a typeface the machine lacks draws in the
// default typeface's face. Each face draws from an atlas of its own.
TEST_F(MetafileFactoryTest, TextFacesDrawFromTheirTypefacesOwnFaces)
{
  const struct
  {
    unsigned face;
    double length;
  } faces[] = {{HxSrVisMetafileFactory::kRegularFace, 3.90},
               {HxSrVisMetafileFactory::kBoldFace, 4.39},
               {HxSrVisMetafileFactory::kItalicFace, 3.90},
               {HxSrVisMetafileFactory::kBoldFace | HxSrVisMetafileFactory::kItalicFace, 4.39}};
  const float position[] = {0, 0, 0}, direction[] = {1, 0, 0}, normal[] = {0, 1, 0};
  std::uint64_t id = 60;
  for (const auto& f : faces) {
    SCOPED_TRACE(f.face);
    factory->setTextFace(f.face);
    // In the typeface's own proportions: advances over the capitals' height of the outlines,
    // not of the glyphs the atlas's pixels round.
    EXPECT_NEAR(factory->textWidth(L"WMW", L"DejaVu Sans") / f.length, 1.0, 0.005);
    EXPECT_DOUBLE_EQ(factory->textWidth(L"WMW", L"No Such Typeface"), factory->textWidth(L"WMW", L"DejaVu Sans"));
    factory->begin();
    factory->setTextFace(f.face);
    factory->text(position, direction, normal, 1.0f, "WMW", L"DejaVu Sans");
    const std::size_t before = rendition->textures.size();
    factory->end()->addTo(*rendition, ++id);
    EXPECT_EQ(rendition->textures.size(), before + 1) << "an atlas of its own";
  }
  factory->begin();
  factory->end();
  EXPECT_NEAR(factory->textWidth(L"WMW", L"DejaVu Sans") / 3.90, 1.0, 0.005) << "a metafile begins regular";
}

} // namespace

// Plain line segments meeting at their ends reach the GL as shared vertices and 16-bit
// indexes; widened and patterned lines, measured along their vertices, and segments sharing
// too few ends keep a vertex an end. Either way playback meets the segments given, in order.
TEST_F(MetafileFactoryTest, PlainSegmentsShareTheirEndsAndReadBackAsGiven)
{
  // The outline of a square as four segments, and four segments apart.
  const std::vector<float> outline = {0, 0, 0, 4, 0, 0, 4, 0, 0, 4, 4, 0, 4, 4, 0, 0, 4, 0, 0, 4, 0, 0, 0, 0};
  const std::vector<float> apart = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0, 7, 0, 0};
  const struct
  {
    const char* name;
    const std::vector<float>& positions;
    std::uint8_t pattern;
    std::int32_t lineweight;
    bool shared;
  } cases[] = {
      {"plain outline", outline, 0, 0, true},
      {"patterned outline", outline, 3, 0, false},
      {"widened outline", outline, 0, 4, false},
      {"segments apart", apart, 0, 0, false},
  };
  std::uint64_t id = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    factory->begin();
    factory->setColor(0x00FF00, 0);
    factory->setLinePattern(c.pattern);
    factory->setLineweight(c.lineweight);
    factory->lines(8, c.positions.data(), nullptr);
    const HxSmartPtr<HxSrVisBuiltMetafile> built = factory->end();
    ASSERT_FALSE(built.isNull());
    built->addTo(*rendition, ++id);
    HxSrVisMetafileContainer* container = rendition->metafiles[id].metafile.get();
    ASSERT_NE(container, nullptr);
    const HxSrVisArrayWrapper* vertices = nullptr;
    const HxSrVisArrayWrapper* indexes = nullptr;
    for (std::uint32_t a = 0; a < container->numArrays(); ++a) {
      const HxSrVisArrayWrapper& array = container->array(a);
      if (array.type() == HxSrVisArrayWrapper::kVertexes && array.count() > 3)
        vertices = &array;
      if (array.type() == HxSrVisArrayWrapper::kIndexes)
        indexes = &array;
    }
    const std::vector<std::string> records = describeRecords(*container);
    ASSERT_NE(vertices, nullptr) << ::testing::PrintToString(records);
    if (c.shared) {
      EXPECT_EQ(vertices->count(), 3 * 4u) << "the square's four corners";
      ASSERT_NE(indexes, nullptr);
      EXPECT_EQ(indexes->count(), 8u);
      EXPECT_EQ(indexes->dataSize(), HxSrVisArrayWrapper::kDs16);
    } else {
      EXPECT_EQ(indexes, nullptr) << "a vertex an end";
      EXPECT_LT(indexStarting(records, "DrawArrays 1 "), records.size()) << ::testing::PrintToString(records);
    }

    SegmentList met;
    HxSrVisMetafilePlayback playback;
    playback.setCallback(&met);
    playback.play(container, false, false);
    std::vector<std::array<double, 6>> given;
    for (int s = 0; s < 4; ++s) {
      given.push_back({});
      for (int k = 0; k < 6; ++k)
        given.back()[std::size_t(k)] = c.positions[std::size_t(6 * s + k)];
    }
    EXPECT_EQ(met.segments, given);
  }
}

// Triangles of one colour under different pick markers share one draw, also triangles that
// share no corners (drawn unindexed alone): the marker array of the draw names each marker
// from its first index.
TEST_F(MetafileFactoryTest, PickMarkersSplitNoDrawAndNameTheirRanges)
{
  factory->begin();
  factory->setColor(0x808080, 0);
  for (std::uint64_t part = 0; part < 3; ++part) {
    factory->setPickMarker(100 + part);
    std::vector<float> positions, normals;
    for (int quad = 0; quad < 4; ++quad) {
      const float x = float(10 * part + quad);
      const float corners[] = {x, 0, 0, x + 1, 0, 0, x + 1, 1, 0, x, 0, 0, x + 1, 1, 0, x, 1, 0};
      const float apart[] = {x, 0, 0, x + 1, 0, 0, x + 1, 1, 0, x, 2, 0, x + 1, 3, 0, x, 3, 0};
      const float* quadCorners = part == 1 ? apart : corners;
      positions.insert(positions.end(), quadCorners, quadCorners + 18);
    }
    for (std::size_t v = 0; v < positions.size() / 3; ++v)
      normals.insert(normals.end(), {0, 0, 1});
    factory->triangles(std::uint32_t(positions.size() / 3), positions.data(), normals.data(), nullptr);
  }
  const HxSmartPtr<HxSrVisBuiltMetafile> built = factory->end();
  ASSERT_FALSE(built.isNull());
  built->addTo(*rendition, 31);
  const HxSrVisMetafileContainer& container = *rendition->metafiles[31].metafile;
  const std::vector<std::string> records = describeRecords(container);
  // The empty triangle that switches depth testing on, and one draw of the three parts.
  const auto draws = std::count_if(records.begin(), records.end(), [](const std::string& r) {
    return r.rfind("DrawElements", 0) == 0 || r.rfind("DrawArrays", 0) == 0;
  });
  EXPECT_EQ(draws, 2) << ::testing::PrintToString(records);
  const std::size_t enabled = indexStarting(records, "EnableMarkerArray 0 ");
  ASSERT_LT(enabled, records.size()) << ::testing::PrintToString(records);
  const HxSrVisArrayWrapper& array = container.array(std::uint32_t(std::stoul(records[enabled].substr(20))));
  ASSERT_EQ(array.type(), HxSrVisArrayWrapper::kMarkers);
  ASSERT_EQ(array.count(), 3u);
  for (std::uint64_t part = 0; part < 3; ++part) {
    EXPECT_EQ(array.dataAs<HxSrVisMarker>()[part].marker, 100 + part);
    EXPECT_EQ(array.dataAs<HxSrVisMarker>()[part].position, 24 * part) << "four quads of six corners a part";
  }
  EXPECT_EQ(records.back(), "SelectionMarker 0") << "the next metafile starts with no marker";
}

// A factory lives as long as its renderer: the scratch a large mesh needed goes with that
// mesh's metafile, while a small mesh's stays for the next.
TEST_F(MetafileFactoryTest, ScratchOfALargeMeshGoesWithItsMetafile)
{
  // A grid of cells x cells quads, two triangles each, their corners shared.
  const auto grid = [](int cells) {
    std::vector<float> corners;
    const auto corner = [&](int x, int y) { corners.insert(corners.end(), {float(x), float(y), 0.0f}); };
    for (int y = 0; y < cells; ++y)
      for (int x = 0; x < cells; ++x) {
        corner(x, y), corner(x + 1, y), corner(x + 1, y + 1);
        corner(x, y), corner(x + 1, y + 1), corner(x, y + 1);
      }
    return corners;
  };
  const struct
  {
    int cells;
    bool kept;
  } cases[] = {{200, false}, {4, true}};
  std::uint64_t id = 70;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cells);
    const std::vector<float> positions = grid(c.cells);
    const std::vector<float> normals = [&] {
      std::vector<float> up(positions.size(), 0.0f);
      for (std::size_t k = 2; k < up.size(); k += 3)
        up[k] = 1.0f;
      return up;
    }();
    const std::uint32_t corners = std::uint32_t(positions.size() / 3);
    factory->begin();
    factory->setColor(0x0000FF, 0);
    factory->triangles(corners, positions.data(), normals.data(), nullptr);
    const std::size_t during = factory->scratchBytes();
    const HxSmartPtr<HxSrVisBuiltMetafile> built = factory->end();
    ASSERT_FALSE(built.isNull());
    if (c.kept) {
      EXPECT_EQ(factory->scratchBytes(), during) << "kept for the next metafile";
      EXPECT_LE(during, HxSrGL2MetafileFactory::kKeptScratchBytes);
    } else {
      EXPECT_GT(during, HxSrGL2MetafileFactory::kKeptScratchBytes) << "the mesh needs the room while it is built";
      EXPECT_EQ(factory->scratchBytes(), 0u) << "let go with the metafile";
    }
    built->addTo(*rendition, ++id);
    TriangleCount triangles;
    HxSrVisMetafilePlayback playback;
    playback.setCallback(&triangles);
    playback.play(rendition->metafiles[id].metafile.get(), false, false);
    EXPECT_EQ(triangles.count, 2 * c.cells * c.cells) << "the metafile draws every triangle";
  }
}

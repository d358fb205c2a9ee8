// Rendition definitions through the graphics filer: value sequences, round trips, id
// translation and refused loads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "gs/HxGsFiler.h"
#include "persistence/HxSrVisIdMap.h"
#include "persistence/HxSrVisMetafilePersistence.h"
#include "persistence/HxSrVisRenditionDefPersistence.h"
#include "persistence/HxSrVisViewportDefPersistence.h"

namespace {

// Definitions filled with values that differ from each other and from the defaults.
HxSrVisViewParamsDef viewParams()
{
  HxSrVisViewParamsDef d;
  // The x translations run from 1 to 6, so that two matrices saved in the wrong order show.
  for (int i = 0; i < 6; ++i)
    d.matrices[i](0, 3) = i + 1;
  for (int i = 0; i < 3; ++i)
    d.axes[i] = HxGeVector3d(i, 10 + i, 20 + i);
  d.origin = HxGePoint3d(1, 2, 3);
  d.firstFlag = true;
  d.values[0] = 0.5, d.values[1] = 1.5, d.values[2] = 2.5;
  d.secondPoint = HxGePoint3d(4, 5, 6);
  d.thirdValue = 7.5;
  d.thirdFlag = true;
  d.lastValue = 8.5;
  return d;
}

HxSrVisLightDef light()
{
  HxSrVisLightDef d;
  d.type = 2;
  d.position = HxGePoint3d(1, 2, 3);
  d.direction = HxGeVector3d(0, 0, -1);
  // The quarters are exact in a float, so the values can be compared with == after a save.
  for (int i = 0; i < 12; ++i)
    d.values[i] = float(i) + 0.25f;
  d.parameters[0] = 7, d.parameters[1] = 8, d.parameters[2] = 9;
  d.flags = 0x55;
  return d;
}

HxSrVisMaterialDef material()
{
  HxSrVisMaterialDef d;
  for (int c = 0; c < 10; ++c)
    for (int h = 0; h < 2; ++h) {
      HxSrVisMaterialChannelComponent& half = d.channels[c].halves[h];
      // Channel, half and position can be read off the number: channel 3, half 1, position 2 holds
      // 312.
      for (int i = 0; i < 8; ++i)
        half.values[i] = float(c * 100 + h * 10 + i);
      // Channel 0 has no texture. Elsewhere the id is twice the channel plus the half, so channel
      // 1, half 1 gets 3, which the id map of the later tests knows, and channel 2, half 0 gets 4,
      // which it doesn't.
      half.textureId = c == 0 ? 0 : uint64_t(c * 2 + h);
      half.words[0] = uint32_t(c), half.words[1] = uint32_t(h);
    }
  return d;
}

// Saves with `save`, loads a fresh definition with `load`, saves that again: a field
// lost, swapped or read with another operation changes the second sequence.
template <class Def>
void expectRoundTrip(const Def& def, const std::function<bool(HxGsFiler&, const Def&)>& save,
                     const std::function<bool(HxGsFiler&, Def&, const HxSrVisIdMap*)>& load, const char* name)
{
  HxGsFiler first;
  EXPECT_TRUE(save(first, def));
  // The bytes go into a separate filer, so that the load starts at their beginning and the first
  // filer stays as the reference.
  HxGsFiler reader;
  reader.setBuffer(first.buffer());
  Def loaded;
  EXPECT_TRUE(load(reader, loaded, nullptr));
  // Catches a load that reads fewer values than the save wrote, even where the fields it did read
  // are right.
  EXPECT_TRUE(reader.atEnd()) << name;
  HxGsFiler second;
  save(second, loaded);
  EXPECT_EQ(second.buffer(), first.buffer()) << name;
}

HxSrVisRendition::ClientSettings clientSettings()
{
  HxSrVisRendition::ClientSettings settings;
  settings.obtained = true;
  // The five strings are "", "b", "cc", "ddd" and "eeee": different in text and in length, with
  // the empty one included.
  for (int i = 0; i < 5; ++i)
    settings.clientInfo.infoStrings[i].doSetNewBuf(std::string(size_t(i), char('a' + i)).c_str());
  settings.featureFlags = 3, settings.maxTextureSize = 2048, settings.value = 5;
  settings.maxLineWidth = 0.5f, settings.maxPointSize = 1.5f, settings.limits[0] = 6, settings.limits[1] = 7;
  return settings;
}

TEST(RenditionDefPersistence, EveryDefinitionRoundTrips)
{
  // The definition type is spelled out in these calls because the compiler can't deduce it through
  // the std::function parameters from a plain function, nor from a braced value.
  expectRoundTrip<HxSrVisRendition::ClientSettings>(clientSettings(), hxSrVisSaveClientSettings,
                                                    hxSrVisLoadClientSettings, "client settings");
  HxSrVisSurfaceDef surface;
  surface.deviceRect.m_min = {1, 2};
  // Negative numbers, here and in the colour, show whether the sign survives.
  surface.deviceRect.m_max = {-3, 4};
  surface.backgroundColor = -5, surface.flags = 6;
  expectRoundTrip<HxSrVisSurfaceDef>(surface, hxSrVisSaveSurfaceDef, hxSrVisLoadSurfaceDef, "surface");
  expectRoundTrip<HxSrVisViewParamsDef>(viewParams(), hxSrVisSaveViewParamsDef, hxSrVisLoadViewParamsDef,
                                        "view parameters");
  expectRoundTrip<HxSrVisLightDef>(light(), hxSrVisSaveLightDef, hxSrVisLoadLightDef, "light");
  HxSrVisViewportLineweightsDef weights;
  // The weights are bytes, and 250 is more than a signed byte could hold.
  weights.lineweights = {0, 1, 2, 250};
  weights.scale = 2.5;
  expectRoundTrip<HxSrVisViewportLineweightsDef>(weights, hxSrVisSaveViewportLineweightsDef,
                                                 hxSrVisLoadViewportLineweightsDef, "lineweights");
  expectRoundTrip<HxSrVisViewportLineStyleDef>({-7}, hxSrVisSaveViewportLineStyleDef, hxSrVisLoadViewportLineStyleDef,
                                               "line style");
  expectRoundTrip<HxSrVisViewportFadingDef>({70}, hxSrVisSaveViewportFadingDef, hxSrVisLoadViewportFadingDef, "fading");
  HxSrVisViewportClipDef clip;
  clip.border = true;
  clip.borderColor = 0x80FF0000;
  clip.borderWeight = -2;
  // Two polygons of 2 and 3 points make five points, so ten floats have to follow. The border
  // region below has one polygon of 4 points and eight floats.
  clip.clipRegion.counts = {2, 3};
  clip.clipRegion.points = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  clip.borderRegion.counts = {4};
  clip.borderRegion.points = {9, 8, 7, 6, 5, 4, 3, 2};
  expectRoundTrip<HxSrVisViewportClipDef>(clip, hxSrVisSaveViewportClipDef, hxSrVisLoadViewportClipDef, "clip");
  expectRoundTrip<HxSrVisLayerDef>({9}, hxSrVisSaveLayerDef, hxSrVisLoadLayerDef, "layer");
  expectRoundTrip<HxSrVisLayerProps>({10}, hxSrVisSaveLayerDefProps, hxSrVisLoadLayerDefProps, "layer props");
  HxSrVisExtentsDef extents;
  // Only the second extents are set; the others go through the round trip with their default
  // values.
  extents.extents[1] = HxGeExtents3d(HxGePoint3d(-1, -2, -3), HxGePoint3d(4, 5, 6));
  expectRoundTrip<HxSrVisExtentsDef>(extents, hxSrVisSaveExtentsDef, hxSrVisLoadExtentsDef, "extents");
  expectRoundTrip<HxSrVisViewportDef>({3, 44}, hxSrVisSaveViewportDef, hxSrVisLoadViewportDef, "viewport");
  // The two arrays differ in length and content, so exchanging them would change the bytes.
  expectRoundTrip<HxSrVisStateBranchDef>({{1, 2, 3}, {40, 41}}, hxSrVisSaveStateBranchDef, hxSrVisLoadStateBranchDef,
                                         "state branch");
  expectRoundTrip<HxSrVisMaterialDef>(material(), hxSrVisSaveMaterialDef, hxSrVisLoadMaterialDef, "material");
}

TEST(RenditionDefPersistence, LayoutsFollowTheSavedOrder)
{
  HxGsFiler filer;
  hxSrVisSaveViewParamsDef(filer, viewParams());
  // The values are read back from the same filer one by one. Reading them with the operation that
  // wrote them fixes the order and the type of each field, which a round trip alone would not
  // notice if save and load changed together.
  filer.rewind();
  double v[16];
  for (int i = 0; i < 6; ++i) {
    filer.rdMatrix3d(v);
    // Element 3 is row 0, column 3, where viewParams() put 1 to 6.
    EXPECT_EQ(v[3], i + 1);
  }
  filer.rdPoint3d(v); // the origin ahead of the axes
  EXPECT_EQ(v[2], 3);
  for (int i = 0; i < 3; ++i)
    filer.rdVector3d(v);
  EXPECT_TRUE(filer.rdBool());
  for (int i = 0; i < 3; ++i)
    filer.rdDouble();
  filer.rdPoint3d(v);
  // This flag is one that viewParams() leaves unset, and it lies between two values that are set.
  EXPECT_FALSE(filer.rdBool());
  EXPECT_EQ(filer.rdDouble(), 7.5);
  EXPECT_TRUE(filer.rdBool());
  EXPECT_EQ(filer.rdDouble(), 8.5);
  EXPECT_TRUE(filer.atEnd());

  // A light keeps its fourth value out of the eleven floats.
  HxGsFiler lightFiler;
  hxSrVisSaveLightDef(lightFiler, light());
  lightFiler.rewind();
  lightFiler.rdUInt32();
  lightFiler.rdPoint3d(v);
  lightFiler.rdVector3d(v);
  std::vector<float> floats;
  for (int i = 0; i < 11; ++i)
    floats.push_back(lightFiler.rdFloat());
  // The light's values are 0.25, 1.25, 2.25, 3.25 and so on. Position 2 still matches its index,
  // but position 3 already holds 4.25, as 3.25 is passed over.
  EXPECT_EQ(floats[2], 2.25f);
  EXPECT_EQ(floats[3], 4.25f);
  // Three parameters and the flags. Nothing follows them, so the value passed over above is not
  // stored later in the sequence either.
  for (int i = 0; i < 4; ++i)
    lightFiler.rdUInt16();
  EXPECT_TRUE(lightFiler.atEnd());
}

TEST(RenditionDefPersistence, ShadingFlagsComeBackAsSaved)
{
  // A row holds the five flag bytes to save, the one word they are packed into, and the bytes
  // expected after loading.
  struct Row
  {
    uint8_t flags[5];
    uint32_t packed;
    uint8_t loaded[5];
  } rows[] = {
      {{0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}}, // a 2D viewport stays 2D
      {{1, 0, 0, 0, 0}, 1, {1, 0, 0, 0, 0}}, // 3D, unshaded
      {{1, 1, 1, 0, 0}, 1 | 2 | 4, {1, 1, 1, 0, 0}},
      {{0x41, 0, 0, 0, 0}, 0x41, {0x41, 0, 0, 0, 0}}, // the first byte is written as it stands
      {{0x40, 0, 0, 0, 1}, 0x40 | 16, {0x40, 0, 0, 0, 1}},
      {{1, 9, 9, 9, 9}, 1 | 2 | 4 | 8 | 16, {1, 1, 1, 1, 1}},
  };
  // The first byte goes into the word unchanged, and the other four add 2, 4, 8 and 16 when they
  // are not zero. So {0x40, 0, 0, 0, 1} packs to 0x50, and the nines of the last row come back as
  // ones. Loading takes the added bits out of the first byte again: 7 gives {1, 1, 1, 0, 0}.
  for (const Row& r : rows) {
    HxSrVisViewportShadingDef def;
    std::copy(r.flags, r.flags + 5, def.flags);
    def.programId = 5, def.visualStyleId = 6, def.mode = -2;
    HxGsFiler filer;
    hxSrVisSaveViewportShadingDef(filer, def);
    filer.rewind();
    // The two 64-bit ids lie ahead of the packed word and are read only to get past them.
    filer.rdUInt64();
    filer.rdUInt64();
    EXPECT_EQ(filer.rdUInt32(), r.packed);
    filer.rewind();
    HxSrVisViewportShadingDef loaded;
    hxSrVisLoadViewportShadingDef(filer, loaded, nullptr);
    // Copied into vectors because comparing the arrays themselves would compare addresses.
    EXPECT_EQ(std::vector<uint8_t>(loaded.flags, loaded.flags + 5), std::vector<uint8_t>(r.loaded, r.loaded + 5))
        << int(r.flags[0]);
    // The mode follows the packed word and must keep its sign.
    EXPECT_EQ(loaded.mode, -2);
  }
}

class DefIds : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Ids are looked up by kind. The number 40 is entered twice, as a state branch (400) and as a
    // metafile (4000), so a lookup under the wrong kind gives a visibly wrong result.
    map->add(kIdViewport, 44, 440);
    map->add(kIdProgram, 5, 50);
    map->add(kIdVisualStyle, 6, 60);
    map->add(kIdStateBranch, 40, 400);
    map->add(kIdTexture, 3, 30);
    map->add(kIdMetafile, 40, 4000);
  }
  // Saves, then loads twice: once translating at load, once through the post-processing.
  template <class Def, class Save, class Load, class Post>
  std::vector<Def> loadBothWays(const Def& def, Save save, Load load, Post post)
  {
    // One saved sequence serves both loads, and the filer has to be rewound before each. The first
    // result was translated through the map given to the load. The second was loaded with a null
    // map, which leaves the ids as saved, and translated by the post-processing. Callers loop over
    // both and expect the same of them.
    HxGsFiler filer;
    save(filer, def);
    std::vector<Def> out(2);
    filer.rewind();
    load(filer, out[0], map.get());
    filer.rewind();
    load(filer, out[1], nullptr);
    post(out[1], *map);
    return out;
  }
  // The test framework builds the fixture anew for each test, so entries never carry over from one
  // test to another.
  HxSmartPtr<HxSrVisIdMap> map = HxSrVisIdMap::createObject();
};

TEST_F(DefIds, IdsAreTranslatedAtLoadOrAfterwards)
{
  // The 1 is the flags value and 44 the viewport id, which the map turns into 440.
  for (const HxSrVisViewportDef& d : loadBothWays(HxSrVisViewportDef{1, 44}, hxSrVisSaveViewportDef,
                                                  hxSrVisLoadViewportDef, hxSrVisLoadPostprocessViewportDef))
    EXPECT_EQ(d.viewportId, 440u);
  HxSrVisViewportShadingDef shading;
  shading.programId = 5, shading.visualStyleId = 7; // 7 has no entry and keeps its value
  for (const auto& d : loadBothWays(shading, hxSrVisSaveViewportShadingDef, hxSrVisLoadViewportShadingDef,
                                    hxSrVisLoadPostprocessViewportShadingDef)) {
    EXPECT_EQ(d.programId, 50u);
    EXPECT_EQ(d.visualStyleId, 7u);
  }
  for (const auto& d : loadBothWays(HxSrVisStateBranchDef{{40}, {40, 41}}, hxSrVisSaveStateBranchDef,
                                    hxSrVisLoadStateBranchDef, hxSrVisLoadPostprocessStateBranchDef)) {
    // The marker 40 equals an id that has an entry and still stays 40, while the child id 40
    // becomes 400. The child 41 has no entry and keeps its value.
    EXPECT_EQ(d.markers, std::vector<uint64_t>{40}); // only the second array holds ids
    EXPECT_EQ(d.childIds, (std::vector<uint64_t>{400, 41}));
  }
  for (const auto& d :
       loadBothWays(material(), hxSrVisSaveMaterialDef, hxSrVisLoadMaterialDef, hxSrVisLoadPostprocessMaterialDef)) {
    EXPECT_EQ(d.channels[0].halves[0].textureId, 0u);  // no texture stays none
    EXPECT_EQ(d.channels[1].halves[1].textureId, 30u); // 3 has an entry
    EXPECT_EQ(d.channels[2].halves[0].textureId, 4u);  // 4 has none
  }
}

// Values that the map would translate, were they read as ids.
TEST_F(DefIds, DefinitionsWithoutIdsComeThroughTheMapUnchanged)
{
  // Takes any definition with its three functions and compares bytes: the definition is saved once
  // as the reference, then loaded both ways and saved again. A field wrongly looked up in the map
  // would change those bytes.
  auto expectUnchanged = [&](const auto& def, auto save, auto load, auto post, const char* name) {
    HxGsFiler original;
    save(original, def);
    for (const auto& loaded : loadBothWays(def, save, load, post)) {
      HxGsFiler again;
      save(again, loaded);
      EXPECT_EQ(again.buffer(), original.buffer()) << name;
    }
  };
  HxSrVisSurfaceDef surface;
  // 44, 5 and 40 are keys of the map, which is why they recur in the definitions below.
  surface.backgroundColor = 44, surface.flags = 5;
  expectUnchanged(surface, hxSrVisSaveSurfaceDef, hxSrVisLoadSurfaceDef, hxSrVisLoadPostprocessSurfaceDef, "surface");
  expectUnchanged(viewParams(), hxSrVisSaveViewParamsDef, hxSrVisLoadViewParamsDef, hxSrVisLoadPostprocessViewParamsDef,
                  "view parameters");
  expectUnchanged(HxSrVisViewportLineStyleDef{44}, hxSrVisSaveViewportLineStyleDef, hxSrVisLoadViewportLineStyleDef,
                  hxSrVisLoadPostprocessViewportLineStyleDef, "line style");
  expectUnchanged(HxSrVisViewportFadingDef{40}, hxSrVisSaveViewportFadingDef, hxSrVisLoadViewportFadingDef,
                  hxSrVisLoadPostprocessViewportFadingDef, "fading");
  expectUnchanged(HxSrVisViewportLineweightsDef{{44, 5}, 6}, hxSrVisSaveViewportLineweightsDef,
                  hxSrVisLoadViewportLineweightsDef, hxSrVisLoadPostprocessViewportLineweightsDef, "lineweights");
  HxSrVisViewportClipDef clip;
  clip.borderColor = 44, clip.borderWeight = 5;
  clip.clipRegion.counts = {3};
  // Three points for the count of 3, with 44 and 40 among the coordinates.
  clip.clipRegion.points = {0, 0, 44, 0, 0, 40};
  clip.borderRegion.counts = {2};
  clip.borderRegion.points = {1, 1, 40, 40};
  expectUnchanged(clip, hxSrVisSaveViewportClipDef, hxSrVisLoadViewportClipDef, hxSrVisLoadPostprocessViewportClipDef,
                  "clip");
  // Starts from the filled light and overwrites two fields with numbers that the map knows.
  HxSrVisLightDef lit = light();
  lit.type = 44, lit.flags = 40;
  expectUnchanged(lit, hxSrVisSaveLightDef, hxSrVisLoadLightDef, hxSrVisLoadPostprocessLightDef, "light");
  expectUnchanged(HxSrVisLayerDef{44}, hxSrVisSaveLayerDef, hxSrVisLoadLayerDef, hxSrVisLoadPostprocessLayerDef,
                  "layer");
}

TEST(RenditionDefPersistence, ClientSettingsLoadGivesEachStringABufferOfItsOwn)
{
  // Settings whose strings share their buffers with a copy taken before the load.
  HxSrVisRendition::ClientSettings settings;
  for (HxSrVisInfoString& s : settings.clientInfo.infoStrings)
    s.doSetNewBuf("old");
  // The copy shares the string buffers with the settings, so a load that wrote into them in place
  // would change the copy as well.
  const HxSrVisRendition::ClientSettings before = settings;
  HxGsFiler filer;
  hxSrVisSaveClientSettings(filer, clientSettings());
  filer.rewind();
  // Loads over settings that already hold text. ASSERT stops the test here, because the
  // comparisons below mean nothing after a failed load.
  ASSERT_TRUE(hxSrVisLoadClientSettings(filer, settings, nullptr));
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(settings.clientInfo.infoStrings[i].c_str(), std::string(size_t(i), char('a' + i)).c_str()) << i;
    // The earlier holder must still read "old" after the other one was loaded.
    EXPECT_STREQ(before.clientInfo.infoStrings[i].c_str(), "old") << i;
  }
  EXPECT_TRUE(settings.clientInfo.infoStrings[0].isEmpty()); // saved empty, loaded without text
  EXPECT_EQ(settings.limits[1], 7u);

  // Strings never set are written as empty ones.
  HxGsFiler blank;
  hxSrVisSaveClientSettings(blank, HxSrVisRendition::ClientSettings());
  blank.rewind();
  // Steps over the flag that comes before the five strings.
  blank.rdBool();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(blank.rdAnsiString().getLength(), 0) << i;
}

TEST_F(DefIds, ViewportDataKeepsEveryPartAndTranslatesItsViewportAndStyleIds)
{
  // Fills the parts of a viewport with distinct values, so that a part that is skipped or read in
  // the wrong place shows up in its own check.
  HxSrVisViewportData data;
  data.def = {0x9, 44};
  data.viewParams.origin = HxGePoint3d(1, 2, 3);
  data.lineStyle.lineStyle = 0x01020304;
  data.fading.fading = 0x7f;
  data.lineweights.lineweights = {1, 2, 3};
  data.lineweights.scale = 0.5;
  data.shading.programId = 5;
  data.shading.visualStyleId = 6;
  // Only the clip flag is set. The border flag stays false although the border region has points,
  // and the region must be kept all the same.
  data.clip.clip = true;
  data.clip.clipRegion.counts = {3};
  data.clip.clipRegion.points = {0, 0, 1, 0, 0, 1};
  data.clip.borderRegion.counts = {2};
  data.clip.borderRegion.points = {5, 5, 6, 6};
  for (const HxSrVisViewportData& d :
       loadBothWays(data, hxSrVisSaveViewportData, hxSrVisLoadViewportData, hxSrVisLoadPostprocessViewportData)) {
    EXPECT_EQ(d.def.flags, 0x9);
    EXPECT_EQ(d.def.viewportId, 440u);
    EXPECT_TRUE(d.viewParams.origin.isEqualTo(HxGePoint3d(1, 2, 3)));
    EXPECT_EQ(d.lineStyle.lineStyle, 0x01020304);
    EXPECT_EQ(d.fading.fading, 0x7f);
    EXPECT_EQ(d.lineweights.lineweights, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(d.lineweights.scale, 0.5);
    EXPECT_EQ(d.shading.programId, 50u);
    // The style id 6 has an entry here and becomes 60, unlike the 7 of the earlier test.
    EXPECT_EQ(d.shading.visualStyleId, 60u);
    EXPECT_TRUE(d.clip.clip);
    EXPECT_FALSE(d.clip.border);
    EXPECT_EQ(d.clip.clipRegion.counts, data.clip.clipRegion.counts);
    EXPECT_EQ(d.clip.clipRegion.points, data.clip.clipRegion.points);
    EXPECT_EQ(d.clip.borderRegion.counts, data.clip.borderRegion.counts);
    EXPECT_EQ(d.clip.borderRegion.points, data.clip.borderRegion.points);
  }
}

// Loading replaces both regions a definition held; a reset region holds the kit's shared
// empty arrays and leaves the buffers it shared to their other holders.
TEST(RenditionDefPersistence, ALoadedClipReplacesTheRegionsItsDefinitionHeld)
{
  HxSrVisViewportClipDef saved;
  // Only the clip region is filled. The border region is saved empty, and that is what has to
  // clear the one held by the target.
  saved.clipRegion.counts = {3};
  saved.clipRegion.points = {0, 0, 1, 0, 0, 1};
  HxGsFiler filer;
  ASSERT_TRUE(hxSrVisSaveViewportClipDef(filer, saved));
  HxSrVisViewportClipDef held;
  held.clipRegion.counts = {2};
  held.clipRegion.points = {7, 7, 8, 8};
  // Both regions of the target now share their buffers, and the copy below is a further holder of
  // them.
  held.borderRegion = held.clipRegion;
  const HxSrVisViewportRegionDef kept = held.borderRegion;
  HxGsFiler reader;
  reader.setBuffer(filer.buffer());
  ASSERT_TRUE(hxSrVisLoadViewportClipDef(reader, held, nullptr));
  EXPECT_EQ(held.clipRegion.counts, saved.clipRegion.counts);
  EXPECT_EQ(held.clipRegion.points, saved.clipRegion.points);
  EXPECT_TRUE(held.borderRegion.empty());
  EXPECT_TRUE(held.borderRegion.points.empty());
  // Equal addresses show that the region went back to the common empty array and did not keep an
  // emptied buffer of its own.
  EXPECT_EQ(held.borderRegion.points.getPtr(), HxArray<float>().getPtr()) << "the shared empty buffer";
  EXPECT_EQ(kept.points, (HxArray<float>{7, 7, 8, 8})) << "the other holder keeps its polygons";
}

TEST_F(DefIds, AMetafileDefinitionCreatesItsContainerAndTranslatesItsRecords)
{
  HxSrVisMetafileDef def;
  def.metafile = HxSmartPtr<HxSrVisMetafileContainer>(new HxSrVisMetafileContainer);
  // Set so that the container's own data is checked beside its records.
  def.metafile->setDisplayFlags(0x21);
  {
    StreamBuilder b(*def.metafile);
    // The record names metafile 40, which must become 4000. A result of 400 would mean that it was
    // looked up as a state branch.
    b.type(kMrMetafile).put(uint64_t(40));
  }
  def.extents = HxGeExtents3d(HxGePoint3d(0, 0, 0), HxGePoint3d(1, 2, 3));
  // The map knows 44 only as a viewport id, so the definition's id must be translated as that kind
  // to become 440.
  def.id = 44;
  for (const HxSrVisMetafileDef& d :
       loadBothWays(def, hxSrVisSaveMetafileDef, hxSrVisLoadMetafileDef, hxSrVisLoadPostprocessMetafileDef)) {
    ASSERT_TRUE(d.metafile);
    // The load makes a container of its own and does not hand back the one that was saved.
    EXPECT_NE(d.metafile.get(), def.metafile.get());
    EXPECT_EQ(d.metafile->displayFlags(), 0x21);
    EXPECT_EQ(describeRecords(*d.metafile), std::vector<std::string>{"Metafile 4000"});
    EXPECT_EQ(d.extents.maxPoint(), HxGePoint3d(1, 2, 3));
    EXPECT_EQ(d.id, 440u);
  }
  // Empty extents and an empty holder stay empty through a save and a load.
  HxGsFiler filer;
  hxSrVisSaveMetafileDef(filer, HxSrVisMetafileDef());
  filer.rewind();
  HxSrVisMetafileDef loaded;
  hxSrVisLoadMetafileDef(filer, loaded, nullptr);
  // Even a definition saved without a container gets one on loading, with no data in it.
  ASSERT_TRUE(loaded.metafile);
  EXPECT_EQ(loaded.metafile->size(), 0u);
  EXPECT_FALSE(loaded.extents.isValidExtents());
}

TEST(RenditionDefPersistence, ARefusedLoadLeavesTheDefinitionAsItWas)
{
  const HxSrVisLightDef original = light();
  HxGsFiler full;
  hxSrVisSaveLightDef(full, original);
  // The sequence is cut to nothing, to one byte, to half, and to one byte short. The last cut
  // matters most: nearly every field has been read by the time the load fails.
  for (size_t cut : {size_t(0), size_t(1), full.buffer().size() / 2, full.buffer().size() - 1}) {
    HxGsFiler filer;
    filer.setBuffer(std::vector<uint8_t>(full.buffer().begin(), full.buffer().begin() + long(cut)));
    HxSrVisLightDef def = original;
    // Differs from the saved type of 2, so a load that stored fields before it failed would show.
    def.type = 99;
    EXPECT_NE(thrownCode([&] { hxSrVisLoadLightDef(filer, def, nullptr); }), -1L) << cut;
    EXPECT_EQ(def.type, 99u) << cut;
  }
  // A sequence of other types is refused as well.
  HxGsFiler other;
  hxSrVisSaveSurfaceDef(other, HxSrVisSurfaceDef());
  other.rewind();
  // Filled beforehand, so that the refused load has something it could have overwritten.
  HxSrVisStateBranchDef branch{{1}, {2}};
  // The bytes are complete this time, but they were written as a surface, and reading them as a
  // state branch has to throw.
  EXPECT_NE(thrownCode([&] { hxSrVisLoadStateBranchDef(other, branch, nullptr); }), -1L);
  EXPECT_EQ(branch.childIds, std::vector<uint64_t>{2});
}

} // namespace

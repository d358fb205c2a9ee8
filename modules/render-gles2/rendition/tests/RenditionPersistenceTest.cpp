// Saving and loading the rendition's state: byte-identical round trips, and damaged
// streams refused without touching the rendition.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "RenditionTestUtil.h"
#include "gs/HxGsFiler.h"
#include "persistence/HxSrVisIdMap.h"
#include "state/HxSrRndRenderSettings.h"
#include "streams/HxSrRndSgStream.h"

namespace {
// Returns a copy of the bytes, so callers can compare two saves after the filer is gone. The check
// is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value; after a
// failed save the test goes on with whatever was written.
std::vector<uint8_t> saved(const HxSrRndBaseLocalRendition& rendition)
{
  HxGsFiler filer;
  EXPECT_TRUE(rendition.saveRenditionState(filer));
  return filer.buffer();
}

// Takes the bytes by value, so a caller's vector survives for later comparison. Each call builds a
// new id map, which keeps one load from seeing ids of another. The result is returned unchecked
// because several tests expect a refusal.
bool load(HxSrRndBaseLocalRendition& rendition, std::vector<uint8_t> bytes)
{
  HxGsFiler filer;
  filer.setBuffer(std::move(bytes));
  HxSmartPtr<HxSrVisIdMap> idMap = HxSrVisIdMap::createObject();
  return rendition.loadRenditionState(filer, *idMap);
}

// A clipped and bordered viewport: a triangle and a square as two loops.
HxSrVisViewportClipDef clip()
{
  HxSrVisViewportClipDef clip;
  clip.clip = true;
  clip.border = true;
  clip.borderColor = 0xFF102030;
  clip.borderWeight = 3;
  // Each count is the number of points in one loop, and the coordinates follow flat as x, y pairs.
  // Counts 3 and 4 need 7 points, so 14 numbers: the first 6 are the triangle, the other 8 the
  // square. Change the two vectors together.
  clip.clipRegion.counts = {3, 4};
  clip.clipRegion.points = {0, 0, 4, 0, 0, 4, 5, 5, 7, 5, 7, 7, 5, 7};
  clip.borderRegion.counts = {4};
  clip.borderRegion.points = {1, 1, 6, 1, 6, 6, 1, 6};
  return clip;
}

// A state with two viewports (one clipped), lists with codes and metafiles, a style and a layer.
struct SavedScene : ScriptedRendition
{
  SavedScene()
  {
    // Viewport 10 lists two metafiles and viewport 20 one; the play count in the round-trip test
    // depends on these three entries. The script must run first, as the calls below address the
    // viewports by id.
    run("viewport+ 10\nviewport+ 20\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102\nlist 10 0 100 101\nlist 20 0 102");
    HxSrVisViewportShadingDef shading;
    for (uint8_t& s : shading.flags)
      s = 1;
    shading.mode = 0x00336699;
    rendition.onViewportShadingModified(10, shading);
    // A load sets every shading switch, so a repeatable save starts with them set.
    shading.mode = 0x00ffffff;
    rendition.onViewportShadingModified(20, shading);
    rendition.onViewportClipModified(20, clip());
    HxSrVisVisualStyle style;
    // One integer and one boolean property, so a style with two value types goes through the
    // stream.
    style.property(0).set(int32_t(2), true);
    style.property(28).set(false, true);
    rendition.onVisualStyleAdded(7, style);
    rendition.onLayerAdded(3, HxSrVisLayerDef{1});
  }
};
} // namespace

// Switches 0 and 3 are set by hand over the state SavedScene gave viewport 10. After the load each
// switch reads 1, while the mode value comes back as it was saved.
TEST(RenditionPersistence, ALoadedViewportHasEveryShadingSwitchOn)
{
  SavedScene scene;
  HxSrVisViewportShadingDef shading;
  shading.flags[0] = 1;
  shading.flags[3] = 1;
  shading.mode = 0x00336699;
  scene.rendition.onViewportShadingModified(10, shading);
  LoggingRendition copy;
  copy.setupClientContext(nullptr, nullptr);
  ASSERT_TRUE(load(copy, saved(scene.rendition)));
  ASSERT_EQ(copy.viewports().size(), 2u);
  for (uint8_t s : copy.viewports()[0]->shading.flags)
    EXPECT_EQ(s, 1);
  EXPECT_EQ(copy.viewports()[0]->shading.mode, 0x00336699);
}

TEST(RenditionPersistence, SaveLoadSaveRepeatsTheBytes)
{
  SavedScene scene;
  std::vector<uint8_t> first = saved(scene.rendition);

  LoggingRendition copy;
  copy.setupClientContext(nullptr, nullptr);
  ASSERT_TRUE(load(copy, first));
  std::vector<uint8_t> second = saved(copy);
  // The sizes must match before the loop, which indexes both vectors by the length of the first.
  // Comparing byte by byte reports the offset of the first difference.
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(second[i], first[i]) << "at " << i;
  // Equal bytes alone would not reveal a field that saving leaves out, since both saves would lack
  // it. From here on the loaded objects are compared with the values the scene was built from.
  ASSERT_EQ(copy.viewports().size(), 2u);
  EXPECT_EQ(copy.metafiles().size(), 3u);
  EXPECT_EQ(copy.viewports()[0]->renderSettings->renderMode(), 2); // shading switches 1, 1, ...
  const HxSrVisViewportClipDef& loadedClip = copy.viewports()[1]->clip;
  EXPECT_TRUE(loadedClip.clip && loadedClip.border);
  EXPECT_EQ(loadedClip.borderColor, clip().borderColor);
  EXPECT_EQ(loadedClip.borderWeight, 3);
  EXPECT_EQ(loadedClip.clipRegion.counts, clip().clipRegion.counts);
  EXPECT_EQ(loadedClip.clipRegion.points, clip().clipRegion.points);
  EXPECT_EQ(loadedClip.borderRegion.counts, clip().borderRegion.counts);
  EXPECT_EQ(loadedClip.borderRegion.points, clip().borderRegion.points);
  EXPECT_FALSE(copy.viewports()[0]->clip.clip || copy.viewports()[0]->clip.border) << "the other viewport has none";
  ASSERT_EQ(copy.visualStyles().styles().size(), 1u);
  EXPECT_EQ(copy.visualStyles().styles()[0].first, 7u);
  // The loaded list names the loaded containers: presenting plays them.
  copy.attach(nullptr);
  // Cleared after attach, so the count below covers just the device update: two plays for viewport
  // 10 and one for viewport 20.
  copy.log.clear();
  HxRenderHarnessClient client(8, 8);
  copy.onDeviceUpdateBegin(&client);
  copy.onDeviceUpdateEnd(&client, true);
  EXPECT_EQ(std::count(copy.log.begin(), copy.log.end(), "play -1"), 3);
  // Loaded metafiles can enter scene graphs as the device's can.
  copy.metafiles().forEach([](const HxSrRndContainerRegistry::Entry& entry) {
    EXPECT_NE(dynamic_cast<const HxSrRndSgStream*>(entry.container), nullptr) << entry.id;
  });
}

TEST(RenditionPersistence, ListCodesAreCheckedAndRemapped)
{
  // Highlighting and branch codes are dropped on load; a code whose operands run past the
  // end of the list refuses the stream.
  LoggingRendition source;
  source.setupClientContext(nullptr, nullptr);
  HxRenderHarnessClient client(8, 8);
  HxRenderHarnessScriptedDevice device(source, client, false);
  device.run("viewport+ 10\nmetafile+ 100");
  // Traced through the load: the leading 1 becomes 0, 100 becomes the container pointer, and 2, 7,
  // 55 become 0. The pairs 5, 1 and 6, 1 stay. The 1 after 5 is an operand, so it survives
  // although a 1 in code position is cleared. The list keeps its ten words.
  const uint64_t list[] = {1, 100, 2, 7, 55, 5, 1, 100, 6, 1};
  source.onMetafileOrderChanged(10, 0, 0, 0, list, 10);
  LoggingRendition copy;
  copy.setupClientContext(nullptr, nullptr);
  ASSERT_TRUE(load(copy, saved(source)));
  const OverlayRef* ref = copy.viewports()[0]->overlayRefs.at(0).get();
  std::vector<uint64_t> words(ref->metafileList, ref->metafileList + ref->metafileCount);
  // Ids are replaced by pointers belonging to the loading rendition, so the expected word can be
  // computed only after the load, from the copy itself.
  uint64_t container = uint64_t(reinterpret_cast<uintptr_t>(copy.metafileIdToMetafilePtr(100)->container));
  EXPECT_EQ(words, (std::vector<uint64_t>{0, container, 0, 0, 0, 5, 1, container, 6, 1}));

  // Code 3 is followed by just two words, fewer than it needs, so its operands would run past the
  // end.
  const uint64_t truncated[] = {100, 3, 0, 0};
  source.onMetafileOrderChanged(10, 0, 0, 10, truncated, 4);
  LoggingRendition refused;
  refused.setupClientContext(nullptr, nullptr);
  std::vector<uint8_t> before = saved(refused);
  EXPECT_FALSE(load(refused, saved(source)));
  EXPECT_EQ(saved(refused), before);
}

TEST(RenditionPersistence, DamagedStreamsChangeNothing)
{
  SavedScene scene;
  const std::vector<uint8_t> good = saved(scene.rendition);
  auto fresh = [] {
    auto rendition = std::make_unique<LoggingRendition>();
    rendition->setupClientContext(nullptr, nullptr);
    // Gives the target a layer of its own, with an id the scene does not use, so a load that
    // cleared or partly replaced the state before failing would change the saved bytes.
    rendition->onLayerAdded(9, HxSrVisLayerDef{0});
    return rendition;
  };
  std::unique_ptr<LoggingRendition> target = fresh();
  const std::vector<uint8_t> before = saved(*target);

  std::vector<std::vector<uint8_t>> damaged;
  for (size_t cut : {size_t(0), size_t(1), good.size() / 3, good.size() / 2, good.size() - 1})
    damaged.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(cut));
  // The fixed seed yields the same 300 streams on every run, so a failure can be repeated.
  std::mt19937 random(12);
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> bytes = good;
    // One to four bit flips per stream. Two may hit the same bit and cancel out, leaving an intact
    // stream that loads; the loop below allows for that.
    for (int flips = 1 + int(random() % 4); flips; --flips)
      bytes[random() % bytes.size()] ^= uint8_t(1u << (random() % 8));
    damaged.push_back(std::move(bytes));
  }
  // Refused streams share one target, so a trace left by any of them shows in the next comparison.
  // After a successful load, fresh() restores the state that the baseline bytes describe.
  for (const std::vector<uint8_t>& bytes : damaged) {
    if (load(*target, bytes)) {
      target = fresh(); // a flip the format cannot see (inside a float, say) loads: start over
      continue;
    }
    ASSERT_EQ(saved(*target), before);
  }
}

TEST(RenditionPersistence, EmptyRenditionAndWrongTag)
{
  LoggingRendition empty;
  empty.setupClientContext(nullptr, nullptr);
  std::vector<uint8_t> bytes = saved(empty);
  LoggingRendition copy;
  copy.setupClientContext(nullptr, nullptr);
  ASSERT_TRUE(load(copy, bytes));
  // An empty state must also repeat its bytes, not merely load.
  EXPECT_EQ(saved(copy), bytes);
  HxGsFiler wrongTag;
  wrongTag.wrUInt8(77);
  EXPECT_FALSE(load(copy, wrongTag.buffer()));
}

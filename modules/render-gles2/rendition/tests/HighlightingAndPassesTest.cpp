// Highlighting styles, the second highlighting pass, list passes and the sorted pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <cstring>

#include "RenditionTestUtil.h"
#include "format/HxSrVisMetaRecType.h"
#include "format/HxSrVisFlatMetafileContainer.h"

using Log = std::vector<std::string>;

TEST(HighlightingStyles, FallbackStyleWhenTheDeviceHasNone)
{
  ScriptedRendition r;
  r.run("update");
  const auto& styles = r.rendition.highlightingStyles();
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_TRUE(styles[0].activated);
  EXPECT_EQ(styles[0].styles[0].passFlags, 27u);
  EXPECT_EQ(styles[0].styles[1].passFlags, 0x300u) << "lines and faces of the first pass fade";
  EXPECT_TRUE(r.rendition.mfSwitchSelectionStyle(0, HxSrRndBaseLocalRendition::kSwitchAlways));
  EXPECT_FALSE(r.rendition.mfSwitchSelectionStyle(0, HxSrRndBaseLocalRendition::kSwitchToOther))
      << "the index in force";
  EXPECT_THROW(r.rendition.activateHighlightingStyle(3, nullptr), HxError);
}

// Settings of render mode 4 followed, for passes of `type`, by two passes with the given ids, the
// first filtering on visible metafiles marked 0x4.
HxSrRndRenderSettings::Ptr twoPassChain(uint32_t type, uint16_t firstId, uint16_t secondId)
{
  auto settings = std::make_shared<HxSrRndRenderSettings>(4, kRSReactorsSkip);
  auto first = std::make_shared<HxSrRndRenderSettings>(7, kRSReactorsSkip);
  first->setPassId(firstId);
  first->setIntValue(HxSrRndRenderSettings::kMetafilesFilter, 0x5);
  auto second = std::make_shared<HxSrRndRenderSettings>(7, kRSReactorsSkip);
  second->setPassId(secondId);
  first->setNextPass(type, second, kRSReactorsSkip);
  settings->setNextPass(type, first, kRSReactorsSkip);
  return settings;
}

TEST(HighlightingStyles, StyleSettingsFollowTheSettingsInForce)
{
  ScriptedRendition r;
  r.run("update");
  HxSrVisSelectionStyle given;
  given.subStyles[0].lineFlags = 0x21; // edges as silhouettes
  r.rendition.activateHighlightingStyle(0, &given);
  const HxSrRndHighlightingStyle& style = r.rendition.highlightingStyles()[0].styles[0];
  constexpr uint32_t kIsolines = 6, kSilhouettes = 8, kDrawLighting = 13;
  auto base = std::make_shared<HxSrRndRenderSettings>(4, kRSReactorsSkip);
  const bool lit = base->option(kDrawLighting);
  base->setOption(kIsolines, true);
  base->setOption(kDrawLighting, !lit);
  r.rendition.useRenderStates(base);
  const HxSrRndRenderSettings::Ptr first = r.rendition.highlightingStyleSettings(style);
  EXPECT_FALSE(first->option(kIsolines)) << "silhouettes replace the isolines";
  EXPECT_TRUE(first->option(kSilhouettes));
  EXPECT_EQ(first->option(kDrawLighting), !lit) << "the rest is copied from the settings in force";
  EXPECT_EQ(r.rendition.highlightingStyleSettings(style), first) << "kept while the base stays";

  auto other = std::make_shared<HxSrRndRenderSettings>(4, kRSReactorsSkip);
  r.rendition.useRenderStates(other);
  const HxSrRndRenderSettings::Ptr second = r.rendition.highlightingStyleSettings(style);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->option(kDrawLighting), lit);
  r.rendition.activateHighlightingStyle(0, &given);
  EXPECT_FALSE(r.rendition.highlightingStyles()[0].styles[0].settings) << "a new style drops them";

  // Silhouettes are drawn by a by-object pass of the style's settings; the pass flags say so.
  r.rendition.useRenderStates(other);
  for (uint32_t lineFlags : {0x21u, 0x1u, 0x21u}) {
    given.subStyles[0].lineFlags = lineFlags;
    r.rendition.activateHighlightingStyle(0, &given);
    const HxSrRndHighlightingStyle& made = r.rendition.highlightingStyles()[0].styles[0];
    const bool silhouettes = lineFlags & 0x20;
    EXPECT_EQ(bool(r.rendition.highlightingStyleSettings(made)->nextPass(HxSrRndRenderSettings::kMultiPassByObject)),
              silhouettes);
    EXPECT_EQ(bool(made.passFlags & HxSrRndHighlightingStyle::kByObjectChain), silhouettes) << lineFlags;
  }
}

TEST(HighlightingPasses, HighlightedMetafilesArePlayedAgainInTheSecondPass)
{
  ScriptedRendition r;
  r.run("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102\nlist 10 0 100 101 102");
  r.rendition.onMetafileHighlightingChanged(101, true);
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "play 101 highlighted", "play 102",
                                  "play 101 highlighted", "clear", "blit 0"}));
  EXPECT_TRUE(r.rendition.highlightingRecorder().displayStream.empty()) << "the pass was finalized";
}

TEST(ListPasses, RecordedMetafilesArePlayedUnderEachPassOfTheChain)
{
  ScriptedRendition r;
  r.rendition.useRenderStates(twoPassChain(HxSrRndRenderSettings::kMultiPassByList, 4, 5));
  r.run("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nlist 10 0 100 101");
  r.device.container(101)->setDisplayFlags(0x5);
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "play 101", "play 101 pass 4",
                                  "play 101 pass 5", "clear", "blit 0"}));
  EXPECT_EQ(r.rendition.states.top(), r.rendition.states.base()) << "every pass was popped";
}

// A by-object chain replays each metafile its filter takes at once, once per pass, after
// drawing it under the state itself; the others are drawn as usual.
TEST(ByObjectPasses, MetafilesTheFilterTakesAreDrawnAgainUnderEachPass)
{
  ScriptedRendition r;
  auto settings = twoPassChain(HxSrRndRenderSettings::kMultiPassByObject, 7, 8);
  r.rendition.useRenderStates(settings);
  r.run("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102\nlist 10 0 100 101 102");
  r.device.container(101)->setDisplayFlags(0x5);
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "play 101", "play 101 pass 7",
                                  "play 101 pass 8", "play 102", "clear", "blit 0"}));
  EXPECT_EQ(r.rendition.states.top(), r.rendition.states.base()) << "every pass was popped";
  EXPECT_EQ(r.rendition.states.modeBits & 3, 2) << "after the passes";

  // Settings with a pass id of their own carry the filter.
  settings->setPassId(3);
  settings->setIntValue(HxSrRndRenderSettings::kMetafilesFilter, 0x1);
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "play 100 pass 7", "play 100 pass 8",
                                  "play 101", "play 101 pass 7", "play 101 pass 8", "play 102", "play 102 pass 7",
                                  "play 102 pass 8", "clear", "blit 0"}));
}

// The list-pass recorder holds the chain from the metafile that approves it until one whose
// display flags the filter does not take, or a state that is itself a pass.
TEST(ByObjectPasses, TheChainIsHeldWhileTheMetafilesFlagsApproveIt)
{
  using Pass = HxSrRndBaseLocalRendition::MetafileRenderPass;
  ScriptedRendition r;
  auto settings = twoPassChain(HxSrRndRenderSettings::kMultiPassByObject, 7, 8);
  r.rendition.useRenderStates(settings);
  r.run("metafile+ 100\nmetafile+ 101\nmetafile+ 102");
  r.device.container(101)->setDisplayFlags(0x5);
  r.device.container(102)->setDisplayFlags(0x7);
  const Pass& pass = r.rendition.listPassRecorder();
  struct Step
  {
    uint64_t metafile;
    uint16_t statePassId;
    bool held;
  };
  for (const Step& step :
       {Step{101, 0, true}, Step{102, 0, true}, Step{100, 0, false}, Step{101, 0, true}, Step{101, 9, false}}) {
    r.rendition.baseState.passId = step.statePassId;
    r.rendition.presentOne(r.device.container(step.metafile));
    SCOPED_TRACE(testing::Message() << "metafile " << step.metafile << " under pass " << step.statePassId);
    EXPECT_EQ(pass.lastDisplayFlags, r.device.container(step.metafile)->displayFlags());
    EXPECT_EQ(bool(pass.flags & Pass::kByObjectSettingsHeld), step.held);
    EXPECT_EQ(pass.byObjectSettings, step.held ? settings : nullptr);
    EXPECT_EQ(bool(r.rendition.baseState.flags & HxSrRndRenderState::kByObjectApproved), step.metafile != 100)
        << "the approval follows the flags, a pass or not";
  }
  EXPECT_EQ(r.rendition.states.top(), r.rendition.states.base()) << "every pass was popped";
}

// A composite metafile (display flag 0x1000) goes through its passes part by part, in the
// order of the parts' addresses, each part drawn alone under the state in force and then under
// each pass.
TEST(ByObjectPasses, ACompositeMetafileIsSplitIntoItsParts)
{
  ScriptedRendition r;
  auto settings = std::make_shared<HxSrRndRenderSettings>(4, kRSReactorsSkip);
  auto pass = std::make_shared<HxSrRndRenderSettings>(7, kRSReactorsSkip);
  pass->setPassId(7);
  settings->setNextPass(HxSrRndRenderSettings::kMultiPassByObject, pass, kRSReactorsSkip);
  r.rendition.useRenderStates(settings);
  r.run("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102\nlist 10 0 100");
  HxSrVisMetafileContainer& composite = *r.device.container(100);
  composite.setDisplayFlags(0x1001);
  std::vector<std::pair<uintptr_t, uint64_t>> parts;
  for (uint64_t id : {102, 101}) {
    const uint64_t part = uint64_t(reinterpret_cast<uintptr_t>(r.device.container(id)));
    const uint8_t type = kMrMetafileMarker;
    const uint32_t at = composite.size();
    composite.inflateBuffer(9, false);
    composite.writeTo(at, &type, 1);
    composite.writeTo(at + 1, &part, 8);
    parts.emplace_back(uintptr_t(part), id);
  }
  std::sort(parts.begin(), parts.end());
  Log expected = {"overlay 0", "viewport 10"};
  for (const auto& [part, id] : parts) {
    expected.push_back("play 100 part " + std::to_string(id));
    expected.push_back("play 100 pass 7 part " + std::to_string(id));
  }
  expected.insert(expected.end(), {"clear", "blit 0"});
  EXPECT_EQ(r.run("update"), expected);
  EXPECT_EQ(r.rendition.restriction(), 0u) << "no part is drawn alone afterwards";
}

namespace {
// Logs the render-state stack (settings name @ layer, top first) into the rendition's log each
// time the manager reports a change of it.
class StackLogger : public HxSrRndRenderStateManager::RSUpdateCallback
{
public:
  explicit StackLogger(LoggingRendition& rendition) : m_rendition(rendition) {}
  std::map<const HxSrRndRenderSettings*, std::string> names;
  void name(const HxSrRndRenderSettings::Ptr& settings, const std::string& name)
  {
    names[settings.get()] = name;
    for (auto pass = settings->nextPass(HxSrRndRenderSettings::kMultiPassByObject); pass;
         pass = pass->nextPass(HxSrRndRenderSettings::kMultiPassByObject))
      names[pass.get()] = name + std::to_string(pass->passId());
    m_last = describe();
  }
  void renderStateUpdated(HxSrRndRenderState*) override
  {
    // The approvals update reports an unchanged stack; only changes are logged.
    std::string now = describe();
    if (now != m_last)
      m_rendition.log.push_back("stack" + now);
    m_last = now;
  }
  std::string describe() const
  {
    std::string line;
    for (const HxSrRndRenderState* state = m_rendition.states.current(); state; state = state->next) {
      auto found = names.find(state->settings.get());
      line += " " + (found == names.end() ? std::string("?") : found->second) + "@" + std::to_string(state->layer);
    }
    return line;
  }

private:
  LoggingRendition& m_rendition;
  std::string m_last;
};
} // namespace

// Under a layer-1 state with a chain of its own (a highlighting one), each pass goes on layer 0
// under it and the layer-1 state is put back on top as its own pass of the same id; after the
// passes the layer-1 state itself is on top again. Without a layer-1 state the pass goes on
// layer 1 as well.
TEST(ByObjectPasses, ALayerOneStateStaysOnTopOfEachPass)
{
  struct Case
  {
    bool withLayerState;
    uint16_t layerPassIds[2];
    Log expected;
  } cases[] = {
      {true,
       {7, 8},
       {"overlay 0", "viewport 10", "play 100 pass 0", "stack B@0", "stack B7@0 B@0", "stack H7@1 B7@0 B@0",
        "play 100 pass 7", "stack B7@0 B@0", "stack B8@0 B7@0 B@0", "stack H8@1 B8@0 B7@0 B@0", "play 100 pass 8",
        "stack B8@0 B7@0 B@0", "stack B7@0 B@0", "stack B@0", "stack H@1 B@0", "clear", "blit 0"}},
      // The layer-1 state has no pass of the ids drawn: it stays off during the passes and
      // every pass is popped again.
      {true,
       {5, 6},
       {"overlay 0", "viewport 10", "play 100 pass 0", "stack B@0", "stack B7@0 B@0", "play 100 pass 7",
        "stack B8@0 B7@0 B@0", "play 100 pass 8", "stack B7@0 B@0", "stack B@0", "stack H@1 B@0", "clear", "blit 0"}},
      {false,
       {7, 8},
       {"overlay 0", "viewport 10", "play 100", "stack B7@0 B@0", "stack B7@1 B7@0 B@0", "play 100 pass 7",
        "stack B7@0 B@0", "stack B8@0 B7@0 B@0", "play 100 pass 8", "stack B7@0 B@0", "stack B@0", "clear", "blit 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withLayerState ? "under a layer-1 state with passes " + std::to_string(c.layerPassIds[0])
                                  : std::string("on layer 0 only"));
    ScriptedRendition r;
    auto base = twoPassChain(HxSrRndRenderSettings::kMultiPassByObject, 7, 8);
    auto highlighting = twoPassChain(HxSrRndRenderSettings::kMultiPassByObject, c.layerPassIds[0], c.layerPassIds[1]);
    r.rendition.useRenderStates(base);
    if (c.withLayerState)
      r.rendition.states.pushRenderState(highlighting, nullptr, 1);
    r.run("viewport+ 10\nmetafile+ 100\nlist 10 0 100");
    r.device.container(100)->setDisplayFlags(0x5);
    StackLogger logger(r.rendition);
    logger.name(base, "B");
    logger.name(highlighting, "H");
    r.rendition.states.setUpdateCallback(&logger);
    EXPECT_EQ(r.run("update"), c.expected);
    EXPECT_EQ(logger.describe(), c.withLayerState ? " H@1 B@0" : " B@0") << "the stack is back as it was";
    r.rendition.states.setUpdateCallback(nullptr);
  }
}

namespace {
uint64_t address(const HxSrVisMetafileContainer* c)
{
  return uint64_t(reinterpret_cast<uintptr_t>(c));
}
} // namespace

TEST(MultiPassRecorder, StateChangesOnlyAndSortedDepths)
{
  ScriptedRendition r;
  r.run("metafile+ 1\nmetafile+ 2\nmetafile+ 3\nmetafile+ 4");
  HxSrRndBaseLocalRendition::MultiPassRender recorder;
  auto* a = r.device.container(1);
  auto* b = r.device.container(2);
  r.rendition.storeMetafileForNextPass(recorder, a, true, false);
  r.rendition.storeMetafileForNextPass(recorder, b, true, false);
  EXPECT_EQ(recorder.displayStream, (std::vector<uint64_t>{1, address(a), address(b)}));
  r.rendition.storeMetafileForNextPass(recorder, nullptr, false, false);
  EXPECT_EQ(recorder.displayStream.back(), 2u) << "closing turns highlighting off";

  // Depths 3, 1, 2 along the view axis, each metafile under its own transform; metafile 4
  // is drawn without a transform but has no extents: it leaves the pass.
  recorder = HxSrRndBaseLocalRendition::MultiPassRender();
  auto translated = [](double z) {
    std::vector<uint64_t> words{HxSrRndBaseLocalRendition::kCodePushMatrix};
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, z, 0, 0, 0, 1};
    for (double v : m) {
      uint64_t bits;
      std::memcpy(&bits, &v, 8);
      words.push_back(bits);
    }
    return words;
  };
  HxSrVisMetafileDef noExtents;
  noExtents.metafile = r.device.container(4);
  r.rendition.onMetafileAdded(4, noExtents);
  std::vector<uint64_t>& s = recorder.displayStream;
  for (auto [z, id] : {std::pair<double, uint64_t>{3, 1}, {1, 2}, {2, 3}}) {
    std::vector<uint64_t> push = translated(z - 0.5);
    s.insert(s.end(), push.begin(), push.end());
    s.push_back(address(r.device.container(id)));
    s.push_back(HxSrRndBaseLocalRendition::kCodePopMatrix);
  }
  s.push_back(address(r.device.container(4)));
  r.rendition.sortAccumulatedPassMetafiles(recorder);
  std::vector<int64_t> order;
  for (size_t at = 0; at < s.size(); at += s[at] < 16 ? HxSrRndBaseLocalRendition::displayCodeLength(s[at]) : 1)
    if (s[at] >= 16)
      order.push_back(r.device.metafileIdOf(reinterpret_cast<HxSrVisMetafileContainer*>(s[at])));
  EXPECT_EQ(order, (std::vector<int64_t>{2, 3, 1}));
  EXPECT_EQ(s.back(), uint64_t(HxSrRndBaseLocalRendition::kCodePopMatrix)) << "back to the state after the list";
}

TEST(SortedPass, QuickSortOrdersAnyRangeByDepthAndKeepsEveryRecord)
{
  using Record = HxSrRndBaseLocalRendition::MultiPassRender::MetafileSortingData;
  const std::vector<std::vector<double>> cases = {
      {}, {4}, {2, 1}, {3, 1, 2}, {5, 4, 3, 2, 1, 0}, {1, 1, 1, 1}, {2, -1, 2, 0, -1, 7, 2}, {0, 1, 2, 3, 4, 5, 6, 7}};
  for (const std::vector<double>& depths : cases) {
    std::vector<Record> records(depths.size());
    for (size_t i = 0; i < depths.size(); ++i) {
      records[i].depth = depths[i];
      records[i].metafile = 100 + i;
    }
    HxSrRndBaseLocalRendition::quickSortMetafiles(records.data(), 0, int64_t(records.size()) - 1);
    std::vector<uint64_t> words;
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].depth, depths[records[i].metafile - 100]) << "a record moves whole";
      if (i) {
        EXPECT_LE(records[i - 1].depth, records[i].depth) << "case of " << depths.size() << " at " << i;
      }
      words.push_back(records[i].metafile);
    }
    std::sort(words.begin(), words.end());
    for (size_t i = 0; i < words.size(); ++i)
      EXPECT_EQ(words[i], 100 + i) << "every record once";
  }
  // A sub-range leaves the records around it where they were.
  std::vector<Record> records(5);
  const double depths[5] = {9, 3, 2, 1, -9};
  for (int i = 0; i < 5; ++i)
    records[i].depth = depths[i];
  HxSrRndBaseLocalRendition::quickSortMetafiles(records.data(), 1, 3);
  std::vector<double> got;
  for (const Record& r : records)
    got.push_back(r.depth);
  EXPECT_EQ(got, (std::vector<double>{9, 1, 2, 3, -9}));
}

TEST(ReaderCallbacks, BranchesDecideHighlightingAndHiding)
{
  ScriptedRendition r;
  r.run("update\nmetafile+ 100");
  HxSrVisStateBranchDef marked;
  marked.markers = {5, 6};
  r.rendition.onStateBranchAdded(1, marked);
  r.rendition.onStateBranchAdded(2, HxSrVisStateBranchDef{}); // empty: the whole part
  const HxSrVisMetafileContainer* metafile = r.device.container(100);
  EXPECT_EQ(r.rendition.mfChangeMetafile(metafile, 0, 0, true), 0u);
  ASSERT_TRUE(r.rendition.mfSetHighlightBranch(1));
  EXPECT_EQ(r.rendition.mfChangeMetafile(metafile, 5, 0, true), 0x1u) << "a marker of the branch";
  EXPECT_EQ(r.rendition.mfChangeMetafile(metafile, 7, 0, true), 0x0u);
  ASSERT_TRUE(r.rendition.mfSetVisibilityBranch(2));
  EXPECT_EQ(r.rendition.mfChangeMetafile(metafile, 0, 0, true) & 0x2, 0x2u) << "an empty visibility branch hides";
  EXPECT_FALSE(r.rendition.mfSetVisibilityBranch(77));
  EXPECT_EQ(r.rendition.mfCheckMarker(6, 0x2), 0x3u) << "a branch without markers leaves the hidden bit";
}

// Without branches the reader chose, a metafile's stream properties name its branches: a part
// takes them when its marker is met, a metafile of the list when it is presented.
TEST(ReaderCallbacks, StreamPropertiesNameTheBranchesOfAMetafile)
{
  ScriptedRendition r;
  r.run("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nlist 10 0 100 101");
  HxSrVisStateBranchDef marked;
  marked.markers = {5};
  r.rendition.onStateBranchAdded(1, marked);
  r.rendition.onStateBranchAdded(2, HxSrVisStateBranchDef{}); // empty: the whole metafile
  auto attach = [&](uint64_t metafile, HxSrVisPropertyDef::PropertyType type, uint64_t branch) {
    HxSrVisPropertyDef def;
    def.type = type;
    def.id = branch;
    r.rendition.onMetafilePropertyAttached(metafile, def);
  };
  attach(100, HxSrVisPropertyDef::kHighlightBranch, 1);
  const HxSrVisMetafileContainer* part = r.device.container(100);
  EXPECT_EQ(r.rendition.mfChangeMetafile(part, 5, 0, true), 0x1u) << "the named branch has the marker";
  EXPECT_EQ(r.rendition.mfChangeMetafile(part, 7, 0, true), 0x0u);
  EXPECT_EQ(r.rendition.mfChangeMetafile(r.device.container(101), 5, 0, true), 0x0u) << "101 names none";

  attach(101, HxSrVisPropertyDef::kVisibilityBranch, 2);
  EXPECT_EQ(r.rendition.mfChangeMetafile(r.device.container(101), 0, 0, true) & 0x2, 0x2u);
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "clear", "blit 0"}))
      << "an empty visibility branch hides the metafile of the list";
  r.rendition.onMetafilePropertyDetached(101, HxSrVisPropertyDef::kVisibilityBranch);
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "play 101", "clear", "blit 0"}));
}

TEST(ReaderCallbacks, NestedMetafilesAreCheckedAgainstTheRegistry)
{
  ScriptedRendition r;
  r.run("metafile+ 100");
  r.rendition.attach(&r.device);
  r.rendition.mfPlayMetafile(100);
  r.rendition.mfPlayMetafile(101);
  r.rendition.mfPlayMetafileImp(0xdead0);
  EXPECT_EQ(r.rendition.log, (Log{"play 100"}));
}

namespace {
class FadingRendition : public LoggingRendition
{
public:
  void setFadingAmount(bool fading, uint32_t amount) override
  {
    log.push_back("fade " + std::to_string(fading) + " " + std::to_string(amount));
  }
  // Plays the metafile of the id named here nested in the container, as a reference record.
  void playMetafile(HxSrVisMetafileContainer* container, bool highlighted, bool withMarkers) override
  {
    LoggingRendition::playMetafile(container, highlighted, withMarkers);
    auto reference = nestedMetafiles.find(container);
    if (reference == nestedMetafiles.end())
      return;
    mfPlayMetafile(reference->second);
    log.push_back("back");
  }
  std::map<const HxSrVisMetafileContainer*, uint64_t> nestedMetafiles;
};

// A fading rendition on a scripted device, with every fading kind enabled in the viewports.
struct FadingSetup
{
  explicit FadingSetup(const std::string& script) : device(rendition, client)
  {
    rendition.setupClientContext(nullptr, nullptr);
    rendition.attach(&device);
    device.run(script);
    fading.fading = 200 | (100 << 8) | (128 << 16) | (7 << 24);
  }
  FadingRendition rendition;
  HxRenderHarnessClient client{8, 8};
  HxRenderHarnessScriptedDevice device;
  HxSrVisViewportFadingDef fading;
};
} // namespace

TEST(Fading, AmountFromTheViewportIntensitiesOfTheKindsInForce)
{
  FadingSetup setup("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102\nmetafile+ 103");
  FadingRendition& rendition = setup.rendition;
  HxSrVisViewportFadingDef& fading = setup.fading;
  rendition.onViewportFadingModified(10, fading);
  EXPECT_EQ(rendition.findViewport(10)->fadingWord, 0x078064c8u);
  rendition.onMetafileFadingChanged(102, true);
  const uint64_t list[] = {100, 5, 2, 101, 6, 2, 102, 103};
  rendition.onMetafileOrderChanged(10, 0, 0, 0, list, 8);
  // Kind 2 (intensity 100) while the second fading is on; kind 3 (128) for the faded metafile.
  EXPECT_EQ(rendition.run_("update"), (Log{"overlay 0", "viewport 10", "play 100", "fade 1 155", "play 101",
                                           "fade 1 127", "play 102", "fade 0 0", "play 103", "clear", "blit 0"}));
  fading.fading &= 0x00ffffff; // no kind enabled: nothing fades
  rendition.onViewportFadingModified(10, fading);
  EXPECT_EQ(rendition.run_("update"),
            (Log{"overlay 0", "viewport 10", "play 100", "play 101", "play 102", "play 103", "clear", "blit 0"}));
}

// A faded metafile nested in an unfaded one fades only itself: the rest of its parent and the
// metafiles after it are drawn with the fading of the enclosing list again.
TEST(Fading, ANestedListGivesTheEnclosingFadingBack)
{
  FadingSetup setup("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102");
  FadingRendition& rendition = setup.rendition;
  rendition.onViewportFadingModified(10, setup.fading);
  rendition.onMetafileFadingChanged(102, true);
  rendition.nestedMetafiles[setup.device.container(100)] = 102;
  const uint64_t list[] = {100, 101};
  rendition.onMetafileOrderChanged(10, 0, 0, 0, list, 2);
  EXPECT_EQ(rendition.run_("update"), (Log{"overlay 0", "viewport 10", "play 100", "fade 1 127", "play 102", "fade 0 0",
                                           "back", "play 101", "clear", "blit 0"}));
}

// Layer fading follows a metafile's own layers: one nested in a metafile of a faded layer is
// not faded when its own layer is not, and one without layers of its own inherits it.
TEST(Fading, ANestedMetafileOnItsOwnLayersIsFadedByThemAlone)
{
  FadingSetup setup("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102");
  FadingRendition& rendition = setup.rendition;
  rendition.onViewportFadingModified(10, setup.fading);
  HxSrVisLayerDef visible;
  visible.flags = HxSrRndBaseLocalRendition::LayerRec::kVisible;
  rendition.onLayerAdded(7, visible);
  rendition.onLayerAdded(8, visible);
  rendition.onLayerFadingChanged(7, true);
  auto onLayer = [&](uint64_t metafile, uint64_t layer) {
    HxSrVisPropertyDef def;
    def.type = HxSrVisPropertyDef::kLayer;
    def.id = layer;
    rendition.onMetafilePropertyAttached(metafile, def);
  };
  onLayer(100, 7);
  onLayer(101, 8);
  const uint64_t list[] = {100};
  rendition.onMetafileOrderChanged(10, 0, 0, 0, list, 1);
  rendition.nestedMetafiles[setup.device.container(100)] = 101;
  // Kind 1 fades by the first intensity, 200.
  EXPECT_EQ(rendition.run_("update"), (Log{"overlay 0", "viewport 10", "fade 1 55", "play 100", "fade 0 0", "play 101",
                                           "fade 1 55", "back", "fade 0 0", "clear", "blit 0"}));
  rendition.nestedMetafiles[setup.device.container(100)] = 102;
  EXPECT_EQ(rendition.run_("update"), (Log{"overlay 0", "viewport 10", "fade 1 55", "play 100", "play 102", "back",
                                           "fade 0 0", "clear", "blit 0"}));
}

// A fading switched on by one viewport's order and never switched off there ends with that
// viewport: the next one, and the next frame, start unfaded.
TEST(Fading, ASwitchLeftOnEndsWithItsViewport)
{
  FadingSetup setup("viewport+ 10\nviewport+ 11\nmetafile+ 100\nmetafile+ 101");
  FadingRendition& rendition = setup.rendition;
  rendition.onViewportFadingModified(10, setup.fading);
  rendition.onViewportFadingModified(11, setup.fading);
  const uint64_t left[] = {100, 5, 2, 101};
  const uint64_t right[] = {101};
  rendition.onMetafileOrderChanged(10, 0, 0, 0, left, 4);
  rendition.onMetafileOrderChanged(11, 0, 0, 0, right, 1);
  // The reader is told at the end of the first viewport's list.
  const Log frame{"overlay 0", "viewport 10", "play 100", "fade 1 155", "play 101",
                  "fade 0 0",  "viewport 11", "play 101", "clear",      "blit 0"};
  EXPECT_EQ(rendition.run_("update"), frame);
  EXPECT_EQ(rendition.run_("update"), frame);
}

namespace {
// Logs the reader's highlighting and, for each nested metafile, whether the branch in force
// highlights the range after selection marker 5.
class NestingRendition : public FadingRendition
{
public:
  void setHighlight(bool on) override
  {
    m_highlighted = on;
    log.push_back(on ? "highlight" : "unhighlight");
  }
  bool highlighted() const override { return m_highlighted; }
  void playMetafile(HxSrVisMetafileContainer* container, bool highlighted, bool withMarkers) override
  {
    constexpr uint32_t kHighlightedPart = 0x1;
    const bool nested = (nestLevel() & 0x00ffffffu) > 1;
    if (nested)
      log.push_back("marker 5 " + std::to_string(mfCheckMarker(5, 0) & kHighlightedPart));
    FadingRendition::playMetafile(container, highlighted, withMarkers);
  }

private:
  bool m_highlighted = false;
};
} // namespace

// A metafile nested in another takes the children of the enclosing branches for its owner:
// an empty highlighting child highlights it whole, one with markers highlights the marked
// ranges only, an empty visibility child hides it; the enclosing state is back after it.
TEST(ReaderCallbacks, NestedMetafilesTakeTheBranchChildOfTheirOwner)
{
  NestingRendition rendition;
  rendition.setupClientContext(nullptr, nullptr);
  HxRenderHarnessClient client{8, 8};
  HxRenderHarnessScriptedDevice device(rendition, client);
  rendition.attach(&device);
  device.run("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102\nmetafile+ 103\nlist 10 0 100");
  auto property = [&](uint64_t metafile, HxSrVisPropertyDef::PropertyType type, uint64_t id) {
    HxSrVisPropertyDef def;
    def.type = type;
    def.id = id;
    rendition.onMetafilePropertyAttached(metafile, def);
  };
  HxSrVisStateBranchDef parent, marked;
  parent.childIds = {21, 22};
  marked.markers = {5};
  rendition.onStateBranchAdded(20, parent);
  rendition.onStateBranchAdded(21, HxSrVisStateBranchDef{});
  rendition.onStateBranchAdded(22, marked);
  rendition.onStateBranchPropertyAttached(21, HxSrRndBaseLocalRendition::kPropertyOwner, 7);
  rendition.onStateBranchPropertyAttached(22, HxSrRndBaseLocalRendition::kPropertyOwner, 8);
  HxSrVisStateBranchDef hiding;
  hiding.childIds = {31};
  rendition.onStateBranchAdded(30, hiding);
  rendition.onStateBranchAdded(31, HxSrVisStateBranchDef{});
  rendition.onStateBranchPropertyAttached(31, HxSrRndBaseLocalRendition::kPropertyOwner, 9);
  property(100, HxSrVisPropertyDef::kHighlightBranch, 20);
  property(100, HxSrVisPropertyDef::kVisibilityBranch, 30);
  property(101, HxSrVisPropertyDef::kOwner, 7);
  property(102, HxSrVisPropertyDef::kOwner, 8);
  property(103, HxSrVisPropertyDef::kOwner, 9);
  const HxSrVisMetafileContainer* outer = device.container(100);
  auto frame = [&](uint64_t nested) {
    rendition.nestedMetafiles[outer] = nested;
    return rendition.run_("update");
  };
  const Log head{"overlay 0", "viewport 10", "play 100"}, tail{"back", "clear", "blit 0"};
  auto with = [&](Log middle) {
    Log all = head;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  EXPECT_EQ(frame(101), with({"highlight", "marker 5 0", "play 101", "unhighlight"})) << "an empty child";
  EXPECT_EQ(frame(102), with({"marker 5 1", "play 102"})) << "a child with markers";
  EXPECT_EQ(frame(103), with({})) << "hidden by an empty visibility child";
}

namespace {
// Sorts a prepared recording while a viewport is presented, as a GL rendition does.
class SortingRendition : public LoggingRendition
{
public:
  HxSrRndBaseLocalRendition::MultiPassRender recorder;

protected:
  void presentViewport(OverlayPresentationContext&, OverlayRef*, const HxGsDCRect&) override
  {
    sortAccumulatedPassMetafiles(recorder);
  }
};
} // namespace

TEST(MultiPassRecorder, SortedAlongTheOverlaysOwnViewWhileOverridden)
{
  SortingRendition rendition;
  rendition.setupClientContext(nullptr, nullptr);
  HxRenderHarnessClient client(8, 8);
  HxRenderHarnessScriptedDevice device(rendition, client);
  device.run("viewport+ 10\nmetafile+ 1\nmetafile+ 2");
  HxSrVisViewParamsDef reversed;
  reversed.axes[2] = HxGeVector3d(0, 0, -1);
  rendition.onOverlayViewParamsOverride(10, 0, true, reversed);
  auto address = [&](uint64_t id) { return uint64_t(reinterpret_cast<uintptr_t>(device.container(id))); };
  for (auto [id, z] : {std::pair<uint64_t, double>{1, 1}, {2, 5}}) {
    HxSrVisMetafileDef def;
    def.metafile = device.container(id);
    def.extents = HxGeExtents3d(HxGePoint3d(0, 0, z), HxGePoint3d(1, 1, z));
    rendition.onMetafileAdded(id, def);
    rendition.recorder.displayStream.push_back(address(id));
  }
  device.run("update");
  EXPECT_EQ(rendition.recorder.displayStream, (std::vector<uint64_t>{address(2), address(1)}))
      << "ascending depth along the overlay's own z axis, not the viewport's";
}

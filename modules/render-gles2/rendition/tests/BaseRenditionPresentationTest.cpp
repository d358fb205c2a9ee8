// The base rendition driven by the scripted device: what it presents, in which order.
#include <gtest/gtest.h>

#include "RenditionTestUtil.h"
#include "base/HxSrRndMetafilesListRenderingInvocation.h"
#include "../../metafile/tests/MetafileTestUtil.h"
#include "format/HxSrVisMetaRecType.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndStateBranchClientInterface.h"
#include "streams/HxSrRndSgStream.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "persistence/HxSrVisRenderDataInvoke.h"
#include "srvis/HxSrVisDirectRenderPartialUpdateInvocation.h"
#include "srvis/HxSrVisFrameSlice.h"
#include "srvis/HxSrVisRenderAbort.h"

#include <chrono>
#include <thread>

using Log = std::vector<std::string>;

TEST(BaseRenditionPresentation, OverlaysInRenderOrderEachWithItsViewportsAndList)
{
  ScriptedRendition r;
  Log log = r.run(R"(
    viewport+ 10
    viewport+ 20
    overlay+ 5 5
    overlay+ 1 1
    overlay+ 6 5
    overlay+ 3 3
    metafile+ 100
    metafile+ 101
    metafile+ 102
    list 10 0 100 101
    list 20 0 102
    list 10 3 102
    update)");
  // Overlay 0 (order 0) first, then orders 1, 3, 5 (the first added), 5 (the second).
  // Only overlay 0 is bound everywhere; 3 was bound to viewport 10 by its list.
  Log expected = {"overlay 0", "viewport 10", "play 100",    "play 101", "viewport 20", "play 102",
                  "overlay 1", "overlay 3",   "viewport 10", "play 102", "overlay 5",   "overlay 6",
                  "clear",     "blit 0",      "blit 1",      "blit 3",   "blit 5",      "blit 6"};
  EXPECT_EQ(log, expected);
}

// A viewport that chooses the highlighting and visibility branches itself, as the metafile
// player does from a branch record, and notes those it was handed.
class BranchChoosingRendition : public LoggingRendition
{
public:
  struct Seen
  {
    Branch highlight, visibility;
    bool highlightChosen, visibilityChosen;
  };
  std::vector<Seen> seen;
  int choice = 0;
  void setBranches(Branch highlight, Branch visibility, bool chosen)
  {
    m_presentation.hlBranchProc = {highlight, chosen};
    m_presentation.vsBranchProc = {visibility, chosen};
  }
  Seen current() const
  {
    return {m_presentation.hlBranchProc.current, m_presentation.vsBranchProc.current,
            m_presentation.hlBranchProc.hasBranch, m_presentation.vsBranchProc.hasBranch};
  }

protected:
  void presentViewport(OverlayPresentationContext& context, OverlayRef* ref, const HxGsDCRect& rect) override
  {
    seen.push_back(current());
    setBranches(&choice, &choice, true);
    LoggingRendition::presentViewport(context, ref, rect);
  }
};

// A viewport's pixel rectangle, lower-left corner first with rows counted downward. With own
// ids the camera clips it to the window and a viewport wholly outside it is not drawn; with
// direct ids the corners give it as they are.
TEST(BaseRenditionPresentation, ViewportRectanglesAreClippedToTheWindowInOwnIdMode)
{
  struct Case
  {
    double corners[4];
    bool ownIdDrawn;
    HxGsDCRect ownId, directId;
  } cases[] = {
      {{0, 0, 1, 1}, true, {{0, 32}, {64, 0}}, {{0, 32}, {64, 0}}},
      {{0.75, 0, 0.25, 1}, true, {{16, 32}, {48, 0}}, {{16, 32}, {48, 0}}},
      {{0, 0, 0.5, 0.5}, true, {{0, 16}, {32, 0}}, {{0, 16}, {32, 0}}},
      {{0.5, 0, 1.5, 1}, true, {{32, 32}, {64, 0}}, {{32, 32}, {96, 0}}},
      {{-0.5, 0.5, 0.5, 1}, true, {{0, 32}, {32, 16}}, {{-32, 32}, {32, 16}}},
      {{1.25, 0, 1.75, 1}, false, {}, {{80, 32}, {112, 0}}},
  };
  for (bool directIds : {false, true}) {
    ScriptedRendition r(directIds);
    r.run("update"); // takes the window's size
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (directIds ? "direct ids, " : "own ids, ") << "corners " << c.corners[0] << " "
                                      << c.corners[1] << " " << c.corners[2] << " " << c.corners[3]);
      HxSrVisViewportDef def;
      def.flags = ViewportRec::kVisible;
      std::copy(std::begin(c.corners), std::end(c.corners), def.corners);
      r.rendition.onViewportAdded(10, def);
      r.run("list 10 0");
      const OverlayRef* ref = r.rendition.findViewport(10)->overlayRefs.at(0).get();
      HxGsDCRect rect;
      const bool drawn = r.rendition.computeClippedViewport(ref, rect);
      EXPECT_EQ(drawn, directIds || c.ownIdDrawn);
      const HxGsDCRect& expected = directIds ? c.directId : c.ownId;
      if (drawn) {
        EXPECT_EQ(std::vector<int64_t>({rect.m_min.x, rect.m_min.y, rect.m_max.x, rect.m_max.y}),
                  std::vector<int64_t>({expected.m_min.x, expected.m_min.y, expected.m_max.x, expected.m_max.y}));
      }
      const Log log = r.run("update");
      EXPECT_EQ(std::count(log.begin(), log.end(), "viewport 10"), drawn ? 1 : 0);
      r.rendition.onViewportDeleted(10);
    }
  }
}

TEST(BaseRenditionPresentation, EachViewportStartsFromTheBranchesInForceBeforeIt)
{
  HxRenderHarnessClient client{64, 32};
  BranchChoosingRendition rendition;
  HxRenderHarnessScriptedDevice device(rendition, client, false);
  rendition.attach(&device);
  rendition.setupClientContext(nullptr, nullptr);
  int outer = 0;
  rendition.setBranches(&outer, nullptr, false);
  rendition.run_(R"(
    viewport+ 10
    viewport+ 20
    update)");
  ASSERT_EQ(rendition.seen.size(), 2u);
  for (const BranchChoosingRendition::Seen& s : rendition.seen) {
    EXPECT_EQ(s.highlight, &outer);
    EXPECT_EQ(s.visibility, nullptr);
    EXPECT_FALSE(s.highlightChosen);
    EXPECT_FALSE(s.visibilityChosen);
  }
  const BranchChoosingRendition::Seen after = rendition.current();
  EXPECT_EQ(after.highlight, &outer);
  EXPECT_FALSE(after.highlightChosen);
  EXPECT_FALSE(after.visibilityChosen);
}

TEST(BaseRenditionPresentation, ModifyAndRemoveChangeWhatIsPresented)
{
  ScriptedRendition r;
  r.run(R"(
    viewport+ 10
    viewport+ 20
    overlay+ 7 2
    metafile+ 100
    metafile+ 101
    list 10 0 100 101
    list 20 7 101)");
  struct Step
  {
    const char* script;
    Log expected;
  };
  const Step steps[] = {
      {"overlay-order 7 -1\nupdate",
       {"overlay 7", "viewport 20", "play 101", "overlay 0", "viewport 10", "play 100", "play 101", "viewport 20",
        "clear", "blit 7", "blit 0"}},
      {"viewport-hide 10\noverlay-hide 7\nupdate", {"overlay 0", "viewport 20", "clear", "blit 0"}},
      {"viewport-show 10\nmetafile- 100\nupdate",
       {"overlay 0", "viewport 10", "play 101", "viewport 20", "clear", "blit 0"}},
      {"viewport- 10\noverlay- 7\noverlay-show 7\nupdate", {"overlay 0", "viewport 20", "clear", "blit 0"}},
      {"viewport-at 30 0\nlist 30 0 101\nupdate",
       {"overlay 0", "viewport 30", "play 101", "viewport 20", "clear", "blit 0"}},
      {"metafile-hide 101\nupdate", {"overlay 0", "viewport 30", "viewport 20", "clear", "blit 0"}},
  };
  for (const Step& step : steps)
    EXPECT_EQ(r.run(step.script), step.expected) << step.script;
}

TEST(BaseRenditionPresentation, DirectIdsAreCheckedAgainstLiveContainers)
{
  ScriptedRendition r(true);
  r.run(R"(
    viewport+ 10
    metafile+ 100
    metafile+ 101
    list 10 0 100 101)");
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "play 101", "clear", "blit 0"}));
  // The device keeps the address of a deleted metafile in its list: it is skipped.
  EXPECT_EQ(r.run("metafile- 100\nupdate"), (Log{"overlay 0", "viewport 10", "play 101", "clear", "blit 0"}));
}

// The device's accessor: the containers of `ids`, fed as one display stream.
struct ListAccessor : HxSrVisRenderDataDirectAccessor
{
  explicit ListAccessor(const HxRenderHarnessScriptedDevice& d) : device(d) {}
  void collectRenderData(const HxSrVisDirectRenderPartialUpdateInvocation& invocation,
                         HxSrVisRenderDataInvoke& target) override
  {
    asked.emplace_back(invocation.viewportId(), invocation.overlayId());
    std::vector<uint64_t> words;
    for (uint64_t id : ids)
      words.push_back(uint64_t(reinterpret_cast<uintptr_t>(device.container(id))));
    target.incomeDataStream(words.data(), uint32_t(words.size()));
  }
  const HxRenderHarnessScriptedDevice& device;
  std::vector<uint64_t> ids;
  std::vector<std::pair<uint64_t, uint64_t>> asked;
};

// Counts the metafile words it is handed.
struct CountingSink : HxSrVisRenderDataInvoke
{
  bool incomeMetafile(uint64_t) override { return ++metafiles, true; }
  bool incomeHighlight(bool) override { return true; }
  bool incomeMatrix(const double*) override { return true; }
  bool incomeFade(int64_t, bool) override { return true; }
  bool incomeMarkers(BranchType, uint64_t) override { return true; }
  bool incomeDrawOrder(const double*) override { return true; }
  bool incomeExploded(bool) override { return true; }
  bool incomeSelectionStyle(uint32_t) override { return true; }
  int metafiles = 0;
};

// A device's invocation that puts a sink of its own in front of the presentation's (or none).
struct WrappingInvocation : HxSrVisDirectRenderPartialUpdateInvocation
{
  using HxSrVisDirectRenderPartialUpdateInvocation::HxSrVisDirectRenderPartialUpdateInvocation;
  HxSrVisRenderDataInvoke* wrapInvoke(HxSrVisRenderDataInvoke*) const override { return front; }
  HxSrVisRenderDataInvoke* front = nullptr;
};

TEST(BaseRenditionPresentation, AStoredListGoesToTheSinkItsInvocationChooses)
{
  const uint64_t words[] = {0x1000, 0x2000};
  HxSrRndMetafilesListRenderingInvocation list(words, 2);
  auto plain = HxRxObjectImpl<HxSrVisDirectRenderPartialUpdateInvocation>::createObject(1, 0);
  auto wrapping = HxRxObjectImpl<WrappingInvocation>::createObject(1, 0);
  CountingSink target, front;
  list.collectRenderData(*plain, target);
  EXPECT_EQ(target.metafiles, 2) << "a plain invocation hands the target itself";
  wrapping->front = &front;
  list.collectRenderData(*wrapping, target);
  EXPECT_EQ(front.metafiles, 2);
  EXPECT_EQ(target.metafiles, 2) << "the target behind the wrapping sink is not fed";
  wrapping->front = nullptr;
  list.collectRenderData(*wrapping, target);
  EXPECT_EQ(target.metafiles + front.metafiles, 4) << "no sink: nothing is fed";
}

TEST(BaseRenditionPresentation, ADirectAccessorHandsOverTheMetafilesAtEachPresentation)
{
  ScriptedRendition r;
  r.run("viewport+ 10\noverlay+ 3 3\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102\nlist 10 0 100");
  ListAccessor accessor(r.device);
  accessor.ids = {101, 102};
  HxSmartPtr<HxSrVisDirectRenderPartialUpdateInvocation> invocation =
      HxRxObjectImpl<HxSrVisDirectRenderPartialUpdateInvocation>::createObject(10, 3);
  r.rendition.onPartialUpdateDirectInvocation(invocation.get(), &accessor);
  EXPECT_EQ(invocation->numRefs(), 2) << "the reference holds the invocation";
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "overlay 3", "viewport 10", "play 101",
                                  "play 102", "clear", "blit 0", "blit 3"}))
      << "an invocation binds its overlay into the viewport";
  accessor.ids = {102};
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "overlay 3", "viewport 10", "play 102",
                                  "clear", "blit 0", "blit 3"}))
      << "collected again at each presentation";
  EXPECT_EQ(accessor.asked, (std::vector<std::pair<uint64_t, uint64_t>>{{10, 3}, {10, 3}}));
  // A list replaces the accessor and lets go of the invocation.
  const uint64_t list[] = {uint64_t(reinterpret_cast<uintptr_t>(r.device.container(100)))};
  r.rendition.onPartialUpdateList(10, 3, list, 1);
  EXPECT_EQ(invocation->numRefs(), 1);
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "overlay 3", "viewport 10", "play 100",
                                  "clear", "blit 0", "blit 3"}));
  r.rendition.onPartialUpdateDirectInvocation(nullptr, &accessor); // no invocation: nothing
  EXPECT_EQ(accessor.asked.size(), 2u);
}

// A render client that draws viewport 10 through invocations.
struct NeverAbort : HxSrVisRenderAbort
{
  bool isAborted() const override { return false; }
};

struct DirectClient : HxRenderHarnessClient
{
  using HxRenderHarnessClient::HxRenderHarnessClient;
  HxSrVisRenderAbort* queryRenderAbort(HxSrVisDirectRenderPartialUpdateInvocation* invocation, bool) override
  {
    return invocation && invocation->viewportId() == 10 ? &abort : nullptr;
  }
  NeverAbort abort;
};

TEST(BaseRenditionPresentation, DirectInvocationsAreOfferedByTheClientBeingProcessed)
{
  ScriptedRendition r;
  HxSmartPtr<HxSrVisDirectRenderPartialUpdateInvocation> result;
  EXPECT_FALSE(r.rendition.queryPartialUpdateDirectInvocation(10, 0, result)) << "no client is being processed";
  DirectClient client(64, 32);
  r.rendition.onDeviceUpdateBegin(&client);
  EXPECT_FALSE(r.rendition.queryPartialUpdateDirectInvocation(20, 0, result));
  EXPECT_EQ(result.get(), nullptr);
  ASSERT_TRUE(r.rendition.queryPartialUpdateDirectInvocation(10, 4, result));
  EXPECT_EQ(result->viewportId(), 10u);
  EXPECT_EQ(result->overlayId(), 4u);
  r.rendition.onDeviceUpdateEnd(&client, false);
  EXPECT_TRUE(r.rendition.queryPartialUpdateDirectInvocation(20, 0, result)) << "a held invocation answers true";
}

TEST(BaseRenditionPresentation, OverlayFlagsFollowTheNumberOfOverlays)
{
  ScriptedRendition r;
  OverlayRec* main = r.rendition.findOverlay(0);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->overlayFlags & 0x6, 0x2);
  r.run("overlay+ 1 0");
  EXPECT_EQ(main->overlayFlags & 0x6, 0x4);
  EXPECT_EQ(r.rendition.findOverlay(1)->overlayFlags & 0x2, 0);
  r.run("overlay- 1");
  EXPECT_EQ(main->overlayFlags & 0xA, 0xA);
}

TEST(BaseRenditionPresentation, OverlayReferencesStayInViewportDrawingOrder)
{
  ScriptedRendition r;
  r.run("viewport+ 10\nviewport+ 20\nviewport+ 30\noverlay+ 4 1\nlist 30 4\nlist 10 4\nlist 20 4");
  std::vector<uint64_t> order;
  for (OverlayRef* ref = r.rendition.findOverlay(4)->firstRef; ref; ref = ref->nextRef)
    order.push_back(ref->viewport->viewportId);
  EXPECT_EQ(order, (std::vector<uint64_t>{10, 20, 30}));
  // Overlay 0 first and overlay 4 last in each viewport.
  ViewportRec* viewport = r.rendition.findViewport(20);
  EXPECT_EQ(viewport->overlayRefs.at(0)->refFlags & 0x6, 0x2);
  EXPECT_EQ(viewport->overlayRefs.at(4)->refFlags & 0x6, 0x4);
  // Binding the same pair again answers the same reference.
  OverlayRef* ref = viewport->overlayRefs.at(4).get();
  EXPECT_EQ(r.rendition.syncOverlayWithViewport(20, nullptr, 4, nullptr), ref);
}

// With own ids a viewport placed inside another follows that one's camera; one that names
// itself, or an unknown viewport, has no parent, and direct ids never link.
TEST(BaseRenditionPresentation, AViewportPlacedInAnotherTakesItsCameraAsParent)
{
  for (const bool directIds : {false, true}) {
    SCOPED_TRACE(directIds);
    ScriptedRendition r(directIds);
    const struct
    {
      uint64_t id, parent;
    } added[] = {{10, 0}, {20, 10}, {30, 30}, {40, 99}};
    for (const auto& a : added) {
      HxSrVisViewportDef def;
      def.viewportId = a.parent;
      r.rendition.onViewportAdded(a.id, def);
    }
    const HxSrVisCamera* outer = &r.rendition.findViewport(10)->camera;
    EXPECT_EQ(r.rendition.findViewport(20)->camera.parentCamera(), directIds ? nullptr : outer);
    EXPECT_EQ(r.rendition.findViewport(30)->camera.parentCamera(), nullptr);
    EXPECT_EQ(r.rendition.findViewport(40)->camera.parentCamera(), nullptr);
    r.rendition.onViewportDeleted(10);
    EXPECT_EQ(r.rendition.findViewport(20)->camera.parentCamera(), nullptr) << "the parent's camera is gone";
  }
}

TEST(BaseRenditionPresentation, ReAddingAnOverlayKeepsThePresentationOrderSound)
{
  ScriptedRendition r;
  r.run("viewport+ 10\noverlay+ 4 1\nlist 10 4\noverlay+ 4 -2\nlist 10 4");
  EXPECT_EQ(r.run("update"),
            (Log{"overlay 4", "viewport 10", "overlay 0", "viewport 10", "clear", "blit 4", "blit 0"}));
}

namespace {
// Counts the texture records the rendition finalizes (the GL rendition frees its names there).
class TextureCountingRendition : public LoggingRendition
{
public:
  int finalized = 0;

protected:
  void finalizeTextureRec(uint64_t, TextureRec*) override { ++finalized; }
};
} // namespace

TEST(BaseRenditionRecords, ReplacedTexturesAndLightsLetGoOfWhatTheyHeld)
{
  TextureCountingRendition rendition;
  rendition.setupClientContext(nullptr, nullptr);
  rendition.onTextureAdded(5, HxSrVisTextureDef{});
  rendition.onTextureAdded(5, HxSrVisTextureDef{});
  EXPECT_EQ(rendition.finalized, 1) << "the replaced texture is finalized";
  rendition.onTextureDeleted(5);
  EXPECT_EQ(rendition.finalized, 2);

  HxRenderHarnessClient client(8, 8);
  HxRenderHarnessScriptedDevice device(rendition, client);
  device.run("viewport+ 10\nlight+ 7\nattach 10 7\nlight+ 7\nattach 10 7");
  const ViewportRec* viewport = rendition.findViewport(10);
  ASSERT_EQ(viewport->attachedLights.lights.size(), 1u);
  EXPECT_EQ(viewport->attachedLights.lights.at(7)->lightRec.get(), rendition.lights().at(7).get());
  EXPECT_EQ(rendition.lights().at(7)->refs.size(), 1u);
  device.run("light- 7");
  EXPECT_TRUE(viewport->attachedLights.lights.empty());
}

// The answer is rebuilt from the two entries the shaders take: the diffuse colour and texture
// of component 1 come back, a texture on the specular channel (which no shader samples) does
// not; an unknown id answers the default, whatever the caller's definition held.
TEST(BaseRenditionRecords, MaterialDefinitionsAnswerWhatTheEntriesHold)
{
  LoggingRendition rendition;
  rendition.setupClientContext(nullptr, nullptr);
  constexpr int kDiffuse = 1, kSpecular = 2, kAmount = 6;
  HxSrVisMaterialDef given;
  HxSrVisMaterialChannelComponent& diffuse = given.channels[kDiffuse].halves[1];
  diffuse.values[0] = 0.5f;
  diffuse.values[kAmount] = 1.0f;
  diffuse.textureId = 33;
  HxSrVisMaterialChannelComponent& specular = given.channels[kSpecular].halves[1];
  specular.values[kAmount] = 20.0f;
  specular.textureId = 44;
  rendition.onMaterialAdded(4, given);

  HxSrVisMaterialDef answer;
  ASSERT_TRUE(rendition.getMaterialDef(4, answer));
  EXPECT_EQ(answer.channels[kDiffuse].halves[1].values[0], 0.5f);
  EXPECT_EQ(answer.channels[kDiffuse].halves[1].textureId, 33u);
  EXPECT_EQ(answer.channels[kSpecular].halves[1].values[kAmount], 20.0f);
  EXPECT_EQ(answer.channels[kSpecular].halves[1].textureId, 0u) << "not in the entries";

  rendition.onMaterialDeleted(4);
  for (uint64_t id : {4u, 5u}) {
    SCOPED_TRACE(id);
    HxSrVisMaterialDef stale = given;
    EXPECT_FALSE(rendition.getMaterialDef(id, stale));
    EXPECT_EQ(stale.channels[kDiffuse].halves[1].values[0], 0.0f);
    EXPECT_EQ(stale.channels[kDiffuse].halves[1].textureId, 0u);
  }
}

TEST(BaseRenditionRecords, LayerChangesOverrideViewportValues)
{
  LoggingRendition rendition;
  rendition.setupClientContext(nullptr, nullptr);
  rendition.onLayerAdded(3, HxSrVisLayerDef{1});
  rendition.onLayerVpDepPropsOverride(3, 7, true, 0x2);
  rendition.onLayerVpDepPropsOverride(3, 5, true, 0x0);
  EXPECT_EQ(rendition.layers().at(3).propsIn(7), 0x2);
  EXPECT_EQ(rendition.layers().at(3).propsIn(6), 0x1);
  rendition.onLayerVisibilityChanged(3, true);
  EXPECT_EQ(rendition.layers().at(3).propsIn(7), 0x3);
  EXPECT_EQ(rendition.layers().at(3).propsIn(5), 0x1);
  rendition.onLayerAdded(3, HxSrVisLayerDef{0});
  EXPECT_TRUE(rendition.layers().at(3).vpDepSpecs.empty());
  ASSERT_NE(rendition.getLayerData(3), nullptr);
  EXPECT_EQ(rendition.getLayerData(3)->flags, 0);
  EXPECT_EQ(rendition.getLayerData(4), nullptr);

  // While a viewport is presented each layer reads the word in effect there.
  rendition.onLayerVpDepPropsOverride(3, 7, true, 0x2);
  for (uint64_t id : {6u, 7u})
    rendition.onViewportAdded(id, HxSrVisViewportDef());
  const auto& layer = rendition.layers().at(3);
  rendition.prepareLayers(rendition.findViewport(7));
  ASSERT_NE(layer.propsInEffect, nullptr);
  EXPECT_EQ(*layer.propsInEffect, 0x2);
  rendition.prepareLayers(rendition.findViewport(6));
  EXPECT_EQ(layer.propsInEffect, &layer.flags);
  rendition.onLayerVpDepPropsOverride(3, 6, true, 0x1);
  EXPECT_EQ(layer.propsInEffect, nullptr) << "the overrides moved: pointed again at the next presentation";
  EXPECT_EQ(layer.propsInEffectFor(6), 0x1);
}

TEST(BaseRenditionRecords, StateBranchesAndIdConversion)
{
  ScriptedRendition r;
  r.run("metafile+ 100");
  HxSrVisStateBranchDef parent;
  parent.childIds = {21, 22};
  r.rendition.onStateBranchAdded(20, parent);
  r.rendition.onStateBranchPropertyAttached(22, HxSrRndBaseLocalRendition::kPropertyOwner, 9);
  r.rendition.onStateBranchPropertyAttached(22, HxSrRndBaseLocalRendition::kPropertySelectionStyle, 3);
  const void* child = r.rendition.stateBranchGetChild(r.rendition.stateBranchGetPtr(20), 9);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(r.rendition.stateBranchStyle(child), 3u) << "the style the property names";
  EXPECT_EQ(r.rendition.stateBranchId(child), 22u);
  EXPECT_EQ(r.rendition.stateBranchGetChild(r.rendition.stateBranchGetPtr(20), 8), nullptr);
  // The same walk through a processor: the child of an owner, then none for another owner.
  HxSrRndBaseLocalRendition::StateBranchProc proc;
  r.rendition.setStateBranch(20, proc);
  EXPECT_FALSE(r.rendition.isStateBranchEmpty(proc)) << "a branch with children";
  EXPECT_FALSE(r.rendition.hasStateBranchMarkers(proc));
  r.rendition.setStateBranchChild(9, proc);
  EXPECT_EQ(proc.current, child);
  EXPECT_EQ(r.rendition.stateBranchStyle(proc), 3u);
  EXPECT_TRUE(r.rendition.isStateBranchEmpty(proc)) << "no markers, no children";
  EXPECT_FALSE(r.rendition.hasStateBranchMarker(9, proc));
  r.rendition.setStateBranchChild(9, proc);
  EXPECT_EQ(proc.current, nullptr) << "the child has no child of that owner";
  EXPECT_FALSE(proc.hasBranch);

  auto entry = r.rendition.metafileIdToMetafilePtr(100);
  ASSERT_TRUE(entry);
  EXPECT_EQ(r.rendition.metafilePtrToMetafileId(entry->container), 100u);
  EXPECT_FALSE(r.rendition.metafileIdToMetafilePtr(101));
  EXPECT_EQ(r.rendition.displayIdToMetafileId(55), 55u) << "own ids pass unchanged";
  uint64_t words[] = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99, 100};
  r.rendition.implicateDisplayListIds(words, 19);
  EXPECT_EQ(words[17], 0u);
  EXPECT_EQ(words[18], uint64_t(reinterpret_cast<uintptr_t>(entry->container)));
  EXPECT_EQ(words[1], 0u) << "matrix operands untouched";
  // A stream lent to the device outlives the metafile's deletion until it is given back.
  void* lent = nullptr;
  ASSERT_TRUE(r.rendition.queryMetafileStream(0, 0, 100, &lent));
  r.run("metafile- 100");
  entry.reset();
  EXPECT_EQ(r.rendition.lentStreams().numLent(), 1u);
  r.rendition.unlockMetafileStream(lent);
  EXPECT_EQ(r.rendition.lentStreams().numLent(), 0u);
  EXPECT_FALSE(r.rendition.queryMetafileStream(0, 0, 100, &lent));
}

// While the client asks for the scene graph, each overlay reference keeps one: the device's
// edits of the order become its streams, the whole-list form is left to the edits, and the
// reference gives its scene graph back when it goes.
TEST(BaseRenditionSceneGraph, OrderEditsBecomeStreamsOfTheReferencesSceneGraph)
{
  ScriptedRendition r;
  r.client.useSceneGraph(true);
  r.run("update\nviewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102");
  ASSERT_TRUE(r.rendition.sceneGraphInUse());
  EXPECT_EQ(r.rendition.sceneGraph().managingState(), HxSrRndSgSceneGraphGlobal::kIdle) << "between updates";
  const OverlayRef& ref = *r.rendition.viewports()[0]->overlayRefs.at(0);
  ASSERT_NE(ref.sceneGraph, nullptr);
  auto order = [&] {
    std::vector<int64_t> ids;
    for (uint32_t i = 0; i < ref.sceneGraph->drawingOrder().numManagedRenders(); ++i)
      ids.push_back(r.device.metafileIdOf(
          reinterpret_cast<const HxSrVisMetafileContainer*>(uintptr_t(ref.sceneGraph->getManagedStream(i)))));
    return ids;
  };
  using Ids = std::vector<int64_t>;
  HxSrVisRendition& device = r.rendition;
  const uint64_t three[] = {100, 101, 102}, one[] = {101};
  struct Edit
  {
    uint32_t position, removed;
    const uint64_t* ids;
    uint32_t inserted;
    Ids expected;
  };
  const Edit edits[] = {
      {0, 0, three, 3, {100, 101, 102}},   // into an empty scene graph: appended
      {1, 1, nullptr, 0, {100, 102}},      // after the stream at position 0
      {0, 0, one, 1, {101, 100, 102}},     // before the first stream
      {2, 0, nullptr, 0, {101, 100, 102}}, // nothing to do
      {0, 1, nullptr, 0, {100, 102}},      // the first of more than one
      {0, 2, nullptr, 0, {}},              // as many as it holds: cleared
  };
  for (const Edit& e : edits) {
    device.onMetafileOrderChanged(10, 0, e.position, e.removed, e.ids, e.inserted);
    EXPECT_EQ(order(), e.expected) << "at " << e.position << " removing " << e.removed;
  }
  device.onMetafileOrderChanged(10, 0, three, 3);
  EXPECT_EQ(order(), Ids{}) << "the whole-list form leaves a scene graph alone";
  const uint64_t unknown[] = {999};
  device.onMetafileOrderChanged(10, 0, 0, 0, unknown, 1);
  EXPECT_EQ(order(), Ids{}) << "an id the rendition does not hold never enters";

  device.onMetafileOrderChanged(10, 0, 0, 0, three, 3);
  r.run("metafile- 101");
  EXPECT_EQ(order(), (Ids{100, 102})) << "a deleted metafile leaves the scene graph";
  EXPECT_NE(r.rendition.sceneGraph().firstSceneGraph(), nullptr);
  r.run("viewport- 10");
  EXPECT_EQ(r.rendition.sceneGraph().firstSceneGraph(), nullptr) << "released with its reference";
}

// Viewport 20 draws the order of viewport 10 until 10 goes; then the scene graph is its own.
TEST(BaseRenditionSceneGraph, AnInheritedOrderIsSharedAndOutlivesItsViewport)
{
  ScriptedRendition r;
  r.client.useSceneGraph(true);
  r.run("update\nviewport+ 10\nviewport+ 20\nmetafile+ 100\nmetafile+ 101");
  HxSrVisRendition& device = r.rendition;
  const uint64_t ids[] = {100, 101}, other[] = {101};
  device.onMetafileOrderChanged(10, 0, 0, 0, ids, 2);
  device.onMetafileOrderChanged(20, 0, 0, 0, other, 1);
  auto refOf = [&](uint64_t viewport) -> const OverlayRef& {
    for (const auto& v : r.rendition.viewports())
      if (v->viewportId == viewport)
        return *v->overlayRefs.at(0);
    throw std::logic_error("no viewport");
  };
  device.onMetafileOrderInheritance(20, 0, 10);
  EXPECT_EQ(refOf(20).sceneGraph, refOf(10).sceneGraph);
  EXPECT_TRUE(refOf(20).refFlags & OverlayRef::kInheritedSceneGraph);
  device.onMetafileOrderChanged(20, 0, 0, 2, nullptr, 0);
  EXPECT_EQ(refOf(10).sceneGraph->drawingOrder().numManagedRenders(), 2u) << "an inheritor does not edit";
  device.onMetafileOrderInheritance(20, 0, 10); // again: nothing changes
  device.onMetafileOrderInheritance(20, 7, 10); // no such overlay
  EXPECT_EQ(refOf(20).sceneGraph, refOf(10).sceneGraph);

  r.run("viewport- 10");
  const OverlayRef& kept = refOf(20);
  ASSERT_NE(kept.sceneGraph, nullptr);
  EXPECT_FALSE(kept.refFlags & OverlayRef::kInheritedSceneGraph) << "taken over, not freed";
  EXPECT_EQ(kept.sceneGraph->drawingOrder().numManagedRenders(), 2u);

  r.run("viewport+ 30");
  device.onMetafileOrderInheritance(30, 0, 20);
  device.onMetafileOrderInheritance(30, 0, 99); // the source is gone: a scene graph of its own
  EXPECT_NE(refOf(30).sceneGraph, refOf(20).sceneGraph);
  EXPECT_FALSE(refOf(30).refFlags & OverlayRef::kInheritedSceneGraph);
  EXPECT_EQ(refOf(30).sceneGraph->drawingOrder().numManagedRenders(), 0u);
}

namespace {
// Says stop once it has been asked more than `allowed` times.
struct AbortAfter : HxSrVisRenderAbort
{
  bool isAborted() const override { return ++asked > allowed; }
  int allowed = 0;
  mutable int asked = 0;
};

struct AbortingClient : HxRenderHarnessClient
{
  using HxRenderHarnessClient::HxRenderHarnessClient;
  HxSrVisRenderAbort* queryRenderAbort(HxSrVisDirectRenderPartialUpdateInvocation* invocation, bool) override
  {
    return offer && invocation && invocation->viewportId() == 10 ? &abort : nullptr;
  }
  bool offer = false;
  AbortAfter abort;
};

// A frame drawn whole through the client's scene graph; the log it made.
Log drawWhole(ScriptedRendition& r, HxRenderHarnessClient& client)
{
  r.rendition.log.clear();
  r.rendition.onDeviceUpdateBegin(&client);
  r.rendition.onSurfaceInvalidated();
  r.rendition.onDeviceUpdateEnd(&client, true);
  return r.rendition.log;
}

// Viewport 10 listing metafiles 100 to 102, drawn through the client's scene graph.
void listThreeMetafiles(ScriptedRendition& r, HxRenderHarnessClient& client)
{
  client.useSceneGraph(true);
  drawWhole(r, client);
  r.run("viewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102\nlist 10 0 100 101 102");
}
} // namespace

// A client that offers an abort object has the scene graph drawn as the solve meets its
// streams; the drawing stops at the first metafile after which the object says stop, and a
// viewport it has given up already is not presented at all.
TEST(BaseRenditionSceneGraph, AClientsAbortStopsTheDrawingBetweenMetafiles)
{
  ScriptedRendition r;
  AbortingClient client(64, 32);
  listThreeMetafiles(r, client);
  struct Case
  {
    bool offer;
    int allowed;
    Log expected;
  };
  const Log all = {"overlay 0", "viewport 10", "play 100", "play 101", "play 102", "clear", "blit 0"};
  const Case cases[] = {
      {false, 0, all}, // solved at once
      {true, 10, all}, // through the traverser, never stopped
      // Asked once before the viewport, then after each metafile.
      {true, 2, {"overlay 0", "viewport 10", "play 100", "play 101", "clear", "blit 0"}},
      {true, 0, {"overlay 0", "clear", "blit 0"}},
  };
  for (const Case& c : cases) {
    client.offer = c.offer;
    client.abort.allowed = c.allowed;
    client.abort.asked = 0;
    EXPECT_EQ(drawWhole(r, client), c.expected) << "offered " << c.offer << ", allowed " << c.allowed;
  }
  EXPECT_EQ(r.rendition.viewports()[0]->overlayRefs.at(0)->renderAbort, nullptr) << "not kept after presenting";
}

// A frame's slice that has drawn its share stops its walk at the next metafile, as the rest of
// the list would draw nothing; one that has not walks the list whole.
TEST(BaseRenditionSceneGraph, AFrameSliceThatDrewItsShareStopsTheWalk)
{
  ScriptedRendition r;
  HxRenderHarnessClient client(64, 32);
  listThreeMetafiles(r, client);
  for (const bool spent : {false, true}) {
    HxSrVisFrameSlice slice;
    slice.begin(0, spent ? std::chrono::nanoseconds(1) : std::chrono::nanoseconds(0));
    if (spent) {
      // Its first draw spends the budget.
      ASSERT_TRUE(slice.takesDraw());
      std::this_thread::sleep_for(std::chrono::microseconds(10));
      slice.drawn(1);
      ASSERT_TRUE(slice.spent());
    }
    r.rendition.onFrameSlice(&slice);
    const Log drawn = drawWhole(r, client);
    r.rendition.onFrameSlice(nullptr);
    const Log all = {"overlay 0", "viewport 10", "play 100", "play 101", "play 102", "clear", "blit 0"};
    const Log first = {"overlay 0", "viewport 10", "play 100", "clear", "blit 0"};
    EXPECT_EQ(drawn, spent ? first : all) << spent;
  }
  drawWhole(r, client); // a frame not in slices lets the scene graph's changes in again
}

// The scene graph reads the rendition's state branches, and hears of their changes: a block
// reference exploded into its members follows the children of the branch it names (one child
// branch for each member, by the member's owner) as the device edits and deletes them.
TEST(BaseRenditionSceneGraph, TheSceneGraphFollowsTheRenditionsStateBranches)
{
  ScriptedRendition r;
  r.client.useSceneGraph(true);
  r.run("update\nviewport+ 10\nmetafile+ 100\nmetafile+ 101\nmetafile+ 102");
  HxSrVisRendition& device = r.rendition;
  auto* reference = static_cast<HxSrRndSgStream*>(r.device.container(102));
  reference->setDisplayFlags(reference->displayFlags() | HxSrRndSgStream::kBlockReference);
  {
    StreamBuilder calls(*reference);
    calls.type(kMrMetafile).put(uint64_t(100));
    calls.type(kMrMetafile).put(uint64_t(101));
  }
  auto idProperty = [](HxSrVisPropertyDef::PropertyType type, uint64_t value) {
    HxSrVisPropertyDef def;
    def.type = type;
    def.id = value;
    return def;
  };
  for (const auto& [metafile, owner] : {std::pair<uint64_t, uint64_t>{100, 501}, {101, 502}})
    device.onMetafilePropertyAttached(metafile, idProperty(HxSrVisPropertyDef::kOwner, owner));
  const uint64_t order[] = {102};
  device.onMetafileOrderChanged(10, 0, 0, 0, order, 1);

  HxSrVisStateBranchDef branch;
  device.onStateBranchAdded(10, branch);
  for (const auto& [child, owner] : {std::pair<uint64_t, uint64_t>{11, 501}, {12, 502}}) {
    device.onStateBranchAdded(child, HxSrVisStateBranchDef());
    r.rendition.onStateBranchPropertyAttached(child, HxSrRndBaseLocalRendition::kPropertyOwner, owner);
  }
  HxSrRndStateBranchClientInterface* branches =
      r.rendition.sceneGraph().rendererConnection().stateBranchClientInterface();
  ASSERT_NE(branches, nullptr);
  EXPECT_EQ(branches->stateBranchId(branches->stateBranchGetPtr(11)), 11u);
  device.onMetafilePropertyAttached(102, idProperty(HxSrVisPropertyDef::kHighlightBranch, 10));

  HxSrRndSgStateBranchController& controller = r.rendition.sceneGraph().stateBranchController();
  auto managed = [&] {
    std::vector<uint64_t> ids;
    for (uint64_t id : {10, 11, 12})
      if (controller.doesStateBranchManaged(id))
        ids.push_back(id);
    return ids;
  };
  using Ids = std::vector<uint64_t>;
  ASSERT_EQ(managed(), Ids{10}) << "a branch without children holds for every member";
  branch.childIds = {11, 12};
  device.onStateBranchModified(10, branch, false, true);
  EXPECT_EQ(managed(), Ids{10}) << "markers alone leave the members as they were";
  device.onStateBranchModified(10, branch, true, false);
  EXPECT_EQ(managed(), (Ids{10, 11, 12})) << "each member's branch is followed";
  EXPECT_EQ(branches->stateBranchGetChild(branches->stateBranchGetPtr(10), 502), branches->stateBranchGetPtr(12));
  device.onStateBranchDeleted(12);
  EXPECT_EQ(managed(), (Ids{10, 11}));
  device.onStateBranchDeleted(10);
  EXPECT_EQ(managed(), Ids{11});
}

// Each reference that draws through its scene graph offers the solve's flags to the rendition
// first; references drawn from their lists (made before the scene graph) solve nothing.
TEST(BaseRenditionSceneGraph, EachSolveOffersItsQueryFlags)
{
  ScriptedRendition r;
  r.run("viewport+ 10\nmetafile+ 100\nlist 10 0 100\nupdate");
  EXPECT_TRUE(r.rendition.sceneGraphQueries.empty()) << "no scene graph in use";
  r.client.useSceneGraph(true);
  r.run("update\nviewport+ 20\nviewport+ 30\nupdate");
  ASSERT_TRUE(r.rendition.sceneGraphInUse());
  r.rendition.sceneGraphQueries.clear();
  r.run("update");
  EXPECT_TRUE(r.rendition.sceneGraphQueries.empty()) << "nothing invalid: the overlays keep their pictures";
  r.rendition.onSurfaceInvalidated();
  r.run("update");
  using Query = std::pair<uint64_t, uint32_t>;
  EXPECT_EQ(r.rendition.sceneGraphQueries, (std::vector<Query>{{20, 8}, {30, 8}}));
}

// With the scene graph, a frame redraws only the overlays that were invalidated, and an
// aborted frame leaves them invalid for the next one.
TEST(BaseRenditionSceneGraph, OnlyInvalidOverlaysAreRedrawn)
{
  ScriptedRendition r;
  AbortingClient client(64, 32);
  client.useSceneGraph(true);
  auto update = [&] {
    r.rendition.log.clear();
    r.rendition.onDeviceUpdateBegin(&client);
    r.rendition.onDeviceUpdateEnd(&client, true);
    return r.rendition.log;
  };
  update();
  r.run("viewport+ 10\nmetafile+ 100\nlist 10 0 100");
  const Log drawn = {"overlay 0", "viewport 10", "play 100", "clear", "blit 0"};
  EXPECT_EQ(update(), drawn) << "new content";
  EXPECT_EQ(update(), Log{}) << "nothing changed";
  r.rendition.onSurfaceInvalidated();
  client.offer = true;
  client.abort.allowed = 0;
  EXPECT_EQ(update(), (Log{"overlay 0", "clear", "blit 0"})) << "aborted";
  client.offer = false;
  EXPECT_EQ(update(), drawn) << "still invalid after the abort";
  EXPECT_EQ(update(), Log{});
}

// A client that gives up the frame as a whole, asked once the overlays are on the surface,
// leaves them invalid as well: the next frame draws them again.
struct FrameAbortingClient : HxRenderHarnessClient
{
  using HxRenderHarnessClient::HxRenderHarnessClient;
  HxSrVisRenderAbort* queryRenderAbort(HxSrVisDirectRenderPartialUpdateInvocation* invocation, bool) override
  {
    return !invocation && abortFrame ? &abort : nullptr;
  }
  struct Always : HxSrVisRenderAbort
  {
    bool isAborted() const override { return true; }
  } abort;
  bool abortFrame = false;
};

TEST(BaseRenditionSceneGraph, AFrameTheClientGaveUpLeavesItsOverlaysInvalid)
{
  ScriptedRendition r;
  FrameAbortingClient client(64, 32);
  client.useSceneGraph(true);
  auto update = [&] {
    r.rendition.log.clear();
    r.rendition.onDeviceUpdateBegin(&client);
    r.rendition.onDeviceUpdateEnd(&client, true);
    return r.rendition.log;
  };
  update();
  r.run("viewport+ 10\nmetafile+ 100\nlist 10 0 100");
  const Log drawn = {"overlay 0", "viewport 10", "play 100", "clear", "blit 0"};
  client.abortFrame = true;
  EXPECT_EQ(update(), drawn) << "drawn, then given up";
  client.abortFrame = false;
  EXPECT_EQ(update(), drawn) << "still invalid";
  EXPECT_EQ(update(), Log{});
}

// A metafile's visibility, and a group's, marks for redrawing only the overlays whose scene
// graphs show it; the others keep their pictures.
TEST(BaseRenditionSceneGraph, AMetafileChangeInvalidatesOnlyTheOverlaysShowingIt)
{
  ScriptedRendition r;
  r.client.useSceneGraph(true);
  r.run("update\noverlay+ 1 1\nviewport+ 10\nmetafile+ 100\nmetafile+ 101\nlist 10 0 100\nlist 10 1 101\nupdate");
  using Ids = std::vector<uint64_t>;
  // The overlays the script left invalid; a frame then draws them.
  auto invalidated = [&](const std::string& script) {
    r.run(script);
    Ids ids;
    for (uint64_t id : {0, 1})
      if (r.rendition.findOverlay(id)->overlayFlags & OverlayRec::kInvalid)
        ids.push_back(id);
    r.run("update");
    return ids;
  };
  EXPECT_EQ(invalidated(""), Ids{});
  EXPECT_EQ(invalidated("metafile-hide 101"), Ids{1});
  EXPECT_EQ(invalidated("metafile-hide 101"), Ids{}) << "no change";
  EXPECT_EQ(invalidated("metafile-hide 100"), Ids{0});
  r.run("metafile+ 102\nupdate");
  EXPECT_EQ(invalidated("metafile-hide 102"), (Ids{0, 1})) << "drawn by no scene graph: maybe inside another metafile";
  HxSrVisPropertyDef owner;
  owner.type = HxSrVisPropertyDef::kOwner;
  owner.id = 7;
  r.rendition.onMetafilePropertyAttached(101, owner);
  EXPECT_EQ(invalidated(""), Ids{1}) << "a property of a metafile";
  r.rendition.onGroupAdded(5);
  const uint64_t members[] = {100};
  r.rendition.onGroupMetafilesAttached(5, members, 1);
  r.rendition.onGroupMetafilesHighlightingChanged(5, true);
  EXPECT_EQ(invalidated(""), Ids{0}) << "a group's members";
}

// What a viewport is drawn with, and the device changes, redraws the overlays it shows; an
// unknown viewport changes nothing.
TEST(BaseRenditionSceneGraph, AClipOrFogChangeInvalidatesTheViewportsOverlays)
{
  ScriptedRendition r;
  r.client.useSceneGraph(true);
  r.run("update\noverlay+ 1 1\nviewport+ 10\nviewport+ 20\nmetafile+ 100\nlist 10 0 100\nlist 20 1 100\nupdate");
  auto invalid = [&](uint64_t overlay) {
    return bool(r.rendition.findOverlay(overlay)->overlayFlags & OverlayRec::kInvalid);
  };
  HxSrVisViewportClipDef clip;
  clip.clip = true;
  clip.clipRegion.counts = {3};
  clip.clipRegion.points = {0, 0, 8, 0, 0, 8};
  r.rendition.onViewportClipModified(99, clip);
  EXPECT_FALSE(invalid(0) || invalid(1));
  r.rendition.onViewportClipModified(10, clip);
  EXPECT_TRUE(invalid(0));
  EXPECT_FALSE(invalid(1)) << "overlay 1 is not shown in viewport 10";
  EXPECT_EQ(r.rendition.findViewport(10)->clip.clipRegion.counts, clip.clipRegion.counts);
  r.run("update");
  HxSrVisFogDef fog;
  fog.flags = 1;
  fog.farDistance = 9;
  r.rendition.onViewportFogChanged(20, fog);
  EXPECT_TRUE(invalid(0) && invalid(1)) << "viewport 20 shows both";
  EXPECT_EQ(r.rendition.findViewport(20)->fog.farDistance, 9);
}

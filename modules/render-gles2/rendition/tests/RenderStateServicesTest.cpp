// Render settings, the render-state stack, the rectangles merger and the lights sorter.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include <string>
#include <vector>

#include "kit/HxError.h"
#include "lights/HxSrRndLight.h"
#include "lights/HxSrRndLightsSorter.h"
#include "lights/HxSrRndMaterialEntry.h"
#include "persistence/HxSrVisMetafilePersistence.h"
#include "persistence/HxSrVisIdMap.h"
#include "gs/HxGsFiler.h"
#include "lights/HxSrRndNumLightsLimits.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "state/HxSrRndRectanglesMerger.h"
#include "state/HxSrRndRenderSettings.h"
#include "state/HxSrRndRenderStateManager.h"
#include "transitions/HxSrRndDifferentialTransition.h"

namespace {
// Collects the set options in ascending order, so a test can compare them with a plain list. The
// 48 bits are the six option bytes that save writes.
std::vector<uint32_t> optionsOf(const HxSrRndRenderSettings& s)
{
  std::vector<uint32_t> bits;
  for (uint32_t bit = 0; bit < 48; ++bit)
    if (s.option(bit))
      bits.push_back(bit);
  return bits;
}

// Follows the chain of one pass type to its end and returns the settings themselves when there is
// no pass. The reference points into the caller's chain and is valid only as long as that chain
// is.
const HxSrRndRenderSettings& lastOf(const HxSrRndRenderSettings& settings, uint32_t type)
{
  const HxSrRndRenderSettings* last = &settings;
  while (last->nextPass(type))
    last = last->nextPass(type).get();
  return *last;
}

// Counts notifications, whichever settings they come from.
struct CountingReactor : HxSrRndRenderSettingsReactor
{
  int calls = 0;
  void renderSettingsModified(HxSrRndRenderSettings*) override { ++calls; }
};
} // namespace

TEST(RenderSettings, RenderModeDefaultsAndTableValues)
{
  HxSrRndRenderSettings s(3, kRSReactorsCall);
  EXPECT_EQ(optionsOf(s), (std::vector<uint32_t>{1, 2, 3, 11, 12, 13, 14, 15, 16, 17, 18, 22, 23, 25}));
  EXPECT_FLOAT_EQ(s.floatValue(HxSrRndRenderSettings::kSpecularPower), 30.0f);
  EXPECT_FLOAT_EQ(s.floatValue(HxSrRndRenderSettings::kFacesOpacity), 0.6f);
  EXPECT_EQ(s.intValue(HxSrRndRenderSettings::kMetafilesFilter), 1u);
  EXPECT_EQ(s.intValue(HxSrRndRenderSettings::kCreaseFilter), 50u);
  EXPECT_EQ(s.intValue(HxSrRndRenderSettings::kRepetitionsCount), 1u);
  EXPECT_EQ(s.color(0), (HxSrRndRenderSettings::Color{0, 0xff000000}));
  EXPECT_EQ(s.color(1), (HxSrRndRenderSettings::Color{0, 0xffffffff}));
  EXPECT_EQ(s.color(2), (HxSrRndRenderSettings::Color{1, 0xff000000}));
  EXPECT_EQ(s.color(3), (HxSrRndRenderSettings::Color{2, 0xff000000}));
  // Render mode 9 lies outside the table: no option is set, while a value such as the edges width
  // still has its default.
  HxSrRndRenderSettings outside(9, kRSReactorsCall);
  EXPECT_TRUE(optionsOf(outside).empty());
  EXPECT_EQ(outside.intValue(HxSrRndRenderSettings::kEdgesWidth), 1u);
  EXPECT_EQ(HxSrRndRenderSettings::extendedPropsInfo(nullptr), 69u);
}

TEST(RenderSettings, ReactorsAndPassChains)
{
  // kRSReactorsSkip also becomes the default of these settings, which the check after the throw
  // relies on.
  HxSrRndRenderSettings s(0, kRSReactorsSkip);
  CountingReactor reactor;
  s.addReactor(&reactor);
  // Adding the same reactor twice registers it once; otherwise the count below would be 2.
  s.addReactor(&reactor);
  s.setForRenderMode(1, kRSReactorsCall); // default off: only the table step notifies
  EXPECT_EQ(reactor.calls, 1);
  // A value that is neither call nor skip is refused, and the default stays as it was.
  EXPECT_THROW(s.setReactorDefault(2), HxError);
  EXPECT_FALSE(s.reactorDefault());

  auto pass = std::make_shared<HxSrRndRenderSettings>(7, kRSReactorsSkip);
  reactor.calls = 0;
  s.setNextPass(1, pass, kRSReactorsCall);
  s.setNextPass(1, pass, kRSReactorsCall); // the same pass: nobody is told
  EXPECT_EQ(reactor.calls, 1);
  // setLastPass appends at the end of the chain. After these two calls three passes follow `s`,
  // and the third one gets id 9.
  s.setLastPass(1, std::make_shared<HxSrRndRenderSettings>(7, kRSReactorsSkip), kRSReactorsSkip);
  s.setLastPass(1, std::make_shared<HxSrRndRenderSettings>(7, kRSReactorsSkip), kRSReactorsSkip);
  s.nextPass(1)->nextPass(1)->nextPass(1)->setPassId(9);
  HxSrRndRenderSettings copy(s);
  ASSERT_TRUE(copy.nextPass(1) && copy.nextPass(1)->nextPass(1) && copy.nextPass(1)->nextPass(1)->nextPass(1));
  // The copy has its own passes, so changing one chain leaves the other alone.
  EXPECT_NE(copy.nextPass(1).get(), s.nextPass(1).get());
  // The search takes a shared pointer to its starting point because it may have to return that
  // very pointer, as it does for id 0.
  auto self = std::make_shared<HxSrRndRenderSettings>(copy);
  // The pass is found three links down, which also shows that copying kept its id.
  EXPECT_EQ(self->searchPassId(9, self, 0xffff, true)->passId(), 9);
  EXPECT_EQ(self->searchPassId(0, self, 0xffff, true), self);
}

TEST(RenderSettings, ViewportColoursAndGeometryVisibility)
{
  HxSrRndRenderSettings s(2, kRSReactorsCall);
  EXPECT_FALSE(s.isGeomTypeVisible(kGeomTypeUnlitDefault));
  // The nested pass has another render mode, so the two differ in what they show and both must
  // follow the viewport's colour below.
  s.setNextPass(0, std::make_shared<HxSrRndRenderSettings>(3, kRSReactorsCall), kRSReactorsSkip);
  EXPECT_TRUE(s.nextPass(0)->isGeomTypeVisible(kGeomTypeUnlitDefault));
  HxSrVisViewportShadingDef shading;
  // The colour contrasts with the background. A grey of 0x80 per channel counts as light and gives
  // black; 0x7f, one step darker, gives white.
  shading.mode = 0x00808080;
  s.resolveByViewportDef(shading);
  EXPECT_EQ(s.color(1).value, 0xff000000u);
  EXPECT_EQ(s.nextPass(0)->color(1).value, 0xff000000u);
  shading.mode = 0x007f7f7f;
  s.resolveByViewportDef(shading);
  EXPECT_EQ(s.nextPass(0)->color(1).value, 0xffffffffu);
}

TEST(RenderSettings, PassTreeSurvivesSaveAndLoadAndCopies)
{
  using S = HxSrRndRenderSettings;
  S source(5, kRSReactorsCall);
  // The own flags are cleared so that the load can show that kRenderModeFromViewport comes back
  // unset.
  source.setOwnFlags(0);
  source.setPassId(4);
  // Bit 47 is the last one in the six option bytes, so a byte lost in storage would show.
  source.setOption(47, true);
  source.setColor(S::kFacesColor, {S::kColorSourceTint, 0x80123456});
  source.setFloatValue(S::kCreaseAngle, 0.25f);
  source.setIntValue(S::kDepth3dFlags, 17);
  // The order of the two calls matters: mode 7 becomes the first pass of the chain and mode 1 the
  // second, which then gets id 8.
  source.setLastPass(S::kMultiPassByList, new S(7, kRSReactorsSkip), kRSReactorsSkip);
  source.setLastPass(S::kMultiPassByList, new S(1, kRSReactorsSkip), kRSReactorsSkip);
  source.nextPass(S::kMultiPassByList)->nextPass(S::kMultiPassByList)->setPassId(8);
  auto transition = std::make_shared<HxSrRndDifferentialTransition>();
  source.setDifferentialTransition(S::kMultiPassByList, transition);

  HxGsFiler filer;
  EXPECT_TRUE(source.save(filer));
  // The same filer is written and then read, so it has to go back to its start first.
  filer.rewind();
  S loaded(0, kRSReactorsSkip);
  ASSERT_TRUE(loaded.load(filer));
  EXPECT_FALSE(loaded.reactorDefault()); // the loader keeps its own reactor default
  EXPECT_EQ(loaded.ownFlags() & S::kRenderModeFromViewport, 0);
  EXPECT_EQ(loaded.passId(), 4);
  EXPECT_EQ(loaded.renderMode(), 5);
  EXPECT_EQ(loaded.optionWord(), source.optionWord());
  EXPECT_EQ(loaded.color(S::kFacesColor), source.color(S::kFacesColor));
  EXPECT_FLOAT_EQ(loaded.floatValue(S::kCreaseAngle), 0.25f);
  EXPECT_EQ(loaded.intValue(S::kDepth3dFlags), 17u);
  // Both links are checked before the lines below read through them.
  ASSERT_TRUE(loaded.nextPass(S::kMultiPassByList) &&
              loaded.nextPass(S::kMultiPassByList)->nextPass(S::kMultiPassByList));
  EXPECT_EQ(loaded.nextPass(S::kMultiPassByList)->renderMode(), 7);
  EXPECT_EQ(loaded.nextPass(S::kMultiPassByList)->nextPass(S::kMultiPassByList)->passId(), 8);
  EXPECT_FALSE(loaded.differentialTransition(S::kMultiPassByList)); // transitions are not stored

  // A stream whose option byte count is not six is refused.
  HxGsFiler header;
  // These values lead up to the option byte count. The 5 stands one short of the six bytes that 48
  // options take.
  header.wrBool(true);
  header.wrUInt16(0);
  header.wrUInt32(0);
  header.wrUInt8(5);
  header.rewind();
  S refused(0, kRSReactorsCall);
  EXPECT_FALSE(refused.load(header));

  // Passes nest as deep as real pass trees do, but no deeper: a stream announcing more is
  // refused instead of recursing without bound.
  for (auto [passes, accepted] : {std::pair<int, bool>{256, true}, {257, false}}) {
    SCOPED_TRACE(passes);
    S chain(0, kRSReactorsSkip);
    S* last = &chain;
    for (int i = 0; i < passes; ++i) {
      // The modes run from 0 to 7 and repeat, so each pass stays within the table and the last one
      // can be recognised: with 256 passes it has mode 255 % 8 = 7.
      last->setNextPass(S::kMultiPassByObject, new S(i % 8, kRSReactorsSkip), kRSReactorsSkip);
      // The next pass is hung below the one just added, which builds a chain and not a row of
      // siblings.
      last = last->nextPass(S::kMultiPassByObject).get();
    }
    HxGsFiler deep;
    chain.save(deep);
    deep.rewind();
    S deepLoaded(0, kRSReactorsSkip);
    EXPECT_EQ(deepLoaded.load(deep), accepted);
    // After a refused load the settings are not looked at, since nothing is promised about their
    // passes.
    if (accepted) {
      EXPECT_EQ(lastOf(deepLoaded, S::kMultiPassByObject).renderMode(), (passes - 1) % 8);
    }
  }

  // A copy owns new passes but shares the cached transitions.
  S copy(source);
  EXPECT_NE(copy.nextPass(S::kMultiPassByList).get(), source.nextPass(S::kMultiPassByList).get());
  EXPECT_EQ(copy.differentialTransition(S::kMultiPassByList), transition);

  // Clearing an empty slot by copy still tells the reactors.
  CountingReactor reactor;
  copy.addReactor(&reactor);
  // This differs from setNextPass, which tells nobody when the pass it is given is already in
  // place.
  copy.setNextPassCopy(S::kMultiPassSections, nullptr, kRSReactorsCall);
  EXPECT_EQ(reactor.calls, 1);
}

namespace {
// A player that logs the transitions it applies.
class LoggingStateManager : public HxSrRndRenderStateManager
{
public:
  // The body runs after the members are constructed, so the base state exists by the time its
  // address is passed on.
  LoggingStateManager() { setBase(&m_base); }
  // The states are unrolled here, while m_base still exists; by the time the base class's
  // destructor runs, the members are gone.
  ~LoggingStateManager() override { unrollRenderStates(); }
  std::vector<std::string> log;
  // Logs the pass id of the state being entered and returns the same transition each time. The
  // tests check the order of the calls, not what a transition holds.
  HxSrRndRenderSettings::TransitionPtr computeDifferentialTransition(const HxSrRndRenderState*,
                                                                     const HxSrRndRenderState* to) override
  {
    log.push_back("compute " + std::to_string(to->settings->passId()));
    return m_transition;
  }
  // Forward is applied on entering a state, backward on leaving it. The log tells the direction
  // and not which state it was for.
  void applyDifferentialTransition(const HxSrRndRenderSettings::TransitionPtr&, bool forward) override
  {
    log.push_back(forward ? "forward" : "backward");
  }
  void renderCurrentFX() override { log.push_back("fx"); }

private:
  HxSrRndRenderState m_base;
  HxSrRndRenderSettings::TransitionPtr m_transition = std::make_shared<HxSrRndDifferentialTransition>();
};

// The pass id is what the log shows, so it serves as the name of a state in these tests.
HxSrRndRenderSettings::Ptr settingsWithPassId(uint16_t id, int32_t mode = 0)
{
  auto s = std::make_shared<HxSrRndRenderSettings>(mode, kRSReactorsCall);
  s->setPassId(id);
  return s;
}
} // namespace

TEST(RenderStateManager, LayersPassSubstitutionAndEmptyPop)
{
  LoggingStateManager m;
  EXPECT_FALSE(m.popRenderState(0)); // nothing pushed

  m.pushRenderState(settingsWithPassId(1, 5), nullptr, 1);
  // Render mode 5 is expanded into its five parts when the state is pushed.
  EXPECT_EQ(m.top()->renderMode, (HxSrVisRenderMode{1, 0, 1, 1, 1}));
  m.log.clear();
  // The layer-1 state is undone first, then the new state is applied, then the layer-1 state
  // again. Its transition is computed anew because it now starts from a different state.
  m.pushRenderState(settingsWithPassId(0), nullptr, 0); // goes under the layer-1 state
  EXPECT_EQ(m.log, (std::vector<std::string>{"backward", "compute 0", "forward", "compute 1", "forward"}));
  EXPECT_EQ(m.top()->layer, 1);
  EXPECT_EQ(m.top()->next->layer, 0);

  // A state replaying pass 3: an object without such a pass is skipped and counted.
  LoggingStateManager p;
  p.pushRenderState(settingsWithPassId(3), nullptr, 0);
  // The null result means that no state was added. The skip is counted on the state at the top, so
  // the matching pop can be told from a real one.
  EXPECT_EQ(p.pushRenderState(settingsWithPassId(0), nullptr, 0), nullptr);
  EXPECT_EQ(p.top()->skipCounter, 1);
  // This pop answers the skipped push: it succeeds, yet the state replaying pass 3 stays on top.
  EXPECT_TRUE(p.popRenderState(0));
  EXPECT_EQ(p.top()->passId, 3);
  auto object = settingsWithPassId(0);
  object->setNextPass(0, settingsWithPassId(3, 2), kRSReactorsSkip);
  p.pushRenderState(object, nullptr, 0);
  // The object does have a pass 3, so the settings of that pass are pushed in place of the
  // object's own, and the flag marks the substitution.
  EXPECT_EQ(p.top()->settings, object->nextPass(0));
  EXPECT_TRUE(p.top()->flags & HxSrRndRenderState::kByObjectMultiPass);
}

TEST(RenderStateManager, EffectPassesAndRecycling)
{
  LoggingStateManager m;
  auto s = settingsWithPassId(0);
  s->setNextPass(HxSrRndRenderSettings::kMultiPassFXOnPush, settingsWithPassId(6, 7), kRSReactorsSkip);
  // Option 38 makes the push end with the FX hook.
  s->setOption(38, true);
  m.pushRenderState(s, nullptr, 0);
  // The effect pass (render mode 7 sets option 38 too) is pushed and popped, then the FX hook.
  EXPECT_EQ(m.log, (std::vector<std::string>{"compute 0", "forward", "compute 6", "forward", "fx", "backward", "fx"}));
  // Two plain states join the first one, so three are on the stack. The effect pass has left it
  // already.
  m.pushRenderState(settingsWithPassId(0), nullptr, 0);
  m.pushRenderState(settingsWithPassId(0), nullptr, 0);
  size_t freeBefore = m.numFreeStates();
  m.log.clear();
  m.unrollRenderStates();
  // Unrolling drops the states without applying any transition backward, unlike a pop.
  EXPECT_TRUE(m.log.empty());
  // The three states go to the free list for later pushes, not to the heap.
  EXPECT_EQ(m.numFreeStates(), freeBefore + 3);
  EXPECT_EQ(m.current(), m.base());
}

TEST(RenderStateManager, AClearedStateLetsItsSettingsGoAndKeepsItsPassAndLink)
{
  HxSrRndRenderState below;
  HxSrRndRenderState state;
  state.renderMode.setFrom(5);
  state.settings = std::make_shared<HxSrRndRenderSettings>(7, kRSReactorsSkip);
  // A weak pointer does not keep the settings alive, so it can tell whether the state really let
  // go of them.
  const std::weak_ptr<HxSrRndRenderSettings> settings = state.settings;
  state.flags = HxSrRndRenderState::kWidthOverride | HxSrRndRenderState::kAllocated;
  state.layer = 2;
  state.skipCounter = 3;
  state.passId = 7;
  state.next = &below;
  state.clearRenderState();
  EXPECT_EQ(state.renderMode, HxSrVisRenderMode());
  EXPECT_TRUE(settings.expired()) << "the state held the last reference";
  EXPECT_FALSE(state.settings);
  EXPECT_FALSE(state.transition);
  // Clearing also removes kAllocated, not just the override flag.
  EXPECT_EQ(state.flags, 0);
  EXPECT_EQ(state.layer, 0);
  // The skip counter is neither settings nor flags and survives together with the pass id and the
  // link.
  EXPECT_EQ(state.skipCounter, 3);
  EXPECT_EQ(state.passId, 7);
  EXPECT_EQ(state.next, &below);
}

TEST(RenderStateManager, TheAllocatorRecyclesOnlyTheStatesItGaveOut)
{
  using Allocator = HxSrRndRenderStateManager::RenderStateAllocator;
  Allocator allocator;
  HxSrRndRenderState base;
  base.layer = 3;
  HxSrRndRenderState source;
  source.settings = std::make_shared<HxSrRndRenderSettings>(7, kRSReactorsSkip);
  source.passId = 7;
  // The first argument becomes the state below, the second is the one whose contents are copied.
  HxSrRndRenderState* state = allocator.getNext(&base, &source);
  EXPECT_EQ(state->next, &base);
  EXPECT_EQ(state->layer, 0) << "the source's layer wins over the one below";
  EXPECT_EQ(state->passId, 7);
  EXPECT_TRUE(state->flags & HxSrRndRenderState::kAllocated);
  // The settings are shared with the source and not cloned: one reference here and one in the new
  // state.
  EXPECT_EQ(source.settings.use_count(), 2);

  HxSrRndRenderState* top = state;
  // The link is written to the second argument, so a caller can pass its own top pointer and have
  // it moved down in the same step.
  allocator.freeCurrent(state, top);
  EXPECT_EQ(top, &base) << "the state's next is stored where asked";
  EXPECT_EQ(allocator.size(), 1u);
  EXPECT_EQ(source.settings.use_count(), 1) << "a freed state lets its settings go";
  // Both arguments may be null: the state is then handed out with nothing below it and nothing to
  // copy.
  EXPECT_EQ(allocator.getNext(nullptr, nullptr), state) << "the free state comes back first";

  // `base` is a local object. Were it taken into the free list, freeing the cache would reach
  // memory that the allocator does not own.
  HxSrRndRenderState* below = &base;
  allocator.freeCurrent(&base, below);
  EXPECT_EQ(allocator.size(), 0u) << "a state the allocator did not give out is left alone";
  // The state is given back once more so that freeCache has something to drop. It must not be used
  // after that.
  allocator.freeCurrent(state, top);
  allocator.freeCache();
  EXPECT_EQ(allocator.size(), 0u);
}

TEST(RectanglesMerger, MergesIntoNonOverlappingStrips)
{
  using R = HxGsDCRect;
  struct Case
  {
    std::vector<R> in;
    std::vector<R> out;
  };
  // The overlapping pair shows the method. The x edges 0, 5, 10 and 15 cut the area into three
  // strips. Both rectangles cover the middle one, which spans y from 0 to 8, while the outer
  // strips keep the height of their own rectangle. Strips of equal height that touch are joined, a
  // gap keeps them apart, and a rectangle without width adds nothing.
  const Case cases[] = {
      {{}, {}},
      {{{{0, 0}, {10, 5}}}, {{{0, 0}, {10, 5}}}},
      {{{{0, 0}, {10, 5}}, {{5, 0}, {15, 5}}}, {{{0, 0}, {15, 5}}}},
      {{{{0, 0}, {5, 5}}, {{5, 0}, {10, 5}}}, {{{0, 0}, {10, 5}}}},
      {{{{0, 0}, {10, 5}}, {{5, 3}, {15, 8}}}, {{{0, 0}, {5, 5}}, {{5, 0}, {10, 8}}, {{10, 3}, {15, 8}}}},
      {{{{0, 0}, {5, 5}}, {{10, 0}, {15, 5}}}, {{{0, 0}, {5, 5}}, {{10, 0}, {15, 5}}}},
      {{{{0, 0}, {10, 5}}, {{0, 0}, {10, 5}}, {{3, 3}, {3, 9}}}, {{{0, 0}, {10, 5}}}},
  };
  for (const Case& c : cases) {
    HxArray<R> in;
    for (const R& r : c.in)
      in.push_back(r);
    const HxGsDCRectRectanglesMergerClient client(in);
    HxSrRndRectanglesMerger<HxGsDCRectRectanglesMergerClient> merger(client);
    // The result is a reference to what the merger holds, so the merger has to stay alive while it
    // is read.
    const HxArray<R>& out = merger.proc();
    // The lengths must match before the loop indexes both lists.
    ASSERT_EQ(out.length(), c.out.size());
    for (size_t i = 0; i < c.out.size(); ++i) {
      EXPECT_EQ(out[uint32_t(i)].m_min.x, c.out[i].m_min.x);
      EXPECT_EQ(out[uint32_t(i)].m_min.y, c.out[i].m_min.y);
      EXPECT_EQ(out[uint32_t(i)].m_max.x, c.out[i].m_max.x);
      EXPECT_EQ(out[uint32_t(i)].m_max.y, c.out[i].m_max.y);
    }
  }
}

namespace {
// A white point light, switched on, whose strength at distance d is 1 / (kc + kl * d + kq * d *
// d). The tests pick the three factors to get an endless, a limited or an empty range.
HxSrRndLight pointLight(float kc, float kl, float kq, double x = 0)
{
  HxSrVisLightDef def;
  def.type = 1;
  def.flags = 1;
  def.position = HxGePoint3d(x, 0, 0);
  def.values[0] = def.values[1] = def.values[2] = 1.0f;
  def.values[4] = kc;
  def.values[5] = kl;
  def.values[6] = kq;
  HxSrRndLight light;
  light.setFromDef(def);
  return light;
}
} // namespace

TEST(LightsSorter, RatesUnitesAndKeepsOrderUnderTheLimit)
{
  HxSrRndLightsSorter under;
  under.addLight(pointLight(1, 0, 0), 7);   // endless range: unbounded
  // The range follows from a threshold of 1/255: 1 + d reaches 255 at d = 254. A constant factor
  // of 300 starts at 1/300, below the threshold, and a factor of 1 alone stays above it at any
  // distance.
  under.addLight(pointLight(1, 1, 0), 3);   // range 254: bounded
  under.addLight(pointLight(300, 0, 0), 9); // never reaches the threshold: dropped
  // The two lights left are fewer than 8, so none are united.
  under.updateLights(8);
  ASSERT_EQ(under.result().size(), 2u);
  EXPECT_EQ(under.result()[0].members[0].index, 7u);
  EXPECT_EQ(under.result()[1].members[0].index, 3u);

  HxSrRndLightsSorter over;
  over.addLight(pointLight(1, 1, 0), 0);
  over.addLight(pointLight(1, 1, 0), 1); // the same zone: united with weight 0.5 each
  over.addLight(pointLight(1, 0, 0), 2);
  // Three lights against a limit of 2 force a union. The unbounded light comes first although it
  // was added last, and the two that share a zone fill the second place.
  over.updateLights(2);
  ASSERT_EQ(over.result().size(), 2u);
  EXPECT_EQ(over.result()[0].members[0].index, 2u);
  EXPECT_FLOAT_EQ(over.result()[1].members[0].weight, 0.5f);
  EXPECT_FLOAT_EQ(over.result()[1].members[1].weight, 0.5f);
}

TEST(LightsSorter, ZonesOfSpheresAndSectors)
{
  const double origin[3] = {1, 2, 3};
  HxSrRndLightRectangle sphere;
  sphere.InitializeAsSphere(origin, 2.0);
  // The volume is 33.51 for radius 2, so the side is about 3.22. The cube is narrower than the
  // sphere's diameter of 4.
  const double side = sphere.upper[0] - sphere.lower[0];
  EXPECT_NEAR(side * side * side, 4.0 / 3.0 * M_PI * 8, 1e-9); // a cube of the sphere's volume
  EXPECT_NEAR((sphere.upper[1] + sphere.lower[1]) / 2, 2.0, 1e-12);

  const double d = 1 / std::sqrt(3.0); // each axis 35.26 degrees off its coordinate plane
  const struct
  {
    // The direction is 90 - 35.26 = 54.74 degrees away from each axis. A cone of 54 degrees does
    // not contain the axis and keeps d; one of 55 degrees does, so the boundary goes to the full
    // radius of 10.
    double halfAngleDegrees, expected;
  } factors[] = {{30, d}, {54, d}, {55, 10}, {80, 10}};
  for (const auto& c : factors) {
    double g = 0;
    HxSrRndLightRectangle::GetSphericalSectorBoudarysByAxis(g, d, d, d, 10, c.halfAngleDegrees * M_PI / 180);
    EXPECT_NEAR(g, c.expected, 1e-12) << c.halfAngleDegrees;
  }

  const double axis[3] = {d, d, d};
  HxSrRndLightRectangle wide;
  wide.InitializeAsSphericalSector(origin, axis, 10, M_PI / 3); // the cone crosses every plane
  // A sector has the volume 2/3 * pi * r * r * h, with h = r * (1 - cos 60) = 5 here, which gives
  // about 1047.2. The zone then reaches 1047.2 / 200 = 5.24 from the origin.
  const double volume = 2.0 / 3.0 * M_PI * 100 * (0.5 * 10);
  EXPECT_NEAR(wide.volume, volume, 1e-9);
  EXPECT_NEAR(wide.upper[2] - origin[2], volume / (2 * 10 * 10), 1e-9);
  EXPECT_NEAR(origin[0] - wide.lower[0], volume / (2 * 10 * 10), 1e-9);
}

TEST(LightsSorter, BothListsSortStrongestFirst)
{
  HxSrRndLightsSorter::VolumeElement weak, strong;
  weak.weight = 0.25f;
  strong.weight = 4.0f;
  EXPECT_TRUE(HxSrRndLightsSorter::InfinityVolumeElementPred()(strong, weak));
  EXPECT_FALSE(HxSrRndLightsSorter::InfinityVolumeElementPred()(weak, strong));
  EXPECT_TRUE(HxSrRndLightsSorter::VolumeElementPred()(strong, weak));
  // Equal elements must compare false in both orders, as a sort needs a strict ordering.
  EXPECT_FALSE(HxSrRndLightsSorter::VolumeElementPred()(strong, strong));
}

TEST(LightsLimits, HardLimitedCounts)
{
  HxSrRndNumLightsLimits limits;
  const struct
  {
    int32_t requested;
    uint32_t count, expected;
  } cases[] = {{0, 0, 2}, {0, 12, 12}, {4, 12, 4}, {-3, 12, 3}, {4, 1, 1}, {INT32_MIN, 12, 12}, {INT32_MIN + 1, 9, 9}};
  for (const auto& c : cases) {
    limits.requested = c.requested;
    EXPECT_EQ(limits.getHardLimitedNumLights(c.count), c.expected) << c.requested << " " << c.count;
  }
}

TEST(LightsLimits, ShaderCountsAreCappedByTheComputedCount)
{
  HxSrRndNumLightsLimits limits;
  limits.initialize(256, 100, 40); // 5 lights fit
  const struct
  {
    uint32_t count, expected;
  } cases[] = {{0, 2}, {1, 1}, {4, 4}, {9, 5}, {0xFFFFFFFFu, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(limits.getShaderNumLights(c.count), c.expected) << c.count;
}

TEST(LightsLimits, CountFromUniformVectors)
{
  const struct
  {
    int32_t limit;
    uint32_t available, reserved, perLight, expected;
  } cases[] = {{0, 256, 100, 16, 8}, {0, 256, 100, 40, 5}, {12, 256, 100, 16, 8}, {0, 50, 100, 16, 2}};
  for (const auto& c : cases) {
    HxSrRndNumLightsLimits limits;
    limits.requested = c.limit;
    limits.computed = HxSrRndNumLightsLimits::kComputed;
    limits.initialize(c.available, c.reserved, c.perLight);
    EXPECT_EQ(limits.numLights(), c.expected) << c.limit << " " << c.perLight;
    EXPECT_TRUE(limits.isComputed());
  }
}

TEST(Light, DefinitionRoundTripTypesAndRounding)
{
  HxSrVisLightDef def;
  def.type = 2; // spot
  // Bit 0 switches the light on and 0x4 is the shadow bit. 0x20 has no meaning to the light and is
  // there to show what becomes of foreign bits.
  def.flags = 0x1 | 0x4 | 0x20;
  def.values[4 + 3] = 2.0f; // limits 2 to 10
  def.values[4 + 4] = 10.0f;
  def.parameters[1] = 3;
  HxSrRndLight light;
  light.setFromDef(def);
  // The stored code is the definition's type plus one, which leaves 0 for a light that is off.
  EXPECT_FLOAT_EQ(light.type(), 3.0f);
  // The upper limit is stored as its distance from the lower one, 10 - 2 = 8, and added back on
  // the way out.
  EXPECT_FLOAT_EQ(light.extended[14], 8.0f);
  EXPECT_FLOAT_EQ(light.extended[15], 0.0f) << "bit 1 alone switches the limits on";
  HxSrVisLightDef back;
  light.copyToDef(back);
  EXPECT_EQ(back.type, 2u);
  EXPECT_EQ(back.flags, 0x5) << "bits above 2 are not kept";
  EXPECT_EQ(back.parameters[1], 3);
  HxSrVisLightDef halves;
  // The definition starts as 0x22. The basic half adds bit 0. The extended half then clears 0x2,
  // as the light has no limits, and sets 0x4 for its shadows. 0x20 is left alone by both, unlike
  // in copyToDef.
  halves.flags = 0x20 | 0x2;
  light.extractSimplifiedBasicLightData(halves);
  EXPECT_EQ(halves.flags, 0x23) << "the basic half writes the on bit only";
  light.extractSimplifiedExtendedLightData(halves);
  EXPECT_EQ(halves.flags, 0x25) << "the extended half writes the limits and shadow bits";
  EXPECT_FLOAT_EQ(halves.values[4 + 4], 10.0f);
  // Halves are rounded away from zero, so 2.5 gives 3 and -2.5 gives -3.
  light.extended[9] = 2.5f;
  EXPECT_EQ(light.shadowMapSoftness(), 3);
  def.flags = 0;
  light.setFromDef(def);
  EXPECT_FALSE(light.isOn());
  EXPECT_EQ(light.lightType(), 0u);
  EXPECT_EQ(HxRoundToLong(-2.5), -3);
  // 1e19 exceeds the range of a 64-bit signed integer, which ends near 9.22e18.
  EXPECT_THROW(HxRoundToLong(1e19), HxError);
  EXPECT_THROW(HxRoundToLong(std::nan("")), HxError) << "no integer value";
  light.extended[8] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(light.shadowMapSize(), HxError);
  HxGsFiler filer;
  // Saving does not check the shadow size; it is the load that refuses the value.
  light.saveState(filer);
  filer.rewind();
  HxSrRndLight loaded;
  EXPECT_THROW(loaded.loadState(filer), HxError) << "a saved light without a shadow size is refused";
  EXPECT_FALSE(loaded.isOn()) << "and nothing of it is taken";
}

TEST(Light, TypeSettersSwitchTheLightAndResetClearsEveryFloat)
{
  HxSrRndLight light;
  const struct
  {
    uint32_t type;
    float code;
  } kinds[] = {{HxSrVisLightDef::kDistant, 1.0f}, {HxSrVisLightDef::kPoint, 2.0f}, {HxSrVisLightDef::kSpot, 3.0f}};
  for (const auto& k : kinds) {
    // The light is switched off before each type is set, which shows that setType alone switches
    // it on.
    light.setOff();
    light.setType(k.type);
    EXPECT_FLOAT_EQ(light.type(), k.code);
    EXPECT_TRUE(light.isOn()) << k.type;
    EXPECT_EQ(light.lightType(), k.type);
  }
  light.setOff();
  EXPECT_FALSE(light.isOn());
  // Off and distant give the same answer here, so a caller has to ask isOn first.
  EXPECT_EQ(light.lightType(), 0u) << "an off light answers distant";
  HxSrVisLightDef def;
  def.type = HxSrVisLightDef::kPoint;
  def.flags = HxSrVisLightDef::kOn | HxSrVisLightDef::kShadows | HxSrVisLightDef::kLimits;
  def.position = HxGePoint3d(1, 2, 3);
  def.parameters[0] = 512;
  light.setFromDef(def);
  light.reset();
  // The light's 32 floats lie in two halves of 16; the messages number them in one run.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(light.block[i], 0.0f) << i;
    EXPECT_EQ(light.extended[i], 0.0f) << 16 + i;
  }
  EXPECT_FALSE(light.isOn());
  EXPECT_FALSE(light.shadowsEnabled());
  EXPECT_FALSE(light.attenuationLimitsEnabled());
}

TEST(MaterialEntry, ComponentsOnAndOff)
{
  HxSrVisMaterialDef def;
  auto& diffuse = def.channels[1].halves[0];
  diffuse.values[0] = 0.5f;
  diffuse.values[4] = 0.25f; // s1
  diffuse.values[5] = 0.75f; // s2
  // The amount in element 6 decides whether a component counts at all. Above 0 its values are
  // taken; at 0, as for the specular one below, its colour is stored as black.
  diffuse.values[6] = 1.0f;  // amount: on
  diffuse.textureId = 42;
  auto& specular = def.channels[2].halves[0];
  specular.values[0] = 1.0f;
  specular.values[3] = 0.5f; // factor
  specular.values[6] = 0.0f; // off
  auto& opacity = def.channels[4].halves[0];
  opacity.values[0] = opacity.values[1] = opacity.values[2] = 1.0f;
  opacity.values[6] = 0.5f;
  HxSrRndMaterial material;
  material.setFromDef(def);
  const HxSrRndMaterialEntry& e = material.entries[0];
  EXPECT_FLOAT_EQ(e.block[3], 0.25f);
  EXPECT_FLOAT_EQ(e.block[4], 0.5f);
  EXPECT_FLOAT_EQ(e.block[7], 0.75f);
  EXPECT_FLOAT_EQ(e.block[8], 0.0f) << "specular off";
  // With the specular component off, the power is the default of 50 and not the 0 from the
  // definition.
  EXPECT_FLOAT_EQ(e.block[11], 50.0f);
  EXPECT_EQ(e.textures[0].textureId, 42u);
  // The three opacity channels are reduced to one luma, which is 1 for white.
  EXPECT_NEAR(e.extended[0], 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(e.extended[3], 0.5f);
  EXPECT_FLOAT_EQ(material.entries[1].block[3], 1.0f) << "component 1 holds nothing: defaults";
}

TEST(MaterialEntry, ConvertsBackAndSurvivesSaveAndLoad)
{
  HxSrVisMaterialDef def;
  auto& ambient = def.channels[0].halves[1];
  ambient.values[0] = 0.2f;
  ambient.values[6] = 3.0f; // on; comes back as 1
  auto& specular = def.channels[2].halves[1];
  specular.values[0] = specular.values[1] = specular.values[2] = 0.5f;
  // Colour and factor are stored as one product, 0.5 * -2 = -1, so the two cannot be told apart
  // later.
  specular.values[3] = -2.0f; // a negative factor turns the colour negative
  specular.values[6] = 20.0f;
  auto& opacity = def.channels[4].halves[1];
  opacity.values[0] = 1.0f; // comes back as its luma in every channel
  opacity.values[6] = 0.5f;
  opacity.textureId = 7;
  opacity.words[0] = 9;
  HxSrRndMaterial material;
  material.setFromDef(def);

  HxSrVisMaterialDef back;
  // The target is filled beforehand to show that converting back overwrites a component that is
  // off and does not skip it.
  back.channels[1].halves[1].values[0] = 0.9f; // diffuse was off: its colour comes back 0
  material.entries[1].copyToDef(back, 1);
  const auto& a = back.channels[0].halves[1];
  EXPECT_FLOAT_EQ(a.values[0], 0.2f);
  EXPECT_FLOAT_EQ(a.values[6], 1.0f);
  const auto& sp = back.channels[2].halves[1];
  EXPECT_FLOAT_EQ(sp.values[0], 1.0f) << "pre-multiplied by the factor, made positive";
  // Just the sign of the factor is left, its size having gone into the colour. The product of the
  // two is still -1.
  EXPECT_FLOAT_EQ(sp.values[3], -1.0f);
  EXPECT_FLOAT_EQ(sp.values[6], 20.0f);
  const auto& op = back.channels[4].halves[1];
  // Pure red has the luma 0.299, and green gets it too because one number is all that was stored.
  EXPECT_NEAR(op.values[1], 0.299f, 1e-6);
  EXPECT_FLOAT_EQ(op.values[6], 0.5f);
  EXPECT_EQ(op.textureId, 7u);
  EXPECT_EQ(op.words[0], 9u);
  EXPECT_FLOAT_EQ(back.channels[1].halves[1].values[0], 0.0f);
  EXPECT_FLOAT_EQ(back.channels[1].halves[1].values[4], 1.0f) << "the diffuse defaults";

  HxGsFiler filer;
  material.saveState(filer);
  filer.rewind();
  HxSmartPtr<HxSrVisIdMap> map = HxSrVisIdMap::createObject();
  // The map turns the saved texture id 7 into 70, as if the texture had got a new id in the place
  // it is loaded into.
  map->add(kIdTexture, 7, 70);
  HxSrRndMaterial loaded;
  loaded.loadState(filer, map.get());
  // The load must read exactly what the save wrote, or whatever follows in the stream would be
  // read from the wrong place.
  EXPECT_TRUE(filer.atEnd());
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ(std::vector<float>(loaded.entries[e].block, loaded.entries[e].block + 16),
              std::vector<float>(material.entries[e].block, material.entries[e].block + 16));
    EXPECT_EQ(std::vector<float>(loaded.entries[e].extended, loaded.entries[e].extended + 16),
              std::vector<float>(material.entries[e].extended, material.entries[e].extended + 16));
  }
  EXPECT_EQ(loaded.entries[1].textures[1].textureId, 70u) << "texture ids go through the map";
  // The other texture values are not ids and come back unmapped.
  EXPECT_EQ(loaded.entries[1].textures[1].values[0], 9u);
}

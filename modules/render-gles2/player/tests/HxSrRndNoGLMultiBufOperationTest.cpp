// Differential GL states: what each request sends, save levels, locks, clear and configure.

#include <gtest/gtest.h>

#include "HxSrRndNoGLMultiBufOperation.h"
#include "kit/HxError.h"
#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <memory>
#include <vector>

namespace {

// Writes down every fixed-function call it receives.
class CallLog : public GLFunctions
{
public:
  void noglEnable(Enum cap) const override { add("enable " + hex(cap)); }
  void noglDisable(Enum cap) const override { add("disable " + hex(cap)); }
  void noglDepthFunc(Enum f) const override { add("depthFunc " + hex(f)); }
  void noglDepthMask(Boolean m) const override { add("depthMask " + std::to_string(m)); }
  void noglDepthRangef(float n, float f) const override { add("depthRange " + num(n) + " " + num(f)); }
  void noglClearDepthf(float d) const override { add("clearDepth " + num(d)); }
  void noglClear(Bitfield bits) const override { add("clear " + hex(bits)); }
  void noglClearStencil(int s) const override { add("clearStencil " + std::to_string(s)); }
  void noglStencilMask(std::uint32_t m) const override { add("stencilMask " + hex(m)); }
  void noglStencilFunc(Enum f, int r, std::uint32_t m) const override
  {
    // The compare mask is logged in decimal, unlike the write mask in `noglStencilMask`: a mask of
    // 0xFF reads "255" here, and a write mask of 0x0F reads "0xF" there.
    add("stencilFunc " + hex(f) + " " + std::to_string(r) + " " + std::to_string(m));
  }
  void noglColorMask(Boolean r, Boolean g, Boolean b, Boolean a) const override
  {
    // The four flags run together without spaces, so a fully open mask reads "1111" and a closed
    // one "0000".
    add("colorMask " + std::to_string(r) + std::to_string(g) + std::to_string(b) + std::to_string(a));
  }
  void noglClearColor(float r, float g, float b, float a) const override
  {
    add("clearColor " + num(r) + " " + num(g) + " " + num(b) + " " + num(a));
  }
  void noglBlendFunc(Enum s, Enum d) const override { add("blendFunc " + hex(s) + " " + hex(d)); }
  void noglBlendFuncSeparate(Enum s, Enum d, Enum sa, Enum da) const override
  {
    add("blendFuncSeparate " + hex(s) + " " + hex(d) + " " + hex(sa) + " " + hex(da));
  }
  void noglPolygonOffset(float f, float u) const override { add("polygonOffset " + num(f) + " " + num(u)); }
  void noglStencilOp(Enum f, Enum zf, Enum zp) const override
  {
    add("stencilOp " + hex(f) + " " + hex(zf) + " " + hex(zp));
  }
  void noglBlendEquation(Enum m) const override { add("blendEquation " + hex(m)); }
  void noglBlendColor(float r, float g, float b, float a) const override
  {
    add("blendColor " + num(r) + " " + num(g) + " " + num(b) + " " + num(a));
  }
  void noglCullFace(Enum m) const override { add("cullFace " + hex(m)); }
  void noglScissor(int x, int y, int w, int h) const override
  {
    add("scissor " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
  }
  // Logged like a GL call, so that a test can check that it comes before the state calls.
  void invalidateStateCache() const override { add("invalidate"); }
  void noglViewport(int x, int y, int w, int h) const override
  {
    add("viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
  }

  // Hands out the log and leaves it empty, so each expectation sees only the calls since the
  // previous take. A bare `gl.take()` throws away what the setup sent.
  std::vector<std::string> take()
  {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }
  // Mutable because the overridden calls are const and still have to append to it.
  mutable std::vector<std::string> calls;

private:
  void add(std::string s) const { calls.push_back(std::move(s)); }
  static std::string hex(std::uint32_t v)
  {
    // Room for "0x", eight digits and the terminator, the longest a 32-bit value needs.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
  }
  static std::string num(float v)
  {
    // %g drops trailing zeros, so 1.0f is logged as "1" and 0.5f as "0.5"; expected strings must
    // be written that way.
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
  }
};

using Calls = std::vector<std::string>;

struct MultiBufOperation : ::testing::Test
{
  void SetUp() override
  {
    // The states must be registered before the context is set, or they would not receive it.
    // Setting it logs nothing: the depth test's first take holds only what `enable` sent.
    ops.addContextHolders(holders);
    holders.SetContext(&gl);
  }
  // Member order matters. Destruction runs backwards, so the holder set ends first and can clear
  // the context of states that still exist, and the log outlives both.
  CallLog gl;
  HxSrRndNoGLMultiBufOperation ops;
  HxSrRndNoGLContextHolderSetter holders;
};

// One change of context reaches every registered holder; a holder taken out keeps what it
// has, and the set's end leaves none of its holders with a context.
TEST(ContextHolderSetter, SetsEveryRegisteredHolderAndClearsThemWhenItEnds)
{
  CallLog first, second;
  HxSrRndNoGLMultiBufOperation ops;
  HxSrRndNoGLContextHolder extra;
  {
    HxSrRndNoGLContextHolderSetter holders;
    ops.addContextHolders(holders);
    // Registering the same states again must not add them twice: 8 states plus `extra` make 9, not
    // 17.
    ops.addContextHolders(holders);
    holders.add(&extra);
    EXPECT_EQ(holders.size(), 9u) << "eight states and the extra holder, each once";
    holders.SetContext(&first);
    EXPECT_EQ(ops.depth.context(), &first);
    EXPECT_EQ(ops.scissor.context(), &first);
    EXPECT_EQ(extra.context(), &first);
    // Removal only takes the holder off the list. It still points at `first`, and neither the next
    // change nor the end of the set touches it.
    holders.remove(&extra);
    holders.SetContext(&second);
    EXPECT_EQ(ops.color.context(), &second);
    EXPECT_EQ(extra.context(), &first);
  }
  EXPECT_EQ(ops.blending.context(), nullptr);
  EXPECT_EQ(extra.context(), &first);
}

// A record's holder: told of each change with the context that went, made with the set's
// context, out of the set when it ends; a set that ends first tells it nothing.
TEST(ContextHolderSetter, RecordsHoldersLearnOfEachChangeOfContext)
{
  // `contextChanged` runs once the new context is in place, so each entry pairs the old context
  // with the new one. Being constructed while a context is set adds no entry.
  struct Record : HxSrRndNoGLContextHolderSetter::VirtualContextHolder
  {
    using VirtualContextHolder::VirtualContextHolder;
    void contextChanged(const GLFunctions* previous) override { changes.push_back({previous, context()}); }
    std::vector<std::pair<const GLFunctions*, const GLFunctions*>> changes;
  };
  using Change = std::pair<const GLFunctions*, const GLFunctions*>;
  CallLog first, second;
  // Held by pointer so that the set can be ended while its records are still alive.
  auto holders = std::make_unique<HxSrRndNoGLContextHolderSetter>();
  Record early(*holders);
  holders->SetContext(&first);
  Record late(*holders);
  EXPECT_EQ(late.context(), &first) << "made while the context is set";
  holders->SetContext(&first);
  EXPECT_TRUE(early.changes.size() == 1 && late.changes.empty()) << "the same context is no change";
  {
    Record brief(*holders);
    EXPECT_EQ(holders->size(), 3u);
  }
  EXPECT_EQ(holders->size(), 2u) << "a record leaves the set when it ends";
  // Going to null counts as a change, so a switch by way of null gives each record two entries.
  holders->SetContext(nullptr);
  holders->SetContext(&second);
  EXPECT_EQ(early.changes, (std::vector<Change>{{nullptr, &first}, {&first, nullptr}, {nullptr, &second}}));
  EXPECT_EQ(late.changes, (std::vector<Change>{{&first, nullptr}, {nullptr, &second}}));
  holders.reset();
  EXPECT_EQ(late.context(), nullptr);
  EXPECT_EQ(late.changes.size(), 2u) << "the set's end tells the records nothing";
}

TEST_F(MultiBufOperation, DepthChangesWaitForTheTestAndAreSentOnce)
{
  ops.depth.enable(1.0f);
  EXPECT_EQ(gl.take(), (Calls{"clearDepth 1", "clear 0x100", "enable 0xB71"})) << "invalid at first: cleared";
  ops.depth.setFunction(HxSrRndNoGLBufDefs::kLequal);
  ops.depth.setFunction(HxSrRndNoGLBufDefs::kLequal);
  EXPECT_EQ(gl.take(), (Calls{"depthFunc 0x203"}));
  // The argument tells whether the buffer's content is lost. With false the next `enable` sends no
  // clear; with true, as further down, it clears again.
  ops.depth.disable(false);
  ops.depth.setFunction(HxSrRndNoGLBufDefs::kGequal);
  ops.depth.setWriteMask(false);
  EXPECT_EQ(gl.take(), (Calls{"disable 0xB71"})) << "nothing sent while the test is off";
  ops.depth.enable(1.0f);
  EXPECT_EQ(gl.take(), (Calls{"enable 0xB71", "depthFunc 0x206", "depthMask 0"}));
  ops.depth.disable(true);
  gl.take();
  // The write mask has been closed since the step above, and glClear obeys it. The mask is
  // therefore opened, the buffer cleared and the mask closed again, all before the test goes on.
  ops.depth.enable(0.5f);
  EXPECT_EQ(gl.take(), (Calls{"depthMask 1", "clearDepth 0.5", "clear 0x100", "depthMask 0", "enable 0xB71"}))
      << "an invalidated buffer is cleared with writes opened for it";
  ops.depth.lock(true);
  ops.depth.setFunction(HxSrRndNoGLBufDefs::kAlways);
  ops.depth.disable(false);
  EXPECT_TRUE(gl.take().empty()) << "a locked state ignores requests";
  EXPECT_EQ(ops.depth.function(), std::uint32_t(GL_GEQUAL));
}

TEST_F(MultiBufOperation, StencilClearsOnlyWhenInvalidOrTheClearValueChanges)
{
  // The rows run in order on one state. The first enable clears an invalid buffer, the second
  // finds it still valid at 0, and the last clears because the value goes from 0 to 1.
  struct Step
  {
    bool enable;
    std::uint8_t value;
    bool clears;
  };
  for (const Step s :
       {Step{true, 0, true}, Step{false, 0, false}, Step{true, 0, false}, Step{false, 0, false}, Step{true, 1, true}}) {
    if (s.enable)
      ops.stencil.enable(s.value);
    else
      ops.stencil.disable(false);
    // Only the stencil clears are counted; whatever else the step sends is left unchecked.
    const Calls calls = gl.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "clear 0x400"), s.clears ? 1 : 0) << int(s.value);
  }
}

TEST_F(MultiBufOperation, SaveLevelsRestoreWhatTheyHeldAndAreFour)
{
  ops.depth.enable(1.0f);
  // Blending is off, so these factors wait; they go out after the push, right behind the enable.
  ops.blending.setFactors(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  HxGsDCRect r{{0, 0}, {64, 32}};
  ops.viewport.setRect(r);
  gl.take();
  ops.push();
  ops.depth.disable(true);
  ops.blending.enable();
  EXPECT_EQ(gl.take(), (Calls{"disable 0xB71", "enable 0xBE2", "blendFunc 0x302 0x303"}));
  r.m_max.x = 16;
  ops.viewport.setRect(r);
  // The colour pair differs from the alpha pair, so the separate call is expected instead of
  // `blendFunc`.
  ops.blending.setFactors(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
  EXPECT_EQ(gl.take(), (Calls{"viewport 0 0 16 32", "blendFuncSeparate 0x1 0x303 0x1 0x1"}));
  // The saved factors come back as well, but blending is off again, so no blend function call is
  // expected with them.
  ops.pop(true);
  EXPECT_EQ(gl.take(), (Calls{"clearDepth 1", "clear 0x100", "enable 0xB71", "viewport 0 0 64 32", "disable 0xBE2"}))
      << "the test comes back on a cleared buffer; blending goes off";
  // Three pushes above the base level fill all four levels, so the next one has to throw.
  ops.push();
  ops.push();
  ops.push();
  EXPECT_EQ(ops.depth.level(), 3u);
  try {
    ops.push();
    ADD_FAILURE() << "a fourth saved level";
  } catch (const HxError& e) {
    EXPECT_EQ(long(e.code()), 28);
  }
  EXPECT_EQ(ops.color.level(), 3u) << "a failing push leaves the state at the top";
  HxSrRndNoGLColorBufState fresh;
  EXPECT_THROW(fresh.pop(), HxError) << "nothing to pop";
  HxSrRndNoGLViewportState viewport;
  viewport.setContext(&gl);
  viewport.push();
  viewport.pop();
  EXPECT_TRUE(gl.take().empty()) << "the null rectangle is never sent";
}

// A level that closed depth writes with the test on leaves GL's mask closed when it is popped
// with the test off: the restored open mask waits for the test, so a clear must open it itself.
TEST_F(MultiBufOperation, ClearOpensADepthMaskThatAPoppedLevelLeftClosed)
{
  // The base level has the test off and the mask open. Closing the mask with the test on reaches
  // GL at once, so after the pop GL's mask is closed while the cached one is open.
  ops.depth.push();
  ops.depth.enable(1.0f);
  ops.depth.setWriteMask(false);
  ops.depth.disable(true);
  ops.depth.pop(false);
  ASSERT_TRUE(ops.depth.writeMask());
  EXPECT_EQ(gl.take().back(), "disable 0xB71") << "the open mask is not sent while the test is off";
  // No closing "depthMask 0" follows the clear, because the open mask is the one in force. The
  // clear also makes the buffer valid, so the later `enable` does not clear again.
  HxSrRndNoGLMultiBufOperation::clear(nullptr, &ops.depth, nullptr, 0, 1.0f, 0);
  EXPECT_EQ(gl.take(), (Calls{"depthMask 1", "clearDepth 1", "clear 0x100"}));
  ops.depth.enable(1.0f);
  EXPECT_EQ(gl.take(), (Calls{"enable 0xB71"})) << "the mask GL holds is the one in force: not sent again";
}

TEST_F(MultiBufOperation, ClearOpensTheMasksItNeedsAndConfigureSetsFrameDefaults)
{
  ops.color.setColorMask(0);
  ops.depth.setWriteMask(true);
  gl.take();
  // The colour mask is opened for the clear and closed afterwards, while the depth mask is already
  // open and needs no call. Both buffers go in one clear: 0x4000 | 0x100 = 0x4100.
  HxSrRndNoGLMultiBufOperation::clear(&ops.color, &ops.depth, nullptr, 0xFF0000FF, 1.0f, 0);
  EXPECT_EQ(gl.take(),
            (Calls{"colorMask 1111", "clearColor 1 0 0 1", "clearDepth 1", "clear 0x4100", "colorMask 0000"}));

  struct Row
  {
    float factor, units;
    Calls calls;
  };
  // In float, 2 + 1e-9 rounds to exactly 2, the value `configure` sets, so nothing is sent. 2.1
  // differs and is replaced.
  for (const Row& r : {Row{1.0f, 2.0f + 1e-9f, {}}, Row{1.0f, 2.1f, {"polygonOffset 1 2"}}}) {
    ops.polygonOffset.set({r.factor, r.units});
    ops.polygonOffset.enable();
    gl.take();
    HxSrRndNoGLMultiBufOperation::configure(nullptr, &ops.polygonOffset, nullptr, nullptr);
    EXPECT_EQ(gl.take(), r.calls) << r.units;
    EXPECT_FLOAT_EQ(ops.polygonOffset.value().units, 2.0f);
    ops.polygonOffset.disable();
    gl.take();
  }
  // Had `configure` changed the factors despite the lock, they would be waiting, and the enable
  // below would be followed by a blend function call.
  ops.blending.lock(true);
  HxSrRndNoGLMultiBufOperation::configure(&ops.blending, nullptr, nullptr, nullptr);
  ops.blending.lock(false);
  ops.blending.enable();
  EXPECT_EQ(gl.take(), (Calls{"enable 0xBE2"})) << "a locked blending state keeps its factors";
}

// After the host had the context, the cached state goes to GL whole: switches as they are,
// values whether or not they waited for their test, locked states too; what waited is then
// sent and need not wait any more.
TEST_F(MultiBufOperation, TouchSendsTheGivenStatesWholeWhateverGlHolds)
{
  ops.depth.setFunction(HxSrRndNoGLBufDefs::kLequal);
  ops.culling.set(GL_FRONT);
  // The corners are turned into origin and size when sent: (1, 2) to (5, 8) becomes 1 2 4 6.
  ops.scissor.set({{1, 2}, {5, 8}});
  ops.scissor.enable();
  ops.blending.lock(true);
  gl.take();
  // States passed as null are left out, so no colour, stencil, viewport or polygon offset call may
  // appear.
  HxSrRndNoGLMultiBufOperation::touch(nullptr, &ops.depth, nullptr, nullptr, &ops.blending, nullptr, &ops.culling,
                                      &ops.scissor);
  EXPECT_EQ(gl.take(), (Calls{"invalidate", "disable 0xB71", "depthFunc 0x203", "depthMask 1", "depthRange 0 1",
                              "disable 0xBE2", "blendFunc 0x1 0x0", "blendEquation 0x8006", "blendColor 0 0 0 0",
                              "disable 0xB44", "cullFace 0x404", "enable 0xC11", "scissor 1 2 4 6"}));
  // Touching does not clear, so the depth buffer is still invalid and this first enable clears it.
  // No depth function follows, since it has already been sent.
  ops.depth.enable(1.0f);
  ops.culling.enable();
  EXPECT_EQ(gl.take(), (Calls{"clearDepth 1", "clear 0x100", "enable 0xB71", "enable 0xB44"}))
      << "what touch sent does not wait for the tests";

  ops.stencil.set(HxSrRndNoGLBufDefs::kEqual, 3, 0xFF, 0x0F, HxSrRndNoGLBufDefs::kKeep, HxSrRndNoGLBufDefs::kKeep,
                  HxSrRndNoGLBufDefs::kReplace);
  const HxGsDCRect viewport{{0, 0}, {64, 32}};
  ops.viewport.setRect(viewport);
  gl.take();
  // Without arguments every state is sent. Only the leading invalidate and one occurrence of each
  // listed call are checked, not the order between them.
  ops.touch();
  const Calls all = gl.take();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), "invalidate");
  for (const char* call : {"colorMask 1111", "enable 0xB71", "stencilFunc 0x202 3 255", "stencilMask 0xF",
                           "stencilOp 0x1E00 0x1E00 0x1E01", "viewport 0 0 64 32", "polygonOffset 0 0"})
    EXPECT_EQ(std::count(all.begin(), all.end(), call), 1) << call;
}

} // namespace

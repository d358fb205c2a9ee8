#pragma once

#include "HxSrRndNoGLContextHolder.h"
#include "gs/HxGsDCRect.h"

#include <array>
#include <cstdint>

class GLFunctions;

// The GL values the depth and stencil states take.
struct HxSrRndNoGLBufDefs
{
  enum Func : std::uint32_t
  {
    kNever = 0x0200,
    kLess = 0x0201,
    kEqual = 0x0202,
    kLequal = 0x0203,
    kGreater = 0x0204,
    kNotequal = 0x0205,
    kGequal = 0x0206,
    kAlways = 0x0207,
  };
  enum StencilOp : std::uint32_t
  {
    kZero = 0,
    kInvert = 0x150A,
    kKeep = 0x1E00,
    kReplace = 0x1E01,
    kIncr = 0x1E02,
    kDecr = 0x1E03,
    kIncrWrap = 0x8507,
    kDecrWrap = 0x8508,
  };
};

// Fixed-function GL state as the player keeps it: every state object remembers what GL
// holds, sends only differences (changes made while its test is off wait for the test to
// be switched on), keeps a save stack of four levels (a fourth push, or a pop of an empty
// stack, throws HxError 28) and can be locked. Without a context the cache changes and no
// GL call is made.
class HxSrRndNoGLStateObject : public HxSrRndNoGLContextHolder
{
public:
  static constexpr unsigned kLevels = 4;
  unsigned level() const { return m_level; }

protected:
  // The next level; false (after throwing) at the top.
  void pushLevel();
  void popLevel();

  unsigned m_level = 0;
};

class HxSrRndNoGLColorBufState : public HxSrRndNoGLStateObject
{
public:
  // Bit 0 red, 1 green, 2 blue, 3 alpha.
  void setColorMask(std::uint8_t mask);
  std::uint8_t colorMask() const { return m_mask[m_level]; }
  void push();
  void pop();
  void lock(bool on) { m_lock = on; }
  bool locked() const { return m_lock; }
  void touch() const;
  void send(std::uint8_t mask) const;

private:
  bool m_lock = false;
  std::array<std::uint8_t, kLevels> m_mask{{0x0F, 0x0F, 0x0F, 0x0F}};
};

class HxSrRndNoGLDepthBufState : public HxSrRndNoGLStateObject
{
public:
  enum Flags : std::uint8_t {
    kOn = 0x01, kInvalid = 0x02, kFunctionChanged = 0x04, kMaskChanged = 0x08, kRangeChanged = 0x10, kLocked = 0x20,
    kMultipassMaskOff = 0x40
  };
  void setFunction(HxSrRndNoGLBufDefs::Func function);
  void setWriteMask(bool write);
  void setRange(float nearValue, float farValue);
  // Switches the test on, clearing the buffer to `clearDepth` first when its contents are invalid.
  void enable(float clearDepth);
  void disable(bool invalidate);
  void push();
  void pop(bool invalidate);
  void lock(bool on) { m_flags = on ? m_flags | kLocked : m_flags & ~kLocked; }
  std::uint8_t flags() const { return m_flags; }
  void setFlags(std::uint8_t flags) { m_flags = flags; }
  bool on() const { return m_flags & kOn; }
  HxSrRndNoGLBufDefs::Func function() const { return m_levels[m_level].function; }
  bool writeMask() const { return m_levels[m_level].mask; }
  void touch();

private:
  struct Level
  {
    HxSrRndNoGLBufDefs::Func function = HxSrRndNoGLBufDefs::kLess;
    std::uint8_t mask = 1;
    std::uint8_t enabled = 0;
  };
  void sendChanged();

  std::uint8_t m_flags = kInvalid;
  std::array<Level, kLevels> m_levels{};
  float m_near = 0.0f, m_far = 1.0f;
  friend class HxSrRndNoGLMultiBufOperation;
};

class HxSrRndNoGLStencilBufState : public HxSrRndNoGLStateObject
{
public:
  enum Flags : std::uint8_t { kOn = 0x01, kInvalid = 0x02, kFunctionChanged = 0x04, kMaskChanged = 0x08,
                              kOpsChanged = 0x10, kLocked = 0x20 };
  void set(HxSrRndNoGLBufDefs::Func function, std::uint8_t reference, std::uint8_t readMask, std::uint8_t writeMask,
           HxSrRndNoGLBufDefs::StencilOp fail, HxSrRndNoGLBufDefs::StencilOp depthFail,
           HxSrRndNoGLBufDefs::StencilOp pass);
  void sendState(bool function, bool writeMask, bool operations);
  void enable(std::uint8_t clearValue);
  void disable(bool invalidate);
  void push();
  void pop(bool invalidate);
  void lock(bool on) { m_flags = on ? m_flags | kLocked : m_flags & ~kLocked; }
  std::uint8_t flags() const { return m_flags; }
  // Another frame buffer was bound: its stencil is cleared before the test is next switched on.
  void invalidateContents() { m_flags |= kInvalid; }
  bool on() const { return m_flags & kOn; }
  void touch();
  HxSrRndNoGLBufDefs::Func function() const { return m_levels[m_level].function; }
  std::uint8_t reference() const { return m_levels[m_level].reference; }
  std::uint8_t readMask() const { return m_levels[m_level].readMask; }
  std::uint8_t writeMask() const { return m_levels[m_level].writeMask; }
  // Stencil-fail, depth-fail and pass operations, 0 to 2.
  HxSrRndNoGLBufDefs::StencilOp operation(unsigned which) const { return m_levels[m_level].ops[which]; }

private:
  struct Level
  {
    HxSrRndNoGLBufDefs::Func function = HxSrRndNoGLBufDefs::kAlways;
    std::array<HxSrRndNoGLBufDefs::StencilOp, 3> ops{
        {HxSrRndNoGLBufDefs::kKeep, HxSrRndNoGLBufDefs::kKeep, HxSrRndNoGLBufDefs::kKeep}};
    std::uint8_t readMask = 0;
    std::uint8_t writeMask = 0xFF;
    std::uint8_t reference = 0;
    std::uint8_t enabled = 0;
  };

  std::uint8_t m_flags = kInvalid;
  std::uint8_t m_lastClear = 0;
  std::array<Level, kLevels> m_levels{};
  friend class HxSrRndNoGLMultiBufOperation;
};

class HxSrRndNoGLViewportState : public HxSrRndNoGLStateObject
{
public:
  HxSrRndNoGLViewportState();
  // The rectangle as GL takes it: lower left corner and upper right corner.
  void setRect(const HxGsDCRect& rect);
  const HxGsDCRect& rect() const { return m_rects[m_level]; }
  void setOutputSize(std::int64_t width, std::int64_t height) { m_width = width, m_height = height; }
  std::int64_t outputWidth() const { return m_width; }
  std::int64_t outputHeight() const { return m_height; }
  void push();
  void pop();
  void lock(bool on) { m_lock = on; }
  bool locked() const { return m_lock; }
  void touch() const;

private:
  void send(const HxGsDCRect& rect) const;

  bool m_lock = false;
  std::int64_t m_width = 1, m_height = 1;
  std::array<HxGsDCRect, kLevels> m_rects;
};

class HxSrRndNoGLBlendingState : public HxSrRndNoGLStateObject
{
public:
  enum Flags : std::uint8_t { kOn = 0x01, kFunctionChanged = 0x02, kEquationChanged = 0x04, kColorChanged = 0x08,
                              kLocked = 0x10 };
  void setFactors(std::uint32_t source, std::uint32_t destination)
  {
    setFactors(source, destination, source, destination);
  }
  void setFactors(std::uint32_t source, std::uint32_t destination, std::uint32_t sourceAlpha,
                  std::uint32_t destinationAlpha);
  void setEquations(std::uint32_t color, std::uint32_t alpha);
  // Byte 0 red ... byte 3 alpha.
  void setBlendColor(std::uint32_t color);
  void sendState(bool function, bool equation, bool color);
  void enable();
  void disable();
  void push();
  void pop();
  void lock(bool on) { m_flags = on ? m_flags | kLocked : m_flags & ~kLocked; }
  std::uint8_t flags() const { return m_flags; }
  bool on() const { return m_flags & kOn; }
  void touch();

private:
  struct Level
  {
    std::array<std::uint32_t, 4> factors{{1, 0, 1, 0}}; // GL_ONE, GL_ZERO
    std::array<std::uint32_t, 2> equations{{0x8006, 0x8006}}; // GL_FUNC_ADD
    std::uint32_t color = 0;
    std::uint8_t enabled = 0;
  };

  std::uint8_t m_flags = 0;
  std::array<Level, kLevels> m_levels{};
  friend class HxSrRndNoGLMultiBufOperation;
};

// A capability that is switched on and off with one group of values behind it: polygon
// offset, face culling, scissor test. Flags: 0x01 on, 0x02 values changed while off, 0x04 locked.
template <class Policy>
class HxSrRndNoGLSwitchState : public HxSrRndNoGLStateObject
{
public:
  using Value = typename Policy::Value;
  enum Flags : std::uint8_t { kOn = 0x01, kChanged = 0x02, kLocked = 0x04 };

  void set(const Value& value);
  const Value& value() const { return Policy::kStacked ? m_values[m_level] : m_values[0]; }
  void enable();
  void disable();
  void push();
  void pop();
  void lock(bool on) { m_flags = on ? m_flags | kLocked : m_flags & ~kLocked; }
  std::uint8_t flags() const { return m_flags; }
  bool on() const { return m_flags & kOn; }
  void touch();

private:
  Value& current() { return Policy::kStacked ? m_values[m_level] : m_values[0]; }
  void send() { Policy::send(m_gl, value()); }

  std::uint8_t m_flags = 0;
  std::array<std::uint8_t, kLevels> m_enabled{};
  std::array<Value, kLevels> m_values = Policy::initial();
};

struct HxSrRndNoGLPolygonOffsetPolicy
{
  struct Value
  {
    float factor = 0, units = 0;
  };
  static constexpr bool kStacked = false;
  static constexpr std::uint32_t kCapability = 0x8037; // GL_POLYGON_OFFSET_FILL
  static std::array<Value, HxSrRndNoGLStateObject::kLevels> initial() { return {}; }
  static bool equal(const Value& a, const Value& b);
  static void send(const GLFunctions* gl, const Value& v);
};

struct HxSrRndNoGLCullingPolicy
{
  using Value = std::uint32_t;
  static constexpr bool kStacked = true;
  static constexpr std::uint32_t kCapability = 0x0B44; // GL_CULL_FACE
  static std::array<Value, HxSrRndNoGLStateObject::kLevels> initial() { return {{0x0405, 0x0405, 0x0405, 0x0405}}; }
  static bool equal(Value a, Value b) { return a == b; }
  static void send(const GLFunctions* gl, Value mode);
};

struct HxSrRndNoGLScissorPolicy
{
  using Value = HxGsDCRect;
  static constexpr bool kStacked = false;
  static constexpr std::uint32_t kCapability = 0x0C11; // GL_SCISSOR_TEST
  static std::array<Value, HxSrRndNoGLStateObject::kLevels> initial();
  static bool equal(const Value& a, const Value& b);
  static void send(const GLFunctions* gl, const Value& rect);
};

using HxSrRndNoGLPolygonOffsetState = HxSrRndNoGLSwitchState<HxSrRndNoGLPolygonOffsetPolicy>;
// Which faces are culled while the culling test is on.
class HxSrRndNoGLCullingState : public HxSrRndNoGLSwitchState<HxSrRndNoGLCullingPolicy>
{
public:
  enum CullMode : std::uint32_t
  {
    kFront = 0x0404,
    kBack = 0x0405,
    kFrontAndBack = 0x0408,
  };
  void setCullMode(CullMode mode) { set(mode); }
};
using HxSrRndNoGLScissorTestState = HxSrRndNoGLSwitchState<HxSrRndNoGLScissorPolicy>;

// The eight state objects of the player and the operations that touch several at once.
class HxSrRndNoGLMultiBufOperation
{
public:
  // Every state object, for the set of holders a change of context reaches.
  void addContextHolders(HxSrRndNoGLContextHolderSetter& holders);
  // Pushes every state, colour first and scissor last.
  void push();
  // Pops every state (depth and stencil invalidating as asked), stencil first.
  void pop(bool invalidate);

  // One clear of the given buffers with write masks opened for it and put back after.
  static void clear(HxSrRndNoGLColorBufState* color, HxSrRndNoGLDepthBufState* depth,
                    HxSrRndNoGLStencilBufState* stencil, std::uint32_t clearColor, float clearDepth,
                    std::uint8_t clearStencil);
  // The defaults of a frame for the states that are given and not locked.
  static void configure(HxSrRndNoGLBlendingState* blending, HxSrRndNoGLPolygonOffsetState* offset,
                        HxSrRndNoGLCullingState* culling, HxSrRndNoGLScissorTestState* scissor);
  // Sends the whole cached state of the given states (any may be null), whatever GL holds,
  // locks or not.
  static void touch(HxSrRndNoGLColorBufState* color, HxSrRndNoGLDepthBufState* depth,
                    HxSrRndNoGLStencilBufState* stencil, HxSrRndNoGLViewportState* viewport,
                    HxSrRndNoGLBlendingState* blending, HxSrRndNoGLPolygonOffsetState* offset,
                    HxSrRndNoGLCullingState* culling, HxSrRndNoGLScissorTestState* scissor);
  // The same for all eight.
  void touch();

  HxSrRndNoGLColorBufState color;
  HxSrRndNoGLDepthBufState depth;
  HxSrRndNoGLStencilBufState stencil;
  HxSrRndNoGLViewportState viewport;
  HxSrRndNoGLBlendingState blending;
  HxSrRndNoGLPolygonOffsetState polygonOffset;
  HxSrRndNoGLCullingState culling;
  HxSrRndNoGLScissorTestState scissor;
};

/*
 * Filters fixed-function GL state through a cache, so that setting a value again costs no GL call.
 * A setter writes into the current level; for a state with a test it also raises a changed flag,
 * which is sent at once while the test is on and otherwise waits for enable(). Colour mask and
 * viewport have no test, so their setters send directly. push() copies the current level without a
 * GL call, and pop() compares the level it leaves with the one it returns to in order to find what
 * must be sent. The functions at the end work on several states together, and touch() sends the
 * cache again whatever GL holds.
 */
#include "HxSrRndNoGLMultiBufOperation.h"

#include "kit/HxError.h"
#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <initializer_list>

namespace {

constexpr HxResult kStackError = HxResult(28);

// An inverted rectangle that stands for "no viewport set yet": its maximum lies below its minimum,
// which the viewport's send() tests for.
HxGsDCRect nullRect()
{
  HxGsDCRect r;
  r.m_min.x = r.m_min.y = 0x7FFFFFFF;
  // The LL suffix matters: a plain 0x80000000 is unsigned, and negating it gives +2147483648
  // rather than -2147483648, which would no longer lie below the minimum in a wider field.
  r.m_max.x = r.m_max.y = -0x80000000LL;
  return r;
}

bool sameRect(const HxGsDCRect& a, const HxGsDCRect& b)
{
  return a.m_min.x == b.m_min.x && a.m_min.y == b.m_min.y && a.m_max.x == b.m_max.x && a.m_max.y == b.m_max.y;
}

template <class Flags>
void mark(Flags& flags, unsigned bit, bool on)
{
  // The arithmetic is done in a wider integer type, so the result is cast back to the flag type.
  // For example flags 0x03 with bit 0x02 switched off give 0x01.
  flags = Flags(on ? flags | bit : flags & ~bit);
}

} // namespace

// Callers raise the level first and then copy from m_level - 1. The test comes before the
// increment, so a throw leaves the level unchanged: at level 3, 3 + 1 >= 4 throws and index 4 is
// never used.
void HxSrRndNoGLStateObject::pushLevel()
{
  if (m_level + 1 >= kLevels)
    throw HxError(kStackError);
  ++m_level;
}

void HxSrRndNoGLStateObject::popLevel()
{
  // Level 0 is the base and has nothing below it. Testing first keeps the unsigned level from
  // wrapping round to a huge index.
  if (m_level == 0)
    throw HxError(kStackError);
  --m_level;
}

// Colour -------------------------------------------------------------------------------------

void HxSrRndNoGLColorBufState::send(std::uint8_t mask) const
{
  // Neither reads the lock nor writes the cache, which lets clear() open the mask for a moment and
  // put it back. A mask of 0x05 enables red and blue and closes green and alpha.
  if (m_gl)
    m_gl->noglColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
}

void HxSrRndNoGLColorBufState::setColorMask(std::uint8_t mask)
{
  // A locked state drops the request altogether; it is not remembered for the time after
  // unlocking.
  if (m_lock || mask == m_mask[m_level])
    return;
  m_mask[m_level] = mask;
  send(mask);
}

void HxSrRndNoGLColorBufState::push()
{
  pushLevel();
  m_mask[m_level] = m_mask[m_level - 1];
}

void HxSrRndNoGLColorBufState::pop()
{
  const std::uint8_t left = m_mask[m_level];
  popLevel();
  // GL holds the mask of the level being left, so a call is needed only if the restored one
  // differs. The lock is not consulted: a pop restores even a locked mask.
  if (m_mask[m_level] != left)
    send(m_mask[m_level]);
}

void HxSrRndNoGLColorBufState::touch() const
{
  send(m_mask[m_level]);
}

// Depth --------------------------------------------------------------------------------------

void HxSrRndNoGLDepthBufState::sendChanged()
{
  // Values are read from the current level, so a caller must have updated the level and its values
  // before calling this.
  if (m_gl && (m_flags & kFunctionChanged))
    m_gl->noglDepthFunc(m_levels[m_level].function);
  if (m_gl && (m_flags & kMaskChanged))
    m_gl->noglDepthMask(m_levels[m_level].mask);
  if (m_gl && (m_flags & kRangeChanged))
    m_gl->noglDepthRangef(m_near, m_far);
  // The flags drop even without a context, when nothing was sent. A context that arrives later is
  // therefore brought up to date by touch(), not by these flags.
  m_flags &= ~(kFunctionChanged | kMaskChanged | kRangeChanged);
}

void HxSrRndNoGLDepthBufState::setFunction(HxSrRndNoGLBufDefs::Func function)
{
  if ((m_flags & kLocked) || m_levels[m_level].function == function)
    return;
  m_levels[m_level].function = function;
  // The flag records that a change happened, not that the value still differs. Going from kLess to
  // kEqual and back with the test off leaves it raised, and enable() then sends kLess once more,
  // which does no harm.
  m_flags |= kFunctionChanged;
  if (m_flags & kOn)
    sendChanged();
}

void HxSrRndNoGLDepthBufState::setWriteMask(bool write)
{
  if ((m_flags & kLocked) || bool(m_levels[m_level].mask) == write)
    return;
  m_levels[m_level].mask = write;
  m_flags |= kMaskChanged;
  if (m_flags & kOn)
    sendChanged();
}

void HxSrRndNoGLDepthBufState::setRange(float nearValue, float farValue)
{
  // Near and far are kept once for the whole object, not per level, so a range set after push()
  // stays in force after pop().
  if ((m_flags & kLocked) || (m_near == nearValue && m_far == farValue))
    return;
  m_near = nearValue;
  m_far = farValue;
  m_flags |= kRangeChanged;
  if (m_flags & kOn)
    sendChanged();
}

void HxSrRndNoGLDepthBufState::enable(float clearDepth)
{
  if (m_flags & (kOn | kLocked))
    return;
  if (m_flags & kInvalid) {
    // glClear writes depth only through an open mask, so a closed one is opened for the clear and
    // closed again afterwards.
    const bool closed = !m_levels[m_level].mask;
    if (m_gl) {
      if (closed)
        m_gl->noglDepthMask(1);
      m_gl->noglClearDepthf(clearDepth);
      m_gl->noglClear(GL_DEPTH_BUFFER_BIT);
      if (closed)
        m_gl->noglDepthMask(0);
    }
    // The closed mask has just been sent, so a pending mask change is already settled and
    // sendChanged() need not repeat it.
    if (closed)
      m_flags &= ~kMaskChanged;
    m_flags &= ~kInvalid;
  }
  m_flags |= kOn;
  m_levels[m_level].enabled = 1;
  if (m_gl)
    m_gl->noglEnable(GL_DEPTH_TEST);
  // Delivers whatever the setters changed while the test was off.
  sendChanged();
}

void HxSrRndNoGLDepthBufState::disable(bool invalidate)
{
  // Goes on only if the test is on and the state is not locked: with both bits set the masked
  // value is 0x21, which is not kOn, and the call has no effect.
  if ((m_flags & (kOn | kLocked)) != kOn)
    return;
  m_flags &= ~kOn;
  m_levels[m_level].enabled = 0;
  if (m_gl)
    m_gl->noglDisable(GL_DEPTH_TEST);
  // With true the next enable() clears the buffer before use; with false the contents count as
  // valid and are kept.
  mark(m_flags, kInvalid, invalidate);
}

void HxSrRndNoGLDepthBufState::push()
{
  pushLevel();
  m_levels[m_level] = m_levels[m_level - 1];
}

// The flags describe what GL lacks, not a level, so they are not saved by push(). Differences
// between the two levels are added to them here, and they are sent now if the test is on or ends
// up on; otherwise they wait for the next enable().
void HxSrRndNoGLDepthBufState::pop(bool invalidate)
{
  const Level left = m_levels[m_level];
  popLevel();
  const Level& restored = m_levels[m_level];
  if (restored.function != left.function)
    m_flags |= kFunctionChanged;
  if (restored.mask != left.mask)
    m_flags |= kMaskChanged;
  // The restored level wants the test on. If it is off, enable() switches it on and also clears to
  // 1.0 when the contents are invalid; if it is already on, only the differences go out.
  if (restored.enabled) {
    if (!(m_flags & kOn))
      enable(1.0f);
    else
      sendChanged();
  } else if ((m_flags & (kOn | kLocked)) == kOn) {
    disable(invalidate);
  }
}

void HxSrRndNoGLDepthBufState::touch()
{
  if (!m_gl)
    return;
  if (m_flags & kOn)
    m_gl->noglEnable(GL_DEPTH_TEST);
  else
    m_gl->noglDisable(GL_DEPTH_TEST);
  // Raising all three flags makes sendChanged() send everything, whether or not the cache thinks
  // GL has it. Locks are ignored, since no cached value changes.
  m_flags |= kFunctionChanged | kMaskChanged | kRangeChanged;
  sendChanged();
}

// Stencil ------------------------------------------------------------------------------------

void HxSrRndNoGLStencilBufState::set(HxSrRndNoGLBufDefs::Func function, std::uint8_t reference, std::uint8_t readMask,
                                     std::uint8_t writeMask, HxSrRndNoGLBufDefs::StencilOp fail,
                                     HxSrRndNoGLBufDefs::StencilOp depthFail, HxSrRndNoGLBufDefs::StencilOp pass)
{
  if (m_flags & kLocked)
    return;
  Level& l = m_levels[m_level];
  // Function, reference and read mask travel in one GL call, so a change to any of them marks the
  // whole group. The write mask and the three operations are separate calls with their own flags.
  if (l.function != function || l.reference != reference || l.readMask != readMask) {
    l.function = function, l.reference = reference, l.readMask = readMask;
    m_flags |= kFunctionChanged;
  }
  if (l.writeMask != writeMask) {
    l.writeMask = writeMask;
    m_flags |= kMaskChanged;
  }
  const std::array<HxSrRndNoGLBufDefs::StencilOp, 3> ops{{fail, depthFail, pass}};
  if (l.ops != ops) {
    l.ops = ops;
    m_flags |= kOpsChanged;
  }
  if (m_flags & kOn)
    sendState(m_flags & kFunctionChanged, m_flags & kMaskChanged, m_flags & kOpsChanged);
}

// Sends the chosen groups from the current level and lowers their flags. Groups not asked for keep
// their flags and stay pending.
void HxSrRndNoGLStencilBufState::sendState(bool function, bool writeMask, bool operations)
{
  const Level& l = m_levels[m_level];
  if (function) {
    if (m_gl)
      m_gl->noglStencilFunc(l.function, l.reference, l.readMask);
    m_flags &= ~kFunctionChanged;
  }
  if (writeMask) {
    if (m_gl)
      m_gl->noglStencilMask(l.writeMask);
    m_flags &= ~kMaskChanged;
  }
  if (operations) {
    if (m_gl)
      m_gl->noglStencilOp(l.ops[0], l.ops[1], l.ops[2]);
    m_flags &= ~kOpsChanged;
  }
}

void HxSrRndNoGLStencilBufState::enable(std::uint8_t clearValue)
{
  if (m_flags & (kOn | kLocked))
    return;
  const Level& l = m_levels[m_level];
  // Clears when the contents are invalid, but also when the caller wants a different starting
  // value: after enable(0) and disable(false), enable(0) keeps the contents while enable(1) clears
  // to 1.
  if ((m_flags & kInvalid) || clearValue != m_lastClear) {
    // The write mask limits glClear bit by bit. With a mask of 0x0F the upper four bits would keep
    // their old values, so all bits are opened first.
    const bool narrowed = l.writeMask != 0xFF;
    if (m_gl && narrowed)
      m_gl->noglStencilMask(0xFFFFFFFFu);
    m_lastClear = clearValue;
    if (m_gl) {
      m_gl->noglClearStencil(clearValue);
      m_gl->noglClear(GL_STENCIL_BUFFER_BIT);
    }
    if (narrowed) {
      if (m_gl)
        m_gl->noglStencilMask(l.writeMask);
      // The level's own write mask went out just above, so nothing is left pending for it.
      m_flags &= ~kMaskChanged;
    }
    m_flags &= ~kInvalid;
  }
  m_flags |= kOn;
  m_levels[m_level].enabled = 1;
  if (m_gl)
    m_gl->noglEnable(GL_STENCIL_TEST);
  sendState(m_flags & kFunctionChanged, m_flags & kMaskChanged, m_flags & kOpsChanged);
}

void HxSrRndNoGLStencilBufState::disable(bool invalidate)
{
  if ((m_flags & (kOn | kLocked)) != kOn)
    return;
  m_flags &= ~kOn;
  m_levels[m_level].enabled = 0;
  if (m_gl)
    m_gl->noglDisable(GL_STENCIL_TEST);
  mark(m_flags, kInvalid, invalidate);
}

void HxSrRndNoGLStencilBufState::push()
{
  pushLevel();
  m_levels[m_level] = m_levels[m_level - 1];
}

// Works like the depth pop, with one flag for each of the three GL calls.
void HxSrRndNoGLStencilBufState::pop(bool invalidate)
{
  const Level left = m_levels[m_level];
  popLevel();
  const Level& restored = m_levels[m_level];
  if (restored.function != left.function || restored.reference != left.reference || restored.readMask != left.readMask)
    m_flags |= kFunctionChanged;
  if (restored.writeMask != left.writeMask)
    m_flags |= kMaskChanged;
  if (restored.ops != left.ops)
    m_flags |= kOpsChanged;
  if (restored.enabled) {
    // Switching the test back on asks for a clear value of 0, so the buffer is cleared here if it
    // is invalid or if the last clear used another value.
    if (!(m_flags & kOn))
      enable(0);
    else
      sendState(m_flags & kFunctionChanged, m_flags & kMaskChanged, m_flags & kOpsChanged);
  } else if ((m_flags & (kOn | kLocked)) == kOn) {
    disable(invalidate);
  }
}

void HxSrRndNoGLStencilBufState::touch()
{
  if (m_gl) {
    if (m_flags & kOn)
      m_gl->noglEnable(GL_STENCIL_TEST);
    else
      m_gl->noglDisable(GL_STENCIL_TEST);
  }
  sendState(true, true, true);
}

// Viewport -----------------------------------------------------------------------------------

HxSrRndNoGLViewportState::HxSrRndNoGLViewportState()
{
  m_rects.fill(nullRect());
}

void HxSrRndNoGLViewportState::send(const HxGsDCRect& r) const
{
  // Skips the null rectangle, so a level whose viewport was never set leaves GL's viewport alone.
  // GL takes a corner and a size: minimum (10, 20) and maximum (110, 70) become 10, 20, 100, 50.
  if (m_gl && r.m_max.x >= r.m_min.x)
    m_gl->noglViewport(int(r.m_min.x), int(r.m_min.y), int(r.m_max.x - r.m_min.x), int(r.m_max.y - r.m_min.y));
}

void HxSrRndNoGLViewportState::setRect(const HxGsDCRect& rect)
{
  // Compared with the cache only, so a repeated rectangle makes no GL call. A locked state ignores
  // the new one.
  if (m_lock || sameRect(rect, m_rects[m_level]))
    return;
  m_rects[m_level] = rect;
  send(rect);
}

void HxSrRndNoGLViewportState::push()
{
  pushLevel();
  m_rects[m_level] = m_rects[m_level - 1];
}

void HxSrRndNoGLViewportState::pop()
{
  const HxGsDCRect left = m_rects[m_level];
  popLevel();
  if (!sameRect(left, m_rects[m_level]))
    send(m_rects[m_level]);
}

void HxSrRndNoGLViewportState::touch() const
{
  send(m_rects[m_level]);
}

// Blending -----------------------------------------------------------------------------------

void HxSrRndNoGLBlendingState::setFactors(std::uint32_t source, std::uint32_t destination, std::uint32_t sourceAlpha,
                                          std::uint32_t destinationAlpha)
{
  // Gathered into an array in the order of Level::factors, so that one comparison covers all four.
  const std::array<std::uint32_t, 4> factors{{source, destination, sourceAlpha, destinationAlpha}};
  if ((m_flags & kLocked) || m_levels[m_level].factors == factors)
    return;
  m_levels[m_level].factors = factors;
  m_flags |= kFunctionChanged;
  if (m_flags & kOn)
    sendState(true, false, false);
}

void HxSrRndNoGLBlendingState::setEquations(std::uint32_t color, std::uint32_t alpha)
{
  const std::array<std::uint32_t, 2> equations{{color, alpha}};
  if ((m_flags & kLocked) || m_levels[m_level].equations == equations)
    return;
  m_levels[m_level].equations = equations;
  m_flags |= kEquationChanged;
  if (m_flags & kOn)
    sendState(false, true, false);
}

void HxSrRndNoGLBlendingState::setBlendColor(std::uint32_t color)
{
  if ((m_flags & kLocked) || m_levels[m_level].color == color)
    return;
  m_levels[m_level].color = color;
  m_flags |= kColorChanged;
  if (m_flags & kOn)
    sendState(false, false, true);
}

// The parameters choose the groups, and each group sent has its flag lowered. touch() passes true
// for all three to force a full send.
void HxSrRndNoGLBlendingState::sendState(bool function, bool equation, bool color)
{
  const Level& l = m_levels[m_level];
  if (function) {
    // When colour and alpha use the same pair, the shorter call sets both; the separate form is
    // used only if they differ.
    if (m_gl && l.factors[0] == l.factors[2] && l.factors[1] == l.factors[3])
      m_gl->noglBlendFunc(l.factors[0], l.factors[1]);
    else if (m_gl)
      m_gl->noglBlendFuncSeparate(l.factors[0], l.factors[1], l.factors[2], l.factors[3]);
    m_flags &= ~kFunctionChanged;
  }
  if (equation) {
    if (m_gl && l.equations[0] == l.equations[1])
      m_gl->noglBlendEquation(l.equations[0]);
    else if (m_gl)
      m_gl->noglBlendEquationSeparate(l.equations[0], l.equations[1]);
    m_flags &= ~kEquationChanged;
  }
  if (color) {
    // Unpacks one byte per channel to the range 0 to 1. For 0x80FF0000 red and green are 0, blue
    // is 255 / 255 = 1 and alpha is 128 / 255, about 0.5.
    if (m_gl)
      m_gl->noglBlendColor((l.color & 0xFF) / 255.0f, ((l.color >> 8) & 0xFF) / 255.0f,
                           ((l.color >> 16) & 0xFF) / 255.0f, (l.color >> 24) / 255.0f);
    m_flags &= ~kColorChanged;
  }
}

void HxSrRndNoGLBlendingState::enable()
{
  if (m_flags & (kOn | kLocked))
    return;
  m_flags |= kOn;
  m_levels[m_level].enabled = 1;
  if (m_gl)
    m_gl->noglEnable(GL_BLEND);
  sendState(m_flags & kFunctionChanged, m_flags & kEquationChanged, m_flags & kColorChanged);
}

void HxSrRndNoGLBlendingState::disable()
{
  if ((m_flags & (kOn | kLocked)) != kOn)
    return;
  m_flags &= ~kOn;
  m_levels[m_level].enabled = 0;
  if (m_gl)
    m_gl->noglDisable(GL_BLEND);
}

void HxSrRndNoGLBlendingState::push()
{
  pushLevel();
  m_levels[m_level] = m_levels[m_level - 1];
}

// Blending has no buffer contents behind it, so nothing is invalidated or cleared. The differences
// are flagged first because enable() and sendState() act on the flags.
void HxSrRndNoGLBlendingState::pop()
{
  const Level left = m_levels[m_level];
  popLevel();
  const Level& restored = m_levels[m_level];
  if (restored.factors != left.factors)
    m_flags |= kFunctionChanged;
  if (restored.equations != left.equations)
    m_flags |= kEquationChanged;
  if (restored.color != left.color)
    m_flags |= kColorChanged;
  if (restored.enabled) {
    if (!(m_flags & kOn))
      enable();
    else
      sendState(m_flags & kFunctionChanged, m_flags & kEquationChanged, m_flags & kColorChanged);
  } else if ((m_flags & (kOn | kLocked)) == kOn) {
    disable();
  }
}

// Sends the switch and all values even if blending is off or the state is locked, so no change is
// left pending afterwards.
void HxSrRndNoGLBlendingState::touch()
{
  if (m_gl) {
    if (m_flags & kOn)
      m_gl->noglEnable(GL_BLEND);
    else
      m_gl->noglDisable(GL_BLEND);
  }
  sendState(true, true, true);
}

// Polygon offset, culling, scissor -------------------------------------------------------------

bool HxSrRndNoGLPolygonOffsetPolicy::equal(const Value& a, const Value& b)
{
  return a.factor == b.factor && a.units == b.units;
}

void HxSrRndNoGLPolygonOffsetPolicy::send(const GLFunctions* gl, const Value& v)
{
  if (gl)
    gl->noglPolygonOffset(v.factor, v.units);
}

void HxSrRndNoGLCullingPolicy::send(const GLFunctions* gl, Value mode)
{
  if (gl)
    gl->noglCullFace(mode);
}

std::array<HxSrRndNoGLScissorPolicy::Value, HxSrRndNoGLStateObject::kLevels> HxSrRndNoGLScissorPolicy::initial()
{
  return {};
}

bool HxSrRndNoGLScissorPolicy::equal(const Value& a, const Value& b)
{
  return sameRect(a, b);
}

void HxSrRndNoGLScissorPolicy::send(const GLFunctions* gl, const Value& r)
{
  if (gl)
    gl->noglScissor(int(r.m_min.x), int(r.m_min.y), int(r.m_max.x - r.m_min.x), int(r.m_max.y - r.m_min.y));
}

template <class Policy>
void HxSrRndNoGLSwitchState<Policy>::set(const Value& v)
{
  // value() and current() both pick slot 0 when the policy is not stacked, so the comparison and
  // the write below use the same slot.
  if ((m_flags & kLocked) || Policy::equal(value(), v))
    return;
  current() = v;
  m_flags |= kChanged;
  if (m_flags & kOn) {
    send();
    m_flags &= ~kChanged;
  }
}

template <class Policy>
void HxSrRndNoGLSwitchState<Policy>::enable()
{
  if (m_flags & (kOn | kLocked))
    return;
  m_flags |= kOn;
  m_enabled[m_level] = 1;
  if (m_gl)
    m_gl->noglEnable(Policy::kCapability);
  // Values set while the capability was off are sent now; without a change in between, GL already
  // has them and only the switch is needed.
  if (m_flags & kChanged) {
    send();
    m_flags &= ~kChanged;
  }
}

template <class Policy>
void HxSrRndNoGLSwitchState<Policy>::disable()
{
  if ((m_flags & (kOn | kLocked)) != kOn)
    return;
  m_flags &= ~kOn;
  m_enabled[m_level] = 0;
  if (m_gl)
    m_gl->noglDisable(Policy::kCapability);
}

template <class Policy>
void HxSrRndNoGLSwitchState<Policy>::push()
{
  pushLevel();
  m_enabled[m_level] = m_enabled[m_level - 1];
  // Polygon offset and scissor are not stacked: their on/off state is saved per level, but a value
  // set after push() survives pop(). Culling saves both.
  if (Policy::kStacked)
    m_values[m_level] = m_values[m_level - 1];
}

template <class Policy>
void HxSrRndNoGLSwitchState<Policy>::pop()
{
  const Value left = value();
  popLevel();
  if (Policy::kStacked && !Policy::equal(left, value()))
    m_flags |= kChanged;
  if (m_enabled[m_level]) {
    // A locked capability is neither switched on nor off by a pop, although the level still goes
    // down. A changed value is still sent if the capability is on.
    if (!(m_flags & kOn) && !(m_flags & kLocked)) {
      m_flags |= kOn;
      if (m_gl)
        m_gl->noglEnable(Policy::kCapability);
    }
    if ((m_flags & kOn) && (m_flags & kChanged)) {
      send();
      m_flags &= ~kChanged;
    }
  } else if ((m_flags & (kOn | kLocked)) == kOn) {
    m_flags &= ~kOn;
    if (m_gl)
      m_gl->noglDisable(Policy::kCapability);
  }
}

template <class Policy>
void HxSrRndNoGLSwitchState<Policy>::touch()
{
  if (m_gl) {
    if (m_flags & kOn)
      m_gl->noglEnable(Policy::kCapability);
    else
      m_gl->noglDisable(Policy::kCapability);
  }
  // The value goes out even while the capability is off, so the changed flag can be dropped and
  // the next enable() has only the switch to make.
  send();
  m_flags &= ~kChanged;
}

// The member templates are defined in this source file, so other files can link only against the
// instances named here. A new policy needs its own line.
template class HxSrRndNoGLSwitchState<HxSrRndNoGLPolygonOffsetPolicy>;
template class HxSrRndNoGLSwitchState<HxSrRndNoGLCullingPolicy>;
template class HxSrRndNoGLSwitchState<HxSrRndNoGLScissorPolicy>;

// The operation over all eight ------------------------------------------------------------------

void HxSrRndNoGLMultiBufOperation::addContextHolders(HxSrRndNoGLContextHolderSetter& holders)
{
  // A further state member has to be added here as well as in push(), pop() and touch(), or a
  // change of context will not reach it.
  for (HxSrRndNoGLStateObject* s : std::initializer_list<HxSrRndNoGLStateObject*>{
           &color, &depth, &stencil, &viewport, &blending, &polygonOffset, &culling, &scissor})
    holders.add(s);
}

void HxSrRndNoGLMultiBufOperation::push()
{
  // If the eight levels move in step, one push too many throws in this first call, before any
  // state has moved. Pushing a single member on its own breaks that step.
  color.push();
  depth.push();
  stencil.push();
  viewport.push();
  blending.push();
  polygonOffset.push();
  culling.push();
  scissor.push();
}

void HxSrRndNoGLMultiBufOperation::pop(bool invalidate)
{
  // As with push(), a pop of an empty stack throws here, before the other states have changed, as
  // long as the levels are in step.
  stencil.pop(invalidate);
  depth.pop(invalidate);
  color.pop();
  viewport.pop();
  blending.pop();
  polygonOffset.pop();
  culling.pop();
  scissor.pop();
}

void HxSrRndNoGLMultiBufOperation::clear(HxSrRndNoGLColorBufState* color, HxSrRndNoGLDepthBufState* depth,
                                         HxSrRndNoGLStencilBufState* stencil, std::uint32_t clearColor,
                                         float clearDepth, std::uint8_t clearStencil)
{
  const GLFunctions* gl = nullptr;
  GLFunctions::Bitfield bits = 0;
  if (color) {
    gl = color->context();
    // Only a fully closed mask is opened. A partial one such as 0x07 stays in force, and the clear
    // then leaves alpha as it is.
    if (color->colorMask() == 0)
      color->send(0x0F);
    if (gl)
      gl->noglClearColor((clearColor & 0xFF) / 255.0f, ((clearColor >> 8) & 0xFF) / 255.0f,
                         ((clearColor >> 16) & 0xFF) / 255.0f, (clearColor >> 24) / 255.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  // A mask changed while the depth test was off has not reached GL yet: GL may still hold the
  // closed mask of a level already left, which would keep the buffer from being cleared.
  const bool depthMaskUnsent = depth && (depth->m_flags & HxSrRndNoGLDepthBufState::kMaskChanged);
  if (depth) {
    gl = depth->context();
    // Opened also when the cache says the mask is open but that change was never sent.
    if (gl && (!depth->writeMask() || depthMaskUnsent))
      gl->noglDepthMask(1);
    if (gl)
      gl->noglClearDepthf(clearDepth);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (stencil) {
    gl = stencil->context();
    const auto& l = stencil->m_levels[stencil->m_level];
    if (gl && l.writeMask != 0xFF)
      gl->noglStencilMask(0xFFFFFFFFu);
    // Remembered so that a later enable() with the same value does not clear again.
    stencil->m_lastClear = clearStencil;
    if (gl)
      gl->noglClearStencil(clearStencil);
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  // All requested buffers go into one call. Masks and clear values must be set by now, because
  // glClear uses those in force when it runs.
  if (gl && bits)
    gl->noglClear(bits);
  if (stencil) {
    const auto& l = stencil->m_levels[stencil->m_level];
    if (l.writeMask != 0xFF) {
      if (stencil->context())
        stencil->context()->noglStencilMask(l.writeMask);
      stencil->m_flags &= ~HxSrRndNoGLStencilBufState::kMaskChanged;
    }
    stencil->m_flags &= ~HxSrRndNoGLStencilBufState::kInvalid;
  }
  if (depth) {
    if (!depth->writeMask() || depthMaskUnsent) {
      // Closes the mask again only if the cache says closed. If an open mask was pending, the
      // clear has already opened it, so in both cases GL matches the cache and the flag can go.
      if (depth->context() && !depth->writeMask())
        depth->context()->noglDepthMask(0);
      depth->m_flags &= ~HxSrRndNoGLDepthBufState::kMaskChanged;
    }
    depth->m_flags &= ~HxSrRndNoGLDepthBufState::kInvalid;
  }
  // Puts back the closed mask that was opened for the clear; the cached value was never changed.
  if (color && color->colorMask() == 0)
    color->send(0);
}

// Changes values only and switches no test on or off. Locks hold here because the setters check
// them.
void HxSrRndNoGLMultiBufOperation::configure(HxSrRndNoGLBlendingState* blending, HxSrRndNoGLPolygonOffsetState* offset,
                                             HxSrRndNoGLCullingState* culling, HxSrRndNoGLScissorTestState* scissor)
{
  if (blending)
    blending->setFactors(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (offset && !(offset->flags() & HxSrRndNoGLPolygonOffsetState::kLocked)) {
    const auto& v = offset->value();
    // Neighbouring floats near 1 and 2 are more than 1e-8 apart, so this tolerance amounts to an
    // exact comparison with 1 and 2.
    if (std::fabs(v.factor - 1.0f) >= 1e-8f || std::fabs(v.units - 2.0f) >= 1e-8f)
      offset->set({1.0f, 2.0f});
  }
  if (culling)
    culling->set(GL_BACK);
  if (scissor)
    scissor->set(HxGsDCRect());
}

void HxSrRndNoGLMultiBufOperation::touch(HxSrRndNoGLColorBufState* color, HxSrRndNoGLDepthBufState* depth,
                                         HxSrRndNoGLStencilBufState* stencil, HxSrRndNoGLViewportState* viewport,
                                         HxSrRndNoGLBlendingState* blending, HxSrRndNoGLPolygonOffsetState* offset,
                                         HxSrRndNoGLCullingState* culling, HxSrRndNoGLScissorTestState* scissor)
{
  // The context's own cache of what GL holds is as stale as these states' cache.
  const HxSrRndNoGLContextHolder* holders[] = {color, depth, stencil, viewport, blending, offset, culling, scissor};
  // Must run before the touch calls below, since a context that still relied on its own cache
  // could drop them as repeats. The loop stops at the first context found, so the given states are
  // expected to share one.
  for (const HxSrRndNoGLContextHolder* holder : holders)
    if (holder && holder->context()) {
      holder->context()->invalidateStateCache();
      break;
    }
  if (color)
    color->touch();
  if (depth)
    depth->touch();
  if (stencil)
    stencil->touch();
  if (viewport)
    viewport->touch();
  if (blending)
    blending->touch();
  if (offset)
    offset->touch();
  if (culling)
    culling->touch();
  if (scissor)
    scissor->touch();
}

void HxSrRndNoGLMultiBufOperation::touch()
{
  touch(&color, &depth, &stencil, &viewport, &blending, &polygonOffset, &culling, &scissor);
}

#pragma once

#include "transitions/HxSrRndTransitionGLState.h"

#include <array>
#include <cstdint>

class GLFunctions;

// The GL-facing state the metafile reader draws under: depth buffer, polygon offset, colour
// mask, blending and stencil. Each remembers the value in force and calls GL only when that
// value changes; a locked state ignores changes.
class HxSrRndNoGLStateCache : public HxSrRndTransitionGLState
{
public:
  struct StencilEntry
  {
    std::uint32_t func = 0x0207; // GL_ALWAYS
    int reference = 0;
    std::uint32_t compareMask = 0xFFFFFFFFu;
    std::uint32_t writeMask = 0xFFFFFFFFu;
    std::array<std::uint32_t, 3> ops{{0x1E00, 0x1E00, 0x1E00}}; // GL_KEEP
    bool operator==(const StencilEntry& o) const
    {
      return func == o.func && reference == o.reference && compareMask == o.compareMask && writeMask == o.writeMask
             && ops == o.ops;
    }
  };
  static constexpr unsigned kStencilLevels = 4;

  explicit HxSrRndNoGLStateCache(const GLFunctions& gl) : m_gl(gl) {}

  void setLocked(bool locked) { m_locked = locked; }
  void setDepthTest(bool on) override;
  void setDepthFunc(std::uint32_t func) override;
  void setDepthMask(bool write) override;
  void setPolygonOffsetFill(bool on, float factor = 1.0f, float units = 1.0f) override;
  void setColorMask(bool all) override;
  // Blending on sends the pending blend function and equation.
  void setBlending(bool on) override;
  void setBlendFunc(std::uint32_t source, std::uint32_t destination);

  // Enables the stencil test, clearing the stencil buffer when the value differs from the last clear.
  void enableStencil(std::uint8_t clearValue) override;
  void setStencilFunc(std::uint32_t func, int reference, std::uint32_t mask) override;
  void setStencilWriteMask(std::uint32_t mask) override;
  void setStencilOps(std::uint32_t fail, std::uint32_t depthFail, std::uint32_t pass) override;
  // Saves the current stencil entry; the fifth level throws HxError 28.
  void pushStencil() override;
  // Restores the entry saved by the last push (disabling the test when `disable`); HxError 28 without one.
  void popStencil(bool disable) override;

  bool depthTest() const { return m_depthTest; }
  bool stencilEnabled() const { return m_stencilEnabled; }
  unsigned stencilLevel() const override { return m_stencilLevel; }
  const StencilEntry& stencil() const { return m_stencil[m_stencilLevel]; }

private:
  void toggle(std::uint32_t capability, bool& state, bool on);
  void sendStencil(const StencilEntry& before);

  const GLFunctions& m_gl;
  bool m_locked = false;
  bool m_depthTest = false;
  std::uint32_t m_depthFunc = 0x0201; // GL_LESS
  bool m_depthMask = true;
  bool m_polygonOffset = false;
  bool m_colorMask = true;
  bool m_blending = false;
  std::uint32_t m_blendSource = 1, m_blendDestination = 0; // GL_ONE, GL_ZERO
  bool m_blendPending = true;
  bool m_stencilEnabled = false;
  int m_lastStencilClear = -1;
  std::array<StencilEntry, kStencilLevels> m_stencil{};
  unsigned m_stencilLevel = 0;
};

#pragma once

#include <cstdint>

// The GL state a render-state transition switches: depth buffer, polygon offset, colour mask,
// blending and stencil. Implementations call GL only when the value in force changes.
class HxSrRndTransitionGLState
{
public:
  virtual ~HxSrRndTransitionGLState() = default;

  virtual void setDepthTest(bool on) = 0;
  virtual void setDepthFunc(std::uint32_t func) = 0;
  virtual void setDepthMask(bool write) = 0;
  virtual void setPolygonOffsetFill(bool on, float factor = 1.0f, float units = 1.0f) = 0;
  virtual void setColorMask(bool all) = 0;
  // Blending on sends the pending blend function and equation.
  virtual void setBlending(bool on) = 0;

  // Enables the stencil test, clearing the stencil buffer when the value differs from the last clear.
  virtual void enableStencil(std::uint8_t clearValue) = 0;
  virtual void setStencilFunc(std::uint32_t func, int reference, std::uint32_t mask) = 0;
  virtual void setStencilWriteMask(std::uint32_t mask) = 0;
  virtual void setStencilOps(std::uint32_t fail, std::uint32_t depthFail, std::uint32_t pass) = 0;
  // Saves the current stencil entry; a level past the last throws HxError 28.
  virtual void pushStencil() = 0;
  // Restores the entry saved by the last push (disabling the test when `disable`); HxError 28 without one.
  virtual void popStencil(bool disable) = 0;
  virtual unsigned stencilLevel() const = 0;
};

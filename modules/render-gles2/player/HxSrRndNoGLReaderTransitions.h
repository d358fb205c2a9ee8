#pragma once

#include "transitions/HxSrRndTransitionGLState.h"
#include "transitions/HxSrRndTransitionSettings.h"
#include "transitions/HxSrRndTransitionTarget.h"

class HxSrRndNoGLMetafileReader;
class HxSrRndRenderSettings;

// What render-state transitions change in the metafile reader: its GL state objects, shader
// options, uniforms, modifiers and flags. Owned by the reader it adapts.
class HxSrRndNoGLReaderTransitions final : public HxSrRndTransitionTarget, public HxSrRndTransitionGLState
{
public:
  explicit HxSrRndNoGLReaderTransitions(HxSrRndNoGLMetafileReader& reader) : m_reader(reader) {}

  // The part of render settings transitions compare, colours resolved as the settings store them.
  static HxSrRndTransitionSettings settingsOf(const HxSrRndRenderSettings& settings);

  // HxSrRndTransitionGLState
  void setDepthTest(bool on) override;
  void setDepthFunc(std::uint32_t func) override;
  void setDepthMask(bool write) override;
  void setPolygonOffsetFill(bool on, float factor, float units) override;
  void setColorMask(bool all) override;
  void setBlending(bool on) override;
  void enableStencil(std::uint8_t clearValue) override;
  void setStencilFunc(std::uint32_t func, int reference, std::uint32_t mask) override;
  void setStencilWriteMask(std::uint32_t mask) override;
  void setStencilOps(std::uint32_t fail, std::uint32_t depthFail, std::uint32_t pass) override;
  void pushStencil() override;
  void popStencil(bool disable) override;
  unsigned stencilLevel() const override;

  // HxSrRndTransitionTarget
  void setShaderSwitch(ShaderSwitch which, bool on) override;
  void setShadowsRequested(bool on) override;
  void setModifier(int branch, int type, int mask, std::uint32_t value) override;
  void resetModifier(int branch, int type, int mask) override;
  void updateBackgroundTextureState(bool on) override;
  void updateOverhangState(bool on, std::uint32_t value) override;
  void updateJitterState(bool on, std::uint32_t value) override;
  void updateEdgeRepetitionsState(bool on, std::uint32_t value) override;
  void setCreaseFilter(const float filter[4]) override;
  bool blendingGuard() const override;
  bool hardwareModifiersAllowed() const override;
  bool hardwareModifiersEnabled() const override;
  void enableHardwareModifiers(bool on) override;
  void set3dMode(bool on) override;
  std::uint32_t currentGeometryType() const override;
  void setGeometryHidden(bool hidden) override;
  bool outermostState() const override;

private:
  HxSrRndNoGLMetafileReader& m_reader;
};

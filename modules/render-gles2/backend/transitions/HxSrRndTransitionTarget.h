#pragma once

#include <cstdint>

// What a render-state transition changes besides the GL state: the metafile reader's shader
// options, colour modifiers, lights and effect switches. The reader implements it.
class HxSrRndTransitionTarget
{
public:
  enum ShaderSwitch
  {
    kLighting,
    kFragmentLighting,
    kGoochLighting
  };
  virtual ~HxSrRndTransitionTarget() = default;

  // Sets a shader option; the program is selected again when it changed. Lighting on also
  // hands the reader's lights to the uniform states.
  virtual void setShaderSwitch(ShaderSwitch which, bool on) = 0;
  virtual void setShadowsRequested(bool on) = 0;
  // Modifier types: 0 colour reset, 1 tint, 2 desaturate, 3 reset alpha, 4 merge alpha,
  // 6 disable specular, 7 specular power, 8 reset texture; masks 1 colour, 2 material, 3 both.
  // The value is a float's bits or a packed colour.
  virtual void setModifier(int branch, int type, int mask, std::uint32_t value) = 0;
  virtual void resetModifier(int branch, int type, int mask) = 0;
  virtual void updateBackgroundTextureState(bool on) = 0;
  virtual void updateOverhangState(bool on, std::uint32_t value) = 0;
  virtual void updateJitterState(bool on, std::uint32_t value) = 0;
  virtual void updateEdgeRepetitionsState(bool on, std::uint32_t value) = 0;
  // The crease filter uniform (x..y angle range, z..w facing range).
  virtual void setCreaseFilter(const float filter[4]) = 0;
  // While set, blending is left alone (transparent drawing owns it).
  virtual bool blendingGuard() const = 0;

  // Hardware colour modifiers: whether the reader may apply them in the shaders at all,
  // whether they are applied there now, and the switch (the colorMod option with them).
  virtual bool hardwareModifiersAllowed() const { return false; }
  virtual bool hardwareModifiersEnabled() const { return false; }
  virtual void enableHardwareModifiers(bool on) {}
  virtual void set3dMode(bool on) {}
  // The geometry type being drawn (none: all ones), and whether it is hidden by the settings.
  virtual std::uint32_t currentGeometryType() const { return ~0u; }
  virtual void setGeometryHidden(bool hidden) {}
  // Whether the render state being played is the outermost one (nothing pushed below it, or
  // nothing pushed at all): leaving it gives up the stencil contents.
  virtual bool outermostState() const { return true; }
};

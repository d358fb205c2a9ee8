#include "HxSrRndNoGLReaderTransitions.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "format/HxSrVisMetaRecType.h"
#include "state/HxSrRndRenderSettings.h"

#include <GL/gl.h>

using G = HxSrGL2ScGeneratedShaders;
using Settings = HxSrRndRenderSettings;
using Modifiers = HxSrRndRenderDataModifiers;

namespace {

// The owning process of modifiers set by render states.
constexpr std::uint32_t kStateProcess = HxSrRndRenderDataModifiers::kRenderStatesProcess;

HxSrRndTransitionSettings::ColorRecord record(const Settings::Color& color)
{
  return {color.source, color.value};
}

} // namespace

HxSrRndTransitionSettings HxSrRndNoGLReaderTransitions::settingsOf(const Settings& settings)
{
  HxSrRndTransitionSettings s;
  s.options = settings.optionWord();
  // Colour sources 1 and 2 stand for the background and contrast colours, the records that
  // methods 1 and 2 refer to; 3 and 4 make the faces colour a tint or a desaturation.
  s.viewportColors[0] = record(settings.color(Settings::kBackgroundColor));
  s.viewportColors[1] = record(settings.color(Settings::kContrastColor));
  s.facesColor = record(settings.color(Settings::kFacesColor));
  s.edgesColor = record(settings.color(Settings::kEdgesColor));
  s.specularPower = settings.floatValue(Settings::kSpecularPower);
  s.facesOpacity = settings.floatValue(Settings::kFacesOpacity);
  s.creaseAngle = settings.floatValue(Settings::kCreaseAngle);
  s.opacityAmount = settings.floatValue(Settings::kOpacityAmount);
  const auto integer = [&settings](std::uint32_t slot) { return std::int32_t(settings.intValue(slot)); };
  s.creaseFilter = integer(Settings::kCreaseFilter);
  s.creaseFilter3d = integer(Settings::kCreaseFilter3d);
  s.overhangLength = integer(Settings::kOverhangLength);
  s.repetitionsCount = integer(Settings::kRepetitionsCount);
  s.jitterAmount = integer(Settings::kJitterAmount);
  s.stencilFlags = integer(Settings::kStencilFlags);
  s.stencil3dFlags = integer(Settings::kStencil3dFlags);
  s.depthFlags = integer(Settings::kDepthFlags);
  s.depth3dFlags = integer(Settings::kDepth3dFlags);
  return s;
}

// GL state ------------------------------------------------------------------------------------

void HxSrRndNoGLReaderTransitions::setDepthTest(bool on)
{
  if (on)
    m_reader.m_glStates.depth.enable(1.0f);
  else
    m_reader.m_glStates.depth.disable(false);
}

void HxSrRndNoGLReaderTransitions::setDepthFunc(std::uint32_t func)
{
  m_reader.m_glStates.depth.setFunction(HxSrRndNoGLBufDefs::Func(func));
}

void HxSrRndNoGLReaderTransitions::setDepthMask(bool write)
{
  m_reader.m_glStates.depth.setWriteMask(write);
}

void HxSrRndNoGLReaderTransitions::setPolygonOffsetFill(bool on, float factor, float units)
{
  HxSrRndNoGLPolygonOffsetState& offset = m_reader.m_glStates.polygonOffset;
  if (!on) {
    offset.disable();
    return;
  }
  offset.set({factor, units});
  offset.enable();
}

void HxSrRndNoGLReaderTransitions::setColorMask(bool all)
{
  m_reader.m_glStates.color.setColorMask(all ? 0x0F : 0x00);
}

void HxSrRndNoGLReaderTransitions::setBlending(bool on)
{
  if (on)
    m_reader.m_glStates.blending.enable();
  else
    m_reader.m_glStates.blending.disable();
}

void HxSrRndNoGLReaderTransitions::enableStencil(std::uint8_t clearValue)
{
  m_reader.m_glStates.stencil.enable(clearValue);
}

void HxSrRndNoGLReaderTransitions::setStencilFunc(std::uint32_t func, int reference, std::uint32_t mask)
{
  HxSrRndNoGLStencilBufState& s = m_reader.m_glStates.stencil;
  s.set(HxSrRndNoGLBufDefs::Func(func), std::uint8_t(reference), std::uint8_t(mask), s.writeMask(), s.operation(0),
        s.operation(1), s.operation(2));
}

void HxSrRndNoGLReaderTransitions::setStencilWriteMask(std::uint32_t mask)
{
  HxSrRndNoGLStencilBufState& s = m_reader.m_glStates.stencil;
  s.set(s.function(), s.reference(), s.readMask(), std::uint8_t(mask), s.operation(0), s.operation(1), s.operation(2));
}

void HxSrRndNoGLReaderTransitions::setStencilOps(std::uint32_t fail, std::uint32_t depthFail, std::uint32_t pass)
{
  HxSrRndNoGLStencilBufState& s = m_reader.m_glStates.stencil;
  using Op = HxSrRndNoGLBufDefs::StencilOp;
  s.set(s.function(), s.reference(), s.readMask(), s.writeMask(), Op(fail), Op(depthFail), Op(pass));
}

void HxSrRndNoGLReaderTransitions::pushStencil()
{
  m_reader.m_glStates.stencil.push();
}

void HxSrRndNoGLReaderTransitions::popStencil(bool disable)
{
  m_reader.m_glStates.stencil.pop(disable);
}

unsigned HxSrRndNoGLReaderTransitions::stencilLevel() const
{
  return m_reader.m_glStates.stencil.level();
}

// Reader state --------------------------------------------------------------------------------

void HxSrRndNoGLReaderTransitions::setShaderSwitch(ShaderSwitch which, bool on)
{
  switch (which) {
  case kLighting:
    // Settings that light after the pass began unlit need its lights now.
    if (on && !m_reader.m_lightsSent && m_reader.m_passPersistent) {
      m_reader.sendLights();
      m_reader.updateShadowMapsOption();
    }
    // Drawn lit only while the records ask for lighting; the selection pass never is.
    m_reader.switchLighting(on);
    break;
  case kFragmentLighting: m_reader.setOption(G::fragmentLighting, on); break;
  case kGoochLighting: m_reader.setOption(G::goochLighting, on); break;
  }
}

void HxSrRndNoGLReaderTransitions::setShadowsRequested(bool on)
{
  m_reader.m_shadowsRequested = on;
  m_reader.updateShadowMapsOption();
}

void HxSrRndNoGLReaderTransitions::setModifier(int branch, int type, int mask, std::uint32_t value)
{
  Modifiers::DataVar data;
  data.color = value; // a packed colour or a float's bits, as the type reads it
  m_reader.setModifier(std::uint32_t(branch), kStateProcess, std::uint32_t(type), std::uint32_t(mask), data);
}

void HxSrRndNoGLReaderTransitions::resetModifier(int branch, int type, int mask)
{
  m_reader.resetModifier(std::uint32_t(branch), kStateProcess, std::uint32_t(type), std::uint32_t(mask));
}

void HxSrRndNoGLReaderTransitions::updateBackgroundTextureState(bool on)
{
  m_reader.updateBackgroundTextureState(on);
}

void HxSrRndNoGLReaderTransitions::updateOverhangState(bool on, std::uint32_t value)
{
  m_reader.m_edgeEffects.overhang = on ? value : 0;
  m_reader.updateOverhangState(m_reader.m_registers, nullptr, on, value);
}

void HxSrRndNoGLReaderTransitions::updateJitterState(bool on, std::uint32_t value)
{
  m_reader.m_edgeEffects.jitter = on ? value : 0;
  m_reader.updateJitterState(m_reader.m_registers, nullptr, on, value);
}

void HxSrRndNoGLReaderTransitions::updateEdgeRepetitionsState(bool on, std::uint32_t value)
{
  m_reader.m_edgeEffects.repetitions = on ? value : 1;
  m_reader.updateEdgeRepetitionsState(m_reader.m_registers, nullptr, on, value);
}

void HxSrRndNoGLReaderTransitions::setCreaseFilter(const float filter[4])
{
  if (HxSrRndNoGLUniformStates* uniforms = m_reader.uniforms())
    uniforms->setFloats(G::u_CreaseFilter, filter, 4);
}

bool HxSrRndNoGLReaderTransitions::blendingGuard() const
{
  using R = HxSrRndNoGLMetafileReader;
  return (m_reader.m_prev.readerFlags & (R::kFlagMaterialBlending | R::kFlagPassBlending)) ||
         (m_reader.m_prev.optionsState & (1u << kAttrBlending));
}

bool HxSrRndNoGLReaderTransitions::hardwareModifiersAllowed() const
{
  return m_reader.m_hardwareModifiersAllowed;
}

bool HxSrRndNoGLReaderTransitions::hardwareModifiersEnabled() const
{
  return m_reader.m_modifiers.hardwareModifiers();
}

void HxSrRndNoGLReaderTransitions::enableHardwareModifiers(bool on)
{
  m_reader.setOption(G::colorMod, on);
  m_reader.m_modifiers.enableHardwareModifiers(on);
  m_reader.sendHardwareModifiers();
}

void HxSrRndNoGLReaderTransitions::set3dMode(bool on)
{
  using R = HxSrRndNoGLMetafileReader;
  m_reader.m_prev.readerFlags =
      on ? m_reader.m_prev.readerFlags | R::kFlag3dMode : m_reader.m_prev.readerFlags & ~R::kFlag3dMode;
}

std::uint32_t HxSrRndNoGLReaderTransitions::currentGeometryType() const
{
  return m_reader.m_registers.geometryType;
}

void HxSrRndNoGLReaderTransitions::setGeometryHidden(bool hidden)
{
  using R = HxSrRndNoGLMetafileReader;
  std::uint32_t& flags = m_reader.m_registers.flags;
  flags = hidden ? flags | R::kGeomTypeHidden : flags & ~R::kGeomTypeHidden;
}

bool HxSrRndNoGLReaderTransitions::outermostState() const
{
  const HxSrRndRenderState* top = m_reader.top();
  return !top || !top->next;
}

#include "HxSrRndNoGLMetafileReader.h"
#include "HxSrRndNoGLWorkInFlight.h"
#include "transitions/HxSrRndTransitionSettings.h"

#include "kit/HxChunkHeap.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetaRecType.h"
#include "srvis/HxSrRndLocalContext.h"
#include "srvis/HxSrVisViewDefs.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using G = HxSrGL2ScGeneratedShaders;

namespace {

// The reader's answers while no owner is installed.
struct CallbackStub : HxSrRndNoGLMetafileReaderCallback
{};
CallbackStub gCallbackStub;

// The attribute each array type feeds.
const G::Attrib gGLArrayString[kArrNumTypes] = {
    G::a_VertPosition, G::a_VertColor,    G::a_TexCoord,     G::a_OpacityTexCoord, G::a_BumpTexCoord,
    G::a_Normal,       G::a_Normal2,      G::a_BumpTNormal,  G::a_BumpBNormal,     G::a_FlattenDepth,
    G::a_SpriteCoord,  G::a_StippleCoord, G::a_VertPosition, G::a_Selection};

// GL vertex and index types by element size shift.
const GLenum gVertexDataTypes[4] = {GL_UNSIGNED_BYTE, GL_SHORT, GL_FLOAT, GL_DOUBLE};
const GLenum gIndexDataTypes[3] = {GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_UNSIGNED_INT};

// Reader flags.
constexpr std::uint32_t kFlagHighlighted = 1u << 0;
constexpr std::uint32_t kFlagFacesBranch = 1u << 19;

} // namespace

void HxSrRndNoGLMetafileReader::PersistentState::eyeAxes(const HxSrVisViewParamsDef& vp, HxGeVector3d axes[3])
{
  std::copy(vp.axes, vp.axes + 3, axes);
  if (axes[2].length() < 1e-12)
    for (int row = 0; row < 3; ++row)
      axes[row] = HxGeVector3d(vp.matrices[1](row, 0), vp.matrices[1](row, 1), vp.matrices[1](row, 2));
}

void HxSrRndNoGLMetafileReader::PersistentState::set_vp(const HxSrVisViewParamsDef& vp)
{
  const HxGeMatrix3d* m = vp.matrices;
  // The device transform takes world points to the viewport's clip space.
  deviceTransform = m[3] * m[2] * m[4];
  viewMatrix = m[1];
  projection = m[2];
  eyePosition = vp.origin;
  HxGeVector3d axes[3];
  eyeAxes(vp, axes);
  viewAxes[0] = axes[0];
  viewAxes[1] = axes[1];
  viewDirection = axes[2];
  halfSize[0] = m[3](0, 0) * 0.5;
  halfSize[1] = m[3](1, 1) * 0.5;
  // The viewport in pixels: the screen's scale over the correction's.
  for (int axis = 0; axis < 2; ++axis) {
    double pixels = std::fabs(m[0](axis, axis));
    if (std::fabs(halfSize[axis]) > 1e-10)
      pixels /= std::fabs(halfSize[axis]);
    viewportSize[axis] = float(std::trunc(pixels));
  }
  windowToEye = viewportSize[0] != 0 && viewportSize[1] != 0 ? (m[0] * m[2]).inverse() : HxGeMatrix3d();
  perspective = std::fabs(m[2](3, 2)) > 1e-10;
  skewed = std::fabs(m[2](0, 1)) > 1e-10 || std::fabs(m[2](1, 0)) > 1e-10;
}

HxSrRndNoGLMetafileReader::HxSrRndNoGLMetafileReader(HxSrRndNoGLMetafileReaderCallback* callback)
    : m_callback(callback ? callback : &gCallbackStub)
{
  for (unsigned t = 0; t < m_prev.channels.size(); ++t)
    m_prev.channels[t].setForChannel(t);
  if (callback)
    if (HxSrGL2ScShadersRuntime* runtime = callback->metafileGetShadersRuntime())
      m_runtime = runtime;
}

void HxSrRndNoGLMetafileReader::setup(HxSrGL2ScShadersRuntime& runtime, HxSrRndLocalContext* context)
{
  m_runtime = &runtime;
  // A fence of another context means nothing in this one.
  if (context != m_context) {
    m_stepFence = nullptr;
    m_verticesSinceFence = 0;
    m_verticesInFlight = 0;
  }
  m_context = context;
  m_base = std::make_unique<HxSrRndNoGLBaseShaderState>(runtime, context);
  m_shaderState = std::make_unique<HxSrGL2ShaderState>();
  m_shaderState->ConstructObject(m_base.get());
  m_base->setShaderState(m_shaderState.get());
  m_uniforms = std::make_unique<HxSrRndNoGLUniformStates>(*m_base, ~std::uint64_t(0));
  m_base->setUniformStates(m_uniforms.get());
  // The programs remember which versions of the old uniform states they received; the new
  // states count from the start again, so every program must take every value afresh.
  for (unsigned uniform = 0; uniform < G::kNumUniforms; ++uniform)
    runtime.clearUniformControl(uniform, 0);
  // Colours and materials reach the shaders through the grabbed modifier branch.
  m_uniforms->setColorPreprocessor(&m_modifiers);
  if (!contextHolders.size()) {
    m_glStates.addContextHolders(contextHolders);
    contextHolders.add(&m_samplers);
  }
  contextHolders.SetContext(context);
}

void HxSrRndNoGLMetafileReader::setCallback(HxSrRndNoGLMetafileReaderCallback* callback)
{
  m_callback = callback ? callback : &gCallbackStub;
}

const GLFunctions* HxSrRndNoGLMetafileReader::gl() const
{
  return m_context;
}

void HxSrRndNoGLMetafileReader::setOption(G::Option option, bool on)
{
  if (!m_runtime)
    return;
  const std::uint64_t bit = std::uint64_t(1) << option;
  const std::uint64_t options = m_runtime->currentOptions();
  const std::uint64_t next = on ? options | bit : options & ~bit;
  if (next == options)
    return;
  m_runtime->setCurrentOptions(next);
  m_base->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
}

void HxSrRndNoGLMetafileReader::setSelectionLevel(int level)
{
  setShaderValue(G::selectionLevel, level);
}

void HxSrRndNoGLMetafileReader::setShaderValue(G::Value value, std::int32_t number)
{
  if (!m_runtime || m_runtime->getValueInt(value) == number)
    return;
  leaveProgramForNewValue();
  m_runtime->setValueInt(value, number);
}

void HxSrRndNoGLMetafileReader::setShaderValue(G::Value value, float number)
{
  if (!m_runtime || m_runtime->getValueFloat(value) == number)
    return;
  leaveProgramForNewValue();
  m_runtime->setValueFloat(value, number);
}

void HxSrRndNoGLMetafileReader::leaveProgramForNewValue()
{
  // The programs built with the old value are deleted: the one in use must not outlive them.
  if (m_base && m_base->program()) {
    if (const GLFunctions* functions = gl())
      functions->noglUseProgram(0);
    m_base->setProgram(nullptr);
  }
  if (m_base)
    m_base->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
}

bool HxSrRndNoGLMetafileReader::option(G::Option option) const
{
  return m_runtime && ((m_runtime->currentOptions() >> option) & 1u);
}

void HxSrRndNoGLMetafileReader::exchangeIfPending()
{
  if (m_base->flags & HxSrRndNoGLBaseShaderState::kPendingExchange)
    m_shaderState->exchangeProgram();
}

void HxSrRndNoGLMetafileReader::setColor(const std::uint8_t rgba[4])
{
  if (m_accumulatingSections)
    return;
  const float color[4] = {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
  m_uniforms->setFloats(G::u_ColorVec, color, 4);
}

void HxSrRndNoGLMetafileReader::setXform()
{
  const HxGeMatrix3d& m = m_prev.readerState.transforms.current();
  float columns[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      columns[4 * c + r] = float(m(r, c));
  m_uniforms->setFloats(G::u_XformMatrix, columns, 16);
  updateNXform();
}

void HxSrRndNoGLMetafileReader::updateNXform()
{
  const HxSrRndMetafileTransformStack::Entry* top = m_prev.readerState.transforms.top();
  if (top) {
    const HxGeMatrix3d& m = m_prev.readerState.transforms.baseInUse() ? top->secondary : top->primary;
    float model[16];
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        model[4 * c + r] = float(m(r, c));
    // Normals follow the inverse transpose of the model matrix.
    m_uniforms->setModelMatrix(model);
  }
  setOption(G::xformNormals, top != nullptr);
}

// Playing pass -------------------------------------------------------------------------------

void HxSrRndNoGLMetafileReader::PrevState::setDefaults()
{
  cullMode = 1;
  cullKind = 4;
  readerState.transforms.clear();
  fadingRequested = fadingApplied = 0;
  readerFlags = 0;
  optionsState = 0;
  markerHidden = false;
  // A pass starts unpatterned: neither the records' patterns of the last pass nor its highlight
  // stippling carry over.
  linePattern = 0;
  polygonPattern = 0;
}

void HxSrRndNoGLMetafileReader::initiateDefaults(const PersistentState& persistent)
{
  m_base->reset();
  setOption(G::fog, persistent.fog);
  m_renderMode = persistent.renderMode;
  // The pass works on a level of its own, popped when it ends.
  m_glStates.push();
  m_glStates.blending.disable();
  m_glStates.polygonOffset.disable();
  m_glStates.culling.disable();
  m_glStates.depth.disable(false);
  m_glStates.depth.setFunction(HxSrRndNoGLBufDefs::kLequal);
  m_glStates.color.setColorMask(0x0F);
  m_prev.setDefaults();
  m_registers = InprocRegisters();
  // The line anti-aliasing in force outlives the defaults.
  if (linesAntiAliasingMode() != 0)
    m_registers.flags |= kLinesAntiAlias;
  m_prev.readerState.transforms.setBase(persistent.deviceTransform);
  setXform();
  // The line and filter stages take widths and lengths in clip units of a pixel.
  m_uniforms->setViewportDims(int(persistent.viewportSize[0]), int(persistent.viewportSize[1]));
  m_viewportPixels[0] = persistent.viewportSize[0];
  m_viewportPixels[1] = persistent.viewportSize[1];
  // Fragment positions times these give texture coordinates of window-sized textures.
  const float windowReciprocals[2] = {float(1.0 / std::max(1.0, double(persistent.windowSize[0]))),
                                      float(1.0 / std::max(1.0, double(persistent.windowSize[1])))};
  m_uniforms->setFloats(G::u_WindowDims, windowReciprocals, 2);
  m_backgroundTextureName = persistent.backgroundTexture;
  sendEyeDepthSource(persistent);
  if (persistent.fog) {
    const float* f = persistent.fogValues;
    m_uniforms->setFogEffect(persistent.eyePosition, persistent.viewDirection, persistent.fogColor, f[0], f[1], f[2],
                             f[3]);
  }
  initiateRenderStates(persistent);
  initiateLighting(persistent);
  initiateSectioning(persistent);
  beginTransparencyPass();
  // The pass's own render state: what its settings change from the null settings.
  pushRenderState(&m_prev.passState);
  updateShadowMapsOption();
  initiateModifiers(persistent);
  if (persistent.renderStateFlags & kPassFlatten)
    beginFlattening();
}

// Depth and normals written as colours measure from the eye and turn with its axes, unless a
// pass that writes them (a shadow map, the normals of ambient occlusion) sends its own.
void HxSrRndNoGLMetafileReader::sendEyeDepthSource(const PersistentState& persistent)
{
  const HxGePoint3d& eye = persistent.eyePosition;
  const float source[4] = {float(eye.x), float(eye.y), float(eye.z), 0.0f};
  m_uniforms->setFloats(G::u_DepthSourcePosition, source, 4);
  const HxGeVector3d axes[3] = {persistent.viewAxes[0], persistent.viewAxes[1], persistent.viewDirection};
  float matrix[9];
  for (int axis = 0; axis < 3; ++axis) {
    matrix[3 * axis] = float(axes[axis].x);
    matrix[3 * axis + 1] = float(axes[axis].y);
    matrix[3 * axis + 2] = float(axes[axis].z);
  }
  m_uniforms->setFloats(G::u_NormalsColorMatrix, matrix, 9);
}

void HxSrRndNoGLMetafileReader::initiateModifiers(const PersistentState& persistent)
{
  const std::uint32_t convertedBranches = convertHighlightColors ? 4 : 3;
  if (m_colorConverter)
    for (std::uint32_t branch = 0; branch < convertedBranches; ++branch)
      m_modifiers.setModifier(branch, HxSrRndRenderDataModifiers::kDefaultsProcess,
                              HxSrRndRenderDataModifiers::kColorUserFunc, HxSrRndRenderDataModifiers::kBoth,
                              HxSrRndRenderDataModifiers::pointerVar(m_colorConverter));
  m_prev.modifierNibbles = m_prev.modifierResolved = 0x6666;
  m_modifierFinal = kModNone;
  resetModifiersState(kModBase, kModNeutral);
}

void HxSrRndNoGLMetafileReader::beginTransparencyPass()
{
  const bool blendedPass = m_transparencyPass == kAccumulateDraws || m_transparencyPass == kRevealageDraws;
  setOption(G::oitEffect, blendedPass);
  setOption(G::oitMultipass, blendedPass);
  if (!blendedPass)
    return;
  // The pass holds blending: the records' own switches and factors do not apply.
  m_prev.readerFlags |= kFlagPassBlending;
  const int pass = m_transparencyPass == kAccumulateDraws ? 0 : 1;
  m_uniforms->setInts(G::u_OITPass, &pass, 1);
  if (pass == 0)
    m_glStates.blending.setFactors(GL_ONE, GL_ONE);
  else
    m_glStates.blending.setFactors(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
  m_glStates.blending.enable();
  m_glStates.depth.setWriteMask(false);
}

bool HxSrRndNoGLMetafileReader::skippedByTransparencyPass()
{
  const bool blended = (m_prev.optionsState & (1u << kAttrBlending)) ||
                       (m_prev.readerFlags & (kFlagMaterialBlending | kFlagModifierBlending));
  if (m_transparencyPass != kOpaqueDraws)
    return m_transparencyPass != kAllDraws && !blended;
  m_blendedDrawsHeld += blended;
  return blended;
}

void HxSrRndNoGLMetafileReader::disembodyDefaults()
{
  resetHltState(false, nullptr, kHltRequest);
  m_prev.readerState.styles[0] = &HxSrRndMetafileReaderState::g_defaultHltStyle;
  resetModifiersState(kModBase, kModNone);
  finishRenderStates();
  updateBackgroundTextureState(false);
  m_backgroundTextureName = 0;
  m_passPersistent = nullptr;
  for (const MaterialTextureChannel& sampler : m_prev.channels)
    uninitSampler(sampler.channel);
  // The line extensions of a pass end with it.
  if (m_prev.jitterUnit >= 0)
    m_samplers.deactivateTextureUnit(m_prev.jitterUnit);
  m_prev.jitterUnit = -1;
  releaseStipplePattern();
  m_registers.flags &= ~kLineExtensions;
  for (unsigned type = 0; type < kArrNumTypes; ++type)
    disableArray(type);
  m_base->finalize();
  endFlattening();
  m_glStates.depth.disable(true);
  m_glStates.pop(true);
  m_prev.readerFlags &= ~kFlagFaceCulling;
  m_prev.readerState.transforms.clear();
  m_runtime->setOptionsDefault();
  m_prev.readerState.drawOrder = 0;
  m_prev.readerState.drawOrderMode = 0;
  m_modifiers.enableHardwareModifiers(false);
  for (std::uint32_t branch = 0; branch < HxSrRndRenderDataModifiers::kNumBranches; ++branch)
    m_modifiers.clearBranch(branch, HxSrRndRenderDataModifiers::kAllProcesses);
}

// Fading ---------------------------------------------------------------------------------------

bool HxSrRndNoGLMetafileReader::setFadingAmount(bool enable, std::uint8_t amount)
{
  const bool changed = HxSrRndMetafileReaderBase::setFadingAmount(enable, amount);
  m_prev.fadingRequested =
      enable ? m_prev.fadingRequested | kGeometryFading : m_prev.fadingRequested & ~kGeometryFading;
  updateFadingState(changed);
  return changed;
}

void HxSrRndNoGLMetafileReader::updateFadingState(bool force)
{
  if (m_prev.fadingRequested == m_prev.fadingApplied && !force)
    return;
  // With combined shaders, once a pass fades its programs keep fading, which u_Fading switches.
  const bool combined = combinedShadersStrategy && (m_prev.fadingRequested || option(G::combinedFading));
  if (combined) {
    const int value = m_prev.fadingRequested ? 1 : 0;
    m_uniforms->setInts(G::u_Fading, &value, 1);
    setOption(G::combinedFading, true);
  }
  if (!m_prev.fadingRequested) {
    if (!combined)
      setOption(G::fading, false);
    m_prev.fadingApplied = 0;
    return;
  }
  setOption(G::fading, true);
  const std::uint32_t a = fadingColor();
  const float color[4] = {(a & 0xFF) / 255.0f, ((a >> 8) & 0xFF) / 255.0f, ((a >> 16) & 0xFF) / 255.0f,
                          (a >> 24) / 255.0f};
  m_uniforms->setFadingColor(color);
  m_prev.fadingApplied = m_prev.fadingRequested;
}

// Geometry fading goes towards the background by its amount; highlight fading towards the
// colour of the style's part in force, by the part's opacity, over geometry fading.
std::uint32_t HxSrRndNoGLMetafileReader::fadingColor() const
{
  const std::uint32_t geometry = std::uint32_t(m_prev.readerState.fadingAmount) << 24 | (m_fadingBackground & 0xFFFFFF);
  if (!(m_prev.fadingRequested & kHighlightFading))
    return geometry;
  const HighlightingStyle::Part& part = (m_prev.readerFlags & kFlagFacesBranch) ? m_prev.readerState.styles[0]->faces
                                                                                : m_prev.readerState.styles[0]->lines;
  const std::uint32_t d = (m_colorConverter ? m_colorConverter->apply(part.color) : part.color) & 0xFFFFFF;
  const std::uint32_t t = std::min<std::uint32_t>(part.transparency, 255), g = 255 - t;
  if (!(m_prev.fadingRequested & kGeometryFading) || t == 0)
    return g << 24 | d;
  if (t == 255)
    return geometry;
  const std::uint32_t f = (t * (geometry >> 24)) >> 8, l = g + f;
  std::uint32_t result = l << 24;
  for (int shift = 0; shift < 24; shift += 8)
    result |= (((d >> shift) & 0xFF) * g + ((geometry >> shift) & 0xFF) * f) / l << shift;
  return result;
}

// Highlighting --------------------------------------------------------------------------------

void HxSrRndNoGLMetafileReader::setSelectionStyle(const HighlightingStyle* style, bool delayed)
{
  if (delayed)
    HxSrRndMetafileReaderBase::setSelectionStyle(style, true);
  else
    setSelectionStyleImpl(style, nullptr, false);
}

void HxSrRndNoGLMetafileReader::setSelectionStyleImpl(const HighlightingStyle* style, InprocRegisters* registers,
                                                      bool marker)
{
  // Off and on again: what the old style pushed, faded or stippled goes with it.
  const HltStatePriority priority = marker ? kHltMarkerChange : kHltRequest;
  const bool highlighted = m_prev.readerFlags & kFlagHighlighted;
  if (highlighted)
    resetHltState(false, registers, priority);
  m_prev.readerState.styles[0] = style ? style : &HxSrRndMetafileReaderState::g_defaultHltStyle;
  if (highlighted)
    resetHltState(true, registers, priority);
}

void HxSrRndNoGLMetafileReader::setSelectionStyleDelayed(InprocRegisters* registers, bool marker)
{
  if (!m_prev.readerState.styles[1])
    return;
  setSelectionStyleImpl(m_prev.readerState.styles[1], registers, marker);
  m_prev.readerState.styles[1] = nullptr;
}

void HxSrRndNoGLMetafileReader::resetHltState(bool on, InprocRegisters* registers, HltStatePriority priority)
{
  on = on && (m_prev.readerState.flags & kStateHighlightingAllowed);
  if (on == bool(m_prev.readerFlags & kFlagHighlighted))
    return;
  m_prev.readerFlags = on ? m_prev.readerFlags | kFlagHighlighted : m_prev.readerFlags & ~kFlagHighlighted;
  m_prev.readerState.flags =
      on ? m_prev.readerState.flags | kStateHighlighted : m_prev.readerState.flags & ~kStateHighlighted;
  resetHighlightStippling(on, priority);
  updateStipplingState(m_registers, registers);
  resetHighlightFading(on);
  // Highlighted lines are anti-aliased by the style's own width while it has one.
  if (priority != kHltBranchSwitch) {
    const HighlightingStyle* style = m_prev.readerState.styles[0];
    const bool wanted = on && style && (style->lines.flags & 1u) && style->lineWidth != 0;
    const bool onTop = antiAliasDepth && linesAntiAliasingMode() == 2;
    if (wanted && !onTop) {
      pushLinesAntiAliasing(2);
      switchLinesAntiAliasingState(nullptr);
    } else if (!wanted && onTop && popLinesAntiAliasing()) {
      switchLinesAntiAliasingState(nullptr);
    }
    resetHltSettings(on, registers);
  }
  // Unhighlighted geometry goes back to the branch the priorities below ask for. Switching
  // between the lines and faces parts keeps the highlighting priority: the next draw sets it.
  if (!on && priority != kHltBranchSwitch && (m_prev.modifierNibbles >> 4 * kModHighlighting & 0xF) != kModNone)
    resetModifiersState(kModHighlighting, kModNone);
  if (priority == kHltMarkerChange)
    exchangeIfPending();
}

// A stippled part of the style draws highlighted geometry with the highlight pattern: the high
// byte of a pattern register stands for it. Switching between the lines and faces branches of
// a style that stipples both keeps the patterns as they are.
void HxSrRndNoGLMetafileReader::resetHighlightStippling(bool on, HltStatePriority priority)
{
  constexpr std::uint32_t kStippled = 0x2;
  const HighlightingStyle& style = *m_prev.readerState.styles[0];
  const bool lines = style.lines.flags & kStippled, faces = style.faces.flags & kStippled;
  if (priority == kHltBranchSwitch && lines && faces)
    return;
  const auto highByte = [on](std::uint16_t pattern) { return std::uint16_t((pattern & 0xFF) | (on ? 0x100 : 0)); };
  if (lines)
    m_prev.linePattern = highByte(m_prev.linePattern);
  if (faces)
    m_prev.polygonPattern = highByte(m_prev.polygonPattern);
}

// A coloured part of the style in force shows as highlight fading, unless the style draws
// that part's fading in a pass of its own.
void HxSrRndNoGLMetafileReader::resetHighlightFading(bool on)
{
  const HighlightingStyle& style = *m_prev.readerState.styles[0];
  const bool faces = m_prev.readerFlags & kFlagFacesBranch;
  const HighlightingStyle::Part& part = faces ? style.faces : style.lines;
  constexpr std::uint32_t kEnabledColored = 0x5, kLinesUnhighlighted = 0x2;
  const std::uint32_t ownPass = faces ? 1u << 9 : 1u << 8;
  const bool fades = on && (part.flags & kEnabledColored) == kEnabledColored &&
                     ((style.flags & kLinesUnhighlighted) || !(style.flags & ownPass));
  const std::uint8_t requested =
      fades ? m_prev.fadingRequested | kHighlightFading : m_prev.fadingRequested & ~kHighlightFading;
  // A new part's colour is sent even when fading stays on.
  const bool force = fades && (m_prev.fadingApplied & kHighlightFading);
  m_prev.fadingRequested = requested;
  updateFadingState(force);
}

void HxSrRndNoGLMetafileReader::switchHltBranch(InprocRegisters* registers, bool faces)
{
  resetHltState(false, registers, kHltBranchSwitch);
  m_prev.readerFlags = faces ? m_prev.readerFlags | kFlagFacesBranch : m_prev.readerFlags & ~kFlagFacesBranch;
  resetHltState(true, registers, kHltBranchSwitch);
}

bool HxSrRndNoGLMetafileReader::filterHltBranch(unsigned mode, const InprocRegisters& registers)
{
  if (registers.flags & kBypassHltFilter)
    return true;
  const bool faces = mode > 3;
  const std::uint32_t style = m_prev.readerState.styles[0]->flags;
  if (!(m_prev.readerFlags & kFlagHighlighted))
    return style & (faces ? 1u << 4 : 1u << 1);
  if (faces != bool(m_prev.readerFlags & kFlagFacesBranch) && (style & (1u << 7)))
    switchHltBranch(nullptr, faces);
  if (!(style & (faces ? 1u << 3 : 1u << 0)))
    return false;
  if (m_prev.readerState.styles[0]->ownSettings || m_hltSettingsPushed)
    resetModifiersState(kModHighlighting, faces ? kModFaces : kModEdgesLikeBelow);
  return true;
}

// Samplers and culling ---------------------------------------------------------------------------

void HxSrRndNoGLMetafileReader::MaterialTextureChannel::setForChannel(unsigned t)
{
  unit = -1;
  static const G::Option kOptions[4] = {G::texture, G::opacityMap, G::bumpMap, G::opacityMap};
  if (t >= 4)
    return;
  option = kOptions[t];
  channel = t;
}

void HxSrRndNoGLMetafileReader::initiateSampler(unsigned channel,
                                                const HxSrRndNoGLMetafileReaderCallback::TextureBinding& binding,
                                                std::uint32_t wrapS, std::uint32_t wrapT)
{
  static const G::Uniform kUnitUniforms[4] = {G::u_TextureUnit, G::u_OpacityTextureUnit, G::u_BumpMapTextureUnit,
                                              G::u_OpacityTextureUnit};
  uninitSampler(channel);
  if (!binding.name)
    return;
  const int unit = m_samplers.activateTextureUnitForDraw(binding.name, 1, GL_TEXTURE_2D);
  if (unit < 0)
    return;
  const GLFunctions* functions = gl();
  functions->noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, int(wrapS));
  functions->noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, int(wrapT));
  m_prev.channels[channel].unit = unit;
  m_uniforms->setInts(kUnitUniforms[channel], &unit, 1);
  setOption(m_prev.channels[channel].option, true);
  if (channel == HxSrRndNoGLMetafileReaderCallback::kDiffuse)
    setOption(G::textureModulate, binding.modulate != 0);
}

void HxSrRndNoGLMetafileReader::uninitSampler(unsigned channel)
{
  MaterialTextureChannel& sampler = m_prev.channels[channel];
  if (sampler.unit < 0)
    return;
  m_samplers.deactivateTextureUnit(sampler.unit);
  sampler.unit = -1;
  setOption(sampler.option, false);
  if (channel == HxSrRndNoGLMetafileReaderCallback::kDiffuse)
    setOption(G::textureModulate, false);
}

void HxSrRndNoGLMetafileReader::resetCullingState(std::uint8_t value)
{
  // A culling kind (bits 2-3; 3 the default's) keeps edges out of the 3D mode.
  std::uint32_t kind = (value >> 2) & 3u;
  if (kind == 3)
    kind = (defaultFaceCulling >> 2) & 3u;
  if (bool(kind) != bool(m_prev.readerFlags & kFlagCullingKind)) {
    m_prev.readerFlags = kind ? m_prev.readerFlags | kFlagCullingKind : m_prev.readerFlags & ~kFlagCullingKind;
    update3dModeRule();
  }
  if (kind)
    m_prev.cullKind = std::uint8_t(kind << 2);
  std::uint8_t mode = value & 3;
  if (mode == 3)
    mode = defaultFaceCulling & 3;
  // A cut solid shows its inside: its back faces are drawn.
  if (option(G::sectioning))
    mode = 0;
  const bool culled = m_prev.readerFlags & kFlagFaceCulling;
  if (bool(mode) != culled) {
    // Lit faces that may be seen from behind are lit on both sides.
    if (m_settingsOptions & (std::uint64_t(1) << HxSrRndTransitionSettings::kDrawLighting))
      setOption(G::twoSidedMtl, !mode);
    if (mode) {
      m_glStates.culling.enable();
      m_prev.readerFlags |= kFlagFaceCulling;
    } else {
      m_glStates.culling.disable();
      m_prev.readerFlags &= ~kFlagFaceCulling;
    }
  }
  if (mode && mode != m_prev.cullMode) {
    m_glStates.culling.setCullMode(mode == 2 ? HxSrRndNoGLCullingState::kFront : HxSrRndNoGLCullingState::kBack);
    m_prev.cullMode = mode;
  }
}

// Arrays and draws -----------------------------------------------------------------------------

void HxSrRndNoGLMetafileReader::enableArray(unsigned type, const HxSrVisArrayWrapper& array)
{
  if (type >= kArrNumTypes || array.dataSize() > HxSrVisArrayWrapper::kDs64)
    return;
  HxSrRndNoGLBaseShaderState::VertexArray bound;
  if (m_staticBuffers && array.byteSize() >= m_staticLimit && array.byteSize() > 0)
    enableArrayVBO(array, bound);
  if (array.dataReleased()) {
    // Drawn from its buffer; its bytes come back only for a reader on the processor.
    bound.data = &array;
    bound.source = &array;
    bound.reload = [](const void* source) { return static_cast<const HxSrVisArrayWrapper*>(source)->data(); };
  } else {
    bound.data = array.data();
  }
  bound.components = int(hxSrVisArrayTypeComponents(type));
  bound.dataSize = array.count();
  bound.type = gVertexDataTypes[array.dataSize() < 4 ? array.dataSize() : 2];
  // Byte colours are read as 0 to 1.
  bound.normalized = type == kArrColors && array.dataSize() == HxSrVisArrayWrapper::kDs8;
  const G::Attrib attrib = gGLArrayString[type];
  if (!bound.buffer && m_streaming && array.byteSize() > 0) {
    // A stream the GL could not size leaves the draw to read the client copy.
    const bool streamed = stream(m_streams[attrib], GL_ARRAY_BUFFER, array.byteSize(), array.data());
    gl()->noglBindBuffer(GL_ARRAY_BUFFER, 0);
    if (streamed)
      bound.buffer = m_streams[attrib].name;
  }
  m_base->bindArray(attrib, bound);
  m_base->setAttribute(attrib);
}

void HxSrRndNoGLMetafileReader::enableArrayVBO(const HxSrVisArrayWrapper& array,
                                               HxSrRndNoGLBaseShaderState::VertexArray& bound)
{
  // The wrapper caches the buffer for every later play of its metafile.
  if (!array.bufferName())
    uploadStatic(array);
  bound.buffer = array.bufferName();
  bound.offset = array.bufferOffset();
}

template <typename T>
void HxSrRndNoGLMetafileReader::enableDrawArray(unsigned type, HxSrVisArrayWrapper& wrapper,
                                                HxSrVisArrayWrapper::Type kind, const std::vector<T>& values)
{
  static_assert(sizeof(T) == 1 || sizeof(T) == 4, "arrays of bytes or of 32-bit values");
  wrapper.setArray(kind, values.data(), std::uint32_t(values.size()),
                   sizeof(T) == 1 ? HxSrVisArrayWrapper::kDs8 : HxSrVisArrayWrapper::kDs32);
  const bool staticBuffers = m_staticBuffers;
  m_staticBuffers = false;
  enableArray(type, wrapper);
  m_staticBuffers = staticBuffers;
}

template void HxSrRndNoGLMetafileReader::enableDrawArray(unsigned, HxSrVisArrayWrapper&, HxSrVisArrayWrapper::Type,
                                                         const std::vector<float>&);
template void HxSrRndNoGLMetafileReader::enableDrawArray(unsigned, HxSrVisArrayWrapper&, HxSrVisArrayWrapper::Type,
                                                         const std::vector<std::uint8_t>&);

bool HxSrRndNoGLMetafileReader::stream(StreamingBuffer& buffer, std::uint32_t target, std::uint64_t bytes,
                                       const void* data)
{
  const GLFunctions* functions = gl();
  if (!buffer.name)
    functions->noglGenBuffers(1, &buffer.name);
  functions->noglBindBuffer(target, buffer.name);
  if (buffer.capacity < bytes) {
    functions->noglBufferData(target, GLFunctions::SizeIPtr(bytes), data, GL_DYNAMIC_DRAW);
    buffer.capacity = functions->noglBufferHolds(target, GLFunctions::SizeIPtr(bytes)) ? bytes : 0;
    return buffer.capacity != 0;
  }
  functions->noglBufferSubData(target, 0, GLFunctions::SizeIPtr(bytes), data);
  return true;
}

namespace {

// Offsets in a shared buffer keep every array on a boundary any attribute type can start on.
constexpr std::uint64_t kBufferAlignment = 16;

// Arrays the player draws from static buffers: attributes and indices of the sizes GL takes.
bool drawnFromBuffer(const HxSrVisArrayWrapper& array)
{
  using W = HxSrVisArrayWrapper;
  switch (array.type()) {
  case W::kVertexes:
  case W::kNormals:
  case W::kColors:
  case W::kTexCoords: return array.dataSize() <= W::kDs64;
  case W::kIndexes: return array.dataSize() <= W::kDs32;
  default: return false;
  }
}

} // namespace

void HxSrRndNoGLMetafileReader::uploadStatic(const HxSrVisArrayWrapper& wanted)
{
  // A buffer object costs the GL a fixed amount beside its bytes, more than the bytes of a
  // small metafile's arrays: the arrays of a container share one.
  std::vector<HxSrVisArrayWrapper*> members;
  bool played = false;
  if (m_playedArrays)
    for (std::uint32_t i = 0; i < m_playedArrays->numArrays(); ++i) {
      auto& array = const_cast<HxSrVisArrayWrapper&>(m_playedArrays->array(i));
      const bool joins =
          !array.bufferName() && array.byteSize() > 0 && array.byteSize() >= m_staticLimit && drawnFromBuffer(array);
      if (&array == &wanted)
        played = true;
      if (&array == &wanted || joins)
        members.push_back(&array);
    }
  const bool mapping =
      played && m_shareArenas && !m_releaseUploaded && m_mapsArraysOf && m_mapsArraysOf(*m_playedArrays);
  if (played && m_shareArenas) {
    takeSharedIndexes(members, mapping);
    if (members.empty())
      return;
  }
  if (mapping)
    pinMembers(members);
  if (members.empty())
    return;
  std::vector<std::uint32_t> offsets;
  std::uint64_t total = 0;
  for (const HxSrVisArrayWrapper* array : members) {
    total = (total + kBufferAlignment - 1) / kBufferAlignment * kBufferAlignment;
    offsets.push_back(std::uint32_t(total));
    total += array->byteSize();
  }
  // An array of another container (a cached or converted one), or a container too large to
  // address in one buffer, goes alone.
  if (!played || total > 0x7FFFFFFFu) {
    if (wanted.bufferName()) // an arena's copy serves it
      return;
    members.assign(1, const_cast<HxSrVisArrayWrapper*>(&wanted));
    offsets.assign(1, 0);
    total = wanted.byteSize();
  }
  const GLFunctions* functions = gl();
  std::uint32_t name = 0;
  // Arrays other threads read keep their bytes in the buffer's mapping alone, where the GL maps.
  std::uint8_t* mapped = nullptr;
  auto write = [&](std::size_t m) {
    if (mapped)
      std::memcpy(mapped + offsets[m], members[m]->data(), members[m]->byteSize());
    else
      functions->noglBufferSubData(GL_ARRAY_BUFFER, offsets[m], members[m]->byteSize(), members[m]->data());
  };
  // A small container's arrays go into the arena being filled, shared with other containers.
  if (played && m_shareArenas && total <= HxSrRndNoGLBufferArenas::kLargestShared) {
    const auto arrays = std::uint32_t(members.size());
    HxSrRndNoGLBufferArenas::Place place = m_arenas.place(total, arrays);
    if (!place.name) {
      functions->noglGenBuffers(1, &place.name);
      functions->noglBindBuffer(GL_ARRAY_BUFFER, place.name);
      const auto bytes = GLFunctions::SizeIPtr(HxSrRndNoGLBufferArenas::kArenaBytes);
      void* arena = nullptr;
      if (mapping)
        arena = functions->noglBufferDataMapped(GL_ARRAY_BUFFER, bytes, nullptr);
      else
        functions->noglBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
      if (!functions->noglBufferHolds(GL_ARRAY_BUFFER, bytes)) {
        // No memory for the arena: the arrays stay unbound and are drawn from their copies.
        discardUnheldBuffer(place.name);
        return;
      }
      m_arenas.open(place.name, HxSrRndNoGLBufferArenas::kArenaBytes, arena);
      place = m_arenas.place(total, arrays);
    }
    name = place.name;
    // The rest of a mapped arena is written through its mapping: coherent, and no draw reads
    // those bytes yet.
    mapped = place.mapping;
    functions->noglBindBuffer(GL_ARRAY_BUFFER, name);
    for (std::size_t m = 0; m < members.size(); ++m) {
      offsets[m] += place.offset;
      write(m);
      if (sharesBytes(*members[m]))
        m_arenas.remember({name, offsets[m], place.mapping}, members[m]->data(), members[m]->byteSize());
    }
  } else {
    functions->noglGenBuffers(1, &name);
    functions->noglBindBuffer(GL_ARRAY_BUFFER, name);
    // The one member left need not be the array asked for: that one may be pinned already.
    const void* whole = members.size() == 1 ? members.front()->data() : nullptr;
    if (mapping)
      mapped = static_cast<std::uint8_t*>(functions->noglBufferDataMapped(GL_ARRAY_BUFFER, total, whole));
    else
      functions->noglBufferData(GL_ARRAY_BUFFER, GLFunctions::SizeIPtr(total), whole, GL_STATIC_DRAW);
    if (!functions->noglBufferHolds(GL_ARRAY_BUFFER, GLFunctions::SizeIPtr(total))) {
      discardUnheldBuffer(name);
      return;
    }
    if (!whole)
      for (std::size_t m = 0; m < members.size(); ++m)
        write(m);
  }
  for (std::size_t m = 0; m < members.size(); ++m) {
    HxSrVisArrayWrapper& array = *members[m];
    const bool indexes =
        array.type() == HxSrVisArrayWrapper::kIndexes && array.dataSize() <= HxSrVisArrayWrapper::kDs32;
    if (indexes)
      placeIndexes(array, name, offsets[m]);
    else
      array.setBufferName(name, 0, offsets[m]);
  }
  // The positions of one triangle or fewer keep their copy: letting it go frees next to
  // nothing, and the draws read it to leave out empty triangles (emptyTriangle).
  auto oneTriangle = [](const HxSrVisArrayWrapper& array) {
    return array.type() == HxSrVisArrayWrapper::kVertexes && array.count() <= 9;
  };
  if (m_releaseUploaded && readBackWorks(*members.front()))
    for (HxSrVisArrayWrapper* array : members)
      if (drawnFromBuffer(*array) && !oneTriangle(*array)) {
        array->releaseData();
        m_releasedAny = true;
      }
  // A mapping is read like a copy: every array that went up reads it, whatever reads it later.
  if (mapping && mapped)
    for (std::size_t m = 0; m < members.size(); ++m)
      retireCopy(members[m]->useMapping(mapped + offsets[m]), members[m]->byteSize());
  functions->noglBindBuffer(GL_ARRAY_BUFFER, 0);
}

void HxSrRndNoGLMetafileReader::discardUnheldBuffer(std::uint32_t name)
{
  const GLFunctions* functions = gl();
  functions->noglBindBuffer(GL_ARRAY_BUFFER, 0);
  functions->noglDeleteBuffers(1, &name);
}

void HxSrRndNoGLMetafileReader::pinMembers(std::vector<HxSrVisArrayWrapper*>& members)
{
  // Small arrays share an arena instead, a buffer of their own costing the GL more than their
  // bytes; index lists too, where an arena may hold the same list for other containers.
  std::uint64_t total = 0;
  for (const HxSrVisArrayWrapper* array : members)
    total += array->byteSize();
  const bool large = total > HxSrRndNoGLBufferArenas::kLargestShared;
  auto pinnable = [large](const HxSrVisArrayWrapper& array) {
    return large || (array.type() != HxSrVisArrayWrapper::kIndexes && array.byteSize() >= kPinnedAlone);
  };
  if (std::none_of(members.begin(), members.end(), [&](const HxSrVisArrayWrapper* a) { return pinnable(*a); }) ||
      !pinsClientMemory())
    return;
  const GLFunctions* functions = gl();
  auto pin = [&](HxSrVisArrayWrapper* array) {
    void* block = array->data();
    if (!block || !array->byteSize() || !pinnable(*array) || m_pinsClientMemory != 1)
      return false;
    std::uint32_t name = 0;
    functions->noglGenBuffers(1, &name);
    if (!functions->noglBufferDataPinned(name, array->byteSize(), block)) {
      // Refused once (no extension, or no memory to spare): this context copies from now on.
      functions->noglDeleteBuffers(1, &name);
      m_pinsClientMemory = 2;
      return false;
    }
    if (array->type() == HxSrVisArrayWrapper::kIndexes && array->dataSize() <= HxSrVisArrayWrapper::kDs32)
      placeIndexes(*array, name, 0);
    else
      array->setBufferName(name);
    // The array goes on reading the block it had, which is now the buffer's.
    array->useMapping(block);
    m_mappedAny = true;
    return true;
  };
  members.erase(std::remove_if(members.begin(), members.end(), pin), members.end());
}

bool HxSrRndNoGLMetafileReader::pinsClientMemory()
{
  // A hardware GL that pins client memory reads it across the bus at every draw.
  if (!m_pinsClientMemory) {
    const auto* renderer = reinterpret_cast<const char*>(gl()->noglGetString(GL_RENDERER));
    m_pinsClientMemory = renderer && HxSrRndNoGLWorkInFlight::isSoftware(renderer) ? 1 : 2;
  }
  return m_pinsClientMemory == 1;
}

bool HxSrRndNoGLMetafileReader::sharesBytes(const HxSrVisArrayWrapper& array)
{
  return array.type() == HxSrVisArrayWrapper::kIndexes && array.dataSize() <= HxSrVisArrayWrapper::kDs32 &&
         array.count() > 0;
}

// The index lists of a model's entities of one shape are the same bytes: a list already in an
// arena serves every later container that has it, which then does not upload it again.
void HxSrRndNoGLMetafileReader::takeSharedIndexes(std::vector<HxSrVisArrayWrapper*>& members, bool mapping)
{
  auto takeShared = [&](HxSrVisArrayWrapper* array) {
    if (!sharesBytes(*array))
      return false;
    const HxSrRndNoGLBufferArenas::Place place =
        m_arenas.placeShared(array->data(), array->byteSize(), [&](const HxSrRndNoGLBufferArenas::Place& at) {
          return holdsBytes(at, array->data(), array->byteSize());
        });
    if (!place.name)
      return false;
    placeIndexes(*array, place.name, place.offset);
    if (mapping && place.mapping)
      retireCopy(array->useMapping(place.mapping + place.offset), array->byteSize());
    else if (m_releaseUploaded && readBackWorks(*array) && drawnFromBuffer(*array)) {
      array->releaseData();
      m_releasedAny = true;
    }
    return true;
  };
  members.erase(std::remove_if(members.begin(), members.end(), takeShared), members.end());
}

// The piece ranges of a long list give its end as well: one pass over its indices.
void HxSrRndNoGLMetafileReader::placeIndexes(HxSrVisArrayWrapper& indexes, std::uint32_t name, std::uint32_t offset)
{
  indexes.setBufferName(name, 0, offset);
  indexes.keepPieceRanges();
  if (!indexes.pieceRanges() && indexes.count())
    indexes.setBufferName(name, largestIndex(indexes, 0, indexes.count()) + 1, offset);
}

bool HxSrRndNoGLMetafileReader::holdsBytes(const HxSrRndNoGLBufferArenas::Place& place, const void* bytes,
                                           std::uint32_t size) const
{
  if (place.mapping)
    return std::memcmp(place.mapping + place.offset, bytes, size) == 0;
  std::vector<std::uint8_t> held(size);
  return readBuffer(place.name, place.offset, size, held.data()) && std::memcmp(held.data(), bytes, size) == 0;
}

void HxSrRndNoGLMetafileReader::retireCopy(void* copy, std::uint32_t bytes)
{
  if (!copy)
    return;
  m_retiredCopies.push_back(copy);
  m_retiredBytes += bytes;
  m_mappedAny = true;
}

void HxSrRndNoGLMetafileReader::freeRetiredCopies()
{
  // Together, so that their chunks' pages and lone mappings go back in few calls: each call
  // stops every thread of the process to flush its TLB.
  HxChunkHeap::releaseAll(m_retiredCopies.data(), m_retiredCopies.size());
  m_retiredCopies.clear();
  // Blocks cut from chunks give their pages back as they go: trimming the C library's heap
  // on top would only walk it.
  if (!HxChunkHeap::cutsChunks())
    m_freedCopies.noteFreed(m_retiredBytes);
  m_retiredBytes = 0;
}

bool HxSrRndNoGLMetafileReader::readBackWorks(const HxSrVisArrayWrapper& uploaded)
{
  // Tried once per context, on the first array that goes up: its first bytes must come back.
  if (m_readBackWorks == 0) {
    std::uint8_t back[16] = {};
    const std::uint32_t bytes = std::min<std::uint32_t>(sizeof back, uploaded.byteSize());
    const bool read = bytes > 0 && readBuffer(uploaded.bufferName(), uploaded.bufferOffset(), bytes, back);
    m_readBackWorks = read && std::memcmp(back, uploaded.data(), bytes) == 0 ? 1 : 2;
  }
  return m_readBackWorks == 1;
}

bool HxSrRndNoGLMetafileReader::readBuffer(std::uint32_t name, std::uint32_t offset, std::uint32_t bytes,
                                           void* into) const
{
  const GLFunctions* functions = gl();
  if (!functions || !name)
    return false;
  functions->noglBindBuffer(GL_ARRAY_BUFFER, name);
  const bool read = functions->noglGetBufferSubData(GL_ARRAY_BUFFER, offset, bytes, into);
  functions->noglBindBuffer(GL_ARRAY_BUFFER, 0);
  return read;
}

void HxSrRndNoGLMetafileReader::releaseStreamingBuffers()
{
  const GLFunctions* functions = gl();
  auto drop = [functions](StreamingBuffer& b) {
    if (functions && b.name)
      functions->noglDeleteBuffers(1, &b.name);
    b = StreamingBuffer();
  };
  for (StreamingBuffer& b : m_streams)
    drop(b);
  drop(m_indexStream);
  m_readBackWorks = 0;
  m_pinsClientMemory = 0;
  m_mappedAny = false;
  m_arenas.clear();
  if (functions && m_stepFence)
    functions->noglDeleteSync(m_stepFence);
  m_stepFence = nullptr;
  m_verticesSinceFence = 0;
  m_verticesInFlight = 0;
}

HxSrGL2ScGeneratedShaders::Attrib HxSrRndNoGLMetafileReader::arrayAttrib(unsigned type)
{
  return gGLArrayString[type];
}

void HxSrRndNoGLMetafileReader::disableArray(unsigned type)
{
  if (type >= kArrNumTypes)
    return;
  const G::Attrib attrib = gGLArrayString[type];
  if (!m_base->binding(attrib).data)
    return;
  const int location = m_base->attribLocation(attrib);
  if (location >= 0)
    gl()->noglDisableVertexAttribArray(std::uint32_t(location));
  m_base->unbindArray(attrib);
}

void HxSrRndNoGLMetafileReader::drawArrays(unsigned mode, int first, int count)
{
  // Left out before its program is switched to: it would cost a draw and two switches of
  // program and state per metafile, and draw nothing.
  if (mode == GL_TRIANGLES && count == 3 && emptyTriangle(first))
    return;
  exchangeIfPending();
  if (m_prev.markerHidden || skippedByTransparencyPass() || count <= 0 ||
      !m_shaderState->validateDrawArrays(mode, first, count))
    return;
  m_context->glesSafeDrawArrays(mode, first, count);
  boundWorkInFlight(std::uint64_t(count));
}

// A triangle at one point covers no pixel, neither drawn nor picked: the device's metafiles
// begin with one to carry their switch to depth testing. Only positions in client memory are
// looked at; those held in their buffer alone are drawn.
bool HxSrRndNoGLMetafileReader::emptyTriangle(int first) const
{
  const HxSrRndNoGLBaseShaderState::VertexArray& positions = m_base->binding(G::a_VertPosition);
  if (!positions.data || positions.reload || positions.components != 3 || first < 0 ||
      positions.elements() < std::size_t(first) + 3)
    return false;
  auto onePoint = [first](const auto* values) {
    const auto* p = values + 3 * std::size_t(first);
    return std::equal(p, p + 3, p + 3) && std::equal(p, p + 3, p + 6);
  };
  if (positions.type == GL_FLOAT)
    return onePoint(static_cast<const float*>(positions.data));
  if (positions.type == GL_DOUBLE)
    return onePoint(static_cast<const double*>(positions.data));
  return false;
}

std::uint32_t HxSrRndNoGLMetafileReader::largestIndex(const HxSrVisArrayWrapper& indexes, unsigned first,
                                                      unsigned count)
{
  std::uint32_t largest = 0;
  auto scan = [&](const auto* values) {
    for (unsigned i = 0; i < count; ++i)
      largest = std::max<std::uint32_t>(largest, values[i]);
  };
  // A range of indices held only in their buffer is read back for the scan, and let go.
  std::vector<std::uint8_t> range;
  const std::uint8_t* bytes = nullptr;
  const unsigned shift = indexes.dataSize();
  if (indexes.dataReleased()) {
    range.resize(std::size_t(count) << shift);
    if (!indexes.readBytes(first << shift, count << shift, range.data()))
      return HxSrVisArrayWrapper::kMaxCount; // past any vertex array: the draw is refused
    bytes = range.data();
  } else {
    bytes = indexes.dataAs<std::uint8_t>() + (std::size_t(first) << shift);
  }
  switch (indexes.dataSize()) {
  case HxSrVisArrayWrapper::kDs8: scan(bytes); break;
  case HxSrVisArrayWrapper::kDs16: scan(reinterpret_cast<const std::uint16_t*>(bytes)); break;
  default: scan(reinterpret_cast<const std::uint32_t*>(bytes)); break;
  }
  return largest;
}

void HxSrRndNoGLMetafileReader::drawElementsVBO(unsigned mode, int count, const HxSrVisArrayWrapper& indexes,
                                                unsigned first, std::uint32_t indexEnd)
{
  if (!indexes.bufferName())
    uploadStatic(indexes);
  if (!indexes.bufferIndexEnd()) {
    const std::uint32_t end = indexEnd ? indexEnd : largestIndex(indexes, 0, indexes.count()) + 1;
    const_cast<HxSrVisArrayWrapper&>(indexes).setBufferName(indexes.bufferName(), end, indexes.bufferOffset());
  }
  const GLFunctions* functions = gl();
  functions->noglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexes.bufferName());
  drawIndexRanges(mode, unsigned(count), indexes, first);
  functions->noglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  boundWorkInFlight(std::uint64_t(count));
}

void HxSrRndNoGLMetafileReader::drawIndexRanges(unsigned mode, unsigned count, const HxSrVisArrayWrapper& indexes,
                                                unsigned first) const
{
  // A software GL fetches and shades the vertices of a draw that names a range no wider than
  // its index count as one run, where it otherwise looks every index up in a small cache: a
  // triangle list goes in the pieces whose ranges it keeps, any other list drawn whole with
  // the range up to its largest index.
  const unsigned shift = indexes.dataSize();
  const GLenum type = gIndexDataTypes[shift];
  const GLFunctions* functions = gl();
  auto at = [&](unsigned index) {
    return reinterpret_cast<const void*>(indexes.bufferOffset() + (std::uintptr_t(index) << shift));
  };
  const HxSrVisArrayWrapper::IndexRange* ranges = indexes.pieceRanges();
  if (!ranges || mode != GL_TRIANGLES || first % 3) {
    const bool whole = first == 0 && count == indexes.count() && indexes.bufferIndexEnd();
    if (whole)
      functions->noglDrawRangeElements(mode, 0, indexes.bufferIndexEnd() - 1, int(count), type, at(first));
    else
      functions->noglDrawElements(mode, int(count), type, at(first));
    return;
  }
  constexpr unsigned kPiece = HxSrVisArrayWrapper::kIndexPiece;
  for (unsigned start = first, end = first + count; start < end;) {
    const unsigned piece = start / kPiece, next = std::min(end, (piece + 1) * kPiece);
    functions->noglDrawRangeElements(mode, ranges[piece].smallest, ranges[piece].largest, int(next - start), type,
                                     at(start));
    start = next;
  }
}

void HxSrRndNoGLMetafileReader::drawElements(unsigned mode, int count, const HxSrVisArrayWrapper& indexes,
                                             unsigned first)
{
  exchangeIfPending();
  if (m_prev.markerHidden || skippedByTransparencyPass() || count <= 0 ||
      std::uint64_t(first) + unsigned(count) > indexes.count())
    return;
  const unsigned shift = indexes.dataSize();
  if (shift > HxSrVisArrayWrapper::kDs32)
    return;
  // Every index must name a vertex of the arrays in use. A kept buffer's largest index is
  // looked for once, when its indices go up, and serves every later draw of all of them.
  const bool kept = m_staticBuffers && indexes.byteSize() >= m_staticLimit;
  const bool whole = first == 0 && unsigned(count) == indexes.count();
  const bool known = kept && whole && indexes.bufferName() && indexes.bufferIndexEnd();
  const std::uint32_t largest = known ? indexes.bufferIndexEnd() - 1 : largestIndex(indexes, first, unsigned(count));
  if (!m_shaderState->validateDrawArrays(mode, int(largest), 1))
    return;
  if (kept) {
    drawElementsVBO(mode, count, indexes, first, whole ? largest + 1 : 0);
    return;
  }
  const GLenum type = gIndexDataTypes[shift];
  const GLFunctions* functions = gl();
  const std::uint8_t* start = indexes.dataAs<std::uint8_t>() + (std::size_t(first) << shift);
  if (m_streaming) {
    if (stream(m_indexStream, GL_ELEMENT_ARRAY_BUFFER, std::uint64_t(count) << shift, start))
      functions->noglDrawElements(mode, count, type, nullptr);
    functions->noglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    boundWorkInFlight(std::uint64_t(count));
    return;
  }
  functions->noglDrawElements(mode, count, type, start);
  boundWorkInFlight(std::uint64_t(count));
}

void HxSrRndNoGLMetafileReader::boundWorkInFlight(std::uint64_t vertices)
{
  // A GL may queue a whole frame's draws and keep what it binned for them (a software one
  // keeps it on the heap, several times the vertices' size for a large model): waiting, step
  // by step, for the step before keeps one step drawing while the next is issued.
  const GLFunctions* functions = gl();
  if (!m_verticesInFlight) {
    const auto* renderer = reinterpret_cast<const char*>(functions->noglGetString(GL_RENDERER));
    m_verticesInFlight = HxSrRndNoGLWorkInFlight::stepFor(renderer, HxSrRndNoGLWorkInFlight::measuredHeadroom());
  }
  m_verticesSinceFence += vertices;
  if (m_verticesSinceFence < m_verticesInFlight)
    return;
  m_verticesSinceFence = 0;
  if (m_stepFence) {
    functions->noglClientWaitSync(m_stepFence);
    functions->noglDeleteSync(m_stepFence);
  }
  m_stepFence = functions->noglFenceSync();
}

void HxSrRndNoGLMetafileReader::drawPoint(unsigned mode, const void* data, int vertices, std::uint32_t glType)
{
  exchangeIfPending();
  if (m_prev.markerHidden || skippedByTransparencyPass())
    return;
  const HxSrRndNoGLBaseShaderState::VertexArray saved = temporaryArraySwap(data, vertices, glType);
  if (m_shaderState->validateDrawArrays(mode, 0, vertices))
    m_context->glesSafeDrawArrays(mode, 0, vertices);
  temporaryArraySwapEnd(saved);
}

HxSrRndNoGLBaseShaderState::VertexArray HxSrRndNoGLMetafileReader::temporaryArraySwap(const void* data, int vertices,
                                                                                      std::uint32_t glType)
{
  const HxSrRndNoGLBaseShaderState::VertexArray saved = m_base->binding(G::a_VertPosition);
  HxSrRndNoGLBaseShaderState::VertexArray swapped;
  swapped.data = data;
  swapped.components = 3;
  swapped.dataSize = std::size_t(3 * vertices);
  swapped.type = glType;
  m_base->bindArray(G::a_VertPosition, swapped);
  m_base->setAttribute(G::a_VertPosition);
  return saved;
}

void HxSrRndNoGLMetafileReader::temporaryArraySwapEnd(const HxSrRndNoGLBaseShaderState::VertexArray& saved)
{
  m_base->bindArray(G::a_VertPosition, saved);
  if (saved.data)
    m_base->setAttribute(G::a_VertPosition);
  else if (const int location = m_base->attribLocation(G::a_VertPosition); location >= 0)
    gl()->noglDisableVertexAttribArray(std::uint32_t(location));
}

void HxSrRndNoGLMetafileReader::drawIndexes(unsigned mode, const std::uint32_t* indexes, int count)
{
  exchangeIfPending();
  if (m_prev.markerHidden || skippedByTransparencyPass())
    return;
  const std::uint32_t largest = *std::max_element(indexes, indexes + count);
  if (!m_shaderState->validateDrawArrays(mode, int(largest), 1))
    return;
  // Small draws use 16-bit indices whenever every index allows it.
  if (largest <= 65534) {
    std::uint16_t narrow[2];
    for (int i = 0; i < count; ++i)
      narrow[i] = std::uint16_t(indexes[i]);
    gl()->noglDrawElements(mode, count, GL_UNSIGNED_SHORT, narrow);
  } else
    gl()->noglDrawElements(mode, count, GL_UNSIGNED_INT, indexes);
}

// Display-stream operations ------------------------------------------------------------------

void HxSrRndNoGLMetafileReader::playNestedMetafile(std::uint64_t id)
{
  m_callback->metafilePlayMetafile(id);
}

void HxSrRndNoGLMetafileReader::playMetafilePushMatrix(const HxGeMatrix3d& m)
{
  m_prev.readerState.transforms.push(m);
  setXform();
  m_callback->metafilePushTransform(m);
}

void HxSrRndNoGLMetafileReader::playMetafilePopMatrix()
{
  m_prev.readerState.transforms.pop();
  setXform();
  m_callback->metafilePopTransform();
}

void HxSrRndNoGLMetafileReader::playMetafileDrawOrder(double order)
{
  setOption(G::flattenAttribute, false);
  const float depth = float(order);
  m_uniforms->setFloats(G::u_FlattenDepth, &depth, 1);
  m_prev.readerState.drawOrder = order;
  m_prev.readerState.drawOrderMode = 1;
}

void HxSrRndNoGLMetafileReader::playMetafileMultiOrder()
{
  setOption(G::flattenAttribute, true);
  m_prev.readerState.drawOrderMode = 2;
  m_prev.readerState.drawOrder = 0;
}

// The states the reader pushes of its own: a highlighting style's settings on layer 1, the
// intersections pass of the settings for intersection geometry, and the effect quad of
// settings that draw one.
#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisMetaRecType.h"

using G = HxSrGL2ScGeneratedShaders;
using Settings = HxSrRndRenderSettings;

namespace {

constexpr std::uint32_t kPartEnabled = 0x1, kPartColored = 0x4, kLinesIsolines = 0x10, kLinesSilhouettes = 0x20;
constexpr std::uint32_t kStyleLinesUnhighlighted = 0x2, kStyleLinesOwnPass = 0x100, kStyleFacesOwnPass = 0x200;

bool enabledAndColored(const HxSrRndNoGLMetafileReader::HighlightingStyle::Part& part)
{
  // Both bits must be set: flags of 0x5 pass, 0x1 or 0x4 alone do not.
  return (part.flags & (kPartEnabled | kPartColored)) == (kPartEnabled | kPartColored);
}

bool drawsSilhouettesOrIsolines(const HxSrRndNoGLMetafileReader::HighlightingStyle& style)
{
  return (style.lines.flags & kPartEnabled) && (style.lines.flags & (kLinesSilhouettes | kLinesIsolines));
}

} // namespace

bool HxSrRndMetafileReaderBase::HighlightingStyle::drawsWithSettings() const
{
  // The unhighlighted flag rules out the passes of its own, yet silhouettes or isolines still ask
  // for settings.
  const bool ownPasses =
      !(flags & kStyleLinesUnhighlighted) && (((flags & kStyleFacesOwnPass) && enabledAndColored(faces)) ||
                                              ((flags & kStyleLinesOwnPass) && enabledAndColored(lines)));
  return ownPasses || drawsSilhouettesOrIsolines(*this);
}

// Walks down from the current state to the first one on layer 0, then on to the first with pass 0,
// so effect passes are skipped. The result is null when the stack holds no such state.
const HxSrRndRenderState* HxSrRndNoGLMetafileReader::highlightBaseState() const
{
  const HxSrRndRenderState* state = current();
  while (state && state->layer != 0)
    state = state->next;
  while (state && state->passId != 0)
    state = state->next;
  return state;
}

void HxSrRndNoGLMetafileReader::resetHltSettings(bool on, InprocRegisters* registers)
{
  const HighlightingStyle& style = *m_prev.readerState.styles[0];
  if (!on) {
    // Switching off is harmless without a matching push: the flag tells whether layer 1 has a
    // state to pop.
    if (!m_hltSettingsPushed)
      return;
    m_hltSettingsPushed = false;
    popRenderState(1);
    resetModifiersState(kModHighlighting, kModNone, registers);
  } else {
    const HxSrRndRenderState* base = highlightBaseState();
    if (!style.makeSettings || !base || !base->settings)
      return;
    // Passes of its own need the settings in any render mode; silhouettes and isolines need them
    // only over a 3D, hidden line, edge or shaded mode. Line flags of 0x21 over a 3D base push
    // settings, while 0x11 does not if the base draws isolines already.
    bool needed = style.drawsWithSettings() && !drawsSilhouettesOrIsolines(style);
    const HxSrVisRenderMode& mode = base->renderMode;
    if (drawsSilhouettesOrIsolines(style) && (mode.is3d || mode.hiddenLine || mode.edges || mode.shaded)) {
      // Isolines over settings that draw isolines already need nothing of their own.
      const bool isolines = style.lines.flags & kLinesIsolines;
      needed = needed || !isolines || !base->settings->option(HxSrRndTransitionSettings::kIsolines);
    }
    if (!needed)
      return;
    // The settings are derived from the base's, so another base settings object makes them stale,
    // and the transition computed with them is dropped as well.
    if (!style.settings || style.settingsBase != base->settings) {
      style.settings = style.makeSettings(*base->settings);
      style.settingsBase = base->settings;
      style.transition.reset();
    }
    if (!style.settings)
      return;
    // The cached transition holds only over the state it was computed from.
    const bool overBase = top() == base;
    HxSrRndRenderSettings::TransitionPtr pushed =
        pushRenderState(style.settings, overBase ? style.transition : nullptr, 1);
    // With nothing pushed the flag must stay clear, or switching off would pop a state that
    // belongs to someone else.
    if (!pushed)
      return;
    if (overBase)
      style.transition = pushed;
    m_hltSettingsPushed = true;
    resetModifiersState(kModBase, kModNeutral, registers);
  }
  if (!registers)
    return;
  // The settings in force have just changed, so the geometry being played may have become hidden
  // or visible under them.
  registers->flags = geomTypeVisible(registers->geometryType) ? registers->flags & ~kGeomTypeHidden
                                                              : registers->flags | kGeomTypeHidden;
  takeLineExtensions(*registers);
}

void HxSrRndNoGLMetafileReader::resetIntersectionsPass(InprocRegisters& registers, HxSrVisGeomType geometryType)
{
  // A pass left from the previous geometry is popped first, even if the new geometry is
  // intersections too. The search below then starts from the ordinary state, and passes do not
  // pile up.
  if (registers.flags & kIntersectionsPass) {
    popRenderState(0);
    registers.flags &= ~kIntersectionsPass;
    takeLineExtensions(registers);
  }
  if (geometryType != kGeomTypeIntersections)
    return;
  HxSrRndRenderState* state = current();
  while (state && state->layer != 0)
    state = state->next;
  if (!state || !state->settings)
    return;
  // Settings may lack an intersections pass, or have one that hides this geometry; it is then
  // drawn under the state already in force.
  const Settings::Ptr& pass = state->settings->nextPass(Settings::kMultiPassIntersections);
  if (!pass || !pass->isGeomTypeVisible(geometryType))
    return;
  renderFX(state, Settings::kMultiPassIntersections, false);
  // Records that a pop is owed, which the next call carries out.
  registers.flags |= kIntersectionsPass;
  takeLineExtensions(registers);
}

void HxSrRndNoGLMetafileReader::renderCurrentFX()
{
  if (!m_base || !m_uniforms)
    return;
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Four x, y corners of the square from -1 to 1, in triangle strip order.
  static const float kQuad[8] = {-1, -1, -1, 1, 1, -1, 1, 1};
  m_uniforms->setFloats(G::u_XformMatrix, kIdentity, 16);
  setOption(G::xformNormals, false);
  // The quad's own alpha is not to be discarded; the option comes back whatever happens.
  struct Discarding
  {
    HxSrRndNoGLMetafileReader& reader;
    const bool was = reader.option(G::discardTransparency);
    ~Discarding()
    {
      reader.setOption(G::discardTransparency, was);
      // Needed because u_XformMatrix was overwritten with the identity above.
      reader.setXform();
    }
  } discarding{*this};
  setOption(G::discardTransparency, false);
  HxSrVisArrayWrapper quad;
  quad.setArray(HxSrVisArrayWrapper::kVertexes, kQuad, 8, HxSrVisArrayWrapper::kDs32);
  enableArray(kArrReserved12, quad);
  // Takes the line override flags that resetModifiersState would otherwise write into m_registers.
  InprocRegisters scratch;
  resetModifiersState(kModShading, kModFaces, &scratch);
  drawArrays(kPrimTriangleStrip, 0, 4);
  resetModifiersState(kModShading, kModNone, &scratch);
  disableArray(kArrReserved12);
}

#include "HxSrRndNoGLMetafileReader.h"

#include <GL/gl.h>

using G = HxSrGL2ScGeneratedShaders;

namespace {

constexpr unsigned kPlaneFloats = 9;

} // namespace

void HxSrRndNoGLMetafileReader::initiateSectioning(const PersistentState& persistent)
{
  m_sectionPlanes = unsigned(persistent.sectionPlanes.size() / kPlaneFloats);
  setOption(G::sectioning, false);
  if (!m_sectionPlanes)
    return;
  setShaderValue(G::numPlanes, std::int32_t(m_sectionPlanes));
  m_uniforms->setPlanes(persistent.sectionPlanes.data(), m_sectionPlanes);
  // Counting the cut faces tells the sides apart by the view direction.
  sendViewPosition(persistent);
}

void HxSrRndNoGLMetafileReader::setSectioned(bool on)
{
  setOption(G::sectioning, on && m_sectionPlanes != 0);
  // Culling is given up while the cut geometry plays.
  if (on)
    resetCullingState(std::uint8_t(((m_prev.readerFlags & kFlagFaceCulling) ? m_prev.cullMode : 0) |
                                   ((m_prev.readerFlags & kFlagCullingKind) ? m_prev.cullKind : 0)));
}

void HxSrRndNoGLMetafileReader::beginSectionsAccumulation(const float range[4])
{
  setOption(G::sectionAccum, true);
  setOption(G::backFacing, true);
  setOption(G::colors, false);
  // Counts of 1/255, front faces in green and blue, back faces in red; the range folds them
  // into the target's channels, read back as red minus green.
  const unsigned char frontFace[4] = {0, 1, 1, 255};
  m_uniforms->setColor(frontFace);
  m_accumulatingSections = true;
  m_uniforms->setBackFaceColor(0xFF000001u);
  m_uniforms->setFloats(G::u_SectionApplyRange, range, 4);
  // The pass holds blending (every count adds) and sees through everything: no face hides
  // another, opaque or not.
  m_passBlendingBeforeSections = m_prev.readerFlags & kFlagPassBlending;
  m_transparencyBeforeSections = m_transparencyPass;
  m_transparencyPass = kAllDraws;
  m_oitBeforeSections = option(G::oitEffect);
  setOption(G::oitEffect, false);
  setOption(G::oitMultipass, false);
  m_prev.readerFlags |= kFlagPassBlending;
  m_glStates.blending.setFactors(GL_ONE, GL_ONE);
  m_glStates.blending.enable();
  m_glStates.depth.setFunction(HxSrRndNoGLBufDefs::kAlways);
  m_glStates.depth.setWriteMask(false);
}

void HxSrRndNoGLMetafileReader::endSectionsAccumulation()
{
  m_accumulatingSections = false;
  setOption(G::sectionAccum, false);
  setOption(G::backFacing, false);
  m_transparencyPass = m_transparencyBeforeSections;
  setOption(G::oitEffect, m_oitBeforeSections);
  setOption(G::oitMultipass, m_oitBeforeSections);
  if (!m_passBlendingBeforeSections)
    m_prev.readerFlags &= ~kFlagPassBlending;
  m_glStates.blending.disable();
  m_glStates.depth.setFunction(HxSrRndNoGLBufDefs::kLequal);
  m_glStates.depth.setWriteMask(true);
}

// Visual styles pushed and popped by the metafiles being drawn: the style's render mode and
// settings become a render state of the reader while the style is in force.
#include "HxSrRndNoGLLocalRendition.h"

#include "state/HxSrRndRenderStateManager.h"
#include "state/HxSrRndVisualStyleManager.h"

#include "kit/HxError.h"

bool HxSrRndNoGLLocalRendition::metafilePushVisualStyle(std::uint64_t id)
{
  const OverlayRef* ref = currentOverlayRef();
  if (!(renderProcCaps() & kVisualStyles) || !ref || !ref->viewport || id == HxSrRndVisualStyleManager::kDefaultStyle)
    return true;
  HxSrRndVisualStyleManager& styles = visualStyles();
  if (!styles.pushVisualStyle(id)) {
    // An unknown style draws under the settings in force: the next pop of layer 0 is absorbed.
    for (HxSrRndRenderState* state = m_reader.current(); state; state = state->next)
      if (state->layer == 0) {
        ++state->skipCounter;
        break;
      }
    return true;
  }
  const HxSrRndVisualStyleManager::Vdata* style = styles.currentVisualStyle();
  HxSrRndRenderState state;
  state.renderMode = style->renderMode;
  state.settings = style->settings;
  state.settings->resolveByViewportDef(ref->viewport->shading);
  state.passId = state.settings->passId();
  return m_reader.pushRenderState(&state);
}

void HxSrRndNoGLLocalRendition::endMetafileVisualStyles()
{
  HxSrRndVisualStyleManager& styles = visualStyles();
  while (styles.stackDepth())
    styles.popVisualStyle();
}

bool HxSrRndNoGLLocalRendition::metafilePopVisualStyle()
{
  HxSrRndVisualStyleManager& styles = visualStyles();
  // A pop without a style pushed would take a state some pass pushed.
  if (!(renderProcCaps() & kVisualStyles) || styles.stackDepth() == 0)
    return true;
  styles.popVisualStyle();
  return m_reader.popRenderState(0);
}

void HxSrRndNoGLLocalRendition::switchVisualStyle()
{
  PropGroupDataProc& ids = propGroupDataProc();
  if (ids.loadedCount > ids.entries.size())
    throw HxError_InvalidIndex();
  for (unsigned i = 0; i < ids.appliedCount; ++i)
    metafilePopVisualStyle();
  HxSrRndBaseLocalRendition::switchVisualStyle();
  for (unsigned i = 0; i < ids.appliedCount; ++i)
    metafilePushVisualStyle(ids.entry(i).value);
}

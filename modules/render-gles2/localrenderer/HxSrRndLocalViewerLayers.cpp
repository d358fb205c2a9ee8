// The viewer's layer switching: for every viewport, or for the active one through the
// layer's per-viewport properties.

#include "HxSrRndLocalRendererImpl.h"

namespace {
using LayerRec = HxSrRndBaseLocalRendition::LayerRec;

std::uint16_t withVisibility(std::uint16_t props, bool visible)
{
  return visible ? std::uint16_t(props | LayerRec::kVisible) : std::uint16_t(props & ~LayerRec::kVisible);
}

bool switched(std::uint16_t props, int state)
{
  return state == 2 ? !(props & LayerRec::kVisible) : state == 1;
}
} // namespace

void HxSrRndLocalViewerImpl::getLayersList(std::vector<std::uint64_t>& ids) const
{
  ids.clear();
  if (HxSrRndBaseLocalRendition* r = localRendition())
    for (const auto& entry : r->layers())
      ids.push_back(entry.first);
}

void HxSrRndLocalViewerImpl::switchLayerState(std::uint64_t layerId, int state, bool vpDependent)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return;
  const auto found = r->layers().find(layerId);
  if (found == r->layers().end())
    return;
  const LayerRec& layer = found->second;
  if (vpDependent) {
    const std::uint64_t viewportId = activeViewportId();
    if (!activeViewport())
      return; // no viewport to keep the setting for
    const std::uint16_t current = layer.propsIn(viewportId);
    const std::uint16_t props = withVisibility(current, switched(current, state));
    // A per-viewport setting equal to the layer's own adds nothing.
    onLayerVpDepPropsOverride(layerId, viewportId, props != layer.flags, props);
  } else {
    const bool visible = switched(layer.flags, state);
    const auto specs = layer.vpDepSpecs;
    onLayerVisibilityChanged(layerId, visible);
    for (const auto& [viewportId, props] : specs)
      onLayerVpDepPropsOverride(layerId, viewportId, true, withVisibility(props, visible));
  }
  r->setOverlaysInvalidationStatus(true);
}

const HxSrVisLayerDef* HxSrRndLocalViewerImpl::getLayerDef(std::uint64_t layerId) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return nullptr;
  const auto found = r->layers().find(layerId);
  return found != r->layers().end() ? &found->second : nullptr;
}

// The viewer's layers: their definitions and names, and their switching for every viewport
// or for the active one through the layer's per-viewport properties.

#include "HxSrRndLocalRendererImpl.h"

#include "manager/HxSrRndSgSceneGraphGlobal.h"

namespace {
using LayerRec = HxSrRndBaseLocalRendition::LayerRec;

// The other bits are carried over: 0x3 made invisible is 0x2.
std::uint16_t withVisibility(std::uint16_t props, bool visible)
{
  return visible ? std::uint16_t(props | LayerRec::kVisible) : std::uint16_t(props & ~LayerRec::kVisible);
}

// State 2 flips the visible bit, 1 sets it and any other value clears it.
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

// With `vpDependent` the active viewport's own setting changes and the layer's flag stays;
// otherwise the layer's flag and each existing per-viewport setting take the new visibility.
void HxSrRndLocalViewerImpl::switchLayerState(std::uint64_t layerId, int state, bool vpDependent)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return;
  const LayerRec* found = r->getLayerData(layerId);
  if (!found)
    return;
  const LayerRec& layer = *found;
  if (vpDependent) {
    const std::uint64_t viewportId = activeViewportId();
    if (!activeViewport())
      return; // no viewport to keep the setting for
    const std::uint16_t current = layer.propsIn(viewportId);
    // Example: a shown layer with flags 0x1 toggled once gives 0x0 here, which differs and is kept
    // as an override; toggled again it gives 0x1, equals the flags, and the override is dropped.
    const std::uint16_t props = withVisibility(current, switched(current, state));
    // A per-viewport setting equal to the layer's own adds nothing.
    onLayerVpDepPropsOverride(layerId, viewportId, props != layer.flags, props);
  } else {
    const bool visible = switched(layer.flags, state);
    // A copy, because the override events below change the layer's own map while the loop runs.
    const auto specs = layer.vpDepSpecs;
    onLayerVisibilityChanged(layerId, visible);
    for (const auto& [viewportId, props] : specs)
      onLayerVpDepPropsOverride(layerId, viewportId, true, withVisibility(props, visible));
  }
  r->setOverlaysInvalidationStatus(true);
}

// The pointer leads into the record the rendition keeps, so later switching shows through it and
// it must not be used after the layer is deleted.
const HxSrVisLayerDef* HxSrRndLocalViewerImpl::getLayerDef(std::uint64_t layerId) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return nullptr;
  return r->getLayerData(layerId);
}

// An unknown layer and one without a name property both give an empty string.
HxString HxSrRndLocalViewerImpl::getLayerName(std::uint64_t layerId) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return HxString();
  const HxSrRndSgStreamProps& props = m_layerProps.getPropertiesSafe(layerId);
  const HxString* name = r->sceneGraph().streamPropsManager().stringProperty(props, HxSrVisPropertyDef::kName);
  return name ? *name : HxString();
}

void HxSrRndLocalViewerImpl::setupRenditionHost(HxSrRndLocalRenditionHost* host)
{
  // The nodes go back to the pools of the scene graph they came from while it still lives.
  m_layerProps.clearProperties();
  m_layerProps.setPropsManager(nullptr);
  HxSrRndLocalRendererBase<HxSrRndLocalViewer>::setupRenditionHost(host);
  if (HxSrRndBaseLocalRendition* r = localRendition())
    m_layerProps.setPropsManager(&r->sceneGraph());
}

void HxSrRndLocalViewerImpl::onLayerDeleted(std::uint64_t id)
{
  HxSrRndLocalRendererBase<HxSrRndLocalViewer>::onLayerDeleted(id);
  // Without this clearing a layer added later under the same id would show the deleted one's name.
  m_layerProps.clearProperties(id);
}

void HxSrRndLocalViewerImpl::onLayerPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def)
{
  HxSrRndLocalRendererBase<HxSrRndLocalViewer>::onLayerPropertyAttached(id, def);
  m_layerProps.attachProperty(id, def, false);
}

void HxSrRndLocalViewerImpl::onLayerPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type)
{
  HxSrRndLocalRendererBase<HxSrRndLocalViewer>::onLayerPropertyDetached(id, type);
  m_layerProps.detachProperty(id, type);
}

// Stream properties of metafiles and groups (owners, transforms, layers, state branches, styles,
// names and flags), kept by the scene-graph manager whether or not the overlays draw through
// scene graphs, and the host queries over them.
#include "base/HxSrRndBaseLocalRendition.h"

#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"
#include "streams/HxSrRndSgRecords.h"

#include <memory>

template <class Change>
void HxSrRndBaseLocalRendition::changeMetafileProperty(uint64_t id, Change change) {
  auto entry = m_metafiles.byId(id);
  HxSrRndSgStream* stream = entry ? sceneGraphStream(entry->container) : nullptr;
  if (stream && change(stream) && (m_renditionFlags & kSceneGraphInUse)) invalidateAllOverlays();
}

void HxSrRndBaseLocalRendition::onMetafilePropertyAttached(uint64_t id, const HxSrVisPropertyDef& def) {
  HxSrRndSgSceneGraphGlobal& sg = *m_sceneGraph;
  changeMetafileProperty(id, [&](HxSrRndSgStream* stream) {
    switch (def.type) {
      case HxSrVisPropertyDef::kTransform: return sg.setStreamMatrixProperty(stream, def.type, &def.matrix);
      case HxSrVisPropertyDef::kName: return sg.setStreamStringProperty(stream, def.type, &def.text);
      case HxSrVisPropertyDef::kBoolean: return sg.setStreamBooleanProperty(stream, def.type, &def.flag);
      default: return def.type <= HxSrVisPropertyDef::kBoolean && sg.setStreamIdProperty(stream, def.type, &def.id);
    }
  });
}

void HxSrRndBaseLocalRendition::onMetafilePropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type) {
  HxSrRndSgSceneGraphGlobal& sg = *m_sceneGraph;
  changeMetafileProperty(id, [&](HxSrRndSgStream* stream) {
    switch (type) {
      case HxSrVisPropertyDef::kTransform: return sg.setStreamMatrixProperty(stream, type, nullptr);
      case HxSrVisPropertyDef::kName: return sg.setStreamStringProperty(stream, type, nullptr);
      case HxSrVisPropertyDef::kBoolean: return sg.setStreamBooleanProperty(stream, type, nullptr);
      default: return type <= HxSrVisPropertyDef::kBoolean && sg.setStreamIdProperty(stream, type, nullptr);
    }
  });
}

void HxSrRndBaseLocalRendition::onGroupPropertyAttached(uint64_t id, const HxSrVisPropertyDef& def) {
  HxSrRndSgStreamPropsGroup* group = findGroup(id);
  if (!group || def.type > HxSrVisPropertyDef::kBoolean) return;
  HxSrRndSgSceneGraphGlobal& sg = *m_sceneGraph;
  switch (def.type) {
    case HxSrVisPropertyDef::kTransform:
      if (sg.setStreamsGroupMatrixProperty(group, def.type, def.matrix) && (m_renditionFlags & kSceneGraphInUse))
        invalidateAllOverlays();
      break;
    case HxSrVisPropertyDef::kName: sg.setStreamsGroupStringProperty(group, def.type, def.text); break;
    case HxSrVisPropertyDef::kBoolean: sg.setStreamsGroupBooleanProperty(group, def.type, def.flag); break;
    default: sg.setStreamsGroupIdProperty(group, def.type, &def.id); break;
  }
}

void HxSrRndBaseLocalRendition::onGroupPropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type) {
  if (HxSrRndSgStreamPropsGroup* group = findGroup(id)) m_sceneGraph->setStreamsGroupIdProperty(group, type, nullptr);
}

const HxSrRndSgStreamProps* HxSrRndBaseLocalRendition::propertyRecord(uint32_t dataType, uint64_t id) const {
  if (dataType == kDataGroup) {
    const HxSrRndSgStreamPropsGroup* group = findGroup(id);
    return group ? &group->m_props : nullptr;
  }
  if (dataType != kDataMetafile) return nullptr;
  auto entry = m_metafiles.byId(id);
  const HxSrRndSgStream* stream = entry ? sceneGraphStream(entry->container) : nullptr;
  const HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_sceneGraph.get()) : nullptr;
  return expand ? &expand->m_props : nullptr;
}

uint16_t HxSrRndBaseLocalRendition::hasProperties(uint32_t dataType, uint64_t id) const {
  const HxSrRndSgStreamProps* props = propertyRecord(dataType, id);
  return props ? props->m_nativeMask : 0;
}

bool HxSrRndBaseLocalRendition::getPropertyDef(uint32_t dataType, uint64_t id, uint32_t propertyType,
                                               HxSrVisPropertyDef*& out) const {
  const HxSrRndSgStreamProps* props = propertyRecord(dataType, id);
  if (!props || propertyType > HxSrVisPropertyDef::kBoolean || !props->hasNative(propertyType)) return false;
  const HxSrRndSgStreamPropsManager& values = m_sceneGraph->streamPropsManager();
  auto def = std::make_unique<HxSrVisPropertyDef>();
  def->type = HxSrVisPropertyDef::PropertyType(propertyType);
  auto copy = [](const auto* value, auto& field) {
    if (value) field = *value;
    return value != nullptr;
  };
  bool found = false;
  switch (propertyType) {
    case HxSrVisPropertyDef::kTransform: found = copy(values.matrixProperty(*props, propertyType), def->matrix); break;
    case HxSrVisPropertyDef::kName: found = copy(values.stringProperty(*props, propertyType), def->text); break;
    case HxSrVisPropertyDef::kBoolean: found = copy(values.booleanProperty(*props, propertyType), def->flag); break;
    default: found = copy(values.idProperty(*props, propertyType), def->id); break;
  }
  if (!found) return false;
  out = def.release();
  return true;
}

bool HxSrRndBaseLocalRendition::metafileIdProperty(uint64_t metafileId, uint32_t type, uint64_t& value) const {
  auto entry = m_metafiles.byId(metafileId);
  return entry && streamIdProperty(entry->container, type, value);
}

bool HxSrRndBaseLocalRendition::streamIdProperty(const HxSrVisMetafileContainer* container, uint32_t type,
                                                 uint64_t& value) const {
  const HxSrRndSgStream* stream = sceneGraphStream(container);
  if (!stream) return false;
  const HxSrRndSgStreamPropsManager& props = m_sceneGraph->streamPropsManager();
  const HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, m_sceneGraph.get());
  // A stream of an exploded path, or a union's, has its properties on several levels.
  if (expand && (expand->m_pathData || (expand->m_firstRender && expand->m_firstRender->isUnion()))) {
    const HxSrRndSgMultiPropsAccessor levels(expand);
    if (!levels.hasProperty(type)) return false;
    value = levels.idValue(type, HxSrRndSgStreamProps::kSourceAny);
    return true;
  }
  const uint64_t* found = expand ? props.idProperty(expand->m_props, type) : nullptr;
  if (!found)
    if (const HxSrRndSgStreamPropsGroup* group = props.streamGroup(stream)) found = props.idProperty(group->m_props, type);
  if (found) value = *found;
  return found != nullptr;
}

const HxSrRndBaseLocalRendition::StateBranchRec* HxSrRndBaseLocalRendition::streamBranch(const HxSrVisMetafileContainer* container,
                                                              uint32_t type) const {
  uint64_t id = 0;
  return container && streamIdProperty(container, type, id) && id ? stateBranchGetPtr(id) : nullptr;
}

uint32_t HxSrRndBaseLocalRendition::streamSelectionStyle(const HxSrVisMetafileContainer* container) const {
  uint64_t style = 0;
  return container && streamIdProperty(container, HxSrVisPropertyDef::kSelectionStyle, style) ? uint32_t(style) : 0;
}

bool HxSrRndBaseLocalRendition::groupIdProperty(uint64_t groupId, uint32_t type, uint64_t& value) const {
  const HxSrRndSgStreamPropsGroup* group = findGroup(groupId);
  const uint64_t* found = group ? m_sceneGraph->streamPropsManager().idProperty(group->m_props, type) : nullptr;
  if (found) value = *found;
  return found != nullptr;
}

// A metafile with its own layer is hidden by that layer and faded by it; one with only a
// group layer is hidden and faded by the group's. Per-stream metafiles keep the fading of
// the metafile before them.
void HxSrRndBaseLocalRendition::prepareLayers() {
  m_layerState = 0;
  m_fadingMask = 0;
}

bool HxSrRndBaseLocalRendition::isLayerVisible(const HxSrVisMetafileContainer* container, uint64_t viewportId) {
  if (!container) return false;
  const HxSrRndSgStream* stream = sceneGraphStream(container);
  if (!stream) {
    m_layerState = 0;  // a plain container carries no layers
    return true;
  }
  const HxSrRndSgStreamPropsManager& props = m_sceneGraph->streamPropsManager();
  const uint64_t* native = nullptr;
  const uint64_t* grouped = nullptr;
  if (const HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, m_sceneGraph.get()))
    native = props.idProperty(expand->m_props, HxSrVisPropertyDef::kLayer);
  if (const HxSrRndSgStreamPropsGroup* group = props.streamGroup(stream))
    grouped = props.idProperty(group->m_props, HxSrVisPropertyDef::kLayer);
  auto layerProps = [&](const uint64_t* id, uint16_t& out) {
    auto it = id ? m_layers.find(*id) : m_layers.end();
    if (it == m_layers.end()) return false;
    out = it->second.propsIn(viewportId);
    return true;
  };
  uint16_t nativeProps = 0, groupProps = 0;
  const bool nativeResolved = layerProps(native, nativeProps);
  const bool groupResolved = layerProps(grouped, groupProps);
  const bool perStream = container->displayFlags() & 0x8;
  uint8_t state = perStream ? uint8_t(kPerStream | (m_layerState & kFadedByLayer)) : uint8_t(0);
  if (nativeResolved) {
    state |= kHasLayers;
    if (!(nativeProps & LayerRec::kVisible)) state |= kHasLayers | kHiddenByLayer;
  }
  if (groupResolved) {
    state |= kHasLayers;
    if (!perStream && (groupProps & LayerRec::kFaded)) state |= kFadedByLayer;
    if (!(groupProps & LayerRec::kVisible) && !nativeResolved) state |= kHiddenByLayer;
  } else if (nativeResolved && !perStream && (nativeProps & LayerRec::kFaded)) {
    state |= kFadedByLayer;
  }
  m_layerState = state;
  return !(state & kHiddenByLayer);
}

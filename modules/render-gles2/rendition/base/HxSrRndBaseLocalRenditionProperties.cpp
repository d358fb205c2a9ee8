// Stream properties of metafiles and groups (owners, layers, state branches, styles), kept
// by the scene-graph manager whether or not the overlays draw through scene graphs.
#include "base/HxSrRndBaseLocalRendition.h"

#include "manager/HxSrRndSgSceneGraphGlobal.h"

void HxSrRndBaseLocalRendition::setMetafileIdProperty(uint64_t id, uint32_t type, const uint64_t* value) {
  auto entry = m_metafiles.byId(id);
  if (!entry || !entry->container) return;
  auto* stream = static_cast<HxSrRndSgStream*>(entry->container);
  if (m_sceneGraph->setStreamIdProperty(stream, type, value) && (m_renditionFlags & kSceneGraphInUse))
    invalidateAllOverlays();
}

// Only id-valued properties are kept; the others have no reader in the rendition.
void HxSrRndBaseLocalRendition::onMetafilePropertyAttached(uint64_t id, const HxSrVisPropertyDef& def) {
  if (def.isIdValued()) setMetafileIdProperty(id, def.type, &def.id);
}

void HxSrRndBaseLocalRendition::onMetafilePropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type) {
  setMetafileIdProperty(id, type, nullptr);
}

void HxSrRndBaseLocalRendition::onGroupPropertyAttached(uint64_t id, const HxSrVisPropertyDef& def) {
  if (HxSrRndSgStreamPropsGroup* group = findGroup(id))
    if (def.isIdValued()) m_sceneGraph->setStreamsGroupIdProperty(group, def.type, &def.id);
}

void HxSrRndBaseLocalRendition::onGroupPropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type) {
  if (HxSrRndSgStreamPropsGroup* group = findGroup(id)) m_sceneGraph->setStreamsGroupIdProperty(group, type, nullptr);
}

bool HxSrRndBaseLocalRendition::metafileIdProperty(uint64_t metafileId, uint32_t type, uint64_t& value) const {
  auto entry = m_metafiles.byId(metafileId);
  if (!entry || !entry->container) return false;
  const auto* stream = static_cast<const HxSrRndSgStream*>(entry->container);
  const HxSrRndSgStreamPropsManager& props = m_sceneGraph->streamPropsManager();
  const uint64_t* found = nullptr;
  if (const HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, m_sceneGraph.get()))
    found = props.idProperty(expand->m_props, type);
  if (!found)
    if (const HxSrRndSgStreamPropsGroup* group = props.streamGroup(stream)) found = props.idProperty(group->m_props, type);
  if (found) value = *found;
  return found != nullptr;
}

bool HxSrRndBaseLocalRendition::groupIdProperty(uint64_t groupId, uint32_t type, uint64_t& value) const {
  const HxSrRndSgStreamPropsGroup* group = findGroup(groupId);
  const uint64_t* found = group ? m_sceneGraph->streamPropsManager().idProperty(group->m_props, type) : nullptr;
  if (found) value = *found;
  return found != nullptr;
}

// Metafile events, the streams lent to the device, id conversion and the rendition's own
// state-branch table.
#include "base/HxSrRndBaseLocalRendition.h"
#include "base/HxSrRndExternalStateBranchSource.h"

#include <algorithm>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgStream.h"

namespace {
// Bits of the container's own 16-bit display flags. The scene graph names the same states by the
// kSgFlag values, so each handler below passes both, and the two must stay paired.
enum MetafileDisplayFlags : uint16_t
{
  kVisible = 0x1,
  kHighlighted = 0x2,
  kFaded = 0x200
};

// Changes one bit and writes the others back as read: clearing kHighlighted in 0x3 gives 0x3 &
// ~0x2 = 0x1. The casts bring the result back from int, to which the operators promote. A null
// container is ignored.
void setDisplayFlag(HxSrVisMetafileContainer* container, uint16_t bit, bool on)
{
  if (!container)
    return;
  uint16_t flags = container->displayFlags();
  container->setDisplayFlags(on ? uint16_t(flags | bit) : uint16_t(flags & ~bit));
}
} // namespace

void HxSrRndBaseLocalRendition::onMetafileAdded(uint64_t id, const HxSrVisMetafileDef& def)
{
  m_metafiles.add(id, def.metafile.get(), def.extents);
  // The scene graph is told the extents only while it is in use and the stream has no expand in it
  // yet; an existing expand keeps the extents it has. In every other case they go to the registry
  // alone.
  HxSrRndSgStream* stream = sceneGraphStream(def.metafile.get());
  if ((m_renditionFlags & kSceneGraphInUse) && stream && !hxSrRndSgFindExpand(stream, m_sceneGraph.get()))
    m_sceneGraph->setExtents(stream, def.extents);
}

void HxSrRndBaseLocalRendition::onMetafileDeleted(uint64_t id)
{
  // The handle returned by remove() keeps the entry reachable after it has left the registry,
  // because the two calls below still need its container. The scene graphs let go of the container
  // first, and only then is it finalized. An unknown id ends here.
  HxSrRndContainerRegistry::Handle removed = m_metafiles.remove(id);
  if (!removed)
    return;
  detachMetafileFromSceneGraphs(removed->container);
  finalizeStream(removed->container);
}

void HxSrRndBaseLocalRendition::onMetafileVisibilityChanged(uint64_t id, bool on)
{
  setMetafileDisplayFlag(id, kSgFlagVisibility, kVisible, on);
}

void HxSrRndBaseLocalRendition::onMetafileHighlightingChanged(uint64_t id, bool on)
{
  setMetafileDisplayFlag(id, kSgFlagHighlighting, kHighlighted, on);
}

void HxSrRndBaseLocalRendition::onMetafileFadingChanged(uint64_t id, bool on)
{
  setMetafileDisplayFlag(id, kSgFlagFading, kFaded, on);
}

void HxSrRndBaseLocalRendition::onGroupMetafilesVisibilityChanged(uint64_t id, bool on)
{
  setGroupDisplayFlag(id, kSgFlagVisibility, kVisible, on);
}

void HxSrRndBaseLocalRendition::onGroupMetafilesHighlightingChanged(uint64_t id, bool on)
{
  setGroupDisplayFlag(id, kSgFlagHighlighting, kHighlighted, on);
}

void HxSrRndBaseLocalRendition::onGroupMetafilesFadingChanged(uint64_t id, bool on)
{
  setGroupDisplayFlag(id, kSgFlagFading, kFaded, on);
}

// While the device draws through the scene graph, flags change through it, so that its unions
// count them and the overlays showing the metafile are drawn again.
void HxSrRndBaseLocalRendition::setMetafileDisplayFlag(uint64_t id, uint32_t kind, uint16_t bit, bool on)
{
  auto entry = m_metafiles.byId(id);
  if (!entry || !entry->container)
    return;
  HxSrRndSgStream* stream = sceneGraphStream(entry->container);
  if (stream && (m_renditionFlags & kSceneGraphInUse)) {
    // The overlays are invalidated only when the scene graph answers true to the toggle, so a
    // refused toggle causes no redraw.
    if (m_sceneGraph->toggleStreamFlag(stream, HxSrRndSgStreamFlag(kind), on))
      invalidateMetafileOverlays(stream);
  } else {
    // Reached when the container has no scene graph stream or the scene graph is not in use. The
    // bit goes straight into the container, and no overlay is invalidated here.
    setDisplayFlag(entry->container, bit, on);
  }
}

bool HxSrRndBaseLocalRendition::getMetafileDef(uint64_t id, HxSrVisMetafileDef& def) const
{
  // Cleared before the lookup, so a caller who gets false is left with an empty definition and not
  // with values from an earlier call.
  def.metafile = nullptr;
  def.extents = HxGeExtents3d();
  def.id = 0;
  auto entry = m_metafiles.byId(id);
  if (!entry)
    return false;
  def.metafile = entry->container;
  // The extents the scene graph holds now, as it measured or was told them; none are measured here.
  const HxSrRndSgStream* stream = sceneGraphStream(entry->container);
  // True may come back with default extents: when the metafile is no scene graph stream, has no
  // expand in this scene graph, or its expand is not marked kExtentsValid. The extents given to
  // the registry on adding are not used as a substitute.
  const HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_sceneGraph.get()) : nullptr;
  if (expand && (expand->m_flags & HxSrRndSgExpand::kExtentsValid))
    def.extents = expand->m_extents;
  return true;
}

// A lent stream keeps its registry entry (and so its container) alive until it is given
// back, even when the device deletes the metafile meanwhile.
bool HxSrRndBaseLocalRendition::queryMetafileStream(uint64_t, uint64_t, uint64_t metafileId, void** container)
{
  // Without a place for the result the answer is true, but nothing is looked up or lent, so there
  // is nothing to give back either.
  if (!container)
    return true;
  // In own-id mode the device passes the metafile id itself; otherwise it passes the container's
  // address, as metafileIdToDisplayId() hands it out.
  auto entry = (m_renditionFlags & kOwnIdMode) ? m_metafiles.byId(metafileId) : m_metafiles.byAddress(metafileId);
  if (!entry || !entry->container)
    return false;
  // The loan is counted and recorded before the pointer is handed out, so the caller never holds a
  // container that m_lentStreams does not know of.
  entry->lendCount.fetch_add(1);
  m_lentStreams.lend(entry);
  *container = entry->container;
  return true;
}

void HxSrRndBaseLocalRendition::unlockMetafileStream(void* container)
{
  if (!container)
    return;
  // The cast is valid only for the very pointer queryMetafileStream() wrote, which started out as
  // a container pointer of this type.
  m_lentStreams.giveBack(static_cast<HxSrVisMetafileContainer*>(container));
}

uint64_t HxSrRndBaseLocalRendition::metafileIdToDisplayId(uint64_t id) const
{
  // In own-id mode both id spaces are the same and the id passes through without being checked
  // against the registry. Otherwise the display id is the container's address as an integer, and
  // an unknown id gives kNoId.
  if (m_renditionFlags & kOwnIdMode)
    return id;
  auto entry = m_metafiles.byId(id);
  return entry ? uint64_t(reinterpret_cast<uintptr_t>(entry->container)) : kNoId;
}

uint64_t HxSrRndBaseLocalRendition::displayIdToMetafileId(uint64_t displayId) const
{
  if (m_renditionFlags & kOwnIdMode)
    return displayId;
  // The reverse of metafileIdToDisplayId(): the address leads to the entry and the entry to its
  // id, so a round trip gives back the id of a registered metafile.
  auto entry = m_metafiles.byAddress(displayId);
  return entry ? entry->id : kNoId;
}

HxSrRndContainerRegistry::Handle HxSrRndBaseLocalRendition::metafileIdToMetafilePtr(uint64_t id) const
{
  return m_metafiles.byId(id);
}

uint64_t HxSrRndBaseLocalRendition::metafilePtrToMetafileId(const HxSrVisMetafileContainer* container) const
{
  auto entry = m_metafiles.byContainer(container);
  return entry ? entry->id : kNoId;
}

HxSrRndContainerRegistry::Handle HxSrRndBaseLocalRendition::displayIdToMetafilePtr(uint64_t displayId) const
{
  return (m_renditionFlags & kOwnIdMode) ? m_metafiles.byId(displayId) : m_metafiles.byAddress(displayId);
}

void HxSrRndBaseLocalRendition::registerStream(HxSrRndSgStream* stream)
{
  m_metafiles.addStream(stream);
}

void HxSrRndBaseLocalRendition::unregisterStream(HxSrRndSgStream* stream)
{
  if (!stream)
    return;
  // The stream leaves the registry before it is finalized, so lookups can no longer return it
  // while its resources are being released.
  m_metafiles.removeStream(stream);
  finalizeStream(stream);
}

uint64_t HxSrRndBaseLocalRendition::metafilePtrToDisplayId(const HxSrVisMetafileContainer* container) const
{
  // The counterpart of metafileIdToDisplayId() for callers holding a container. The registry is
  // asked in both modes, so a container it does not know gives kNoId instead of its bare address.
  if (m_renditionFlags & kOwnIdMode)
    return metafilePtrToMetafileId(container);
  return m_metafiles.byContainer(container) ? uint64_t(reinterpret_cast<uintptr_t>(container)) : kNoId;
}

void HxSrRndBaseLocalRendition::implicateDisplayListIds(uint64_t* words, uint32_t count) const
{
  // Translates a display list in place. Words from kFirstMetafileWord up are metafile ids and
  // become container addresses, or 0 when unknown; smaller words are codes, skipped together with
  // their operands so that no operand is taken for an id. With a code of length 3 followed by an
  // id, the index goes 0, 3, 4. The range must therefore start on a code or an id, and words
  // already translated must not be passed again.
  for (uint32_t at = 0; at < count;) {
    if (words[at] >= kFirstMetafileWord) {
      auto entry = m_metafiles.byId(words[at]);
      words[at] = entry ? uint64_t(reinterpret_cast<uintptr_t>(entry->container)) : 0;
      ++at;
    } else {
      at += displayCodeLength(words[at]);
    }
  }
}

// State branches: the own table, used while no external source answers for them.
void HxSrRndBaseLocalRendition::onStateBranchAdded(uint64_t id, const HxSrVisStateBranchDef& def)
{
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
  if (m_stateBranchSource)
    return;
  StateBranchRec& record = m_stateBranches[id];
  // An id added again reuses its map slot, so the record is reset first; otherwise the owner and
  // style attached to the earlier branch would survive. Both are set later by the property events.
  record = StateBranchRec();
  record.markers = def.markers;
  record.childIds = def.childIds;
}

void HxSrRndBaseLocalRendition::onStateBranchModified(uint64_t id, const HxSrVisStateBranchDef& def,
                                                      bool childrenChanged, bool markersChanged)
{
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
  if (!m_stateBranchSource) {
    // Each part is copied only when reported as changed, so the other part of the record stays as
    // it is. An id not in the table gets a record here.
    if (childrenChanged)
      m_stateBranches[id].childIds = def.childIds;
    if (markersChanged)
      m_stateBranches[id].markers = def.markers;
  }
  // The blocks nested in an exploded reference follow the children of its branch: the scene
  // graph looks them up again. Markers are read as the metafiles play.
  if (childrenChanged)
    m_sceneGraph->stateBranchExternallyUpdated(id);
}

void HxSrRndBaseLocalRendition::onStateBranchDeleted(uint64_t id)
{
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
  if (!m_stateBranchSource)
    m_stateBranches.erase(id);
  m_sceneGraph->stateBranchExternallyDeleted(id);
}

void HxSrRndBaseLocalRendition::onStateBranchPropertyAttached(uint64_t id, uint32_t propertyType, uint64_t value)
{
  if (m_stateBranchSource)
    return;
  // Only the owner and the selection style are kept; other property types change nothing. For the
  // owner, the value is the id that stateBranchGetChild() compares with.
  if (propertyType == kPropertyOwner)
    m_stateBranches[id].ownerId = value;
  // The branch's selection style is the style the property names.
  if (propertyType == kPropertySelectionStyle)
    m_stateBranches[id].style = uint32_t(value);
}

void HxSrRndBaseLocalRendition::onStateBranchPropertyAttached(uint64_t id, const HxSrVisPropertyDef& def)
{
  if (def.type == HxSrVisPropertyDef::kOwner || def.type == HxSrVisPropertyDef::kSelectionStyle)
    onStateBranchPropertyAttached(id, def.type, def.id);
}

void HxSrRndBaseLocalRendition::onStateBranchPropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type)
{
  // The cast picks the uint32_t overload, which does the work. Without it the call would resolve
  // to this same function and recurse without end.
  onStateBranchPropertyDetached(id, uint32_t(type));
}

HxSrVisIdRegistrator* HxSrRndBaseLocalRendition::idRegistrator()
{
  return (m_renditionFlags & kOwnIdMode) ? &m_idRegistrator : nullptr;
}

void HxSrRndBaseLocalRendition::onStateBranchPropertyDetached(uint64_t id, uint32_t propertyType)
{
  if (m_stateBranchSource)
    return;
  if (propertyType == kPropertyOwner)
    m_stateBranches[id].ownerId = 0;
  if (propertyType == kPropertySelectionStyle)
    m_stateBranches[id].style = 0;
}

const HxSrRndBaseLocalRendition::StateBranchRec* HxSrRndBaseLocalRendition::ownStateBranch(uint64_t id) const
{
  auto it = m_stateBranches.find(id);
  return it == m_stateBranches.end() ? nullptr : &it->second;
}

const HxSrRndExternalStateBranchSource* HxSrRndBaseLocalRendition::branchSource() const
{
  // Null in two cases: no source is set, or the one set does not implement this interface.
  // stateBranchGetPtr() tells them apart by testing m_stateBranchSource first. In the second case
  // it returns a null branch, for which the queries below fall through to their empty answers.
  return dynamic_cast<const HxSrRndExternalStateBranchSource*>(m_stateBranchSource.get());
}

// With an external source every query goes to it: the own table then stays empty. A source
// that answers nothing about its branches has none for the rendition.
HxSrRndBaseLocalRendition::Branch HxSrRndBaseLocalRendition::stateBranchGetPtr(uint64_t id) const
{
  if (m_stateBranchSource) {
    const HxSrRndExternalStateBranchSource* source = branchSource();
    return source ? source->stateBranchGetPtr(id) : nullptr;
  }
  return ownStateBranch(id);
}

uint64_t HxSrRndBaseLocalRendition::stateBranchId(Branch branch) const
{
  if (const HxSrRndExternalStateBranchSource* source = branchSource())
    return source->stateBranchId(branch);
  // A branch of the own table is simply the address of its record, so finding its id takes a walk
  // over the whole table. 0 means that no record matches.
  if (branch)
    for (const auto& entry : m_stateBranches)
      if (&entry.second == branch)
        return entry.first;
  return 0;
}

bool HxSrRndBaseLocalRendition::stateBranchIsEmpty(Branch branch) const
{
  if (const HxSrRndExternalStateBranchSource* source = branchSource())
    return source->stateBranchIsEmpty(branch);
  const auto* record = static_cast<const StateBranchRec*>(branch);
  return !record || (record->markers.empty() && record->childIds.empty());
}

bool HxSrRndBaseLocalRendition::stateBranchHasMarkers(Branch branch) const
{
  if (const HxSrRndExternalStateBranchSource* source = branchSource())
    return source->stateBranchHasMarkers(branch);
  return branch && !static_cast<const StateBranchRec*>(branch)->markers.empty();
}

HxSrRndBaseLocalRendition::Branch HxSrRndBaseLocalRendition::stateBranchGetChild(Branch branch, uint64_t ownerId) const
{
  if (const HxSrRndExternalStateBranchSource* source = branchSource())
    return source->stateBranchGetChild(branch, ownerId);
  if (!branch)
    return nullptr;
  // Child ids without a record are skipped, and the first match in list order wins. With children
  // 5 and 7 owned by 40 and 41, asking for owner 41 returns the record of 7.
  for (uint64_t childId : static_cast<const StateBranchRec*>(branch)->childIds) {
    const StateBranchRec* child = ownStateBranch(childId);
    if (child && child->ownerId == ownerId)
      return child;
  }
  return nullptr;
}

bool HxSrRndBaseLocalRendition::stateBranchHasMarker(Branch branch, uint64_t marker) const
{
  if (const HxSrRndExternalStateBranchSource* source = branchSource())
    return source->stateBranchHasMarker(branch, marker);
  if (!branch)
    return false;
  const std::vector<uint64_t>& markers = static_cast<const StateBranchRec*>(branch)->markers;
  return std::find(markers.begin(), markers.end(), marker) != markers.end();
}

uint32_t HxSrRndBaseLocalRendition::stateBranchStyle(Branch branch) const
{
  if (const HxSrRndExternalStateBranchSource* source = branchSource())
    return source->stateBranchStyle(branch);
  return branch ? static_cast<const StateBranchRec*>(branch)->style : 0;
}

HxSrRndMarkersAccessor* HxSrRndBaseLocalRendition::stateBranchMarkers(Branch branch) const
{
  const HxSrRndExternalStateBranchSource* source = branchSource();
  // Accessors exist for the external source only. A branch of the own table gets null here even
  // when it has markers; stateBranchHasMarker() answers for those. Whatever is returned goes back
  // through releaseMarkersAccessor().
  if (!source || !branch || !source->stateBranchHasMarkers(branch))
    return nullptr;
  return source->stateBranchMarkers(branch);
}

void HxSrRndBaseLocalRendition::releaseMarkersAccessor(HxSrRndMarkersAccessor* accessor) const
{
  // Accessors only come from the source.
  if (const HxSrRndExternalStateBranchSource* source = branchSource(); source && accessor)
    source->releaseMarkersAccessor(accessor);
}

// Textures and materials, kept by id. A replaced record is finalized like a deleted one, so
// a GL rendition frees what the old one held.
namespace {
template <class Rec, class Finalize>
void storeRecord(std::map<uint64_t, TPtr<Rec>>& records, uint64_t id, Rec* record, Finalize&& finalize)
{
  TPtr<Rec> held(record);
  auto it = records.find(id);
  // The old record is finalized while the map still holds it, since the assignment below drops the
  // map's reference. The new record already exists by then, so for a moment both are alive.
  if (it != records.end())
    finalize(id, it->second.get());
  records[id] = held;
}

template <class Rec, class Finalize>
void eraseRecord(std::map<uint64_t, TPtr<Rec>>& records, uint64_t id, Finalize&& finalize)
{
  auto it = records.find(id);
  if (it == records.end())
    return;
  // Finalized before the erase, because erasing drops the map's reference and the record might be
  // gone afterwards.
  finalize(id, it->second.get());
  records.erase(it);
}
} // namespace

void HxSrRndBaseLocalRendition::onTextureAdded(uint64_t id, const HxSrVisTextureDef& def)
{
  storeRecord(m_textures, id, newTextureRec(id, def), [this](uint64_t i, TextureRec* r) { finalizeTextureRec(i, r); });
}

void HxSrRndBaseLocalRendition::onTextureDeleted(uint64_t id)
{
  eraseRecord(m_textures, id, [this](uint64_t i, TextureRec* r) { finalizeTextureRec(i, r); });
}

void HxSrRndBaseLocalRendition::onMaterialAdded(uint64_t id, const HxSrVisMaterialDef& def)
{
  storeRecord(m_materials, id, newMaterialRec(id, def),
              [this](uint64_t i, MaterialRec* r) { finalizeMaterialRec(i, r); });
}

void HxSrRndBaseLocalRendition::onMaterialDeleted(uint64_t id)
{
  eraseRecord(m_materials, id, [this](uint64_t i, MaterialRec* r) { finalizeMaterialRec(i, r); });
}

bool HxSrRndBaseLocalRendition::getMaterialDef(uint64_t id, HxSrVisMaterialDef& def) const
{
  // A caller's definition never keeps what it held before: unknown ids answer the default.
  def = HxSrVisMaterialDef();
  auto it = m_materials.find(id);
  if (it == m_materials.end())
    return false;
  // What the shaders are given is the definition: the entries of both components.
  it->second->material.entries[0].copyToDef(def, HxSrRndMaterialEntry::kComponent0);
  it->second->material.entries[1].copyToDef(def, HxSrRndMaterialEntry::kComponent1);
  return true;
}

// Finds the viewport's override or appends one that starts from the layer-wide flags. The
// reference points into the vector, so it must not be kept across a later change of vpDepSpecs.
HxSrRndBaseLocalRendition::LayerRec::VpDepSpec& HxSrRndBaseLocalRendition::LayerRec::editVpDepSpec(uint64_t viewportId)
{
  for (VpDepSpec& spec : vpDepSpecs)
    if (spec.viewportId == viewportId)
      return spec;
  // push_back may move the vector's elements, which would leave propsInEffect pointing at freed
  // memory. It stays null until pointPropsInEffect() is called again.
  propsInEffect = nullptr;
  vpDepSpecs.push_back({viewportId, flags});
  return vpDepSpecs.back();
}

void HxSrRndBaseLocalRendition::LayerRec::pointPropsInEffect(uint64_t viewportId)
{
  // The layer-wide flags apply unless the viewport has an override. The pointer leads into this
  // record, so any code that adds or removes overrides has to clear it.
  propsInEffect = &flags;
  for (const VpDepSpec& spec : vpDepSpecs)
    if (spec.viewportId == viewportId) {
      propsInEffect = &spec.props;
      return;
    }
}

uint16_t HxSrRndBaseLocalRendition::LayerRec::propsIn(uint64_t viewportId) const
{
  // Gives the same choice as pointPropsInEffect() without touching the pointer. With flags 0x1 and
  // an override of 0x0 for viewport 7, viewport 7 gets 0x0 and viewport 8 gets 0x1.
  for (const auto& [id, props] : vpDepSpecs)
    if (id == viewportId)
      return props;
  return flags;
}

void HxSrRndBaseLocalRendition::onLayerAdded(uint64_t id, const HxSrVisLayerDef& def)
{
  // A layer added again keeps its map slot, so the overrides of the earlier one are dropped, along
  // with the pointer that may lead into them.
  LayerRec& layer = m_layers[id];
  layer.flags = def.flags;
  layer.vpDepSpecs.clear();
  layer.propsInEffect = nullptr;
}

void HxSrRndBaseLocalRendition::onLayerDeleted(uint64_t id)
{
  m_layers.erase(id);
}

namespace {
// A layer-wide change overrides the per-viewport values as well.
void setLayerBit(HxSrRndBaseLocalRendition::LayerRec& layer, uint16_t bit, bool on)
{
  // Only the given bit changes; the other bits of each override keep their values. Nothing is
  // added to or removed from the list, so propsInEffect stays valid and sees the new value.
  auto apply = [&](uint16_t& props) { props = on ? uint16_t(props | bit) : uint16_t(props & ~bit); };
  apply(layer.flags);
  for (auto& [viewportId, props] : layer.vpDepSpecs)
    apply(props);
}
} // namespace

void HxSrRndBaseLocalRendition::onLayerVisibilityChanged(uint64_t id, bool visible)
{
  setLayerBit(m_layers[id], LayerRec::kVisible, visible);
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
}

void HxSrRndBaseLocalRendition::onLayerFadingChanged(uint64_t id, bool faded)
{
  setLayerBit(m_layers[id], LayerRec::kFaded, faded);
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
}

void HxSrRndBaseLocalRendition::onLayerVpDepPropsOverride(uint64_t layerId, uint64_t viewportId, bool override,
                                                          uint16_t props)
{
  LayerRec& layer = m_layers[layerId];
  if (override) {
    // Replaces the whole value for this viewport, unlike setLayerBit(), which touches one bit.
    layer.editVpDepSpec(viewportId).props = props;
  } else {
    auto it = std::find_if(layer.vpDepSpecs.begin(), layer.vpDepSpecs.end(),
                           [viewportId](const LayerRec::VpDepSpec& spec) { return spec.viewportId == viewportId; });
    if (it != layer.vpDepSpecs.end()) {
      layer.vpDepSpecs.erase(it);
      // Erasing shifts the later overrides down, so the pointer could now lead to another
      // viewport's value or past the end.
      layer.propsInEffect = nullptr;
    }
  }
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
}

// Extension objects.
ExtensionObjectRec* HxSrRndBaseLocalRendition::newExtensionObjectRec(uint64_t id, HxRxObject* object)
{
  return new ExtensionObjectRec(id, HxSmartPtr<HxRxObject>(object));
}

void HxSrRndBaseLocalRendition::onVisualStyleAdded(uint64_t id, const HxSrVisVisualStyle& style)
{
  m_visualStyles.addVisualStyle(id, style);
}

void HxSrRndBaseLocalRendition::onVisualStyleModified(uint64_t id, const HxSrVisVisualStyle& style)
{
  m_visualStyles.modifyVisualStyle(id, style);
  if (m_renditionFlags & kSceneGraphInUse)
    invalidateAllOverlays();
}

void HxSrRndBaseLocalRendition::onVisualStyleDeleted(uint64_t id)
{
  m_visualStyles.deleteVisualStyle(id);
}

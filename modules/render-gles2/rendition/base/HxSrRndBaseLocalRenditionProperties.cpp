// Stream properties of metafiles and groups (owners, transforms, layers, state branches, styles,
// names and flags), kept by the scene-graph manager whether or not the overlays draw through
// scene graphs, and the host queries over them.
#include "base/HxSrRndBaseLocalRendition.h"

#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStreamPropsWrap.h"

#include <memory>

// Shared path for attaching and detaching a metafile property: the id is mapped to its container
// and then to its scene-graph stream, and the change runs on that stream. An unknown id or a
// container without a stream is ignored. The callback's result decides on redrawing, so it must
// return true only if something really changed.
template <class Change>
void HxSrRndBaseLocalRendition::changeMetafileProperty(uint64_t id, Change change)
{
  auto entry = m_metafiles.byId(id);
  HxSrRndSgStream* stream = entry ? sceneGraphStream(entry->container) : nullptr;
  if (stream && change(stream))
    invalidateMetafileOverlays(stream);
}

void HxSrRndBaseLocalRendition::onMetafilePropertyAttached(uint64_t id, const HxSrVisPropertyDef& def)
{
  changeMetafileProperty(
      id, [&](HxSrRndSgStream* stream) { return m_sceneGraph->toggleStreamProperty(stream, def.type, &def); });
}

void HxSrRndBaseLocalRendition::onMetafilePropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type)
{
  // Detaching goes through the same toggle as attaching; a null definition in place of a real one
  // is what asks for removal.
  changeMetafileProperty(
      id, [&](HxSrRndSgStream* stream) { return m_sceneGraph->toggleStreamProperty(stream, type, nullptr); });
}

void HxSrRndBaseLocalRendition::onGroupPropertyAttached(uint64_t id, const HxSrVisPropertyDef& def)
{
  // The toggle has to stay the first operand of the condition below. It does the actual change,
  // and behind the type or flag test it would be skipped for everything but transforms, or
  // whenever the overlays do not draw through scene graphs.
  HxSrRndSgStreamPropsGroup* group = findGroup(id);
  if (!group)
    return;
  // Only a moved group moves what the overlays show.
  if (m_sceneGraph->toggleStreamsGroupProperty(group, def.type, &def) && def.type == HxSrVisPropertyDef::kTransform &&
      (m_renditionFlags & kSceneGraphInUse))
    invalidateAllOverlays();
}

void HxSrRndBaseLocalRendition::onGroupPropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type)
{
  if (HxSrRndSgStreamPropsGroup* group = findGroup(id))
    m_sceneGraph->toggleStreamsGroupProperty(group, type, nullptr);
}

// Finds the record holding an object's own properties. A metafile has one only once its stream has
// an expansion, so null covers an unknown id, a missing stream, a missing expansion and any other
// data type. Unlike streamIdProperty, it does not fall back to the group of a metafile. The
// pointer refers into the group or expansion, which keeps ownership.
const HxSrRndSgStreamProps* HxSrRndBaseLocalRendition::propertyRecord(DataType dataType, uint64_t id) const
{
  if (dataType == kDataGroup) {
    const HxSrRndSgStreamPropsGroup* group = findGroup(id);
    return group ? &group->m_props : nullptr;
  }
  if (dataType != kDataMetafile)
    return nullptr;
  auto entry = m_metafiles.byId(id);
  const HxSrRndSgStream* stream = entry ? sceneGraphStream(entry->container) : nullptr;
  const HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_sceneGraph.get()) : nullptr;
  return expand ? &expand->m_props : nullptr;
}

uint16_t HxSrRndBaseLocalRendition::hasProperties(DataType dataType, uint64_t id) const
{
  const HxSrRndSgStreamProps* props = propertyRecord(dataType, id);
  // Only the native mask is reported, and an object without a record gives the same 0 as one with
  // an empty mask.
  return props ? props->m_nativeMask : 0;
}

// On success the caller receives a newly allocated definition and must free it. On failure out is
// left untouched, so the return value has to be tested first.
bool HxSrRndBaseLocalRendition::getPropertyDef(DataType dataType, uint64_t id, uint32_t propertyType,
                                               HxSrVisPropertyDef*& out) const
{
  const HxSrRndSgStreamProps* props = propertyRecord(dataType, id);
  // The type arrives as a plain number, so its range is checked before hasNative and the cast
  // below make use of it.
  if (!props || propertyType > HxSrVisPropertyDef::kBoolean || !props->hasNative(propertyType))
    return false;
  const HxSrRndSgStreamPropsManager& values = m_sceneGraph->streamPropsManager();
  auto def = std::make_unique<HxSrVisPropertyDef>();
  def->type = HxSrVisPropertyDef::PropertyType(propertyType);
  // The accessors return a pointer that is null when there is no value. The lambda is generic
  // because matrix, string, flag and id values all have different types.
  auto copy = [](const auto* value, auto& field) {
    if (value)
      field = *value;
    return value != nullptr;
  };
  bool found = false;
  switch (propertyType) {
  case HxSrVisPropertyDef::kTransform: found = copy(values.matrixProperty(*props, propertyType), def->matrix); break;
  case HxSrVisPropertyDef::kName: found = copy(values.stringProperty(*props, propertyType), def->text); break;
  case HxSrVisPropertyDef::kBoolean: found = copy(values.booleanProperty(*props, propertyType), def->flag); break;
  // Every type not named above is stored as an id, so a new type with another kind of value needs
  // its own case here.
  default: found = copy(values.idProperty(*props, propertyType), def->id); break;
  }
  if (!found)
    return false;
  // Ownership leaves the smart pointer only now; the early return above still frees the
  // definition.
  out = def.release();
  return true;
}

bool HxSrRndBaseLocalRendition::shallowPropertiesClone(HxSrVisMetafileContainer* container)
{
  return m_sceneGraph->shallowStreamPropertiesClone(sceneGraphStream(container));
}

bool HxSrRndBaseLocalRendition::metafileIdProperty(uint64_t metafileId, uint32_t type, uint64_t& value) const
{
  auto entry = m_metafiles.byId(metafileId);
  return entry && streamIdProperty(entry->container, type, value);
}

// Looks up the id in effect for a stream, whether set on the stream itself or on its group. The
// value is written only when the result is true.
bool HxSrRndBaseLocalRendition::streamIdProperty(const HxSrVisMetafileContainer* container, uint32_t type,
                                                 uint64_t& value) const
{
  const HxSrRndSgStream* stream = sceneGraphStream(container);
  if (!stream)
    return false;
  const HxSrRndSgStreamPropsManager& props = m_sceneGraph->streamPropsManager();
  const HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, m_sceneGraph.get());
  // A stream of an exploded path, or a union's, has its properties on several levels.
  if (expand && (expand->m_pathData || (expand->m_firstRender && expand->m_firstRender->isUnion()))) {
    const HxSrRndSgMultiPropsAccessor levels(expand);
    // For such streams the levels alone give the answer; the group lookup further down is not
    // reached.
    if (!levels.hasProperty(type))
      return false;
    value = levels.idValue(type, HxSrRndSgStreamProps::kSourceAny);
    return true;
  }
  // The stream's own value wins over its group's. With id 5 on the stream and 9 on the group the
  // result is 5; without an expansion, or without this type in it, the result is 9.
  const uint64_t* found = expand ? props.idProperty(expand->m_props, type) : nullptr;
  if (!found)
    if (const HxSrRndSgStreamPropsGroup* group = props.streamGroup(stream))
      found = props.idProperty(group->m_props, type);
  if (found)
    value = *found;
  return found != nullptr;
}

HxSrRndBaseLocalRendition::Branch HxSrRndBaseLocalRendition::streamBranch(const HxSrVisMetafileContainer* container,
                                                                          uint32_t type) const
{
  uint64_t id = 0;
  // An id of 0 counts as no branch, so it gives null just as a missing property does.
  return container && streamIdProperty(container, type, id) && id ? stateBranchGetPtr(id) : nullptr;
}

uint32_t HxSrRndBaseLocalRendition::streamSelectionStyle(const HxSrVisMetafileContainer* container) const
{
  uint64_t style = 0;
  // A result of 0 means either no style or no container, and the stored 64-bit id is narrowed to
  // 32 bits.
  return container && streamIdProperty(container, HxSrVisPropertyDef::kSelectionStyle, style) ? uint32_t(style) : 0;
}

bool HxSrRndBaseLocalRendition::groupIdProperty(uint64_t groupId, uint32_t type, uint64_t& value) const
{
  const HxSrRndSgStreamPropsGroup* group = findGroup(groupId);
  const uint64_t* found = group ? m_sceneGraph->streamPropsManager().idProperty(group->m_props, type) : nullptr;
  if (found)
    value = *found;
  return found != nullptr;
}

// A metafile with its own layer is hidden by that layer and faded by it; one with only a
// group layer is hidden and faded by the group's. Per-stream metafiles keep the fading of
// the metafile before them.
void HxSrRndBaseLocalRendition::prepareLayers(const ViewportRec* viewport)
{
  // Resolves every layer for this viewport up front, so isLayerVisible needs to repeat it only
  // when asked about a different one.
  m_layerViewportId = viewport ? viewport->viewportId : kNoId;
  for (auto& [id, layer] : m_layers)
    layer.pointPropsInEffect(m_layerViewportId);
  // Starts with no layer state and nothing applied, so that no record or fading of an earlier pass
  // carries over. With an applied count of 0, resolveLayers clears the record of each entry it
  // loads.
  m_presentation.layerProc.layerState = 0;
  m_presentation.layerProc.fadingMask = 0;
  m_presentation.layerProc.nativeLayers.appliedCount = 0;
  m_presentation.layerProc.groupLayers.appliedCount = 0;
  m_presentation.propGroupDataProc.appliedCount = 0;
}

void HxSrRndBaseLocalRendition::finalizeLayers()
{
  // With nothing loaded, switchVisualStyle copies no entry and sets the applied count to 0, which
  // ends the pass with no style applied.
  m_presentation.propGroupDataProc.loadedCount = 0;
  if (m_presentation.propGroupDataProc.appliedCount)
    switchVisualStyle();
}

// Called per metafile, and it depends on the call before: the layer state is kept between calls
// and recomputed only when the layer ids or the per-stream mode differ. Despite its name it
// therefore changes the presentation state, including the visual style. A null container is not
// visible.
bool HxSrRndBaseLocalRendition::isLayerVisible(const HxSrVisMetafileContainer* container, uint64_t viewportId)
{
  if (!container)
    return false;
  if (viewportId != m_layerViewportId) {
    // Another viewport's overrides: what was resolved for the last one does not hold.
    m_layerViewportId = viewportId;
    for (auto& [id, layer] : m_layers)
      layer.pointPropsInEffect(viewportId);
    // Forgetting the applied entries makes their records be looked up afresh.
    m_presentation.layerProc.nativeLayers.appliedCount = 0;
    m_presentation.layerProc.groupLayers.appliedCount = 0;
  }
  const HxSrRndSgStream* stream = sceneGraphStream(container);
  const HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_sceneGraph.get()) : nullptr;
  // Without an expansion here the ids of the metafile before stay in force.
  std::unique_ptr<HxSrRndSgStreamPropsWrap> wrap;
  if (expand) {
    wrap.reset(new HxSrRndSgStreamPropsWrap(m_sceneGraph->streamPropsManager(), stream, expand));
    m_presentation.layerProc.nativeLayers.loadPropertyData(*wrap, HxSrVisPropertyDef::kLayer,
                                                           HxSrRndSgStreamProps::kSourceNative);
    m_presentation.layerProc.groupLayers.loadPropertyData(*wrap, HxSrVisPropertyDef::kLayer,
                                                          HxSrRndSgStreamProps::kSourceGroup);
    m_presentation.propGroupDataProc.loadPropertyData(*wrap, HxSrVisPropertyDef::kVisualStyle,
                                                      HxSrRndSgStreamProps::kSourceAny);
  }
  const bool nativeChanged = m_presentation.layerProc.nativeLayers.changed();
  const bool groupChanged = m_presentation.layerProc.groupLayers.changed();
  // Properties on several levels switch the per-stream mode off even if the display flag is set.
  // Without an expansion the flag alone decides.
  const bool perStream = (container->displayFlags() & 0x8) && !(wrap && wrap->hasMultiProps());
  if (nativeChanged || groupChanged || perStream != bool(m_presentation.layerProc.layerState & kPerStream))
    switchLayer(nativeChanged, groupChanged, perStream);
  // Runs for hidden metafiles as well, so the applied styles follow the loaded ones either way.
  if (m_presentation.propGroupDataProc.changed())
    switchVisualStyle();
  return !(m_presentation.layerProc.layerState & kHiddenByLayer);
}

namespace {
// Applies the loaded ids of a changed container and resolves those without a record, first
// among the other container's applied entries; false when one names no layer.
template <class Container, class Find>
bool resolveLayers(Container& mine, const Container& other, bool changed, Find find)
{
  // Nothing loaded counts as unresolved, and the caller then drops what was applied.
  if (mine.loadedCount == 0)
    return false;
  if (changed) {
    for (unsigned i = 0; i < mine.loadedCount; ++i) {
      auto& e = mine.entry(i);
      // A record survives only while its slot keeps the same id. If 5, 7 were applied and 5, 9, 3
      // are loaded, slot 0 keeps its record and slots 1 and 2 are cleared for a new lookup.
      if (i >= mine.appliedCount || e.newValue != e.value)
        e.record = nullptr;
      e.value = e.newValue;
    }
    mine.appliedCount = mine.loadedCount;
  }
  bool resolved = true;
  for (unsigned i = 0; i < mine.appliedCount; ++i) {
    auto& e = mine.entry(i);
    // An entry of the other container may itself have a null record; the search then goes on and
    // ends in the find call.
    for (unsigned j = 0; j < other.appliedCount && !e.record; ++j)
      if (other.entry(j).value == e.value)
        e.record = other.entry(j).record;
    if (!e.record)
      e.record = find(e.value);
    // The loop does not stop at a failure, so the remaining entries still get their records, but a
    // single unknown id makes the whole container unresolved.
    resolved &= e.record != nullptr;
  }
  return resolved;
}
} // namespace

const HxSrRndBaseLocalRendition::LayerRec* HxSrRndBaseLocalRendition::getLayerData(uint64_t id) const
{
  // Layer entries hold on to this pointer between calls, so it is good only as long as the element
  // stays in place in m_layers.
  auto it = m_layers.find(id);
  return it == m_layers.end() ? nullptr : &it->second;
}

void HxSrRndBaseLocalRendition::switchLayer(bool nativeChanged, bool groupChanged, bool perStream)
{
  auto find = [this](uint64_t id) { return getLayerData(id); };
  auto& native = m_presentation.layerProc.nativeLayers;
  auto& group = m_presentation.layerProc.groupLayers;
  // Native ids are resolved first, so the group call can reuse their fresh records. Both calls
  // must precede the resets of the applied counts below, which would hide those entries from the
  // search.
  const bool nativeResolved = resolveLayers(native, group, nativeChanged, find);
  const bool groupResolved = resolveLayers(group, native, groupChanged, find);
  auto props = [this](const LayerRec* layer) { return layer->propsInEffectFor(m_layerViewportId); };
  // A per-stream metafile inherits only the fading bit of the previous state; hiding is always
  // worked out anew. This has to read the old state before it is overwritten at the end.
  uint8_t state = perStream ? uint8_t(kPerStream | (m_presentation.layerProc.layerState & kFadedByLayer)) : uint8_t(0);
  if (nativeResolved) {
    state |= kHasLayers;
    // A metafile's own layers: the last one decides whether it is hidden.
    if (!(props(native.entry(native.appliedCount - 1).record) & LayerRec::kVisible))
      state |= kHasLayers | kHiddenByLayer;
  } else {
    // Drops entries that may have null records, so that later code does not read through them.
    native.appliedCount = 0;
  }
  if (groupResolved) {
    state |= kHasLayers;
    // One invisible group layer is enough to hide, whereas among native layers only the last
    // counts. Group visibility matters only if no native layers were resolved.
    for (unsigned i = 0; i < group.appliedCount; ++i) {
      const uint16_t p = props(group.entry(i).record);
      if (!perStream && (p & LayerRec::kFaded))
        state |= kFadedByLayer;
      if (!(p & LayerRec::kVisible) && !nativeResolved)
        state |= kHiddenByLayer;
    }
  } else {
    group.appliedCount = 0;
    // Native layers decide the fading only when the group ones did not resolve; one faded layer
    // among them is enough.
    if (nativeResolved && !perStream)
      for (unsigned i = 0; i < native.appliedCount; ++i)
        if (props(native.entry(i).record) & LayerRec::kFaded)
          state |= kFadedByLayer;
  }
  m_presentation.layerProc.layerState = state;
}

// Makes the loaded style ids the applied ones. A loaded count of 0 simply clears them, which
// finalizeLayers relies on.
void HxSrRndBaseLocalRendition::switchVisualStyle()
{
  for (unsigned i = 0; i < m_presentation.propGroupDataProc.loadedCount; ++i) {
    auto& e = m_presentation.propGroupDataProc.entry(i);
    e.value = e.newValue;
  }
  m_presentation.propGroupDataProc.appliedCount = m_presentation.propGroupDataProc.loadedCount;
}

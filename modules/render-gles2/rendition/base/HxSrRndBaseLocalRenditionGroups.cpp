// Metafile groups: stream groups of the scene-graph manager under the device's ids. They
// exist whether or not the overlays draw through scene graphs.
#include "base/HxSrRndBaseLocalRendition.h"

#include "manager/HxSrRndSgSceneGraphGlobal.h"

namespace {
// Gathers the visited streams in the caller's vector, which is held by reference and must outlive
// the traversal.
class CollectStreams : public HxSrRndSgStreamPropsManager::GrouppedStreamOp
{
public:
  explicit CollectStreams(std::vector<HxSrRndSgStream*>& out) : m_out(out) {}
  bool groupStreamCallback(HxSrRndSgStream* stream) override
  {
    m_out.push_back(stream);
    return true;
  }

private:
  std::vector<HxSrRndSgStream*>& m_out;
};

// Returns a separate list of pointers, so callers can detach or change the streams after the
// traversal has ended rather than in the middle of it.
std::vector<HxSrRndSgStream*> groupStreams(HxSrRndSgSceneGraphGlobal& manager, HxSrRndSgStreamPropsGroup* group)
{
  std::vector<HxSrRndSgStream*> streams;
  CollectStreams collect(streams);
  manager.streamPropsManager().traverseGroupStreams(group, &collect);
  return streams;
}
} // namespace

HxSrRndSgStreamPropsGroup* HxSrRndBaseLocalRendition::findGroup(uint64_t id) const
{
  auto it = m_groups.find(id);
  return it == m_groups.end() ? nullptr : it->second;
}

// Searches the map by pointer, in linear time. 0 stands for "no such group", so a group stored
// under id 0 gives the same answer.
uint64_t HxSrRndBaseLocalRendition::visGroupIdFromStreamGroupId(const HxSrRndSgStreamPropsGroup* group) const
{
  for (const auto& [id, each] : m_groups)
    if (each == group)
      return id;
  return 0;
}

std::vector<HxSrVisMetafileContainer*> HxSrRndBaseLocalRendition::groupMetafiles(HxSrRndSgStreamPropsGroup* group) const
{
  std::vector<HxSrVisMetafileContainer*> containers;
  if (!group)
    return containers;
  for (HxSrRndSgStream* stream : groupStreams(*m_sceneGraph, group))
    containers.push_back(stream);
  return containers;
}

// Ids with no metafile entry, or whose container yields no scene-graph stream, are skipped, so the
// result can be shorter than count. The order is kept, a repeated id gives a repeated stream, and
// a null array gives an empty list.
std::vector<HxSrRndSgStream*> HxSrRndBaseLocalRendition::knownStreams(const uint64_t* metafileIds, uint32_t count) const
{
  std::vector<HxSrRndSgStream*> streams;
  for (uint32_t i = 0; metafileIds && i < count; ++i)
    if (auto entry = m_metafiles.byId(metafileIds[i]))
      if (HxSrRndSgStream* stream = sceneGraphStream(entry->container))
        streams.push_back(stream);
  return streams;
}

void HxSrRndBaseLocalRendition::onGroupAdded(uint64_t id)
{
  // For a new id operator[] inserts a null pointer, so a non-null value means the id is in use;
  // its old group is detached before being replaced. The reference makes the assignment below
  // write into the map.
  HxSrRndSgStreamPropsGroup*& group = m_groups[id];
  if (group)
    m_sceneGraph->detachStreamsGroup(group);
  group = m_sceneGraph->attachStreamsGroup();
}

void HxSrRndBaseLocalRendition::onGroupDeleted(uint64_t id)
{
  auto it = m_groups.find(id);
  if (it == m_groups.end())
    return;
  // The pointer is read through the iterator, so the detach has to come before the erase.
  m_sceneGraph->detachStreamsGroup(it->second);
  m_groups.erase(it);
}

void HxSrRndBaseLocalRendition::onGroupMetafilesAttached(uint64_t id, const uint64_t* metafileIds, uint32_t count)
{
  HxSrRndSgStreamPropsGroup* group = findGroup(id);
  if (!group)
    return;
  const std::vector<HxSrRndSgStream*> streams = knownStreams(metafileIds, count);
  if (!streams.empty())
    m_sceneGraph->attachStreamsGroupStreams(group, streams.data(), uint32_t(streams.size()));
}

void HxSrRndBaseLocalRendition::onGroupMetafilesDetached(uint64_t id, const uint64_t* metafileIds, uint32_t count)
{
  HxSrRndSgStreamPropsGroup* group = findGroup(id);
  if (!group)
    return;
  const std::vector<HxSrRndSgStream*> streams =
      count ? knownStreams(metafileIds, count) : groupStreams(*m_sceneGraph, group);
  if (!streams.empty())
    m_sceneGraph->detachStreamsGroupStreams(group, streams.data(), uint32_t(streams.size()));
}

// The flag takes one of two routes. With scene graphs in use the manager toggles it by kind, and
// overlays are invalidated only if the toggle returns true; otherwise bit is written straight into
// each stream's display flags and kind is not used.
void HxSrRndBaseLocalRendition::setGroupDisplayFlag(uint64_t id, uint32_t kind, uint16_t bit, bool on)
{
  HxSrRndSgStreamPropsGroup* group = findGroup(id);
  if (!group)
    return;
  if (m_renditionFlags & kSceneGraphInUse) {
    if (m_sceneGraph->toggleStreamsGroupFlag(group, HxSrRndSgStreamFlag(kind), on))
      for (HxSrRndSgStream* stream : groupStreams(*m_sceneGraph, group))
        invalidateMetafileOverlays(stream);
    return;
  }
  for (HxSrRndSgStream* stream : groupStreams(*m_sceneGraph, group)) {
    const uint16_t flags = stream->displayFlags();
    // Only the given bit changes: flags 0x5 with bit 0x4 turned off become 0x1.
    stream->setDisplayFlags(on ? uint16_t(flags | bit) : uint16_t(flags & ~bit));
  }
}

// Layer property records keyed by id.
#include "streams/HxSrRndSgStreamPropsMap.h"

#include "manager/HxSrRndSgSceneGraphGlobalLinker.h"

// Shared by all maps as the answer for unknown ids.
const HxSrRndSgStreamProps HxSrRndSgStreamPropsMap::kEmptyStreamProps;

HxSrRndSgStreamPropsMap::HxSrRndSgStreamPropsMap(HxSrRndSgSceneGraphGlobal* manager)
{
  setPropsManager(manager);
}

// The bound manager must still be alive here, because the nodes go back to its pools.
HxSrRndSgStreamPropsMap::~HxSrRndSgStreamPropsMap()
{
  try {
    clearProperties();
  } catch (...) { // a broken record must not end the program; its nodes stay pooled
  }
}

HxSrRndSgStreamPropsManager* HxSrRndSgStreamPropsMap::setPropsManager(HxSrRndSgSceneGraphGlobal* manager)
{
  // Existing entries are not touched, and their nodes belong to the pools of the manager that made
  // them, so clear the map before binding it to another one.
  m_manager = manager ? &HxSrRndSgSceneGraphGlobalLinker(manager).streamPropsManager() : nullptr;
  return m_manager;
}

template <class Set>
bool HxSrRndSgStreamPropsMap::attach(uint64_t id, Set set)
{
  if (!m_manager)
    return false;
  // Indexing creates a missing entry before the setter runs; the check above keeps an unbound map
  // from gaining entries.
  return set(m_entries[id]);
}

bool HxSrRndSgStreamPropsMap::attachBooleanProperty(uint64_t id, uint32_t type, bool value, bool compare)
{
  return attach(id, [&](HxSrRndSgStreamProps& p) { return m_manager->setBooleanProperty(p, type, value, compare); });
}
bool HxSrRndSgStreamPropsMap::attachIdProperty(uint64_t id, uint32_t type, uint64_t value, bool compare)
{
  return attach(id, [&](HxSrRndSgStreamProps& p) { return m_manager->setIdProperty(p, type, value, compare); });
}
bool HxSrRndSgStreamPropsMap::attachMatrixProperty(uint64_t id, uint32_t type, const HxGeMatrix3d& value, bool compare)
{
  return attach(id, [&](HxSrRndSgStreamProps& p) { return m_manager->setMatrixProperty(p, type, value, compare); });
}
bool HxSrRndSgStreamPropsMap::attachStringProperty(uint64_t id, uint32_t type, const HxString& value, bool compare)
{
  return attach(id, [&](HxSrRndSgStreamProps& p) { return m_manager->setStringProperty(p, type, value, compare); });
}

bool HxSrRndSgStreamPropsMap::attachProperty(uint64_t id, const HxSrVisPropertyDef& def, bool compare)
{
  return attach(id, [&](HxSrRndSgStreamProps& p) { return m_manager->setProperty(p, def, compare); });
}

bool HxSrRndSgStreamPropsMap::detachProperty(uint64_t id, uint32_t type)
{
  auto it = m_entries.find(id);
  if (it == m_entries.end())
    return false;
  const bool removed = m_manager && m_manager->resetProperty(it->second, type);
  // Tested even when nothing was removed, so an entry left without properties by an earlier attach
  // disappears as well.
  if (isEmpty(it->second)) {
    // A leftover boolean node goes back to its pool with the entry.
    if (m_manager)
      m_manager->clearProperties(it->second);
    m_entries.erase(it);
  }
  return removed;
}

bool HxSrRndSgStreamPropsMap::clearProperties(uint64_t id)
{
  auto it = m_entries.find(id);
  if (it == m_entries.end())
    return false;
  // Erasing destroys the record but does not return its nodes, so they are released first. The
  // result tells whether the entry existed, not whether it held values.
  if (m_manager)
    m_manager->clearProperties(it->second);
  m_entries.erase(it);
  return true;
}

bool HxSrRndSgStreamPropsMap::clearProperties()
{
  // An unbound map reports whether it had entries; a bound one reports whether the manager cleared
  // something in at least one record.
  bool released = !m_manager && !m_entries.empty();
  if (m_manager)
    for (auto& entry : m_entries)
      released |= m_manager->clearProperties(entry.second);
  m_entries.clear();
  return released;
}

bool HxSrRndSgStreamPropsMap::hasProperties(uint64_t id) const
{
  auto it = m_entries.find(id);
  // Stricter than the overload without an id, which also counts entries that hold no property.
  return it != m_entries.end() && !isEmpty(it->second);
}

const HxSrRndSgStreamProps* HxSrRndSgStreamPropsMap::getProperties(uint64_t id) const
{
  // The pointer stays valid while other ids are added or removed, but not past the removal of this
  // entry.
  auto it = m_entries.find(id);
  return it == m_entries.end() ? nullptr : &it->second;
}

const HxSrRndSgStreamProps& HxSrRndSgStreamPropsMap::getPropertiesSafe(uint64_t id) const
{
  const HxSrRndSgStreamProps* p = getProperties(id);
  return p ? *p : kEmptyStreamProps;
}

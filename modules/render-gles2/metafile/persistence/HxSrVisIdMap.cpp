#include "persistence/HxSrVisIdMap.h"

#include "format/SrVisError.h"
#include "gs/HxGsFiler.h"

HxSrVisIdMap::~HxSrVisIdMap() { clearDataAccessors(); }

HxSmartPtr<HxSrVisIdMap> HxSrVisIdMap::createObject() {
  return HxRxObjectImpl<HxSrVisIdMap>::createObject();
}

uint32_t HxSrVisIdMap::tableOf(uint32_t type) {
  if (type > kMaxType) hxSrVisFailIndex();
  return type / 2;
}

void HxSrVisIdMap::add(uint32_t type, uint64_t savedId, uint64_t newId) {
  m_ids[tableOf(type)][savedId] = newId;
}

void HxSrVisIdMap::kill(uint32_t type, uint64_t savedId) { m_ids[tableOf(type)].erase(savedId); }

void HxSrVisIdMap::clear(uint32_t type) { m_ids[tableOf(type)].clear(); }

void HxSrVisIdMap::clear() {
  for (IdTable& t : m_ids) t.clear();
}

uint64_t HxSrVisIdMap::get(uint32_t type, uint64_t savedId, bool* found) const {
  uint64_t newId = 0;
  const bool present = get(type, savedId, newId);
  if (found) *found = present;
  return present ? newId : 0;
}

bool HxSrVisIdMap::get(uint32_t type, uint64_t savedId, uint64_t& newId) const {
  const IdTable& table = m_ids[tableOf(type)];
  auto it = table.find(savedId);
  if (it == table.end()) return false;
  newId = it->second;
  return true;
}

uint64_t HxSrVisIdMap::longSearch(uint32_t type, uint64_t newId, bool* found) const {
  uint64_t savedId = 0;
  const bool present = longSearch(type, newId, savedId);
  if (found) *found = present;
  return present ? savedId : 0;
}

bool HxSrVisIdMap::longSearch(uint32_t type, uint64_t newId, uint64_t& savedId) const {
  for (const auto& entry : m_ids[tableOf(type)]) {
    if (entry.second == newId) {
      savedId = entry.first;
      return true;
    }
  }
  return false;
}

uint32_t HxSrVisIdMap::numEntries(uint32_t type) const {
  return uint32_t(m_ids[tableOf(type)].size());
}

const uint64_t* HxSrVisIdMap::getEntry(uint32_t type, const uint64_t* cursor, uint64_t& savedId,
                                       uint64_t& newId) const {
  const IdTable& table = m_ids[tableOf(type)];
  auto it = cursor ? table.find(*cursor) : table.begin();
  // An empty table or a cursor whose entry is gone gives no entry.
  if (it == table.end() || (cursor && &it->first != cursor)) return nullptr;
  savedId = it->first;
  newId = it->second;
  ++it;
  return it == table.end() ? nullptr : &it->first;
}

void HxSrVisIdMap::addDataAccessor(uint32_t type, uint64_t id, ResourceDataAccessor* accessor) {
  AccessorTable& table = m_accessors[tableOf(type)];
  auto it = table.find(id);
  if (it != table.end()) {
    if (it->second == accessor) return;
    it->second->release();
    table.erase(it);
  }
  if (!accessor) return;
  accessor->addRef();
  table.emplace(id, accessor);
}

void HxSrVisIdMap::killDataAccessor(uint32_t type, uint64_t id) {
  AccessorTable& table = m_accessors[tableOf(type)];
  auto it = table.find(id);
  if (it == table.end()) return;
  it->second->release();
  table.erase(it);
}

void HxSrVisIdMap::clearDataAccessors(uint32_t type) {
  AccessorTable& table = m_accessors[tableOf(type)];
  for (auto& entry : table) entry.second->release();
  table.clear();
}

void HxSrVisIdMap::clearDataAccessors() {
  for (uint32_t t = 0; t < kNumTables; ++t) clearDataAccessors(2 * t);
}

void HxSrVisIdMap::clearAll(uint32_t type) {
  clear(type);
  clearDataAccessors(type);
}

void HxSrVisIdMap::clearAll() {
  clear();
  clearDataAccessors();
}

HxSrVisIdMap::ResourceDataAccessor* HxSrVisIdMap::getDataAccessor(uint32_t type,
                                                                  uint64_t id) const {
  const AccessorTable& table = m_accessors[tableOf(type)];
  auto it = table.find(id);
  return it == table.end() ? nullptr : it->second;
}

bool HxSrVisIdMap::dataAccess(uint32_t type, uint64_t id, void* data) const {
  ResourceDataAccessor* accessor = getDataAccessor(type, id);
  return accessor ? accessor->access(id, data) : false;
}

void HxSrVisIdMap::attachToFiler(HxGsFiler& filer) {
  HxSmartPtr<HxSrVisIdMap> map = createObject();
  filer.attachObject(getClassName(), map.get());  // the filer keeps the only reference
}

HxSrVisIdMap* HxSrVisIdMap::getFromFiler(HxGsFiler& filer) {
  auto* map = dynamic_cast<HxSrVisIdMap*>(filer.attachedObject(getClassName()));
  if (map) return map;
  attachToFiler(filer);
  return static_cast<HxSrVisIdMap*>(filer.attachedObject(getClassName()));
}

void HxSrVisIdMap::detachFromFiler(HxGsFiler& filer) {
  filer.attachObject(getClassName(), nullptr);
}

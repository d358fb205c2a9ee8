/*
 * Keeps the id translations and data accessors of a load in ordered tables, which tableOf selects
 * from the data type. Ids are plain values, while each accessor entry owns one reference that must
 * be released whenever the entry goes. The pointer-style lookups are built on the bool overloads,
 * and dataAccess on getDataAccessor.
 */
#include "persistence/HxSrVisIdMap_Z.h"

#include "format/SrVisError.h"
#include "kit/HxRxObjectImpl.h"

HxSrVisIdMap_Z::HxSrVisIdMap_Z() : m_tables(new TableSet)
{}

// The accessor tables hold raw pointers, so destroying the maps alone would not give their
// references back.
HxSrVisIdMap_Z::~HxSrVisIdMap_Z()
{
  clearDataAccessors();
}

// Halving pairs the types: 0 and 1 use table 0, 26 and 27 use table 13, the last of the 14.
uint32_t HxSrVisIdMap_Z::tableOf(uint32_t type)
{
  if (type > kMaxType)
    hxSrVisFailIndex();
  return type / 2;
}

void HxSrVisIdMap_Z::add(uint32_t type, uint64_t savedId, uint64_t newId)
{
  // A second add for the same saved id replaces the first translation.
  m_tables->ids[tableOf(type)][savedId] = newId;
}

void HxSrVisIdMap_Z::kill(uint32_t type, uint64_t savedId)
{
  m_tables->ids[tableOf(type)].erase(savedId);
}

void HxSrVisIdMap_Z::clear(uint32_t type)
{
  m_tables->ids[tableOf(type)].clear();
}

void HxSrVisIdMap_Z::clear()
{
  for (IdTable& t : m_tables->ids)
    t.clear();
}

uint64_t HxSrVisIdMap_Z::get(uint32_t type, uint64_t savedId, bool* found) const
{
  uint64_t newId = 0;
  const bool present = get(type, savedId, newId);
  if (found)
    *found = present;
  // A missing entry and a stored id of 0 both return 0; found tells them apart.
  return present ? newId : 0;
}

bool HxSrVisIdMap_Z::get(uint32_t type, uint64_t savedId, uint64_t& newId) const
{
  const IdTable& table = m_tables->ids[tableOf(type)];
  auto it = table.find(savedId);
  // newId must stay untouched on a miss: translate passes the same variable as key and result and
  // relies on it keeping the saved id.
  if (it == table.end())
    return false;
  newId = it->second;
  return true;
}

uint64_t HxSrVisIdMap_Z::longSearch(uint32_t type, uint64_t newId, bool* found) const
{
  uint64_t savedId = 0;
  const bool present = longSearch(type, newId, savedId);
  if (found)
    *found = present;
  return present ? savedId : 0;
}

// The table is ordered by saved id, so this reverse lookup walks it entry by entry. If several
// saved ids map to newId, the smallest is returned.
bool HxSrVisIdMap_Z::longSearch(uint32_t type, uint64_t newId, uint64_t& savedId) const
{
  for (const auto& entry : m_tables->ids[tableOf(type)]) {
    if (entry.second == newId) {
      savedId = entry.first;
      return true;
    }
  }
  return false;
}

uint32_t HxSrVisIdMap_Z::numEntries(uint32_t type) const
{
  return uint32_t(m_tables->ids[tableOf(type)].size());
}

const uint64_t* HxSrVisIdMap_Z::getEntry(uint32_t type, const uint64_t* cursor, uint64_t& savedId,
                                         uint64_t& newId) const
{
  const IdTable& table = m_tables->ids[tableOf(type)];
  // The cursor is the address of a key inside the map, which stays valid while other entries are
  // added or removed.
  auto it = cursor ? table.find(*cursor) : table.begin();
  // An empty table or a cursor whose entry is gone gives no entry.
  if (it == table.end() || (cursor && &it->first != cursor))
    return nullptr;
  savedId = it->first;
  newId = it->second;
  ++it;
  // Null also accompanies the last valid entry, so a caller must use the ids before testing the
  // cursor.
  return it == table.end() ? nullptr : &it->first;
}

void HxSrVisIdMap_Z::addDataAccessor(uint32_t type, uint64_t id, ResourceDataAccessor* accessor)
{
  AccessorTable& table = m_tables->accessors[tableOf(type)];
  auto it = table.find(id);
  if (it != table.end()) {
    // Adding the same accessor again must not reach the release below, which could drop its last
    // reference before addRef.
    if (it->second == accessor)
      return;
    it->second->release();
    table.erase(it);
  }
  // A null accessor thus just removes the entry that was there.
  if (!accessor)
    return;
  accessor->addRef();
  table.emplace(id, accessor);
}

void HxSrVisIdMap_Z::killDataAccessor(uint32_t type, uint64_t id)
{
  AccessorTable& table = m_tables->accessors[tableOf(type)];
  auto it = table.find(id);
  if (it == table.end())
    return;
  it->second->release();
  table.erase(it);
}

void HxSrVisIdMap_Z::clearDataAccessors(uint32_t type)
{
  AccessorTable& table = m_tables->accessors[tableOf(type)];
  for (auto& entry : table)
    entry.second->release();
  table.clear();
}

void HxSrVisIdMap_Z::clearDataAccessors()
{
  // Type 2 * t is the even type of table t, so each table is visited once.
  for (uint32_t t = 0; t < kNumTables; ++t)
    clearDataAccessors(2 * t);
}

void HxSrVisIdMap_Z::clearAll(uint32_t type)
{
  clear(type);
  clearDataAccessors(type);
}

void HxSrVisIdMap_Z::clearAll()
{
  clear();
  clearDataAccessors();
}

HxSrVisIdMap::ResourceDataAccessor* HxSrVisIdMap_Z::getDataAccessor(uint32_t type, uint64_t id) const
{
  const AccessorTable& table = m_tables->accessors[tableOf(type)];
  auto it = table.find(id);
  return it == table.end() ? nullptr : it->second;
}

bool HxSrVisIdMap_Z::dataAccess(uint32_t type, uint64_t id, void* data) const
{
  ResourceDataAccessor* accessor = getDataAccessor(type, id);
  // False means either that no accessor is registered or that the accessor itself answered false.
  return accessor ? accessor->access(id, data) : false;
}

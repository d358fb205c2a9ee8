#pragma once
// The id map's tables: per pair of data types one table of saved to new ids and one of
// data accessors, both ordered by id. Made concrete as HxRxObjectImpl<HxSrVisIdMap_Z>.

#include <map>
#include <memory>

#include "persistence/HxSrVisIdMap.h"

class HxSrVisIdMap_Z : public HxSrVisIdMap
{
public:
  HxSrVisIdMap_Z();
  ~HxSrVisIdMap_Z() override;

  void add(uint32_t type, uint64_t savedId, uint64_t newId) override;
  void kill(uint32_t type, uint64_t savedId) override;
  void clear(uint32_t type) override;
  void clear() override;
  uint64_t get(uint32_t type, uint64_t savedId, bool* found = nullptr) const override;
  bool get(uint32_t type, uint64_t savedId, uint64_t& newId) const override;
  uint64_t longSearch(uint32_t type, uint64_t newId, bool* found) const override;
  bool longSearch(uint32_t type, uint64_t newId, uint64_t& savedId) const override;
  uint32_t numEntries(uint32_t type) const override;
  const uint64_t* getEntry(uint32_t type, const uint64_t* cursor, uint64_t& savedId, uint64_t& newId) const override;

  void addDataAccessor(uint32_t type, uint64_t id, ResourceDataAccessor* accessor) override;
  void killDataAccessor(uint32_t type, uint64_t id) override;
  void clearDataAccessors(uint32_t type) override;
  void clearDataAccessors() override;
  void clearAll(uint32_t type) override;
  void clearAll() override;
  ResourceDataAccessor* getDataAccessor(uint32_t type, uint64_t id) const override;
  bool dataAccess(uint32_t type, uint64_t id, void* data) const override;

private:
  using IdTable = std::map<uint64_t, uint64_t>;
  using AccessorTable = std::map<uint64_t, ResourceDataAccessor*>;
  struct TableSet
  {
    IdTable ids[kNumTables];
    AccessorTable accessors[kNumTables];
  };
  // A type and the next odd type share a table; types past the last one are refused.
  static uint32_t tableOf(uint32_t type);

  std::unique_ptr<TableSet> m_tables;
};

#pragma once
// Translation of saved resource ids to the ids the device hands out on loading, kept
// per rendition data type, with per-id data accessors. One map is attached to the
// graphics filer for the duration of a load under the key "SrVisIdMap".

#include <cstdint>
#include <map>

#include "kit/HxRxObject.h"

class HxGsFiler;

// Made concrete (reference counted) as HxRxObjectImpl<HxSrVisIdMap>.
class HxSrVisIdMap : public HxRxObject {
 public:
  // Reaches a resource's data while loading; the tables hold one reference each.
  class ResourceDataAccessor : public HxRxObject {
   public:
    virtual bool access(uint64_t id, void* data) = 0;
  };

  static HxSmartPtr<HxSrVisIdMap> createObject();

  static constexpr uint32_t kNumTables = 14;
  static constexpr uint32_t kMaxType = 27;

  ~HxSrVisIdMap() override;

  void add(uint32_t type, uint64_t savedId, uint64_t newId);
  void kill(uint32_t type, uint64_t savedId);
  void clear(uint32_t type);
  void clear();
  uint64_t get(uint32_t type, uint64_t savedId, bool* found = nullptr) const;
  bool get(uint32_t type, uint64_t savedId, uint64_t& newId) const;
  uint64_t longSearch(uint32_t type, uint64_t newId, bool* found) const;
  bool longSearch(uint32_t type, uint64_t newId, uint64_t& savedId) const;
  uint32_t numEntries(uint32_t type) const;
  // Iteration in saved-id order: a null cursor gives the first entry; the result is the
  // cursor of the following entry, or null after the last.
  const uint64_t* getEntry(uint32_t type, const uint64_t* cursor, uint64_t& savedId,
                           uint64_t& newId) const;

  void addDataAccessor(uint32_t type, uint64_t id, ResourceDataAccessor* accessor);
  void killDataAccessor(uint32_t type, uint64_t id);
  void clearDataAccessors(uint32_t type);
  void clearDataAccessors();
  void clearAll(uint32_t type);
  void clearAll();
  ResourceDataAccessor* getDataAccessor(uint32_t type, uint64_t id) const;
  bool dataAccess(uint32_t type, uint64_t id, void* data) const;

  static const wchar_t* getClassName() { return L"SrVisIdMap"; }
  static void attachToFiler(HxGsFiler& filer);
  // The map attached to the filer, attached first when there is none; borrowed.
  static HxSrVisIdMap* getFromFiler(HxGsFiler& filer);
  static void detachFromFiler(HxGsFiler& filer);

 private:
  using IdTable = std::map<uint64_t, uint64_t>;
  using AccessorTable = std::map<uint64_t, ResourceDataAccessor*>;
  // A type and the next odd type share a table; types past the last one are refused.
  static uint32_t tableOf(uint32_t type);

  IdTable m_ids[kNumTables];
  AccessorTable m_accessors[kNumTables];
};

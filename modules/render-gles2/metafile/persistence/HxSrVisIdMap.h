#pragma once
// Translation of saved resource ids to the ids the device hands out on loading, kept
// per rendition data type, with per-id data accessors. One map is attached to the
// graphics filer for the duration of a load under the key "SrVisIdMap".

#include <cstdint>

#include "kit/HxRxObject.h"

class HxGsFiler;

// The map's interface; HxSrVisIdMap_Z holds the tables. createObject makes an empty one.
class HxSrVisIdMap : public HxRxObject
{
public:
  // Reaches a resource's data while loading; the tables hold one reference each.
  class ResourceDataAccessor : public HxRxObject
  {
  public:
    virtual bool access(uint64_t id, void* data) = 0;
  };

  static HxSmartPtr<HxSrVisIdMap> createObject();

  static constexpr uint32_t kNumTables = 14;
  static constexpr uint32_t kMaxType = 27;

  virtual void add(uint32_t type, uint64_t savedId, uint64_t newId) = 0;
  virtual void kill(uint32_t type, uint64_t savedId) = 0;
  virtual void clear(uint32_t type) = 0;
  virtual void clear() = 0;
  virtual uint64_t get(uint32_t type, uint64_t savedId, bool* found = nullptr) const = 0;
  virtual bool get(uint32_t type, uint64_t savedId, uint64_t& newId) const = 0;
  virtual uint64_t longSearch(uint32_t type, uint64_t newId, bool* found) const = 0;
  virtual bool longSearch(uint32_t type, uint64_t newId, uint64_t& savedId) const = 0;
  virtual uint32_t numEntries(uint32_t type) const = 0;
  // Iteration in saved-id order: a null cursor gives the first entry; the result is the
  // cursor of the following entry, or null after the last.
  virtual const uint64_t* getEntry(uint32_t type, const uint64_t* cursor, uint64_t& savedId, uint64_t& newId) const = 0;

  virtual void addDataAccessor(uint32_t type, uint64_t id, ResourceDataAccessor* accessor) = 0;
  virtual void killDataAccessor(uint32_t type, uint64_t id) = 0;
  virtual void clearDataAccessors(uint32_t type) = 0;
  virtual void clearDataAccessors() = 0;
  virtual void clearAll(uint32_t type) = 0;
  virtual void clearAll() = 0;
  virtual ResourceDataAccessor* getDataAccessor(uint32_t type, uint64_t id) const = 0;
  virtual bool dataAccess(uint32_t type, uint64_t id, void* data) const = 0;

  // Replaces a saved id by its new one; an id without an entry keeps its value.
  void translate(uint32_t type, uint64_t& id) const { get(type, id, id); }

  static const wchar_t* getClassName() { return L"SrVisIdMap"; }
  static void attachToFiler(HxGsFiler& filer);
  // The map attached to the filer, attached first when there is none; borrowed.
  static HxSrVisIdMap* getFromFiler(HxGsFiler& filer);
  static void detachFromFiler(HxGsFiler& filer);
};

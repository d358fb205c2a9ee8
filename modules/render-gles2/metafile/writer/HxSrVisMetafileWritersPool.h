#pragma once
// Lends metafile writers to short jobs and takes them back for reuse, up to a limit.
// The first writer is the configuration writer whose settings and defaults every new
// writer copies. take, give and cacheSize may run on worker threads: they serialise on
// lock id 0 of the MT context while its locking is on.

#include <cstdint>
#include <memory>

#include "writer/HxSrVisMetafileWriter.h"
#include "writer/HxSrVisMutex.h"

class HxSrVisMtContext;

class HxSrVisMetafileWritersPool
{
public:
  static constexpr uint32_t kLockId = 0;
  static constexpr uint16_t kFontsCacheClient = 0x4000;

  // One pooled writer, owned by its entry, linked into the free or the busy list.
  struct WriterEntry
  {
    // Given no writer, a new writer with default settings (not the configuration's).
    explicit WriterEntry(HxSrVisMetafileWriter* w);
    ~WriterEntry() { delete writer; }
    WriterEntry(const WriterEntry&) = delete;
    WriterEntry& operator=(const WriterEntry&) = delete;

    HxSrVisMetafileWriter* writer;
    WriterEntry* next = nullptr;
    WriterEntry* prev = nullptr;
  };

  HxSrVisMetafileWritersPool(HxSrVisMtContext* context, uint32_t limit);
  ~HxSrVisMetafileWritersPool();
  HxSrVisMetafileWritersPool(const HxSrVisMetafileWritersPool&) = delete;
  HxSrVisMetafileWritersPool& operator=(const HxSrVisMetafileWritersPool&) = delete;

  // Never null: a free writer, a new tracked one, or (pool full) an untracked one.
  HxSrVisMetafileWriter* take();
  void give(HxSrVisMetafileWriter* writer);

  // A new entry adopting `writer` (may be null), counted but in neither list.
  WriterEntry* allocEntry(HxSrVisMetafileWriter* writer);
  // Deletes an entry taken out of its list, with its writer, and counts it out.
  void freeEntry(WriterEntry* entry);
  // The busy entry that holds `writer`, or null.
  WriterEntry* findEntry(const HxSrVisMetafileWriter* writer) const;

  // A new writer with the configuration's settings and defaults, not owned by the pool.
  HxSrVisMetafileWriter* allocWriter() const;
  static void freeWriter(HxSrVisMetafileWriter* writer) { delete writer; }

  void resetLimit(uint32_t limit);
  void clear(bool all);
  void clearPool() { clear(false); }
  void acceptWriterConfiguration();
  void copyConfig(HxSrVisMetafileWriter* writer) const;
  const HxSrVisWrTraitsState& traitsDefaulting() const { return m_config->defaults(); }
  uint64_t cacheSize(bool countBusy, bool countFree) const;

  HxSrVisMetafileWriter* configurationWriter() const { return m_config; }
  uint32_t limit() const { return m_settings & 0x3FFF; }
  uint16_t settings() const { return m_settings; }
  void setFontsCacheClient(bool on)
  {
    m_settings = on ? uint16_t(m_settings | kFontsCacheClient) : uint16_t(m_settings & ~kFontsCacheClient);
  }
  uint32_t count() const { return m_count; }
  bool isBusy(const HxSrVisMetafileWriter* writer) const { return findEntry(writer) != nullptr; }
  bool isFree(const HxSrVisMetafileWriter* writer) const;
  const HxSrVisMutexImpl& lock() const { return m_lock; }

private:
  // First and last entry of a list, linked through the entries' next and prev.
  struct EntryList
  {
    WriterEntry* first = nullptr;
    WriterEntry* last = nullptr;
    bool empty() const { return !first; }
    void append(WriterEntry* entry);
    // Takes the entry out and answers the one after it.
    WriterEntry* unlink(WriterEntry* entry);
  };
  // Deletes the entries of `list` from the first on while `keep` does not hold them and
  // `more` says so.
  template <class Keep, class More>
  void freeEntries(EntryList& list, Keep keep, More more);

  HxSrVisMutexImpl m_lock;
  HxSrVisMetafileWriter* m_config = nullptr;
  EntryList m_free;
  EntryList m_busy;
  uint16_t m_settings = 1;
  uint16_t m_count = 0;
};

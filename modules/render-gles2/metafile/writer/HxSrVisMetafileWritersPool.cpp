// The writers pool: its free and busy lists of writer entries, lending and taking back.
#include "writer/HxSrVisMetafileWritersPool.h"

#include <algorithm>

// Every tracked writer sits in an entry that is in either the free or the busy list, and the count
// covers both. Taking moves the oldest free entry to the busy list, or makes a writer from the
// configuration writer's settings; giving back moves the entry to the free list, adopts an
// untracked writer or deletes it. The configuration writer is an ordinary entry that can be lent
// too, so trimming has to spare it by pointer.
HxSrVisMetafileWritersPool::WriterEntry::WriterEntry(HxSrVisMetafileWriter* w)
    : writer(w ? w : new HxSrVisMetafileWriter())
{}

void HxSrVisMetafileWritersPool::EntryList::append(WriterEntry* entry)
{
  entry->prev = last;
  entry->next = nullptr;
  (last ? last->next : first) = entry;
  last = entry;
}

HxSrVisMetafileWritersPool::WriterEntry* HxSrVisMetafileWritersPool::EntryList::unlink(WriterEntry* entry)
{
  // Read before the links are cleared below, so that a caller walking the list can go on from the
  // returned entry.
  WriterEntry* next = entry->next;
  (entry->prev ? entry->prev->next : first) = next;
  (next ? next->prev : last) = entry->prev;
  entry->next = entry->prev = nullptr;
  return next;
}

HxSrVisMetafileWritersPool::HxSrVisMetafileWritersPool(HxSrVisMtContext* context, uint32_t limit)
    : m_lock(context, kLockId)
{
  // A limit of 0 or 1 leaves the initial value of 1, which is room for the configuration writer
  // alone.
  if (limit >= 2)
    m_settings = uint16_t(limit & 0x3FFF);
  // allocWriter cannot be used here, as it copies from m_config, which is still null.
  WriterEntry* config = allocEntry(nullptr);
  m_free.append(config);
  m_config = config->writer;
}

HxSrVisMetafileWritersPool::~HxSrVisMetafileWritersPool()
{
  clear(true);
}

HxSrVisMetafileWritersPool::WriterEntry* HxSrVisMetafileWritersPool::allocEntry(HxSrVisMetafileWriter* writer)
{
  // The pool owns a writer handed in: it is deleted when no entry can be made for it.
  std::unique_ptr<HxSrVisMetafileWriter> adopted(writer);
  auto* entry = new WriterEntry(adopted.get());
  // From here the entry's destructor deletes the writer; keeping it in the unique_ptr as well
  // would delete it twice.
  adopted.release();
  ++m_count;
  return entry;
}

void HxSrVisMetafileWritersPool::freeEntry(WriterEntry* entry)
{
  if (!entry)
    return;
  delete entry;
  --m_count;
}

HxSrVisMetafileWritersPool::WriterEntry*
HxSrVisMetafileWritersPool::findEntry(const HxSrVisMetafileWriter* writer) const
{
  for (WriterEntry* entry = m_busy.first; entry; entry = entry->next)
    if (entry->writer == writer)
      return entry;
  return nullptr;
}

bool HxSrVisMetafileWritersPool::isFree(const HxSrVisMetafileWriter* writer) const
{
  for (WriterEntry* entry = m_free.first; entry; entry = entry->next)
    if (entry->writer == writer)
      return true;
  return false;
}

HxSrVisMetafileWriter* HxSrVisMetafileWritersPool::allocWriter() const
{
  auto writer = std::make_unique<HxSrVisMetafileWriter>();
  m_config->copySettings(*writer, true, true);
  return writer.release();
}

HxSrVisMetafileWriter* HxSrVisMetafileWritersPool::take()
{
  HxSrVisAutoLock guard(m_lock);
  if (WriterEntry* entry = m_free.first) {
    m_free.unlink(entry);
    m_busy.append(entry);
    return entry->writer;
  }
  HxSrVisMetafileWriter* writer = allocWriter();
  // The free list is empty here, so the count is that of the busy entries. With a limit of 1, a
  // second take before the first give ends here.
  if (m_count >= limit())
    return writer; // untracked: the pool is full
  WriterEntry* entry = allocEntry(writer);
  m_busy.append(entry);
  return entry->writer;
}

void HxSrVisMetafileWritersPool::give(HxSrVisMetafileWriter* writer)
{
  HxSrVisAutoLock guard(m_lock);
  if (WriterEntry* entry = findEntry(writer)) {
    m_busy.unlink(entry);
    m_free.append(entry);
    return;
  }
  // Given back twice: adopting or deleting it again would leave the pool a writer it freed.
  if (writer && isFree(writer))
    return;
  // An untracked writer from take ends here while the pool is still full, but is adopted below if
  // the limit has since been raised.
  if (m_count >= limit()) {
    delete writer;
    return;
  }
  // Adopted; a null writer is replaced by a new one with default settings.
  m_free.append(allocEntry(writer));
}

template <class Keep, class More>
void HxSrVisMetafileWritersPool::freeEntries(EntryList& list, Keep keep, More more)
{
  for (WriterEntry* entry = list.first; entry && more();) {
    if (keep(entry)) {
      entry = entry->next;
      continue;
    }
    // Unlinking comes first because freeEntry deletes the entry without mending its neighbours'
    // links.
    WriterEntry* next = list.unlink(entry);
    freeEntry(entry);
    entry = next;
  }
}

void HxSrVisMetafileWritersPool::resetLimit(uint32_t limit)
{
  limit = std::max(limit, 1u);
  // Busy entries count towards the total but stay. With one busy and three free entries, the
  // configuration writer among them, a new limit of 2 deletes the other two free ones.
  if (limit < this->limit())
    freeEntries(
        m_free, [this](const WriterEntry* e) { return e->writer == m_config; },
        [this, limit] { return m_count > limit; });
  // The mask 0xC000 carries the flag bits, kFontsCacheClient among them, over to the new value.
  m_settings = uint16_t((m_settings & 0xC000) | (limit & 0x3FFF));
}

void HxSrVisMetafileWritersPool::clear(bool all)
{
  auto always = [] { return true; };
  freeEntries(
      m_free, [this, all](const WriterEntry* e) { return !all && e->writer == m_config; }, always);
  if (!all)
    return;
  freeEntries(
      m_busy, [](const WriterEntry*) { return false; }, always);
  // The configuration writer was deleted with its entry in one of the two lists.
  m_config = nullptr;
}

void HxSrVisMetafileWritersPool::copyConfig(HxSrVisMetafileWriter* writer) const
{
  if (writer && writer != m_config)
    m_config->copySettings(*writer, true, true);
}

void HxSrVisMetafileWritersPool::acceptWriterConfiguration()
{
  // The configuration writer is in one of these lists as well; copyConfig skips it.
  for (WriterEntry* e = m_free.first; e; e = e->next)
    copyConfig(e->writer);
  for (WriterEntry* e = m_busy.first; e; e = e->next)
    copyConfig(e->writer);
}

uint64_t HxSrVisMetafileWritersPool::cacheSize(bool countBusy, bool countFree) const
{
  HxSrVisAutoLock guard(m_lock);
  uint64_t bytes = 0;
  if (countBusy)
    for (WriterEntry* e = m_busy.first; e; e = e->next)
      bytes += e->writer->cacheSize(true, countFree);
  if (countFree)
    for (WriterEntry* e = m_free.first; e; e = e->next)
      bytes += e->writer->cacheSize(countBusy, true);
  return bytes;
}

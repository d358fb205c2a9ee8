#pragma once
// The rendition's live metafile containers, by the device's id and by address, behind one
// lock: id conversion runs in worker tasks while device events add and remove metafiles.
// A lookup answers a counted handle that keeps the container alive after it leaves the
// registry; an id or address that names no live container answers an empty handle.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ge/HxGeExtents3d.h"
#include "ids/HxSrRndAddressTable.h"

class HxSrVisMetafileContainer;

// How the rendition holds a metafile container: one count of the container's own, and the
// container releases itself when its count falls to zero.
struct HxSrVisMfContainerRelease
{
  static void addRef(HxSrVisMetafileContainer* container);
  static void release(HxSrVisMetafileContainer* container);
};

class HxSrRndContainerRegistry
{
public:
  class Handle;
  struct Entry
  {
    Entry(uint64_t metafileId, HxSrVisMetafileContainer* metafile, const HxGeExtents3d& box);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    const uint64_t id;
    // One container reference, dropped with the last handle. The container's own count is
    // not atomic: a worker that outlives the rendition's handle drops the container on its
    // thread, which is safe only while nothing else on the rendition thread counts it.
    HxSrVisMetafileContainer* const container;
    const HxGeExtents3d extents;
    // Streams lent to the device (queryMetafileStream / unlockMetafileStream).
    std::atomic<uint32_t> lendCount{0};

  private:
    friend class Handle;
    // The handles held on it; it sits in the padding beside lendCount.
    std::atomic<uint32_t> m_handles{0};
  };

  // A counted handle on an entry, safe to copy and drop on any thread. The count lives in
  // the entry, so a large model's entry per product is one allocation without a control
  // block, and each place that holds it takes one word.
  class Handle
  {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(Entry* entry) : m_entry(entry) { hold(); }
    Handle(const Handle& other) : m_entry(other.m_entry) { hold(); }
    Handle(Handle&& other) noexcept : m_entry(other.m_entry) { other.m_entry = nullptr; }
    Handle& operator=(Handle other) noexcept
    {
      std::swap(m_entry, other.m_entry);
      return *this;
    }
    ~Handle() { reset(); }

    void reset();
    Entry* get() const { return m_entry; }
    Entry* operator->() const { return m_entry; }
    Entry& operator*() const { return *m_entry; }
    explicit operator bool() const { return m_entry != nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.m_entry == b.m_entry; }
    friend bool operator!=(const Handle& a, const Handle& b) { return a.m_entry != b.m_entry; }

  private:
    void hold()
    {
      if (m_entry)
        m_entry->m_handles.fetch_add(1, std::memory_order_relaxed);
    }
    Entry* m_entry = nullptr;
  };
  // The id of a stream the scene graph made itself: it has no metafile id of the device.
  static constexpr uint64_t kMadeStreamId = ~uint64_t(0);

  // Registers (or replaces) the container of an id; answers the replaced entry. Rising ids
  // (the device's) append; an id below the last one is inserted in its place.
  Handle add(uint64_t id, HxSrVisMetafileContainer* container, const HxGeExtents3d& extents);
  // Removes the id; answers the removed entry (empty when unknown).
  Handle remove(uint64_t id);
  void clear();
  // Streams the scene graph made (unions, exploded members, transfer streams) resolve by
  // address while registered. A container that already lives under a metafile id is left
  // as it is, and removing takes away only a made stream's entry. True when changed.
  bool addStream(HxSrVisMetafileContainer* stream);
  bool removeStream(const HxSrVisMetafileContainer* stream);

  Handle byId(uint64_t id) const;
  // The entry of a live container at that address, or empty: addresses are never trusted.
  Handle byAddress(uint64_t address) const;
  Handle byContainer(const HxSrVisMetafileContainer* container) const
  {
    return byAddress(reinterpret_cast<uintptr_t>(container));
  }
  size_t size() const;
  // Counts every change of the entries: equal counts mean the same entries.
  uint64_t generation() const { return m_generation.load(std::memory_order_acquire); }
  // Visits the entries in id order under the lock; the visitor must not call back in, nor
  // take a scene-graph lock: workers register the streams they make under those.
  void forEach(const std::function<void(const Entry&)>& visit) const;
  // The same, then the streams the scene graph made.
  void forEachWithMadeStreams(const std::function<void(const Entry&)>& visit) const;

private:
  // A large model registers a metafile per product, so the ids live in one array in id order
  // rather than a node each. A removed id leaves its slot empty until the empty slots
  // outnumber the live ones, so that removing every metafile stays linear.
  struct IdSlot
  {
    uint64_t id;
    Handle entry;
  };
  std::vector<IdSlot>::iterator slotOf(uint64_t id);
  std::vector<IdSlot>::const_iterator slotOf(uint64_t id) const;
  void compactIfSparse();

  mutable std::mutex m_lock;
  std::vector<IdSlot> m_byId;
  size_t m_emptySlots = 0;
  struct AddressOfEntry
  {
    uint64_t operator()(const Handle& entry) const;
  };
  HxSrRndAddressTable<Handle, AddressOfEntry> m_byAddress;
  std::atomic<uint64_t> m_generation{1};
};

// The streams lent to the device: each lend holds the container's registry entry until the
// matching give-back, so a stream the device still reads outlives the metafile's deletion.
class HxSrRndLentStreams
{
public:
  void lend(const HxSrRndContainerRegistry::Handle& entry);
  // Answers false for a container that is not lent (nothing changes then).
  bool giveBack(const HxSrVisMetafileContainer* container);
  size_t numLent() const;

private:
  mutable std::mutex m_lock;
  std::unordered_multimap<const HxSrVisMetafileContainer*, HxSrRndContainerRegistry::Handle> m_lent;
};

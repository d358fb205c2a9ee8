// The locked registry of live metafile containers.
#include "ids/HxSrRndContainerRegistry.h"

#include "format/HxSrVisFlatMetafileContainer.h"

#include <algorithm>

// Keeps two views of the same entries under one mutex: an array sorted by id and a table keyed by
// container address. An entry holds one reference on its container and is itself counted by
// handles, so a lookup copies a handle under the lock and the container then outlives its removal.
// Changes bump the generation while the lock is held, and the entries they take out are dropped
// once it is free. Streams made by the scene graph sit in the address table alone. The map of lent
// streams has its own lock and pins entries until they are given back.
HxSrRndContainerRegistry::Entry::Entry(uint64_t metafileId, HxSrVisMetafileContainer* metafile,
                                       const HxGeExtents3d& box)
    : id(metafileId), container(metafile), extents(box)
{
  if (container)
    HxSrVisMfContainerRelease::addRef(container);
}

HxSrRndContainerRegistry::Entry::~Entry()
{
  if (container)
    HxSrVisMfContainerRelease::release(container);
}

void HxSrRndContainerRegistry::Handle::reset()
{
  Entry* dropped = m_entry;
  m_entry = nullptr;
  // Whichever thread takes the count from 1 to 0 deletes the entry; acquire-release order makes
  // the other threads' earlier use of it visible before the destructor runs.
  if (dropped && dropped->m_handles.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete dropped;
}

void HxSrVisMfContainerRelease::addRef(HxSrVisMetafileContainer* container)
{
  container->addRef();
}

void HxSrVisMfContainerRelease::release(HxSrVisMetafileContainer* container)
{
  container->release();
}

namespace {
uint64_t addressOf(const HxSrVisMetafileContainer* container)
{
  return reinterpret_cast<uintptr_t>(container);
}

// Searches empty slots too: a removed id keeps its place, so the array stays sorted by unique ids
// and the binary search holds.
template <typename Slots>
auto lowerSlot(Slots& slots, uint64_t id)
{
  return std::lower_bound(slots.begin(), slots.end(), id,
                          [](const auto& slot, uint64_t wanted) { return slot.id < wanted; });
}
} // namespace

uint64_t HxSrRndContainerRegistry::AddressOfEntry::operator()(const Handle& entry) const
{
  return addressOf(entry->container);
}

std::vector<HxSrRndContainerRegistry::IdSlot>::iterator HxSrRndContainerRegistry::slotOf(uint64_t id)
{
  auto at = lowerSlot(m_byId, id);
  // An id whose slot has been emptied counts as unknown, just like an id without a slot.
  return at != m_byId.end() && at->id == id && at->entry ? at : m_byId.end();
}

std::vector<HxSrRndContainerRegistry::IdSlot>::const_iterator HxSrRndContainerRegistry::slotOf(uint64_t id) const
{
  auto at = lowerSlot(m_byId, id);
  return at != m_byId.end() && at->id == id && at->entry ? at : m_byId.end();
}

// Needs the lock held, and invalidates iterators into m_byId. Of 10 slots, 5 empty ones are left
// alone; a sixth triggers the erase, which keeps the 4 live ones in id order.
void HxSrRndContainerRegistry::compactIfSparse()
{
  if (m_emptySlots <= m_byId.size() / 2)
    return;
  m_byId.erase(std::remove_if(m_byId.begin(), m_byId.end(), [](const IdSlot& slot) { return !slot.entry; }),
               m_byId.end());
  m_emptySlots = 0;
  if (m_byId.capacity() > 4 * m_byId.size())
    m_byId.shrink_to_fit();
}

HxSrRndContainerRegistry::Handle HxSrRndContainerRegistry::add(uint64_t id, HxSrVisMetafileContainer* container,
                                                               const HxGeExtents3d& extents)
{
  Handle entry = Handle(new Entry(id, container, extents));
  std::lock_guard<std::mutex> guard(m_lock);
  // Bumped inside the lock: a reader that sees the new count and then looks an address up waits
  // for this change to finish, so it cannot pair the new count with an old answer.
  m_generation.fetch_add(1, std::memory_order_acq_rel);
  Handle replaced;
  if (m_byId.empty() || m_byId.back().id < id) {
    m_byId.push_back(IdSlot{id, entry});
  } else {
    auto at = lowerSlot(m_byId, id);
    if (at != m_byId.end() && at->id == id) {
      replaced = std::move(at->entry);
      // The id was removed earlier and its slot is still there; filling it again takes one off the
      // count that size() subtracts.
      if (!replaced)
        --m_emptySlots;
      at->entry = entry;
    } else {
      m_byId.insert(at, IdSlot{id, entry});
    }
  }
  // The old and the new entry may share one container and so one address; matching by handle takes
  // out the old entry and no other.
  if (replaced)
    m_byAddress.take(addressOf(replaced->container), [&](const Handle& held) { return held == replaced; });
  m_byAddress.insert(std::move(entry));
  return replaced;
}

HxSrRndContainerRegistry::Handle HxSrRndContainerRegistry::remove(uint64_t id)
{
  std::lock_guard<std::mutex> guard(m_lock);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
  auto it = slotOf(id);
  if (it == m_byId.end())
    return Handle();
  // Moved out before compactIfSparse, which may erase the slot and leave the iterator dangling.
  Handle removed = std::move(it->entry);
  ++m_emptySlots;
  compactIfSparse();
  m_byAddress.take(addressOf(removed->container), [&](const Handle& held) { return held == removed; });
  return removed;
}

bool HxSrRndContainerRegistry::addStream(HxSrVisMetafileContainer* stream)
{
  if (!stream)
    return false;
  // Declared before the guard and so destroyed after it: when the stream is refused, its reference
  // is given up with the lock free.
  Handle entry = Handle(new Entry(kMadeStreamId, stream, HxGeExtents3d()));
  std::lock_guard<std::mutex> guard(m_lock);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
  if (m_byAddress.find(addressOf(stream)))
    return false;
  m_byAddress.insert(std::move(entry));
  return true;
}

bool HxSrRndContainerRegistry::removeStream(const HxSrVisMetafileContainer* stream)
{
  Handle removed;
  std::lock_guard<std::mutex> guard(m_lock);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
  // The match on the id leaves a container registered under a metafile id in place, even at the
  // same address.
  removed = m_byAddress.take(addressOf(stream), [](const Handle& held) { return held->id == kMadeStreamId; });
  return bool(removed);
}

void HxSrRndContainerRegistry::clear()
{
  // Both outlive the inner scope, so the containers are released after the lock is gone and other
  // threads wait only for two swaps.
  std::vector<IdSlot> dropped;
  decltype(m_byAddress) droppedAddresses;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_generation.fetch_add(1, std::memory_order_acq_rel);
    dropped.swap(m_byId);
    m_emptySlots = 0;
    std::swap(droppedAddresses, m_byAddress);
  }
}

HxSrRndContainerRegistry::Handle HxSrRndContainerRegistry::byId(uint64_t id) const
{
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = slotOf(id);
  return it == m_byId.end() ? Handle() : it->entry;
}

HxSrRndContainerRegistry::Handle HxSrRndContainerRegistry::byAddress(uint64_t address) const
{
  // An entry with a null container is indexed under address 0; answering here keeps it from ever
  // being found.
  if (!address)
    return Handle();
  std::lock_guard<std::mutex> guard(m_lock);
  const Handle* entry = m_byAddress.find(address);
  return entry ? *entry : Handle();
}

size_t HxSrRndContainerRegistry::size() const
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_byId.size() - m_emptySlots;
}

void HxSrRndContainerRegistry::forEach(const std::function<void(const Entry&)>& visit) const
{
  std::lock_guard<std::mutex> guard(m_lock);
  for (const IdSlot& slot : m_byId)
    if (slot.entry)
      visit(*slot.entry);
}

void HxSrRndContainerRegistry::forEachWithMadeStreams(const std::function<void(const Entry&)>& visit) const
{
  // Walks the ids itself, since calling forEach would lock the same non-recursive mutex twice.
  std::lock_guard<std::mutex> guard(m_lock);
  for (const IdSlot& slot : m_byId)
    if (slot.entry)
      visit(*slot.entry);
  m_byAddress.forEach([&](const Handle& entry) {
    if (entry->id == kMadeStreamId)
      visit(*entry);
  });
}

void HxSrRndLentStreams::lend(const HxSrRndContainerRegistry::Handle& entry)
{
  std::lock_guard<std::mutex> guard(m_lock);
  // The handle must not be empty. A container lent twice gets two records and needs two
  // give-backs.
  m_lent.emplace(entry->container, entry);
}

bool HxSrRndLentStreams::giveBack(const HxSrVisMetafileContainer* container)
{
  HxSrRndContainerRegistry::Handle released;
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_lent.find(container);
  if (it == m_lent.end())
    return false;
  released = std::move(it->second);
  m_lent.erase(it);
  released->lendCount.fetch_sub(1);
  return true;
}

size_t HxSrRndLentStreams::numLent() const
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_lent.size();
}

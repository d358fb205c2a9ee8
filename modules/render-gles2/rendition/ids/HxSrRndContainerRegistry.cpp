// The locked registry of live metafile containers.
#include "ids/HxSrRndContainerRegistry.h"

#include "format/HxSrVisFlatMetafileContainer.h"

HxSrRndContainerRegistry::Entry::Entry(uint64_t metafileId, HxSrVisMetafileContainer* metafile,
                                       const HxGeExtents3d& box)
    : id(metafileId), container(metafile), extents(box) {
  if (container)
    HxSrVisMfContainerRelease::addRef(container);
}

HxSrRndContainerRegistry::Entry::~Entry() {
  if (container)
    HxSrVisMfContainerRelease::release(container);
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
uint64_t addressOf(const HxSrVisMetafileContainer* container) { return reinterpret_cast<uintptr_t>(container); }
}  // namespace

HxSrRndContainerRegistry::Handle HxSrRndContainerRegistry::add(uint64_t id, HxSrVisMetafileContainer* container,
                                                               const HxGeExtents3d& extents) {
  Handle entry = std::make_shared<Entry>(id, container, extents);
  std::lock_guard<std::mutex> guard(m_lock);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
  Handle& slot = m_byId[id];
  Handle replaced = std::move(slot);
  slot = entry;
  if (replaced) {
    auto range = m_byAddress.equal_range(addressOf(replaced->container));
    for (auto it = range.first; it != range.second; ++it)
      if (it->second == replaced) {
        m_byAddress.erase(it);
        break;
      }
  }
  m_byAddress.emplace(addressOf(container), entry);
  return replaced;
}

HxSrRndContainerRegistry::Handle HxSrRndContainerRegistry::remove(uint64_t id) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
  auto it = m_byId.find(id);
  if (it == m_byId.end()) return Handle();
  Handle removed = std::move(it->second);
  m_byId.erase(it);
  auto range = m_byAddress.equal_range(addressOf(removed->container));
  for (auto at = range.first; at != range.second; ++at)
    if (at->second == removed) {
      m_byAddress.erase(at);
      break;
    }
  return removed;
}

bool HxSrRndContainerRegistry::addStream(HxSrVisMetafileContainer* stream) {
  if (!stream) return false;
  Handle entry = std::make_shared<Entry>(kMadeStreamId, stream, HxGeExtents3d());
  std::lock_guard<std::mutex> guard(m_lock);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
  if (m_byAddress.count(addressOf(stream))) return false;
  m_byAddress.emplace(addressOf(stream), std::move(entry));
  return true;
}

bool HxSrRndContainerRegistry::removeStream(const HxSrVisMetafileContainer* stream) {
  Handle removed;
  std::lock_guard<std::mutex> guard(m_lock);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
  auto range = m_byAddress.equal_range(addressOf(stream));
  for (auto it = range.first; it != range.second; ++it)
    if (it->second->id == kMadeStreamId) {
      removed = std::move(it->second);
      m_byAddress.erase(it);
      return true;
    }
  return false;
}

void HxSrRndContainerRegistry::clear() {
  std::map<uint64_t, Handle> dropped;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_generation.fetch_add(1, std::memory_order_acq_rel);
    dropped.swap(m_byId);
    m_byAddress.clear();
  }
}

HxSrRndContainerRegistry::Handle HxSrRndContainerRegistry::byId(uint64_t id) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_byId.find(id);
  return it == m_byId.end() ? Handle() : it->second;
}

HxSrRndContainerRegistry::Handle HxSrRndContainerRegistry::byAddress(uint64_t address) const {
  if (!address) return Handle();
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_byAddress.find(address);
  return it == m_byAddress.end() ? Handle() : it->second;
}

size_t HxSrRndContainerRegistry::size() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_byId.size();
}

void HxSrRndContainerRegistry::forEach(const std::function<void(const Entry&)>& visit) const {
  std::lock_guard<std::mutex> guard(m_lock);
  for (const auto& [id, entry] : m_byId) visit(*entry);
}

void HxSrRndContainerRegistry::forEachWithMadeStreams(const std::function<void(const Entry&)>& visit) const {
  std::lock_guard<std::mutex> guard(m_lock);
  for (const auto& [id, entry] : m_byId) visit(*entry);
  for (const auto& [address, entry] : m_byAddress)
    if (entry->id == kMadeStreamId) visit(*entry);
}

void HxSrRndLentStreams::lend(const HxSrRndContainerRegistry::Handle& entry) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_lent.emplace(entry->container, entry);
}

bool HxSrRndLentStreams::giveBack(const HxSrVisMetafileContainer* container) {
  HxSrRndContainerRegistry::Handle released;
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_lent.find(container);
  if (it == m_lent.end()) return false;
  released = std::move(it->second);
  m_lent.erase(it);
  released->lendCount.fetch_sub(1);
  return true;
}

size_t HxSrRndLentStreams::numLent() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_lent.size();
}

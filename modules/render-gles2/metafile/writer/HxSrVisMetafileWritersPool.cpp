#include "writer/HxSrVisMetafileWritersPool.h"

#include <algorithm>

HxSrVisMetafileWritersPool::HxSrVisMetafileWritersPool(HxSrVisMtContext* context, uint32_t limit)
    : m_lock(context, kLockId) {
  if (limit >= 2) m_settings = uint16_t(limit & 0x3FFF);
  m_free.emplace_back();
  m_config = m_free.back().get();
  m_count = 1;
}

HxSrVisMetafileWritersPool::~HxSrVisMetafileWritersPool() { clear(true); }

HxSrVisMetafileWriter* HxSrVisMetafileWritersPool::allocWriter() const {
  auto writer = std::make_unique<HxSrVisMetafileWriter>();
  m_config->copySettings(*writer, true, true);
  return writer.release();
}

HxSrVisMetafileWriter* HxSrVisMetafileWritersPool::take() {
  HxSrVisAutoLock guard(m_lock);
  if (!m_free.empty()) {
    m_busy.splice(m_busy.end(), m_free, m_free.begin());
    return m_busy.back().get();
  }
  HxSrVisMetafileWriter* writer = allocWriter();
  if (m_count >= limit())
    return writer; // untracked: the pool is full
  m_busy.emplace_back(writer);
  ++m_count;
  return m_busy.back().get();
}

void HxSrVisMetafileWritersPool::give(HxSrVisMetafileWriter* writer) {
  HxSrVisAutoLock guard(m_lock);
  auto it = std::find_if(m_busy.begin(), m_busy.end(),
                         [&](const auto& w) { return w.get() == writer; });
  if (it != m_busy.end()) {
    m_free.splice(m_free.end(), m_busy, it);
    return;
  }
  if (m_count >= limit()) {
    delete writer;
    return;
  }
  // Adopted; a null writer is replaced by a new one with default settings.
  m_free.emplace_back(writer);
  ++m_count;
}

bool HxSrVisMetafileWritersPool::isBusy(const HxSrVisMetafileWriter* writer) const {
  return std::any_of(m_busy.begin(), m_busy.end(), [&](const auto& w) { return w.get() == writer; });
}

void HxSrVisMetafileWritersPool::resetLimit(uint32_t limit) {
  limit = std::max(limit, 1u);
  if (limit < this->limit()) {
    for (auto it = m_free.begin(); it != m_free.end() && m_count > limit;) {
      if (it->get() == m_config) {
        ++it;
        continue;
      }
      it = m_free.erase(it);
      --m_count;
    }
  }
  m_settings = uint16_t((m_settings & 0xC000) | (limit & 0x3FFF));
}

void HxSrVisMetafileWritersPool::clear(bool all) {
  for (auto it = m_free.begin(); it != m_free.end();) {
    if (!all && it->get() == m_config) {
      ++it;
      continue;
    }
    it = m_free.erase(it);
    --m_count;
  }
  if (!all) return;
  m_count = uint16_t(m_count - m_busy.size());
  m_busy.clear();
  m_config = nullptr;
}

void HxSrVisMetafileWritersPool::copyConfig(HxSrVisMetafileWriter* writer) const {
  if (writer && writer != m_config) m_config->copySettings(*writer, true, true);
}

void HxSrVisMetafileWritersPool::acceptWriterConfiguration() {
  for (auto& w : m_free) copyConfig(w.get());
  for (auto& w : m_busy) copyConfig(w.get());
}

uint64_t HxSrVisMetafileWritersPool::cacheSize(bool countBusy, bool countFree) const {
  HxSrVisAutoLock guard(m_lock);
  uint64_t bytes = 0;
  if (countBusy)
    for (auto& w : m_busy)
      bytes += w.get()->cacheSize(true, countFree);
  if (countFree)
    for (auto& w : m_free)
      bytes += w.get()->cacheSize(countBusy, true);
  return bytes;
}

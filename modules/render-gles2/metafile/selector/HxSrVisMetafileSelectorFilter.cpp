/*
 * Maintains the chain of filters and the merged masks that let a replay skip hooks no filter
 * declares. Filters are linked in push order through their own next fields, and adding or removing
 * one brings the callback and skipper masks up to date. The fill helpers read the algorithm shared
 * through the manager, so a filter outside a chain gets plain defaults.
 */
#include "selector/HxSrVisMetafileSelectorFilter.h"

HxSrVisMetafileSelectorFilter::FilterContext* HxSrVisMetafileSelectorFilter::filterContext() const {
  return manager ? &manager->context() : nullptr;
}

uint32_t HxSrVisMetafileSelectorFilter::getFillAlgo() const {
  if (!manager || !(manager->rewriteOptions() & 1)) return 0x40;
  switch (manager->context().fillAlgo & 0x1F) {
    case 9: return 0x49;
    case 17: return 0x51;
    case 10: return 0x4A;
    case 18: return 0x52;
    default: return 0x40;
  }
}

// Traced for n = 5: algorithm 9 gives 8, 17 gives 10, 10 and 18 give 9. The subtraction is
// unsigned, so n must be at least 1 for 9 and at least 2 for 10 and 18.
uint32_t HxSrVisMetafileSelectorFilter::calcCountByInsAlgo(uint32_t n) const {
  if (!manager || !(manager->rewriteOptions() & 1)) return n;
  switch (manager->context().fillAlgo & 0x1F) {
    case 9: return 2 * n - 2;
    case 17: return 2 * n;
    case 10: case 18: return 3 * n - 6;
    default: return n;
  }
}

void HxSrVisMetafileSelectorFilterManager::push(HxSrVisMetafileSelectorFilter* filter) {
  if (!filter) return;
  filter->next = nullptr;
  filter->manager = this;
  if (m_last) m_last->next = filter; else m_first = filter;
  m_last = filter;
  m_callbacks |= filter->supportedCallbacks();
  skipper.properties |= filter->skipper.properties;
  skipper.shadings |= filter->skipper.shadings;
  skipper.attributes |= filter->skipper.attributes;
  m_options |= filter->rewriteOptions();
}

HxSrVisMetafileSelectorFilter* HxSrVisMetafileSelectorFilterManager::pop() {
  if (!m_last) return nullptr;
  HxSrVisMetafileSelectorFilter* popped = m_last;
  HxSrVisMetafileSelectorFilter* before = nullptr;
  // There are no back links, so the new last filter is found from the front.
  for (HxSrVisMetafileSelectorFilter* f = m_first; f != popped; f = f->next) before = f;
  if (before) before->next = nullptr; else m_first = nullptr;
  m_last = before;
  popped->manager = nullptr;
  updateFlags();  // the options keep the bits of every filter pushed so far
  return popped;
}

void HxSrVisMetafileSelectorFilterManager::updateFlags() {
  m_callbacks = 0;
  skipper = HxSkVisStateSkipper();
  for (HxSrVisMetafileSelectorFilter* f = m_first; f; f = f->next) {
    m_callbacks |= f->supportedCallbacks();
    skipper.properties |= f->skipper.properties;
    skipper.shadings |= f->skipper.shadings;
    skipper.attributes |= f->skipper.attributes;
  }
}

#include "format/HxSrVisFlatMetafileContainer.h"

#include <memory>

#include "format/HxMetafileContainerIO.h"
#include "format/SrVisError.h"

HxSrVisFlatMetafileContainer::~HxSrVisFlatMetafileContainer() { clearSrVisFlatContainer(); }

void HxSrVisFlatMetafileContainer::optimizeMemory(uint32_t size) {
  HxFlatMetafileContainer::optimizeMemory(size);
  if (m_arrays.empty())
    std::vector<HxSrVisArrayWrapper>().swap(m_arrays);
  else
    m_arrays.shrink_to_fit();
  for (HxSrVisArrayWrapper& a : m_arrays) a.optimizeArray();
}

HxBaseMetafileContainerReader* HxSrVisFlatMetafileContainer::createReader() const {
  return new HxSrVisFlatMetafileContainerReader();
}

HxBaseMetafileContainerWriter* HxSrVisFlatMetafileContainer::createWriter() const {
  return new HxSrVisFlatMetafileContainerWriter();
}

HxBaseMetafileContainer* HxSrVisFlatMetafileContainer::createMe() const {
  return new HxSrVisFlatMetafileContainer();
}

HxBaseMetafileContainer* HxSrVisFlatMetafileContainer::clone(const Gap* gaps) const {
  std::unique_ptr<HxBaseMetafileContainer> result(createMe());
  auto& copy = static_cast<HxSrVisFlatMetafileContainer&>(*result);
  copyStreamInto(copy, gaps);
  copy.m_arrays = arrayList();  // deep copies, without spare capacity
  return result.release();
}

const HxSrVisArrayWrapper& HxSrVisFlatMetafileContainer::array(uint32_t position) const {
  if (position >= arrayList().size()) hxSrVisFailIndex();
  return arrayList()[position];
}

HxSrVisArrayWrapper& HxSrVisFlatMetafileContainer::array(uint32_t position) {
  if (position >= arrayList().size()) hxSrVisFailIndex();
  return arrayList()[position];
}

uint32_t HxSrVisFlatMetafileContainer::appendArray() {
  m_arrays.emplace_back();
  return uint32_t(m_arrays.size() - 1);
}

uint32_t HxSrVisFlatMetafileContainer::appendArray(HxSrVisArrayWrapper&& array) {
  m_arrays.push_back(std::move(array));
  return uint32_t(m_arrays.size() - 1);
}

void HxSrVisFlatMetafileContainer::truncateArrays(uint32_t count) {
  if (count < m_arrays.size()) m_arrays.resize(count);
}

void HxSrVisFlatMetafileContainer::clearSrVisFlatContainer() {
  std::vector<HxSrVisArrayWrapper>().swap(m_arrays);
}

HxBaseMetafileContainer* HxSrVisMetafileContainer::createMe() const {
  return new HxSrVisMetafileContainer();
}

HxBaseMetafileContainer* HxSrVisMetafileContainer::clone(const Gap* gaps) const {
  // The stream and the display flags; the array list is not carried along.
  std::unique_ptr<HxBaseMetafileContainer> result(createMe());
  auto& copy = static_cast<HxSrVisMetafileContainer&>(*result);
  copyStreamInto(copy, gaps);
  copy.m_displayFlags = m_displayFlags;
  copy.m_depthStep = m_depthStep;
  return result.release();
}

void HxSrVisMetafileContainer::release() {
  uint32_t count = m_refCount.load(std::memory_order_relaxed);
  do {
    if (count == 0) return;
  } while (!m_refCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel,
                                             std::memory_order_relaxed));
  if (count == 1) selfRelease();
}

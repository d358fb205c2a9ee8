#pragma once
// The render module's containers: a record stream plus the typed arrays its records
// refer to by position.

#include <atomic>
#include <cstdint>
#include <vector>

#include "format/HxFlatMetafileContainer.h"
#include "format/HxSrVisArrayWrapper.h"

class HxSrVisFlatMetafileContainer : public HxFlatMetafileContainer {
 public:
  ~HxSrVisFlatMetafileContainer() override;

  void optimizeMemory(uint32_t size) override;
  HxBaseMetafileContainerReader* createReader() const override;
  HxBaseMetafileContainerWriter* createWriter() const override;
  HxBaseMetafileContainer* createMe() const override;
  HxBaseMetafileContainer* clone(const Gap* gaps) const override;

  uint32_t numArrays() const { return uint32_t(m_arrays.size()); }
  // The array at a record's position; a position outside the list throws HxError.
  const HxSrVisArrayWrapper& array(uint32_t position) const;
  HxSrVisArrayWrapper& array(uint32_t position);
  // Appends an empty array and returns its position.
  uint32_t appendArray();
  uint32_t appendArray(HxSrVisArrayWrapper&& array);
  const std::vector<HxSrVisArrayWrapper>& arrays() const { return m_arrays; }

  // Drops the arrays from the given position on.
  void truncateArrays(uint32_t count);
  // Frees every array and empties the list; the byte stream stays.
  void clearSrVisFlatContainer();

 private:
  std::vector<HxSrVisArrayWrapper> m_arrays;
};

class HxSrVisMetafileContainer : public HxSrVisFlatMetafileContainer {
 public:
  HxBaseMetafileContainer* createMe() const override;
  HxBaseMetafileContainer* clone(const Gap* gaps) const override;

  uint16_t displayFlags() const { return m_displayFlags; }
  void setDisplayFlags(uint16_t flags) { m_displayFlags = flags; }

  // One atomic word: the scene graph's worker threads take and drop references on the
  // same container as the rendition's thread.
  void addRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; the holder of the last one frees the container. Releasing a
  // container that holds no reference does nothing.
  void release();
  uint32_t refCount() const { return m_refCount.load(std::memory_order_acquire); }
  void selfRelease() { delete this; }
  HxSrVisMetafileContainer* metafileContainer() { return this; }

  void* attachments() const { return m_attachments; }
  void setAttachments(void* head) { m_attachments = head; }

 private:
  uint16_t m_displayFlags = 0;
  std::atomic<uint32_t> m_refCount{0};
  void* m_attachments = nullptr;
};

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

  uint32_t numArrays() const { return uint32_t(arrayList().size()); }
  // The array at a record's position; a position outside the list throws HxError.
  const HxSrVisArrayWrapper& array(uint32_t position) const;
  HxSrVisArrayWrapper& array(uint32_t position);
  // Appends an empty array and returns its position.
  uint32_t appendArray();
  uint32_t appendArray(HxSrVisArrayWrapper&& array);
  const std::vector<HxSrVisArrayWrapper>& arrays() const { return arrayList(); }

  // Drops the arrays from the given position on.
  void truncateArrays(uint32_t count);
  // Frees every array and empties the list; the byte stream stays.
  void clearSrVisFlatContainer();

 protected:
  // Reads go to the lender's arrays instead of this container's own while one is set;
  // the lender must outlive the loan.
  void lendArraysFrom(HxSrVisFlatMetafileContainer* lender) { m_lender = lender; }

 private:
  const std::vector<HxSrVisArrayWrapper>& arrayList() const { return m_lender ? m_lender->m_arrays : m_arrays; }
  std::vector<HxSrVisArrayWrapper>& arrayList() { return m_lender ? m_lender->m_arrays : m_arrays; }

  std::vector<HxSrVisArrayWrapper> m_arrays;
  HxSrVisFlatMetafileContainer* m_lender = nullptr;
};

class HxSrVisMetafileContainer : public HxSrVisFlatMetafileContainer {
 public:
  HxBaseMetafileContainer* createMe() const override;
  HxBaseMetafileContainer* clone(const Gap* gaps) const override;

  uint16_t displayFlags() const { return m_displayFlags; }
  void setDisplayFlags(uint16_t flags) { m_displayFlags = flags; }
  // The depth step its faces are drawn at where products are stepped apart, -1 where the
  // rendition picks one.
  int8_t depthStep() const { return m_depthStep; }
  void setDepthStep(int8_t step) { m_depthStep = step; }

  // One atomic word: the scene graph's worker threads take and drop references on the
  // same container as the rendition's thread.
  void addRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; the holder of the last one frees the container. Releasing a
  // container that holds no reference does nothing.
  void release();
  uint32_t refCount() const { return m_refCount.load(std::memory_order_acquire); }
  // Ends the container once its last reference is gone; pooled containers go back to
  // their pool instead.
  virtual void selfRelease() { delete this; }
  // The container whose data this one plays: itself, unless it shows another's data.
  virtual HxSrVisMetafileContainer* selfRenderStream() { return this; }
  HxSrVisMetafileContainer* metafileContainer() { return this; }

  void* attachments() const { return m_attachments; }
  void setAttachments(void* head) { m_attachments = head; }

 private:
  uint16_t m_displayFlags = 0;
  int8_t m_depthStep = -1;
  std::atomic<uint32_t> m_refCount{0};
  void* m_attachments = nullptr;
};

#pragma once
// Plays texts (mode bit 0) and nested metafiles with their transforms (mode bit 1)
// inline, their geometry transformed into place by the inherited transform filter.

#include "kit/HxVector.h"
#include "selector/HxSrVisMSTransformFilter.h"

class HxSrVisMSExplodeFilter : public HxSrVisMSTransformFilter {
 public:
  enum Mode : uint32_t { kTexts = 1, kNestedMetafiles = 2 };
  explicit HxSrVisMSExplodeFilter(uint32_t mode) : m_mode(mode) {}

  uint32_t supportedCallbacks() const override { return kPreprocessSetArray | kTransforms | kTextTransform; }
  void processMetafileTransform(const HxGeMatrix3d* matrix, uint32_t& value, bool fromText) override;
  void processTtfTextTransform(HxGeMatrix3d& matrix, double* direction) override;
  void processNestedMetafile(const uint64_t* id, HxSrVisMetafileWriter& writer, uint32_t& value) override;
  void beginPropcessing() override;
  size_t depth() const { return m_stack.size(); }

 private:
  HxVector<HxGeMatrix3d> m_stack;
  uint32_t m_mode;
};

/*
 * Declares a selector filter that steps through a caller's list of depths, one per source, as the
 * selector reports each source finished.
 */
#pragma once
// Gives every vertex of the k-th joined source the depth value values[k].

#include "selector/HxSrVisMetafileSelectorFilter.h"

class HxSrVisMSDepthFilter : public HxSrVisMetafileSelectorFilter {
 public:
  // The array is borrowed: it must outlive the filter's use and hold a value for each source
  // joined.
  explicit HxSrVisMSDepthFilter(const double* values) : m_values(values) {}
  uint32_t supportedCallbacks() const override { return kEnableArray | kSetArray; }
  void postprocessEnableArray(SelectorArrays& arrays, uint32_t& packFlags) override;
  void postprocessSetArray(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                           HxSrVisWrPackageEntry* entry) override;
  void postprocessSetArrayPart(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                               HxSrVisWrPackageEntry* entry, uint32_t n, uint32_t first) override;
  void beginPropcessing() override { m_index = 0; }
  // Runs after each source, so the second one reads values[1]; after the last, the index stands
  // one past the values used.
  void postprocessNextMetafile() override { ++m_index; }

 private:
  const double* m_values;
  uint32_t m_index = 0;
};

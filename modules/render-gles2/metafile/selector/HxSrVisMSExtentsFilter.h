#pragma once
// Collects the extents of the vertices a replay writes, as the transform filters before
// it in the chain left them.

#include "insertion/HxSrVisWrValueTypes.h"
#include "selector/HxSrVisMetafileSelectorFilter.h"

class HxSrVisMSExtentsFilter : public HxSrVisMetafileSelectorFilter {
 public:
  uint32_t supportedCallbacks() const override { return kSetArray; }
  void postprocessSetArray(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                           HxSrVisWrPackageEntry* entry) override;
  void postprocessSetArrayPart(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                               HxSrVisWrPackageEntry* entry, uint32_t n, uint32_t first) override;

  void setTransform(const HxGeMatrix3d& m);
  // The invalid box: minimum above maximum.
  void resetExtents();
  bool valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }

  HxGePoint3d min{1, 1, 1};
  HxGePoint3d max{-1, -1, -1};

 private:
  HxGeMatrix3d m_matrix = HxGeMatrix3d::kIdentity;
  bool m_identity = true;
};

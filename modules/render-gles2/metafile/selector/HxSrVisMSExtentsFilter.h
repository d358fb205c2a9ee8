#pragma once
// Collects the extents of the vertices a replay writes, as the transform filters before
// it in the chain left them.

#include "ge/HxGeExtents3d.h"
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
  void resetExtents() { m_extents = HxGeExtents3d(); }
  const HxGeExtents3d& extents() const { return m_extents; }

 private:
  HxGeExtents3d m_extents;
  HxGeMatrix3d m_matrix = HxGeMatrix3d::kIdentity;
  bool m_identity = true;
};

#pragma once
// Transforms the vertices and normals a replay writes: the enabled arrays are copied
// into the filter's buffers, transformed there, and the slots pointed at the copies.

#include <vector>

#include "insertion/HxSrVisWrValueTypes.h"
#include "selector/HxSrVisMetafileSelectorFilter.h"
#include "kit/HxVector.h"

class HxSrVisMSTransformFilter : public HxSrVisMetafileSelectorFilter {
 public:
  uint32_t supportedCallbacks() const override { return kPreprocessSetArray; }
  void preprocessSetArray(SelectorArrays& arrays, SelectorPreprocContext& context,
                          HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* entry) override;
  void preprocessSetArrayPart(SelectorArrays& arrays, SelectorPreprocContext& context,
                              HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* entry,
                              uint32_t, uint32_t) override {
    preprocessSetArray(arrays, context, writer, entry);
  }
  void beginPropcessing() override;

  void setMatrix(const HxGeMatrix3d& m);
  const HxGeMatrix3d& matrix() const { return m_matrix; }
  bool isIdentity() const { return m_identity; }

  // Transforms count scalars (triples) of points, or of normals keeping their length.
  template <class T>
  static void intXformVertex(const HxGeMatrix3d& m, const T* src, T* dst, uint32_t count);
  template <class T>
  static void intXformNormal(const HxGeMatrix3d& m, const T* src, T* dst, uint32_t count);

 protected:
  HxGeMatrix3d m_matrix = HxGeMatrix3d::kIdentity;
  bool m_identity = true;

 private:
  // Float and double buffers per slot; slots 0, 5, 6, 7 and 8 are used.
  HxVector<float> m_floats[SelectorArrays::kNumSlots];
  HxVector<double> m_doubles[SelectorArrays::kNumSlots];
};

#pragma once
// Lets strips, loops and fans of up to a limit of vertices merge into line and triangle
// list entries: the entry is asked for as a list and the vertex data is inserted with
// the strip's topology as source topology. Converted geometry carries shading 4.

#include "selector/HxSrVisMetafileSelectorFilter.h"

class HxSrVisMSStripsConvertionFilter : public HxSrVisMetafileSelectorFilter {
 public:
  uint32_t supportedCallbacks() const override { return kEnableArray | kSetupState | kAddIndexes; }
  uint32_t rewriteOptions() const override { return 1; }
  void postprocessEnableArray(SelectorArrays& arrays, uint32_t& packFlags) override;
  void preprocessAddIndexes(HxSrVisWrPackageEntry* entry, uint32_t n,
                            SelectorArrays::SelectorArray& indexes) override;
  void postprocessSetupState(const HxSrVisWrTraitsState& traits, HxSrVisMetafileWriter& writer,
                             HxSrVisWrPackageEntry* entry) override;

  // Switches conversion on for a primitive (HxSrVisGeomPrim) below a vertex count.
  void enable(uint32_t prim, uint32_t limit) {
    enabled[prim] = 1;
    limits[prim] = limit;
  }

  uint32_t enabled[7] = {};
  uint32_t limits[7] = {};
  uint32_t algorithm = 32;
  bool converted = false;

 private:
  void choose(uint32_t algorithm);
};

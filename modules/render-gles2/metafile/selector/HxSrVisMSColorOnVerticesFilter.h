/*
 * Declares a selector filter that takes the colour at state setup and writes it along with the
 * vertex arrays, into entries asked for with flag 0x40.
 */
#pragma once
// Turns the colour trait into per-vertex colours; its owner makes it skip the colour
// property and shading 0.

#include "insertion/HxSrVisColorRGBA.h"
#include "selector/HxSrVisMetafileSelectorFilter.h"

class HxSrVisMSColorOnVerticesFilter : public HxSrVisMetafileSelectorFilter {
 public:
  uint32_t supportedCallbacks() const override { return kEnableArray | kSetArray | kSetupState; }
  // Set whether or not the source has colours, so both kinds of source ask for this flag alike.
  void postprocessEnableArray(SelectorArrays&, uint32_t& packFlags) override { packFlags |= 0x40; }
  void postprocessSetupState(const HxSrVisWrTraitsState& traits, HxSrVisMetafileWriter& writer,
                             HxSrVisWrPackageEntry* entry) override;
  void postprocessSetArray(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                           HxSrVisWrPackageEntry* entry) override;
  void postprocessSetArrayPart(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                               HxSrVisWrPackageEntry* entry, uint32_t n, uint32_t first) override;

  // Opaque black until the first state setup replaces it.
  HxSrVisColorRGBA color{0, 0, 0, 255};
};

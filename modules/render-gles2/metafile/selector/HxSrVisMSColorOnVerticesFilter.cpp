/*
 * Repeats the colour trait as a colour for each vertex of geometry that brings no colours of its
 * own. State setup has to run before the arrays are written, because it stores the colour the
 * array step hands to the writer. The whole-array step only turns its scalar count into vertices
 * and passes on to the part step.
 */
#include "selector/HxSrVisMSColorOnVerticesFilter.h"

#include "writer/HxSrVisMetafileWriter.h"

void HxSrVisMSColorOnVerticesFilter::postprocessSetupState(const HxSrVisWrTraitsState& traits,
                                                           HxSrVisMetafileWriter& writer,
                                                           HxSrVisWrPackageEntry* entry) {
  writer.enableShading(entry, kShadingVertexColors);
  color = traits.color;
}

void HxSrVisMSColorOnVerticesFilter::postprocessSetArray(SelectorArrays& arrays,
                                                         HxSrVisMetafileWriter& writer,
                                                         HxSrVisWrPackageEntry* entry) {
  postprocessSetArrayPart(arrays, writer, entry, arrays.slot[kArrVertexes].count / 3, 0);
}

void HxSrVisMSColorOnVerticesFilter::postprocessSetArrayPart(SelectorArrays& arrays,
                                                             HxSrVisMetafileWriter& writer,
                                                             HxSrVisWrPackageEntry* entry, uint32_t n,
                                                             uint32_t) {
  // A source with its own colours keeps them; the trait colour only fills an empty slot.
  if (arrays.slot[kArrColors].data) return;
  const int32_t* noIds = nullptr;
  writer.addColors(entry, calcCountByInsAlgo(n), &color, HxSrVisColorRGBA::kRGBA, 255, noIds, 0x40);
}

/*
 * Decides for each draw whether a strip, loop or fan is stored as a list, and records the decision
 * as an insertion algorithm. The array and index steps choose the algorithm; state setup then
 * reads it to set shading 4, so it must come after them.
 */
#include "selector/HxSrVisMSStripsConvertionFilter.h"

#include "writer/HxSrVisMetafileWriter.h"

namespace {

// Primitive index of a pack-flag topology code, or -1.
int32_t primitiveOf(uint32_t flags) {
  // The low five bits hold the topology; other pack flags do not affect the result.
  switch (flags & 0x1F) {
    case 3: return 0;
    case 1: return 1;
    case 17: return 2;
    case 9: return 3;
    case 2: return 4;
    case 10: return 5;
    case 18: return 6;
    default: return -1;
  }
}

// Values bit plus the source topology of a strip, loop or fan (and of lists).
const uint32_t kAlgorithm[7] = {32, 32, 0x31, 0x29, 0x20, 0x2A, 0x32};

}  // namespace

void HxSrVisMSStripsConvertionFilter::choose(uint32_t value) {
  algorithm = value;
  // The selector's fillAlgo reads its answer from the filter context, so the choice is stored
  // there as well as in the filter.
  if (FilterContext* c = filterContext()) c->fillAlgo = value;
}

void HxSrVisMSStripsConvertionFilter::postprocessEnableArray(SelectorArrays& arrays, uint32_t& flags) {
  const int32_t m = primitiveOf(flags);
  const FilterContext* c = filterContext();
  // The context's count wins when it is not zero; otherwise the vertices are counted from the
  // position scalars.
  const uint32_t count = (c && c->count) ? c->count : arrays.slot[0].count / 3;
  uint32_t value = 32;
  if (m >= 0 && enabled[m] && count < limits[m]) {
    // Clearing these bits turns a strip, loop or fan code into its list code: 10 and 18 both
    // become 2, 9 and 17 become 1.
    flags &= ~0x18u;
    if (!(flags & 0x20) && m >= 2) value = kAlgorithm[m];
  }
  choose(value);
}

void HxSrVisMSStripsConvertionFilter::preprocessAddIndexes(HxSrVisWrPackageEntry* entry, uint32_t n,
                                                           SelectorArrays::SelectorArray&) {
  const int32_t m = entry ? primitiveOf(entry->packFlags) : -1;
  // Here the limit is compared with the number of indexes, not of vertices.
  choose(m >= 2 && enabled[m] && n < limits[m] ? kAlgorithm[m] : 32);
}

void HxSrVisMSStripsConvertionFilter::postprocessSetupState(const HxSrVisWrTraitsState& traits,
                                                            HxSrVisMetafileWriter& writer,
                                                            HxSrVisWrPackageEntry* entry) {
  const bool before = converted;
  // Stays true once any draw was converted, so that a later plain draw knows shading 4 may still
  // be on.
  converted = converted || algorithm != 32;
  constexpr HxSrVisShading kShading = HxSrVisShading(4);
  if (algorithm != 32) {
    writer.enableShading(entry, kShading);
  } else if (traits.holdsSwitch(24 + kShading)) {
    // Unconverted geometry follows the source's own switch when the traits hold one.
    if (traits.switchEnabled(24 + kShading)) writer.enableShading(entry, kShading);
    else writer.disableShading(entry, kShading);
  } else if (before) {
    writer.disableShading(entry, kShading);
  }
}

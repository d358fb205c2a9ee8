#pragma once
// The selector's array slots, one per record array type 0 to 10: where the data of an
// enabled array lies (a source container's array, a filter's buffer or the current
// record), its scalar count and its scalar size code.

#include <cstdint>

struct SelectorArrays {
  static constexpr uint32_t kNumSlots = 11;

  struct SelectorArray {
    const void* data = nullptr;  // null: disabled
    uint32_t count = 0;          // scalars
    uint32_t sizeCode = 0;       // log2 of the scalar size: 0 byte, 1 16-bit, 2 float, 3 double
  };

  SelectorArray slot[kNumSlots];

  // Scalars per element of a slot's array.
  static uint32_t components(uint32_t slot) {
    static const uint8_t kComponents[kNumSlots] = {3, 4, 2, 2, 2, 3, 3, 3, 3, 1, 2};
    return kComponents[slot];
  }
  void clear() {
    for (SelectorArray& s : slot) s = SelectorArray();
  }
};

// Slots already transformed during one setArrays call, and slots not to transform again.
struct SelectorPreprocContext {
  uint32_t transformed = 0;
  uint32_t settled = 0;
};

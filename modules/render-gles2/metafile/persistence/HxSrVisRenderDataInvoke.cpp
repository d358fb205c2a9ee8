/*
 * Walks an array of 64-bit words and turns them into handler calls. A word above 15 is a metafile
 * display id on its own; a smaller one is a control code that may have operands behind it.
 * incomeDataStream checks that the operands fit before dispatch reads them, then advances by
 * codeLength, so the lengths there and the reads in dispatch must agree.
 */
#include "persistence/HxSrVisRenderDataInvoke.h"

#include <cstring>

namespace {

enum StreamCode : uint32_t {
  kNone = 0,
  kHighlightOn = 1,
  kHighlightOff = 2,
  kPushMatrix = 3,
  kPopMatrix = 4,
  kFadeOn = 5,
  kFadeOff = 6,
  kMarkers0 = 7,
  kMarkers1 = 8,
  kDrawOrder = 9,
  kExplodeOn = 10,
  kExplodeOff = 11,
  kSelectionStyle = 12,
  kSelectionId = 13,
  // Words up to this value are taken as codes, so display ids must be greater than 15.
  kLastCode = 15
};

// Values a code consumes, itself included.
uint32_t codeLength(uint32_t code) {
  // The code itself and the 16 doubles of the matrix.
  if (code == kPushMatrix) return 17;
  if (code == kFadeOn || code == kFadeOff || code == kMarkers0 || code == kMarkers1 ||
      code == kDrawOrder || code == kSelectionStyle || code == kSelectionId)
    return 2;
  return 1;
}

// The smallest positive normal double marks the default draw order.
bool isDefaultDrawOrder(const uint64_t* bits) {
  // The operand holds the bits of a double, so they are copied and not converted as a number.
  double order;
  std::memcpy(&order, bits, sizeof order);
  return order == 2.2250738585072014e-308;
}

}  // namespace

// Accepts the id by default, so a derived class that has no use for it need not override this.
bool HxSrVisRenderDataInvoke::incomeSelectionID(uint64_t) { return true; }

bool HxSrVisRenderDataInvoke::dispatch(const uint64_t* at, uint32_t code) {
  // A code without operands reads its own word instead, which keeps a code in the last position
  // from reading past the end.
  const uint64_t operand = at[codeLength(code) > 1 ? 1 : 0];
  switch (code) {
    case kHighlightOn: return incomeHighlight(true);
    case kHighlightOff: return incomeHighlight(false);
    case kPushMatrix: return incomeMatrix(reinterpret_cast<const double*>(at + 1));
    case kPopMatrix: return incomeMatrix(nullptr);
    case kFadeOn: return incomeFade(int64_t(operand), true);
    case kFadeOff: return incomeFade(int64_t(operand), false);
    case kMarkers0: return incomeMarkers(kBranchType0, operand);
    case kMarkers1: return incomeMarkers(kBranchType1, operand);
    case kDrawOrder:
      return incomeDrawOrder(isDefaultDrawOrder(at + 1) ? nullptr
                                                        : reinterpret_cast<const double*>(at + 1));
    case kExplodeOn: return incomeExploded(true);
    case kExplodeOff: return incomeExploded(false);
    case kSelectionStyle: return incomeSelectionStyle(uint32_t(operand));
    case kSelectionId: return incomeSelectionID(operand);
    default: return true;  // 0, 14 and 15 carry nothing
  }
}

bool HxSrVisRenderDataInvoke::incomeDataStream(const uint64_t* values, uint32_t count) {
  uint32_t i = 0;
  while (i < count) {
    const uint64_t value = values[i];
    if (value > kLastCode) {
      if (!incomeMetafile(value)) return false;
      ++i;
      continue;
    }
    // With i below count the subtraction in the check below cannot wrap, whereas i + length could.
    const uint32_t length = codeLength(uint32_t(value));
    // Operands that would run past the end are not read: the stream is refused.
    if (count - i < length) return false;
    if (!dispatch(values + i, uint32_t(value))) return false;
    i += length;
  }
  return true;
}

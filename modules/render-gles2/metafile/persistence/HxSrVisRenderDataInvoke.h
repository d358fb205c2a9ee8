#pragma once
// Decoder of a viewport's display stream: metafile display ids interleaved with control
// codes, each turned into one call of a handler that derived presentation contexts
// implement. A handler returns false to stop the decoding.

#include "persistence/HxSrVisStateBranchPropertyDef.h"

#include <cstdint>

class HxSrVisRenderDataInvoke
{
public:
  using BranchType = HxSrVisStateBranchPropertyDef::BranchType;
  static constexpr BranchType kBranchType0 = HxSrVisStateBranchPropertyDef::kBranchType0;
  static constexpr BranchType kBranchType1 = HxSrVisStateBranchPropertyDef::kBranchType1;

  virtual ~HxSrVisRenderDataInvoke() = default;

  virtual bool incomeMetafile(uint64_t displayId) = 0;
  virtual bool incomeHighlight(bool on) = 0;
  // The 16 doubles of a matrix to push, or null to pop.
  virtual bool incomeMatrix(const double* matrix) = 0;
  virtual bool incomeFade(int64_t value, bool on) = 0;
  virtual bool incomeMarkers(BranchType type, uint64_t markers) = 0;
  // The draw order, or null for the default order.
  virtual bool incomeDrawOrder(const double* order) = 0;
  virtual bool incomeExploded(bool on) = 0;
  virtual bool incomeSelectionStyle(uint32_t style) = 0;
  virtual bool incomeSelectionID(uint64_t id);

  // Returns true when the whole stream was decoded, false when a handler stopped it or
  // when a code's operands would run past the end of the stream.
  bool incomeDataStream(const uint64_t* values, uint32_t count);

private:
  bool dispatch(const uint64_t* at, uint32_t code);
};

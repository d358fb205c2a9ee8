#pragma once
// How the scene graph reads the rendition's state branches: a branch by id, its id, its
// child for an owner, and whether it has anything below it. Branch records are the
// rendition's and stay opaque here.

#include <cstdint>

class HxSrRndStateBranchClientInterface {
 public:
  using Branch = const void*;
  virtual ~HxSrRndStateBranchClientInterface() = default;
  // The branch registered under the id, or null.
  virtual Branch stateBranchGetPtr(uint64_t id) const = 0;
  // Its id, 0 for null.
  virtual uint64_t stateBranchId(Branch branch) const = 0;
  // No child branches and no markers (a non-null branch only).
  virtual bool stateBranchIsEmpty(Branch branch) const = 0;
  // The child whose owner is the id, or null.
  virtual Branch stateBranchGetChild(Branch branch, uint64_t ownerId) const = 0;
};

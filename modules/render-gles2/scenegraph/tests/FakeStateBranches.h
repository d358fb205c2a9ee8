#pragma once
// State branches by id, each with its children by owner id: a renderer connection for the
// multi-property tests that answers branch queries from a plain map.

#include <cstdint>
#include <map>

#include "manager/HxSrRndSgRendererConnection.h"
#include "manager/HxSrRndStateBranchClientInterface.h"

struct FakeStateBranches : HxSrRndStateBranchClientInterface, HxSrRndSgRendererConnection
{
  std::map<uint64_t, std::map<uint64_t, uint64_t>> children;
  static Branch asBranch(uint64_t id) { return reinterpret_cast<Branch>(id); }
  Branch stateBranchGetPtr(uint64_t id) const override { return children.count(id) ? asBranch(id) : nullptr; }
  uint64_t stateBranchId(Branch b) const override { return reinterpret_cast<uint64_t>(b); }
  bool stateBranchIsEmpty(Branch b) const override { return children.at(stateBranchId(b)).empty(); }
  Branch stateBranchGetChild(Branch b, uint64_t owner) const override
  {
    const auto& kids = children.at(stateBranchId(b));
    auto it = kids.find(owner);
    return it == kids.end() ? nullptr : asBranch(it->second);
  }
  HxSrRndStateBranchClientInterface* stateBranchClientInterface() override { return this; }
};

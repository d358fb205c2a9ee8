#pragma once
// A bare tree node with two child slots, for tests that wire up a tree by hand.

#include "roots/HxSrRndSgRootNode.h"

struct TestTreeNode : HxSrRndSgRootNode {
  TestTreeNode() : HxSrRndSgRootNode(2) {}
  TestTreeNode* parent = nullptr;
  TestTreeNode* kids[2] = {nullptr, nullptr};
  HxSrRndSgRootNode* parentNode() const override { return parent; }
  HxSrRndSgRootNode* childNode(unsigned slot) const override { return slot < 2 ? kids[slot] : nullptr; }
  void adopt(TestTreeNode* child, unsigned slot) {
    kids[slot] = child;
    child->parent = this;
  }
};

#include "lumiste/HxSkPXMTreeNode.h"

std::shared_ptr<HxSkPXMTreeNode> HxSkPXMTreeNode::create(const HxString& caption, int kind)
{
  return std::make_shared<HxSkPXMTreeNode>(caption, kind);
}

HxSkPXMTreeNode::~HxSkPXMTreeNode() = default;

#pragma once

#include "lumiste/HxSkObjectIds.h"

#include "lumiste/HxSkSelectionSet.h"
#include "pxm/HxRxModelTreeBaseNode.h"

// A node of the property exchange model bound to the scene: the entities that draw the
// object it stands for, and the model of its subtree.
class HxSkPXMTreeNode : public HxRxModelTreeBaseNode
{
public:
  // Nodes are made here, in the SDK, never in an import module: a tree outlives the module
  // that built it.
  static std::shared_ptr<HxSkPXMTreeNode> create(const HxString& caption, int kind);
  HxSkPXMTreeNode(const HxString& caption, int kind) : HxRxModelTreeBaseNode(caption, kind) {}
  ~HxSkPXMTreeNode() override;

  // Empty for a pure grouping node.
  std::vector<HxSkEntityId> linkedEntities() const { return m_entities; }
  void linkEntity(const HxSkEntityId& entity) { m_entities.push_back(entity); }

  // The first linked entity that the view shows (its owner model is one of the view's
  // models); with a null view the first linked entity. Null when none.
  HxSkEntityId entityInView(const HxSkGsViewId& view) const;
  // The linked entities that the view shows, each whole; null when there are none.
  HxSkSelectionSetPtr selectionInView(const HxSkGsViewId& view) const;

  HxSkModelId linkedModel() const { return m_model; }
  // Binds a node whose model is still null; a bound node keeps its model.
  void setLinkedModel(const HxSkModelId& model)
  {
    if (m_model.isNull())
      m_model = model;
  }

private:
  std::vector<HxSkEntityId> m_entities;
  HxSkModelId m_model;
};

using HxSkPXMTreeNodePtr = std::shared_ptr<HxSkPXMTreeNode>;

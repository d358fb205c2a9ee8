#pragma once

#include "lumiste/HxSkObjectIds.h"

#include "lumiste/HxSkSelectionSet.h"
#include "lumiste/HxSkViewportDesc.h"
#include "pxm/HxRxModelTreeBaseNode.h"

// A node of the property exchange model bound to the scene: the entities that draw the
// object it stands for, and the model of its subtree.
class HxSkPXMTreeNode : public HxRxModelTreeBaseNode
{
public:
  // Nodes are made here, in the SDK, never in an import module: a tree outlives the module
  // that built it.
  static std::shared_ptr<HxSkPXMTreeNode> create(const HxString& caption, int kind, ModelTreePool* pool = nullptr);
  HxSkPXMTreeNode(const HxString& caption, int kind, ModelTreePool* pool = nullptr)
      : HxRxModelTreeBaseNode(caption, kind, pool)
  {}
  ~HxSkPXMTreeNode() override;

  // Empty for a pure grouping node.
  std::vector<HxSkEntityId> linkedEntities() const;
  bool hasLinkedEntities() const
  {
    return anyLinkedEntity([](const HxSkEntityId&) { return true; });
  }
  void linkEntity(const HxSkEntityId& entity);
  // The handle by which the native properties find the source object the node stands for:
  // that of the entity drawing it, the first linked one; 0 for a node that draws nothing.
  std::uint64_t getUniqueSourceID() const;

  // The first linked entity that the view shows (its owner model is one of the view's
  // models); with a null view the first linked entity. Null when none.
  HxSkEntityId entityInView(const HxSkGsViewId& view) const;
  // The linked entities that the view shows, each whole; null when there are none. With the
  // node's ancestors (nearest first), an entity of a block is reached through the inserts
  // that the ancestors link, out to the one the view shows.
  HxSkSelectionSetPtr selectionInView(const HxSkGsViewId& view) const;
  HxSkSelectionSetPtr selectionInView(const HxSkGsViewId& view,
                                      const std::vector<std::shared_ptr<HxSkPXMTreeNode>>& ancestors) const;
  // The same for the scene as a whole: the linked entities that a model holds, and those of
  // blocks through the ancestors' inserts out to one a model holds.
  HxSkSelectionSetPtr sceneSelection(const std::vector<std::shared_ptr<HxSkPXMTreeNode>>& ancestors) const;

  HxSkModelId linkedModel() const { return m_links ? m_links->model : HxSkModelId(); }
  // Binds a node whose model is still null; a bound node keeps its model.
  void setLinkedModel(const HxSkModelId& model);

  // The view of a viewport node, drawn as a viewport of paper views; null for other nodes.
  HxSkGsViewId linkedView() const { return m_links ? m_links->view : HxSkGsViewId(); }
  void setLinkedView(const HxSkGsViewId& view);
  // In the paper view given (or, given the viewport's own view, in the papers that draw it),
  // isolating the viewport takes every other viewport out, hiding takes the viewport itself
  // out; restoreViewports puts back what was taken.
  void isolateInView(const HxSkGsViewId& view);
  void hideInView(const HxSkGsViewId& view);
  void restoreViewports() override;

  // The node that stands for the same object elsewhere in the tree; null when none.
  std::shared_ptr<HxSkPXMTreeNode> siblingNode() const
  {
    return m_links ? m_links->sibling.lock() : std::shared_ptr<HxSkPXMTreeNode>();
  }
  void setSiblingNode(const std::shared_ptr<HxSkPXMTreeNode>& sibling) { links().sibling = sibling; }

private:
  // The linked entities that `shown` accepts, a block's through the ancestors' inserts.
  template <class Shown>
  HxSkSelectionSetPtr selectionWhere(Shown shown, const std::vector<std::shared_ptr<HxSkPXMTreeNode>>& ancestors) const;
  // Takes the viewports that the filter names out of the papers, remembering where they sat.
  template <class Filter>
  void takeViewports(const HxSkGsViewId& paper, Filter takes);

  struct TakenViewport
  {
    HxSkGsViewId paper;
    HxSkGsViewId viewport;
    HxSkViewportDesc place;
  };

  // What few nodes have: the root's model, a viewport's view, a sibling, the viewports taken
  // out and the linked entities after the first. Kept apart and made when first set, so that
  // the tens of thousands of object nodes of a large source file do not each carry them empty.
  struct Links
  {
    HxSkModelId model;
    HxSkGsViewId view;
    std::weak_ptr<HxSkPXMTreeNode> sibling;
    std::vector<TakenViewport> taken;
    std::vector<HxSkEntityId> moreEntities;
  };
  Links& links();
  // Visits the linked entities in order until `visit` answers true; answers whether it did.
  template <class Visit>
  bool anyLinkedEntity(Visit visit) const
  {
    if (!m_firstEntity.isNull() && visit(m_firstEntity))
      return true;
    if (m_links)
      for (const HxSkEntityId& entity : m_links->moreEntities)
        if (visit(entity))
          return true;
    return false;
  }

  // The linked entities in order: almost every drawn node has one, kept in place; a node
  // with more, or whose first link was null, lists the rest in its links.
  HxSkEntityId m_firstEntity;
  std::unique_ptr<Links> m_links;
};

using HxSkPXMTreeNodePtr = std::shared_ptr<HxSkPXMTreeNode>;

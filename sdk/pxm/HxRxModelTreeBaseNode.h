#pragma once

#include "pxm/ModelTreePool.h"
#include "pxm/OwnProperties.h"
#include "pxm/PropertyInfo.h"
#include "pxm/PropertyList.h"

#include <cstdint>

#include <memory>

class HxRxModelTreeBaseNode;
using HxRxModelTreeBaseNodePtr = std::shared_ptr<HxRxModelTreeBaseNode>;

// A node of the property exchange model: the source file's own hierarchy, with the
// properties of each object. Nodes share ownership of their children and only observe
// their parents, so a tree goes when its root does.
class HxRxModelTreeBaseNode : public std::enable_shared_from_this<HxRxModelTreeBaseNode>
{
public:
  // 0 the database (root) node; 1 to 4 object nodes. An entity node stands for an object of
  // the source file, which scene entities may draw; a viewport is one of them.
  enum Kind
  {
    kDatabase = 0,
    kModel = 1,
    kBlock = 2,
    kBlockReference = 3,
    kEntity = 4
  };

  // With a pool, the caption is kept once for all the nodes of the tree that show it.
  HxRxModelTreeBaseNode(const HxString& caption, int kind, ModelTreePool* pool = nullptr);
  virtual ~HxRxModelTreeBaseNode();

  HxString caption() const { return m_caption.text(); }
  int kind() const { return m_kind; }
  std::vector<HxRxModelTreeBaseNodePtr> childNodes() const { return m_children; }
  // The same without a copy, for walks of a whole tree that do not change it.
  const std::vector<HxRxModelTreeBaseNodePtr>& children() const { return m_children; }
  // Every parent that still exists.
  std::vector<HxRxModelTreeBaseNodePtr> parentNodes() const;
  PropertyList properties() const { return PropertyList(m_properties, m_sharedRuns.get()); }
  // The properties the node holds itself, without the shared blocks.
  const OwnProperties& ownProperties() const { return m_properties; }

  // The child is listed last; a node may have several parents.
  void addChild(const HxRxModelTreeBaseNodePtr& child);
  // With a pool, a node's lone property shares all but its value with the nodes' alike.
  void addProperty(PropertyInfo property, ModelTreePool* pool = nullptr)
  {
    m_properties.push_back(std::move(property), pool);
  }
  // The block's properties follow those added so far; other nodes may list the same block.
  void addProperties(const PropertyBlock& block);
  // Gives back the room the node's lists grew into beyond what they hold, once it is built: a
  // source file's tree holds tens of thousands of nodes. With a pool, the node shares its list
  // of blocks with the nodes that list the same; blocks added after are still its own.
  void shrinkToFit(ModelTreePool* pool = nullptr);

  // How an explorer shows the node's children: as they are, or gathered by their class name
  // always or once there are at least two of them.
  enum ChildGrouping
  {
    kNoGrouping = 0,
    kAlwaysGroup = 1,
    kGroupSeveral = 2
  };

  bool isHiddenInTree() const { return false; }
  // A node that stands for no object of its own (a layer of the source's hierarchy) can ask
  // to have no item: its children then appear under its parent's.
  bool showsChildrenInPlace() const { return m_childrenInPlace; }
  void setShowsChildrenInPlace(bool inPlace) { m_childrenInPlace = inPlace; }
  bool alwaysGroupsChildren() const { return m_grouping == kAlwaysGroup; }
  bool groupsSeveralChildren() const { return m_grouping == kGroupSeveral; }
  void setChildGrouping(ChildGrouping grouping) { m_grouping = std::uint8_t(grouping); }

  // Undoes what the node changed in views to isolate or hide the viewport it stands for.
  virtual void restoreViewports() {}

private:
  NodeCaption m_caption;
  std::uint8_t m_kind;
  std::uint8_t m_grouping = kNoGrouping;
  bool m_childrenInPlace = false;
  std::vector<HxRxModelTreeBaseNodePtr> m_children;
  // Almost every node has one parent: it is kept in place, any others apart.
  std::weak_ptr<HxRxModelTreeBaseNode> m_parent;
  std::unique_ptr<std::vector<std::weak_ptr<HxRxModelTreeBaseNode>>> m_moreParents;
  OwnProperties m_properties;
  // Shared between the nodes a pool found alike: changed by copying.
  PropertyRuns m_sharedRuns;
};

class HxRxModelTree;
using HxRxModelTreePtr = std::shared_ptr<HxRxModelTree>;

// A stored tree: its root node.
class HxRxModelTree
{
public:
  // Made here, so that the tree does not depend on the code of whoever built it.
  static HxRxModelTreePtr create(HxRxModelTreeBaseNodePtr root);
  explicit HxRxModelTree(HxRxModelTreeBaseNodePtr root) : m_root(std::move(root)) {}
  HxRxModelTreeBaseNodePtr getRootNode() const { return m_root; }
  // Every viewport that a node of the tree isolated or hid is shown again.
  void restoreViewports();

private:
  HxRxModelTreeBaseNodePtr m_root;
};

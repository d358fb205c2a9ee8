// The model-tree explorer: the choice of an item and the view's selection found in the tree.
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"

#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkModel.h"
#include "view/HxSkUIBaseView.h"

#include <QAction>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>

#include <unordered_set>
#include <vector>

namespace {
bool isEntityOrGeometry(BrowserItemType type)
{
  return type == kBrowserEntity || type == kBrowserGeometry;
}

using NodePath = std::vector<HxSkPXMTreeNodePtr>;

// What a node that draws nothing itself (a project, a storey) stands for in the view: the
// entities its whole subtree draws there. A node that draws something and holds more (a site
// with its terrain and the building on it) gives both. The path holds the node's ancestors,
// nearest first, through whose inserts the entities of blocks are reached. Each node is looked
// at once: a stored tree may share nodes among parents or, made from a damaged file, lead back
// to a node above.
void appendSubtreeSelection(const HxSkPXMTreeNodePtr& node, const HxSkGsViewId& view, HxSkSelectionSet& set,
                            const NodePath& path, std::unordered_set<const HxSkPXMTreeNode*>& seen)
{
  constexpr std::size_t kMaxDepth = 256;
  if (path.size() > kMaxDepth || !seen.insert(node.get()).second)
    return;
  NodePath below{node};
  below.insert(below.end(), path.begin(), path.end());
  for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
    if (const auto drawn = std::dynamic_pointer_cast<HxSkPXMTreeNode>(child); drawn && !seen.count(drawn.get())) {
      if (const HxSkSelectionSetPtr own = drawn->selectionInView(view, below); !own.isNull())
        for (const HxSkSelectionItem& item : *own)
          if (!set.isMember(item.entity))
            set.append(item.entity, item.path);
      appendSubtreeSelection(drawn, view, set, below, seen);
    }
}
// The node's entities in the view; for a node that draws nothing itself, its subtree's.
HxSkSelectionSetPtr selectionOf(const HxSkPXMTreeNodePtr& node, const HxSkGsViewId& view, const NodePath& path)
{
  HxSkSelectionSetPtr set = node->selectionInView(view, path);
  if (set.isNull() && node->linkedEntities().empty()) {
    set = HxSkSelectionSetPtr(std::make_shared<HxSkSelectionSet>());
    std::unordered_set<const HxSkPXMTreeNode*> seen;
    appendSubtreeSelection(node, view, *set, path, seen);
  }
  return set;
}

// The nodes of the item's ancestors, nearest first; ancestors without a node are passed over.
NodePath ancestorPath(QTreeWidgetItem* item)
{
  NodePath path;
  for (QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
    if (const auto* data = HxSkUIBaseObjectExplorer::itemData(up))
      if (const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node))
        path.push_back(node);
  return path;
}
} // namespace

// Ctrl keeps the previous choice of the same kind; viewports and nodes with a sibling always
// start a new selection.
bool HxSkUIPXMObjectTreeExplorer::allowMultiSelect(BrowserItemType type, const HxSkTreeItemData* previous,
                                                   const HxSkPXMTreeNodePtr& node)
{
  return type != kBrowserDatabase && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) && previous &&
         isEntityOrGeometry(type) && isEntityOrGeometry(previous->m_type) &&
         !(node && (!node->linkedView().isNull() || node->siblingNode())) && type == previous->m_type;
}

void HxSkUIPXMObjectTreeExplorer::browserItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
  if (!current || current == previous || (m_pActiveView && !m_pActiveView->isSelectionEnabled()))
    return;
  HxSkTreeItemData* data = itemData(current);
  if (!data)
    return;
  const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node);
  if (!node && data->m_type != kBrowserGeometry && !data->m_isGroup)
    return;
  guarded([&] {
    if (!m_bPXMPropertiesEnabled)
      emit enableLumistePropertiesTabSg(node ? !node->linkedEntities().empty() : true);
    const HxSkTreeItemData* previousData = itemData(previous);
    bool keep = false;
    if (data->m_type == kBrowserDatabase)
      emit showFileInfoSg();
    else
      keep = allowMultiSelect(data->m_type, previousData, node);
    if (!keep) {
      emit releaseSelectionSetSg();
      clearSelectedItems();
      disableHighLight(HxSkSelectionSetPtr());
    }
    if (m_pActiveView) {
      if (shownAsSelected(current))
        makeItemSelected(current, true, 0, false);
      if (!m_pActiveView->explorerSelection().contains(current))
        m_pActiveView->explorerSelection().append(current);
    }
    const NodePath path = ancestorPath(current);
    if (node)
      processItemForSelection(node, path, false);
    else if (data->m_isGroup)
      selectGroup(current, *data, path);
    if (data->m_type == kBrowserGeometry && !data->m_geometryId.isNull()) {
      if (!m_bPXMPropertiesEnabled)
        emit enableObjectNativePropertiesSg(false);
      selectGeometry(current, data->m_geometryId);
    }
  });
}

void HxSkUIPXMObjectTreeExplorer::selectGeometry(QTreeWidgetItem* item, const HxSkGeometryDataId& geometry)
{
  const HxSkEntityId entity = geometry.getOwnerEntity();
  const HxSkModelId model = entity.getOwnerModel();
  const HxSkBlockId block = model.isNull() ? entity.getOwnerBlock() : HxSkBlockId();
  if (model.isNull() && block.isNull())
    return;
  std::vector<HxSkGeometryDataId> path;
  const std::vector<HxSkEntityId> entities =
      model.isNull() ? block.openObject()->getEntities() : model.openObject()->getEntities();
  const HxSkEntityId top = findTopLevelEntityForGeometry(entities, geometry, path);
  if (top.isNull())
    return;
  if (!block.isNull()) {
    // A geometry of a block is shown where the inserts of the item's nodes place it.
    NodePath nodes = ancestorPath(item);
    if (const HxSkTreeItemData* own = itemData(item))
      if (const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(own->m_node))
        nodes.insert(nodes.begin(), node);
    if (nodes.empty())
      return;
    if (const HxSkSelectionSetPtr placed = nodes.front()->selectionInView(activeGsView(), nodes);
        !placed.isNull() && !placed->isEmpty()) {
      HxSkSelectionSetPtr set = createSelectionSet(HxSkSelectionOptions::kGeometry, HxSkSelectionOptions::kPoint);
      for (const HxSkSelectionItem& entry : *placed) {
        HxSkSubItemPath at = entry.path;
        at.geometries.push_back(geometry);
        set->append(entry.entity, at);
      }
      mergeSelectionSet(set, true);
      emit hierarcyTreeNodeSg(geometry);
      return;
    }
  }
  HxSkSelectionSetPtr set = createSelectionSet(HxSkSelectionOptions::kGeometry, HxSkSelectionOptions::kPoint);
  set->append(top, HxSkSubItemPath{{top}, path, {}});
  mergeSelectionSet(set, true);
  emit hierarcyTreeNodeSg(geometry);
}

QTreeWidgetItem* HxSkUIPXMObjectTreeExplorer::getDbNode(const HxSkModelId& model, QTreeWidgetItem* item)
{
  if (model.isNull()) {
    for (QTreeWidgetItem* at = item; at; at = at->parent())
      if (const HxSkTreeItemData* data = itemData(at); data &&
                                                       std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node) &&
                                                       data->m_node->kind() == HxRxModelTreeBaseNode::kDatabase) {
        m_pDbItem = at;
        break;
      }
  } else
    selectRootForModel(model);
  return m_pDbItem;
}

void HxSkUIPXMObjectTreeExplorer::selectGroup(QTreeWidgetItem* item, const HxSkTreeItemData& data,
                                              const std::vector<HxSkPXMTreeNodePtr>& path)
{
  // A grouping item that was never expanded still holds its nodes itself.
  if (!data.m_groupNodes.isEmpty()) {
    for (const HxRxModelTreeBaseNodePtr& node : data.m_groupNodes)
      processItemForSelection(node, path, true);
    return;
  }
  for (int i = 0; i < item->childCount(); ++i)
    if (const HxSkTreeItemData* child = itemData(item->child(i)); child && child->m_node)
      processItemForSelection(child->m_node, path, true);
}

bool HxSkUIPXMObjectTreeExplorer::shownAsSelected(QTreeWidgetItem* item)
{
  const HxSkUIDeviceData* device = activeDevice();
  const bool marked = device && device->m_markedItems.count(item);
  // In isolate mode the marked items are the isolated ones, otherwise the hidden ones.
  return device && device->m_isolateMode ? marked : !marked;
}

void HxSkUIPXMObjectTreeExplorer::processItemForSelection(const HxRxModelTreeBaseNodePtr& base,
                                                          const std::vector<HxSkPXMTreeNodePtr>& path, bool multiple)
{
  const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(base);
  if (!node)
    return;
  const HxSkGsViewId view = activeGsView();
  HxSkSelectionSetPtr set;
  if (node->kind() != HxRxModelTreeBaseNode::kDatabase)
    set = selectionOf(node, view, path);
  else if (!m_resetSelectionRequested) {
    // The file's item chosen again stands for its first node, the project or the model; the
    // choice the tree makes for itself on a reset selects nothing.
    const std::vector<HxRxModelTreeBaseNodePtr> children = node->childNodes();
    if (const auto first = children.empty() ? nullptr : std::dynamic_pointer_cast<HxSkPXMTreeNode>(children.front()))
      set = selectionOf(first, view, path);
  }
  m_resetSelectionRequested = false;
  if (!set.isNull() && !set->isEmpty()) {
    mergeSelectionSet(set, true);
    if (m_pActiveView)
      m_pActiveView->update();
  }
  // The same object elsewhere in the tree is chosen with it; its viewport may stand in.
  HxSkGsViewId linked = node->linkedView();
  if (const HxSkPXMTreeNodePtr sibling = node->siblingNode(); sibling && !sibling->entityInView(view).isNull()) {
    if (linked.isNull() && !multiple)
      linked = sibling->linkedView();
    markSiblingNode(sibling);
    if (const HxSkSelectionSetPtr more = sibling->selectionInView(view); !more.isNull() && !more->isEmpty()) {
      mergeSelectionSet(more, true);
      if (m_pActiveView)
        m_pActiveView->update();
    }
  }
  if (!linked.isNull() && !multiple && m_pActiveView) {
    m_pActiveView->deviceId().openObject(HxSk::kForWrite)->setActiveView(linked);
    m_pActiveView->resetSelectionDragger(node->linkedView(), false);
  }
  if (!multiple)
    emit hierarcyTreeNodeSg(base, kBrowserModelTreeNode);
}

// The sibling's item shows as chosen too.
void HxSkUIPXMObjectTreeExplorer::markSiblingNode(const HxSkPXMTreeNodePtr& sibling)
{
  const HxSkEntityId entity = sibling ? sibling->entityInView(activeGsView()) : HxSkEntityId();
  if (entity.isNull())
    return;
  // The sibling may stand in another stored tree: its item is looked for in its model's.
  selectRootForModel(entity.getOwnerModel());
  const HxSkTreeItemData* dbData = m_pDbItem ? itemData(m_pDbItem) : nullptr;
  if (!dbData || !dbData->m_entityItems.count(entity))
    return;
  QTreeWidgetItem* item = dbData->m_entityItems.at(entity);
  makeItemSelected(item, true, 0, false);
  if (m_pActiveView && !m_pActiveView->explorerSelection().contains(item))
    m_pActiveView->explorerSelection().append(item);
}

void HxSkUIPXMObjectTreeExplorer::selectMultipleSl(const HxSkSelectionSetPtr& set, bool multiselect,
                                                   bool forceClearSelected)
{
  takeViewSelection(set, multiselect, forceClearSelected);
}

void HxSkUIPXMObjectTreeExplorer::resetBrowserSl()
{
  m_resetSelectionRequested = true;
  HxSkUIBaseObjectExplorer::resetBrowserSl();
}

void HxSkUIPXMObjectTreeExplorer::repeatSelection()
{
  // Passing through no item makes the change arrive with no previous item, so nothing is
  // skipped as "the same item" and no Ctrl multi-selection is taken from it.
  QTreeWidgetItem* item = currentItem();
  setCurrentItem(nullptr);
  setCurrentItem(item);
}

QTreeWidgetItem* HxSkUIPXMObjectTreeExplorer::findTreeWidgetItem(const HxRxModelTreeBaseNodePtr& node,
                                                                 QTreeWidgetItem* item)
{
  const HxSkTreeItemData* data = itemData(item);
  if (!data || (!data->m_node && !data->m_isGroup))
    return nullptr;
  if (data->m_node == node)
    return item;
  if (data->m_isGroup && data->m_groupNodes.contains(node)) {
    browserItemExpanded(item);
    item->setExpanded(true);
  }
  for (int i = 0; i < item->childCount(); ++i)
    if (QTreeWidgetItem* found = findTreeWidgetItem(node, item->child(i)))
      return found;
  return nullptr;
}

// The model of the first entity down the first children, each node met once.
HxSkModelId HxSkUIPXMObjectTreeExplorer::ownerModelUnder(const HxRxModelTreeBaseNodePtr& node) const
{
  std::unordered_set<const HxRxModelTreeBaseNode*> seen;
  for (HxRxModelTreeBaseNodePtr at = node; at && seen.insert(at.get()).second;) {
    const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(at);
    if (const HxSkEntityId entity = sk ? sk->entityInView(activeGsView()) : HxSkEntityId(); !entity.isNull())
      return entity.getOwnerModel();
    const std::vector<HxRxModelTreeBaseNodePtr> children = at->childNodes();
    at = children.empty() ? nullptr : children.front();
  }
  return HxSkModelId();
}

bool HxSkUIPXMObjectTreeExplorer::itemsIsRelateToModel(QTreeWidgetItem* item, const HxSkModelId& model) const
{
  if (!item)
    return false;
  for (int i = 0; i < item->childCount(); ++i) {
    const HxSkTreeItemData* child = itemData(item->child(i));
    if (!child || !child->m_node)
      continue;
    const HxSkModelId owner = ownerModelUnder(child->m_node);
    return owner.isNull() ? itemsIsRelateToModel(item->child(i), model) : owner == model;
  }
  return false;
}

void HxSkUIPXMObjectTreeExplorer::selectRootForModel(const HxSkModelId& model)
{
  if (model.isNull() || !m_pActiveView)
    return;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (itemsIsRelateToModel(topLevelItem(i), model)) {
      m_pDbItem = topLevelItem(i);
      return;
    }
}

// The first node of the entity in the tree's order, each node looked at once.
HxSkPXMTreeNodePtr HxSkUIPXMObjectTreeExplorer::findSkPXMNode(const HxRxModelTreeBaseNodePtr& node,
                                                              const HxSkEntityId& entity) const
{
  std::unordered_set<const HxRxModelTreeBaseNode*> seen;
  std::vector<HxRxModelTreeBaseNodePtr> pending{node};
  while (!pending.empty()) {
    const HxRxModelTreeBaseNodePtr at = std::move(pending.back());
    pending.pop_back();
    if (!at || !seen.insert(at.get()).second)
      continue;
    const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(at);
    if (sk && sk->entityInView(activeGsView()) == entity)
      return sk;
    const std::vector<HxRxModelTreeBaseNodePtr> children = at->childNodes();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

HxSkPXMTreeNodePtr HxSkUIPXMObjectTreeExplorer::getSkPXMNodeByEntityId(const HxSkEntityId& entity)
{
  if (entity.isNull())
    return nullptr;
  selectRootForModel(entity.getOwnerModel());
  const HxSkTreeItemData* root = itemData(m_pDbItem);
  return root ? findSkPXMNode(root->m_node, entity) : nullptr;
}

// Opens the node's ancestors below the start item from the outside in; the innermost one
// found, or the start item when the node sits right below the file's node.
QTreeWidgetItem* HxSkUIPXMObjectTreeExplorer::expandAndGetParentItems(const HxRxModelTreeBaseNodePtr& node,
                                                                      QTreeWidgetItem* start)
{
  if (!node || node->parentNodes().empty())
    return nullptr;
  std::vector<HxRxModelTreeBaseNodePtr> ancestors;
  for (auto parents = node->parentNodes(); !parents.empty(); parents = parents.front()->parentNodes()) {
    if (parents.front()->kind() == HxRxModelTreeBaseNode::kDatabase)
      break;
    ancestors.push_back(parents.front());
  }
  QTreeWidgetItem* current = start;
  for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a)
    if (QTreeWidgetItem* found = findTreeWidgetItem(*a, current)) {
      browserItemExpanded(found);
      found->setExpanded(true);
      current = found;
    }
  return current;
}

void HxSkUIPXMObjectTreeExplorer::openItem(QTreeWidgetItem* item)
{
  browserItemExpanded(item);
  item->setExpanded(true);
}

QTreeWidgetItem* HxSkUIPXMObjectTreeExplorer::scanItemChildsForSkEntity(QTreeWidgetItem* item,
                                                                        const HxSkEntityId& entity,
                                                                        const HxSkGsViewId& view, bool expand)
{
  // A null entity would match every node that draws nothing.
  if (!item || entity.isNull())
    return nullptr;
  if (expand)
    openItem(item);
  for (int i = 0; i < item->childCount(); ++i) {
    QTreeWidgetItem* child = item->child(i);
    const HxSkTreeItemData* data = itemData(child);
    if (!data)
      continue;
    if (!data->m_node && data->m_isGroup) {
      if (QTreeWidgetItem* found = scanItemChildsForSkEntity(child, entity, view, true))
        return found;
      continue;
    }
    const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node);
    if (sk && sk->entityInView(view) == entity)
      return child;
  }
  return nullptr;
}

QTreeWidgetItem* HxSkUIPXMObjectTreeExplorer::mappedItemFor(const HxSkSelectionSetIterator& entry,
                                                            HxSkSelectionOptions::Level level,
                                                            const HxSkEntityId& entity, QTreeWidgetItem* dbItem)
{
  const HxSkTreeItemData* db = itemData(dbItem);
  if (!db)
    return nullptr;
  const auto held = db->m_entityItems.find(entity);
  if (held == db->m_entityItems.end() || !held->second)
    return nullptr;
  QTreeWidgetItem* item = held->second;
  const HxSkSubItemPath path = entry.getSubItemPath();
  if (level == HxSkSelectionOptions::kGeometry) {
    // Down the path's geometries from the entity's, opening the sub-entities on the way.
    openItem(item);
    for (auto g = path.geometries.rbegin(); g != path.geometries.rend(); ++g) {
      const HxSkTreeItemData* d = itemData(item);
      if (!d || !d->m_geometryItems.count(*g))
        continue;
      item = d->m_geometryItems.at(*g);
      if (g->getType() == HxSkGeometryData::kSubEntity)
        openItem(item);
    }
    return item;
  }
  if (level == HxSkSelectionOptions::kEntity || entity.getType() != kHxSkInsert)
    return item;
  // An insert's item leads down the path's entities, from the one inside it inwards.
  const HxSkGsViewId view = activeGsView();
  for (std::size_t i = path.entities.size(); i-- > 1 && item;) {
    openItem(item);
    item = scanItemChildsForSkEntity(item, path.entities[i - 1], view, false);
  }
  return item;
}

QTreeWidgetItem* HxSkUIPXMObjectTreeExplorer::getSelectedItem(const HxSkSmartPtr<HxSkSelectionSetIterator>& iterator,
                                                              const HxSkSelectionSetPtr& set,
                                                              HxSkSelectionOptions::Level level, bool add,
                                                              QTreeWidgetItem* start)
{
  if (iterator.isNull() || iterator->done() || !start)
    return nullptr;
  QTreeWidgetItem* dbItem = dbItemOf(start);
  HxSkEntityId entity = iterator->getEntity();
  if (entity.isNull())
    return nullptr;
  const HxSkSubItemPath path = iterator->getSubItemPath();
  const bool wholeLevel = level == HxSkSelectionOptions::kEntity || level == HxSkSelectionOptions::kGeometry;
  // A pick of geometry inside an insert stands for the block's entity that holds it.
  if (level == HxSkSelectionOptions::kGeometry && !path.geometries.empty())
    entity = getParentEntityFromInsert(path.geometries.back(), entity);
  // Adding to the selection highlights the block's entity that stands for the pick as well.
  if (add && !set.isNull() && m_pActiveView && !set->isMember(entity)) {
    const HxSkSelectionSetPtr viewSet = m_pActiveView->highlightedSelectionSet();
    if (!viewSet.isNull())
      viewSet->append(entity, path);
  }
  if (QTreeWidgetItem* item = mappedItemFor(*iterator, level, entity, dbItem))
    return item;
  if (!wholeLevel && entity.getType() == kHxSkInsert)
    for (const HxSkEntityId& inner : path.entities)
      if (inner.getType() == kHxSkEntity) {
        entity = inner;
        break;
      }
  // Not made yet: open the ancestors of the entity's node, and look again below them.
  const HxSkPXMTreeNodePtr node = getSkPXMNodeByEntityId(entity);
  QTreeWidgetItem* parent = node ? expandAndGetParentItems(node, start) : nullptr;
  if (!parent)
    return nullptr;
  // The node itself may wait in a closed group of the innermost ancestor.
  findTreeWidgetItem(node, parent);
  if (parent != start)
    return getSelectedItem(iterator, set, level, add, parent);
  if (QTreeWidgetItem* item = mappedItemFor(*iterator, level, entity, dbItem))
    return item;
  for (int i = 0; i < parent->childCount(); ++i) {
    QTreeWidgetItem* child = parent->child(i);
    const HxSkTreeItemData* data = itemData(child);
    if (!data || !data->m_isGroup)
      continue;
    const bool wasOpen = child->isExpanded();
    if (QTreeWidgetItem* found = getSelectedItem(iterator, set, level, add, child))
      return found;
    if (!wasOpen && child->isExpanded())
      child->setExpanded(false);
  }
  return nullptr;
}

HxSkEntityId HxSkUIPXMObjectTreeExplorer::getParentEntityFromInsert(const HxSkGeometryDataId& geometry,
                                                                    const HxSkEntityId& entity)
{
  if (geometry.isNull() || entity.isNull() || entity.getType() != kHxSkInsert)
    return entity;
  const HxSkBlockId block = entity.openObjectAsInsert()->getBlock();
  if (block.isNull())
    return entity;
  // The whole block is searched: a nested insert that does not hold the geometry does not
  // end the search, so a plain entity after it is still found.
  for (const HxSkEntityId& inner : block.openObject()->getEntities()) {
    if (inner.getType() == kHxSkInsert) {
      const HxSkEntityId found = getParentEntityFromInsert(geometry, inner);
      if (found != inner)
        return found;
      continue;
    }
    for (const HxSkGeometryDataId& held : inner.openObject()->getGeometryDataList())
      if (held == geometry)
        return inner;
  }
  return entity;
}

void HxSkUIPXMObjectTreeExplorer::selectSl(const HxSkSelectionSetPtr& set, bool multiselect, bool needUnhighlight,
                                           const HxSkModelId& model)
{
  selectionModel()->clearSelection();
  if (!m_pActiveView || set.isNull() || m_pActiveView->getActiveSkViewPtr().isNull() || !m_pDbItem)
    return;
  guarded([&] {
    selectRootForModel(model);
    if (m_pActiveView->highlightedSelectionSet().isNull() || !multiselect) {
      if (needUnhighlight)
        disableHighLight(set);
      m_pActiveView->setHighlightedSelectionSet(set);
    }
    if (!multiselect)
      clearSelectedItems();
    const auto level = set->getOptions().getLevel();
    for (auto entry = HxSkSelectionSetIterator::newIterator(*set); !entry->done(); entry->next()) {
      selectRootForModel(entry->getEntity().getOwnerModel());
      QTreeWidgetItem* item = getSelectedItem(entry, set, level, multiselect, m_pDbItem);
      if (!item)
        continue;
      selectItemForView(item);
      showPickedItem(item);
    }
  });
}

void HxSkUIPXMObjectTreeExplorer::showPickedItem(QTreeWidgetItem* item)
{
  const HxSkTreeItemData* data = itemData(item);
  if (!data)
    return;
  // The same object elsewhere in the tree shows as picked too.
  if (const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node); node && node->siblingNode())
    markSiblingNode(node->siblingNode());
  // A geometry item shows the geometry's summary; the source file has nothing of its own for it.
  if (data->m_type == kBrowserGeometry) {
    if (!m_bPXMPropertiesEnabled)
      emit enableObjectNativePropertiesSg(false);
    emit hierarcyTreeNodeSg(data->m_geometryId);
    return;
  }
  if (data->m_node)
    emit hierarcyTreeNodeSg(data->m_node, kBrowserModelTreeNode);
}

QMenu* HxSkUIPXMObjectTreeExplorer::buildContextMenu(QTreeWidgetItem* item)
{
  HxSkTreeItemData* data = itemData(item);
  if (!item || !data || !m_pActiveView)
    return nullptr;
  QList<QTreeWidgetItem*>& list = m_pActiveView->explorerSelection();
  if (!list.contains(item)) {
    list = {item};
    setCurrentItem(item);
  }
  auto* menu = new QMenu(this);
  const auto add = [&](const QString& text, void (HxSkUIPXMObjectTreeExplorer::*slot)(), bool tip) {
    QAction* action = menu->addAction(text);
    if (tip)
      action->setStatusTip(text);
    action->setData(QVariant::fromValue(static_cast<void*>(data)));
    connect(action, &QAction::triggered, this, slot);
  };
  add(tr("Isolate"), &HxSkUIPXMObjectTreeExplorer::isolateSl, true);
  const HxSkUIDeviceData* device = activeDevice();
  const bool counts = std::any_of(list.begin(), list.end(), [&](QTreeWidgetItem* i) {
    return i && ((device && device->m_isolateMode) || !device || !device->m_markedItems.count(i));
  });
  if (counts)
    add(tr("Hide"), &HxSkUIPXMObjectTreeExplorer::hideSl, true);
  if (item->parent() && item->parent()->parent())
    add(tr("Unhide"), &HxSkUIPXMObjectTreeExplorer::unHideSl, true);
  add(tr("Geometry statistic"), &HxSkUIPXMObjectTreeExplorer::showGeomInfoAction, false);
  menu->addSeparator();
  add(device && device->m_showDisabledNodes ? tr("Hide disabled nodes") : tr("Show disabled nodes"),
      &HxSkUIPXMObjectTreeExplorer::showDisabledNodes, false);
  return menu;
}

void HxSkUIPXMObjectTreeExplorer::createContextMenu(const QPoint& point)
{
  if (QMenu* menu = buildContextMenu(itemAt(point))) {
    menu->exec(viewport()->mapToGlobal(point));
    delete menu;
  }
}

// The model-tree explorer: filling from the stored trees, node items and lazy expansion.
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"

#include "common/StringConversion.h"
#include "explorer/GeometryTypeNames.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkPXMTreeStorage.h"
#include "lumiste/HxSkSubEntityData.h"
#include "view/HxSkUIBaseView.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

const QColor HxSkUIPXMObjectTreeExplorer::kNormalColor(63, 69, 115);

namespace {
// Nodes below a block reference stand for the block's own entities, which the insert draws;
// they get no items of their own.
bool isParentsHasBlockReferenceNode(const HxSkPXMTreeNode& node, const HxSkGsViewId& view)
{
  for (const HxRxModelTreeBaseNodePtr& parent : node.parentNodes())
    if (const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(parent);
        sk && sk->entityInView(view).getType() == kHxSkInsert)
      return true;
  return false;
}

// Whether a node below this one draws something. Each node is looked at once: a stored tree
// may share nodes among parents or, made from a damaged file, lead back to a node above.
bool findEntityInsideChild(const HxRxModelTreeBaseNodePtr& node)
{
  std::unordered_set<const HxRxModelTreeBaseNode*> seen{node.get()};
  std::vector<HxRxModelTreeBaseNodePtr> pending = node->childNodes();
  while (!pending.empty()) {
    const HxRxModelTreeBaseNodePtr child = std::move(pending.back());
    pending.pop_back();
    if (!child || !seen.insert(child.get()).second)
      continue;
    const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(child);
    if (sk && !sk->linkedEntities().empty())
      return true;
    for (const HxRxModelTreeBaseNodePtr& grandchild : child->childNodes())
      pending.push_back(grandchild);
  }
  return false;
}
} // namespace

HxSkUIPXMObjectTreeExplorer::HxSkUIPXMObjectTreeExplorer(QWidget* parent) : HxSkUIBaseObjectExplorer(parent)
{
  connect(this, &QTreeWidget::currentItemChanged, this, &HxSkUIPXMObjectTreeExplorer::browserItemChanged);
  connect(this, &QTreeWidget::itemExpanded, this, &HxSkUIPXMObjectTreeExplorer::browserItemExpanded);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &HxSkUIPXMObjectTreeExplorer::createContextMenu);
}

HxSkGsViewId HxSkUIPXMObjectTreeExplorer::activeGsView() const
{
  return m_pActiveView ? m_pActiveView->getActiveSkViewId() : HxSkGsViewId();
}

HxSkUIDeviceData* HxSkUIPXMObjectTreeExplorer::activeDevice()
{
  return m_pActiveView ? m_deviceController.device(m_pActiveView->deviceId()) : nullptr;
}

void HxSkUIPXMObjectTreeExplorer::setActiveView(HxSkUIBaseView* view)
{
  m_resetSelectionRequested = true;
  if (view)
    connect(view, &HxSkUIBaseView::databaseInfoChangedSg, this, &HxSkUIPXMObjectTreeExplorer::viewSetUpSl,
            Qt::UniqueConnection);
  HxSkUIBaseObjectExplorer::setActiveView(view);
}

// A view of a database without a device (a scene stream saved without one) makes its device
// at its first paint, after the tree was built: the device takes the trees then, with the
// items made so far.
void HxSkUIPXMObjectTreeExplorer::viewSetUpSl()
{
  if (!m_pActiveView || m_dbId.isNull() || m_pActiveView->databaseId() != m_dbId || activeDevice())
    return;
  guarded([&] {
    if (!m_deviceController.bindNewDevices(m_dbId, m_pActiveView->mainModelId()))
      return;
    const HxSkGsDeviceId device = m_pActiveView->deviceId();
    for (QTreeWidgetItemIterator it(this); *it; ++it)
      if (const HxSkTreeItemData* data = itemData(*it); data && data->m_node)
        m_deviceController.addItemByNode(data->m_node, *it);
    for (QTreeWidgetItem* item : m_unboundDisabledItems)
      m_deviceController.addDisabledItem(device, item);
    m_unboundDisabledItems.clear();
    activeViewChanged();
  });
}

bool HxSkUIPXMObjectTreeExplorer::fill(const HxSkDatabaseId& database)
{
  if (database.isNull() || database == m_dbId)
    return false;
  if (m_pActiveView)
    m_pActiveView->explorerSelection().clear();
  disableHighLight(HxSkSelectionSetPtr());
  emit enableLumistePropertiesTabSg(true);
  m_dbId = database;
  m_bEmpty = false;
  m_pDbItem = nullptr;
  bool built = false;
  guarded([&] {
    // A database bound before keeps the trees built then.
    if (!m_deviceController.fillData(database, m_pActiveView ? m_pActiveView->mainModelId() : HxSkModelId())) {
      built = true;
      return;
    }
    const std::vector<HxSkPXMTreeStorageId> storages = database.openObject()->getPXMTreeStorages();
    if (storages.empty()) {
      emit openLumisteObjectExplorerSg(database);
      return;
    }
    callDbChangedSg();
    // The trees of a database shown before are still in the tree: they are not built twice.
    for (const HxSkPXMTreeStorageId& storage : storages) {
      if (m_deviceController.isStorageProcessed(database, storage))
        continue;
      const HxSkSmartPtr<HxSkPXMTreeStorage> s = storage.openObject();
      if (!s->getName().isEmpty())
        m_rootCaption = toQString(s->getName());
      if (const HxRxModelTreePtr tree = s->getModelTree()) {
        calculateChildsCount(tree->getRootNode());
        processNode(tree->getRootNode(), nullptr);
      }
      m_deviceController.addStorage(database, storage);
    }
    built = true;
  });
  activeViewChanged();
  return built;
}

// Only the shown file's trees go, quietly: another of its trees, or another file's, becoming
// current as they go must not be chosen into the view of a file being closed.
void HxSkUIPXMObjectTreeExplorer::setEmpty()
{
  letActiveViewGo();
  {
    const QSignalBlocker quiet(this);
    guarded([&] { m_deviceController.clear(m_dbId); });
  }
  m_unboundDisabledItems.clear();
  if (topLevelItemCount() == 0)
    m_childCounts.clear();
  finishEmptying();
  m_dbId = HxSkDatabaseId();
}

// The drawing nodes below each node, counted after its children with a stack of its own: a
// source file's tree may be deeper than the call stack allows. A node shared by several
// parents counts under each and is counted once; a link that leads back to a node still being
// counted, as a tree made from a damaged file may hold, adds nothing. The tree holds its nodes
// while they are counted: the walk takes no share of them and copies no list.
unsigned HxSkUIPXMObjectTreeExplorer::calculateChildsCount(const HxRxModelTreeBaseNodePtr& root)
{
  struct Frame
  {
    const HxRxModelTreeBaseNode* node;
    const std::vector<HxRxModelTreeBaseNodePtr>* children;
    std::size_t next = 0;
    unsigned sum = 0;
  };
  std::vector<Frame> path;
  std::unordered_set<const HxRxModelTreeBaseNode*> onPath;
  std::unordered_map<const HxRxModelTreeBaseNode*, unsigned> counted;
  // The count of a node known without its children, or none once its frame is opened.
  const auto visit = [&](const HxRxModelTreeBaseNode* node) -> std::optional<unsigned> {
    const auto* sk = dynamic_cast<const HxSkPXMTreeNode*>(node);
    if (!sk)
      return 0u;
    // A leaf counts none below it, as a node missing from the counts does: only the nodes
    // above the leaves, far fewer, are kept (and only they are ever on the path).
    const std::vector<HxRxModelTreeBaseNodePtr>& children = node->children();
    if (children.empty())
      return sk->hasLinkedEntities() ? 1u : 0u;
    if (onPath.count(node))
      return 0u;
    if (const auto found = counted.find(node); found != counted.end())
      return found->second;
    onPath.insert(node);
    path.push_back({node, &children});
    return std::nullopt;
  };
  if (const std::optional<unsigned> count = visit(root.get()))
    return *count;
  unsigned total = 0;
  while (!path.empty()) {
    if (path.back().next < path.back().children->size()) {
      const HxRxModelTreeBaseNode* child = (*path.back().children)[path.back().next++].get();
      if (const std::optional<unsigned> count = visit(child))
        path.back().sum += *count;
      continue;
    }
    const HxRxModelTreeBaseNode* node = path.back().node;
    const unsigned sum = path.back().sum;
    path.pop_back();
    onPath.erase(node);
    counted.emplace(node, sum);
    // A count left by a tree that went may stand at the same address.
    if (sum)
      m_childCounts[node] = sum;
    else
      m_childCounts.remove(node);
    if (path.empty())
      total = sum;
    else
      path.back().sum += sum;
  }
  return total;
}

QTreeWidgetItem* HxSkUIPXMObjectTreeExplorer::dbItemOf(QTreeWidgetItem* item) const
{
  for (; item; item = item->parent()) {
    const HxSkTreeItemData* d = itemData(item);
    if (d && d->m_node && d->m_node->kind() == HxRxModelTreeBaseNode::kDatabase)
      return item;
  }
  return m_pDbItem;
}

QTreeWidgetItem* HxSkUIPXMObjectTreeExplorer::processNode(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* parent)
{
  const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(node);
  if (!sk || sk->isHiddenInTree() || sk->kind() < 0 || sk->kind() > HxRxModelTreeBaseNode::kEntity)
    return nullptr;
  // Viewport nodes are remembered beside their parent: isolating a neighbour hides them.
  if (HxSkTreeItemData* parentData = parent ? itemData(parent) : nullptr; parentData && !sk->linkedView().isNull())
    parentData->m_nodes.insert(node);
  // Leaves are never counted: only the nodes above them are.
  const unsigned count = sk->children().empty() ? 0 : m_childCounts.value(node.get());
  QString text = toQString(sk->caption());
  if (count)
    text += QStringLiteral(" (%1)").arg(count);
  const auto setNode = [&](HxSkTreeItemData& d) { d.m_node = node; };

  if (sk->kind() == HxRxModelTreeBaseNode::kDatabase) {
    QTreeWidgetItem* item =
        createTreeItem(parent, kBrowserDatabase, m_rootCaption.isEmpty() ? text : m_rootCaption, int(count), setNode);
    item->setIcon(0, m_dbIcon);
    item->setToolTip(0, item->text(0));
    m_deviceController.addItemByNode(node, item);
    if (!m_pDbItem)
      m_pDbItem = item;
    if (m_pActiveView && !m_deviceController.getDbNode(m_pActiveView->deviceId()))
      m_deviceController.setDbNode(m_pActiveView->deviceId(), item);
    item->setExpanded(true);
    makeItemSelected(item, true, 0, true);
    m_resetSelectionRequested = true;
    setCurrentItem(item);
    return item;
  }

  QTreeWidgetItem* item = createTreeItem(parent, kBrowserEntity, text, int(count), setNode);
  item->setIcon(0, m_entityIcon);
  m_deviceController.addItemByNode(node, item);
  QTreeWidgetItem* dbItem = dbItemOf(item);
  if (sk->linkedEntities().empty()) {
    // A node with nothing to draw below it is shown dimmed, and only on request.
    const bool blockReference = sk->caption() == HxString(L"BlockReference");
    if (blockReference || !findEntityInsideChild(node)) {
      item->setForeground(0, m_dimmedBrush);
      if (blockReference)
        item->setText(0, QStringLiteral("BlockReference"));
      const HxSkGsDeviceId device = m_pActiveView ? m_pActiveView->deviceId() : HxSkGsDeviceId();
      item->setHidden(!m_deviceController.getShowDisabledNodes(device));
      if (m_deviceController.device(device))
        m_deviceController.addDisabledItem(device, item);
      else
        m_unboundDisabledItems.push_back(item);
      // A block reference's children stand for the block's entities, which the insert
      // draws: neither it nor a disabled leaf offers anything to open, and no expansion
      // (the user's or a search's) lists anything below it.
      if (blockReference || sk->childNodes().empty()) {
        itemData(item)->m_childrenAdded = true;
        return nullptr;
      }
    }
  }
  HxSkTreeItemData* dbData = itemData(dbItem);
  for (const HxSkEntityId& entity : sk->linkedEntities()) {
    if (dbData)
      dbData->m_entityItems.emplace(entity, item);
    if (entity.getType() == kHxSkEntity && !entity.openObject()->getGeometryDataList().empty())
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    else if (entity.getType() == kHxSkInsert)
      showBlockName(*sk, entity, item);
  }
  if (!sk->childNodes().empty())
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  if (drawnHidden(*sk))
    markHiddenFromTheStart(item);
  return item;
}

bool HxSkUIPXMObjectTreeExplorer::drawnHidden(const HxSkPXMTreeNode& node)
{
  const std::vector<HxSkEntityId> entities = node.linkedEntities();
  return !entities.empty() && std::all_of(entities.begin(), entities.end(), [](const HxSkEntityId& entity) {
    return entity.getType() == kHxSkEntity && !entity.openObject()->getVisibility();
  });
}

void HxSkUIPXMObjectTreeExplorer::markHiddenFromTheStart(QTreeWidgetItem* item)
{
  // Shown as a hidden item is, so that Unhide brings it and its colour back.
  item->setForeground(0, m_dimmedBrush);
  item->setToolTip(0, tr("Hidden in the view; Unhide shows it"));
  if (m_pActiveView)
    addToMarkedItemsList(m_pActiveView->deviceId(), item);
}

// An insert's node is named by the block it places; the count is that of its one child.
void HxSkUIPXMObjectTreeExplorer::showBlockName(const HxSkPXMTreeNode& node, const HxSkEntityId& insert,
                                                QTreeWidgetItem* item)
{
  const HxSkBlockId block = insert.openObjectAsInsert()->getBlock();
  if (block.isNull())
    return;
  QString text = toQString(block.openObject()->getName());
  const std::vector<HxRxModelTreeBaseNodePtr> children = node.childNodes();
  if (children.size() == 1)
    if (const unsigned count = m_childCounts.value(children.front().get()))
      text += QStringLiteral(" (%1)").arg(count);
  item->setText(0, text);
}

void HxSkUIPXMObjectTreeExplorer::browserItemExpanded(QTreeWidgetItem* item)
{
  HxSkTreeItemData* data = itemData(item);
  if (!data)
    return;
  setUpdatesEnabled(false);
  guarded([&] { expandNode(data->m_node, item); });
  setUpdatesEnabled(true);
}

namespace {

// The class a node's properties name, by which its siblings may be grouped; empty when none.
QString getClassNameProperty(const PropertyList& properties)
{
  for (const PropertyInfo& property : properties)
    if (property.name == HxString(L"ClassName"))
      return toQString(property.value.toString());
  return QString();
}

} // namespace

QTreeWidgetItem* HxSkUIPXMObjectTreeExplorer::getGroupingItem(QMap<QString, QTreeWidgetItem*>& groups,
                                                              QTreeWidgetItem* parent, const QString& className)
{
  if (QTreeWidgetItem* group = groups.value(className))
    return group;
  QTreeWidgetItem* group = createTreeItem(parent, kBrowserEntity, className + QLatin1Char('s'), 0,
                                          [](HxSkTreeItemData& d) { d.m_isGroup = true; });
  groups.insert(className, group);
  return group;
}

// The node gets no item of its own: its children are made under the item, as if they were
// the item's own.
void HxSkUIPXMObjectTreeExplorer::placeChildrenUnder(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* item)
{
  if (HxSkTreeItemData* data = itemData(item))
    data->m_childrenAdded = false;
  expandNode(node, item);
}

void HxSkUIPXMObjectTreeExplorer::expandNode(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* item)
{
  HxSkTreeItemData* data = itemData(item);
  if (!data || data->m_childrenAdded)
    return;
  data->m_childrenAdded = true;
  HxSkUIDeviceData* device = activeDevice();
  const bool marked = device && device->m_markedItems.count(item);
  const QBrush markBrush = item->foreground(0);
  const auto inheritMark = [&](QTreeWidgetItem* child) {
    if (child && marked) {
      child->setForeground(0, markBrush);
      device->m_markedItems.insert(child);
    }
  };
  // A grouping item makes the items of its nodes at its first expansion.
  if (data->m_isGroup) {
    for (const HxRxModelTreeBaseNodePtr& child : data->m_groupNodes)
      inheritMark(processNode(child, item));
    data->m_groupNodes.clear();
    return;
  }
  if (data->m_type == kBrowserGeometry && !data->m_geometryId.isNull() &&
      data->m_geometryId.getType() == HxSkGeometryData::kSubEntity) {
    addGeometryToNode(data->m_geometryId.openAsSubEntity()->getGeometryDataList(), HxSkEntityId(),
                      getModelFromItem(item), item);
    for (int i = 0; i < item->childCount(); ++i)
      inheritMark(item->child(i));
    return;
  }
  const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(node);
  if (!sk)
    return;
  if (!sk->childNodes().empty()) {
    const bool grouping = item != dbItemOf(item) &&
                          (sk->alwaysGroupsChildren() || (sk->groupsSeveralChildren() && sk->childNodes().size() >= 2));
    QMap<QString, QTreeWidgetItem*> groups;
    for (const HxRxModelTreeBaseNodePtr& child : sk->childNodes()) {
      if (const auto drawn = std::dynamic_pointer_cast<HxSkPXMTreeNode>(child);
          drawn && isParentsHasBlockReferenceNode(*drawn, activeGsView()))
        continue;
      if (child->showsChildrenInPlace()) {
        placeChildrenUnder(child, item);
        continue;
      }
      const QString className = grouping ? getClassNameProperty(child->properties()) : QString();
      if (className.isEmpty() || !std::dynamic_pointer_cast<HxSkPXMTreeNode>(child)) {
        inheritMark(processNode(child, item));
        continue;
      }
      QTreeWidgetItem* group = getGroupingItem(groups, item, className);
      inheritMark(group);
      HxSkTreeItemData* groupData = itemData(group);
      groupData->m_groupNodes.append(child);
      const unsigned count = m_childCounts.value(child.get());
      groupData->m_childCount += child->childNodes().empty() ? 1 : int(count);
    }
    // "IfcWalls (3)": the class in the plural with the count; an empty group is dimmed.
    for (auto g = groups.begin(); g != groups.end(); ++g) {
      const int count = itemData(g.value())->m_childCount;
      if (count > 0) {
        g.value()->setText(0, QStringLiteral("%1%2 (%3)").arg(g.key(), QStringLiteral("s")).arg(count));
        g.value()->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
      } else
        g.value()->setForeground(0, m_dimmedBrush);
    }
    return;
  }
  // Only an entity node's leaf lists the geometry of what draws it.
  if (sk->kind() != HxRxModelTreeBaseNode::kEntity)
    return;
  const HxSkEntityId entity = sk->entityInView(activeGsView());
  if (!entity.isNull() && entity.getType() == kHxSkEntity)
    addGeometries(entity, item);
  // A node drawn by other entities in other views keeps their geometry too, hidden until
  // one of those views is the active one.
  const std::vector<HxSkEntityId> linked = sk->linkedEntities();
  if (linked.size() > 1 && device) {
    device->m_viewDependentItems.push_back(item);
    for (const HxSkEntityId& other : linked) {
      if (other == entity || other.getType() != kHxSkEntity || other.openObject().isNull())
        continue;
      const int first = item->childCount();
      addGeometries(other, item);
      for (int i = first; i < item->childCount(); ++i) {
        itemData(item->child(i))->m_hiddenByFilter = true;
        item->child(i)->setHidden(true);
      }
    }
  }
  for (int i = 0; i < item->childCount(); ++i)
    inheritMark(item->child(i));
}

HxSkModelId HxSkUIPXMObjectTreeExplorer::getModelFromItem(QTreeWidgetItem* item) const
{
  const HxSkGsViewId view = activeGsView();
  for (; item; item = item->parent()) {
    const HxSkTreeItemData* data = itemData(item);
    const auto node = data ? std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node) : nullptr;
    const HxSkEntityId entity = node ? node->entityInView(view) : HxSkEntityId();
    if (!entity.isNull() && !entity.getOwnerModel().isNull())
      return entity.getOwnerModel();
  }
  return HxSkModelId();
}

void HxSkUIPXMObjectTreeExplorer::addGeometries(const HxSkEntityId& entity, QTreeWidgetItem* item)
{
  addGeometryToNode(entity.openObject()->getGeometryDataList(), entity, entity.getOwnerModel(), item);
}

void HxSkUIPXMObjectTreeExplorer::addGeometryToNode(const std::vector<HxSkGeometryDataId>& geometries,
                                                    const HxSkEntityId& entity, const HxSkModelId& model,
                                                    QTreeWidgetItem* item)
{
  HxSkTreeItemData* data = itemData(item);
  HxSkUIDeviceData* device = activeDevice();
  // Geometry meant for one kind of render mode shows when a view of the device shows its
  // model in that kind (or in both, or in none).
  bool rendered = false;
  const bool wireframe = m_pActiveView && m_pActiveView->askRenderModes(model, rendered);
  const bool both = wireframe == rendered;
  const HxSkGsDeviceId deviceId = m_pActiveView ? m_pActiveView->deviceId() : HxSkGsDeviceId();
  if (!both)
    m_deviceController.setWireframeForModel(deviceId, model, wireframe);
  QVector<QTreeWidgetItem*> modeItems;
  int n = 0;
  for (const HxSkGeometryDataId& geometry : geometries) {
    const bool subEntity = geometry.getType() == HxSkGeometryData::kSubEntity;
    // A sub-entity is a group of further geometry, listed when its item opens; a shell of a
    // named material goes by that name, and the others' numbers run on without it.
    const QString material = shellMaterialName(geometry);
    const QString text = subEntity             ? QStringLiteral("Group_%1").arg(++n)
                         : !material.isEmpty() ? material
                                               : geometryTypeName(geometry.getType()) + QStringLiteral("_%1").arg(n++);
    QTreeWidgetItem* child = createGeometryItem(item, geometry, text, false);
    if (subEntity && !geometry.openAsSubEntity()->getGeometryDataList().empty())
      child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    HxSkTreeItemData* childData = itemData(child);
    childData->m_entityId = entity;
    data->m_geometryItems[geometry] = child;
    const int mode =
        subEntity ? getSubEntityTargetDisplayMode(geometry) : geometry.openObject()->getTargetDisplayMode();
    if (mode == HxSkGeometryData::kEveryWhere || !device || model.isNull())
      continue;
    childData->m_displayModeFlag = mode == HxSkGeometryData::kWireframe;
    child->setHidden(!both && (childData->m_displayModeFlag ? !wireframe : wireframe));
    modeItems.push_back(child);
  }
  m_deviceController.addGeomItems(deviceId, model, modeItems);
}

QString HxSkUIPXMObjectTreeExplorer::shellMaterialName(const HxSkGeometryDataId& geometry)
{
  if (geometry.getType() != HxSkGeometryData::kShell)
    return QString();
  const HxSkMaterialDef material = geometry.openObject()->getMaterialDef();
  if (material.getType() != HxSkMaterialDef::kMaterial)
    return QString();
  try {
    return toQString(material.getMaterial().openObject()->getName());
  } catch (const HxSkError&) {
    return QString(); // a material erased since
  }
}

int HxSkUIPXMObjectTreeExplorer::getSubEntityTargetDisplayMode(const HxSkGeometryDataId& subEntity)
{
  // The group is meant for one kind of render mode only when everything in it is.
  int common = HxSkGeometryData::kEveryWhere;
  for (const HxSkGeometryDataId& geometry : subEntity.openAsSubEntity()->getGeometryDataList()) {
    const int mode = geometry.getType() == HxSkGeometryData::kSubEntity ? getSubEntityTargetDisplayMode(geometry)
                                                                        : geometry.openObject()->getTargetDisplayMode();
    if (mode == HxSkGeometryData::kEveryWhere || (common != HxSkGeometryData::kEveryWhere && mode != common))
      return HxSkGeometryData::kEveryWhere;
    common = mode;
  }
  return common;
}

void HxSkUIPXMObjectTreeExplorer::filterDependentGeometry()
{
  HxSkUIDeviceData* device = m_pActiveView ? activeDevice() : nullptr;
  if (!device)
    return;
  withTopLevelCollapsed([&] {
    // A node drawn by several entities shows the geometry of the one the active view draws.
    const HxSkGsViewId gsView = activeGsView();
    for (QTreeWidgetItem* item : device->m_viewDependentItems) {
      const HxSkTreeItemData* data = itemData(item);
      const auto node = data ? std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node) : nullptr;
      if (!node)
        continue;
      const HxSkEntityId shown = node->entityInView(gsView);
      for (int i = 0; i < item->childCount(); ++i)
        if (HxSkTreeItemData* child = itemData(item->child(i))) {
          child->m_hiddenByFilter = shown.isNull() || child->m_entityId != shown;
          item->child(i)->setHidden(child->m_hiddenByFilter);
        }
    }
    // What was shown again goes through the render-mode choice below once more.
    if (!device->m_viewDependentItems.empty())
      device->m_modelWireframe.clear();
    for (const auto& [model, items] : device->m_geometryItems) {
      if (model.isNull() || items.empty())
        continue;
      bool rendered = false;
      const bool wireframe = m_pActiveView->askRenderModes(model, rendered);
      const auto stored = device->m_modelWireframe.find(model);
      if (wireframe != rendered && stored != device->m_modelWireframe.end() && stored->second == wireframe)
        continue;
      device->m_modelWireframe[model] = wireframe;
      for (QTreeWidgetItem* item : items) {
        const HxSkTreeItemData* d = itemData(item);
        if (!d || d->m_hiddenByFilter)
          continue;
        // Both kinds of view, or none: everything shows; otherwise what the views draw.
        item->setHidden(wireframe != rendered && (d->m_displayModeFlag ? !wireframe : wireframe));
      }
    }
  });
}

void HxSkUIPXMObjectTreeExplorer::mousePressEvent(QMouseEvent* event)
{
  // A right click opens the menu over the current choice; it never changes it.
  if (event->button() == Qt::RightButton)
    return;
  QTreeWidget::mousePressEvent(event);
}

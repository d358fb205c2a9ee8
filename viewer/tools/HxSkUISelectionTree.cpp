// The collision panel's side tree: filling, marking and the sides it yields.
#include "tools/HxSkUISelectionTree.h"
#include "tools/HxSkUICollisionDetectionResults.h"

#include "explorer/GeometryTypeNames.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "lumiste/HxSkPXMTreeStorage.h"
#include "lumiste/HxSkSubEntityData.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalBlocker>

namespace {

// A type outside the table is still a geometry.
QString geometryName(int type)
{
  const QString name = geometryTypeName(type);
  return name.isEmpty() ? QStringLiteral("Geometry") : name;
}

// Only the type is set here. The caller fills the one id or node that suits it and the rest stay
// null, because later code tells the cases apart by which of them is set.
std::unique_ptr<HxSkUISelectionTree::HxSkTreeItemData> itemData(HxSkUISelectionTree::BrowserItemType type)
{
  auto data = std::make_unique<HxSkUISelectionTree::HxSkTreeItemData>();
  data->m_type = type;
  return data;
}

// The first entity a stored-tree node is bound to that lies in a model.
HxSkModelId nodeModel(const HxRxModelTreeBaseNodePtr& node)
{
  auto bound = std::dynamic_pointer_cast<HxSkPXMTreeNode>(node);
  if (!bound)
    return HxSkModelId();
  // A node's own links come before those of its children, and the first link alone decides. If
  // that link is an insert, the result is null and the children are not asked.
  const std::vector<HxSkEntityId> entities = bound->linkedEntities();
  if (!entities.empty())
    return entities.front().getType() == kHxSkEntity ? entities.front().getOwnerModel() : HxSkModelId();
  // Reached only by a bound node without links of its own. It looks one level down and takes the
  // first child that has a link; deeper nodes are not searched.
  for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
    if (auto boundChild = std::dynamic_pointer_cast<HxSkPXMTreeNode>(child);
        boundChild && !boundChild->linkedEntities().empty())
      return boundChild->linkedEntities().front().getOwnerModel();
  return HxSkModelId();
}

} // namespace

HxSkUISelectionTree::HxSkUISelectionTree(const HxSkDatabaseId& database, HxSkSelectionOptions::Level level,
                                         QWidget* parent)
    : QTreeWidget(parent),
      m_modelIcon(QStringLiteral(":/browserModel/model.png")),
      m_entityIcon(QStringLiteral(":/browserModel/entity.png")),
      m_geometryIcon(QStringLiteral(":/browserModel/geom.png")),
      m_level(level),
      m_database(database)
{
  setObjectName(QStringLiteral("ObjectExplorer"));
  setColumnCount(2);
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: transparent; } QTreeView::item{ padding: 2px 5px; }"));
  // The view's own selection is off, so a click changes nothing by itself. Marks are made in
  // markItem, reached through itemClicked, and m_marked is the list the rest of the class reads.
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  connect(this, &QTreeWidget::itemClicked, this, &HxSkUISelectionTree::browserItemChanged);
  connect(this, &QTreeWidget::itemExpanded, this, &HxSkUISelectionTree::browserItemExpanded);
  fillByModels();
}

HxSkUISelectionTree::~HxSkUISelectionTree()
{
  // Items hold their records as plain pointers that Qt does not delete. They have to be freed
  // here, while the items still exist, since the base class destroys the items after this body
  // ends.
  releaseItemsData();
}

HxSkUISelectionTree::HxSkTreeItemData* HxSkUISelectionTree::dataOf(const QTreeWidgetItem* item)
{
  // The record sits as a void pointer in the user role of column 0. Once forgetItem or
  // releaseItemsData has reset that role, the empty variant converts to a null pointer, so callers
  // test the result before using it.
  return item ? static_cast<HxSkTreeItemData*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* HxSkUISelectionTree::createItem(QTreeWidgetItem* parent, std::unique_ptr<HxSkTreeItemData> data,
                                                 const QString& text)
{
  // A null parent makes a top-level item.
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, text);
  item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
  // Ownership passes from the unique_ptr to the item as a raw pointer. From here on only
  // forgetItem and releaseItemsData free it, so an item must go through one of them before it is
  // deleted.
  item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(data.release())));
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

void HxSkUISelectionTree::fillByModels()
{
  auto database = m_database.isNull() ? HxSkSmartPtr<HxSkDatabase>() : m_database.openObject();
  if (!database)
    return;
  const std::vector<HxSkPXMTreeStorageId> stored = database->getPXMTreeStorages();
  // The plain list of models is shown only when the database stores no model trees. With at least
  // one stored tree the nodes of those trees make up the whole content.
  if (stored.empty()) {
    // Counts only the models without a name: names "", "A", "" give Model_0, A and Model_1.
    int unnamed = 0;
    for (const HxSkModelId& id : database->getModels()) {
      auto model = id.openObject();
      QString text = toQString(model->getName());
      if (text.isEmpty())
        text = QStringLiteral("Model_%1").arg(unnamed++);
      // A dollar sign anywhere in the name hides a model, while addEntities hides an entity only
      // when its name starts with one.
      if (text.contains(QLatin1Char('$')) || text == QStringLiteral("Draggers"))
        continue;
      auto data = itemData(kModelItem);
      data->m_model = id;
      QTreeWidgetItem* item = createItem(nullptr, std::move(data), text);
      // Children are created on expansion, so the item has none yet and would show no expander by
      // default. The forced indicator is what lets the user open it and so trigger
      // browserItemExpanded.
      if (!model->getEntities().empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    return;
  }
  for (const HxSkPXMTreeStorageId& id : stored)
    if (auto storage = id.openObject(); storage && storage->getModelTree())
      fillByModelPXMNodes(storage->getModelTree()->getRootNode(), toQString(storage->getName()), nullptr);
}

void HxSkUISelectionTree::fillByModelPXMNodes(const HxRxModelTreeBaseNodePtr& node, const QString& text,
                                              QTreeWidgetItem* parent)
{
  if (!node)
    return;
  // A node of kind 0 gets no item. Its children move up to the top level and each takes the
  // storage's name, so a storage named "Plant" whose root has two such children shows two items
  // called "Plant".
  if (node->kind() == 0) {
    for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
      fillByModelPXMNodes(child, text, nullptr);
    return;
  }
  // Only a top-level item takes the passed text, and only if it is not empty; otherwise the node's
  // caption is shown. Deeper nodes are added by addPXMNodes when this item is expanded.
  auto data = itemData(kNodeItem);
  data->m_node = node;
  QTreeWidgetItem* item =
      createItem(parent, std::move(data), !parent && !text.isEmpty() ? text : toQString(node->caption()));
  if (!node->childNodes().empty())
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void HxSkUISelectionTree::browserItemExpanded(QTreeWidgetItem* item)
{
  HxSkTreeItemData* data = dataOf(item);
  if (!data || data->m_bFilled)
    return;
  // Keeps a second expansion from adding the children again. It is set before the switch because
  // removeItem frees this record, after which neither data nor item may be touched.
  data->m_bFilled = true;
  switch (data->m_type) {
  case kModelItem:
    if (auto model = data->m_model.isNull() ? HxSkSmartPtr<HxSkModel>() : data->m_model.openObject())
      addEntities(model->getEntities(), item);
    else
      removeItem(item);
    break;
  // An entity opens into geometries only at the geometry level, the same condition under which
  // addEntities gives it an expander.
  case kEntityItem:
    if (data->m_entity.isNull() || !data->m_entity.openObject())
      removeItem(item);
    else if (m_level == HxSkSelectionOptions::kGeometry)
      addGeometries(data->m_entity, item);
    break;
  case kGeometryItem:
    // Only a sub-entity holds further geometries.
    if (data->m_subEntity.isNull())
      break;
    if (!data->m_subEntity.openAsSubEntity())
      removeItem(item);
    else
      addGeometries(data->m_subEntity, item);
    break;
  case kNodeItem: addPXMNodes(data->m_node, item); break;
  default: break;
  }
}

void HxSkUISelectionTree::addEntities(const std::vector<HxSkEntityId>& entities, QTreeWidgetItem* parent)
{
  // One counter serves entities and inserts alike: an unnamed entity followed by an unnamed insert
  // read "Entity<0>" and "Insert<1>".
  int unnamed = 0;
  for (const HxSkEntityId& id : entities) {
    // Other kinds of ids in the list get no item. Of the two kept, only a plain entity can receive
    // an expander below; an insert stays a leaf.
    if (id.getType() != kHxSkEntity && id.getType() != kHxSkInsert)
      continue;
    auto entity = id.openObject();
    QString name = toQString(entity->getName());
    if (name.isEmpty())
      name = QString::number(unnamed++);
    if (name.startsWith(QLatin1Char('$')))
      continue;
    auto data = itemData(kEntityItem);
    data->m_entity = id;
    const QString label = id.getType() == kHxSkEntity ? QStringLiteral("Entity") : QStringLiteral("Insert");
    QTreeWidgetItem* item = createItem(parent, std::move(data), label + QLatin1Char('<') + name + QLatin1Char('>'));
    item->setIcon(0, m_entityIcon);
    if (id.getType() == kHxSkEntity && m_level == HxSkSelectionOptions::kGeometry &&
        !entity->getGeometryDataList().empty())
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
}

void HxSkUISelectionTree::addGeometries(const HxSkEntityId& entity, QTreeWidgetItem* parent)
{
  if (auto opened = entity.isNull() ? HxSkSmartPtr<HxSkEntity>() : entity.openObject())
    addGeometryItems(opened->getGeometryDataList(), parent);
}

void HxSkUISelectionTree::addGeometries(const HxSkGeometryDataId& subEntity, QTreeWidgetItem* parent)
{
  if (auto opened = subEntity.isNull() ? HxSkSmartPtr<HxSkSubEntityData>() : subEntity.openAsSubEntity())
    addGeometryItems(opened->getGeometryDataList(), parent);
}

void HxSkUISelectionTree::addGeometryItems(const std::vector<HxSkGeometryDataId>& geometries, QTreeWidgetItem* parent)
{
  int unnamed = 0;
  for (const HxSkGeometryDataId& geometry : geometries) {
    auto data = itemData(kGeometryItem);
    // Exactly one of m_geometry and m_subEntity is filled. Expansion, deletion checks and path
    // building all rely on that to tell a leaf geometry from a sub-entity that holds more.
    if (geometry.getType() != HxSkGeometryData::kSubEntity) {
      data->m_geometry = geometry;
      createItem(parent, std::move(data), geometryName(geometry.getType()))->setIcon(0, m_geometryIcon);
      continue;
    }
    // A sub-entity that cannot be opened still gets an item, under a number and without an
    // expander. The number counts only nameless sub-entities, not the plain geometries between
    // them.
    auto sub = geometry.openAsSubEntity();
    QString name = sub ? toQString(sub->getName()) : QString();
    if (name.isEmpty())
      name = QString::number(unnamed++);
    data->m_subEntity = geometry;
    QTreeWidgetItem* item = createItem(parent, std::move(data), QStringLiteral("SubEntity<") + name + QLatin1Char('>'));
    item->setIcon(0, m_entityIcon);
    if (sub && !sub->getGeometryDataList().empty())
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
}

void HxSkUISelectionTree::addPXMNodes(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* parent)
{
  if (!node)
    return;
  // Adds one level only. The grandchildren follow when the child is expanded in turn, so a large
  // stored tree is not built all at once.
  for (const HxRxModelTreeBaseNodePtr& child : node->childNodes()) {
    auto data = itemData(kNodeItem);
    data->m_node = child;
    QTreeWidgetItem* item = createItem(parent, std::move(data), toQString(child->caption()));
    if (!child->childNodes().empty())
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
}

void HxSkUISelectionTree::mark(QTreeWidgetItem* item, bool marked)
{
  // Keeps three things in step: the font weight, the item's selected state and m_marked. The list
  // holds an item at most once and keeps the order of marking, which is also the order in which
  // getSelectedItems visits the items.
  QFont font = item->font(0);
  font.setWeight(marked ? 75 : 50);
  item->setFont(0, font);
  item->setSelected(marked);
  if (!marked)
    m_marked.removeAll(item);
  else if (!m_marked.contains(item))
    m_marked.append(item);
}

void HxSkUISelectionTree::browserItemChanged(QTreeWidgetItem* item, int)
{
  markItem(item, QApplication::keyboardModifiers() & Qt::ControlModifier);
}

void HxSkUISelectionTree::markItem(QTreeWidgetItem* item, bool adding)
{
  HxSkTreeItemData* data = dataOf(item);
  if (!data)
    return;
  // A model ignores Ctrl: clicking it clears the other marks and marks it alone. For the other
  // kinds Ctrl toggles, and the branch that takes a mark away announces the change itself because
  // it returns early.
  if (adding && data->m_type != kModelItem) {
    if (m_marked.contains(item)) {
      mark(item, false);
      emit itemSelectionChanged();
      return;
    }
  } else
    clearSelectedItems();
  mark(item, true);
  // With user selection off, the view's selection does not announce the marks itself.
  emit itemSelectionChanged();
}

void HxSkUISelectionTree::clearSelectedItems()
{
  // Runs over a copy, since mark removes each item from m_marked while the loop is under way.
  for (QTreeWidgetItem* item : QList<QTreeWidgetItem*>(m_marked))
    mark(item, false);
  m_marked.clear();
}

HxSkModelId HxSkUISelectionTree::getModelFromItemParent(const QTreeWidgetItem* item) const
{
  // A plain entity names its owner model itself, and a node is resolved through its links. An
  // insert, a geometry, or a node without a linked model climbs to the nearest ancestor that
  // carries a model. In a stored tree no ancestor carries one, so the result there is null and
  // getSelectedItems skips the item.
  const HxSkTreeItemData* data = dataOf(item);
  if (data && data->m_type == kEntityItem && data->m_entity.getType() == kHxSkEntity)
    return data->m_entity.getOwnerModel();
  if (data && data->m_type == kNodeItem)
    if (const HxSkModelId model = nodeModel(data->m_node); !model.isNull())
      return model;
  for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
    if (const HxSkTreeItemData* above = dataOf(up); above && !above->m_model.isNull())
      return above->m_model;
  return HxSkModelId();
}

// The path runs as the scene reads it, innermost first: the geometry, then the sub-entities
// that hold it out to the entity's own one.
void HxSkUISelectionTree::buildGeometryPathToSelectionSet(HxSkSelectionSet& set, const QTreeWidgetItem* item) const
{
  const HxSkTreeItemData* data = dataOf(item);
  if (!data || data->m_geometry.isNull())
    return;
  // For shell S in sub-entity B, itself in sub-entity A of entity E, the climb collects {S, B, A}
  // and stops at E. The set then receives E with the path {{E}, {S, B, A}, {}}. Reaching a model
  // before an entity leaves the entity null and adds nothing.
  std::vector<HxSkGeometryDataId> geometries{data->m_geometry};
  HxSkEntityId entity;
  for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
    const HxSkTreeItemData* above = dataOf(up);
    if (!above || !above->m_model.isNull())
      break;
    if (!above->m_subEntity.isNull())
      geometries.push_back(above->m_subEntity);
    else if (!above->m_entity.isNull()) {
      entity = above->m_entity;
      break;
    }
  }
  if (entity.isNull())
    return;
  // The entity's own geometry, or the outermost sub-entity, has to hold the shell.
  const bool shell = geometries.size() == 1
                         ? entity.getType() == kHxSkEntity && HxSkUICollisionDetectionResults::hasShell(entity)
                         : HxSkUICollisionDetectionResults::hasShell(geometries.back());
  if (shell)
    set.append(entity, HxSkSubItemPath{{entity}, geometries, {}});
}

std::vector<HxSkPXMTreeNodePtr> HxSkUISelectionTree::nodeAncestors(const QTreeWidgetItem* item) const
{
  // Ancestors that are not bound tree nodes are left out, so the list can be shorter than the
  // item's depth. The item itself is not included.
  std::vector<HxSkPXMTreeNodePtr> ancestors;
  for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent())
    if (const HxSkTreeItemData* data = dataOf(up))
      if (auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node))
        ancestors.push_back(std::move(node));
  return ancestors;
}

std::vector<HxSkUITreeSelectionData> HxSkUISelectionTree::getSelectedItems() const
{
  std::vector<HxSkUITreeSelectionData> sides;
  // Finds the side of a model or appends a new one with an empty set at the current level, so
  // several marks in one model share a side. The reference may dangle after the next push_back and
  // must not be kept beyond the current item.
  const auto recordOf = [&](const HxSkModelId& model) -> HxSkUITreeSelectionData& {
    for (HxSkUITreeSelectionData& side : sides)
      if (side.m_model == model)
        return side;
    HxSkSelectionOptions options;
    options.setLevel(m_level);
    sides.push_back({model, HxSkModelId(), HxSkSelectionSetPtr(std::make_shared<HxSkSelectionSet>(options))});
    return sides.back();
  };
  for (const QTreeWidgetItem* item : m_marked) {
    const HxSkTreeItemData* data = dataOf(item);
    if (!data)
      continue;
    // Of the geometries only shells count. A marked curve or sub-entity matches neither branch
    // below and adds nothing to the sides.
    const bool shellGeometry = data->m_type == kGeometryItem && data->m_geometry.getType() == HxSkGeometryData::kShell;
    if (data->m_type == kEntityItem || shellGeometry || data->m_type == kNodeItem) {
      const HxSkModelId model = getModelFromItemParent(item);
      if (model.isNull())
        continue;
      HxSkSelectionSet& set = *recordOf(model).m_pSelection;
      if (data->m_type == kEntityItem)
        HxSkUICollisionDetectionResults::addEntityToSelectionSet(data->m_entity, set);
      else if (auto bound = std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node)) {
        // What the node draws, with the paths through the inserts that place a block's entity.
        if (const HxSkSelectionSetPtr drawn = bound->sceneSelection(nodeAncestors(item)); !drawn.isNull())
          for (const HxSkSelectionItem& entry : *drawn)
            set.append(entry.entity, entry.path);
      } else if (shellGeometry)
        buildGeometryPathToSelectionSet(set, item);
    } else if (!data->m_model.isNull()) {
      // A marked model stands for everything in it: its side is flagged and given a fresh empty
      // set, which drops entities gathered for that model from earlier marks.
      HxSkUITreeSelectionData& side = recordOf(data->m_model);
      side.m_wholeModel = data->m_model;
      HxSkSelectionOptions options;
      options.setLevel(m_level);
      side.m_pSelection = HxSkSelectionSetPtr(std::make_shared<HxSkSelectionSet>(options));
    }
  }
  return sides;
}

bool HxSkUISelectionTree::checkForDelete(const QTreeWidgetItem* item) const
{
  const HxSkTreeItemData* data = dataOf(item);
  if (!data)
    return false;
  switch (data->m_type) {
  case kModelItem: return data->m_model.isNull() || !data->m_model.openObject();
  case kEntityItem: return data->m_entity.isNull() || !data->m_entity.openObject();
  case kGeometryItem:
    // A geometry item has just one of the two ids set, so it counts as gone only when neither
    // opens. Node items fall to the default and are never reported as gone.
    return (data->m_geometry.isNull() || !data->m_geometry.openObject()) &&
           (data->m_subEntity.isNull() || !data->m_subEntity.openAsSubEntity());
  default: return false;
  }
}

void HxSkUISelectionTree::forgetItem(QTreeWidgetItem* item)
{
  // Deleting an item makes Qt delete its children too, without their records. The whole branch is
  // therefore visited first, and each item also leaves m_marked so that no dangling pointer stays
  // there.
  for (int i = 0; i < item->childCount(); ++i)
    forgetItem(item->child(i));
  delete dataOf(item);
  item->setData(0, Qt::UserRole, QVariant());
  m_marked.removeAll(item);
}

void HxSkUISelectionTree::removeItem(QTreeWidgetItem* item)
{
  // Silences the tree while items vanish. The previous state is kept and put back, so a caller
  // that had already blocked the signals stays blocked.
  const bool blocked = blockSignals(true);
  // Climbs while the parent's object is gone as well: if an entity and its model can no longer be
  // opened, both items disappear. The parent is read before the delete, and its own record is
  // still intact for checkForDelete.
  while (item) {
    QTreeWidgetItem* parent = item->parent();
    forgetItem(item);
    delete item;
    item = parent && checkForDelete(parent) ? parent : nullptr;
  }
  blockSignals(blocked);
}

void HxSkUISelectionTree::onLevelChangeSl()
{
  // The order matters: marks point to items and records hang on items, so both have to go before
  // clear() destroys the items. The refill then builds expanders and geometries for the level that
  // m_level holds by now, so setLevel has to come first.
  clearSelectedItems();
  releaseItemsData();
  clear();
  if (!m_database.isNull())
    fillByModels();
}

void HxSkUISelectionTree::releaseItemsData()
{
  // The data is not shown: the view need not hear of it, row by row.
  const QSignalBlocker quiet(model());
  // Visits every item, nested ones included, and resets the role after freeing the record, so a
  // later dataOf gives null instead of a freed pointer. m_marked is not touched here.
  for (QTreeWidgetItemIterator it(this); *it; ++it) {
    delete dataOf(*it);
    (*it)->setData(0, Qt::UserRole, QVariant());
  }
}

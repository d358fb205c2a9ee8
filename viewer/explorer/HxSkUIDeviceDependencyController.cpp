// Per-device state of the model-tree explorer.
#include "explorer/HxSkUIDeviceDependencyController.h"
#include "explorer/HxSkUIBaseObjectExplorer.h"
#include "view/HxSkUIBaseView.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkPXMTreeStorage.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <functional>

bool HxSkUIDeviceDependencyController::fillData(const HxSkDatabaseId& database, const HxSkModelId& model)
{
  if (database.isNull() || isProcessed(database))
    return false;
  bindNewDevices(database, model);
  m_processedStorages[database];
  return true;
}

bool HxSkUIDeviceDependencyController::bindNewDevices(const HxSkDatabaseId& database, const HxSkModelId& model)
{
  if (database.isNull())
    return false;
  const HxSkSmartPtr<HxSkDatabase> db = database.openObject();
  DeviceModels shown;
  for (const HxSkGsDeviceId& device : db->getGsDevices()) {
    if (m_devices.count(device))
      continue;
    std::set<HxSkModelId>& models = shown[device];
    for (const HxSkGsViewId& view : device.openObject()->getViews())
      if (!view.isNull())
        for (const HxSkModelId& m : view.openObject()->getModels())
          if (!m.isNull())
            models.insert(m);
    m_devices[device];
  }
  for (const HxSkPXMTreeStorageId& storage : db->getPXMTreeStorages()) {
    const HxRxModelTreePtr tree = storage.openObject()->getModelTree();
    const auto root = tree ? std::dynamic_pointer_cast<HxSkPXMTreeNode>(tree->getRootNode()) : nullptr;
    if (root)
      bindTree(shown, root, model);
  }
  return !shown.empty();
}

// A tree is bound through the models its root's children, or their children, name. A tree
// that names none is the caller's model's: its first child takes that model.
void HxSkUIDeviceDependencyController::bindTree(DeviceModels& shown, const HxSkPXMTreeNodePtr& root,
                                                const HxSkModelId& model)
{
  const std::vector<HxRxModelTreeBaseNodePtr> children = root->childNodes();
  if (children.size() == 1) {
    const auto only = std::dynamic_pointer_cast<HxSkPXMTreeNode>(children.front());
    if (!only)
      return;
    if (!only->linkedModel().isNull())
      addNode(shown, only->linkedModel(), root);
    else if (!model.isNull()) {
      only->setLinkedModel(model);
      for (auto& [device, models] : shown)
        m_devices[device].m_nodes.insert(only);
    }
    return;
  }
  bool bound = false;
  for (const HxRxModelTreeBaseNodePtr& child : children) {
    const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(child);
    if (!node)
      continue;
    if (const HxSkModelId m = node->linkedModel(); !m.isNull()) {
      addNode(shown, m, node);
      addNode(shown, m, root);
      bound = true;
      continue;
    }
    for (const HxRxModelTreeBaseNodePtr& grandchild : node->childNodes())
      if (const auto inner = std::dynamic_pointer_cast<HxSkPXMTreeNode>(grandchild);
          inner && !inner->linkedModel().isNull()) {
        addNode(shown, inner->linkedModel(), inner);
        addNode(shown, inner->linkedModel(), root);
        bound = true;
      }
  }
  const auto first = children.empty() ? nullptr : std::dynamic_pointer_cast<HxSkPXMTreeNode>(children.front());
  if (!bound && !model.isNull() && first) {
    first->setLinkedModel(model);
    addNode(shown, model, first);
    addNode(shown, model, root);
  }
}

void HxSkUIDeviceDependencyController::addNode(DeviceModels& shown, const HxSkModelId& model,
                                               const HxSkPXMTreeNodePtr& node)
{
  if (shown.empty() || model.isNull())
    return;
  for (const auto& [device, models] : shown)
    if (models.count(model))
      m_devices[device].m_nodes.insert(node);
}

bool HxSkUIDeviceDependencyController::isStorageProcessed(const HxSkDatabaseId& database,
                                                          const HxSkPXMTreeStorageId& storage) const
{
  const auto found = m_processedStorages.find(database);
  return found != m_processedStorages.end() && found->second.count(storage) != 0;
}

void HxSkUIDeviceDependencyController::addStorage(const HxSkDatabaseId& database, const HxSkPXMTreeStorageId& storage)
{
  if (const auto found = m_processedStorages.find(database); found != m_processedStorages.end())
    found->second.insert(storage);
}

HxSkUIDeviceData* HxSkUIDeviceDependencyController::device(const HxSkGsDeviceId& device)
{
  const auto found = m_devices.find(device);
  return device.isNull() || found == m_devices.end() ? nullptr : &found->second;
}

void HxSkUIDeviceDependencyController::addItemByNode(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* item)
{
  const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(node);
  if (!sk || !item)
    return;
  for (auto& [id, data] : m_devices) {
    if (!data.m_nodes.count(sk))
      continue;
    data.m_deviceItems.insert(item);
    // The device's database item: the item of a database node, else the top of the item.
    if (!data.m_dbItem) {
      QTreeWidgetItem* top = item;
      if (sk->kind() != HxRxModelTreeBaseNode::kDatabase)
        while (top->parent())
          top = top->parent();
      data.m_dbItem = top;
    }
  }
}

void HxSkUIDeviceDependencyController::activeDeviceChanged(const HxSkGsDeviceId& device)
{
  if (device.isNull())
    return;
  // A device without record lists nothing: every other device's items go.
  HxSkUIDeviceData* active = this->device(device);
  for (auto& [id, data] : m_devices)
    if (&data != active)
      for (QTreeWidgetItem* item : data.m_deviceItems)
        item->setHidden(true);
  if (!active)
    return;
  for (QTreeWidgetItem* item : active->m_deviceItems)
    item->setHidden(!active->m_showDisabledNodes && active->m_disabledItems.count(item));
}

void HxSkUIDeviceDependencyController::clear(const HxSkDatabaseId& database)
{
  if (database.isNull() || !isProcessed(database))
    return;
  // The trees of the database's devices go with their records.
  std::set<QTreeWidgetItem*> tops;
  const HxSkSmartPtr<HxSkDatabase> db = database.openObject();
  if (!db.isNull())
    for (const HxSkGsDeviceId& device : db->getGsDevices())
      if (const auto found = m_devices.find(device); found != m_devices.end()) {
        for (QTreeWidgetItem* item : found->second.m_deviceItems) {
          while (item && item->parent())
            item = item->parent();
          if (item)
            tops.insert(item);
        }
        m_devices.erase(found);
      }
  for (QTreeWidgetItem* top : tops)
    releaseItemsData(top);
  m_processedStorages.erase(database);
}

void releaseItemsData(QTreeWidgetItem* item)
{
  if (!item)
    return;
  // Out of its tree first: a change to an item of a shown tree has the view measure its
  // column again, which made clearing a large model's tree take time with the square of
  // its items.
  if (QTreeWidgetItem* parent = item->parent())
    parent->removeChild(item);
  else if (QTreeWidget* tree = item->treeWidget())
    tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
  // Records first, children before their parents; deleting the item then deletes them all.
  const std::function<void(QTreeWidgetItem*)> release = [&](QTreeWidgetItem* at) {
    for (int i = 0; i < at->childCount(); ++i)
      release(at->child(i));
    delete HxSkUIBaseObjectExplorer::itemData(at);
    at->setData(0, Qt::UserRole, QVariant());
  };
  release(item);
  delete item;
}

const HxSkUIDeviceData* HxSkUIDeviceDependencyController::record(const HxSkGsDeviceId& device) const
{
  const auto found = m_devices.find(device);
  return device.isNull() || found == m_devices.end() ? nullptr : &found->second;
}

void HxSkUIDeviceDependencyController::setPXMChildCount(const HxSkGsDeviceId& device, const HxSkPXMTreeNodePtr& node,
                                                        unsigned count)
{
  if (HxSkUIDeviceData* data = this->device(device); data && node)
    data->m_childCounts[node.get()] = count;
}

unsigned HxSkUIDeviceDependencyController::getPXMChildCount(const HxSkGsDeviceId& device,
                                                            const HxSkPXMTreeNodePtr& node) const
{
  const HxSkUIDeviceData* data = record(device);
  return data && node ? data->m_childCounts.value(node.get(), 0) : 0;
}

QTreeWidgetItem* HxSkUIDeviceDependencyController::getDbNode(const HxSkGsDeviceId& device) const
{
  const HxSkUIDeviceData* data = record(device);
  return data ? data->m_dbItem : nullptr;
}

void HxSkUIDeviceDependencyController::setDbNode(const HxSkGsDeviceId& device, QTreeWidgetItem* item)
{
  if (HxSkUIDeviceData* data = this->device(device); data && item)
    data->m_dbItem = item;
}

bool HxSkUIDeviceDependencyController::getShowDisabledNodes(const HxSkGsDeviceId& device) const
{
  const HxSkUIDeviceData* data = record(device);
  return data && data->m_showDisabledNodes;
}

void HxSkUIDeviceDependencyController::setShowDisabledNodes(bool show, const HxSkGsDeviceId& device)
{
  if (HxSkUIDeviceData* data = this->device(device))
    data->m_showDisabledNodes = show;
}

void HxSkUIDeviceDependencyController::addDisabledItem(const HxSkGsDeviceId& device, QTreeWidgetItem* item)
{
  if (HxSkUIDeviceData* data = this->device(device); data && item)
    data->m_disabledItems.insert(item);
}

const std::set<QTreeWidgetItem*>* HxSkUIDeviceDependencyController::getDisabledItems(const HxSkGsDeviceId& device) const
{
  const HxSkUIDeviceData* data = record(device);
  return data ? &data->m_disabledItems : nullptr;
}

const std::set<QTreeWidgetItem*>*
HxSkUIDeviceDependencyController::getMarkedItemsSet(const HxSkGsDeviceId& device) const
{
  const HxSkUIDeviceData* data = record(device);
  return data ? &data->m_markedItems : nullptr;
}

bool HxSkUIDeviceDependencyController::getIsolateMode(const HxSkGsDeviceId& device) const
{
  const HxSkUIDeviceData* data = record(device);
  return data && data->m_isolateMode;
}

void HxSkUIDeviceDependencyController::setIsolateMode(bool on, const HxSkGsDeviceId& device)
{
  if (HxSkUIDeviceData* data = this->device(device))
    data->m_isolateMode = on;
}

bool HxSkUIDeviceDependencyController::getViewportsHidden(const HxSkGsDeviceId& device) const
{
  const HxSkUIDeviceData* data = record(device);
  return data && data->m_viewportsHidden;
}

void HxSkUIDeviceDependencyController::setViewportsHidden(bool hidden, const HxSkGsDeviceId& device)
{
  if (HxSkUIDeviceData* data = this->device(device))
    data->m_viewportsHidden = hidden;
}

void HxSkUIDeviceDependencyController::setWireframeForModel(const HxSkGsDeviceId& device, const HxSkModelId& model,
                                                            bool wireframe)
{
  if (HxSkUIDeviceData* data = this->device(device))
    data->m_modelWireframe[model] = wireframe;
}

bool HxSkUIDeviceDependencyController::isModelHasRenderMode(const HxSkGsDeviceId& device,
                                                            const HxSkModelId& model) const
{
  const HxSkUIDeviceData* data = record(device);
  return data && data->m_modelWireframe.count(model);
}

bool HxSkUIDeviceDependencyController::getModelRenderMode(const HxSkGsDeviceId& device, const HxSkModelId& model) const
{
  const HxSkUIDeviceData* data = record(device);
  if (!data)
    return false;
  const auto found = data->m_modelWireframe.find(model);
  return found != data->m_modelWireframe.end() && found->second;
}

void HxSkUIDeviceDependencyController::addGeomItems(const HxSkGsDeviceId& device, const HxSkModelId& model,
                                                    const QVector<QTreeWidgetItem*>& items)
{
  HxSkUIDeviceData* data = this->device(device);
  if (!data || model.isNull() || items.isEmpty())
    return;
  std::vector<QTreeWidgetItem*>& held = data->m_geometryItems[model];
  for (QTreeWidgetItem* item : items)
    if (item)
      held.push_back(item);
}

const std::map<HxSkModelId, std::vector<QTreeWidgetItem*>>*
HxSkUIDeviceDependencyController::getGeomItemsMap(const HxSkGsDeviceId& device) const
{
  const HxSkUIDeviceData* data = record(device);
  return data ? &data->m_geometryItems : nullptr;
}

std::vector<QTreeWidgetItem*>* HxSkUIDeviceDependencyController::getViewDependentList(const HxSkGsDeviceId& device)
{
  HxSkUIDeviceData* data = this->device(device);
  return data ? &data->m_viewDependentItems : nullptr;
}

bool HxSkSaveViewParams::fillParams(const HxSkGsViewId& view)
{
  if (view.isNull())
    return false;
  const HxSkSmartPtr<HxSkGsView> v = view.openObject();
  m_camera = {v->position(), v->target(), v->upVector(), v->fieldWidth(), v->fieldHeight(), int(v->getProjection())};
  m_saved = true;
  return true;
}

void HxSkUIDeviceDependencyController::setViewParams(const HxSkGsDeviceId& device, const HxSkGsViewId& view,
                                                     const HxGePoint3d& center)
{
  HxSkUIDeviceData* data = this->device(device);
  HxSkSaveViewParams params;
  if (data && params.fillParams(view)) {
    params.m_center = center;
    data->m_viewParams = params;
  }
}

HxSkSaveViewParams HxSkUIDeviceDependencyController::getViewParams(const HxSkGsDeviceId& device,
                                                                   HxGePoint3d& center) const
{
  const HxSkUIDeviceData* data = record(device);
  if (!data)
    return HxSkSaveViewParams();
  center = data->m_viewParams.m_center;
  return data->m_viewParams;
}

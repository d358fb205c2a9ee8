// Per-device state of the model-tree explorer.
#include "explorer/HxSkUIDeviceDependencyController.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkPXMTreeStorage.h"

#include <QTreeWidgetItem>

namespace {
// Every node of the tree that is bound to the scene, root included.
void collect(const HxRxModelTreeBaseNodePtr& node, std::set<HxSkPXMTreeNodePtr>& nodes)
{
  if (auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(node))
    if (!nodes.insert(sk).second)
      return;
  for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
    collect(child, nodes);
}

bool showsAny(const std::set<HxSkModelId>& models, const std::set<HxSkPXMTreeNodePtr>& nodes)
{
  for (const HxSkPXMTreeNodePtr& node : nodes)
    for (const HxSkEntityId& entity : node->linkedEntities())
      if (models.count(entity.getOwnerModel()))
        return true;
  return false;
}
} // namespace

bool HxSkUIDeviceDependencyController::fillData(const HxSkDatabaseId& database)
{
  if (database.isNull() || isProcessed(database))
    return false;
  const HxSkSmartPtr<HxSkDatabase> db = database.openObject();
  std::map<HxSkGsDeviceId, std::set<HxSkModelId>> shown;
  for (const HxSkGsDeviceId& device : db->getGsDevices()) {
    if (m_devices.count(device))
      continue;
    for (const HxSkGsViewId& view : device.openObject()->getViews())
      for (const HxSkModelId& model : view.openObject()->getModels())
        shown[device].insert(model);
    m_devices[device];
  }
  for (const HxSkPXMTreeStorageId& storage : db->getPXMTreeStorages()) {
    const HxRxModelTreePtr tree = storage.openObject()->getModelTree();
    if (!tree || !std::dynamic_pointer_cast<HxSkPXMTreeNode>(tree->getRootNode()))
      continue;
    std::set<HxSkPXMTreeNodePtr> nodes;
    collect(tree->getRootNode(), nodes);
    for (auto& [device, models] : shown)
      if (showsAny(models, nodes))
        m_devices[device].m_nodes.insert(nodes.begin(), nodes.end());
  }
  m_processedStorages[database];
  return true;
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
  HxSkUIDeviceData* active = this->device(device);
  if (!active)
    return;
  for (auto& [id, data] : m_devices)
    if (&data != active)
      for (QTreeWidgetItem* item : data.m_deviceItems)
        item->setHidden(true);
  for (QTreeWidgetItem* item : active->m_deviceItems)
    item->setHidden(!active->m_showDisabledNodes && active->m_disabledItems.count(item));
}

void HxSkUIDeviceDependencyController::clear(const HxSkDatabaseId& database)
{
  if (database.isNull() || !isProcessed(database))
    return;
  const HxSkSmartPtr<HxSkDatabase> db = database.openObject();
  if (!db.isNull())
    for (const HxSkGsDeviceId& device : db->getGsDevices())
      m_devices.erase(device);
  m_processedStorages.erase(database);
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

void HxSkUIDeviceDependencyController::setShowDisabledNodes(const HxSkGsDeviceId& device, bool show)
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

void HxSkUIDeviceDependencyController::setIsolateMode(const HxSkGsDeviceId& device, bool on)
{
  if (HxSkUIDeviceData* data = this->device(device))
    data->m_isolateMode = on;
}

bool HxSkUIDeviceDependencyController::getViewportsHidden(const HxSkGsDeviceId& device) const
{
  const HxSkUIDeviceData* data = record(device);
  return data && data->m_viewportsHidden;
}

void HxSkUIDeviceDependencyController::setViewportsHidden(const HxSkGsDeviceId& device, bool hidden)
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

void HxSkUIDeviceDependencyController::setViewParams(const HxSkGsDeviceId& device, const HxSkCamera& camera,
                                                     const HxGePoint3d& center)
{
  if (HxSkUIDeviceData* data = this->device(device))
    data->m_viewParams = HxSkSaveViewParams{true, camera, center};
}

const HxSkSaveViewParams* HxSkUIDeviceDependencyController::getViewParams(const HxSkGsDeviceId& device) const
{
  const HxSkUIDeviceData* data = record(device);
  return data && data->m_viewParams.m_saved ? &data->m_viewParams : nullptr;
}

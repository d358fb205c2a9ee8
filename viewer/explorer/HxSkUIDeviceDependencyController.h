#pragma once

#include "ge/HxGePoint3d.h"
#include "lumiste/HxSkAnimation.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkPXMTreeNode.h"

#include <QList>
#include <QMap>
#include <QVector>
#include <map>
#include <set>
#include <vector>

class QTreeWidgetItem;

// The camera that the first isolate of a device saved, with the dragger centre, for the
// unisolate that ends isolate mode.
struct HxSkSaveViewParams
{
  bool m_saved = false;
  HxSkCamera m_camera;
  HxGePoint3d m_center;

  // Takes the camera of the GS view; false, changing nothing, for a null view.
  bool fillParams(const HxSkGsViewId& view);
};

// Frees the records of the item and of its whole subtree, then deletes the item.
void releaseItemsData(QTreeWidgetItem* item);

// What the model-tree explorer built and keeps in force for one GS device of the open file.
struct HxSkUIDeviceData
{
  std::set<HxSkPXMTreeNodePtr> m_nodes;
  std::set<QTreeWidgetItem*> m_markedItems;
  std::set<QTreeWidgetItem*> m_deviceItems;
  QTreeWidgetItem* m_dbItem = nullptr;
  bool m_isolateMode = false;
  // A viewport node was isolated or hidden; unisolate then only restores the viewports.
  bool m_viewportsHidden = false;
  HxSkSaveViewParams m_viewParams;
  bool m_showDisabledNodes = false;
  std::set<QTreeWidgetItem*> m_disabledItems;
  // Per model, the geometry items shown only in wireframe-like or only in rendered views,
  // and whether the views last showed the model wireframe-like.
  std::map<HxSkModelId, std::vector<QTreeWidgetItem*>> m_geometryItems;
  std::map<HxSkModelId, bool> m_modelWireframe;
  // Items of nodes drawn by other entities in other views of the device.
  std::vector<QTreeWidgetItem*> m_viewDependentItems;
  // Per node, the number of its leaf descendants that have entities.
  QMap<HxSkPXMTreeNode*, unsigned> m_childCounts;
};

// The model-tree explorer's state per GS device, and the stored trees already built per database.
class HxSkUIDeviceDependencyController
{
public:
  // The models each device's views show.
  using DeviceModels = std::map<HxSkGsDeviceId, std::set<HxSkModelId>>;

  // Binds the stored trees of the database to the devices whose views show their models; a
  // tree that names no model is bound to the given one (the active view's). False for a null
  // database or one already bound.
  bool fillData(const HxSkDatabaseId& database, const HxSkModelId& model);
  // Binds the stored trees to the database's devices that have no record yet, as fillData
  // does (a view makes its device when it is first set up, which may come after the fill);
  // true when a device got a record.
  bool bindNewDevices(const HxSkDatabaseId& database, const HxSkModelId& model);
  // Registers the node with every device that shows the model; records are made as needed.
  void addNode(DeviceModels& shown, const HxSkModelId& model, const HxSkPXMTreeNodePtr& node);
  // The device's record, or null.
  HxSkUIDeviceData* device(const HxSkGsDeviceId& device);
  // Records the item under every device whose nodes hold the node.
  void addItemByNode(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* item);
  // Shows the items of the device's nodes and hides those of the other devices; disabled
  // nodes stay hidden unless the device shows them.
  void activeDeviceChanged(const HxSkGsDeviceId& device);
  // Forgets the database's devices and trees.
  void clear(const HxSkDatabaseId& database);
  bool isProcessed(const HxSkDatabaseId& database) const { return m_processedStorages.count(database) != 0; }
  // Whether the stored tree was built already; false for a database not bound.
  bool isStorageProcessed(const HxSkDatabaseId& database, const HxSkPXMTreeStorageId& storage) const;
  // Notes the stored tree as built; nothing for a database not bound.
  void addStorage(const HxSkDatabaseId& database, const HxSkPXMTreeStorageId& storage);

  // The device's state by id. A null device or one without record changes nothing and
  // answers false, null or 0.
  void setPXMChildCount(const HxSkGsDeviceId& device, const HxSkPXMTreeNodePtr& node, unsigned count);
  unsigned getPXMChildCount(const HxSkGsDeviceId& device, const HxSkPXMTreeNodePtr& node) const;
  QTreeWidgetItem* getDbNode(const HxSkGsDeviceId& device) const;
  // A null item is not stored.
  void setDbNode(const HxSkGsDeviceId& device, QTreeWidgetItem* item);
  bool getShowDisabledNodes(const HxSkGsDeviceId& device) const;
  void setShowDisabledNodes(bool show, const HxSkGsDeviceId& device);
  void addDisabledItem(const HxSkGsDeviceId& device, QTreeWidgetItem* item);
  const std::set<QTreeWidgetItem*>* getDisabledItems(const HxSkGsDeviceId& device) const;
  const std::set<QTreeWidgetItem*>* getMarkedItemsSet(const HxSkGsDeviceId& device) const;
  bool getIsolateMode(const HxSkGsDeviceId& device) const;
  void setIsolateMode(bool on, const HxSkGsDeviceId& device);
  bool getViewportsHidden(const HxSkGsDeviceId& device) const;
  void setViewportsHidden(bool hidden, const HxSkGsDeviceId& device);
  void setWireframeForModel(const HxSkGsDeviceId& device, const HxSkModelId& model, bool wireframe);
  // Whether the views of the device last showed the model in a known kind of render mode,
  // and which: true for wireframe-like.
  bool isModelHasRenderMode(const HxSkGsDeviceId& device, const HxSkModelId& model) const;
  bool getModelRenderMode(const HxSkGsDeviceId& device, const HxSkModelId& model) const;
  // Appends the non-null items; a null model adds nothing.
  void addGeomItems(const HxSkGsDeviceId& device, const HxSkModelId& model, const QVector<QTreeWidgetItem*>& items);
  const std::map<HxSkModelId, std::vector<QTreeWidgetItem*>>* getGeomItemsMap(const HxSkGsDeviceId& device) const;
  std::vector<QTreeWidgetItem*>* getViewDependentList(const HxSkGsDeviceId& device);
  // Saves the camera of the view with the dragger centre; nothing for a null view.
  void setViewParams(const HxSkGsDeviceId& device, const HxSkGsViewId& view, const HxGePoint3d& center);
  // A copy of the saved camera, its dragger centre written to the point; without record
  // the parameters are empty (nothing saved) and the point is left alone.
  HxSkSaveViewParams getViewParams(const HxSkGsDeviceId& device, HxGePoint3d& center) const;
  // Destroys every device record.
  void clearAll() { m_devices.clear(); }

private:
  const HxSkUIDeviceData* record(const HxSkGsDeviceId& device) const;
  void bindTree(DeviceModels& shown, const HxSkPXMTreeNodePtr& root, const HxSkModelId& model);

  std::map<HxSkGsDeviceId, HxSkUIDeviceData> m_devices;
  std::map<HxSkDatabaseId, std::set<HxSkPXMTreeStorageId>> m_processedStorages;
};

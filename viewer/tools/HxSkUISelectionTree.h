#pragma once

#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkSelectionOptions.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "lumiste/HxSkSelectionSet.h"
#include "pxm/HxRxModelTreeBaseNode.h"

#include <QIcon>
#include <QList>
#include <QTreeWidget>

#include <memory>
#include <vector>

// One side of a collision check, per model: the model, the model itself when its own item is
// marked (else null), and the marked entities of the model or their paths.
struct HxSkUITreeSelectionData
{
  HxSkModelId m_model;
  HxSkModelId m_wholeModel;
  HxSkSelectionSetPtr m_pSelection;
};

// The tree in which one side of a collision check is picked: the models of a database (or the
// nodes of its stored model trees), filled deeper on expansion. A click marks one item,
// Ctrl+click adds or removes entities, geometries and nodes.
class HxSkUISelectionTree : public QTreeWidget
{
  Q_OBJECT

public:
  // Kinds of items.
  enum BrowserItemType
  {
    kModelItem = 11,
    kEntityItem = 19,
    kGeometryItem = 20,
    kNodeItem = 27
  };

  struct HxSkTreeItemData
  {
    BrowserItemType m_type = kModelItem;
    HxSkModelId m_model;
    HxSkEntityId m_entity;
    HxSkGeometryDataId m_geometry;  // a geometry item that is not a sub-entity
    HxSkGeometryDataId m_subEntity; // a geometry item that is a sub-entity
    HxRxModelTreeBaseNodePtr m_node;
    bool m_bFilled = false;
  };

  HxSkUISelectionTree(const HxSkDatabaseId& database, HxSkSelectionOptions::Level level, QWidget* parent);
  ~HxSkUISelectionTree() override;

  void setLevel(HxSkSelectionOptions::Level level) { m_level = level; }
  std::vector<HxSkUITreeSelectionData> getSelectedItems() const;
  void clearSelectedItems();
  // A click: marks the item alone, or with adding (Ctrl) adds or removes an entity, geometry
  // or node mark.
  void markItem(QTreeWidgetItem* item, bool adding);
  const QList<QTreeWidgetItem*>& markedItems() const { return m_marked; }
  static HxSkTreeItemData* dataOf(const QTreeWidgetItem* item);

public slots:
  void onLevelChangeSl();
  void browserItemChanged(QTreeWidgetItem* item, int column);
  void browserItemExpanded(QTreeWidgetItem* item);

private:
  void fillByModels();
  void fillByModelPXMNodes(const HxRxModelTreeBaseNodePtr& node, const QString& text, QTreeWidgetItem* parent);
  void addEntities(const std::vector<HxSkEntityId>& entities, QTreeWidgetItem* parent);
  void addGeometries(const HxSkEntityId& entity, QTreeWidgetItem* parent);
  void addGeometries(const HxSkGeometryDataId& subEntity, QTreeWidgetItem* parent);
  void addGeometryItems(const std::vector<HxSkGeometryDataId>& geometries, QTreeWidgetItem* parent);
  void addPXMNodes(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* parent);
  QTreeWidgetItem* createItem(QTreeWidgetItem* parent, std::unique_ptr<HxSkTreeItemData> data, const QString& text);
  HxSkModelId getModelFromItemParent(const QTreeWidgetItem* item) const;
  // The tree nodes of the item's ancestors, nearest first.
  std::vector<HxSkPXMTreeNodePtr> nodeAncestors(const QTreeWidgetItem* item) const;
  void buildGeometryPathToSelectionSet(HxSkSelectionSet& set, const QTreeWidgetItem* item) const;
  void removeItem(QTreeWidgetItem* item);
  // Drops the records of an item and everything below it, and their marks.
  void forgetItem(QTreeWidgetItem* item);
  bool checkForDelete(const QTreeWidgetItem* item) const;
  void mark(QTreeWidgetItem* item, bool marked);
  void releaseItemsData();

  QIcon m_modelIcon;
  QIcon m_entityIcon;
  QIcon m_geometryIcon;
  HxSkSelectionOptions::Level m_level;
  QList<QTreeWidgetItem*> m_marked;
  HxSkDatabaseId m_database;
};

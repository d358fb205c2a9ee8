#pragma once

#include "explorer/HxSkUIBaseObjectExplorer.h"
#include "lumiste/HxSkCollidedResult.h"

#include <vector>

class HxSkDatabase;
class HxSkModel;

// The explorer over one scene database: the database, a folder per kind of object, and
// below them the objects down to the geometry of each entity, created as items expand.
class HxSkUILumisteObjectExplorer : public HxSkUIBaseObjectExplorer
{
  Q_OBJECT

public:
  explicit HxSkUILumisteObjectExplorer(QWidget* parent = nullptr);

  bool fill(const HxSkDatabaseId& database) override;
  void setEmpty() override;
  const HxSkDatabaseId& getDb() const { return m_dbId; }
  // Whether the item's object no longer exists in the database.
  bool checkForDelete(QTreeWidgetItem* item) const;
  // Removes an item whose object is gone, and its gone ancestors.
  void removeItem(QTreeWidgetItem* item);
  // The menu the item at the point would show; null when it has none. The caller runs it.
  QMenu* buildContextMenu(QTreeWidgetItem* item);
  // The object's handle in its source file, or -1.
  static qint64 getNativeHandle(const HxSkEntityId& entity, const HxSkDatabaseId& database);
  static qint64 getNativeHandle(const HxSkGeometryDataId& subEntity, const HxSkDatabaseId& database);

public slots:
  void browserItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) override;
  void browserItemExpanded(QTreeWidgetItem* item);
  void createContextMenu(const QPoint& point);
  void selectMultipleSl(const HxSkSelectionSetPtr& pSSet, bool isMultiselect, bool bForceClearSelected);
  void selectSl(const HxSkSelectionSetPtr& pSSet, bool isMultiselect, bool bNeedUnhighlight,
                const HxSkModelId& modelId) override;
  void deleteSelectedSl(const HxSkModelId& model);
  void isolate();
  void hide();
  void unisolate();
  void refreshTree() { fill(m_dbId); }
  // The view's collision tool reports and clears its pairs through the tree to the properties side.
  // Only a report with both sides is passed on.
  void onDraggerCollideSl(const HxSkCollidedResultPtr& sideA, const HxSkCollidedResultPtr& sideB)
  {
    if (sideA && sideB)
      emit onDraggerCollideSg(sideA, sideB);
  }
  void onClearCollisionResultsSl() { emit clearCollisionResultsSg(); }
  // Slots the tree offers for inserting and deleting by menu; the scene explorer leaves both to
  // the view's tools, so they change nothing.
  void deleteSl() {}
  void enableInsertSelection() {}
  void enableInsertSelection_block() {}
  void disableInsertSelection() {}
  void disableInsertSelection_block() {}

signals:
  void onDraggerCollideSg(const HxSkCollidedResultPtr& sideA, const HxSkCollidedResultPtr& sideB);
  void clearCollisionResultsSg();

private:
  void expandItem(QTreeWidgetItem* item, HxSkTreeItemData& data);
  void addFolders(HxSkDatabase& db, QTreeWidgetItem* root);
  QTreeWidgetItem* addFolder(QTreeWidgetItem* parent, const QString& text, BrowserItemType type, int count,
                             const QIcon& icon);
  void addDevicesFold(HxSkDatabase& db, QTreeWidgetItem* root);
  void addModelsFold(HxSkDatabase& db, QTreeWidgetItem* root);
  void addBlocksFold(HxSkDatabase& db, QTreeWidgetItem* root);
  void addLinetypesFold(HxSkDatabase& db, QTreeWidgetItem* root);
  void addTextStylesFold(HxSkDatabase& db, QTreeWidgetItem* root);
  void addRasterImgsFold(HxSkDatabase& db, QTreeWidgetItem* root);
  void addLayersFold(HxSkDatabase& db, QTreeWidgetItem* root);
  void addMaterialsFold(HxSkDatabase& db, QTreeWidgetItem* root);
  void addBackgroundsFold(HxSkDatabase& db, QTreeWidgetItem* root);
  // "Word<name>" items of one kind in the folder, unnamed ones numbered; skipTools leaves out
  // the objects whose name begins with "$".
  template <class Id, class SetId>
  void addObjects(const std::vector<Id>& ids, QTreeWidgetItem* folder, const char* word, BrowserItemType type,
                  const QIcon& icon, bool skipTools, SetId setId);
  void addDevices(HxSkDatabase& db, QTreeWidgetItem* folder);
  void addModels(HxSkDatabase& db, QTreeWidgetItem* folder);
  void addBlocks(HxSkDatabase& db, QTreeWidgetItem* folder);
  void addLinetypes(HxSkDatabase& db, QTreeWidgetItem* folder);
  void addTextStyles(HxSkDatabase& db, QTreeWidgetItem* folder);
  void addRasterImgs(HxSkDatabase& db, QTreeWidgetItem* folder);
  void addLayers(HxSkDatabase& db, QTreeWidgetItem* folder);
  void addMaterials(HxSkDatabase& db, QTreeWidgetItem* folder);
  void addBackgrounds(HxSkDatabase& db, QTreeWidgetItem* folder);
  void addViews(const HxSkGsDeviceId& device, QTreeWidgetItem* parent);
  void addEntities(const std::vector<HxSkEntityId>& entities, QTreeWidgetItem* parent);
  void addGeometries(const HxSkEntityId& entity, QTreeWidgetItem* parent);
  static std::vector<HxSkEntityId> insertedEntities(const HxSkEntityId& insert);
  void addGeometryItems(const std::vector<HxSkGeometryDataId>& geometries, QTreeWidgetItem* parent);
  void emitChoice(const HxSkTreeItemData& data);
  // Each sends the signal of a folder, or of a background or the Backgrounds folder, and
  // tells whether the item was one.
  bool emitFolderChoice(const HxSkTreeItemData& data);
  bool emitBackgroundChoice(const HxSkTreeItemData& data);
  void highlightEntity(const HxSkEntityId& entity);
  // noNativeProperties: the geometry has no source handle, which the native panel is told first.
  void highlightGeometry(const HxSkGeometryDataId& geometry, bool noNativeProperties);
  bool viewShowsModel(const HxSkModelId& model) const;
  QTreeWidgetItem* modelItem(const HxSkModelId& model);
  void showSubGeometry(const HxSkGeometryDataId& geometry, const HxSkSelectionSetIterator& element, bool append);
  QTreeWidgetItem* geometryItemFor(QTreeWidgetItem* entityItem, const HxSkSubItemPath& path,
                                   HxSkGeometryDataId& target);
  QTreeWidgetItem* blockEntityItem(const HxSkEntityId& insert, const HxSkEntityId& entity, bool reveal);
  QTreeWidgetItem* pickedEntityItem(const HxSkTreeItemData& modelData, const HxSkSelectionItem& element,
                                    HxSkSelectionOptions::Level level, bool reveal);
  void deleteEntity(HxSkTreeItemData& modelData, const HxSkEntityId& entity, HxSkModel& owner);
  void deleteNestedEntity(const HxSkSelectionItem& element);
  void deleteGeometry(const HxSkTreeItemData& modelData, const HxSkSelectionItem& element);
  bool runOnModel(QObject* sender, const std::function<void(HxSkModel&)>& action, bool needsSelection);

  QTreeWidgetItem* m_pModelsFoldItem = nullptr;
  QTreeWidgetItem* m_pBlocksFoldItem = nullptr;
};

#pragma once

#include "explorer/HxSkUIBaseObjectExplorer.h"
#include "explorer/HxSkUIDeviceDependencyController.h"

#include <QBrush>

class HxSkModel;
class HxSkPXMTreeNode;
class QMenu;

// The explorer over the source file's own hierarchy, as the property exchange model stored it:
// one item per shown node, created as items expand, with isolate and hide kept per GS device.
class HxSkUIPXMObjectTreeExplorer : public HxSkUIBaseObjectExplorer
{
  Q_OBJECT

public:
  explicit HxSkUIPXMObjectTreeExplorer(QWidget* parent = nullptr);

  bool fill(const HxSkDatabaseId& database) override;
  void setEmpty() override;
  void setActiveView(HxSkUIBaseView* view) override;
  // Brings the tree to the state of the active view's device: its items, marks and colours.
  void activeViewChanged() override;
  // The record of the active view's device, or null.
  HxSkUIDeviceData* activeDevice();
  // Isolates (or hides) the viewport nodes among the view's chosen items; isolating an item
  // that sits beside viewport nodes hides those. True when it acted.
  bool performViewportAction(bool isolate);
  // The menu the item would show; null without one. The caller runs it.
  QMenu* buildContextMenu(QTreeWidgetItem* item);
  // The item of the node below item, depth first; null when not created. A grouping item
  // that holds the node is opened on the way, which makes the node's item.
  QTreeWidgetItem* findTreeWidgetItem(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* item);
  // Whether the tree below the item (a stored tree's database item) stands for the model: the
  // first child with a node decides, by the model its entities in the active view belong to.
  bool itemsIsRelateToModel(QTreeWidgetItem* item, const HxSkModelId& model) const;
  // Makes the root the file item of the tree that stands for the model (with an active view),
  // or without a model the file item above the item; the root it leaves.
  QTreeWidgetItem* getDbNode(const HxSkModelId& model, QTreeWidgetItem* item);

  // The marked (isolated or hidden) items of a device; nothing without its record.
  bool isInMarkedItemsList(const HxSkGsDeviceId& device, QTreeWidgetItem* item) const;
  void addToMarkedItemsList(const HxSkGsDeviceId& device, QTreeWidgetItem* item);
  void removeFromMarkedItemsList(const HxSkGsDeviceId& device, QTreeWidgetItem* item);
  // Collapses the expanded top-level items while the tree is marked, so that the marks do
  // not repaint an open tree item by item, and opens them again.
  void temporaryCollapseExpandedTopLevelItems();
  void expandTemporaryCollapsedTopLevelItems();
  // Isolates the set's entities in the model; they lose their highlight in the view first.
  void isolateFromModel(const HxSkModelId& model, const HxSkSelectionSetPtr& set);

  static const QColor kNormalColor;

  // The item of the iterator's entry below start, or null: by the database item's entity map,
  // opening on the way the entity's item (and at the geometry level the geometry's items,
  // through its sub-entities), or at the nested and sub-geometry levels an insert's item down
  // the entities of the entry's path; when the map does not hold the entity yet, the
  // ancestors of its node are opened and the search is made again below them. With add, an
  // entity the view's selection does not hold yet is added to it.
  QTreeWidgetItem* getSelectedItem(const HxSkSmartPtr<HxSkSelectionSetIterator>& iterator,
                                   const HxSkSelectionSetPtr& set, HxSkSelectionOptions::Level level, bool add,
                                   QTreeWidgetItem* start);
  // The child of the item whose node stands for the entity in the view, searched through
  // grouping children (opened on the way); with expand the item is opened first.
  QTreeWidgetItem* scanItemChildsForSkEntity(QTreeWidgetItem* item, const HxSkEntityId& entity,
                                             const HxSkGsViewId& view, bool expand);

  // The entity of the insert's block, at any depth of nested inserts, that holds the
  // geometry; the entity itself when it is no insert or its blocks do not hold the geometry.
  static HxSkEntityId getParentEntityFromInsert(const HxSkGeometryDataId& geometry, const HxSkEntityId& entity);

  // Counts of the geometry below an item.
  struct GeomStatistic
  {
    std::uint64_t m_entities = 0, m_shells = 0, m_polylines = 0, m_subEntities = 0, m_faces = 0, m_triangles = 0,
                  m_uncountedFaces = 0;
    GeomStatistic& operator+=(const GeomStatistic& o);
  };
  // Polylines, shells with their faces and triangles, and sub-entities of the geometries.
  static GeomStatistic getGeomStatistic(const std::vector<HxSkGeometryDataId>& geometries);
  // The statistic of the item's node in the active view.
  GeomStatistic statisticOf(const HxSkTreeItemData& data) const;

signals:
  void openLumisteObjectExplorerSg(HxSkDatabaseId database);
  void showFileInfoSg();
  void hierarcyTreeNodeSg(const HxRxModelTreeBaseNodePtr& node, BrowserItemType type);
  // A geometry item was chosen: the node panel shows the geometry.
  void hierarcyTreeNodeSg(HxSkGeometryDataId geometry);

public slots:
  void browserItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) override;
  void browserItemExpanded(QTreeWidgetItem* item);
  void createContextMenu(const QPoint& point);
  void selectSl(const HxSkSelectionSetPtr& set, bool multiselect, bool needUnhighlight,
                const HxSkModelId& model) override;
  void selectMultipleSl(const HxSkSelectionSetPtr& set, bool multiselect, bool forceClearSelected);
  void resetBrowserSl() override;
  // Chooses the current item once more, as if the user clicked it afresh: its selection goes
  // back to the view and its signals to the panels.
  void repeatSelection();
  void isolateSl();
  void hideSl();
  void unHideSl();
  void unIsolateSl();
  void clearHiddenNodesMapSl(HxSkDatabaseId database);
  void showDisabledNodes();
  void showGeomInfoAction();
  void filterGeometrySl() { filterDependentGeometry(); }
  void viewSetUpSl();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  // Shows, of the geometry meant for one kind of render mode, what the device's views show.
  void filterDependentGeometry() override;

private:
  unsigned calculateChildsCount(const HxRxModelTreeBaseNodePtr& node);
  QTreeWidgetItem* processNode(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* parent);
  // Whether every entity the node draws came in hidden (as a file's rooms do).
  static bool drawnHidden(const HxSkPXMTreeNode& node);
  void markHiddenFromTheStart(QTreeWidgetItem* item);
  void expandNode(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* item);
  void placeChildrenUnder(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* item);
  // The grouping item of the class under the parent, made on first use.
  QTreeWidgetItem* getGroupingItem(QMap<QString, QTreeWidgetItem*>& groups, QTreeWidgetItem* parent,
                                   const QString& className);
  void showBlockName(const HxSkPXMTreeNode& node, const HxSkEntityId& insert, QTreeWidgetItem* item);
  void addGeometries(const HxSkEntityId& entity, QTreeWidgetItem* item);
  void addGeometryToNode(const std::vector<HxSkGeometryDataId>& geometries, const HxSkEntityId& entity,
                         const HxSkModelId& model, QTreeWidgetItem* item);
  // The name of a shell's own material, empty for other geometry and unnamed materials.
  static QString shellMaterialName(const HxSkGeometryDataId& geometry);
  // The render mode a sub-entity is meant for: the one all its geometry shares, else none.
  static int getSubEntityTargetDisplayMode(const HxSkGeometryDataId& subEntity);
  QTreeWidgetItem* dbItemOf(QTreeWidgetItem* item) const;
  // A file may hold several stored trees: the root becomes the first one that stands for the
  // model, so that a pick in that model is looked up in its own tree. A null model, or one no
  // tree stands for, leaves the root as it is.
  void selectRootForModel(const HxSkModelId& model);
  // The geometry chosen in the tree, in the view: through its top-level entity, or for a
  // geometry of a block through the inserts the item's nodes link.
  void selectGeometry(QTreeWidgetItem* item, const HxSkGeometryDataId& geometry);
  HxSkModelId ownerModelUnder(const HxRxModelTreeBaseNodePtr& node) const;
  // Merges the node's selection, an entity of a block reached through the inserts its
  // ancestors (the path, nearest first) link; a single choice (not multiple) of a viewport
  // node, or of a node whose sibling has a viewport, makes that viewport's view the active one.
  void processItemForSelection(const HxRxModelTreeBaseNodePtr& node, const std::vector<HxSkPXMTreeNodePtr>& path,
                               bool multiple);
  void markSiblingNode(const HxSkPXMTreeNodePtr& sibling);
  // Tells the properties panels about an item found for a pick in the view.
  void showPickedItem(QTreeWidgetItem* item);
  static bool allowMultiSelect(BrowserItemType type, const HxSkTreeItemData* previous, const HxSkPXMTreeNodePtr& node);
  bool shownAsSelected(QTreeWidgetItem* item);
  // The union of the selections of a grouping item's nodes.
  void selectGroup(QTreeWidgetItem* item, const HxSkTreeItemData& data, const std::vector<HxSkPXMTreeNodePtr>& path);
  // The entry's item through the entity map of the database item, or null.
  QTreeWidgetItem* mappedItemFor(const HxSkSelectionSetIterator& entry, HxSkSelectionOptions::Level level,
                                 const HxSkEntityId& entity, QTreeWidgetItem* dbItem);
  void openItem(QTreeWidgetItem* item);
  // The node standing for the entity in the active view, in the tree of the entity's model.
  HxSkPXMTreeNodePtr getSkPXMNodeByEntityId(const HxSkEntityId& entity);
  QTreeWidgetItem* expandAndGetParentItems(const HxRxModelTreeBaseNodePtr& node, QTreeWidgetItem* start);
  // From the item upwards, the model of the first node drawn in the active view; null when none.
  HxSkModelId getModelFromItem(QTreeWidgetItem* item) const;
  HxSkPXMTreeNodePtr findSkPXMNode(const HxRxModelTreeBaseNodePtr& node, const HxSkEntityId& entity) const;
  HxSkGsViewId activeGsView() const;

  // Marks: isolated items (isolate mode) or hidden items.
  void markTreeItems(const QBrush& brush, QTreeWidgetItem* item, bool force, bool add);
  void markParents(const QBrush& brush, QTreeWidgetItem* item, bool add);
  void unMarkTreeItems(QTreeWidgetItem* item);
  HxSkModelId clearMarkedItemsList();
  void markIsolatedItems(HxSkUIDeviceData* device);
  // Every viewport that a node of the view's stored trees isolated or hid comes back.
  void restoreViewports();
  void showCurrentItemAgain();
  void withTopLevelCollapsed(const std::function<void()>& body);
  // Runs the operation on every model that owns an entity of the view's selection, with the
  // whole selection; false when the view holds none.
  bool forEachSelectedModel(const std::function<void(HxSkModel&, const HxSkSelectionSetPtr&)>& operation);
  bool zoomToSelection(const HxSkSelectionSetPtr& set);
  // The tree's text colour: the rule set by isolate and a device change, or the one left when
  // the marks are cleared.
  enum TextColorRule
  {
    kMarked,
    kMarksCleared
  };
  void setTreeTextColor(const QBrush& brush, TextColorRule rule);

  QBrush m_dimmedBrush{Qt::gray, Qt::SolidPattern};
  QBrush m_normalBrush{kNormalColor, Qt::SolidPattern};
  QString m_rootCaption;
  HxSkUIDeviceDependencyController m_deviceController;
  bool m_resetSelectionRequested = false;
  // Per node, the number of its leaf descendants that have entities.
  QMap<const HxRxModelTreeBaseNode*, unsigned> m_childCounts;
  QList<QTreeWidgetItem*> m_tempCollapsedItems;
  // Rules of the tree's look kept after the text colour that isolate sets.
  QString m_extraStyleSheet;
  // Items of disabled nodes made before the view's device existed; it takes them when made.
  std::vector<QTreeWidgetItem*> m_unboundDisabledItems;
};

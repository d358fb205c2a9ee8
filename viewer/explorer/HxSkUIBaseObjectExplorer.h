#pragma once

#include "explorer/BrowserItemType.h"
#include "explorer/OnDemandContainer.h"
#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkSelectionSet.h"
#include "pxm/HxRxModelTreeBaseNode.h"

#include <QIcon>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTreeWidget>
#include <map>
#include <set>
#include <vector>

class HxSkUIBaseView;

// The common base of the object explorers: a one-column tree whose items each carry a
// record of what they stand for, and the machinery that turns a choice in the tree into the
// highlighted selection of the active view.
class HxSkUIBaseObjectExplorer : public QTreeWidget
{
  Q_OBJECT

public:
  // The record every item carries. The explorer owns it, not the item; only the id of the
  // item's own kind is set, folders carry none.
  struct HxSkTreeItemData
  {
    BrowserItemType m_type = kBrowserNone;
    HxSkDatabaseId m_databaseId;
    HxSkGsDeviceId m_deviceId;
    HxRxModelTreeBaseNodePtr m_node;
    HxSkGsViewId m_viewId;
    HxSkModelId m_modelId;
    HxSkLinetypeId m_linetypeId;
    HxSkTextStyleId m_textStyleId;
    HxSkBlockId m_blockId;
    HxSkLayerId m_layerId;
    HxSkMaterialId m_materialId;
    HxSkRasterImageId m_rasterImageId;
    HxSkGsViewBackgroundId m_backgroundId;
    HxSkEntityId m_entityId;
    HxSkGeometryDataId m_geometryId;
    HxSkGeometryDataId m_subEntityId;
    bool m_childrenAdded = false;
    int m_count = 0;
    int m_childCount = 0;
    bool m_hiddenByFilter = false;
    // A geometry item meant for wireframe-like display only (else for rendered display).
    bool m_displayModeFlag = false;
    bool m_isGroup = false;
    // What the items below index, made by the few items that index anything.
    OnDemandContainer<std::map<HxSkModelId, QTreeWidgetItem*>> m_modelItems;
    OnDemandContainer<std::map<HxSkBlockId, QTreeWidgetItem*>> m_blockItems;
    OnDemandContainer<std::map<HxSkEntityId, QTreeWidgetItem*>> m_entityItems;
    OnDemandContainer<std::map<HxSkGeometryDataId, QTreeWidgetItem*>> m_geometryItems;
    OnDemandContainer<std::set<HxRxModelTreeBaseNodePtr>> m_nodes;
    QList<HxRxModelTreeBaseNodePtr> m_groupNodes;
  };

  explicit HxSkUIBaseObjectExplorer(QWidget* parent = nullptr);
  ~HxSkUIBaseObjectExplorer() override;

  // Shows a database; true when it did.
  virtual bool fill(const HxSkDatabaseId& database) = 0;
  virtual void setEmpty();
  virtual bool isEmpty() const { return m_bEmpty; }
  virtual void setPerSession(bool perSession) { m_bPerSession = perSession; }
  virtual bool getPerSession() const { return m_bPerSession; }
  // Switches the view whose selection the explorer drives. The connections to the view that
  // was active before are removed, so that a view no longer shown drives nothing.
  virtual void setActiveView(HxSkUIBaseView* view);
  virtual HxSkUIBaseView* getActiveView() const { return m_pActiveView; }
  // Un-highlights what the view holds highlighted, except the entities of kept, and drops
  // the view's highlighted set.
  virtual void disableHighLight(const HxSkSelectionSetPtr& kept);
  virtual void clearSelectedItems();
  virtual void callDbChangedSg();
  virtual void setPXMPropertiesEnabled(bool enabled) { m_bPXMPropertiesEnabled = enabled; }
  virtual void filterDependentGeometry() {}
  virtual void releaseItemsData();
  virtual void activeViewChanged() {}

  const HxSkDatabaseId& databaseId() const { return m_dbId; }
  QTreeWidgetItem* rootItem() const { return m_pDbItem; }

  // The record an item carries, or null.
  static HxSkTreeItemData* itemData(const QTreeWidgetItem* item);

  // Merges the set into the view's highlighted set; the new entries are highlighted when asked.
  void mergeSelectionSet(const HxSkSelectionSetPtr& set, bool highlightNew);
  void highlight(const HxSkSelectionSetPtr& set, bool on);
  HxSkSelectionSetPtr createSelectionSet(HxSkSelectionOptions::Level level, HxSkSelectionOptions::Mode mode) const;
  void makeItemSelected(QTreeWidgetItem* item, bool selected, int column, bool makeBold);
  // The first plain entity among entities that holds the geometry, or null; path lists the
  // geometry first.
  HxSkEntityId findTopLevelEntityForGeometry(const std::vector<HxSkEntityId>& entities,
                                             const HxSkGeometryDataId& geometry,
                                             std::vector<HxSkGeometryDataId>& path) const;
  // True when the geometry is one of geometries or lies inside one of their sub-entities;
  // path then gains the geometry and the sub-entities around it, innermost first.
  bool geometryIsFromTopLevelEntity(const std::vector<HxSkGeometryDataId>& geometries,
                                    const HxSkGeometryDataId& geometry, std::vector<HxSkGeometryDataId>& path) const;

signals:
  void dbSg(HxSkDatabaseId database, BrowserItemType type);
  void modelSg(HxSkModelId model, BrowserItemType type);
  void linetypeSg(HxSkLinetypeId linetype, BrowserItemType type);
  void textStyleSg(HxSkTextStyleId style, BrowserItemType type);
  void rasterImgSg(HxSkRasterImageId image, BrowserItemType type);
  void blockSg(HxSkBlockId block, BrowserItemType type);
  void layerSg(HxSkLayerId layer, BrowserItemType type);
  void entitySg(HxSkEntityId entity, BrowserItemType type);
  void geomSg(HxSkGeometryDataId geometry, BrowserItemType type);
  void subGeomSg(HxSkGeometryDataId geometry, BrowserItemType type, quint32 index);
  void deviceSg(HxSkGsDeviceId device, BrowserItemType type);
  void viewSg(HxSkGsViewId view, BrowserItemType type);
  void materialSg(HxSkMaterialId material, BrowserItemType type);
  void backgroundSg(HxSkGsViewBackgroundId background, BrowserItemType type);
  void modelsFoldSg(int count, BrowserItemType type);
  void materialsFoldSg(int count, BrowserItemType type);
  void linetypesFoldSg(int count, BrowserItemType type);
  void txtStylesFoldSg(int count, BrowserItemType type);
  void imagesFoldSg(int count, BrowserItemType type);
  void blocksFoldSg(int count, BrowserItemType type);
  void layersFoldSg(int count, BrowserItemType type);
  void devicesFoldSg(int count, BrowserItemType type);
  void backgroundsFoldSg(int count, BrowserItemType type);
  void regenSg();
  void showSelectedInfo(HxSkSelectionSetPtr set, BrowserItemType type);
  void showEntityInfo(HxSkEntityId entity, BrowserItemType type);
  void dbChangedSg(HxSkDatabaseId database, const HxString& fileName);
  void activeViewChangeSg(HxSkUIBaseView* view);
  void enableObjectNativePropertiesSg(bool enabled);
  void chngeCurHandleSg(quint64 handle);
  void enableLumistePropertiesTabSg(bool enabled);
  void setEmptySg();
  void releaseSelectionSetSg();
  void setNeedActionsWithModelSg(bool need);

public slots:
  virtual void resetBrowserSl();
  virtual void browserItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) = 0;
  virtual void selectSl(const HxSkSelectionSetPtr& set, bool multiselect, bool needUnhighlight,
                        const HxSkModelId& model) = 0;

protected:
  QTreeWidgetItem* createItem(QTreeWidgetItem* parent, HxSkTreeItemData* data, const QString& text);
  // One record of the kind; set fills the id of the item's kind.
  template <class Setter>
  QTreeWidgetItem* createTreeItem(QTreeWidgetItem* parent, BrowserItemType type, const QString& text, int count,
                                  Setter set)
  {
    auto* data = new HxSkTreeItemData;
    data->m_type = type;
    data->m_count = count;
    set(*data);
    return createItem(parent, data, text);
  }
  QTreeWidgetItem* createGeometryItem(QTreeWidgetItem* parent, const HxSkGeometryDataId& geometry, const QString& text,
                                      bool subEntity);
  void releaseItemData(QTreeWidgetItem* item);
  void releaseSubtreeData(QTreeWidgetItem* item);
  void makeRootCurrent();
  // Empties the active view's explorer-selection list and drops the view and its connections.
  void letActiveViewGo();
  // The end of emptying, once the items that go are gone: the view is let go, the root is
  // forgotten and the panels are told.
  void finishEmptying();
  // After objects were shown or hidden: the view's cached extents go, its device redraws.
  void refreshViewDevice();
  // Makes the item current without announcing it, selects it and lists it as the view's.
  void selectItemForView(QTreeWidgetItem* item);
  // The view's answer to a set picked in it without a tree lookup: merged into the
  // highlighted set or taking its place; the tree's own selection is dropped.
  void takeViewSelection(const HxSkSelectionSetPtr& set, bool multiselect, bool forceClearSelected);
  // Runs a slot body; an erased or null scene object (the SDK's code 12) ends it quietly,
  // anything else is reported.
  void guarded(const std::function<void()>& body);

  QWidget* m_pParent;
  QTreeWidgetItem* m_pDbItem = nullptr;
  HxSkDatabaseId m_dbId;
  bool m_bEmpty = false;
  bool m_bPerSession = true;
  // Guarded: a closed view must never be reached through the tree.
  QPointer<HxSkUIBaseView> m_pActiveView;
  bool m_bPXMPropertiesEnabled = false;

  QIcon m_entityIcon, m_dbIcon, m_geomIcon, m_modelIcon, m_modelsFoldIcon, m_deviceIcon, m_viewIcon, m_materialIcon,
      m_materialsFoldIcon, m_lightIcon, m_linetypeIcon, m_linetypesFoldIcon, m_textStyleIcon, m_textStylesFoldIcon,
      m_imageIcon, m_imagesFoldIcon, m_blockIcon, m_layerIcon, m_layersFoldIcon, m_backgroundIcon,
      m_backgroundsFoldIcon;

private:
  void keepSelection();
  void connectView(HxSkUIBaseView* view);

  std::vector<QMetaObject::Connection> m_viewConnections;
};

Q_DECLARE_METATYPE(HxRxModelTreeBaseNodePtr)
Q_DECLARE_METATYPE(BrowserItemType)
Q_DECLARE_METATYPE(HxSkEntityId)
Q_DECLARE_METATYPE(HxSkGeometryDataId)
Q_DECLARE_METATYPE(HxSkDatabaseId)

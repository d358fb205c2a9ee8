#pragma once

#include "lumiste/HxSkCollidedResult.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkSelectionSet.h"
#include "explorer/BrowserItemType.h"

#include "kit/HxArray.h"
#include "kit/HxString.h"
#include "pxm/HxRxModelTreeBaseNode.h"

#include <QFrame>
#include <QList>
#include <QSize>

class HxGeMatrix3d;
class HxSkUIBaseView;
class HxSkUIPaletteFrame;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class HxSkUINonCOMPropertyControl;
class QVBoxLayout;

// The frame every properties panel shares: its page tree and the helpers that put rows into
// it, the link to the active view and to the palette's tab widget, one setHxSkObject entry
// per kind of object the explorers hand over, and the refill protocol
// (actionsBeforeFilling, fill, actionsAfterFilling) that derived panels implement.
class HxSkUIBaseObjectProperties : public QFrame
{
  Q_OBJECT

public:
  explicit HxSkUIBaseObjectProperties(QWidget* parent = nullptr);
  ~HxSkUIBaseObjectProperties() override;

  // Gives the tree two columns, a hidden header and the panel's look; does not keep it.
  virtual void setTree(QTreeWidget* tree);
  // The tab bar of the tab widget is shown exactly while there is a view.
  virtual void setActiveView(HxSkUIBaseView* view);
  virtual HxSkUIBaseView* getActiveView() const { return m_activeView; }
  virtual void setupTab(int index, QTabWidget* tabs);
  // True outside a tab widget, else whether the panel's tab is the current one.
  virtual bool isActive() const;

  virtual void setHxSkObject(HxSkDatabaseId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkModelId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkLinetypeId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkTextStyleId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkBlockId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkLayerId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkEntityId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkGeometryDataId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkGeometryDataId, BrowserItemType, std::uint32_t) {}
  virtual void setHxSkObject(HxSkGsDeviceId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkGsViewId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkMaterialId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkRasterImageId, BrowserItemType) {}
  virtual void setHxSkObject(HxSkGsViewBackgroundId, BrowserItemType) {}
  virtual void setHxSkObject(const HxRxModelTreeBaseNodePtr&, BrowserItemType) {}
  virtual void setHxSkObject(int, BrowserItemType) {}
  // The selection's counts, through the refill protocol.
  virtual void setHxSkObject(HxSkSelectionSetPtr set, BrowserItemType type);
  virtual void setHxSkObject(HxSkGeometryDataId) {}
  virtual void onDatabaseChanged(HxSkDatabaseId, const HxString&) {}
  virtual void onActiveViewChanged(HxSkUIBaseView*) {}

  // The refill protocol: false from actionsBeforeFilling stops the fill.
  virtual bool actionsBeforeFilling(QSize&) { return true; }
  virtual void actionsAfterFilling(QSize) {}
  // Gives the panel the size a fill kept (an invalid size leaves it as it is) and shows it,
  // unless hideWhileFilling found it hidden: a page the palette does not show stays hidden.
  virtual void restoreSize(QSize size);
  virtual void initialize();
  // False while a frame is shown in place of the page.
  virtual bool canBeFilled() const { return hasNoExternalFrame(); }
  // Whether the tree is shown, no frame (the collision results) in its place.
  bool hasNoExternalFrame() const { return m_externalFrame == nullptr; }

  // A read-only summary of one geometry: its own appearance under "Lumiste properties" and
  // what its type holds under "General", as property controls. False when
  // actionsBeforeFilling refused.
  bool fillProperties(const HxSkGeometryDataId& geometry);
  void addCommonGeomInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group);
  void addPolylineInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group);
  void addCircleArcInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group);
  void addShellInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group);
  void addNurbsInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group);
  void addPointCloudInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group);
  void addBrepInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group);
  // Places the control in column 1 under a row named after it, its children below; a
  // control without a name gets no row and its children go under parent.
  void addControlToTree(QTreeWidgetItem* parent, HxSkUINonCOMPropertyControl* control, bool expanded);
  // Every control that got a row, in placement order; a control leaves the list as the tree
  // deletes it.
  const QList<HxSkUINonCOMPropertyControl*>& placedControls() const { return m_placedControls; }
  // The counts of a selection under a bold "Misc" item below the parent (top level without one).
  void fillSelectedInfo(const HxSkSelectionSetPtr& set, QTreeWidget* tree, QTreeWidgetItem* parent);
  // Puts into column 1 of the item "Identity" with a narrow "..." button, or for any other
  // matrix a "..." button alone; the button carries the matrix and opens it through the
  // panel's showMatrix() slot where the panel has one.
  void fillMatrixInfo(QTreeWidget* tree, QTreeWidgetItem* item, const HxGeMatrix3d& matrix);

  void makeItemTextBold(QTreeWidgetItem* item, int column) const;
  static QTreeWidgetItem* createChild(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, bool expanded);
  // A read-only text row.
  QLineEdit* addLineEditTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QString& text);
  // Widens the drop-down list of the box to its longest entry plus the extra width.
  static void setComboBoxDropDownListWidth(QComboBox* box, int extraWidth);

  // Puts the collision results frame of the active view in place of the page (a shown one is
  // replaced), brings its tab to the front, disables the palette's other tabs and stops the
  // view selecting; init builds the frame's controls.
  void showCollisionDetectionResults(bool init);
  // The collide tool's pairs, the n-th of side A with the n-th of side B, in the results frame.
  void showCollisionPairs(const HxSkCollidedResultPtr& sideA, const HxSkCollidedResultPtr& sideB);
  QWidget* externalFrame() const;

  QTreeWidget* tree() const { return m_tree; }
  int tabIndex() const { return m_tabIndex; }

public slots:
  void setActive();
  void setTabEnabled(bool enabled);
  // The native-properties panel hands the tab back: enabled and made current.
  void onEnableLumistePropertiesTab();
  virtual void onSetEmpty() {}
  // Closes the external frame: the tabs get back their states from before it was shown, the
  // view selects again and the page of the last object sent is rebuilt.
  virtual void onClearCollisionResultsSl();

signals:
  void externalFrameChangeSg(const QString& title);
  void restorePaletteStateSg();
  // The user closed the collision panel: the session it belongs to ends with it.
  void collisionPanelClosedSg();

protected:
  // Keeps the panel's size in `size` and hides it at 1 x 1 while a fill rebuilds its page, so
  // that no half-built page is painted; restoreSize undoes it.
  void hideWhileFilling(QSize& size);
  void showPageInFront();
  // A line edit or label font one step larger on high-density screens.
  void enlargeFont(QWidget* widget) const;

  HxSkUIBaseView* m_activeView = nullptr;
  HxSkUIPaletteFrame* m_externalFrame = nullptr;
  QTreeWidget* m_tree = nullptr;
  QVBoxLayout* m_layout = nullptr;
  int m_tabIndex = -1;
  QTabWidget* m_tabWidget = nullptr;
  // The enabled state of each tab from before the external frame was shown; empty when none is.
  HxArray<bool> m_savedTabStates;
  QList<HxSkUINonCOMPropertyControl*> m_placedControls;
  // Whether the fill in hand found the panel hidden.
  bool m_hiddenBeforeFill = false;
};

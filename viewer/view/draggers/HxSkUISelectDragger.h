#pragma once

#include "ge/HxGePoint2d.h"
#include "lumiste/HxSkSelectionSet.h"
#include "view/draggers/DraggerOverlay.h"
#include "view/draggers/HxSkUIAxisControl.h"
#include "view/draggers/HxSkUIBaseDragger.h"

#include <QMenu>
#include <QObject>

class HxSkUIBaseView;
class QAction;
class QWidget;

// Picks objects in the active view: a click picks at a point, a click on empty space begins
// a rubber band whose second click selects by window (drawn left to right) or crossing
// (right to left). It keeps and highlights the selection, merges picks into it while Control
// is held, highlights what is under the pointer while hovering, and offers the selection
// level and the isolate, hide and unisolate commands in a context menu. Each view owns one
// and never makes it its active dragger: the navigation draggers hand it their clicks.
class HxSkUISelectDragger : public QObject, public HxSkUIBaseDragger
{
  Q_OBJECT

public:
  HxSkUISelectDragger(HxSkGsDeviceId& device, HxSkModelId& model, HxSkModelId& draggersModel, HxSkUIBaseView* view,
                      bool modelTreeMode, bool isolatePerSession, QWidget* parent = nullptr);
  ~HxSkUISelectDragger() override;

  unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView) override;
  unsigned nextpoint(int x, int y) override;
  unsigned drag(int x, int y) override;
  unsigned processEscape() override;
  unsigned processDelete() override;
  unsigned processMouseRightBtn(int x, int y) override;
  unsigned updateCursor() override;

  virtual void merge(HxSkSelectionSetPtr& picked);

  // Highlights or un-highlights every item, repaints, and on highlighting notifies.
  void highlight(const HxSkSelectionSetPtr& set, bool on);
  void highlight(const HxSkSelectionItem& item, bool on);
  void highlightHovered(const HxSkSmartPtr<HxSkGsView>& view, bool on);
  void updateFrame(bool create, int x, int y);
  HxGePoint3d toEyeToWorldLocal(int x, int y) const;
  void disableTemporaryObjects();
  void enableTemporaryObjects();
  HxSkEntityId getEntityUnderCursor(int x, int y);
  void setSelectionLevel(int level);
  void setUseGPUForHovering(bool use);
  void setupSelectionLevelMenu();
  // The model of the selection: the one isolate, hide and unisolate change.
  void setModel(const HxSkModelId& model) { m_modelId = model; }

  const HxSkSelectionOptions& selectionOptions() const { return m_selectionOptions; }
  const HxSkSelectionSetPtr& selectionSet() const { return m_pSelectionSet; }
  int frameMode() const { return m_frameMode; }
  bool isHoverHighlight() const { return m_bHoverHighlight; }
  // Whether the view shows its file's model tree, in which the level menu shows
  // "Nested entity" only where blocks are cached.
  bool isModelTreeMode() const { return m_bModelTreeMode; }
  // Whether the menu's isolate and hide last for the session only.
  void setIsolatePerSession(bool perSession) { m_bIsolatePerSession = perSession; }
  bool isIsolatePerSession() const { return m_bIsolatePerSession; }
  QMenu& contextMenu() { return m_contextMenu; }
  // The rubber band's entity ("$SELECTION_ENTITY") while one is drawn, and the overlay it is
  // drawn in.
  const HxSkEntityId& frameEntity() const { return m_frameEntityId; }
  const DraggerOverlay& frameOverlay() const { return m_frameOverlay; }

  static const char* const kSelectorLinetypeName;
  static const char* const kFrameEntityName;

signals:
  void resetBrowserSg();
  void selectSg(const HxSkSelectionSetPtr& set, bool control, bool notify, const HxSkModelId& model);
  void selectMultipleSg(const HxSkSelectionSetPtr& set, bool control, bool notPoint);
  void deleteSelectedSg(const HxSkModelId& model);
  void isolateSg();
  void hideSg();
  void unIsolateSg();

public slots:
  void isolateSelectedObjects();
  void hideSelectedObjects();
  void unisolateSelectedObjects();
  void deleteSelectedObjects();
  void showSelectionOutput();
  void enableHoverHighlight();
  virtual void releaseSelectionSet();
  void setEntitySelectLevel();
  void setNestedEntitySelectLevel();
  void setGeometrySelectLevel();
  void setSubGeometrySelectLevel();
  void setNeedActionsWithModelSl(bool need);

protected:
  HxSkSelectionOptions m_selectionOptions;
  HxSkModelId m_modelId;
  QMenu m_contextMenu;
  QMenu* m_pLevelMenu = nullptr;
  QAction* m_pEntityLevelAction = nullptr;
  QAction* m_pNestedEntityLevelAction = nullptr;
  QAction* m_pGeometryLevelAction = nullptr;
  QAction* m_pSubGeometryLevelAction = nullptr;
  QAction* m_pHoverAction = nullptr;
  QAction* m_pIsolateAction = nullptr;
  QAction* m_pHideAction = nullptr;
  QAction* m_pUnisolateAction = nullptr;
  HxSkUIBaseView* m_pView = nullptr;
  QString m_settingsKey;
  // The move gizmo; only the collision dragger puts it to use.
  HxSkUIAxisControl m_axisControl;
  bool m_bNotifySelection = true;
  bool m_bHoverHighlight = false;
  HxSkSelectionSetPtr m_pSelectionSet;
  HxSkSelectionSetPtr m_pHoveredSet;
  int m_frameMode = 0;
  qint64 m_firstCornerX = 0;
  qint64 m_firstCornerY = 0;
  HxSkLinetypeId m_selectorLinetypeId;
  // The rubber band is drawn over the model, never behind its faces.
  DraggerOverlay m_frameOverlay;
  HxSkEntityId m_frameEntityId;
  HxSkGeometryDataId m_frameFillId;
  HxSkGeometryDataId m_frameOutlineId;
  bool m_bIsolatePerSession = false;
  bool m_bModelTreeMode = false;
  bool m_bUseGPUForHovering = false;
  bool m_bNeedActionsWithModel = true;

  // The level, mode, pick box and hover switch stored under m_settingsKey.
  void readStoredOptions();
  void storeOptions() const;

private:
  void prepareSelectorLinetype();
  void buildContextMenu();
  void chooseLevel(QAction* chosen, int level);
  bool blocksCondition() const;
  HxSkSelectionSetPtr pick(const HxGePoint2d* points, int count, const HxSkSelectionOptions& options);
  void mergeWithControl(const HxSkSelectionSetPtr& picked);
  // Whether an item of the set was picked at the nested entity.
  static bool holdsNestedEntity(const HxSkSelectionSet& set, const HxSkEntityId& nested);
  void notifyMerged(const HxSkSelectionSetPtr& picked);
  void endFrame();
  // Says in the status bar what the selection rectangle waits for, or takes that back.
  void showFrameHint(bool shown);
  void styleFrame(bool created, bool crossing);
  // Whether Control is held: by the application's state or the event the view handles.
  bool controlHeld() const;
  void applyModelCommand(bool isolate);
  void afterModelChange();
};

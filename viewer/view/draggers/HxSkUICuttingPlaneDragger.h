#pragma once

#include "view/draggers/HxSkUIBaseDragger.h"
#include "view/draggers/HxSkUIRotationAxisControl.h"

#include "lumiste/HxSkSelectionOptions.h"
#include "lumiste/HxSkSelectionSet.h"

#include <QObject>

#include <map>

class HxSkUIBaseView;
class QWidget;

// Picks one of the active view's cutting planes, moves it along its normal and turns it about
// its in-plane axes with the rotate gizmo, and deletes it. Pointing at a plane highlights it,
// a click selects it (red) and shows the gizmo, Escape deselects and Delete removes it.
// Each plane entity of the view's sectioning model is mapped to its plane's index in the
// active view; the map follows the view's renumbering when a plane goes.
class HxSkUICuttingPlaneDragger : public QObject, public HxSkUIBaseDragger
{
  Q_OBJECT

public:
  enum DragState
  {
    kNoPlane = 0,
    kPlaneSelected = 1,
    kDraggingHandle = 2
  };

  HxSkUICuttingPlaneDragger(HxSkGsDeviceId& device, HxSkModelId& draggersModel, HxSkUIBaseView* view,
                            QWidget* parent = nullptr);

  // The view tells of a plane entity it drew, and that it removed all of them.
  void onCuttingPlaneAdded(const HxSkEntityId& planeEntity);
  void onRemoveCuttingPlanes();

  unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView) override;
  unsigned nextpoint(int x, int y) override;
  unsigned drag(int x, int y) override;
  unsigned nextpointup(int x, int y) override;
  unsigned processEscape() override;
  unsigned processDelete() override;
  bool canFinish() override;
  HxSharedPtr<HxSkDragger> finish(unsigned& flags) override;
  unsigned notifyAboutViewChange(int kind) override;

  void merge(const HxSkSelectionSetPtr& pick);
  void highlight(const HxSkEntityId& plane, bool on);
  void removeSelectedCuttingPlane();
  // Asks the dragger to end: canFinish answers true once.
  void requestFinish() { m_bFinishRequested = true; }

  int dragState() const { return m_dragState; }
  const std::map<HxSkEntityId, unsigned>& planeIndexes() const { return m_planeIndexes; }
  const HxSkEntityId& selectedPlane() const { return m_selectedPlaneId; }
  const HxSkEntityId& hoveredPlane() const { return m_hoveredPlaneId; }
  const HxSkUIRotationAxisControl& axisControl() const { return m_axisControl; }

signals:
  void updateStateRemoveCuttingPlanesButtonSg();

private:
  // What the next click does, in the status bar.
  void promptStep();
  // The selected plane let go, its gizmo gone.
  void deselect();
  HxSkSelectionSetPtr pickPlane(int x, int y) const;
  // The plane index of an entity; false for an entity that was never registered.
  bool indexOf(const HxSkEntityId& plane, unsigned& index) const;
  void setAppearance(const HxSkEntityId& plane, const HxSkColorDef& color, std::uint8_t lineweight);

  int m_dragState = kNoPlane;
  HxSkUIBaseView* m_pView;
  HxSkSelectionOptions m_selectionOptions;
  HxSkUIRotationAxisControl m_axisControl;
  std::map<HxSkEntityId, unsigned> m_planeIndexes;
  HxSkGsViewId m_sectioningViewId;
  HxSkModelId m_sectioningModelId;
  HxSkEntityId m_selectedPlaneId;
  HxSkEntityId m_hoveredPlaneId;
  bool m_bFinishRequested = false;
};

#pragma once

#include "view/draggers/HxSkUIBaseDraggerWithSelection.h"
#include "view/draggers/HxSkViewportParams.h"

// Free orbit: a large circle with four grips in the middle of the view. A press on the top
// or bottom grip tilts about the screen's horizontal axis (mode 0), on the right or left grip
// turns about the up vector (mode 1), inside the circle rotates freely (mode 2), outside it
// rolls about the viewing direction (mode 3). All about the centre of the view extents taken
// at the start.
class HxSkUIFreeOrbitDragger : public HxSkUIBaseDraggerWithSelection
{
public:
  HxSkUIFreeOrbitDragger(HxSkGsDeviceId& device, HxSkModelId& model, HxSkModelId& draggersModel,
                         HxSkUIBaseView* view, bool modelTreeMode, bool isolatePerSession, QWidget* parent = nullptr);

  unsigned nextpoint(int x, int y) override;
  unsigned nextpointup(int x, int y) override;
  unsigned drag(int x, int y) override;
  HxSharedPtr<HxSkDragger> finish(unsigned& flags) override;
  unsigned drawInvalidate() override;
  unsigned updateCursor() override;
  unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView) override;

  unsigned updateTemporaryGeometry();
  void updateCircle(HxSkGeometryDataId& circle, const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                    const HxGeMatrix3d& eyeToWorld);
  int getRotationDirection(HxGePoint3d& eyePoint) const;
  bool getActiveViewParam(HxGePoint3d& center, double& radius, HxGeMatrix3d& eyeToWorld) const;

  qint32 m_rotationMode = 2;
  HxSkEntityId m_freeOrbitEntityId;
  HxSkGeometryDataId m_circleId;
  HxSkGeometryDataId m_topGripId;
  HxSkGeometryDataId m_bottomGripId;
  HxSkGeometryDataId m_rightGripId;
  HxSkGeometryDataId m_leftGripId;
  HxGePoint3d m_center;
  HxSkViewportParams m_viewParams;
  qint64 m_pressX = 0;
  qint64 m_pressY = 0;
  QCursor m_horCursor;
  QCursor m_vertCursor;
  QCursor m_rollCursor;
  QCursor m_rotateCursor;
  QCursor m_rotateActiveCursor;
  bool m_bRotating = false;

private:
  HxGePoint3d eyePointAt(int x, int y) const;
};

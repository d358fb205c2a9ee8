#pragma once

#include "ge/HxGeBoundBlock3d.h"
#include "view/draggers/HxSkUIBaseDraggerWithSelection.h"
#include "view/draggers/HxSkViewportParams.h"

#include <vector>

// The view's turntable orbit and its default dragger: horizontal movement turns the camera
// about the world Z axis, vertical movement tilts it about the camera's horizontal axis, both
// through the orbit centre chosen at each press. One viewport size of travel is half a turn.
// The tilt stops at straight down and at the horizon, so the model stays upright.
class HxSkUIOrbitDragger : public HxSkUIBaseDraggerWithSelection
{
public:
  HxSkUIOrbitDragger(HxSkGsDeviceId& device, HxSkModelId& model, HxSkModelId& draggersModel, HxSkUIBaseView* view,
                     bool modelTreeMode, bool isolatePerSession, QWidget* parent = nullptr);
  ~HxSkUIOrbitDragger() override;

  unsigned nextpoint(int x, int y) override;
  unsigned nextpointup(int x, int y) override;
  unsigned drag(int x, int y) override;
  HxSharedPtr<HxSkDragger> finish(unsigned& flags) override;
  unsigned drawInvalidate() override;
  unsigned updateCursor() override;
  unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView) override;
  void onDraggerChanged() override;

  unsigned updateTemporaryGeometry();
  bool getActiveViewParam(HxGePoint3d& center, double& radius, HxGeMatrix3d& eyeToWorld) const;

  HxSkViewportParams m_viewParams;
  qint64 m_pressX = 0;
  qint64 m_pressY = 0;
  QCursor m_rotateCursor;
  QCursor m_rotateActiveCursor;
  HxSkEntityId m_orbitEntityId;
  HxSkGeometryDataId m_centerMarkId;
  qint32 m_orbitState = 0;

private:
  void setOrbitEntityVisible(bool visible);
  HxGePoint3d orbitCenterAt(int x, int y, const HxGeBoundBlock3d& viewExtents) const;
};

// The last entity of the list whose name equals the name exactly, or null.
HxSkEntityId findEntityByName(const std::vector<HxSkEntityId>& entities, const HxString& name, bool);

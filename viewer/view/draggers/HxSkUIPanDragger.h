#pragma once

#include "view/draggers/HxSkUIBaseDraggerWithSelection.h"

// Moves the camera so that the world point under the cursor at the press stays under the
// cursor. A short click without movement still selects.
class HxSkUIPanDragger : public HxSkUIBaseDraggerWithSelection
{
public:
  HxSkUIPanDragger(HxSkGsDeviceId& device, HxSkModelId& model, HxSkModelId& draggersModel, HxSkUIBaseView* view,
                   bool modelTreeMode, bool isolatePerSession, QWidget* parent = nullptr);

  unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView) override;
  unsigned nextpoint(int x, int y) override;
  unsigned nextpointup(int x, int y) override;
  unsigned drag(int x, int y) override;
  unsigned updateCursor() override;

  HxGeVector3d m_prevVector;
  HxGePoint3d m_position;
  QCursor m_panCursor;
  QCursor m_panActiveCursor;
};

#pragma once

#include "kit/HxVector.h"
#include "view/draggers/DraggerOverlay.h"
#include "view/draggers/HxSkUIBaseDragger.h"

class HxSkUIBaseView;

// Zooms the active view to a rectangle spanned by two clicks, shown as a frame while the
// second corner moves; then finishes.
class HxSkUIZoomWindowDragger : public HxSkUIBaseDragger
{
public:
  HxSkUIZoomWindowDragger(HxSkGsDeviceId& device, HxSkModelId& draggersModel, HxSkUIBaseView* view);
  ~HxSkUIZoomWindowDragger() override;

  unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView) override;
  unsigned nextpoint(int x, int y) override;
  unsigned nextpointup(int x, int y) override;
  unsigned drag(int x, int y) override;
  unsigned updateCursor() override;
  void updateFrame(bool create);
  // Takes the rubber band away, so that the next one starts alone.
  void removeFrame();
  // What the next click does, in the status bar.
  void promptStep();

  HxGePoint3d m_firstPoint;
  double m_firstX = 0.0;
  double m_firstY = 0.0;
  bool m_bFirstPicked = false;
  HxGePoint3d m_secondPoint;
  bool m_bFirstStart = true;
  // The frame is drawn over the model, never behind its faces.
  DraggerOverlay m_frameOverlay;
  HxSkEntityId m_frameEntityId;
  HxSkGeometryDataId m_frameId;
  HxVector<HxGePoint3d> m_framePoints;
  HxSkUIBaseView* m_pView = nullptr;
};

#pragma once

#include "lumiste/HxSkColorDef.h"
#include "ge/HxGeBoundBlock3d.h"
#include "lumiste/HxSkDragger.h"

#include <QCursor>
#include <QPixmap>
#include <QString>

class HxSkUIPerformanceOptions;

// Base of the view's draggers: the cursors the view shows, a colour that contrasts with the
// background for temporary geometry, and the fixed-frame-rate mode that runs while the mouse
// drags.
class HxSkUIBaseDragger : public HxSkDragger
{
public:
  // Makes the draggers model not sectionable, so cutting planes never cut dragger geometry.
  HxSkUIBaseDragger(HxSkGsDeviceId& device, HxSkModelId& draggersModel);

  using HxSkDragger::start;
  virtual unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView);
  virtual void onDraggerChanged() {}
  virtual void onViewChanged(HxSkExtendedView* extendedView);

  unsigned nextpointup(int x, int y) override;
  unsigned drag(int x, int y) override;

  // White on a dark background (HSV value 128 or less), else black.
  void updateBaseColor();

  QCursor m_cursor;
  QCursor m_startCursor;
  HxSkColorDef m_baseColor;
  HxSkUIPerformanceOptions* m_pPerformanceOptions = nullptr;
  bool m_bFixedFrameRateOn = false;

protected:
  bool fixedFrameRateWanted() const;
  // The two device calls with which the view's paint renders a frame.
  void redrawDevice();
};

// The view extents as a world block: read in eye coordinates, made a plain box in a parallel
// view, and taken to the world.
HxGeBoundBlock3d worldViewExtents(const HxSkSmartPtr<HxSkGsView>& view);
// The same for extents the view already gave in eye coordinates.
HxGeBoundBlock3d worldViewExtents(const HxSkSmartPtr<HxSkGsView>& view, HxGeBoundBlock3d eyeExtents);
// The circle the orbit tools draw in: the viewport's centre (eye coordinates; its z is left
// as given), 7 / 18 of the smaller viewport side, and the view's eye-to-world matrix. False
// without a view.
bool viewportCircle(const HxSkSmartPtr<HxSkGsView>& view, HxGePoint3d& center, double& radius,
                    HxGeMatrix3d& eyeToWorld);

// A cursor image through Qt's pixmap cache; an image that does not load gives an empty
// pixmap and is not cached.
QPixmap cachedPixmap(const QString& path);
// An idle cursor: the image scaled to 24 x 24 with its hot spot at the top-left corner.
QCursor idleCursor(const QString& path);
// An active cursor: the image as stored with its hot spot at the centre.
QCursor activeCursor(const QString& path);

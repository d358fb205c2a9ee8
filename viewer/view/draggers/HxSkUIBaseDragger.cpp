/*
 * Starts a fixed frame rate on the first drag call when the performance options ask for one, and
 * ends it on release with a redraw of the device. m_bFixedFrameRateOn links the two calls, so
 * later drag calls leave the running mode alone. The rest serves the derived draggers: a
 * contrasting base colour, cursors built from cached images, and view extents and the orbit circle
 * worked out from the view's camera.
 */
#include "view/draggers/HxSkUIBaseDragger.h"

#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "params/options/HxSkUIPerformanceOptions.h"

#include <QColor>
#include <QImage>
#include <QPixmapCache>
#include <algorithm>

HxSkUIBaseDragger::HxSkUIBaseDragger(HxSkGsDeviceId& device, HxSkModelId& draggersModel)
    : HxSkDragger(device, draggersModel)
{
  if (!draggersModel.isNull())
    draggersModel.openObject(HxSk::kForWrite)->setSectionable(false);
}

unsigned HxSkUIBaseDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor, HxSkExtendedView* extendedView)
{
  return HxSkDragger::start(previous, extendedView);
}

void HxSkUIBaseDragger::onViewChanged(HxSkExtendedView* extendedView)
{
  m_pExtendedView = extendedView;
}

void HxSkUIBaseDragger::updateBaseColor()
{
  // The background is packed with red in the lowest byte. Needs a device id that opens.
  const std::uint32_t background = m_deviceId.openObject()->getBackgroundColor();
  const QColor color(int(background & 0xFF), int((background >> 8) & 0xFF), int((background >> 16) & 0xFF), 255);
  // QColor's value is the largest of the three channels, so a pure blue of 200 counts as bright
  // and gives black.
  const int c = color.value() <= 128 ? 255 : 0;
  m_baseColor = HxSkColorDef(std::uint8_t(c), std::uint8_t(c), std::uint8_t(c));
}

// A rate of 0 counts as switched off, even with the option set.
bool HxSkUIBaseDragger::fixedFrameRateWanted() const
{
  return m_pPerformanceOptions && m_pPerformanceOptions->m_fixedFrameRate &&
         m_pPerformanceOptions->m_fixedFrameRateValue != 0.0;
}

unsigned HxSkUIBaseDragger::drag(int, int)
{
  if (m_bFixedFrameRateOn || !fixedFrameRateWanted())
    return 0;
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (view.isNull())
    return 0;
  // A fixed frame rate already running on the view is ended first, so that the new one runs at the
  // rate from the options.
  if (view->isFixedFrameRateInProgress())
    view->endFixedFrameRate();
  view->beginFixedFrameRate(m_pPerformanceOptions->m_fixedFrameRateValue);
  m_bFixedFrameRateOn = true;
  return 0;
}

unsigned HxSkUIBaseDragger::nextpointup(int, int)
{
  if (!m_bFixedFrameRateOn || !fixedFrameRateWanted())
    return 0;
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (view.isNull() || !view->isFixedFrameRateInProgress())
    return 0;
  view->endFixedFrameRate();
  m_bFixedFrameRateOn = false;
  // Comes after the mode has ended, so this frame is no longer drawn under the fixed rate.
  redrawDevice();
  return 0;
}

void HxSkUIBaseDragger::redrawDevice()
{
  if (m_deviceId.isNull())
    return;
  HxSkSmartPtr<HxSkGsDevice> device = m_deviceId.openObject(HxSk::kForWrite);
  device->invalidate();
  device->update(nullptr);
}

QPixmap cachedPixmap(const QString& path)
{
  QPixmap pixmap;
  if (QPixmapCache::find(path, &pixmap))
    return pixmap;
  const QImage image(path);
  pixmap = QPixmap::fromImage(image, Qt::OrderedDither | Qt::OrderedAlphaDither);
  if (pixmap.isNull())
    return QPixmap();
  QPixmapCache::insert(path, pixmap);
  return pixmap;
}

QCursor idleCursor(const QString& path)
{
  const QPixmap pixmap = cachedPixmap(path);
  // A null pixmap gives the default cursor.
  if (pixmap.isNull())
    return QCursor();
  return QCursor(pixmap.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation), 0, 0);
}

QCursor activeCursor(const QString& path)
{
  const QPixmap pixmap = cachedPixmap(path);
  return pixmap.isNull() ? QCursor() : QCursor(pixmap);
}

HxGeBoundBlock3d worldViewExtents(const HxSkSmartPtr<HxSkGsView>& view)
{
  HxGeBoundBlock3d block;
  view->getViewExtents(block);
  return worldViewExtents(view, block);
}

HxGeBoundBlock3d worldViewExtents(const HxSkSmartPtr<HxSkGsView>& view, HxGeBoundBlock3d eyeExtents)
{
  // Done while the block is still in eye coordinates, before the transformation turns it to the
  // world axes.
  if (view->getProjection() == HxSkGsView::kParallel)
    eyeExtents.setToBox(true);
  return eyeExtents.transformBy(view->eyeToWorldMatrix());
}

bool viewportCircle(const HxSkSmartPtr<HxSkGsView>& view, HxGePoint3d& center, double& radius, HxGeMatrix3d& eyeToWorld)
{
  if (view.isNull())
    return false;
  HxGePoint2d lowerLeft, upperRight(0.0, 0.0);
  view->getViewportCorners(lowerLeft, upperRight);
  const double dx = upperRight.x - lowerLeft.x, dy = upperRight.y - lowerLeft.y;
  // A viewport of 36 by 18 gives a radius of 7, with the centre 18 and 9 from the lower left
  // corner.
  radius = std::min(dx, dy) * 7.0 / 18.0;
  center.x = lowerLeft.x + dx / 2.0;
  center.y = lowerLeft.y + dy / 2.0;
  eyeToWorld = view->eyeToWorldMatrix();
  return true;
}

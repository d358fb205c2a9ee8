#pragma once

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGeVector3d.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QPainter;

// What the view draws over the device's frame, each by its switch in the general options:
// the world coordinate axes in the lower left corner, the view cube in the upper right one
// and the frame rate in the upper left one. Both corner figures turn with the camera,
// given as the view's world-to-eye matrix (only its rotation counts).
class ViewOverlays
{
public:
  bool m_showWcs = true;
  bool m_showViewCube = true;
  bool m_showFps = true;

  void paint(QPainter& painter, const QSize& size, const HxGeMatrix3d& worldToEye, double framesPerSecond) const;

  // The cube face under a device point: true with the face's outward normal (a world axis),
  // which is the direction from the target to the camera of the standard view it stands for.
  bool cubeFaceAt(const QPoint& at, const QSize& size, const HxGeMatrix3d& worldToEye, HxGeVector3d& normal) const;

  // Draws the figures into the current GL context's frame, blended over what it shows. The
  // figures are painted into an image first: a painter on the GL widget itself would leave
  // its own GL resources behind, which outlive the context.
  void drawOverFrame(const QSize& size, qreal pixelRatio, const HxGeMatrix3d& worldToEye, double framesPerSecond) const;

  // Whether a view of that size has room for the figures; a smaller one shows none.
  static bool hasRoom(const QSize& size);

private:
  // The corners the shown figures take, in logical pixels of the view.
  std::vector<QRect> patches(const QSize& size) const;
  void paintAxes(QPainter& painter, const QSize& size, const HxGeMatrix3d& worldToEye) const;
  void paintCube(QPainter& painter, const QSize& size, const HxGeMatrix3d& worldToEye) const;
};

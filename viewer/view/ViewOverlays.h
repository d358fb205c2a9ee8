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
  // The cube's part under the mouse, drawn highlighted: the standard view it stands for.
  bool m_hovering = false;
  HxGeVector3d m_hoveredView;

  void paint(QPainter& painter, const QSize& size, const HxGeMatrix3d& worldToEye, double framesPerSecond) const;

  // The cube face under a point of the view: true with the face's outward normal (a world
  // axis).
  bool cubeFaceAt(const QPoint& at, const QSize& size, const HxGeMatrix3d& worldToEye, HxGeVector3d& normal) const;

  // The standard view a point of the cube stands for, as the direction from the target to
  // its camera (a sum of one to three world axes, not of unit length): a face's middle gives
  // its face view, a face's border the view across that edge and a face's corner the
  // isometric view from that corner, 26 views in all. Beside a cube seen face-on, four arrows
  // give the neighbouring faces' views.
  bool cubeViewAt(const QPoint& at, const QSize& size, const HxGeMatrix3d& worldToEye, HxGeVector3d& toCamera) const;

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

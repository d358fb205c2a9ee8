// HxSkUIRotationAxisControl: the ball and the U and V handles of a cutting plane's gizmo.
#include "view/draggers/HxSkUIRotationAxisControl.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsView.h"

#include <cmath>

namespace {

const HxString kOriginHandle(L"Origin");
const HxString kUHandle(L"U");
const HxString kVHandle(L"V");
constexpr int kBallSegments = 20;

// A ball as a closed shell, so that it is drawn and picked like the other handles: a tube
// along its axis whose radius follows the circle of latitude.
void appendBall(HxSkEntity& entity, const HxGePoint3d& center, double radius)
{
  std::vector<HxGePoint3d> path;
  std::vector<double> radii;
  // Eleven rings run from pole to pole. With radius 10, i = 0 gives offset -10 and tube radius 0,
  // i = 5 gives offset 0 and radius 10, and i = 10 gives offset 10 and radius 0 up to rounding.
  // The ends shrink to points, which closes the shell.
  for (int i = 0; i <= kBallSegments / 2; ++i)
  {
    const double latitude = M_PI * i / (kBallSegments / 2);
    path.push_back(center + HxGeVector3d(0, 1, 0) * (-radius * std::cos(latitude)));
    radii.push_back(radius * std::sin(latitude));
  }
  entity.appendTube(path, radii, 0, kBallSegments);
}

} // namespace

bool HxSkUIRotationAxisControl::attach(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v)
{
  // Stored before attachWith, because the lambda reads the members and not the parameters.
  m_uAxis = u;
  m_vAxis = v;
  return attachWith(origin, [this] {
    return constructAxisGeometry(kOriginHandle, HxSkColorDef(234, 47, 47), m_uAxis, m_vAxis)
           && constructAxisGeometry(kUHandle, HxSkColorDef(40, 240, 50), m_uAxis, m_vAxis)
           && constructAxisGeometry(kVHandle, HxSkColorDef(35, 72, 245), m_uAxis, m_vAxis);
  });
}

bool HxSkUIRotationAxisControl::constructAxisGeometry(const HxString& name, const HxSkColorDef& color,
                                                      const HxGeVector3d& u, const HxGeVector3d& v)
{
  // Checked before beginHandle, so an unknown name creates no handle.
  if (name != kOriginHandle && name != kUHandle && name != kVHandle)
    return false;
  auto entity = beginHandle(name, color);
  if (!entity)
    return false;
  // World length of one pixel at the base scale: at 4 pixels per unit it is 0.25, so the ball's
  // radius of 10 pixels becomes 2.5 units.
  const double pixel = 1.0 / m_basePixelsPerUnit;
  m_handleLength = kArmPixels * pixel;
  HxSkGeometryDataId guide;
  if (name == kOriginHandle)
  {
    appendBall(*entity, m_origin, 10.0 * pixel);
    guide = entity->appendInfiniteLine(m_origin, m_origin + u.crossProduct(v), 1);
  }
  else
  {
    const bool isU = name == kUHandle;
    entity->appendCylinder(m_origin, m_origin + (isU ? u : v) * m_handleLength, pixel, 3, 50);
    // The guide traces the path of the handle's tip: U turns about V and V about U, matching the
    // rotations in getTransform.
    guide = entity->appendCircle(m_origin, m_handleLength, isU ? v : u);
  }
  auto shown = guide.openObject(HxSk::kForWrite);
  shown->setVisibility(false);
  shown->setColor(color);
  return true;
}

bool HxSkUIRotationAxisControl::getTransform(int x, int y, HxGeMatrix3d& transform)
{
  if (m_hoveredAxisId.isNull())
    return false;
  const HxString name = hoveredName();
  const HxGeVector3d moved = toEyeToWorld(x, y) - m_startPoint;
  // The same direction as the ball's guide line. It is normalized so that the dot products below
  // are lengths in world units.
  const HxGeVector3d normal = m_uAxis.crossProduct(m_vAxis).normal();
  HxGeMatrix3d t;
  if (name == kOriginHandle)
    t = HxGeMatrix3d::translation(normal * moved.dotProduct(normal));
  else if (name == kUHandle || name == kVHandle)
  {
    auto view = m_gizmoViewId.isNull() ? m_parentViewId.openObject() : m_gizmoViewId.openObject();
    if (!view)
      return false;
    // Only the part of the movement across the screen turns the plane.
    const HxGeVector3d eye = (view->position() - view->target()).normal();
    const HxGeVector3d across = moved - eye * moved.dotProduct(eye);
    // Arc length over radius gives radians: 20 units along the normal with a handle 80 long turn
    // the plane by 0.25. The opposite signs below make the dragged tip move towards the normal for
    // a positive angle, for U as well as V.
    const double angle = across.dotProduct(normal) / m_handleLength;
    t = name == kUHandle ? HxGeMatrix3d::rotation(-angle, m_vAxis, m_origin)
                         : HxGeMatrix3d::rotation(angle, m_uAxis, m_origin);
  }
  else
    return false;
  // The transform t is measured from m_startPoint, not from the previous call; stepTo converts it
  // into what the caller gets.
  transform = stepTo(t);
  return true;
}

void HxSkUIRotationAxisControl::scale()
{
  HxSkUIAxisControl::scale();
  // Computed after the base call so that it uses the m_scale left by it. getTransform divides by
  // this length, so it has to match the drawn handle: at twice the length the same movement turns
  // the plane half as far.
  m_handleLength = kArmPixels / m_basePixelsPerUnit * m_scale;
}

void HxSkUIRotationAxisControl::unhighlight()
{
  highlight(m_hoveredAxisId, false);
  // With no hovered handle, getTransform returns false until another one is set.
  m_hoveredAxisId = HxSkEntityId();
}

void HxSkUIRotationAxisControl::applyTransformToAxis()
{
  // Only the rotation acts on a vector, so dragging the ball leaves the axes as they are. Call
  // this once per drag, since each call turns the axes again.
  m_uAxis = m_currentTransform.transformVector(m_uAxis);
  m_vAxis = m_currentTransform.transformVector(m_vAxis);
}

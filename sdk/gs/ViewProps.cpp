// A view's properties, and what changed between two of them.
#include "gs/ViewProps.h"

#include "gs/HxGsViewImpl.h"

namespace {
// Coordinates are compared exactly, with no tolerance, so the smallest move of the camera counts
// as a change; a NaN coordinate differs even from itself.
bool samePoint(const HxGePoint3d& a, const HxGePoint3d& b)
{
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool sameVector(const HxGeVector3d& a, const HxGeVector3d& b)
{
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool sameRect(const HxGsDCRect& a, const HxGsDCRect& b)
{
  return a.m_min.x == b.m_min.x && a.m_min.y == b.m_min.y && a.m_max.x == b.m_max.x && a.m_max.y == b.m_max.y;
}
} // namespace

void ViewProps::set(const HxGsViewImpl& view)
{
  position = view.position();
  target = view.target();
  upVector = view.upVector();
  fieldWidth = view.fieldWidth();
  fieldHeight = view.fieldHeight();
  projection = view.projection();
  // This rectangle is in device units, so resizing the device shows up as kViewport even when the
  // view's fractions of it stay the same.
  viewportRect = view.screenRect();
  renderMode = view.mode();
}

// Groups are tested independently and their bits add up: a moved target with another render mode
// gives 0x01 | 0x08 = 0x09.
uint32_t ViewProps::difference(const ViewProps& other) const
{
  uint32_t changes = 0;
  if (!samePoint(position, other.position) || !samePoint(target, other.target) || !sameVector(upVector, other.upVector))
    changes |= kCamera;
  if (fieldWidth != other.fieldWidth || fieldHeight != other.fieldHeight || projection != other.projection)
    changes |= kField;
  if (!sameRect(viewportRect, other.viewportRect))
    changes |= kViewport;
  if (renderMode != other.renderMode)
    changes |= kRenderMode;
  return changes;
}

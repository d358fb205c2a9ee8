#include "lumiste/HxSkCameraEntity.h"

#include "lumiste/HxSkGsView.h"
#include "lumiste/detail/ObjectTables.h"

#include <algorithm>
#include <cmath>

using namespace lumiste;

HxGePoint3d HxSkCameraEntity::getPosition() const
{
  return toGe(record().camera->position);
}
HxGePoint3d HxSkCameraEntity::getTarget() const
{
  return toGe(record().camera->target);
}
HxGeVector3d HxSkCameraEntity::getUpVector() const
{
  return toGeVector(record().camera->up);
}
bool HxSkCameraEntity::isGlyphDisplayed() const
{
  return record().camera->glyphShown;
}
bool HxSkCameraEntity::isTargetDisplayed() const
{
  return record().camera->targetShown;
}
std::uint32_t HxSkCameraEntity::getGlyphSize() const
{
  return record().camera->glyphSize;
}
double HxSkCameraEntity::getFieldWidth() const
{
  return record().camera->fieldWidth;
}
double HxSkCameraEntity::getFieldHeight() const
{
  return record().camera->fieldHeight;
}
bool HxSkCameraEntity::isPerspective() const
{
  return record().camera->perspective;
}

void HxSkCameraEntity::setPosition(const HxGePoint3d& position)
{
  assertWriteEnabled();
  record().camera.edit().position = toVec3(position);
}

void HxSkCameraEntity::setTarget(const HxGePoint3d& target)
{
  assertWriteEnabled();
  record().camera.edit().target = toVec3(target);
}

void HxSkCameraEntity::setupCamera(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up)
{
  assertWriteEnabled();
  if (direction.isZeroLength() || up.isZeroLength())
    fail(eHxSkInvalidInput);
  CameraParams& c = record().camera.edit();
  c.position = toVec3(position);
  c.target = toVec3(position + direction);
  c.up = toVec3(up);
}

void HxSkCameraEntity::setGlyphDisplayed(bool shown)
{
  assertWriteEnabled();
  record().camera.edit().glyphShown = shown;
}

void HxSkCameraEntity::setTargetDisplayed(bool shown)
{
  assertWriteEnabled();
  record().camera.edit().targetShown = shown;
}

void HxSkCameraEntity::setGlyphSize(std::uint32_t size)
{
  assertWriteEnabled();
  record().camera.edit().glyphSize = size;
}

void HxSkCameraEntity::setViewParameters(bool perspective, double fieldWidth, double fieldHeight)
{
  assertWriteEnabled();
  if (!(fieldWidth > 0.0) || !(fieldHeight > 0.0) || !std::isfinite(fieldWidth) || !std::isfinite(fieldHeight))
    fail(eHxSkInvalidInput);
  CameraParams& c = record().camera.edit();
  c.perspective = perspective;
  c.fieldWidth = fieldWidth;
  c.fieldHeight = fieldHeight;
}

namespace {

void clipTo(ClipSetting& clip, bool on, double distance)
{
  if (!std::isfinite(distance))
    fail(eHxSkInvalidInput);
  clip = ClipSetting{on, distance};
}

} // namespace

void HxSkCameraEntity::getFrontClip(bool& on, double& distance) const
{
  on = record().camera->frontClip.on;
  distance = record().camera->frontClip.distance;
}

void HxSkCameraEntity::setFrontClip(bool on, double distance)
{
  assertWriteEnabled();
  clipTo(record().camera.edit().frontClip, on, distance);
}

void HxSkCameraEntity::getBackClip(bool& on, double& distance) const
{
  on = record().camera->backClip.on;
  distance = record().camera->backClip.distance;
}

void HxSkCameraEntity::setBackClip(bool on, double distance)
{
  assertWriteEnabled();
  clipTo(record().camera.edit().backClip, on, distance);
}

bool HxSkCameraEntity::isAssignedTo(const HxSkGsViewId& view) const
{
  return requireRecord(data().store.views, handleIn(view, data())).assignedCamera == handle();
}

void HxSkCameraEntity::assignToView(const HxSkGsViewId& view)
{
  assertWriteEnabled();
  ViewRecord& target = requireRecord(data().store.views, handleIn(view, data()));
  const HxSkSmartPtr<HxSkGsView> opened = view.openObject(HxSk::kForWrite);
  opened->setView(getPosition(), getTarget(), getUpVector(), getFieldWidth(), getFieldHeight(),
                  isPerspective() ? HxSkGsView::kPerspective : HxSkGsView::kParallel);
  target.frontClip = record().camera->frontClip;
  target.backClip = record().camera->backClip;
  target.assignedCamera = handle();
}

void HxSkCameraEntity::unassignFromView(const HxSkGsViewId& view)
{
  assertWriteEnabled();
  ViewRecord& target = requireRecord(data().store.views, handleIn(view, data()));
  if (target.assignedCamera == handle())
    target.assignedCamera = kNullHandle;
}

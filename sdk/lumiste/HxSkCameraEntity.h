#pragma once

#include "lumiste/HxSkEntity.h"

// A camera entity: a place to look from and to, with its field, its projection and the glyph
// that shows it. A view that it is assigned to takes its camera.
class HxSkCameraEntity : public HxSkEntity
{
public:
  using HxSkEntity::HxSkEntity;

  HxGePoint3d getPosition() const;
  void setPosition(const HxGePoint3d& position);
  HxGePoint3d getTarget() const;
  void setTarget(const HxGePoint3d& target);
  HxGeVector3d getDirection() const { return getTarget() - getPosition(); }
  HxGeVector3d getUpVector() const;
  // Looks from the position along the direction; a zero direction or up vector raises
  // HxSkError(eHxSkInvalidInput).
  void setupCamera(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up);

  bool isGlyphDisplayed() const;
  void setGlyphDisplayed(bool shown);
  bool isTargetDisplayed() const;
  void setTargetDisplayed(bool shown);
  std::uint32_t getGlyphSize() const;
  void setGlyphSize(std::uint32_t size);

  double getFieldWidth() const;
  double getFieldHeight() const;
  bool isPerspective() const;
  // A field that is not positive raises HxSkError(eHxSkInvalidInput).
  void setViewParameters(bool perspective, double fieldWidth, double fieldHeight);

  // Clipping in front of and behind the target, each on or off at a distance from the target
  // (none for a new camera); not saved in the scene stream. A distance that is not finite
  // raises HxSkError(eHxSkInvalidInput).
  void getFrontClip(bool& on, double& distance) const;
  void setFrontClip(bool on, double distance);
  void getBackClip(bool& on, double& distance) const;
  void setBackClip(bool on, double distance);

  // Whether the view follows this camera; assigning copies the camera into the view.
  bool isAssignedTo(const HxSkGsViewId& view) const;
  void assignToView(const HxSkGsViewId& view);
  void unassignFromView(const HxSkGsViewId& view);
};

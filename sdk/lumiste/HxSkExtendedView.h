#pragma once

#include "lumiste/HxSkAnimation.h"
#include "lumiste/HxSkObjectIds.h"

#include "ge/HxGeBoundBlock3d.h"
#include "ge/HxGePoint2d.h"

#include <optional>

// Camera operations over one GS view that go beyond setting the camera: rolls, zooms to a
// window or to extents, animated when asked, and a cache of the view's extents.
class HxSkExtendedView
{
public:
  explicit HxSkExtendedView(const HxSkGsViewId& view);

  const HxSkGsViewId& getViewId() const { return m_view; }

  // Sets the camera at once, or animated from the current one.
  void setupCamera(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& up,
                   double fieldWidth, double fieldHeight, int projection, bool animate = false);
  HxSkCamera getCamera() const;
  // Turns the camera and its up vector about the viewing direction through the centre.
  void roll(double angle, const HxGePoint3d& center);
  // Zooms so that the device window (two corner pixels) fills the viewport, keeping the
  // field's aspect. An empty window keeps the field and centres the view on its corner.
  void zoomToWindow(const HxGePoint2d& corner1, const HxGePoint2d& corner2, bool animate = true);
  // Zooms so that the world box fills the viewport, looking along the current direction.
  void zoomToExtents(const HxGeExtents3d& extents, bool animate = true);
  // Zooms to everything the view shows (the cached extents when set).
  void zoomExtents(bool animate = true);

  // The animation of the last animated camera change; not yet started.
  HxSkAnimation* getAnimation() { return m_animation.isValid() ? &m_animation : nullptr; }

  // The view's extents (eye coordinates of the view as they were taken), kept until cleared
  // with null.
  void setViewExtentsForCaching(const HxGeBoundBlock3d* extents);
  bool getCachedExtents(HxGeBoundBlock3d& extents) const;

  static constexpr double kAnimationSeconds = 0.3;

private:
  void apply(const HxSkCamera& camera, bool animate);

  HxSkGsViewId m_view;
  HxSkAnimation m_animation;
  std::optional<HxGeBoundBlock3d> m_cachedExtents;
};

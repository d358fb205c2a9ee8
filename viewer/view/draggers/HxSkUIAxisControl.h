#pragma once

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"
#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkObjectIds.h"

#include <functional>

// The move gizmo: three arrows along the world axes from an origin, drawn from a model of its
// own in a view of its own over a parent view and kept at 75 pixels on screen whatever the zoom. A
// highlighted arrow turns orange and shows its guide line; dragging it yields the translation
// along its axis since the previous move, which the owning dragger applies to its objects.
class HxSkUIAxisControl
{
public:
  static constexpr double kArmPixels = 75.0;

  HxSkUIAxisControl() = default;
  virtual ~HxSkUIAxisControl();
  HxSkUIAxisControl(const HxSkUIAxisControl&) = delete;
  HxSkUIAxisControl& operator=(const HxSkUIAxisControl&) = delete;

  void init(HxSkGsViewId& parentView);
  // Builds the gizmo at the point. False without a parent view or its device, or when the
  // gizmo cannot be made; the gizmo is then left detached, never half built.
  virtual bool attach(const HxGePoint3d& origin);
  void detach();
  bool isAttached() const { return m_bAttached; }

  // Highlights the handle under the device point; true when the highlighted handle changed.
  bool hover(int x, int y);
  void highlight(const HxSkEntityId& handle, bool on);
  // Begins a drag at the device point.
  void start(int x, int y);
  HxGePoint3d toEyeToWorld(int x, int y) const;
  // The transformation since the previous call of the drag; false, leaving the matrix as
  // it was, when no handle is highlighted.
  virtual bool getTransform(int x, int y, HxGeMatrix3d& transform);
  void applyCurrentTransform();
  // Ends a drag: the gizmo keeps its new place, and the next drag starts from there.
  void finish();
  // Keeps the gizmo's size on screen after a camera change.
  virtual void scale();

  const HxGePoint3d& origin() const { return m_origin; }
  double scaleFactor() const { return m_scale; }
  const HxSkEntityId& hoveredAxis() const { return m_hoveredAxisId; }
  const HxSkModelId& gizmoModel() const { return m_gizmoModelId; }
  const HxSkGsViewId& gizmoView() const { return m_gizmoViewId; }

protected:
  bool constructAxisGeometry(const HxString& name, const HxSkColorDef& color);
  // Makes the gizmo model when missing and shows it, then builds the handles; undoes the
  // attach when any step fails.
  bool attachWith(const HxGePoint3d& origin, const std::function<bool()>& buildHandles);
  // A new handle entity of the gizmo model in its colour, or null; the pixel density at the
  // origin is read into m_basePixelsPerUnit first.
  HxSkSmartPtr<HxSkEntity> beginHandle(const HxString& name, const HxSkColorDef& color);
  // The larger pixel density of the parent view at the origin, at least 1e-10; 0 without it.
  double pixelDensity() const;
  HxString hoveredName() const;
  // The step from the current drag transformation to t, which becomes current.
  HxGeMatrix3d stepTo(const HxGeMatrix3d& t);

  HxSkModelId m_gizmoModelId;
  // The view that shows the gizmo model over the parent; made on the first attach.
  HxSkGsViewId m_gizmoViewId;
  HxSkGsViewId m_parentViewId;
  HxGePoint3d m_origin;
  double m_basePixelsPerUnit = 1.0;
  double m_scale = 1.0;
  bool m_bAttached = false;
  HxSkEntityId m_hoveredAxisId;
  HxSkColorDef m_savedColor;
  HxGePoint3d m_startPoint;
  HxGeMatrix3d m_currentTransform;

private:
  void showGizmoView(HxSkGsView& parent);
  bool makeGizmoModel(const HxSkGsView& parent);
  void transformGizmo(const HxGeMatrix3d& transform);

  // What the handles' geometry has been moved by since it was built: the scene SDK keeps
  // no model transformation, so the gizmo's is applied to its entities as a difference.
  HxGeMatrix3d m_shownTransform;
};

/*
 * Turns view gestures into edits of one parameter record and keeps the matrices that go with it. A
 * gesture changes the position, target, up axis or field size and then sets the modified bit; a
 * reader that needs current matrices tests that bit and calls update() first, because matrix()
 * hands out whatever is stored. When a sibling is linked, the gesture runs on the sibling and its
 * view is copied back. Overlays carrying the follow bit then receive the same gesture. Links and
 * attached records are bare pointers, so whoever sets them must clear them before the object
 * behind them goes.
 */
#pragma once
// The camera of one viewport or overlay: view parameters, the matrices derived from them
// on update, interactive navigation, and the links to parent, child, overlay and sibling
// cameras. The surface, shading, clip and extents records are the owner's.

#include <cstdint>
#include <set>

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint2d.h"
#include "geometry/HxSrVisOrthoBasis.h"
#include "geometry/HxSrVisCameraClipDef.h"
#include "gs/HxGsDCRect.h"
#include "persistence/HxSrVisRenditionDefs.h"

// The viewport rectangle in surface pixels (relative to the surface origin); the optional
// outputs get the surface size and orientation.
void computeViewportRect(HxGsDCRectDouble& out, const HxGsDCRect& surface, const HxGsDCRectDouble& normalized,
                         const HxGeMatrix3d& placement, bool usePlacement, std::int64_t* pWidth = nullptr,
                         std::int64_t* pHeight = nullptr, bool* pXReversed = nullptr, bool* pYUpward = nullptr);

class HxSrVisCamera {
public:
  // The horizontal and vertical types drop the other component of the drag, and kOrbitRoll turns
  // about the view's own axis 2 instead of an axis square to the drag.
  enum OrbitType { kOrbitFree = 0, kOrbitHorizontal = 1, kOrbitVertical = 2, kOrbitRoll = 3 };
  // The values index the matrices array of the view parameters, so their order has to match the
  // order in that record.
  enum Matrix { kScreen = 0, kView, kProjection, kCorrection, kMetafileView, kMetafile };
  // Separate bits, so both can be set at once. kFollowsOwner is read on the overlay, not on the
  // camera that owns it.
  enum Flags : std::uint8_t { kModified = 1, kFollowsOwner = 2 };

  HxSrVisCamera();
  virtual ~HxSrVisCamera();
  // A copy would hold links to cameras that know nothing of it, so view state is passed between
  // cameras with copyViewParams instead.
  HxSrVisCamera(const HxSrVisCamera&) = delete;
  HxSrVisCamera& operator=(const HxSrVisCamera&) = delete;

  static double computeAspectRatio(const HxGsDCRectDouble& rect);
  static double computeFocalLength(double lensLength, double fieldWidth, double fieldHeight);
  static void computeSceneDepth(const HxGeMatrix3d& cs, const HxGeExtents3d& box, double& front, double& back);
  static HxGeMatrix3d computeCorrectionMatrix(const HxGsDCRectDouble& rect, double surfaceWidth,
                                              double surfaceHeight);

  // Navigation. Pixel-based operations on a viewport of zero width or height do nothing.
  virtual void pan(int dx, int dy);
  // The factor multiplies the field size: 0.5 shows half the width and so doubles the picture,
  // while 2 shrinks it.
  virtual void zoom(float factor);
  virtual void zoom(int x, int y, float factor);
  // An angle of 0 asks for a turn derived from the length of the drag; any other value is used as
  // the turn in radians.
  virtual void orbit(int dx, int dy, OrbitType type, float angle);
  virtual void zoomExtents(float factor);
  virtual void translate(const HxGeVector3d& v);
  virtual void rotate(double ax, double ay, double az, bool viewAxes);
  virtual void update();
  virtual void copyViewParams(const HxSrVisCamera* other);

  double computeFieldWidth(double aspect) const;
  double computeFieldHeight(double aspect) const;
  void projectedExtents(HxGePoint2d& min, HxGePoint2d& max, const HxGeExtents3d& box) const;
  HxGeMatrix3d computeProjectionMatrix(const HxGsDCRectDouble& rect, const HxSrVisViewportShadingDef* shading,
                                       const HxGeExtents3d& box) const;
  void preComputeViewportDefMatrices();
  void setModified(bool modified);
  void applyMetafileXform(bool markModified);
  std::int64_t screenWidth() const;
  std::int64_t screenHeight() const;
  // The viewport in whole pixels; false without a clip definition or, when clipping, for
  // a viewport entirely off the surface.
  bool viewportRect(HxGsDCRect& rect, bool clip);

  void setViewParams(const HxSrVisViewParamsDef& def, bool modified);
  const HxSrVisViewParamsDef& viewParams() const { return m_params; }
  const HxGeMatrix3d& matrix(Matrix which) const { return m_params.matrices[which]; }
  const HxGeMatrix3d& placement() const { return m_placement; }
  std::uint8_t flags() const { return m_flags; }
  void setFollowsOwner(bool follows);

  // Named access to the view parameters.
  HxGePoint3d& position() { return m_params.origin; }
  // Writing through these references does not set kModified. Call setModified(true) after the last
  // change, or code that tests the bit goes on using matrices of the former view.
  HxGePoint3d& target() { return m_params.secondPoint; }
  HxGeVector3d& axis(int i) { return m_params.axes[i]; }
  bool& perspective() { return m_params.firstFlag; }
  double& fieldWidth() { return m_params.values[0]; }
  double& fieldHeight() { return m_params.values[1]; }
  double& lensLength() { return m_params.values[2]; }
  bool& frontClip() { return m_params.secondFlag; }
  double& frontDistance() { return m_params.thirdValue; }
  bool& backClip() { return m_params.thirdFlag; }
  double& backDistance() { return m_params.lastValue; }

  void attachSurface(const HxGsDCRect* rect) { m_pSurfaceRect = rect; }
  void attachShading(const HxSrVisViewportShadingDef* def) { m_pShading = def; }
  void attachClip(const HxSrVisCameraClipDef* def) { m_pClip = def; }
  void attachExtents(const HxSrVisExtentsDef* def) { m_pExtents = def; }

  HxSrVisCamera* parentCamera() const { return m_pParent; }
  HxSrVisCamera* overlayOwnerCamera() const { return m_pOverlayOwner; }
  HxSrVisCamera* siblingOwnerCamera() const { return m_pSiblingOwner; }
  void setParentCamera(HxSrVisCamera* camera);
  // Edits this camera's set alone; the other camera's back link is not touched. Adding a camera
  // twice keeps one entry, and removing one that is not there does nothing.
  void setChildCamera(HxSrVisCamera* camera) { m_children.insert(camera); }
  void removeChildCamera(HxSrVisCamera* camera) { m_children.erase(camera); }
  void setOverlayOwnerCamera(HxSrVisCamera* camera);
  void setOverlayCamera(HxSrVisCamera* camera) { m_overlays.insert(camera); }
  void removeOverlayCamera(HxSrVisCamera* camera) { m_overlays.erase(camera); }
  void setSiblingOwnerCamera(HxSrVisCamera* camera);
  void setSiblingCamera(HxSrVisCamera* camera) { m_siblings.insert(camera); }
  void removeSiblingCamera(HxSrVisCamera* camera) { m_siblings.erase(camera); }

private:
  HxGeExtents3d extents() const;
  const HxSrVisCamera* placementParent() const;
  bool currentViewportRect(HxGsDCRectDouble& rect, std::int64_t* pWidth, std::int64_t* pHeight,
                           bool usePlacement) const;
  // The world offset of a pixel drag; false on a zero-size or unattached viewport.
  bool dragOffset(int dx, int dy, HxGeVector3d& offset) const;
  HxSrVisCamera* leadingSibling() const;
  // A template defined in the navigation source, so it can be used only there unless its body
  // moves to a header.
  template <class Op> void navigate(Op op);

  HxSrVisViewParamsDef m_params;
  HxGeMatrix3d m_placement;
  std::uint8_t m_flags = 0;
  HxSrVisCamera* m_pParent = nullptr;
  std::set<HxSrVisCamera*> m_children;
  const HxGsDCRect* m_pSurfaceRect = nullptr;
  const HxSrVisViewportShadingDef* m_pShading = nullptr;
  const HxSrVisCameraClipDef* m_pClip = nullptr;
  const HxSrVisExtentsDef* m_pExtents = nullptr;
  HxSrVisCamera* m_pOverlayOwner = nullptr;
  std::set<HxSrVisCamera*> m_overlays;
  HxSrVisCamera* m_pSiblingOwner = nullptr;
  std::set<HxSrVisCamera*> m_siblings;
};

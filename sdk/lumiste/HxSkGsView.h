#pragma once

#include "lumiste/HxSkCollidedPair.h"
#include "lumiste/HxSkCollisionOptions.h"
#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkDCRect.h"
#include "lumiste/HxSkObject.h"
#include "lumiste/HxSkSelectionSet.h"
#include "lumiste/HxSkViewportDesc.h"

#include "ge/HxGeBoundBlock3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePlane.h"
#include "ge/HxGePoint2d.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace lumiste {
struct CollisionBody;
struct ViewRecord;
} // namespace lumiste

// A view of a GS device: which models it shows and how.
class HxSkGsView : public HxSkObject
{
public:
  enum RenderMode
  {
    k2DOptimized = 0,
    kWireframe = 1,
    kHiddenLine = 2,
    kFlatShaded = 3,
    kGouraudShaded = 4,
    kFlatShadedWithWireframe = 5,
    kGouraudShadedWithWireframe = 6
  };
  // How the cut of a cutting plane is filled.
  enum CuttingPlaneFillStyle
  {
    kSolid = 0,
    kCheckerboard = 1,
    kCrosshatch = 2,
    kDiamonds = 3,
    kHorizontalBars = 4,
    kSlantLeft = 5,
    kSlantRight = 6,
    kSquareDots = 7,
    kVerticalBars = 8
  };
  enum Projection
  {
    kParallel = 0,
    kPerspective = 1
  };

  HxSkGsView(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxSkGsViewId getId() const;
  HxSkGsDeviceId getDevice() const;
  HxString getName() const;
  void setName(const HxString& name);

  // Adding a model twice keeps one entry; a model of another database raises HxSkError.
  void addModel(const HxSkModelId& model);
  void removeModel(const HxSkModelId& model);
  std::vector<HxSkModelId> getModels() const;

  RenderMode getRenderMode() const;
  void setRenderMode(RenderMode mode);
  // The visual style the view draws with over its render mode; null for none. A style of
  // another database raises HxSkError(eHxSkInvalidObjectId).
  HxSkVisualStyleId getVisualStyle() const;
  void setVisualStyle(const HxSkVisualStyleId& style);
  Projection getProjection() const;
  void setProjection(Projection projection);
  bool isPerspective() const { return getProjection() == kPerspective; }

  // Layers hidden in this view only; a layer of another database raises
  // HxSkError(eHxSkInvalidObjectId).
  // The background drawn behind the scene; null for none. An id of another database raises
  // HxSkError(eHxSkInvalidObjectId).
  HxSkGsViewBackgroundId getBackground() const;
  void setBackground(const HxSkGsViewBackgroundId& background);
  std::vector<HxSkLayerId> getHiddenLayers() const;
  bool isLayerHidden(const HxSkLayerId& layer) const;
  void hideLayer(const HxSkLayerId& layer);
  void unhideLayer(const HxSkLayerId& layer);
  // The camera entity the view follows (HxSkCameraEntity::assignToView); null for none.
  HxSkEntityId getAssignedCamera() const;

  // Camera. The field is the width and height seen at the target; a viewport of another
  // aspect shows more than the field, never less. A zero view direction, a zero or parallel
  // up vector or a field that is not positive raises HxSkError(eHxSkInvalidInput).
  HxGePoint3d position() const;
  HxGePoint3d target() const;
  HxGeVector3d upVector() const;
  double fieldWidth() const;
  double fieldHeight() const;
  void setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector, double fieldWidth,
               double fieldHeight, Projection projection = kParallel);
  // The lens length of the camera in millimetres (50 for a new view); with the field it gives
  // the distance of a perspective camera from its target. A length that is negative or not
  // finite raises HxSkError(eHxSkInvalidInput).
  double getLensLength() const;
  void setLensLength(double length);
  // How the view draws lineweights: fixed in device pixels, fixed in world units, or by the
  // device's index of weights; and the scale it draws them at (1 for a new view). A mode out
  // of range or a scale that is not finite raises HxSkError(eHxSkInvalidInput).
  enum LineweightMode
  {
    kDeviceFixed = 0,
    kWorldFixed = 1,
    kIndexed = 2
  };
  LineweightMode getLineweightMode() const;
  void setLineweightMode(int mode);
  double getLineweightScale() const;
  void setLineweightScale(double scale);
  // Clipping in front of and behind the target: each on or off, at a distance from the target
  // along the direction of view; a new view clips neither. They travel with the camera (a
  // camera entity keeps its own, handed over by assignToView) and are not saved in the scene
  // stream. A distance that is not finite raises HxSkError(eHxSkInvalidInput).
  void getFrontClip(bool& on, double& distance) const;
  void setFrontClip(bool on, double distance);
  void getBackClip(bool& on, double& distance) const;
  void setBackClip(bool on, double distance);

  // Whether the view goes into the scene stream when the database is saved (true for a new
  // view); a view left out is dropped from its device's list in the stream.
  bool getNeedSaveInFile() const;
  void setNeedSaveInFile(bool save);

  // Moves the camera and its target together by a vector given in eye coordinates.
  void dolly(const HxGeVector3d& eyeVector);
  // Scales the field by 1 / factor: factors above 1 zoom in.
  void zoom(double factor);

  // The viewport in device pixels: X grows to the right, and the rectangle's yMax is the
  // top row of the window and yMin the bottom one (so it is (0, width, 0, height) for a
  // window's client area). A new view has (0, 100, 0, 100).
  HxSkDCRect getDeviceRect() const;
  void setDeviceRect(const HxSkDCRect& rect);
  // The corners of the viewport in eye coordinates: what the camera shows at the target.
  void getViewportCorners(HxGePoint2d& lowerLeft, HxGePoint2d& upperRight) const;

  // Eye coordinates have the target at the origin, X to the right, Y up and Z towards the
  // camera. Projection takes eye coordinates to the unit cube of the viewport (X and Y in
  // -1..1, the target plane at Z 0); the screen matrix takes that cube to device pixels.
  HxGeMatrix3d worldToEyeMatrix() const;
  HxGeMatrix3d eyeToWorldMatrix() const;
  HxGeMatrix3d projectionMatrix() const;
  HxGeMatrix3d screenMatrix() const;
  // World to device pixels, and a device pixel back to the world point in the target plane.
  HxGeMatrix3d worldToDeviceMatrix() const;
  HxGePoint3d deviceToWorld(double x, double y) const;
  // Device pixels per world unit at a point, along the screen's X and Y: how large a unit
  // drawn there looks (for a perspective camera it shrinks with the distance).
  HxGePoint2d getNumPixelsInUnitSquare(const HxGePoint3d& point) const;

  // The box of everything the view shows (visible entities of its models, temporary models
  // whose names begin with "$" left out), in eye coordinates. False when nothing is shown.
  bool getViewExtents(HxGeBoundBlock3d& extents) const;
  // The same box in world coordinates.
  HxGeExtents3d getWorldExtents() const;
  // Both boxes from one walk of the scene: a viewer that frames a model and finds the centre
  // to orbit it about walks a large model once.
  bool getWorldAndViewExtents(HxGeExtents3d& world, HxGeBoundBlock3d& eye) const;

  // Picks in device pixels: one point for a point pick, two corners for a window or a
  // crossing. The model limits the pick to one model of the view (null: all of them, the
  // "$" models left out). Answers null (and eHxSkInvalidInput) for a wrong count of points,
  // else a set, empty when nothing is hit. A point pick gives the nearest item.
  HxSkSelectionSetPtr select(const HxGePoint2d* points, int count, const HxSkSelectionOptions& options,
                             const HxSkModelId& model = HxSkModelId(), HxSkResult* pResult = nullptr) const;

  // Highlight of an entity or of the part of it that the path names, shown with the device's
  // highlight style at styleIndex. Highlighting one path twice keeps one entry, with the
  // later style; unhighlighting removes that path only. A negative index raises
  // HxSkError(eHxSkInvalidInput).
  void highlight(const HxSkEntityId& entity, const HxSkSubItemPath& path, bool on, int styleIndex = 0);
  bool isHighlighted(const HxSkEntityId& entity) const;
  // The style index of the entity's first highlight; -1 when it is not highlighted.
  int getHighlightStyleIndex(const HxSkEntityId& entity) const;
  // Every highlighted top entity by handle with the style index of its first highlight, in
  // one pass over the highlights.
  std::map<std::uint64_t, int> getHighlightStyleIndexes() const;
  std::vector<HxSkSubItemPath> getHighlighted() const;

  // Cutting planes: what lies below a plane (against its normal) is cut away from the view,
  // its picks and its extents. Indexes run from 0 in the order added; removing one moves the
  // later ones down. A plane whose axes span nothing, or an index out of range, answers false.
  bool addCuttingPlane(const HxGePlane& plane);
  bool getCuttingPlane(unsigned index, HxGePlane& plane) const;
  bool setCuttingPlane(unsigned index, const HxGePlane& plane);
  bool removeCuttingPlane(unsigned index);
  unsigned numCuttingPlanes() const;
  // The fill of the cuts: whether they are filled, and the packed RGBA colour (red in the
  // low byte); a new view fills in opaque red.
  bool getSectionFilling(std::uint32_t& color) const;
  void setSectionFilling(bool filled, std::uint32_t color);
  // The pattern drawn over the fill; a new view has none, style checkerboard in black.
  bool getSectionFillPattern(CuttingPlaneFillStyle& style, std::uint32_t& color) const;
  void setSectionFillPattern(bool enabled, CuttingPlaneFillStyle style, std::uint32_t color);

  // Collision detection among the shown entities (or, at geometry level, geometries): a
  // model with itself, a set against a model, or two sets. Each call appends its pairs to
  // `pairs` and answers eHxSkOk; an id of another database answers eHxSkInvalidObjectId and
  // appends nothing.
  HxSkResult collide(const HxSkModelId& model, std::vector<HxSkCollidedPair>& pairs,
                     const HxSkCollisionOptions& options) const;
  HxSkResult collide(const HxSkSelectionSet& set, const HxSkModelId& model, std::vector<HxSkCollidedPair>& pairs,
                     const HxSkCollisionOptions& options) const;
  HxSkResult collide(const HxSkSelectionSet& first, const HxSkSelectionSet& second,
                     std::vector<HxSkCollidedPair>& pairs, const HxSkCollisionOptions& options) const;

  // Default lighting: a new view has it on, type 1 (two lights), direction (0, 0, -1),
  // intensity 1, a white light and a dark grey (51, 51, 51) ambient colour. A type outside 0 to 3 raises
  // HxSkError(eHxSkInvalidInput).
  bool isDefaultLightingEnabled() const;
  int getDefaultLightingType() const;
  void enableDefaultLighting(bool on, int type);
  HxGeVector3d getLightDirection() const;
  void setLightDirection(const HxGeVector3d& direction);
  double getLightIntensity() const;
  void setLightIntensity(double intensity);
  HxSkColorDef getLightColor() const;
  void setLightColor(const HxSkColorDef& color);
  HxSkColorDef getAmbientLightColor() const;
  void setAmbientLightColor(const HxSkColorDef& color);

  // Fixed-frame-rate mode: the device may simplify the drawing to hold the frame rate.
  bool isFixedFrameRateInProgress() const;
  void beginFixedFrameRate(double framesPerSecond);
  void endFixedFrameRate();

  // Paper views. A sibling view is shown beside this one; a viewport view is drawn inside it,
  // in the rectangle and clip outline of its description (this view's world coordinates).
  // Registering a view again keeps one entry, with the later description. A view of another
  // device raises HxSkError(eHxSkInvalidObjectId), the view itself or contour counts that
  // do not add up to the points HxSkError(eHxSkInvalidInput).
  // A sibling added with followsCamera takes this view's camera, projection and device
  // rectangle at once and again whenever they change here; paper siblings keep their own.
  void addSiblingView(const HxSkGsViewId& view, bool followsCamera = false);
  // Drops the view from this view's siblings (and camera followers); a view that is not one
  // is left alone.
  void removeSiblingView(const HxSkGsViewId& view);
  std::vector<HxSkGsViewId> getSiblingViews() const;
  std::vector<HxSkGsViewId> getCameraFollowingSiblings() const;
  void setViewportView(const HxSkGsViewId& view, const HxSkViewportDesc& viewport);
  std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> getViewportViews() const;
  // Stops drawing the view as a viewport here; a view that is not one is left alone.
  void removeViewportView(const HxSkGsViewId& view);
  // The view of the same device that lists this one as its sibling, and the one that draws it
  // as a viewport; null when there is none.
  HxSkGsViewId getSiblingOwner() const;
  HxSkGsViewId getViewportObjectOwner() const;
  // The border drawn around a paper view: whether it shows (true for a new view), its packed
  // colour (red in the low byte) and width in pixels. A width below 1 raises
  // HxSkError(eHxSkInvalidInput).
  bool isBorderVisible() const;
  void setBorderVisible(bool visible);
  void getBorderProperties(std::uint32_t& color, int& width) const;
  void setBorderProperties(std::uint32_t color, int width);

protected:
  // A view's changes leave the scene as it was.
  void noteChange() const override;

private:
  lumiste::ViewRecord& record() const;
  lumiste::UserDataList* userDataList() const override;
  // The handle of another view of the same device, checked as the paper calls say.
  std::uint64_t paperPeer(const HxSkGsViewId& view) const;
  // Hands this view's camera to the siblings that follow it.
  void updateCameraFollowers();
  // A point pick through the device's GPU selection, when the device has it on and its driver
  // picks: true with the entity handle when the GPU answered.
  bool pickOnGpu(const HxGePoint2d& point, std::uint64_t& entity) const;
  // Names a body of a collision run by this view's ids.
  std::function<HxSkSubItemPath(const lumiste::CollisionBody&)> pathMaker() const;
  // The field widened to the viewport's aspect.
  void effectiveField(double& width, double& height) const;
};

#pragma once

#include "ge/HxGeBoundBlock3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "gi/HxGiDeviation.h"
#include "ge/HxGeVector3d.h"
#include "gs/HxGsDCRect.h"
#include "gs/HxGsCameraView.h"
#include "gs/HxGsViewLocalId.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

#include <cstdint>
#include <vector>

class HxGiDrawable;

// What the client tells a view about itself: its viewport's id (-1 when it has none), the
// drawing object the view shows and the viewport's flags (0x10: the view exports only its
// searchable text; 0x08: the view is a dependent copy of another).
struct HxGsClientViewInfo
{
  std::int64_t viewportId = -1;
  std::uint64_t viewportObjectId = 0;
  std::uint32_t viewportFlags = 0;
};
class HxGsBaseModel;
class HxGsBaseVectorizeDevice;
class HxGsBaseVectorizer;

// A view of a device: its camera, render mode and root drawables. Updating it runs its
// vectorizers over every drawable, each pass bracketed by begin and end of vectorization.
class HxGsViewImpl : public HxGsCameraView
{
public:
  HxGsViewImpl() : HxGsCameraView(HxGePoint3d(), HxGePoint3d(0.0, 0.0, -1.0)) {}
  ~HxGsViewImpl() override;

  void setDevice(HxGsBaseVectorizeDevice* pDevice) { m_pDevice = pDevice; }
  HxGsBaseVectorizeDevice* device() const { return m_pDevice; }
  void setMode(int mode) { m_mode = mode; }
  int mode() const { return m_mode; }
  // Whether the view plots see-through drawing as see-through; a plot set to leave
  // transparency out draws everything opaque.
  void setPlotTransparency(bool on) { m_plotTransparency = on; }
  bool isPlotTransparency() const { return m_plotTransparency; }
  // The direction from the target towards the camera; the z axis when they coincide.
  HxGeVector3d viewDir() const;
  // World to eye coordinates: the camera's frame, its origin at the target, x to the view's
  // right, y up the view and z towards the camera (its depth unscaled).
  HxGeMatrix3d viewingMatrix() const;
  // Eye coordinates to the device: the field fitted into the viewport by the smaller of the
  // two scales, its centre on the viewport's, depth kept. A field without width or height
  // takes scale 1 along it.
  HxGeMatrix3d eyeToScreenMatrix() const;

  // Where the view lies on its device, as fractions of the device's output rectangle
  // (lower left, upper right); the whole device unless set.
  void setViewport(double minX, double minY, double maxX, double maxY);
  void getViewport(double& minX, double& minY, double& maxX, double& maxY) const;
  // The view's part of the device's output rectangle, in device units, minimum corner first.
  HxGsDCRect screenRect() const;
  // The drawing object the view shows (a viewport entity); views of one object share it.
  // 0 when the view stands for no object.
  void setViewportObjectId(std::uint64_t id) { m_clientInfo.viewportObjectId = id; }
  std::uint64_t viewportObjectId() const { return m_clientInfo.viewportObjectId; }
  const HxGsClientViewInfo& clientViewInfo() const { return m_clientInfo; }
  // Attaches the view to a device, with the client's information when given.
  void init(HxGsBaseVectorizeDevice* pDevice, const HxGsClientViewInfo* pInfo = nullptr)
  {
    m_pDevice = pDevice;
    if (pInfo)
      m_clientInfo = *pInfo;
  }
  // A non-rectangular outline the view is clipped to: contour sizes and their device
  // points in order; empty when the whole rectangle is visible.
  void setViewportClipRegion(const std::vector<int>& counts, const std::vector<HxGsDCPoint>& points);
  const std::vector<int>& viewportClipCounts() const { return m_clipCounts; }
  const std::vector<HxGsDCPoint>& viewportClipPoints() const { return m_clipPoints; }
  // A hidden view is left out of the device's updates.
  void show() { m_visible = true; }
  void hide() { m_visible = false; }
  bool isVisible() const { return m_visible; }
  // The frame of the viewport, drawn around what the view shows at the end of each
  // vectorization while visible; a new view has none.
  void setViewportBorderVisibility(bool visible) { m_borderVisible = visible; }
  bool isViewportBorderVisible() const { return m_borderVisible; }
  // The view implementation's own state flags; bit 1 (kDrawablesLocked) keeps an exporter
  // from adding drawables to a view whose set was fixed by its owner.
  enum StateFlags : std::uint32_t
  {
    kDrawablesLocked = 0x2
  };
  void setStateFlags(std::uint32_t flags) { m_stateFlags = flags; }
  std::uint32_t stateFlags() const { return m_stateFlags; }
  // The graphics-system models the view's drawables are cached in; none for a view that
  // caches nothing.
  virtual std::vector<HxGsBaseModel*> getModelList() const { return {}; }
  // The view's local viewport id in those models.
  HxGsViewLocalId& viewLocalId() { return m_localId; }
  // True when some of the view's viewport lies on its device.
  bool isViewportOnScreen() const;

  // How far a tessellation may stray from a curve at a point, in drawing units: half a
  // device unit of the view's viewport (the field being fitted to it), for every type;
  // 1e100 for a viewport without area, which wants no subdivision. Nothing is cached, so
  // `recompute` changes nothing here.
  double getDeviation(HxGiDeviationType type, const HxGePoint3d& at, bool recompute = false) const;
  // Device units a drawing unit takes at the point along the view's x and y axes, as a
  // parallel projection shows it (a perspective view's foreshortening left to the caller).
  HxGePoint2d getNumPixelsInUnitSquare(const HxGePoint3d& point) const;
  // Lineweights, in hundredths of a millimetre as drawings give them, to device units: the
  // device units one hundredth of a millimetre takes, 0 (the default) when the view shows
  // no lineweights. A negative or not finite scale counts as 0.
  void setLineweightToDcScale(double scale);
  double lineweightToDcScale() const { return m_lineweightToDcScale; }
  // A lineweight table: the device width of each standard lineweight (0, 5, 9, 13, 15, 18,
  // 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200 and 211
  // hundredths of a millimetre), in that order. A weight takes the width of the largest
  // standard weight not above it, the table's last width past its end. While the view has
  // a table it draws by it, whatever its scale; an empty table ends that.
  void setLineweightEnum(const std::vector<std::uint8_t>& widths) { m_lineweightEnum = widths; }
  const std::vector<std::uint8_t>& lineweightEnum() const { return m_lineweightEnum; }
  // The standard lineweight at or below the weight (hundredths of a millimetre), as its index
  // among the standard weights.
  static int lineweightIndex(double lineweight);
  // A lineweight's width in device units (never negative): by the table, else by the scale;
  // 0 without either.
  virtual double lineweightToPixels(double lineweight) const;

  // Clipping in front of and behind the target: each on or off, at a distance from the
  // target along the view direction (positive towards the camera, as eye z runs); a new view
  // clips neither. A distance that is not finite raises HxError(kInvalidInput).
  void setEnableFrontClip(bool on) { m_frontClipped = on; }
  void setFrontClip(double distance);
  bool isFrontClipped() const { return m_frontClipped; }
  double frontClip() const { return m_frontClip; }
  void setEnableBackClip(bool on) { m_backClipped = on; }
  void setBackClip(double distance);
  bool isBackClipped() const { return m_backClipped; }
  double backClip() const { return m_backClip; }

  // The box of what the view's drawables draw, in world coordinates; false, with the box
  // left as it was, when they draw nothing. A view of no vectorizer of its own has none.
  virtual bool viewExtents(HxGeBoundBlock3d& extents) const { return false; }

  // Vectorizes the view: the drawables, in their order, are shared among the vectorizers
  // the view hands out, each drawing one run of them once, between its own begin and end of
  // vectorization, one vectorizer after the other.
  virtual void update();
  virtual int numVectorizers() const = 0;
  virtual HxGsBaseVectorizer* getVectorizer(int index) = 0;
  virtual void releaseVectorizer(HxGsBaseVectorizer*) {}

protected:
  // Takes the camera, viewport, render mode and display settings of another view (not its
  // device, client information, drawables or visibility).
  void copyViewOf(const HxGsViewImpl& other);

private:
  HxGsBaseVectorizeDevice* m_pDevice = nullptr;
  int m_mode = 0;
  bool m_plotTransparency = true;
  double m_viewport[4] = {0.0, 0.0, 1.0, 1.0};
  HxGsClientViewInfo m_clientInfo;
  std::vector<int> m_clipCounts;
  std::vector<HxGsDCPoint> m_clipPoints;
  bool m_visible = true;
  bool m_borderVisible = false;
  std::uint32_t m_stateFlags = 0;
  HxGsViewLocalId m_localId{*this};
  double m_lineweightToDcScale = 0.0;
  std::vector<std::uint8_t> m_lineweightEnum;
  bool m_frontClipped = false;
  bool m_backClipped = false;
  double m_frontClip = 0.0;
  double m_backClip = 0.0;
};

typedef HxSmartPtr<HxGsViewImpl> HxGsViewImplPtr;

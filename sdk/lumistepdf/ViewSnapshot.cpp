/*
 * Draws a scene view offscreen and hands back its pixels as RGB rows from the top down.
 * snapshotView picks a device's view and a camera, and drawView then takes a kept device or makes
 * one, updates it and reads the frame buffer. The same model filter decides what is drawn, what
 * the camera is framed on and which entities are named as too far out. The GL context must be
 * current and sized before a device is aimed or made.
 */
#include "lumistepdf/ViewSnapshot.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkModel.h"
#include "lumistepdf/SceneEntityDrawable.h"
#include "lumistepdf/SnapshotReuse.h"
#include "lumiste/HxSkSubItemPath.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace lumistepdf {

namespace {

const wchar_t* const kDeviceModule = L"ExLumisteDevice.sxv";
const wchar_t* const kSnapshotDevice = L"$PdfExportDevice";
// The view the viewer's measurement tool draws its markers and distances in.
const wchar_t* const kMeasurementView = L"$Snap_View";

// The options of the device a view is shown on that change how it is drawn (blending of
// see-through faces, visual styles, lineweights, anti-aliasing), whatever their type; the
// snapshot keeps its own context and threads.
void copyDrawingOptions(const HxSkGsDevice& from, HxSkGsDevice& to)
{
  using D = HxSkGsDevice;
  // Walks the option codes as a range, so each code between the two ends is tried unless it is
  // skipped below.
  for (int code = D::DoubleBufferEnabled; code <= D::SSAODynamicRadius; ++code) {
    if (code == D::CreateGLContext || code == D::UseGPUSelection || code == D::DelaySceneGraphProc ||
        code == D::EnableMultithread || code == D::MaxRegenThreads || code == D::ForcePartialUpdate)
      continue;
    // An option's type is not known here, so each overload of getOption is tried in turn and the
    // first that succeeds also picks the matching setOption. A code that no overload accepts is
    // left at the new device's default.
    bool flag = false;
    std::int16_t small = 0;
    std::int32_t number = 0;
    std::uint32_t word = 0;
    double real = 0.0;
    if (from.getOption(code, flag) == eHxSkOk)
      to.setOption(code, flag);
    else if (from.getOption(code, small) == eHxSkOk)
      to.setOption(code, small);
    else if (from.getOption(code, number) == eHxSkOk)
      to.setOption(code, number);
    else if (from.getOption(code, word) == eHxSkOk)
      to.setOption(code, word);
    else if (from.getOption(code, real) == eHxSkOk)
      to.setOption(code, real);
  }
  to.setLineSmoothing(from.getLineSmoothing());
  const std::vector<std::uint32_t> palette = from.getLogicalPalette();
  if (!palette.empty())
    to.setLogicalPalette(palette.data(), std::uint32_t(palette.size()));
  for (int kind : {D::kLineWeightPoints, D::kLineCapStyle, D::kLineJoinStyle})
    to.setLineWeightConfiguration(kind, from.getLineWeightConfiguration(kind));
}

// A device of the database that shows what the source view shows, through the camera.
HxSkGsDeviceId makeSnapshotDevice(const HxSkGsView& source, unsigned width, unsigned height, std::uint32_t background,
                                  const ViewCamera& camera)
{
  auto database = source.getDatabase().openObject(HxSk::kForWrite);
  const HxSkGsDeviceId id = database->createGsDevice(HxString(kSnapshotDevice));
  auto device = id.openObject(HxSk::kForWrite);
  // A source view without a device leaves the new device with its default options and highlight
  // styles.
  if (auto shownOn = source.getDevice().isNull() ? HxSkSmartPtr<HxSkGsDevice>() : source.getDevice().openObject()) {
    copyDrawingOptions(*shownOn, *device);
    device->setHighlightStyles(shownOn->getHighlightStyles());
  }
  device->setBackgroundColor(background);
  // The device draws into the reuse's context, which the caller has already made current, so it
  // must not create its own.
  device->setOption(HxSkGsDevice::CreateGLContext, false);
  auto view = device->createView().openObject(HxSk::kForWrite);
  for (const HxSkModelId& model : pageModels(source))
    view->addModel(model);
  view->setRenderMode(source.getRenderMode());
  view->setVisualStyle(source.getVisualStyle());
  // What the view highlights (a selection, the collision tool's result) shows as highlighted.
  for (const HxSkSubItemPath& path : source.getHighlighted())
    if (!path.entities.empty())
      view->highlight(path.entities.front(), path, true,
                      std::max(0, source.getHighlightStyleIndex(path.entities.front())));
  view->setDeviceRect(HxSkDCRect(0, int(width), 0, int(height)));
  view->setView(camera.position, camera.target, camera.upVector, camera.fieldWidth, camera.fieldHeight,
                source.getProjection());
  return id;
}

// A kept snapshot device turned to look through another camera, at another size.
void aimSnapshotDevice(const HxSkGsDeviceId& device, const HxSkGsView& source, unsigned width, unsigned height,
                       const ViewCamera& camera)
{
  // Only the rectangle and camera are set. Models, render mode, visual style and background
  // already match, because the snapshot was found by a key that compares them.
  for (const HxSkGsViewId& viewId : device.openObject()->getViews())
    if (auto view = viewId.openObject(HxSk::kForWrite)) {
      view->setDeviceRect(HxSkDCRect(0, int(width), 0, int(height)));
      view->setView(camera.position, camera.target, camera.upVector, camera.fieldWidth, camera.fieldHeight,
                    source.getProjection());
    }
}

} // namespace

// A null or unopenable model is not exported. An unnamed one is, and a name such as "$Temp" is
// not.
bool isExportedModel(const HxSkModelId& model)
{
  const HxSkSmartPtr<HxSkModel> opened = model.isNull() ? HxSkSmartPtr<HxSkModel>() : model.openObject();
  const HxString name = opened ? opened->getName() : HxString();
  return opened && (name.isEmpty() || name.c_str()[0] != L'$');
}

bool isMeasurementView(const HxSkGsView& view)
{
  return view.getName() == HxString(kMeasurementView);
}

std::vector<HxSkModelId> pageModels(const HxSkGsView& view)
{
  std::vector<HxSkModelId> models = view.getModels();
  // The measurement view keeps its "$" models, since the filter would otherwise strip them from
  // the page.
  if (!isMeasurementView(view))
    models.erase(std::remove_if(models.begin(), models.end(), [](const HxSkModelId& m) { return !isExportedModel(m); }),
                 models.end());
  return models;
}

std::vector<HxSkGsViewId> measurementViewsOver(const HxSkGsView& view)
{
  std::vector<HxSkGsViewId> views;
  for (const HxSkGsViewId& id : view.getSiblingViews())
    if (auto sibling = id.isNull() ? HxSkSmartPtr<HxSkGsView>() : id.openObject())
      if (isMeasurementView(*sibling))
        views.push_back(id);
  return views;
}

namespace {

// The comparison is negated so that a NaN coordinate also counts as out of reach; a coordinate of
// exactly 1e20 is still within it.
bool withinReach(const HxGeExtents3d& box)
{
  for (const HxGePoint3d& p : {box.minPoint(), box.maxPoint()})
    for (double c : {p.x, p.y, p.z})
      if (!(std::fabs(c) <= SceneEntityDrawable::kFarthestCoordinate))
        return false;
  return true;
}

// Calls `visit` with each visible entity of the view's page models and its extents.
template <class Visit>
void forEachShownEntity(const HxSkGsView& view, Visit visit)
{
  // Extents are passed on as they come, possibly invalid, so each visitor checks them before use.
  for (const HxSkModelId& model : pageModels(view))
    for (const HxSkEntityId& id : model.openObject()->getEntities())
      if (auto entity = id.openObject(); entity && entity->getVisibility())
        visit(*entity, entity->getExtents());
}

// The eye-space box of what the view shows and a page can hold; false when it shows nothing.
bool shownExtents(const HxSkGsView& view, HxGeExtents3d& eye)
{
  const HxGeMatrix3d toEye = view.worldToEyeMatrix();
  bool any = false;
  forEachShownEntity(view, [&](const HxSkEntity&, const HxGeExtents3d& box) {
    // Skipping these boxes keeps one stray entity from stretching the frame.
    if (!box.isValidExtents() || !withinReach(box))
      return;
    const HxGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
    // All eight corners are needed, because a rotated view can make any of them the outermost. The
    // bits of i choose minimum or maximum for x, y and z: i = 5 takes the maximum x, minimum y and
    // maximum z.
    for (int i = 0; i < 8; ++i) {
      const HxGePoint3d p = toEye.transformPoint({corners[i & 1].x, corners[(i >> 1) & 1].y, corners[i >> 2].z});
      eye.addPoint(p);
      any = true;
    }
  });
  return any;
}

} // namespace

// Lists what shownExtents skips for distance. Entities with invalid extents are not named, and
// entities sharing a name appear once each.
std::vector<HxString> farEntities(const HxSkGsView& view)
{
  std::vector<HxString> names;
  forEachShownEntity(view, [&](const HxSkEntity& entity, const HxGeExtents3d& box) {
    if (box.isValidExtents() && !withinReach(box))
      names.push_back(entity.getName());
  });
  return names;
}

ViewCamera framedCamera(const HxSkGsView& source, bool zoomToExtents)
{
  ViewCamera camera{source.position(), source.target(), source.upVector(), source.fieldWidth(), source.fieldHeight()};
  HxGeExtents3d eye;
  // Framed on what the page can hold: an entity too far out to be drawn would leave the
  // rest a speck.
  if (zoomToExtents && shownExtents(source, eye)) {
    // The centre is found in eye space, where the box is aligned with the picture, and then taken
    // back to world space with the source view's own matrix.
    const HxGePoint3d centre =
        source.eyeToWorldMatrix().transformPoint(eye.minPoint() + (eye.maxPoint() - eye.minPoint()) * 0.5);
    // Moving position and target together keeps the viewing direction and distance, so the camera
    // only pans.
    const HxGeVector3d toCamera = camera.position - camera.target;
    camera.target = centre;
    camera.position = centre + toCamera;
    // A small margin keeps the outline off the page's edge.
    camera.fieldWidth = std::max((eye.maxPoint().x - eye.minPoint().x) * 1.05, 1e-9);
    // A box 200 units high gives a field of 210. The floor of 1e-9 keeps the field from being zero
    // when everything shown is flat in this direction, such as a single horizontal line.
    camera.fieldHeight = std::max((eye.maxPoint().y - eye.minPoint().y) * 1.05, 1e-9);
  }
  return camera;
}

HxSkResult snapshotView(const HxSkGsDeviceId& deviceId, unsigned width, unsigned height, std::uint32_t background,
                        bool zoomToExtents, ViewImage& image)
{
  auto device = deviceId.isNull() ? HxSkSmartPtr<HxSkGsDevice>() : deviceId.openObject();
  if (!device)
    return eHxSkInvalidObjectId;
  // The active view is preferred; without one the device's first view is drawn, and a device with
  // no views ends in eHxSkInvalidObjectId.
  HxSkGsViewId sourceId = device->getActiveView();
  if (sourceId.isNull() && !device->getViews().empty())
    sourceId = device->getViews().front();
  auto source = sourceId.isNull() ? HxSkSmartPtr<HxSkGsView>() : sourceId.openObject();
  if (!source)
    return eHxSkInvalidObjectId;
  return drawView(*source, width, height, background, framedCamera(*source, zoomToExtents), image);
}

// Returns before the pixels are read leave image untouched; its contents count only when the
// result is eHxSkOk.
HxSkResult drawView(const HxSkGsView& source, unsigned width, unsigned height, std::uint32_t background,
                    const ViewCamera& camera, ViewImage& image)
{
  if (width == 0 || height == 0)
    return eHxSkInvalidInput;
  // Outside an export the picture has means of its own.
  std::optional<SnapshotReuse> own;
  // The local reuse is declared before the snapshot, so on return the snapshot is destroyed first,
  // while the context it points to still exists.
  SnapshotReuse* reuse = SnapshotReuse::current();
  if (!reuse)
    reuse = &own.emplace();
  // A view with highlights has no key, so its device is made fresh and is not kept afterwards.
  const std::optional<SnapshotKey> key = SnapshotReuse::keyOf(source, background);
  std::unique_ptr<Snapshot> snapshot = key ? reuse->take(*key) : nullptr;
  // The module is loaded only when no driver is registered yet. It is later moved into the
  // snapshot, which holds it until after its device has been released.
  HxRxModulePtr module;
  if (!snapshot && !hxSkGsDeviceDriver())
    module = hxrxDynamicLinker()->loadModule(HxString(kDeviceModule));
  // The driver is looked up again because loading the module may have registered it. On failure
  // here, a snapshot already taken is destroyed rather than put back.
  hfn::gl::HxEglOffscreenContext* gl = hxSkGsDeviceDriver() ? reuse->context(width, height) : nullptr;
  if (!gl)
    return eHxSkNotInitialized;
  if (snapshot) {
    aimSnapshotDevice(snapshot->device, source, width, height, camera);
  } else {
    snapshot = std::make_unique<Snapshot>();
    snapshot->module = std::move(module);
    snapshot->gl = gl;
    snapshot->database = source.getDatabase();
    snapshot->device = makeSnapshotDevice(source, width, height, background, camera);
  }

  HxSkResult result = eHxSkOk;
  try {
    snapshot->device.openObject(HxSk::kForWrite)->update();
    // Widening to size_t first matters for large pictures: 40000 by 40000 pixels at 4 bytes is 6.4
    // billion, more than 32 bits hold.
    std::string bottomUp(std::size_t(width) * height * 4, '\0');
    // Rows are packed without padding, which the offsets in the copy below rely on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, &bottomUp[0]);
    image.width = width;
    image.height = height;
    image.rgb.assign(std::size_t(width) * height * 3, '\0');
    // GL returns the bottom row first, so rows are flipped: with a height of 3, row 0 comes from
    // row 2 of the buffer. Copying 3 of each 4 bytes drops the alpha.
    for (unsigned row = 0; row < height; ++row)
      for (unsigned x = 0; x < width; ++x)
        std::memcpy(&image.rgb[(std::size_t(row) * width + x) * 3],
                    &bottomUp[(std::size_t(height - 1 - row) * width + x) * 4], 3);
  } catch (const std::bad_alloc&) {
    // The two buffers together take 7 bytes a pixel, so a picture of 10000 by 10000 needs 700 MB.
    result = eHxSkOutOfMemory;
  } catch (const HxError& error) {
    // Running out of memory keeps its own result code; other errors are reported as
    // eHxSkNotInitialized.
    result = error.code() == kOutOfMemory ? eHxSkOutOfMemory : eHxSkNotInitialized;
  } catch (...) {
    result = eHxSkNotInitialized;
  }
  // A snapshot that drew is kept for the next picture of its kind; one that failed goes.
  if (key && result == eHxSkOk)
    reuse->give(*key, std::move(snapshot), width, height);
  return result;
}

} // namespace lumistepdf

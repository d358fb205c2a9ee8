#include "lumistepdf/ViewSnapshot.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace lumistepdf {

namespace {

const wchar_t* const kDeviceModule = L"ExLumisteDevice.sxv";
const wchar_t* const kSnapshotDevice = L"$PdfExportDevice";

// A device of the database that shows what the source view shows, through the camera.
HxSkGsDeviceId makeSnapshotDevice(const HxSkGsView& source, unsigned width, unsigned height, std::uint32_t background,
                                  const ViewCamera& camera)
{
  auto database = source.getDatabase().openObject(HxSk::kForWrite);
  const HxSkGsDeviceId id = database->createGsDevice(HxString(kSnapshotDevice));
  auto device = id.openObject(HxSk::kForWrite);
  device->setBackgroundColor(background);
  device->setOption(HxSkGsDevice::CreateGLContext, false);
  auto view = device->createView().openObject(HxSk::kForWrite);
  for (const HxSkModelId& model : source.getModels())
    if (isExportedModel(model))
      view->addModel(model);
  view->setRenderMode(source.getRenderMode());
  view->setDeviceRect(HxSkDCRect(0, int(width), 0, int(height)));
  view->setView(camera.position, camera.target, camera.upVector, camera.fieldWidth, camera.fieldHeight,
                source.getProjection());
  return id;
}

} // namespace

bool isExportedModel(const HxSkModelId& model)
{
  const HxSkSmartPtr<HxSkModel> opened = model.isNull() ? HxSkSmartPtr<HxSkModel>() : model.openObject();
  const HxString name = opened ? opened->getName() : HxString();
  return opened && (name.isEmpty() || name.c_str()[0] != L'$');
}

ViewCamera framedCamera(const HxSkGsView& source, bool zoomToExtents)
{
  ViewCamera camera{source.position(), source.target(), source.upVector(), source.fieldWidth(), source.fieldHeight()};
  HxGeBoundBlock3d box;
  if (zoomToExtents && source.getViewExtents(box)) {
    const HxGeExtents3d eye = box.extents();
    const HxGePoint3d centre =
        source.eyeToWorldMatrix().transformPoint(eye.minPoint() + (eye.maxPoint() - eye.minPoint()) * 0.5);
    const HxGeVector3d toCamera = camera.position - camera.target;
    camera.target = centre;
    camera.position = centre + toCamera;
    // A small margin keeps the outline off the page's edge.
    camera.fieldWidth = std::max((eye.maxPoint().x - eye.minPoint().x) * 1.05, 1e-9);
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
  HxSkGsViewId sourceId = device->getActiveView();
  if (sourceId.isNull() && !device->getViews().empty())
    sourceId = device->getViews().front();
  auto source = sourceId.isNull() ? HxSkSmartPtr<HxSkGsView>() : sourceId.openObject();
  if (!source)
    return eHxSkInvalidObjectId;
  return drawView(*source, width, height, background, framedCamera(*source, zoomToExtents), image);
}

HxSkResult drawView(const HxSkGsView& source, unsigned width, unsigned height, std::uint32_t background,
                    const ViewCamera& camera, ViewImage& image)
{
  if (width == 0 || height == 0)
    return eHxSkInvalidInput;
  HxRxModulePtr module;
  if (!hxSkGsDeviceDriver())
    module = hxrxDynamicLinker()->loadModule(HxString(kDeviceModule));
  HxSkGsDeviceDriver* driver = hxSkGsDeviceDriver();
  std::unique_ptr<hfn::gl::HxEglOffscreenContext> gl =
      driver ? hfn::gl::HxEglOffscreenContext::create(width, height) : nullptr;
  if (!gl)
    return eHxSkNotInitialized;

  const HxSkGsDeviceId snapshot = makeSnapshotDevice(source, width, height, background, camera);
  HxSkResult result = eHxSkOk;
  try {
    snapshot.openObject(HxSk::kForWrite)->update();
    std::string bottomUp(std::size_t(width) * height * 4, '\0');
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, &bottomUp[0]);
    image.width = width;
    image.height = height;
    image.rgb.assign(std::size_t(width) * height * 3, '\0');
    for (unsigned row = 0; row < height; ++row)
      for (unsigned x = 0; x < width; ++x)
        std::memcpy(&image.rgb[(std::size_t(row) * width + x) * 3],
                    &bottomUp[(std::size_t(height - 1 - row) * width + x) * 4], 3);
  } catch (...) {
    result = eHxSkNotInitialized;
  }
  gl->makeCurrent();
  driver->release(snapshot);
  source.getDatabase().openObject(HxSk::kForWrite)->removeGsDevice(snapshot);
  return result;
}

} // namespace lumistepdf

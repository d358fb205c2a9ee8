/*
 * Draws scene views offscreen into the parts of a raster image that the device asks for. Each
 * addSceneView records a view and an optional camera before registering the viewport, and drawView
 * finds both again by the view index. Perspective views of moderate size are drawn whole and cut;
 * the rest are drawn part by part with a shifted camera. Failures leave drawView as HxError.
 */
#include "lumistepdf/LumisteBitmapDevice.h"

#include "lumistepdf/ViewSnapshot.h"

#include "kit/HxError.h"
#include "lumiste/HxSkGsView.h"

#include <algorithm>
#include <cmath>

namespace lumistepdf {

int LumisteBitmapDevice::addSceneView(const HxSkGsViewId& view, double minX, double minY, double maxX, double maxY)
{
  // Both vectors grow by one entry per viewport, so that one index serves both. The empty camera
  // entry makes drawView read the camera from the view when it draws.
  m_sceneViews.push_back(view);
  m_cameras.emplace_back();
  return addView(minX, minY, maxX, maxY);
}

int LumisteBitmapDevice::addSceneView(const HxSkGsViewId& view, const ViewCamera& camera, double minX, double minY,
                                      double maxX, double maxY)
{
  m_sceneViews.push_back(view);
  m_cameras.emplace_back(camera);
  return addView(minX, minY, maxX, maxY);
}

namespace {

// The largest whole viewport drawn at once for a perspective view.
constexpr double kMostWholePixels = 4096.0;

// Copies a block of RGB pixels, three bytes each, stopping at the edges of the drawn picture. The
// target is not checked, so the block must fit in the image at toX, toY.
void copyInto(const ViewImage& drawn, unsigned fromX, unsigned fromY, unsigned width, unsigned height, unsigned toX,
              unsigned toY, HxGiRasterImageRGB& image)
{
  for (unsigned y = 0; y < height && fromY + y < drawn.height; ++y)
    for (unsigned x = 0; x < width && fromX + x < drawn.width; ++x) {
      const char* p = &drawn.rgb[(std::size_t(fromY + y) * drawn.width + fromX + x) * 3];
      image.setPixel(toX + x, toY + y, std::uint8_t(p[0]), std::uint8_t(p[1]), std::uint8_t(p[2]));
    }
}

} // namespace

void LumisteBitmapDevice::drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image)
{
  auto source = m_sceneViews.at(std::size_t(view)).openObject();
  if (!source)
    throw HxError(kInvalidInput);
  const ViewCamera camera = m_cameras.at(std::size_t(view))
                                ? *m_cameras[std::size_t(view)]
                                : ViewCamera{source->position(), source->target(), source->upVector(),
                                             source->fieldWidth(), source->fieldHeight()};
  ViewImage drawn;
  HxSkResult result = eHxSkOk;
  const unsigned wholeWidth = unsigned(std::lround(area.width)), wholeHeight = unsigned(std::lround(area.height));
  if (source->isPerspective() && wholeWidth <= kMostWholePixels && wholeHeight <= kMostWholePixels) {
    // A perspective cannot be moved onto a part: the whole viewport is drawn and cut.
    result = lumistepdf::drawView(*source, wholeWidth, wholeHeight, getBackgroundColor(), camera, drawn);
    // The part's offset inside the viewport picks the block to cut, held at 0 so that rounding
    // cannot make it wrap as an unsigned number.
    if (result == eHxSkOk)
      copyInto(drawn, unsigned(std::max(0L, std::lround(area.partLeft - area.left))),
               unsigned(std::max(0L, std::lround(area.partTop - area.top))), unsigned(area.partWidth),
               unsigned(area.partHeight), unsigned(area.partLeft), unsigned(area.partTop), image);
  } else {
    // The field is fitted inside the viewport; the camera moves to the part's centre and
    // frames only the part, at the same scale.
    const double scale = std::min(camera.fieldWidth > 0.0 ? area.width / camera.fieldWidth : 1.0,
                                  camera.fieldHeight > 0.0 ? area.height / camera.fieldHeight : 1.0);
    // The negated test also turns away a scale that is not a number; the image is left as it was.
    if (!(scale > 0.0))
      return;
    HxGeVector3d direction = (camera.position - camera.target).normal();
    if (direction.isZeroLength())
      direction = HxGeVector3d::kZAxis;
    const HxGeVector3d right = camera.upVector.crossProduct(direction).normal();
    // Up is rebuilt from the other two axes, so it is square to the view direction even when the
    // camera's up vector leans.
    const HxGeVector3d up = direction.crossProduct(right).normal();
    const double dx = (area.partLeft + area.partWidth / 2.0) - (area.left + area.width / 2.0);
    // Pixel rows run downward, hence the reversed subtraction. At 20 pixels per unit, a 100 pixel
    // part at the top right of 400 x 300 gives dx 150 and dy 100, a shift of 7.5 units right and 5
    // up.
    const double dy = (area.top + area.height / 2.0) - (area.partTop + area.partHeight / 2.0);
    const HxGeVector3d shift = right * (dx / scale) + up * (dy / scale);
    // Position and target move together, which keeps the view direction; the 100 pixel part frames
    // 5 units.
    const ViewCamera part{camera.position + shift, camera.target + shift, camera.upVector, area.partWidth / scale,
                          area.partHeight / scale};
    result = lumistepdf::drawView(*source, unsigned(area.partWidth), unsigned(area.partHeight), getBackgroundColor(),
                                  part, drawn);
    if (result == eHxSkOk)
      copyInto(drawn, 0, 0, drawn.width, drawn.height, unsigned(area.partLeft), unsigned(area.partTop), image);
  }
  if (result == eHxSkOutOfMemory)
    throw HxError(kOutOfMemory);
  if (result != eHxSkOk)
    throw HxError(kNotApplicable, HxString(L"The view could not be drawn offscreen"));
}

} // namespace lumistepdf

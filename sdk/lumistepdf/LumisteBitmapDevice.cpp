#include "lumistepdf/LumisteBitmapDevice.h"

#include "lumistepdf/ViewSnapshot.h"

#include "kit/HxError.h"
#include "lumiste/HxSkGsView.h"

#include <algorithm>

namespace lumistepdf {

int LumisteBitmapDevice::addSceneView(const HxSkGsViewId& view, double minX, double minY, double maxX, double maxY)
{
  m_sceneViews.push_back(view);
  return addView(minX, minY, maxX, maxY);
}

void LumisteBitmapDevice::drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image)
{
  auto source = m_sceneViews.at(std::size_t(view)).openObject();
  if (!source)
    throw HxError(kInvalidInput);
  // The field is fitted inside the viewport; the camera moves to the part's centre and
  // frames only the part, at the same scale.
  const double fieldWidth = source->fieldWidth(), fieldHeight = source->fieldHeight();
  const double scale = std::min(fieldWidth > 0.0 ? area.width / fieldWidth : 1.0,
                                fieldHeight > 0.0 ? area.height / fieldHeight : 1.0);
  if (!(scale > 0.0))
    return;
  HxGeVector3d direction = (source->position() - source->target()).normal();
  if (direction.isZeroLength())
    direction = HxGeVector3d::kZAxis;
  const HxGeVector3d right = source->upVector().crossProduct(direction).normal();
  const HxGeVector3d up = direction.crossProduct(right).normal();
  const double dx = (area.partLeft + area.partWidth / 2.0) - (area.left + area.width / 2.0);
  const double dy = (area.top + area.height / 2.0) - (area.partTop + area.partHeight / 2.0);
  const HxGeVector3d shift = right * (dx / scale) + up * (dy / scale);
  const ViewCamera camera{source->position() + shift, source->target() + shift, source->upVector(),
                          area.partWidth / scale, area.partHeight / scale};

  ViewImage drawn;
  const HxSkResult result = lumistepdf::drawView(*source, unsigned(area.partWidth), unsigned(area.partHeight),
                                                 getBackgroundColor(), camera, drawn);
  if (result != eHxSkOk)
    throw HxError(kNotApplicable, HxString(L"The view could not be drawn offscreen"));
  for (unsigned y = 0; y < drawn.height; ++y)
    for (unsigned x = 0; x < drawn.width; ++x)
    {
      const char* p = &drawn.rgb[(std::size_t(y) * drawn.width + x) * 3];
      image.setPixel(unsigned(area.partLeft) + x, unsigned(area.partTop) + y, std::uint8_t(p[0]), std::uint8_t(p[1]),
                     std::uint8_t(p[2]));
    }
}

} // namespace lumistepdf

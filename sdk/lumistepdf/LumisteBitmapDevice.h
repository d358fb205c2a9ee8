#pragma once

#include "gs/HxGsDevice.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumistepdf/ViewSnapshot.h"

#include <optional>

#include <vector>

namespace lumistepdf {

// A render device whose views draw views of a scene database: each shows its scene view's
// models in that view's render mode, the view's field fitted into its viewport. Only the
// part of a viewport that falls on the picture is drawn, through a camera moved onto it,
// so that a picture cut into tiles joins without seams; a perspective view (up to 4096
// pixels a side) is drawn whole and cut instead.
class LumisteBitmapDevice : public HxGsDevice
{
public:
  // Appends a view of the scene view over the viewport (fractions of the output, from the
  // lower left); answers its index.
  int addSceneView(const HxSkGsViewId& view, double minX, double minY, double maxX, double maxY);
  // The same, the scene view seen through another camera.
  int addSceneView(const HxSkGsViewId& view, const ViewCamera& camera, double minX, double minY, double maxX,
                   double maxY);

protected:
  // HxError when the scene view is gone or cannot be drawn offscreen.
  void drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image) override;

private:
  std::vector<HxSkGsViewId> m_sceneViews;
  // The camera of each view; none for the scene view's own.
  std::vector<std::optional<ViewCamera>> m_cameras;
};

} // namespace lumistepdf

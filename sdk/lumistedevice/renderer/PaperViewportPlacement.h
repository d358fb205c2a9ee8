#pragma once

#include "ge/HxGeMatrix3d.h"
#include "lumiste/HxSkViewportClipArea.h"
#include "srvis/HxSrVisDeviceDefs.h"

#include <cstdint>
#include <map>

class HxSkGsView;

namespace lumistedevice {

// Where a view tied to a paper view by its viewport shows on the output: the viewport's
// rectangle, clip area and border, on the sheet, taken through the paper view's camera of now,
// so that the model inside follows the sheet as it is panned and zoomed. The view keeps its
// own camera: its field fills the placed rectangle.
struct PaperViewportPlacement
{
  HxGeMatrix3d screen;     // the output's, as the paper view's screen matrix
  HxGeMatrix3d projection; // the view's field, widened to the rectangle's shape, onto the rectangle
  HxSrVisViewportClipDef clip;
  // false when the rectangle shrinks to nothing on the output, or the clip area is empty
  bool onOutput = false;
};

// The placement of `view` in `paper` at the viewport whose clip area is given, on an output of
// the size in pixels.
PaperViewportPlacement placeInPaper(const HxSkGsView& paper, const HxSkViewportClipArea& area, const HxSkGsView& view,
                                    int outputWidth, int outputHeight);

// The clip areas of the viewports placed in the last update, each made again only when its
// viewport's place changed: an outline is resolved into its area once, not at every frame.
class PaperClipAreas
{
public:
  // The area of the viewport `view` is placed at.
  const HxSkViewportClipArea& areaOf(std::uint64_t view, const HxSkViewportDesc& viewport);
  // Forgets the areas of the views that were not placed since the last call.
  void forgetUnplaced();

private:
  struct Entry
  {
    HxSkViewportClipArea area;
    bool placed;
  };
  std::map<std::uint64_t, Entry> m_areas;
};

} // namespace lumistedevice

#pragma once

#include "ge/HxGeMatrix3d.h"
#include "lumiste/HxSkViewportDesc.h"
#include "srvis/HxSrVisDeviceDefs.h"

class HxSkGsView;

namespace lumistedevice {

// Where a view tied to a paper view by its viewport shows on the output: the viewport's
// rectangle and clip outline, on the sheet, taken through the paper view's camera of now, so
// that the model inside follows the sheet as it is panned and zoomed. The view keeps its own
// camera: its field fills the placed rectangle.
struct PaperViewportPlacement
{
  HxGeMatrix3d screen;     // the output's, as the paper view's screen matrix
  HxGeMatrix3d projection; // the view's field, widened to the rectangle's shape, onto the rectangle
  HxSrVisViewportClipDef clip;
  bool onOutput = false; // false when the rectangle shrinks to nothing on the output
};

// The placement of `view` in `paper` at `viewport`, on an output of the size in pixels.
PaperViewportPlacement placeInPaper(const HxSkGsView& paper, const HxSkViewportDesc& viewport, const HxSkGsView& view,
                                    int outputWidth, int outputHeight);

} // namespace lumistedevice

#pragma once

#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkResult.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

class HxSkGsView;

#include <cstdint>
#include <string>
#include <vector>

namespace lumistepdf {

// A view drawn into an RGB image, rows from the top.
struct ViewImage
{
  unsigned width = 0;
  unsigned height = 0;
  std::string rgb;
};

// Where a view looks from and what it frames.
struct ViewCamera
{
  HxGePoint3d position;
  HxGePoint3d target;
  HxGeVector3d upVector;
  double fieldWidth = 1.0;
  double fieldHeight = 1.0;
};

// Whether a model of a view belongs on a page: the application's own models, named with a
// leading "$" (its tools' markers, copies and frames), show on the screen only.
bool isExportedModel(const HxSkModelId& model);

// The measurement tool's view, drawn over a view with its camera: the measured distances
// are part of what the view shows, and its models go on the page with it.
bool isMeasurementView(const HxSkGsView& view);
// The models of a view that go on the page: the exported ones, or all of a measurement
// view's.
std::vector<HxSkModelId> pageModels(const HxSkGsView& view);
// The names of the entities a view shows that lie too far out for a page to hold them.
std::vector<HxString> farEntities(const HxSkGsView& view);
// The measurement views over a view.
std::vector<HxSkGsViewId> measurementViewsOver(const HxSkGsView& view);

// The view's camera, framed on what the view shows when asked, keeping the viewing
// direction and up vector.
ViewCamera framedCamera(const HxSkGsView& source, bool zoomToExtents);

// Draws what the view shows through the camera, at the given size, in an offscreen GL
// context of its own by way of a temporary device of the view's database. eHxSkOutOfMemory
// where memory ran out, eHxSkNotInitialized where it could not be drawn otherwise.
HxSkResult drawView(const HxSkGsView& source, unsigned width, unsigned height, std::uint32_t background,
                    const ViewCamera& camera, ViewImage& image);

// Draws the device's active view at the given size through the registered GS device driver,
// in an offscreen GL context of its own, by way of a temporary device of the same database
// (so that the device's on-screen drawing is left alone). With zoomToExtents the camera is
// framed on what the view shows.
HxSkResult snapshotView(const HxSkGsDeviceId& device, unsigned width, unsigned height, std::uint32_t background,
                        bool zoomToExtents, ViewImage& image);

} // namespace lumistepdf

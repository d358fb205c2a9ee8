#pragma once

#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkResult.h"

class HxSkDatabase;
class HxSkPdfExportParams;

// What File > Export to PDF offers checked: every active device of the database, each on the
// default paper.
void hxSkAddDefaultPdfDevices(const HxSkDatabase& database, HxSkPdfExportParams& params);

// The paper of a device's page as the export prints it: the width and height given, swapped
// where they lie otherwise than what the device's active view frames (with zoom to extents,
// the drawing's extents); a view that frames a square, or a device without a view, keeps them.
void hxSkTurnPdfPaper(const HxSkGsDeviceId& device, bool zoomToExtents, double& width, double& height);

// Exports devices of a scene database into the PDF file the parameters name, through the PDF
// export module "SX_PdfExport": one page per device name, of that device's paper size
// (210 x 297 mm when none is given) turned to lie as what the view frames lies (a view
// wider than high gets the sheet landscape, a higher one portrait, a square one the paper
// as given), showing the device's active view (and, on a paper
// view, its viewports) framed on what it shows when zoom to extents is on, over the
// parameters' background colour. Wireframe views are written as vectors with their layers
// and text, hidden-line views as vectors with the hidden lines removed, shaded views as
// pictures drawn offscreen; "Publish 3D" asks for embedded 3D content.
//
// Answers eHxSkOk when the file was written; eHxSkInvalidObjectId when the database does not
// open or a device name is not one of its devices; eHxSkInvalidInput for no device names or a
// paper of no area; eHxSkNotInitialized when the module cannot be loaded; eHxSkFileWriteError
// when the module fails (its message goes to pMessage) or the file cannot be written. An
// entity lying too far out to be drawn is left out of a written file, and pMessage then
// names each one.
HxSkResult hxSkExportToPdf(const HxSkDatabaseId& database, const HxSkPdfExportParams& params,
                           HxString* pMessage = nullptr);

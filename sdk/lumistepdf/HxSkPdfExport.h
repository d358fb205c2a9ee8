#pragma once

#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkResult.h"

class HxSkPdfExportParams;

// Exports the 3D views of a scene database into the PDF file the parameters name: one page per
// device name, of that device's paper size (210 x 297 mm when none is given), showing the
// device's active view drawn offscreen, framed on the shown geometry when zoom to extents is
// on, over the parameters' background colour.
//
// Answers eHxSkOk when the file was written; eHxSkInvalidObjectId when the database does not
// open or a device name is not one of its devices; eHxSkInvalidInput for no device names, a
// paper of no area or a publish-3D request (embedded 3D needs a PRC writer, which this export
// has not); eHxSkNotInitialized when no GS device driver or offscreen GL is available;
// eHxSkFileWriteError when the file cannot be written.
HxSkResult hxSkExportToPdf(const HxSkDatabaseId& database, const HxSkPdfExportParams& params);

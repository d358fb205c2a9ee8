#pragma once

#include "lumiste/HxSkFilerFeedbackForChooseObject.h"
#include "lumiste/params/HxSkImportParams.h"

#include <QString>

struct ImportFormat;

// One import parameter object per format group, kept by the main window for the whole
// run. A member takes its format's stored settings when a dialog of the format is built.
class HxSkImportParametersContainer
{
public:
  HxSkBaseImportParams baseParams;
  HxSkRcsImportParams rcsParams;
  HxSkPointCloudImportParams pointCloudParams;
  HxSkStlImportParams stlParams;
  HxSkObjImportParams objParams;
  HxSkDwgImportParams dwgParams;
  HxSkDgnImportParams dgnParams;
  HxSkPrcImportParams prcParams;
  HxSkBimImportParams bimParams;
  HxSkNwImportParams nwParams;
  HxSkIfcImportParams ifcParams;
  HxSkDwfImportParams dwfParams;
  HxSkMCADImportParams mcadParams;

  // The member that serves the format; null for a file the viewer cannot open.
  HxSkBaseImportParams* paramsFor(const ImportFormat& format);

  // The point-cloud and NW importers read the file before the dialog is shown.
  void setFilePath(const QString& path);
  // The document area as (0, width, height, 0) for the drawing-like formats.
  void setDeviceRect(int width, int height);
  // Registers the choose callback where the format's importer may ask; clears it elsewhere.
  void setChooseCallback(const ImportFormat& format, bool choosingAllowed, HxSkFeedbackForChooseCallback callback);
  // The default colours last confirmed in the STL, OBJ and IFC dialogs: an import run
  // without its dialog takes them too.
  void loadStoredDefaultColors();
  // After an STL or OBJ dialog in PXM mode the importer builds the PXM tree.
  void requestPxmTree(const QString& group);
};

/*
 * Maps a format family to the parameter object that serves it and spreads settings shared by
 * several formats over the members concerned. The objects live as long as the container, so
 * whatever one import sets stays in force for the next until it is overwritten.
 */
#include "params/import/HxSkImportParametersContainer.h"

#include "common/StringConversion.h"
#include "params/import/ImportFormat.h"
#include "params/import/ImportSettings.h"

using Family = ImportFormat::Family;

// Returns the address of a member: the caller must not delete it or keep it beyond the container's
// life.
HxSkBaseImportParams* HxSkImportParametersContainer::paramsFor(const ImportFormat& format)
{
  switch (format.family) {
  case Family::Lsf: return &baseParams;
  case Family::Stl: return &stlParams;
  case Family::Obj: return &objParams;
  case Family::Rcs: return &rcsParams;
  case Family::PointCloud: return &pointCloudParams;
  case Family::Dwg: return &dwgParams;
  case Family::Dgn: return &dgnParams;
  case Family::Prc: return &prcParams;
  case Family::Bim: return &bimParams;
  case Family::Nw: return &nwParams;
  case Family::Ifc: return &ifcParams;
  case Family::Dwf: return &dwfParams;
  case Family::Mcad: return &mcadParams;
  // Listed instead of a default label, so compilers that check enum switches can point out a
  // family added without a case.
  case Family::Unknown: break;
  }
  return nullptr;
}

void HxSkImportParametersContainer::setFilePath(const QString& path)
{
  const HxString file = toHxString(path);
  pointCloudParams.setFilePath(file);
  nwParams.setFilePath(file);
}

void HxSkImportParametersContainer::setDeviceRect(int width, int height)
{
  const HxSkDCRect rect(0, width, height, 0);
  dwgParams.setDCRect(rect);
  dgnParams.setDCRect(rect);
  prcParams.setDCRect(rect);
  bimParams.setDCRect(rect);
  nwParams.setDCRect(rect);
  mcadParams.setDCRect(rect);
}

void HxSkImportParametersContainer::setChooseCallback(const ImportFormat& format, bool choosingAllowed,
                                                      HxSkFeedbackForChooseCallback callback)
{
  // Null overwrites a callback left from an earlier import, which would otherwise still be used.
  const HxSkFeedbackForChooseCallback optional = choosingAllowed ? callback : nullptr;
  switch (format.family) {
  case Family::Dwg: dwgParams.setFeedbackForChooseCallback(optional); break;
  case Family::Dgn: dgnParams.setFeedbackForChooseCallback(optional); break;
  case Family::Bim: bimParams.setFeedbackForChooseCallback(optional); break;
  case Family::Nw: nwParams.setFeedbackForChooseCallback(optional); break;
  // IFC and DWF importers may always ask.
  case Family::Ifc: ifcParams.setFeedbackForChooseCallback(callback); break;
  case Family::Dwf: dwfParams.setFeedbackForChooseCallback(callback); break;
  default: break;
  }
}

void HxSkImportParametersContainer::requestPxmTree(const QString& group)
{
  // Any group other than "STL" selects the OBJ object, so callers must pass only these two. The
  // cast gives both branches a common pointer type.
  HxSkBaseImportParams* params =
      group == QLatin1String("STL") ? static_cast<HxSkBaseImportParams*>(&stlParams) : &objParams;
  params->setNeedPXMTree(true);
  params->setNeedCollectPropertiesInPXM(true);
}

void HxSkImportParametersContainer::loadStoredDefaultColors()
{
  // The object's current colour serves as the fallback for the stored one.
  const auto load = [](HxSkCustomBaseImportParams& params, const char* format) {
    params.setDefaultColor(ImportSettings(format).color("default_color", params.getDefaultColor()));
  };
  load(stlParams, "stl");
  load(objParams, "obj");
  load(ifcParams, "ifc");
}

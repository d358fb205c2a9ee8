/*
 * Picks the import dialog for a format group by comparing the group's name with fixed strings, and
 * builds it over the matching member of the container. The first match returns, and a name that
 * matches nothing ends at the mechanical-CAD dialog. The IFC dialog keeps a pointer to its
 * parameters, so the container has to outlive the dialog returned.
 */
#include "params/import/HxSkUIImportDialogFactory.h"

#include "params/import/HxSkImportParametersContainer.h"
#include "params/import/HxSkUIBimImportParameters.h"
#include "params/import/HxSkUIDgnImportParameters.h"
#include "params/import/HxSkUIDwfImportParameters.h"
#include "params/import/HxSkUIDwgImportParameters.h"
#include "params/import/HxSkUIIfcImportParameters.h"
#include "params/import/HxSkUIMCADImportParameters.h"
#include "params/import/HxSkUINwImportParameters.h"
#include "params/import/HxSkUIObjImportParameters.h"
#include "params/import/HxSkUIPointCloudImportParameters.h"
#include "params/import/HxSkUIPrcImportParameters.h"
#include "params/import/HxSkUIRcsImportParameters.h"
#include "params/import/HxSkUIStlImportParameters.h"

namespace HxSkUIImportDialogFactory {

namespace {
bool isOneOf(const QString& group, std::initializer_list<const char*> names)
{
  // The comparison is exact and case-sensitive: "RCS" matches, "rcs" does not.
  for (const char* name : names)
    if (group == QLatin1String(name))
      return true;
  return false;
}
} // namespace

// There is no error result: an empty, misspelt or lower-case group such as "stl" also gets the
// mechanical-CAD dialog, so a new format needs its own branch above the last return.
HxSkUIImportParameters* create(const QString& group, HxSkImportParametersContainer& c, bool pxm, QWidget* parent)
{
  if (group == QLatin1String("STL"))
    return new HxSkUIStlImportParameters(c.stlParams, pxm, false, parent);
  if (group == QLatin1String("OBJ"))
    return new HxSkUIObjImportParameters(c.objParams, pxm, false, parent);
  if (isOneOf(group, {"RCS", "RCP"}))
    return new HxSkUIRcsImportParameters(c.rcsParams, false, parent);
  // Both groups share one dialog and one parameter object; the bool is true for "XYZ" and false
  // for "PTS".
  if (isOneOf(group, {"PTS", "XYZ"}))
    return new HxSkUIPointCloudImportParameters(c.pointCloudParams, group == QLatin1String("XYZ"), false, parent);
  if (group == QLatin1String("DRW"))
    return new HxSkUIDwgImportParameters(c.dwgParams, pxm, false, parent);
  if (group == QLatin1String("DGN"))
    return new HxSkUIDgnImportParameters(c.dgnParams, pxm, false, parent);
  if (isOneOf(group, {"PRC", "U3D"}))
    return new HxSkUIPrcImportParameters(c.prcParams, false, parent);
  if (group == QLatin1String("BIM"))
    return new HxSkUIBimImportParameters(c.bimParams, pxm, false, parent);
  if (group == QLatin1String("NW"))
    return new HxSkUINwImportParameters(c.nwParams, pxm, parent);
  if (group == QLatin1String("IFC"))
    return new HxSkUIIfcImportParameters(c.ifcParams, pxm, false, parent);
  if (isOneOf(group, {"DWF", "DWFX"}))
    return new HxSkUIDwfImportParameters(c.dwfParams, pxm, false, parent);
  return new HxSkUIMCADImportParameters(c.mcadParams, pxm, false, parent);
}

} // namespace HxSkUIImportDialogFactory

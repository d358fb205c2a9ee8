/*
 * Produces IFC import parameters from the stored settings without opening the dialog, and compares
 * two such sets option by option. A default-constructed object is overlaid with the stored keys,
 * and a missing key falls back to a default. Values are adjusted on the way as the dialog would
 * adjust them, so that the two routes do not count as different imports.
 */
#include "params/import/IfcImportDefaults.h"

#include "params/import/ImportSettings.h"

#include <QString>
#include <algorithm>

namespace {

constexpr std::uint8_t kMeshKernel = 0;

// What the dialog's own fields make of the stored values: the deviation is shown with six
// significant digits and read back from that text.
void loadDialogValues(HxSkIfcImportParams& p, const ImportSettings& ifc, bool pxm)
{
  const int modeler = modelerInThisBuild(ifc.value("modeler_type", int(p.getModelerType())).toInt());
  // A value outside 0 to 2 leaves the default modeler in place. The modeler has to be settled
  // first, because the rounding of the deviation depends on it.
  if (modeler >= 0 && modeler <= 2)
    p.setModelerType(std::uint8_t(modeler));
  const double deviation = ifc.value("deviation", p.getDeviation()).toDouble();
  // With the mesh kernel a stored 0.123456789 becomes 0.123457; with another modeler it keeps its
  // full precision.
  p.setDeviation(p.getModelerType() == kMeshKernel ? QString::number(deviation, 'g', 6).toDouble() : deviation);
  p.setMinPerCircle(std::uint16_t(ifc.value("minpercircle", unsigned(p.getMinPerCircle())).toUInt()));
  p.setMaxPerCircle(std::uint16_t(ifc.value("maxpercircle", unsigned(p.getMaxPerCircle())).toUInt()));
  p.setBGColor(ifc.color("bgcolor", p.getBGColor()));
  p.setEnableBGColor(ifc.value("usecustombg", false).toBool());
  p.setEnableMultithreading(ifc.value("usemultithreading", true).toBool());
  p.setIsLogOn(ifc.value("is_log_on", false).toBool());
  // The threads list offers two to six.
  p.setThreadsCount(std::uint16_t(std::clamp(std::min(ifc.value("threadscount", 4u).toUInt(), 6u), 2u, 6u)));
  p.setNeedPXMTree(pxm);
  // Properties are collected only along with the tree, so a stored true has no effect when pxm is
  // false.
  p.setNeedCollectPropertiesInPXM(pxm && ifc.value("need_collect_pxm_prop", false).toBool());
  p.setLoadingWithValidation(ifc.value("loading_with_validation", false).toBool());
}

} // namespace

int modelerInThisBuild(int stored)
{
  // Only the value 1 is replaced. A stored 7 passes through here and is turned down by the range
  // test in loadDialogValues.
  return stored == kAcisModeler ? int(HxSkIfcImportParams().getModelerType()) : stored;
}

HxSkIfcImportParams storedIfcImportParams(bool pxm)
{
  const ImportSettings ifc("ifc");
  HxSkIfcImportParams params;
  params.setDefaultColor(ifc.color("default_color", params.getDefaultColor()));
  loadDialogValues(params, ifc, pxm);
  return params;
}

bool sameIfcImport(const HxSkIfcImportParams& a, const HxSkIfcImportParams& b)
{
  // Deviations are compared exactly, so 0.123456789 and 0.123457 differ; this is why the loader
  // repeats the dialog's rounding. An option added to the parameters must be added here too, or
  // sets that differ in it would pass as the same.
  return a.getModelerType() == b.getModelerType() && a.getDeviation() == b.getDeviation() &&
         a.getMinPerCircle() == b.getMinPerCircle() && a.getMaxPerCircle() == b.getMaxPerCircle() &&
         a.getBGColor() == b.getBGColor() && a.getEnableBGColor() == b.getEnableBGColor() &&
         a.getEnableMultithreading() == b.getEnableMultithreading() && a.getIsLogOn() == b.getIsLogOn() &&
         a.getThreadsCount() == b.getThreadsCount() && a.getLoadingWithValidation() == b.getLoadingWithValidation() &&
         a.getDefaultColor() == b.getDefaultColor() && a.getNeedPXMTree() == b.getNeedPXMTree() &&
         a.getNeedCollectPropertiesInPXM() == b.getNeedCollectPropertiesInPXM();
}

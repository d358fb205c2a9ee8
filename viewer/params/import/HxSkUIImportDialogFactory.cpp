#include "params/import/HxSkUIImportDialogFactory.h"

#include "params/import/HxSkImportParametersContainer.h"
#include "params/import/HxSkUIObjImportParameters.h"
#include "params/import/HxSkUIRcsImportParameters.h"
#include "params/import/HxSkUIStlImportParameters.h"

namespace HxSkUIImportDialogFactory {

HxSkUIImportParameters* create(const QString& group, HxSkImportParametersContainer& c, bool pxm,
                               QWidget* parent)
{
  if (group == QLatin1String("STL"))
    return new HxSkUIStlImportParameters(c.stlParams, pxm, false, parent);
  if (group == QLatin1String("OBJ"))
    return new HxSkUIObjImportParameters(c.objParams, pxm, false, parent);
  if (group == QLatin1String("RCS") || group == QLatin1String("RCP"))
    return new HxSkUIRcsImportParameters(c.rcsParams, false, parent);
  return nullptr;
}

} // namespace HxSkUIImportDialogFactory

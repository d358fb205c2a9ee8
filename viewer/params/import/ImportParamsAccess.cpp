/*
 * Reads and writes the transform of append parameters through a dynamic_cast to the append type.
 */
#include "params/import/ImportParamsAccess.h"

#include "lumiste/params/HxSkBaseAppendParams.h"
#include "lumiste/params/HxSkBaseImportParams.h"

namespace ImportParamsAccess {

const HxGeMatrix3d* appendTransform(HxSkBaseImportParams* params)
{
  // Casting null gives null, so null params also return null here.
  auto* append = dynamic_cast<HxSkBaseAppendParams*>(params);
  return append ? &append->getTransform() : nullptr;
}

void setAppendTransform(HxSkBaseImportParams* params, const HxGeMatrix3d& transform)
{
  // Parameters of another type stay unchanged, and the caller is not told.
  if (auto* append = dynamic_cast<HxSkBaseAppendParams*>(params))
    append->setTransform(transform);
}

} // namespace ImportParamsAccess

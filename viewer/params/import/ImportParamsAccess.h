#pragma once

#include "ge/HxGeMatrix3d.h"
#include "lumiste/HxSkDCRect.h"
#include "params/import/DcRect.h"

class HxSkBaseImportParams;

// The few conversions between the dialogs' own records and the SDK's parameter objects.
namespace ImportParamsAccess {

// The transform of append parameters, or null for parameters that append nothing.
const HxGeMatrix3d* appendTransform(HxSkBaseImportParams* params);
void setAppendTransform(HxSkBaseImportParams* params, const HxGeMatrix3d& transform);

inline HxSkDCRect toSkRect(const DcRect& r) { return HxSkDCRect(r.m_xmin, r.m_xmax, r.m_ymax, r.m_ymin); }
inline DcRect fromSkRect(const HxSkDCRect& r)
{
  return DcRect(int32_t(r.m_xMin), int32_t(r.m_xMax), int32_t(r.m_yMax), int32_t(r.m_yMin));
}

} // namespace ImportParamsAccess

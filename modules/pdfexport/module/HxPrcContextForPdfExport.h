#pragma once

#include <cstdint>

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

class HxGiDrawable;

namespace SX_PDF_2D_EXPORT
{

// The caller's choice of what goes into embedded 3D content instead of the page.
class HxPrcContextForPdfExport : public HxRxObject
{
public:
  // Whether the drawable goes to 3D content, and under which viewport index.
  virtual bool shouldExportAsPRC(const HxGiDrawable* pDrawable, uint32_t& viewportIndex) const;
  // The drawable's box in the frame whose axes are the columns of viewAxes.
  virtual void getExtents(const HxGiDrawable* pDrawable, const HxGeMatrix3d& viewAxes, HxGeExtents3d& extents) const;

  const HxRxObjectPtr& userData() const { return m_userData; }
  void setUserData(const HxRxObjectPtr& pData) { m_userData = pData; }

private:
  HxRxObjectPtr m_userData;
};

} // namespace SX_PDF_2D_EXPORT

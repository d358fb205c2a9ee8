#pragma once

#include <cstdint>

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "gi/HxGiRegenType.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

class HxGiDrawable;
class HxGiDefaultContext;
class HxGiPathNode;
struct HxGsClientViewInfo;

namespace SX_PDF_2D_EXPORT {

// The caller's choice of what goes into embedded 3D content instead of the page.
// Its class is registered from outside, beside the 3D service's.
class __attribute__((visibility("default"))) HxPrcContextForPdfExport : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxPrcContextForPdfExport);

public:
  // Whether the drawable, reached by that path (null when the vectorizer keeps none) in the
  // view of that client information, goes to 3D content, and under which viewport index.
  virtual bool shouldExportAsPRC(const HxGiDrawable* pDrawable, const HxGiPathNode* pPath,
                                 const HxGsClientViewInfo& viewInfo, uint32_t& viewportIndex) const;
  // The drawable's box, placed by modelToWorld, in the frame whose axes are the columns of
  // viewAxes, as the viewport shows it; measured for extents.
  virtual void getExtents(const HxGiDrawable* pDrawable, uint64_t viewportObjectId, HxGiDefaultContext* pContext,
                          const HxGeMatrix3d& viewAxes, const HxGeMatrix3d& modelToWorld, HxGeExtents3d& extents) const;
  // The same, measured as the drawable draws for that kind of regeneration.
  void getExtentsWithParams(const HxGiDrawable* pDrawable, uint64_t viewportObjectId, HxGiDefaultContext* pContext,
                            const HxGeMatrix3d& viewAxes, const HxGeMatrix3d& modelToWorld, HxGeExtents3d& extents,
                            HxGiRegenType regenType) const;

  virtual const HxRxObjectPtr& userData() const { return m_userData; }
  virtual void setUserData(const HxRxObjectPtr& pData) { m_userData = pData; }
  // Whether the export writes the PDF file besides the 3D streams.
  virtual bool getWritePdfFile() const { return m_bWritePdfFile; }
  virtual void setWritePdfFile(bool write) { m_bWritePdfFile = write; }

private:
  HxRxObjectPtr m_userData;
  bool m_bWritePdfFile = true;
};

} // namespace SX_PDF_2D_EXPORT

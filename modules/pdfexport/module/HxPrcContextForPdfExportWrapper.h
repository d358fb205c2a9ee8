#pragma once

#include <cstdint>
#include <map>

#include "kit/HxRxClass.h"
#include "kit/HxStreamBuf.h"
#include "module/HxPrcContextForPdfExport.h"

namespace SX_PDF_2D_EXPORT {

// Wraps a host's 3D context for an export that only collects 3D streams: the host's
// choices are asked of the wrapped context, and the streams are collected per viewport.
// Without a wrapped context nothing goes to 3D and the wrapper answers for itself.
class __attribute__((visibility("default"))) HxPrcContextForPdfExportWrapper : public HxPrcContextForPdfExport
{
  HX_DECLARE_MEMBERS(HxPrcContextForPdfExportWrapper);

public:
  // A new wrapper through the registered class; HxError 255 when it is not registered.
  static HxSmartPtr<HxPrcContextForPdfExportWrapper> createWrapper();

  // The caller's object, when it is a 3D context; any other object wraps none.
  void setWrapped(const HxSmartPtr<HxRxObject>& pContext)
  {
    m_pWrapped = dynamic_cast<HxPrcContextForPdfExport*>(pContext.get());
  }
  const HxSmartPtr<HxPrcContextForPdfExport>& wrapped() const { return m_pWrapped; }
  std::map<uint32_t, HxSmartPtr<HxStreamBuf>>& streams() { return m_prcStreams; }

  bool shouldExportAsPRC(const HxGiDrawable* pDrawable, const HxGiPathNode* pPath, const HxGsClientViewInfo& viewInfo,
                         uint32_t& viewportIndex) const override;
  const HxRxObjectPtr& userData() const override;
  void setUserData(const HxRxObjectPtr& pData) override;
  // The wrapped context's answer; the wrapper's own flag (setWritePdfFile) while it wraps
  // none.
  bool getWritePdfFile() const override;

private:
  HxSmartPtr<HxPrcContextForPdfExport> m_pWrapped;
  std::map<uint32_t, HxSmartPtr<HxStreamBuf>> m_prcStreams;
};

} // namespace SX_PDF_2D_EXPORT

#pragma once

#include <cstdint>
#include <map>

#include "kit/HxRxClass.h"
#include "kit/HxStreamBuf.h"

namespace SX_PDF_2D_EXPORT {

// Wraps a host's 3D context for an export that only collects 3D streams: whether the
// PDF file itself is written, and the streams collected per viewport.
class __attribute__((visibility("default"))) HxPrcContextForPdfExportWrapper : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxPrcContextForPdfExportWrapper);

public:
  // A new wrapper through the registered class; HxError 255 when it is not registered.
  static HxSmartPtr<HxPrcContextForPdfExportWrapper> createWrapper();

  void setWrapped(const HxSmartPtr<HxRxObject>& pContext) { m_pWrapped = pContext; }
  const HxSmartPtr<HxRxObject>& wrapped() const { return m_pWrapped; }
  void setWritePdfFile(bool write) { m_bWritePdfFile = write; }
  bool getWritePdfFile() const { return m_bWritePdfFile; }
  std::map<uint32_t, HxSmartPtr<HxStreamBuf>>& streams() { return m_prcStreams; }

private:
  HxSmartPtr<HxRxObject> m_pWrapped;
  bool m_bWritePdfFile = true;
  std::map<uint32_t, HxSmartPtr<HxStreamBuf>> m_prcStreams;
};

} // namespace SX_PDF_2D_EXPORT

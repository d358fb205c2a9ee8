#pragma once

#include <cstdint>
#include <map>

#include "kit/HxRxClass.h"
#include "kit/HxStreamBuf.h"

namespace SX_PDF_2D_EXPORT
{

// Wraps a host's 3D context for an export that only collects 3D streams: whether the
// PDF file itself is written, and the streams collected per viewport.
class HxPrcContextForPdfExportWrapper : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxPrcContextForPdfExportWrapper);

public:
  // A new wrapper through the registered class; HxError 255 when it is not registered.
  static HxSmartPtr<HxPrcContextForPdfExportWrapper> createWrapper();

  void setWrapped(const HxSmartPtr<HxRxObject>& pContext) { m_pWrapped = pContext; }
  const HxSmartPtr<HxRxObject>& wrapped() const { return m_pWrapped; }
  void setWritePdfFile(bool write) { m_writePdfFile = write; }
  bool getWritePdfFile() const { return m_writePdfFile; }
  std::map<uint32_t, HxSmartPtr<HxStreamBuf>>& streams() { return m_streams; }

private:
  HxSmartPtr<HxRxObject> m_pWrapped;
  bool m_writePdfFile = false;
  std::map<uint32_t, HxSmartPtr<HxStreamBuf>> m_streams;
};

} // namespace SX_PDF_2D_EXPORT

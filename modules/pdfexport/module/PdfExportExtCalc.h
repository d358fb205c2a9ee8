#pragma once

#include <cstdint>

#include "gs/HxGiExtCalc.h"

namespace SX_PDF_2D_EXPORT {

// Measures a drawable for embedded 3D content as it would be drawn for one viewport and
// one kind of regeneration.
class PdfExportExtCalc : public HxGiExtCalc
{
public:
  HxGiRegenType regenType() const override { return m_regenType; }
  void setRegenType(HxGiRegenType type) { m_regenType = type; }
  uint64_t viewportObjectId() const { return m_viewportObjectId; }
  void setViewportObjectId(uint64_t id) { m_viewportObjectId = id; }

private:
  uint64_t m_viewportObjectId = 0;
  HxGiRegenType m_regenType = kHxUndefinedRegenType;
};

} // namespace SX_PDF_2D_EXPORT

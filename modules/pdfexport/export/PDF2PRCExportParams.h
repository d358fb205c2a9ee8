#pragma once

#include <cstdint>

#include "ge/HxGeMatrix3d.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

namespace SX_PDF_2D_EXPORT
{

// What the embedded-3D service receives with each drawable and each viewport stream.
struct PDF2PRCExportParams
{
  // Bits 0 to 1 the compression level, 0x4 compression on, 0x8 the caller's second switch.
  uint32_t m_prcFlags = 0;
  HxGeMatrix3d m_modelTransform;
  bool m_bPrcModeOne = true;
  uint32_t m_viewportIndex = 0;
  int32_t m_viewIndex = 0;
  // The caller's object from its 3D context.
  HxRxObjectPtr m_userData;
};

// The flag word of the record from the export's compression word.
inline uint32_t prcFlagsFromCompression(uint32_t compression)
{
  return (compression & 0xC) ? (compression & 0xF) : 0;
}

} // namespace SX_PDF_2D_EXPORT

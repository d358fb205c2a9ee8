#pragma once

#include <cstdint>

#include <vector>

#include "ge/HxGeMatrix3d.h"
#include "kit/HxRxDictionary.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

class HxGsBaseVectorizeDevice;
struct HxGiSubEntityTraitsData;

namespace SX_PDF_2D_EXPORT {

// What the embedded-3D service receives with each drawable and each viewport stream.
struct PDF2PRCExportParams
{
  // The service's options: the device palette ("Pallet", its address, and "NumColors")
  // and the caller's "user data".
  HxRxDictionaryPtr m_options = hxrxCreateRxDictionary();
  // Bits 0 to 1 the compression level, 0x4 compression on, 0x8 the caller's second switch.
  uint32_t m_prcFlags = 0;
  HxGeMatrix3d m_modelTransform;
  // The view's deviations of the five kinds, for the service's own tessellation.
  std::vector<double> m_deviations;
  bool m_bPrcModeOne = true;
  uint32_t m_viewportIndex = 0;
  int32_t m_viewIndex = 0;
  // The caller's object from its 3D context.
  HxRxObjectPtr m_userData;
  // The traits the drawable is drawn with, and the vectorizer drawing it (not owned); null
  // with the viewport streams.
  const HxGiSubEntityTraitsData* m_pTraits = nullptr;
  const void* m_pVectorizerNode = nullptr;
};

// Puts the device's palette into the record's options.
void savePalleteFromDeviceToParams(PDF2PRCExportParams& params, const HxGsBaseVectorizeDevice& device);

// The flag word of the record from the export's compression word.
inline uint32_t prcFlagsFromCompression(uint32_t compression)
{
  return (compression & 0xC) ? (compression & 0xF) : 0;
}

} // namespace SX_PDF_2D_EXPORT

#pragma once

#include <cstdint>

#include <vector>

#include "ge/HxGeExtents2d.h"
#include "ge/HxGeExtents3d.h"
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
  // The traits the drawable is drawn with, and the vectorizer drawing it (not owned); null
  // with the viewport streams.
  const HxGiSubEntityTraitsData* m_pTraits = nullptr;
  const void* m_pVectorizerNode = nullptr;
};

// The default 3D view of one embedded-3D annotation, from the box of its drawables in the
// view's camera frame: the view's axes with the third turned to look into the scene, the
// orbit distance (the box's diagonal) and the orthographic scale (one over the larger of
// its x and y spans), the box on the page in points, the camera's frame in the world
// (centred on the box) and its offset from the box's centre.
struct PDF2PRCViewportParams
{
  HxGeVector3d m_xAxis = HxGeVector3d(1, 0, 0);
  HxGeVector3d m_yAxis = HxGeVector3d(0, 1, 0);
  HxGeVector3d m_zAxis = HxGeVector3d(0, 0, -1);
  double m_extentsDiagonal = 0.0;
  double m_inverseSpan = 1.0;
  HxGeExtents2d m_pageExtents;
  HxGeMatrix3d m_cameraToWorld;
  HxGeVector3d m_cameraOffset;

  // cameraFrame places the box's frame in the world (the inverse of the viewing matrix);
  // objectToDevice takes it to device units, of which geomDPI make an inch.
  PDF2PRCViewportParams(const HxGeExtents3d& extents, const HxGeMatrix3d& objectToDevice,
                        const HxGeMatrix3d& cameraFrame, const HxGeVector3d& direction, double geomDPI);
};

// Puts the device's palette into the record's options.
void savePalleteFromDeviceToParams(PDF2PRCExportParams& params, const HxGsBaseVectorizeDevice& device);

// The flag word of the record from the export's compression word: its level (bits 0-1)
// counts only with compression on (bit 2); bit 3 is the second switch.
inline uint32_t prcFlagsFromCompression(uint32_t compression)
{
  return (compression & 0x4) ? (compression & 0xF) : (compression & 0x8);
}

} // namespace SX_PDF_2D_EXPORT

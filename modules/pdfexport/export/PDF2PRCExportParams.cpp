#include "export/PDF2PRCExportParams.h"

#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxRxVariantValue.h"

namespace SX_PDF_2D_EXPORT {

void savePalleteFromDeviceToParams(PDF2PRCExportParams& params, const HxGsBaseVectorizeDevice& device)
{
  int numColors = 0;
  const uint32_t* pPalette = device.getLogicalPalette(numColors);
  params.m_options->putAt(L"Pallet", HxRxVariantValue(int64_t(reinterpret_cast<uintptr_t>(pPalette))).get());
  params.m_options->putAt(L"NumColors", HxRxVariantValue(int32_t(numColors)).get());
}

} // namespace SX_PDF_2D_EXPORT

/*
 * Puts the three vectorizing settings into a new device's properties with zero, false and empty
 * defaults.
 */
#include "LumisteGsDevice.h"

#include "kit/HxRxVariantValue.h"

namespace lumistedevice {

LumisteGsDevice::LumisteGsDevice()
{
  // The cast keeps the value 64 bits wide, enough for an address.
  properties().putAt(L"SkDatabaseID", HxRxVariantValue(std::int64_t(0)).get());
  properties().putAt(L"WriteUserData", HxRxVariantValue(false).get());
  properties().putAt(L"ModelName", HxRxVariantValue(HxString()).get());
}

} // namespace lumistedevice

#pragma once

#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkSmartPtr.h"
#include "params/options/OptionCompare.h"

#include <type_traits>

// Pushes one option set value to a GS device: reads the current value into a variable
// preset to zero and sets the option only when the two differ (doubles within 1e-10
// count as equal). With checkRead, an option whose read fails is left alone.
// Answers whether the option was set.
namespace DeviceOptionSync {

template <class T>
bool differs(T current, T wanted)
{
  if constexpr (std::is_floating_point_v<T>)
    return !OptionCompare::sameDouble(current, wanted);
  else
    return current != wanted;
}

template <class T>
bool sync(const HxSkSmartPtr<HxSkGsDevice>& device, int code, T wanted, bool checkRead = false)
{
  T current{};
  const HxSkResult read = device->getOption(code, current);
  if (checkRead && read != eHxSkOk)
    return false;
  if (!differs(current, wanted))
    return false;
  device->setOption(code, wanted);
  return true;
}

} // namespace DeviceOptionSync

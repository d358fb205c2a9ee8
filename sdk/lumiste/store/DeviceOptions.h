#pragma once

#include "lumiste/store/SceneRecords.h"

#include <map>

namespace lumiste {

// Every GS device option with its value type and the value a new device starts with.
std::map<std::int16_t, OptionValue> defaultDeviceOptions();

} // namespace lumiste

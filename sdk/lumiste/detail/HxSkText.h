#pragma once

#include "kit/HxString.h"

#include <string>

// The one place where the SDK's internal wide strings meet the kit's string.
namespace lumiste {

std::wstring toWide(const HxString& s);
HxString toHx(const std::wstring& s);

} // namespace lumiste

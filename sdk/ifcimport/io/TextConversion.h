#pragma once

#include "kit/HxString.h"

#include <string>
#include <string_view>

namespace ifcimport {

// Between the UTF-8 text of the IFC core and the SDK's wide strings.
HxString toHxString(std::string_view utf8);
std::string toUtf8(const HxString& text);

} // namespace ifcimport
